// A line in every form: which field is the identifier, which form the point
// came in, and that a plain line keeps the messages it always had.
#include "AnalisisLinea.h"

#include "TextosNumericos.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrova {
namespace {

// The defaults are the decimal point and north before east, so a test names an option only when
// its lines depend on it.
LecturaEntrada Forma(FormaEntrada forma, SeparadorDecimal separador = SeparadorDecimal::Punto, bool esteNorte = false)
{
    return {forma, separador, esteNorte};
}

// Reads the line into a fresh record, so no case can see what an earlier one left. Unlike the
// helper of the same name in AnalisisLineaTest.cpp, it never calls ComprobarAngulo: whatever is
// refused here, AnalizarLinea refused by itself.
LineaAnalizada Analizar(std::string_view linea, const LecturaEntrada& entrada)
{
    LineaAnalizada resultado;
    AnalizarLinea(linea, resultado, entrada);
    return resultado;
}

// The spellings in the loop all stand for 33 27 08.003 and 70 40 0, so a single set of expected
// values serves them all, whatever their marks, letters or identifier.
TEST(AnalisisFormas, ReadsMarkedCoordinatesWithOrWithoutAnIdentifier)
{
    struct Caso {
        const char* linea;
        const char* identificador;  // nullptr: none
    };
    // Hemisphere letters may follow their coordinate or come before it, and west may be O or W. In
    // the last row the leading S is therefore the latitude's letter and not an identifier, while
    // in the first row "Santiago" can only be a name.
    for (const Caso& caso : {Caso{"Santiago 33°27'08.003\"S 70°40'W", "Santiago"},
                             Caso{"33 27 08.003 S 70 40 0 O", nullptr},
                             Caso{"33°27'08.003\" 70°40'", nullptr},
                             Caso{"P-1;33°27'08.003\"S;70°40'W", "P-1"},
                             // A number is the identifier when the rest, and not the whole, is a point.
                             Caso{"1 33°27'08.003\"S 70°40'W", "1"},
                             Caso{"S 33 27 08.003 O 70 40", nullptr}}) {
        SCOPED_TRACE(caso.linea);
        const LineaAnalizada linea = Analizar(caso.linea, Forma(FormaEntrada::Gms));
        // ASSERT and not EXPECT: the values below mean something only for a point. A failure
        // leaves the whole test, so the later spellings are not tried.
        ASSERT_EQ(linea.Clase, ClaseLinea::Punto) << linea.Mensaje;
        EXPECT_EQ(linea.Punto.Forma, FormaPunto::Sexagesimal);
        EXPECT_EQ(linea.TieneIdentificador, caso.identificador != nullptr);
        // A line without an identifier must leave the text empty as well as the flag false.
        EXPECT_EQ(linea.Identificador, caso.identificador == nullptr ? "" : caso.identificador);
        // Degrees are kept as positive numbers: S and W leave 33 and 70 without a sign.
        EXPECT_EQ(linea.Punto.Sexagesimal[0], 33);
        EXPECT_EQ(linea.Punto.Sexagesimal[1], 27);
        // Seconds go through float, as in LeerSegundos. Comparing with the double 8.003 would
        // fail, because the float nearest to it, widened again, is another number.
        EXPECT_EQ(linea.Punto.Sexagesimal[2], static_cast<double>(LeerSegundos("08.003")));
        EXPECT_EQ(linea.Punto.Sexagesimal[3], 70);
        EXPECT_EQ(linea.Punto.Sexagesimal[4], 40);
        // Seconds that the line leaves out, as in 70°40', are read as zero.
        EXPECT_EQ(linea.Punto.Sexagesimal[5], 0.0f);
    }
    // Decimals in the degrees: the position in decimal degrees.
    const LineaAnalizada decimal = Analizar("V 33.5°S 70.25°W", Forma(FormaEntrada::Gms));
    ASSERT_EQ(decimal.Clase, ClaseLinea::Punto) << decimal.Mensaje;
    EXPECT_EQ(decimal.Punto.Forma, FormaPunto::GradosDecimales);
    // 33.5°S stays 33.5: it is neither split into 33 degrees and 30 minutes nor made negative for
    // the south. Both values are exact in binary, so plain equality will do.
    EXPECT_EQ(decimal.Punto.Latitud, 33.5);
    EXPECT_EQ(decimal.Punto.Longitud, 70.25);
    // Six bare numbers with the decimal comma, when it is the separator.
    const LineaAnalizada coma = Analizar("33 27 08,003 70 40 0", Forma(FormaEntrada::Gms, SeparadorDecimal::Coma));
    ASSERT_EQ(coma.Clase, ClaseLinea::Punto) << coma.Mensaje;
    // "08,003" has to give the very float that the same digits give with a point.
    EXPECT_EQ(coma.Punto.Sexagesimal[2], static_cast<double>(LeerSegundos("08.003")));
}

// A refusal must still say whose line it was, so the identifier is checked beside the message even
// when no point could be read after it.
TEST(AnalisisFormas, RefusesAMarkedLineWithTheReadingsMessageAndItsIdentifier)
{
    struct Caso {
        const char* linea;
        const char* identificador;
        std::string mensaje;
    };
    // The messages quote only the part at fault, without the identifier: "P1 33°27'" and "33°27'"
    // give the same text. In the P3 row it is a range that fails, 60 minutes, and the refusal
    // already comes from AnalizarLinea.
    const Caso casos[] = {
        {"P1 33°27'", "P1", "falta la longitud tras la latitud «33°27'»"},
        {"33°27'", nullptr, "falta la longitud tras la latitud «33°27'»"},
        {"P1 S O", "P1", "la letra de hemisferio «S» no acompaña a ningún número: va tras los grados, minutos y "
                         "segundos de su coordenada"},
        {"P2 33°27'S 70°40'E", "P2",
         "«E»: Chile continental está al sur del ecuador y al oeste de Greenwich: la latitud lleva S o Sur, o ninguna "
         "letra, y la longitud O, W u Oeste, o ninguna letra"},
        {"P3 33°60'S 70°40'W", "P3", "Los minutos deben estar comprendidos entre los 0 y 59"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.linea);
        const LineaAnalizada linea = Analizar(caso.linea, Forma(FormaEntrada::Gms));
        EXPECT_EQ(linea.Clase, ClaseLinea::Rechazada);
        EXPECT_EQ(linea.Mensaje, caso.mensaje);
        EXPECT_EQ(linea.TieneIdentificador, caso.identificador != nullptr);
        EXPECT_EQ(linea.Identificador, caso.identificador == nullptr ? "" : caso.identificador);
    }
}

// These lines are read with the same FormaEntrada::Gms as the marked ones, but they carry no
// marks, so the faults are told by field number or by the count of fields.
TEST(AnalisisFormas, KeepsThePlainLinesMessagesAndNamesTheirIdentifier)
{
    // The common end of the messages that count the fields of the whole line. It begins with its
    // own "; " because it is joined straight after "campo" or "campos".
    const std::string cuenta = "; se esperan 6 (grados, minutos y segundos de la latitud y de la longitud) o 7 con un "
                               "identificador delante";
    struct Caso {
        const char* linea;
        SeparadorDecimal separador;
        const char* identificador;
        std::string mensaje;
    };
    const SeparadorDecimal punto = SeparadorDecimal::Punto;
    // Field numbers count from the start of the line, identifier included: the seconds of the
    // latitude are field 3 in "33 27 inf 70 40 0" and field 4 in "S 33 27 x 70 40 0". Six fields
    // are not enough when the first is no number: "E 57 0 0 70 0" is the identifier E and five
    // fields, and the message counts those five. With five numbers and no name, or with eight
    // fields, the count is that of the whole line.
    const Caso casos[] = {
        {"33 27 12,5 70 40 0", punto, nullptr,
         "campo 3 (segundos de la latitud) no es un número: «12,5» (el separador decimal es el punto)"},
        {"33 27 inf 70 40 0", punto, nullptr, "campo 3 (segundos de la latitud) no es un número: «inf»"},
        {"33 27 1e1 70 40 0", punto, nullptr,
         "campo 3 (segundos de la latitud) no es un número: «1e1» (no se admite la notación exponencial)"},
        {"G abc 27 0 70 40 0", punto, "G", "campo 2 (grados de la latitud) no es un número: «abc»"},
        // A hemisphere letter first and a field at fault: refused, never skipped.
        {"S 33 27 x 70 40 0", punto, "S", "campo 4 (segundos de la latitud) no es un número: «x»"},
        {"33 27 0 70 40", punto, nullptr, "la línea tiene 5 campos" + cuenta},
        // A first field that is not a number names the line whatever the count.
        {"abc", punto, "abc", "la línea tiene 1 campo" + cuenta},
        {"a b 33 27 0 70 40 0", punto, "a", "la línea tiene 8 campos" + cuenta},
        {"P1 33 27 0 70 40", punto, "P1",
         "tras el identificador «P1» hay 5 campos; se esperan 6 (grados, minutos y segundos de la latitud y de la "
         "longitud)"},
        {"E 57 0 0 70 0", punto, "E",
         "tras el identificador «E» hay 5 campos; se esperan 6 (grados, minutos y segundos de la latitud y de la "
         "longitud)"},
        {";", punto, nullptr, "la línea tiene 1 campo" + cuenta},
        // A ";" at the end opens no field, here as in six plain fields.
        {"P1;33;27;0;70;40;", punto, "P1",
         "tras el identificador «P1» hay 5 campos; se esperan 6 (grados, minutos y segundos de la latitud y de la "
         "longitud)"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.linea);
        const LineaAnalizada linea = Analizar(caso.linea, Forma(FormaEntrada::Gms, caso.separador));
        EXPECT_EQ(linea.Clase, ClaseLinea::Rechazada);
        EXPECT_EQ(linea.Mensaje, caso.mensaje);
        // The flag is checked apart from the text because an empty text does not settle it:
        // ";33;27;15.5;70;40;0" has an identifier, and it is empty.
        EXPECT_EQ(linea.TieneIdentificador, caso.identificador != nullptr);
        EXPECT_EQ(linea.Identificador, caso.identificador == nullptr ? "" : caso.identificador);
    }
}

// The same values are expected from each group of spellings, once in decimal degrees and once in
// the grid, so a new spelling is only one more row.
TEST(AnalisisFormas, ReadsDecimalDegreesAndGridLines)
{
    struct Caso {
        const char* linea;
        LecturaEntrada entrada;
        const char* identificador;
    };
    const LecturaEntrada gd = Forma(FormaEntrada::Gd);
    const LecturaEntrada gdComa = Forma(FormaEntrada::Gd, SeparadorDecimal::Coma);
    // The sign and the letter say the same thing: "-33.45" and "33.45 S" both give 33.45. With
    // three numbers the first is the identifier, as in "7 -33.45 -70.66".
    for (const Caso& caso : {Caso{"-33.45 -70.66", gd, nullptr}, Caso{"P-1 -33.45 -70.66", gd, "P-1"},
                             Caso{"7 -33.45 -70.66", gd, "7"}, Caso{"33.45 S 70.66 W", gd, nullptr},
                             Caso{"Cerro;33.45 S;70.66 W", gd, "Cerro"}, Caso{"  -33,45\t-70,66 ", gdComa, nullptr}}) {
        SCOPED_TRACE(caso.linea);
        const LineaAnalizada linea = Analizar(caso.linea, caso.entrada);
        ASSERT_EQ(linea.Clase, ClaseLinea::Punto) << linea.Mensaje;
        EXPECT_EQ(linea.Punto.Forma, FormaPunto::GradosDecimales);
        // Exact equality: the text must become the same double as the literal 33.45. A passage
        // through float, as the seconds have, would already change it.
        EXPECT_EQ(linea.Punto.Latitud, 33.45);
        EXPECT_EQ(linea.Punto.Longitud, 70.66);
        EXPECT_EQ(linea.Identificador, caso.identificador == nullptr ? "" : caso.identificador);
    }
    const LecturaEntrada utm = Forma(FormaEntrada::Utm);
    const LecturaEntrada esteNorte = Forma(FormaEntrada::Utm, SeparadorDecimal::Punto, true);
    const LecturaEntrada utmComa = Forma(FormaEntrada::Utm, SeparadorDecimal::Coma);
    // The zone may carry a letter (19S) and the metres their "m". With four numbers the first is
    // the identifier, so in "12 19 ..." the zone is 19. When the comma is the decimal separator,
    // points group the thousands: "6.297.582,109" is 6297582.109.
    for (const Caso& caso : {Caso{"19 6297582.109 345093.459", utm, nullptr},
                             Caso{"PT-1 19S 6297582.109 m 345093.459 m", utm, "PT-1"},
                             Caso{"12 19 6297582.109 345093.459", utm, "12"},
                             Caso{"19 345093.459 6297582.109", esteNorte, nullptr},
                             Caso{"PT-2;19;6.297.582,109;345.093,459", utmComa, "PT-2"}}) {
        SCOPED_TRACE(caso.linea);
        const LineaAnalizada linea = Analizar(caso.linea, caso.entrada);
        ASSERT_EQ(linea.Clase, ClaseLinea::Punto) << linea.Mensaje;
        EXPECT_EQ(linea.Punto.Forma, FormaPunto::Cuadricula);
        EXPECT_EQ(linea.Punto.Zona, 19);
        // The order of the fields is undone in the reading: the este-norte row gives 345093.459
        // first and still ends with it in Este.
        EXPECT_EQ(linea.Punto.Norte, 6297582.109);
        EXPECT_EQ(linea.Punto.Este, 345093.459);
        EXPECT_EQ(linea.Identificador, caso.identificador == nullptr ? "" : caso.identificador);
    }
    // Blank and comment lines are skipped in these forms too, and the "#" wins over the two good
    // coordinates behind it.
    for (const char* linea : {"", "  \t", "# -33.45 -70.66"}) {
        EXPECT_EQ(Analizar(linea, gd).Clase, ClaseLinea::SinPunto) << linea;
        EXPECT_EQ(Analizar(linea, utm).Clase, ClaseLinea::SinPunto) << linea;
    }
}

// Where another option would read the line, the message names it: --coma-decimal for "-33,45" and
// --orden este-norte for a grid pair that seems swapped.
TEST(AnalisisFormas, RefusesDecimalAndGridLinesWithTheOptionThatWouldReadThem)
{
    struct Caso {
        const char* linea;
        LecturaEntrada entrada;
        const char* identificador;
        std::string mensaje;
    };
    const LecturaEntrada gd = Forma(FormaEntrada::Gd);
    const LecturaEntrada utm = Forma(FormaEntrada::Utm);
    // Decimal degrees need a sign or a letter: "33.45" alone counts as north and is refused,
    // whereas the 33 of a plain line of six fields needs neither. In "19 6297582.109" the 19 is
    // taken as the zone and not as an identifier, so it is the east that is missing.
    const Caso casos[] = {
        {"-33,45 -70,66", gd, nullptr,
         "«-33,45» no es un número de grados decimales (el separador decimal es el punto); --coma-decimal lee la coma "
         "como separador decimal"},
        {"-33.45 -70.66 5", gd, nullptr, "sobra «5» tras la latitud y la longitud"},
        {"P 33.45 70.66", gd, "P",
         "«33.45» sin letra de hemisferio es una latitud norte: Chile continental está al sur y al oeste; escriba el "
         "número negativo o con S"},
        {"P", gd, "P", "no hay ninguna coordenada"},
        {"-33.45 -70.66\x01", gd, nullptr, "la línea contiene caracteres de control (¿es un archivo binario?)"},
        {"V 19 345093.459 6297582.109", utm, "V",
         "el norte (345093.459) y el este (6297582.109) parecen intercambiados: en Chile continental el norte pasa de "
         "1000000 m y el este no llega; si el archivo da primero el este, use --orden este-norte"},
        {"V 0 6297582.109 345093.459", utm, "V", "la zona «0» no existe: las zonas UTM van de 1 a 60"},
        {"19 6297582.109", utm, nullptr, "falta el este tras «19 6297582.109»"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.linea);
        const LineaAnalizada linea = Analizar(caso.linea, caso.entrada);
        EXPECT_EQ(linea.Clase, ClaseLinea::Rechazada);
        EXPECT_EQ(linea.Mensaje, caso.mensaje);
        EXPECT_EQ(linea.TieneIdentificador, caso.identificador != nullptr);
        EXPECT_EQ(linea.Identificador, caso.identificador == nullptr ? "" : caso.identificador);
    }
}

}  // namespace
}  // namespace kestrova
