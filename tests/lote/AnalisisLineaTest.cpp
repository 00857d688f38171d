#include "AnalisisLinea.h"

#include "ComprobacionEntrada.h"
#include "Conversiones.h"
#include "TextosNumericos.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

namespace kestrova {
namespace {

// A line as the batch tool takes it: read, then the range checks of the road
// (ComprobarAngulo), which give the window's angles.
struct Linea : LineaAnalizada {
    AnguloSexagesimal Latitud;
    AnguloSexagesimal Longitud;
};

Linea Analizar(std::string_view texto)
{
    Linea linea;
    AnalizarLinea(texto, linea);
    if (linea.Clase == ClaseLinea::Punto) {
        const std::array<double, 6>& v = linea.Punto.Sexagesimal;
        ComprobacionEntrada comprobacion = ComprobarAngulo(Coordenada::Latitud, {v[0], v[1], v[2]}, linea.Latitud);
        if (comprobacion.Aceptado) {
            comprobacion = ComprobarAngulo(Coordenada::Longitud, {v[3], v[4], v[5]}, linea.Longitud);
        }
        if (!comprobacion.Aceptado) {
            linea.Clase = ClaseLinea::Rechazada;
            linea.Mensaje = comprobacion.Mensaje;
        }
    }
    return linea;
}

TEST(AnalisisLinea, SkipsBlankAndCommentLines)
{
    for (const char* linea : {"", "   ", "\t \t", "#", "# 33 27 0 70 40 0", "  \t# comentario"}) {
        SCOPED_TRACE(linea);
        EXPECT_EQ(Analizar(linea).Clase, ClaseLinea::SinPunto);
    }
}

TEST(AnalisisLinea, ReadsSixFieldsOrAnIdentifierAndSix)
{
    struct Caso {
        const char* linea;
        bool tieneIdentificador;
        const char* identificador;
    };
    const Caso casos[] = {
        {"33 27 15.5 70 40 0", false, ""},
        {"  33\t27  15.5 70 40 0  ", false, ""},
        {"33;27;15.5;70;40;0", false, ""},
        {"33 ; 27 ;\t15.5; 70 ;40; 0", false, ""},
        // A ";" at the end of the line ends the last field.
        {"33;27;15.5;70;40;0;", false, ""},
        {"33;27;15.5;70;40;0 ; \t", false, ""},
        {"P-1;33;27;15.5;70;40;0;", true, "P-1"},
        {"P-1 33 27 15.5 70 40 0", true, "P-1"},
        {"Estación_Ñuble;33;27;15.5;70;40;0", true, "Estación_Ñuble"},
        // An empty first field between ";" is an empty identifier.
        {";33;27;15.5;70;40;0", true, ""},
        {"1,5 33 27 15.5 70 40 0", true, "1,5"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.linea);
        const Linea linea = Analizar(caso.linea);
        ASSERT_EQ(linea.Clase, ClaseLinea::Punto) << linea.Mensaje;
        EXPECT_EQ(linea.TieneIdentificador, caso.tieneIdentificador);
        EXPECT_EQ(linea.Identificador, caso.identificador);
        EXPECT_EQ(linea.Latitud.Grados, 33);
        EXPECT_EQ(linea.Latitud.Minutos, 27);
        EXPECT_EQ(linea.Latitud.Segundos, 15.5f);
        EXPECT_EQ(linea.Longitud.Grados, 70);
        EXPECT_EQ(linea.Longitud.Minutos, 40);
        EXPECT_EQ(linea.Longitud.Segundos, 0.0f);
    }
}

// The record of a line is reused from line to line: a plain line after a
// refused one, or after a marked one with an identifier, keeps nothing of
// them; and a plain line's neighbours, which the plain reading leaves to
// the others (a sixteenth digit, a point in the minutes, a fraction of a
// sign), are read or refused as before.
TEST(AnalisisLinea, APlainLineAfterAnyOtherKeepsNothingOfIt)
{
    LineaAnalizada linea;
    const LecturaEntrada gd{FormaEntrada::Gd};
    const LecturaEntrada utm{FormaEntrada::Utm};
    const struct {
        const char* texto;
        LecturaEntrada entrada;
        ClaseLinea clase;
        const char* identificador;
    } casos[] = {
        {"P-9 33 27.5 15 70 40 0", {}, ClaseLinea::Rechazada, "P-9"},
        {"33 27 15.5 70 40 0", {}, ClaseLinea::Punto, ""},
        {"V 33°27'S 70°40'W", {}, ClaseLinea::Punto, "V"},
        {"33 27 15.50000000000000 70 40 -0", {}, ClaseLinea::Punto, ""},
        {"33 27 15.5 70 40 0\x01", {}, ClaseLinea::Rechazada, ""},
        {"P-1 -33.45 -70.66", gd, ClaseLinea::Punto, "P-1"},
        {"-33.45 -70.66", gd, ClaseLinea::Punto, ""},
        {"-33.45 70.66", gd, ClaseLinea::Rechazada, ""},
        {"-0 -70.66", gd, ClaseLinea::Punto, ""},
        {"19 6297582.109 345093.459", utm, ClaseLinea::Punto, ""},
        {"19 345093.459 6297582.109", utm, ClaseLinea::Rechazada, ""},
        {"+19 6297582.109 345093.459", utm, ClaseLinea::Rechazada, ""},
        {"61 6297582.109 345093.459", utm, ClaseLinea::Rechazada, ""},
        {"7 19 6297582.109 345093.459", utm, ClaseLinea::Punto, "7"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.texto);
        AnalizarLinea(caso.texto, linea, caso.entrada);
        EXPECT_EQ(linea.Clase, caso.clase) << linea.Mensaje;
        EXPECT_EQ(linea.Identificador, caso.identificador);
        EXPECT_EQ(linea.TieneIdentificador, *caso.identificador != '\0');
        EXPECT_EQ(linea.Mensaje.empty(), caso.clase == ClaseLinea::Punto);
    }
    AnalizarLinea("33 27 15.50000000000000 70 40 -0", linea);
    EXPECT_EQ(linea.Punto.Sexagesimal[2], 15.5);
    EXPECT_TRUE(std::signbit(linea.Punto.Sexagesimal[5]));
    AnalizarLinea("19 345093.459 6297582.109", linea, LecturaEntrada{FormaEntrada::Utm, SeparadorDecimal::Punto, true});
    EXPECT_EQ(linea.Punto.Forma, FormaPunto::Cuadricula);
    EXPECT_EQ(linea.Punto.Zona, 19.0);
    EXPECT_EQ(linea.Punto.Norte, 6297582.109);
    EXPECT_EQ(linea.Punto.Este, 345093.459);
    AnalizarLinea("-0 -70.66", linea, gd);
    EXPECT_FALSE(std::signbit(linea.Punto.Latitud));
    EXPECT_EQ(linea.Punto.Longitud, 70.66);
}

TEST(AnalisisLinea, AcceptsTheLimitsOfTheWindowsRanges)
{
    for (const char* linea : {"17 0 0 66 0 0", "60 59 59.99 75 59 59.999", "+33 -0 0 070 00 .5", "33 27 5. 70 40 0",
                              "33 27 59.99999 70 40 0", "33 27 000000000000000012.5 70 40 0"}) {
        SCOPED_TRACE(linea);
        EXPECT_EQ(Analizar(linea).Clase, ClaseLinea::Punto) << Analizar(linea).Mensaje;
    }
}

TEST(AnalisisLinea, RefusesWithTheFirstFaultsMessage)
{
    struct Caso {
        std::string linea;
        std::string mensaje;
    };
    const Caso casos[] = {
        // The window's range checks, in the order of its boxes.
        {"16 0 0 70 0 0", "La latitud debe estar comprendida entre los 17 y 60 grados"},
        {"61 0 0 70 0 0", "La latitud debe estar comprendida entre los 17 y 60 grados"},
        {"0 0 0 70 0 0", "La latitud debe estar comprendida entre los 17 y 60 grados"},
        {"99999999 0 0 70 0 0", "La latitud debe estar comprendida entre los 17 y 60 grados"},
        {"33 0 0 65 0 0", "La longitud debe estar comprendida entre los 66 y 75 grados"},
        {"33 0 0 76 0 0", "La longitud debe estar comprendida entre los 66 y 75 grados"},
        {"33 60 0 70 0 0", "Los minutos deben estar comprendida entre los 0 y 59"},
        {"33 -1 0 70 0 0", "Los minutos deben estar comprendida entre los 0 y 59"},
        {"33 0 0 70 60 0", "Los minutos deben estar comprendida entre los 0 y 59"},
        {"33 0 60 70 0 0", "Los segundos deben ser menor de 60"},
        {"33 0 -0.5 70 0 0", "Los segundos deben ser menor de 60"},
        {"33 0 0 70 0 60.0", "Los segundos deben ser menor de 60"},
        // Below 60 in double precision, 60 once rounded to a float.
        {"33 0 59.999999 70 0 0", "Los segundos deben ser menor de 60"},
        {"33 0 1000000000000000000000000000000000000000 70 0 0", "Los segundos deben ser menor de 60"},
        // The latitude is checked before the longitude, degrees before minutes.
        {"16 60 60 65 60 60", "La latitud debe estar comprendida entre los 17 y 60 grados"},
        {"33 60 0 65 0 0", "Los minutos deben estar comprendida entre los 0 y 59"},
        // The form of every field comes before any range.
        {"16 0 0 70 0 x", "campo 6 (segundos de la longitud) no es un número: «x»"},
        {"33 27 12,5 70 40 0", "campo 3 (segundos de la latitud) no es un número: «12,5» (el separador decimal es el punto)"},
        {"33 27 1.2.3 70 40 0", "campo 3 (segundos de la latitud) no es un número: «1.2.3»"},
        {"33 27 1e1 70 40 0", "campo 3 (segundos de la latitud) no es un número: «1e1» (no se admite la notación exponencial)"},
        {"33 27 1E+1 70 40 0", "campo 3 (segundos de la latitud) no es un número: «1E+1» (no se admite la notación exponencial)"},
        {"33 27 12abc 70 40 0", "campo 3 (segundos de la latitud) no es un número: «12abc»"},
        {"33 27 + 70 40 0", "campo 3 (segundos de la latitud) no es un número: «+»"},
        {"33 27 . 70 40 0", "campo 3 (segundos de la latitud) no es un número: «.»"},
        {"33 27 0x1 70 40 0", "campo 3 (segundos de la latitud) no es un número: «0x1»"},
        {"33 27 1-2 70 40 0", "campo 3 (segundos de la latitud) no es un número: «1-2»"},
        {"33 27 inf 70 40 0", "campo 3 (segundos de la latitud) no es un número: «inf»"},
        {"33.5 27 0 70 40 0", "campo 1 (grados de la latitud) debe ser un número entero: «33.5»"},
        {"33 27. 0 70 40 0", "campo 2 (minutos de la latitud) debe ser un número entero: «27.»"},
        {"P 33 27 0 70 40.0 0", "campo 6 (minutos de la longitud) debe ser un número entero: «40.0»"},
        {"33;27;;70;40;0", "campo 3 (segundos de la latitud) está vacío"},
        {"P;33;27;0;70;40;;", "campo 7 (segundos de la longitud) está vacío"},
        // Six fields of which the first is no number: an identifier and five.
        {"P;33;27;0;70;40;", "tras el identificador «P» hay 5 campos; se esperan 6 (grados, minutos y segundos de la "
                             "latitud y de la longitud)"},
        {"33;27;0;70;40;;", "campo 6 (segundos de la longitud) está vacío"},
        {"P 33 27 0 70 40 " + std::string(60, '9') + "x",
         "campo 7 (segundos de la longitud) no es un número: «" + std::string(40, '9') + "…»"},
        // A long field is cut at a character boundary.
        {"33 27 " + std::string(39, 'a') + "ñ 70 40 0",
         "campo 3 (segundos de la latitud) no es un número: «" + std::string(39, 'a') + "…»"},
        // The number of fields.
        {"33 27 0 70 40", "la línea tiene 5 campos; se esperan 6 (grados, minutos y segundos de la latitud y de la "
                          "longitud) o 7 con un identificador delante"},
        {"abc", "la línea tiene 1 campo; se esperan 6 (grados, minutos y segundos de la latitud y de la longitud) o 7 "
                "con un identificador delante"},
        {"a b 33 27 0 70 40 0", "la línea tiene 8 campos; se esperan 6 (grados, minutos y segundos de la latitud y de "
                                "la longitud) o 7 con un identificador delante"},
        {";", "la línea tiene 1 campo; se esperan 6 (grados, minutos y segundos de la latitud y de la longitud) o 7 "
              "con un identificador delante"},
        {";;", "la línea tiene 2 campos; se esperan 6 (grados, minutos y segundos de la latitud y de la longitud) o "
               "7 con un identificador delante"},
        {std::string("33 27 0 70 40 0\0", 16), "la línea contiene caracteres de control (¿es un archivo binario?)"},
        {"33 27 0 70\x1b 40 0", "la línea contiene caracteres de control (¿es un archivo binario?)"},
        {"\x7f", "la línea contiene caracteres de control (¿es un archivo binario?)"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.linea);
        const Linea linea = Analizar(caso.linea);
        EXPECT_EQ(linea.Clase, ClaseLinea::Rechazada);
        EXPECT_EQ(linea.Mensaje, caso.mensaje);
    }
}

TEST(AnalisisLinea, ARefusedLineCarriesTheReasonOfItsRefusal)
{
    Linea linea = Analizar("P 33 27.5 0 70 40 0");
    EXPECT_EQ(linea.Motivo, MotivoRechazo::NoEsEntero);
    EXPECT_EQ(linea.Parte, ParteRechazada::LatitudMinutos);
    linea = Analizar("33 27 x 70 40 0");
    EXPECT_EQ(linea.Motivo, MotivoRechazo::Lectura);
    // A marked coordinate is checked as it is read: the range's reason.
    linea = Analizar("33°S 76°W");
    EXPECT_EQ(linea.Motivo, MotivoRechazo::FueraDeRango);
    EXPECT_EQ(linea.Parte, ParteRechazada::LongitudGrados);
    EXPECT_TRUE(EsRechazoDeCuadro(linea.Motivo, linea.Parte));
}

TEST(AnalisisLinea, KeepsTheIdentifierOfARefusedPoint)
{
    const Linea linea = Analizar("V-12 57 0 0 70 0 60");
    EXPECT_EQ(linea.Clase, ClaseLinea::Rechazada);
    EXPECT_TRUE(linea.TieneIdentificador);
    EXPECT_EQ(linea.Identificador, "V-12");
}

TEST(AnalisisLinea, ReadsEverySecondsFieldAsTheWindowReadsItsBox)
{
    // Plain decimals of every length, read both by the splitter's own digits
    // and, beyond 15 digits, by the general reading: the same float as
    // LeerSegundos gives.
    std::mt19937_64 azar(20261220);
    const auto entre = [&azar](int desde, int hasta) { return std::uniform_int_distribution<int>(desde, hasta)(azar); };
    for (int i = 0; i < 20000; ++i) {
        // Leading zeros, whole seconds (or none), then maybe a point and up
        // to 18 decimals.
        std::string segundos(static_cast<std::size_t>(entre(0, 6)), '0');
        if (entre(0, 3) > 0) {
            segundos += std::to_string(entre(0, 59));
        }
        if (entre(0, 3) > 0) {
            segundos += '.';
            for (int k = entre(0, 18); k > 0; --k) {
                segundos += static_cast<char>('0' + entre(0, 9));
            }
        }
        if (segundos.empty() || LeerNumeroInicial(segundos).Longitud != segundos.size()) {
            continue;  // "." alone, or nothing at all
        }
        const float esperado = LeerSegundos(segundos);
        SCOPED_TRACE(segundos);
        const Linea linea = Analizar("33 27 " + segundos + " 70 40 " + segundos);
        if (esperado >= 60.0f) {
            EXPECT_EQ(linea.Mensaje, kMensajeSegundos);
            continue;
        }
        ASSERT_EQ(linea.Clase, ClaseLinea::Punto) << linea.Mensaje;
        EXPECT_EQ(linea.Latitud.Segundos, esperado);
        EXPECT_EQ(linea.Longitud.Segundos, esperado);
    }
}

// The plain line's few instructions give what the general road gives, for
// the lines they take and for their neighbours that they leave to it: every
// class, identifier, message and reason the same, and the point's values bit
// for bit ("-0" negative).
TEST(AnalisisLinea, APlainLineReadsAsTheGeneralRoadReadsIt)
{
    const auto bits = [](double x) { return std::bit_cast<std::uint64_t>(x); };
    const auto igual = [&bits](const LineaAnalizada& atajo, const LineaAnalizada& general) {
        ASSERT_EQ(atajo.Clase, general.Clase) << general.Mensaje;
        EXPECT_EQ(atajo.TieneIdentificador, general.TieneIdentificador);
        EXPECT_EQ(atajo.Identificador, general.Identificador);
        EXPECT_EQ(atajo.Mensaje, general.Mensaje);
        EXPECT_EQ(atajo.Motivo, general.Motivo);
        EXPECT_EQ(atajo.Parte, general.Parte);
        EXPECT_EQ(atajo.SinCampos, general.SinCampos);
        if (general.Clase != ClaseLinea::Punto) {
            return;
        }
        ASSERT_EQ(atajo.Punto.Forma, general.Punto.Forma);
        switch (general.Punto.Forma) {
        case FormaPunto::Sexagesimal:
            for (std::size_t k = 0; k < 6; ++k) {
                EXPECT_EQ(bits(atajo.Punto.Sexagesimal[k]), bits(general.Punto.Sexagesimal[k])) << k;
            }
            break;
        case FormaPunto::GradosDecimales:
            EXPECT_EQ(bits(atajo.Punto.Latitud), bits(general.Punto.Latitud));
            EXPECT_EQ(bits(atajo.Punto.Longitud), bits(general.Punto.Longitud));
            break;
        case FormaPunto::Cuadricula:
            EXPECT_EQ(bits(atajo.Punto.Zona), bits(general.Punto.Zona));
            EXPECT_EQ(bits(atajo.Punto.Norte), bits(general.Punto.Norte));
            EXPECT_EQ(bits(atajo.Punto.Este), bits(general.Punto.Este));
            break;
        }
    };
    // The line alone, and the line before the byte of a reader's buffer
    // that ends its digits (its line end, a NUL).
    const auto comparar = [&igual](std::string_view texto, const LecturaEntrada& entrada) {
        SCOPED_TRACE(std::string(texto));
        LineaAnalizada general;
        AnalizarLineaSinAtajo(texto, general, entrada);
        LineaAnalizada atajo;
        AnalizarLinea(texto, atajo, entrada);
        igual(atajo, general);
        for (const char fin : {'\n', '\0'}) {
            const std::string conFin = std::string(texto) + fin;
            LineaAnalizada terminada;
            AnalizarLinea(LineaTerminada{std::string_view(conFin).substr(0, texto.size())}, terminada, entrada);
            igual(terminada, general);
        }
    };
    const LecturaEntrada gms{};
    const LecturaEntrada gd{FormaEntrada::Gd};
    const LecturaEntrada utm{FormaEntrada::Utm};
    const LecturaEntrada utmEsteNorte{FormaEntrada::Utm, SeparadorDecimal::Punto, true};
    const LecturaEntrada gdComa{FormaEntrada::Gd, SeparadorDecimal::Coma};
    const struct {
        const char* texto;
        const LecturaEntrada& entrada;
    } casos[] = {
        // Digits: 15 in a field, 16, a point at either end, zeros, signs.
        {"33 27 15.5000000000000 70 40 0", gms},
        {"33 27 15.50000000000000 70 40 0", gms},
        {"33 27 123456789012345 70 40 0", gms},
        {"33 27 1234567890123456 70 40 0", gms},
        {"33 27 5. 70 40 .5", gms},
        {"33 27 . 70 40 0", gms},
        {"+33 -0 -0.0 070 +00 0", gms},
        {"33 27 1.2.3 70 40 0", gms},
        {"33 27 15,5 70 40 0", gms},
        {"33 27.0 15 70 40 0", gms},
        {"33 27 15 70 40.5 0", gms},
        {"33 27 15 70 40 1e1", gms},
        {"- 33 27 15 70 40 0", gms},
        {"+ 33 27 15 70 40 0", gms},
        {". 33 27 15 70 40 0", gms},
        {"-x 33 27 15 70 40 0", gms},
        {"33 27 15 70 40 0 5", gms},
        {"33 27 15 70 40 0 5 6", gms},
        {"33 27 15 70 40", gms},
        // Separators: tabs, ";" within and at the end, blanks around them.
        {"\t33\t27\t15.5\t70\t40\t0\t", gms},
        {"33;27;15.5;70;40;0;", gms},
        {"33 ;; 27 15.5 70 40 0", gms},
        {"33 ; 27 ;\t15.5; 70 ;40; 0 ; ", gms},
        {";33 27 15.5 70 40 0", gms},
        {"33 27 15.5 70 40 0;;", gms},
        {"33 27 15.5 70 40 0\r", gms},
        // More padding than one blank: two, a blank and a ";", a blank and
        // a tab, at the end; after the seventh field; a sign and a blank.
        {"33  27 15.5 70   40 0", gms},
        {"33 ; 27 15.5 70 40 0", gms},
        {"33 ;; 27 15.5 70 40 0 ", gms},
        {"33 \t27 15.5 70 40 0", gms},
        {"33 27 15.5 70 40 0 ", gms},
        {"33 27 15.5 70 40 0  ;  ", gms},
        {"33 27 15.5 70 40 0 ;;", gms},
        {"7 33 27 15.5 70 40 0 ", gms},
        {"7 33 27 15.5 70 40 0  ", gms},
        {"7 33 27 15.5 70 40 0 ;", gms},
        {"7 33 27 15.5 70 40 0;;", gms},
        {"7 33 27 15.5 70 40 0 8", gms},
        {"7 33 27 15.5 70 40 0  8", gms},
        {"7 33 27 15.5 70 40 0\t8", gms},
        {"33 27 15.5 70 40 - 0", gms},
        {"33 27 15.5 70 40 -  0", gms},
        {"33 27 15.5 70 40 . 0", gms},
        {"P-1  33 27 15.5 70 40 0", gms},
        {"-33.45  -70.66 ", gd},
        {"-33.45 ;-70.66 ; ", gd},
        {"33 27 15.5 70 40 0\x01", gms},
        {"33\x0b" "27 15.5 70 40 0", gms},
        // Identifiers: names, numbers, marks, controls, a comment mark.
        {"P-1 33 27 15.5 70 40 0", gms},
        {"7 33 27 15.5 70 40 0", gms},
        {"7.5 33 27 15.5 70 40 0", gms},
        {"Estación 33 27 15.5 70 40 0", gms},
        {"P\x01 33 27 15.5 70 40 0", gms},
        {"P#1 33 27 15.5 70 40 0", gms},
        {"33 # 27 15.5 70 40 0", gms},
        {"33°27'15\"S 70°40'W", gms},
        {"V 33 27 15.5 70 40", gms},
        // Decimal degrees.
        {"-33.45 -70.66", gd},
        {"-33.450000000000 -70.6600000000000", gd},
        {"-33.4500000000000001 -70.66", gd},
        {"-0 -0", gd},
        {"-.5 -70.66", gd},
        {"-33.45 -", gd},
        {"-33.45 --70.66", gd},
        {"-33.45 -70.66-", gd},
        {"-33.45 +70.66", gd},
        {"-1234567890123456 -70.66", gd},
        {"+33.45 -70.66", gd},
        {"33.45 70.66", gd},
        {"-33.45 -70.66 5", gd},
        {"P-1 -33.45 -70.66", gd},
        {"7 -33.45 -70.66", gd},
        {"-33.45;-70.66;", gd},
        {"-33,45 -70,66", gdComa},
        {"-33.45 -70.66", gdComa},
        // Grid.
        {"19 6297582.109 345093.459", utm},
        {"19 345093.459 6297582.109", utm},
        {"19 345093.459 6297582.109", utmEsteNorte},
        {"+19 6297582.109 345093.459", utm},
        {"19.0 6297582.109 345093.459", utm},
        {"0 6297582.109 345093.459", utm},
        {"60 6297582.109 345093.459", utm},
        {"61 6297582.109 345093.459", utm},
        {"19 -6297582.109 345093.459", utm},
        // Northings about the limits of the grid reading, and a pair that
        // looks swapped.
        {"19 1000000 345093.459", utm},
        {"19 999999.999 345093.459", utm},
        {"19 999999.999 1000000.001", utm},
        {"19 9999999.999 345093.459", utm},
        {"19 10000000 345093.459", utm},
        {"19 0 345093.459", utm},
        {"19 -0 345093.459", utm},
        {"19 345093.459 6297582.109", utm},
        {"19 6297582.109 345093.459 1", utm},
        {"19H 6297582.109 345093.459", utm},
        {"P 19 6297582.109 345093.459", utm},
    };
    for (const auto& caso : casos) {
        comparar(caso.texto, caso.entrada);
    }
    // Lines made at random: one to eight fields, most of them plain
    // numbers and some their neighbours, between blanks, tabs and ";", in
    // every form.
    std::mt19937_64 azar(20270104);
    const char* const campos[] = {"0",  "5",  "27",  "33",   "-33.45", "-70.66",   "6297582.109", "345093.459",
                                  "19", "-0", "+5",  "15.25", "5.",     ".5",       "0000000",     "123456789012345",
                                  "-",  ".",  "1.2.3", "1,5", "1e5",    "P-1",      "#",           "\x01",
                                  "33\xC2\xB0", ""};
    const char* const separadores[] = {" ", " ", " ", "\t", ";", " ; ", "  ", ";;"};
    const LecturaEntrada* const entradas[] = {&gms, &gd, &utm, &utmEsteNorte};
    const auto uno = [&azar](std::size_t cuantos) {
        return std::uniform_int_distribution<std::size_t>(0, cuantos - 1)(azar);
    };
    for (int i = 0; i < 20000; ++i) {
        std::string texto = uno(4) == 0 ? " " : "";
        for (std::size_t k = 1 + uno(8); k > 0; --k) {
            // Plain numbers three times in four.
            texto += campos[uno(4) != 0 ? uno(13) : uno(std::size(campos))];
            texto += k > 1 || uno(4) == 0 ? separadores[uno(std::size(separadores))] : "";
        }
        comparar(texto, *entradas[uno(std::size(entradas))]);
    }
}

}  // namespace
}  // namespace kestrova
