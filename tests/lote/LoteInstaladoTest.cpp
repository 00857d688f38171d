// End-to-end tests of the installed kestrova-lote: files written here, the
// command run as a user runs it, and its output compared with the window's
// own routines for the same points.
#include "ParametrosTransformacion.h"
#include "TextosNumericos.h"
#include "PuntoTransformado.h"
#include "TransformacionVertices.h"

#include "LoteInstaladoApoyo.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <spawn.h>
#include <sstream>
#include <string>
#include <vector>

namespace kestrova {
namespace {

namespace fs = std::filesystem;
using prueba::Ejecucion;

// The members are the decimal mark and then the thousands mark, so the two constants hold the same
// pair swapped: Chilean settings write a decimal comma and group digits with points.
const SeparadoresRegionales kSeparadoresC{".", ","};
const SeparadoresRegionales kSeparadoresChile{",", "."};

// The regional settings of a run: a name for LC_ALL and the separators that
// the system's settings give for it.
struct Configuracion {
    const char* LcAll;
    SeparadoresRegionales Separadores;
};
// Tests that loop over these build their expected texts from the separators listed here, not from
// the locale of the test process. Each name must therefore keep the separators that its locale
// really uses.
const Configuracion kConfiguraciones[] = {{"C", kSeparadoresC}, {"es_CL.UTF-8", kSeparadoresChile}};

// The command with `entrada` on its standard input, under LC_ALL=`lcAll`.
class LoteInstalado : public prueba::PruebaLoteInstalado {
protected:
    // The defaults give an empty standard input and the C locale, so a test that names no locale
    // expects decimal points in the output.
    Ejecucion Ejecutar(const std::vector<std::string>& argumentos, const std::string& entrada = "",
                       const char* lcAll = "C") const
    {
        // The lambda adds no redirection of its own to the spawned process, and the last argument
        // passes a limit of 60 seconds.
        return EjecutarCon(argumentos, entrada, lcAll, [](posix_spawn_file_actions_t&) {}, std::chrono::seconds(60));
    }
};

// One point held twice: as the text that goes into an input file, and as the angles that the
// library routines take. Both must describe the same position, because one side produces the
// actual output and the other the expected one.
struct Punto {
    const char* Texto;  // the six fields as typed
    // South latitude and west longitude are held as positive angles, as in the six-field input.
    AnguloSexagesimal Latitud;
    AnguloSexagesimal Longitud;
};

// The seconds come in as text and go through LeerSegundos, so an expected value starts from the
// same digits that the command reads, such as "07.3", rather than from a literal rounded by the
// compiler.
AnguloSexagesimal Angulo(std::int16_t grados, std::int16_t minutos, const char* segundos)
{
    return {grados, minutos, LeerSegundos(segundos)};
}

// Points across every band limit and zone of the four directions, and two
// that some or all directions do not cover.
const std::vector<Punto>& Puntos()
{
    // Tests pick entries by position: 1 is the point just north of 26 degrees, 4 is 33 27 0 / 70
    // 40 0 and 6 is 41 28 07.3 / 72 56 33.25. New points belong at the end, or those indices must
    // change too. The list is static, so references to its elements stay valid after the call.
    static const std::vector<Punto> puntos = {
        {"17 0 0 70 0 0", Angulo(17, 0, "0"), Angulo(70, 0, "0")},
        {"25 59 59.99 69 30 12.5", Angulo(25, 59, "59.99"), Angulo(69, 30, "12.5")},
        {"26 0 5 70 0 0", Angulo(26, 0, "5"), Angulo(70, 0, "0")},
        {"31 59 59.999 66 0 0", Angulo(31, 59, "59.999"), Angulo(66, 0, "0")},
        {"33 27 0 70 40 0", Angulo(33, 27, "0"), Angulo(70, 40, "0")},
        {"36 0 0 72 0 0", Angulo(36, 0, "0"), Angulo(72, 0, "0")},
        {"41 28 07.3 72 56 33.25", Angulo(41, 28, "07.3"), Angulo(72, 56, "33.25")},
        {"49 0 0 73 0 0", Angulo(49, 0, "0"), Angulo(73, 0, "0")},
        {"53 9 45 70 54 59.99", Angulo(53, 9, "45"), Angulo(70, 54, "59.99")},
        {"56 0 0 75 59 59.99", Angulo(56, 0, "0"), Angulo(75, 59, "59.99")},
        {"57 0 0 70 0 0", Angulo(57, 0, "0"), Angulo(70, 0, "0")},
    };
    return puntos;
}

// What the window's labels show for the point, tab-separated, or the
// uncovered-area message.
std::string TextosVentana(SentidoTransformacion sentido, const Punto& punto, const SeparadoresRegionales& separadores,
                          bool& cubierto)
{
    // The datum names come from the direction's own data, so a caller chooses only the direction
    // and the point.
    const DatosSentido& datos = DatosDeSentido(sentido);
    const PuntoTransformado transformado =
        TransformarPunto(sentido, datos.DatumOrigen, datos.DatumDestino, punto.Latitud, punto.Longitud);
    // Callers use this flag to decide whether a diagnostic and a failing exit status are expected.
    // When it is false the returned text is a bare message without tabs.
    cubierto = transformado.Desenlace == DesenlacePunto::Transformado;
    if (!cubierto) {
        return transformado.Mensaje;
    }
    const TextosResultado t = TextosDeResultado(transformado.Resultado, separadores);
    // This column order is the one the command prints after the identifier. ColumnasVentana splits
    // the same layout at its tabs, so a change here affects the table tests as well.
    return t.Latitud + "\t" + t.Longitud + "\t" + t.Zona + "\t" + t.Norte + "\t" + t.Este + "\t" + t.Precision;
}

// For each direction and locale the expected output and diagnostics are built once, then compared
// with two runs: one that gives the direction as a number and one that gives it by name.
TEST_F(LoteInstalado, EveryDirectionShowsTheWindowsTextsInBothRegionalSettings)
{
    // The position in this array must equal the direction's index, since entry `indice` is run as
    // a synonym of the number: "2" and "psad56-sirgas" have to give identical output.
    const char* const nombres[] = {"sirgas-psad56", "sirgas-sad69", "psad56-sirgas", "sad69-sirgas"};
    std::string archivo;
    // The identifiers V0, V1 and so on carry the point's index, so a differing output line can be
    // traced straight to its entry in Puntos().
    for (std::size_t i = 0; i < Puntos().size(); ++i) {
        archivo += 'V';
        archivo += std::to_string(i) + " " + Puntos()[i].Texto + "\n";
    }
    Escribir("puntos.txt", archivo);
    for (int indice = 0; indice < 4; ++indice) {
        // The result is dereferenced without a check, which holds only while the loop stays within
        // the indices that have a direction, 0 to 3.
        const SentidoTransformacion sentido = *SentidoDeIndice(indice);
        for (const Configuracion& configuracion : kConfiguraciones) {
            std::string salida;
            std::string errores;
            bool todos = true;
            for (std::size_t i = 0; i < Puntos().size(); ++i) {
                bool cubierto = false;
                salida += 'V';
                salida += std::to_string(i) + "\t" +
                          TextosVentana(sentido, Puntos()[i], configuracion.Separadores, cubierto) + "\n";
                if (!cubierto) {
                    // Diagnostics count lines from 1 and each point takes one line, so V10 is
                    // reported as puntos.txt:11. The message is expected twice: in the point's
                    // place on standard output and, with file and line, on standard error.
                    errores += "puntos.txt:" + std::to_string(i + 1) + ": " + std::string(kMensajeSinParametros) + "\n";
                    todos = false;
                }
            }
            for (const std::string& argumento : {std::to_string(indice), std::string(nombres[indice])}) {
                SCOPED_TRACE(argumento + " " + configuracion.LcAll);
                const Ejecucion ejecucion = Ejecutar({argumento, "puntos.txt"}, "", configuracion.LcAll);
                EXPECT_EQ(ejecucion.Salida, salida);
                EXPECT_EQ(ejecucion.Errores, errores);
                // One uncovered point is enough for status 1, although the other points have been
                // written normally.
                EXPECT_EQ(ejecucion.Estado, todos ? 0 : 1);
            }
        }
    }
}

// One input mixes the accepted layouts: a byte order mark, CRLF ends, blank and comment lines,
// blanks or semicolons between fields, and a last line without a line end. Only three of its lines
// are points.
TEST_F(LoteInstalado, ReadsIdentifiersCommentsCrLfAndAByteOrderMark)
{
    const Punto& santiago = Puntos()[4];
    bool cubierto = false;
    const std::string textos = TextosVentana(SentidoTransformacion::SirgasAPsad56, santiago, kSeparadoresC, cubierto);
    ASSERT_TRUE(cubierto);
    // The byte order mark stands right before a comment sign. If it were not dropped, the first
    // line would no longer begin with '#' and would be taken for a faulty point.
    const std::string entrada = "\xEF\xBB\xBF# vértices del levantamiento\r\n"
                                "\r\n"
                                "Santiago 33 27 0 70 40 0\r\n"
                                "  \t\r\n"
                                "   # otro comentario\r\n"
                                "33;27;0;70;40;0\r\n"
                                "P-2;33;27;0;70;40;0";
    // The middle point has six fields and so no identifier: its line starts directly with the
    // latitude, without a leading tab. The last point gets a line end on output even though its
    // input line has none.
    const std::string esperado = "Santiago\t" + textos + "\n" + textos + "\nP-2\t" + textos + "\n";
    Escribir("crlf.txt", entrada);
    // The same text is read from a named file, from standard input by default and from standard
    // input as "-". It is supplied on standard input in the first run too, so the single set of
    // results also shows that naming a file leaves standard input out.
    for (const std::vector<std::string>& argumentos :
         {std::vector<std::string>{"0", "crlf.txt"}, {"0"}, {"0", "-"}}) {
        const Ejecucion ejecucion = Ejecutar(argumentos, entrada);
        EXPECT_EQ(ejecucion.Salida, esperado);
        EXPECT_EQ(ejecucion.Errores, "");
        EXPECT_EQ(ejecucion.Estado, 0);
    }
}

// All the faulty lines go into one file with a good point at the end, so one run checks that each
// line keeps its place in the output and that a refusal does not stop the reading.
TEST_F(LoteInstalado, RefusesEachFaultyPointWithItsMessageAndGoesOn)
{
    struct Caso {
        std::string linea;
        std::string salida;  // the point's output line
    };
    bool cubierto = false;
    const std::string bueno = TextosVentana(SentidoTransformacion::SirgasAPsad56, Puntos()[4], kSeparadoresC, cubierto);
    const std::string campos = "la línea tiene 5 campos; se esperan 6 (grados, minutos y segundos de la latitud y de "
                               "la longitud) o 7 con un identificador delante";
    // An identifier shifts the field numbers in the messages: the latitude's seconds are field 4
    // in "F 33 27 12,5 ..." but field 3 in "33 27 1.2.3 ...". Range messages begin with a blank on
    // standard output, while messages about the form of a field do not. Seconds of 59.999999 are
    // refused like 60, which is the single-precision number nearest to them.
    const Caso casos[] = {
        {"A 16 59 0 70 0 0", "A\t La latitud debe estar comprendida entre los 17 y 60 grados"},
        {"61 0 0 70 0 0", " La latitud debe estar comprendida entre los 17 y 60 grados"},
        {"B 33 0 0 65 59 59", "B\t La longitud debe estar comprendida entre los 66 y 75 grados"},
        {"33 0 0 76 0 0", " La longitud debe estar comprendida entre los 66 y 75 grados"},
        {"C 33 60 0 70 0 0", "C\t Los minutos deben estar comprendida entre los 0 y 59"},
        {"33 0 0 70 -1 0", " Los minutos no pueden ser negativos: van de 0 a 59"},
        // South and west are written positive: a negative value is told so.
        {"-33 27 0 70 40 0", " La latitud es sur y se escribe positiva, sin signo: entre los 17 y 60 grados"},
        {"I 33 0 -0.5 70 0 0", "I\t Los segundos no pueden ser negativos: van de 0 a menos de 60"},
        {"D 33 0 60 70 0 0", "D\t Los segundos deben ser menor de 60"},
        {"33 0 0 70 0 59.999999", " Los segundos deben ser menor de 60"},
        {"E 57 0 0 70 0 0", "E\tNo hay parámetros de transformación en esa área"},
        {"50 0 0 70 0 0", "No hay parámetros de transformación en esa área"},
        {"F 33 27 12,5 70 40 0",
         "F\tcampo 4 (segundos de la latitud) no es un número: «12,5» (el separador decimal es el punto)"},
        {"33 27 1.2.3 70 40 0", "campo 3 (segundos de la latitud) no es un número: «1.2.3»"},
        {"G abc 27 0 70 40 0", "G\tcampo 2 (grados de la latitud) no es un número: «abc»"},
        {"33;27;;70;40;0", "campo 3 (segundos de la latitud) está vacío"},
        {"33 27 1e1 70 40 0",
         "campo 3 (segundos de la latitud) no es un número: «1e1» (no se admite la notación exponencial)"},
        {"H 33.5 27 0 70 40 0", "H\tcampo 2 (grados de la latitud) debe ser un número entero: «33.5»"},
        {"33 27 0 70 40", campos},
        {"33 27 0 70 40 0\x01", "la línea contiene caracteres de control (¿es un archivo binario?)"},
        {"33 27 0 70 40 0", bueno},
    };
    std::string archivo;
    std::string salida;
    std::string errores;
    int numero = 0;
    for (const Caso& caso : casos) {
        archivo += caso.linea + "\n";
        salida += caso.salida + "\n";
        ++numero;
        // Any expected line other than the good point's stands for a refusal and therefore also
        // needs a diagnostic.
        if (caso.salida != bueno) {
            // The diagnostic is derived from the output line by cutting the identifier with its
            // tab and then one leading blank. "A\t La latitud debe..." becomes " La latitud
            // debe..." and then "La latitud debe...". A line without an identifier has no tab and
            // is used whole.
            const std::size_t tab = caso.salida.find('\t');
            std::string mensaje = tab == std::string::npos ? caso.salida : caso.salida.substr(tab + 1);
            if (mensaje.front() == ' ') {
                mensaje.erase(0, 1);
            }
            // `numero` has already been increased for this case, so the first line of the file is
            // reported as 1.
            errores += "malos.txt:" + std::to_string(numero) + ": " + mensaje + "\n";
        }
    }
    Escribir("malos.txt", archivo);
    const Ejecucion ejecucion = Ejecutar({"0", "malos.txt"});
    EXPECT_EQ(ejecucion.Salida, salida);
    EXPECT_EQ(ejecucion.Errores, errores);
    EXPECT_EQ(ejecucion.Estado, 1);
}

// The expected rows are built from the numeric result instead of the window's texts, and the same
// bytes are required under both locales.
TEST_F(LoteInstalado, WritesCsvIndependentOfTheRegionalSettings)
{
    const DatosSentido& datos = DatosDeSentido(SentidoTransformacion::Sad69ASirgas);
    const ResultadoTransformacion r = TransformacionVertices(SentidoTransformacion::Sad69ASirgas, datos.DatumOrigen,
                                                             datos.DatumDestino, Puntos()[1].Latitud,
                                                             Puntos()[1].Longitud);
    // The row below is formatted from the fields of this result, so the test stops here unless the
    // calculation succeeded.
    ASSERT_EQ(r.Estado, EstadoTransformacion::Calculado);
    // The band of the source latitude, its EPSG operation and the distance
    // to its nearer limit follow the reason.
    const double latitud = GradosDecimales(Puntos()[1].Latitud);
    const std::optional<BandaTraslacion> banda = BandaDeLatitud(SentidoTransformacion::Sad69ASirgas, latitud);
    ASSERT_TRUE(banda);
    char fila[200];
    // The result's degrees are positive, and the CSV writes south and west as negative, hence the
    // two minus signs. The empty field between easting and band is the message column. snprintf
    // uses the numeric locale of the test process, which is C unless the program sets another; a
    // decimal comma would break the columns.
    std::snprintf(fila, sizeof fila, "%.9f,%.9f,%d,%.3f,%.3f,,%g-%g,%d,%.3f", -r.LatitudDecimal, -r.LongitudDecimal,
                  r.Zona, r.Norte, r.Este, banda->Desde, banda->Hasta, banda->CodigoEpsg,
                  DistanciaLimiteBanda(SentidoTransformacion::Sad69ASirgas, latitud));
    // The first identifier holds a comma and quotes to force CSV quoting. The next line has no
    // identifier, and the last three are an uncovered point, a malformed number and a latitude out
    // of range.
    Escribir("puntos.txt", std::string("Cerro,\"alto\" ") + Puntos()[1].Texto + "\n" + Puntos()[1].Texto +
                               "\nX 57 0 0 70 0 0\n33 27 12,5 70 40 0\nY 16 0 0 70 0 0\n");
    // Every row has ten columns. A refused one keeps its identifier, leaves five values empty,
    // puts the message in the seventh column and leaves three more empty: "X", six commas, the
    // message, three commas. The message that quotes «12,5» contains a comma and so must itself be
    // quoted.
    const std::string esperado =
        std::string("identificador,latitud,longitud,zona,norte,este,mensaje,banda,operacion_epsg,limite_banda_km\r\n") +
        "\"Cerro,\"\"alto\"\"\"," + fila + "\r\n" + "," + fila + "\r\n" + "X,,,,,," +
        std::string(kMensajeSinParametros) + ",,,\r\n" +
        ",,,,,,\"campo 3 (segundos de la latitud) no es un número: «12,5» (el separador decimal es el punto)\",,,\r\n" +
        // The window's message without its leading blank.
        "Y,,,,,,La latitud debe estar comprendida entre los 17 y 60 grados,,,\r\n";
    for (const Configuracion& configuracion : kConfiguraciones) {
        SCOPED_TRACE(configuracion.LcAll);
        const Ejecucion ejecucion = Ejecutar({"--csv", "sad69-sirgas", "puntos.txt"}, "", configuracion.LcAll);
        EXPECT_EQ(ejecucion.Salida, esperado);
        EXPECT_EQ(ejecucion.Estado, 1);
    }
}

// The lines of the three sources must come out in argument order, with standard input read where
// "-" stands.
TEST_F(LoteInstalado, ReadsFilesAndStandardInputInTheOrderGiven)
{
    Escribir("a.txt", "A 33 27 0 70 40 0\n");
    Escribir("b.txt", "B 33 27 0 70 40 0\nB2 16 0 0 70 0 0\n");
    // "--" ends the options, and the "-" after it still means standard input. One point in each of
    // the last two sources is out of range, to show that line numbers start again at 1 for each
    // source.
    const Ejecucion ejecucion = Ejecutar({"--", "0", "a.txt", "-", "b.txt"}, "E 33 27 0 70 40 0\nE2 90 0 0 70 0 0\n");
    std::istringstream salida(ejecucion.Salida);
    std::string linea;
    std::string identificadores;
    while (std::getline(salida, linea)) {
        // A refused point also prints its identifier and a tab, so cutting at the first tab
        // collects good and refused points alike.
        identificadores += linea.substr(0, linea.find('\t')) + " ";
    }
    EXPECT_EQ(identificadores, "A E E2 B B2 ");
    EXPECT_EQ(ejecucion.Errores,
              "(entrada estándar):2: La latitud debe estar comprendida entre los 17 y 60 grados\n"
              "b.txt:2: La latitud debe estar comprendida entre los 17 y 60 grados\n");
    EXPECT_EQ(ejecucion.Estado, 1);
}

// The unreadable sources stand before and after a good file, so its single output line shows that
// the run continues past the first failure. An unreadable source gives status 2, where a refused
// point gives 1.
TEST_F(LoteInstalado, NamesAFileItCannotReadAndStillDoesTheOthers)
{
    Escribir("a.txt", "33 27 0 70 40 0\n");
    // On POSIX systems a directory can be opened for reading and fails only when it is read, which
    // is why its message speaks of a read error while the absent file's speaks of opening.
    fs::create_directory(directorio_ / "carpeta");
    const Ejecucion ejecucion = Ejecutar({"0", "falta.txt", "a.txt", "carpeta"});
    EXPECT_EQ(std::count(ejecucion.Salida.begin(), ejecucion.Salida.end(), '\n'), 1);
    EXPECT_EQ(ejecucion.Errores,
              "falta.txt: no se puede abrir: no existe\ncarpeta: error de lectura: es un directorio\n");
    EXPECT_EQ(ejecucion.Estado, 2);

    // The text is "33 27" and a line end in little-endian UTF-16 after its byte order mark: 2 + 6
    // x 2 = 14 bytes. The length is given because the string would otherwise end at the first NUL.
    // The literal is split after \xFE so that the '3' is not read as another hexadecimal digit;
    // octal escapes stop at three digits, so \0003 is a NUL and a '3'.
    Escribir("utf16.txt", std::string("\xFF\xFE" "3\0003\000 \0002\0007\000\n\000", 14));
    const Ejecucion utf16 = Ejecutar({"0", "utf16.txt"});
    // The file is refused as a whole with one diagnostic, not line by line.
    EXPECT_EQ(utf16.Salida, "");
    EXPECT_EQ(utf16.Errores, "utf16.txt: está codificado en UTF-16; se espera texto en UTF-8 (o ASCII)\n");
    EXPECT_EQ(utf16.Estado, 2);
}

// A source without points is mentioned on standard error but is not a failure: the status stays 0.
// An empty file and one with only comments or blank lines get different messages.
TEST_F(LoteInstalado, SaysSoOfAFileWithoutPoints)
{
    Escribir("vacio.txt", "");
    Escribir("comentarios.txt", "# nada\n\n");
    const Ejecucion ejecucion = Ejecutar({"0", "vacio.txt", "comentarios.txt"});
    EXPECT_EQ(ejecucion.Salida, "");
    EXPECT_EQ(ejecucion.Errores, "vacio.txt: está vacío\ncomentarios.txt: no contiene ningún punto\n");
    EXPECT_EQ(ejecucion.Estado, 0);
    // With no file named, the empty default input is read; the CSV header is still written so that
    // the result is a valid table with no rows.
    EXPECT_EQ(Ejecutar({"--csv", "0"}).Salida,
              "identificador,latitud,longitud,zona,norte,este,mensaje,banda,operacion_epsg,limite_banda_km\r\n");
}

TEST_F(LoteInstalado, SurvivesAMegabyteLineAndBinaryGarbage)
{
    bool cubierto = false;
    const std::string bueno = TextosVentana(SentidoTransformacion::SirgasAPsad56, Puntos()[4], kSeparadoresC, cubierto);
    // Both long lines have 1048576 bytes, well over the limit of 65536 that the message names.
    // Only the first is reported: the second is a comment and is skipped whatever its length. The
    // good third line shows that reading resumes at the right place after each of them.
    Escribir("largo.txt", std::string(1 << 20, '7') + "\n# " + std::string(1 << 20, 'c') + "\n33 27 0 70 40 0\n");
    const Ejecucion largo = Ejecutar({"0", "largo.txt"});
    EXPECT_EQ(largo.Salida, "la línea es demasiado larga (más de 65536 bytes)\n" + bueno + "\n");
    EXPECT_EQ(largo.Errores, "largo.txt:1: la línea es demasiado larga (más de 65536 bytes)\n");
    EXPECT_EQ(largo.Estado, 1);

    // Every line of garbage that is not skipped gets one output line and one
    // diagnostic.
    std::mt19937 azar(3);
    std::string basura;
    for (int i = 0; i < 256 * 1024; ++i) {
        basura += static_cast<char>(azar() % 256);
    }
    Escribir("basura.bin", basura);
    const Ejecucion ejecucion = Ejecutar({"0", "basura.bin"});
    EXPECT_EQ(ejecucion.Estado, 1);
    const auto lineas = [](const std::string& texto) { return std::count(texto.begin(), texto.end(), '\n'); };
    // One byte in 256 is a line end on average, so 262144 bytes give about 1024 lines. The bound
    // of 100 leaves ample room for lines that are skipped, yet excludes a run that gave up early.
    EXPECT_GT(lineas(ejecucion.Errores), 100);
    // Equal counts mean that no garbage line was accepted as a point, since an accepted one would
    // print output without a diagnostic.
    EXPECT_EQ(lineas(ejecucion.Salida), lineas(ejecucion.Errores));
}

// Usage errors come first, then the help, whose examples are extracted and run so that the
// documentation cannot drift from the behaviour, and finally the version.
TEST_F(LoteInstalado, AnswersUsageErrorsHelpAndVersion)
{
    struct Caso {
        std::vector<std::string> argumentos;
        std::string error;
    };
    // Each text is only the first line of the diagnostic; the hint to try --help is common to all
    // cases and is added in the loop.
    const Caso casos[] = {
        {{}, "kestrova-lote: falta el SENTIDO de la transformación\n"},
        {{"4"}, "kestrova-lote: sentido desconocido: «4»; use 0, 1, 2, 3, sirgas-psad56, sirgas-sad69, "
                "psad56-sirgas o sad69-sirgas\n"},
        {{"SIRGAS-PSAD56"}, "kestrova-lote: sentido desconocido: «SIRGAS-PSAD56»; use 0, 1, 2, 3, sirgas-psad56, "
                            "sirgas-sad69, psad56-sirgas o sad69-sirgas\n"},
        {{"--tsv", "0"}, "kestrova-lote: opción desconocida: «--tsv»\n"},
        {{"--entrada", "dms", "0"}, "kestrova-lote: valor desconocido de --entrada: «dms»; use gms, gd o utm\n"},
        {{"0", "--entrada"}, "kestrova-lote: --entrada necesita un valor: gms, gd o utm\n"},
        {{"--huso=17", "0"}, "kestrova-lote: valor desconocido de --huso: «17»; use 18 o 19\n"},
        {{"--orden", "este-norte", "0"}, "kestrova-lote: --orden es para coordenadas UTM: use también --entrada utm\n"},
        {{"--separador", ";", "0"}, "kestrova-lote: --separador es para tablas con cabecera: use también --cabecera\n"},
        {{"--cabecera", "--columnas", "lat=Y,zona=Z", "0"},
         "kestrova-lote: clave desconocida en --columnas: «zona»; con --entrada gms las claves son id, lat, lon, o "
         "lat_grados, lat_minutos, lat_segundos, lon_grados, lon_minutos, lon_segundos\n"},
        {{"--cabecera", "--columnas", "lat", "0"},
         "kestrova-lote: --columnas espera CLAVE=NOMBRE separados por comas, como id=Punto,lat=Latitud,lon=Longitud: "
         "«lat»\n"},
        {{"--cabecera", "--separador=,", "--coma-decimal", "0"},
         "kestrova-lote: --coma-decimal necesita columnas separadas por otro carácter que «,» (tab o «;»)\n"},
        {{"--cabecera=si", "0"}, "kestrova-lote: la opción --cabecera no lleva valor\n"},
    };
    for (const Caso& caso : casos) {
        // A good point waits on standard input, so the empty output shows that the arguments are
        // rejected before any point is answered.
        const Ejecucion ejecucion = Ejecutar(caso.argumentos, "33 27 0 70 40 0\n");
        EXPECT_EQ(ejecucion.Errores, caso.error + "Pruebe «kestrova-lote --help» para más información.\n");
        EXPECT_EQ(ejecucion.Salida, "");
        EXPECT_EQ(ejecucion.Estado, 2);
    }
    const Ejecucion ayuda = Ejecutar({"--help"});
    EXPECT_EQ(ayuda.Estado, 0);
    EXPECT_TRUE(ayuda.Salida.starts_with("Uso: kestrova-lote [OPCIONES] SENTIDO [ARCHIVO...]\n")) << ayuda.Salida;
    // Every example shows what the command gives: "  $ printf 'ENTRADA' |
    // kestrova-lote ARGUMENTOS" (which may go on in a line indented further)
    // and the output lines after it.
    struct Ejemplo {
        std::string entrada;
        std::vector<std::string> argumentos;
        std::string salida;
    };
    std::vector<Ejemplo> ejemplos;
    // The text starts at the heading itself, one past the line end that the search matches. The
    // next two reads discard the heading and load the first example line, which the loop expects
    // to find already in `linea`.
    std::istringstream lineas(ayuda.Salida.substr(ayuda.Salida.find("\nEjemplos:\n") + 1));
    std::string linea;
    std::getline(lineas, linea);
    std::getline(lineas, linea);
    while (linea.starts_with("  ")) {
        std::string orden = linea.substr(2);
        // Lines indented by six blanks are joined to the command. The loop ends with the first
        // other line in `linea`, so the output of an example must not begin with a line indented
        // that far.
        while (std::getline(lineas, linea) && linea.starts_with("      ")) {
            orden += " " + linea.substr(6);
        }
        Ejemplo ejemplo;
        const std::string printf = "$ printf ";
        if (orden.starts_with(printf)) {
            // The opening quote stands at position 9, just after "$ printf ", and the same
            // character is sought to close it. The input text therefore runs from position 10 up
            // to `fin`.
            const char comilla = orden[printf.size()];
            const std::size_t fin = orden.find(comilla, printf.size() + 1);
            ASSERT_NE(fin, std::string::npos) << orden;
            const std::string texto = orden.substr(printf.size() + 1, fin - printf.size() - 1);
            for (std::size_t i = 0; i < texto.size(); ++i) {
                // Only the two characters backslash and n are turned into a line end, and the
                // index then skips the n; anything else is copied as it stands. At the last
                // character the comparison has just one character to look at and fails without
                // reading past the end.
                const bool salto = texto.compare(i, 2, "\\n") == 0;
                ejemplo.entrada += salto ? '\n' : texto[i];
                i += salto ? 1 : 0;
            }
            // The 13 is the length of "kestrova-lote", so the arguments start right after the
            // command's name, which is sought only beyond the quoted input. They are split at
            // blanks with no shell quoting, so an example cannot use a quoted argument here.
            std::istringstream palabras(orden.substr(orden.find("kestrova-lote", fin) + 13));
            for (std::string palabra; palabras >> palabra;) {
                ejemplo.argumentos.push_back(palabra);
            }
        }
        // Everything indented up to the next "$" line or the end of the section is expected
        // output, kept without its two leading blanks.
        while (linea.starts_with("  ") && !linea.starts_with("  $")) {
            ejemplo.salida += linea.substr(2) + "\n";
            if (!std::getline(lineas, linea)) {
                // A failed getline can leave the old text in the string when the stream had
                // already reached its end. Clearing it ends this loop and the outer one.
                linea.clear();
            }
        }
        // A command that does not begin with printf has left no arguments, and its example is
        // dropped instead of being run.
        if (!ejemplo.argumentos.empty()) {
            ejemplos.push_back(ejemplo);
        }
    }
    std::string formas;
    for (const Ejemplo& ejemplo : ejemplos) {
        std::string argumentos;
        for (const std::string& argumento : ejemplo.argumentos) {
            argumentos += argumento + " ";
        }
        SCOPED_TRACE(argumentos);
        formas += argumentos;
        std::string salida = Ejecutar(ejemplo.argumentos, ejemplo.entrada).Salida;
        // The CSV's line ends.
        for (std::size_t retorno; (retorno = salida.find("\r\n")) != std::string::npos;) {
            salida.erase(retorno, 1);
        }
        EXPECT_EQ(salida, ejemplo.salida);
    }
    // An example of every form: six fields, marked, decimal, grid, CSV, table.
    for (const char* forma : {"--entrada gd", "--entrada utm", "--csv", "--cabecera"}) {
        EXPECT_NE(formas.find(forma), std::string::npos) << forma;
    }
    EXPECT_GE(ejemplos.size(), 6u);
    const Ejecucion version = Ejecutar({"--version"});
    EXPECT_EQ(version.Salida, "kestrova-lote (Kestrova) 1.00\n");
    EXPECT_EQ(version.Estado, 0);
}

// --- The forms in which users hold coordinates, and tables ---------------------

// The lines of a text.
std::vector<std::string> Lineas(const std::string& texto)
{
    std::vector<std::string> lineas;
    std::istringstream flujo(texto);
    for (std::string linea; std::getline(flujo, linea);) {
        // Dropping the carriage return lets CSV output and plain output be handled alike. A final
        // line end does not produce an extra empty line.
        if (linea.ends_with('\r')) {
            linea.pop_back();
        }
        lineas.push_back(linea);
    }
    return lineas;
}

// Empty fields are kept, so "a,,b" gives three fields and an empty text gives one. Quotes have no
// meaning here: a quoted field that holds the separator would be split, and callers use this only
// where that does not arise.
std::vector<std::string> Partir(const std::string& texto, char separador)
{
    std::vector<std::string> campos;
    std::size_t inicio = 0;
    for (;;) {
        const std::size_t fin = texto.find(separador, inicio);
        // For the last field `fin` is npos, and the huge length that results is cut by substr to
        // what is left of the text.
        campos.push_back(texto.substr(inicio, fin - inicio));
        if (fin == std::string::npos) {
            return campos;
        }
        inicio = fin + 1;
    }
}

std::string Numero(const char* formato, double valor)
{
    char texto[64];
    std::snprintf(texto, sizeof texto, formato, valor);
    return texto;
}

// A point of Puntos() in each form: marked, in decimal degrees, and as the
// grid coordinates that the source datum's projection gives for it.
struct Formas {
    std::string Marcada;
    std::string Decimal;
    std::string Cuadricula;  // empty where the grid is left out (see below)
};

// `origen` must be the ellipsoid of the direction's source datum, because the command reads grid
// coordinates as belonging to that datum. A grid projected on another one would describe a
// different point.
Formas FormasDe(const Punto& punto, const Elipsoide& origen)
{
    const std::vector<std::string> campos = Partir(punto.Texto, ' ');
    Formas formas;
    // The two halves use different notations on purpose of coverage: the latitude has plain quote
    // marks and "S", the longitude has prime characters, blanks and "Oeste". Point 4 becomes
    // 33°27'0"S 70° 40′ 0″ Oeste.
    formas.Marcada = campos[0] + "°" + campos[1] + "'" + campos[2] + "\"S " + campos[3] + "° " + campos[4] + "′ " +
                     campos[5] + "″ Oeste";
    const double latitud = GradosDecimales(punto.Latitud);
    const double longitud = GradosDecimales(punto.Longitud);
    // Seventeen significant digits bring a double back exactly, so the command works with the very
    // number used here. The latitude shows its hemisphere by a minus sign and the longitude by a
    // W, which covers both ways in one line.
    formas.Decimal = Numero("-%.17g", latitud) + " " + Numero("%.17g", longitud) + "W";
    // The grid's inverse gives a latitude or longitude back to about 1e-11
    // degrees: on a band limit (whole degrees) or on the window's edge (66
    // W) either side is right, and the point is left out.
    if ((punto.Latitud.Minutos == 0 && punto.Latitud.Segundos == 0.0f) || longitud == 66.0) {
        return formas;
    }
    const std::int16_t zona = ZonaUtm(longitud).Zona;
    const CoordenadasUtm utm = ProyeccionUtm(origen.a, origen.e2, zona, latitud, longitud);
    // The order is zone, north, east, which --entrada utm expects by default. Six decimals of a
    // metre keep the rounding far below the millimetre tolerance of the comparison.
    formas.Cuadricula = std::to_string(zona) + "S " + Numero("%.6f", utm.Norte) + " " + Numero("%.6f", utm.Este);
    return formas;
}

TEST_F(LoteInstalado, EveryFormOfAPointGivesTheSameResultsInEveryDirectionAndBand)
{
    for (int indice = 0; indice < 4; ++indice) {
        const DatosSentido& datos = DatosDeSentido(*SentidoDeIndice(indice));
        SCOPED_TRACE(std::string(datos.Nombre));
        Elipsoide origen;
        ASSERT_TRUE(ParametrosElipsoide(datos.DatumOrigen, origen));
        // Five files are built side by side. The last holds the six-field text of just those
        // points that have a grid form, so that its lines pair one to one with the grid file's.
        std::string seis, marcada, decimal, cuadricula, seisCuadricula;
        for (std::size_t i = 0; i < Puntos().size(); ++i) {
            const std::string id = "V" + std::to_string(i) + " ";
            const Formas formas = FormasDe(Puntos()[i], origen);
            seis += id + Puntos()[i].Texto + "\n";
            marcada += id + formas.Marcada + "\n";
            decimal += id + formas.Decimal + "\n";
            if (!formas.Cuadricula.empty()) {
                cuadricula += id + formas.Cuadricula + "\n";
                seisCuadricula += id + Puntos()[i].Texto + "\n";
            }
        }
        Escribir("seis.txt", seis);
        Escribir("marcada.txt", marcada);
        Escribir("decimal.txt", decimal);
        Escribir("cuadricula.txt", cuadricula);
        Escribir("seis-cuadricula.txt", seisCuadricula);
        const std::string sentido = std::to_string(indice);
        for (const std::string formato : {"", "--csv"}) {
            SCOPED_TRACE(formato);
            std::vector<std::string> opciones;
            // An empty string would reach the command as an argument of its own, so the default
            // format is expressed by adding no option.
            if (!formato.empty()) {
                opciones.push_back(formato);
            }
            // The argument list is taken by value and completed in the order the command expects:
            // format option, the call's own options, direction, file.
            const auto correr = [&](std::vector<std::string> argumentos, const std::string& archivo) {
                argumentos.insert(argumentos.begin(), opciones.begin(), opciones.end());
                argumentos.push_back(sentido);
                argumentos.push_back(archivo);
                return Ejecutar(argumentos);
            };
            // Marked and decimal: the very same numbers, so the same output.
            const Ejecucion deSeis = correr({}, "seis.txt");
            // Two empty outputs would also compare equal, so finding V4 first makes sure that the
            // comparisons below have something to compare.
            EXPECT_NE(deSeis.Salida.find("V4"), std::string::npos);
            EXPECT_EQ(correr({}, "marcada.txt").Salida, deSeis.Salida);
            EXPECT_EQ(correr({"--entrada", "gd"}, "decimal.txt").Salida, deSeis.Salida);
            EXPECT_EQ(correr({"--entrada", "gd"}, "decimal.txt").Estado, deSeis.Estado);
            // The grid is compared only as CSV, whose columns can be read as numbers and given a
            // tolerance; the window's texts could only be compared character by character.
            if (formato.empty()) {
                continue;
            }
            // The grid, within a millimetre and a millionth of a second.
            const std::vector<std::string> esperadas = Lineas(correr({}, "seis-cuadricula.txt").Salida);
            const std::vector<std::string> leidas = Lineas(correr({"--entrada", "utm"}, "cuadricula.txt").Salida);
            ASSERT_EQ(leidas.size(), esperadas.size());
            // Row 0 is the CSV header, which has no numbers to convert.
            for (std::size_t k = 1; k < leidas.size(); ++k) {
                SCOPED_TRACE(esperadas[k]);
                const std::vector<std::string> a = Partir(leidas[k], ',');
                const std::vector<std::string> b = Partir(esperadas[k], ',');
                ASSERT_EQ(a.size(), b.size());
                // An empty latitude marks a refused point. Its other numeric columns are empty
                // too, and std::stod would throw on them.
                if (b[1].empty()) {
                    EXPECT_EQ(leidas[k], esperadas[k]);  // refused alike
                    continue;
                }
                for (std::size_t c = 0; c < a.size(); ++c) {
                    // Columns 1 and 2 are degrees, 4 and 5 metres. A tolerance of 3e-10 degrees is
                    // 3e-10 x 3600, about 1.1e-6 seconds of arc. Identifier, zone, message, band
                    // and operation must match exactly.
                    if (c == 1 || c == 2 || c == 4 || c == 5) {
                        EXPECT_NEAR(std::stod(a[c]), std::stod(b[c]), c < 3 ? 3e-10 : 1e-3);
                    } else if (c != 9) {
                        EXPECT_EQ(a[c], b[c]);
                    } else {
                        // Column 9 is the distance to the band limit in kilometres, so this
                        // tolerance amounts to one metre.
                        EXPECT_NEAR(std::stod(a[c]), std::stod(b[c]), 1e-3);
                    }
                }
            }
        }
    }
}

// The window's six texts of a point as the columns of a table: quoted where
// they hold the delimiter.
std::string ColumnasVentana(const std::string& lineaVentana, char separador)
{
    std::string columnas;
    const std::vector<std::string> textos = Partir(lineaVentana, '\t');
    // Field 0 is the identifier, which the table already carries in its own column, so the
    // window's line must have been produced with one.
    for (std::size_t i = 1; i < textos.size(); ++i) {
        columnas += separador;
        // Under Chilean settings a text may hold a decimal comma, and in a comma-separated table
        // it then has to be quoted; with points it goes in bare.
        columnas += textos[i].find(separador) == std::string::npos ? textos[i] : "\"" + textos[i] + "\"";
    }
    // The closing separator opens the message column, which is empty for a point that was
    // transformed.
    return columnas + separador;
}

TEST_F(LoteInstalado, ReadsATableWithItsHeaderAndCarriesItsColumns)
{
    // The results of the same points as six fields are the oracle.
    Escribir("seis.txt", "A 33 27 0 70 40 0\nB 41 28 07.3 72 56 33.25\n");
    // The first two rows are the points of seis.txt in decimal degrees: 33 + 27/60 = 33.45, and 41
    // + 28/60 + 7.3/3600 = 41.468694... Their quoted fields hold commas and doubled quotes, which
    // must come back as written. The third row has a positive latitude with no letter and is
    // refused.
    const std::string tabla = "fid,Nombre,Latitud,Longitud,Observación\r\n"
                              "1,\"Cerro \"\"Alto\"\", norte\",-33.45,-70.666666666666667,\"hito, cumbre\"\r\n"
                              "2,Puerto,-41.46869444444444,-72.94256944444444,\r\n"
                              "3,Mal,33.45,-70.66,sin signo\r\n";
    const std::vector<std::string> filas = Lineas(tabla);
    Escribir("tabla.csv", tabla);
    for (const Configuracion& configuracion : kConfiguraciones) {
        SCOPED_TRACE(configuracion.LcAll);
        const std::vector<std::string> ventana = Lineas(Ejecutar({"0", "seis.txt"}, "", configuracion.LcAll).Salida);
        ASSERT_EQ(ventana.size(), 2u);
        const std::string mensaje = "columna «Latitud»: «33.45» sin letra de hemisferio es una latitud norte: Chile "
                                    "continental está al sur y al oeste; escriba el número negativo o con S";
        const Ejecucion ejecucion =
            Ejecutar({"--cabecera", "--entrada", "gd", "0", "tabla.csv"}, "", configuracion.LcAll);
        EXPECT_EQ(ejecucion.Salida,
                  filas[0] + ",kv_latitud,kv_longitud,zona,norte,este,precision,mensaje\n" + filas[1] +
                      ColumnasVentana(ventana[0], ',') + "\n" + filas[2] + ColumnasVentana(ventana[1], ',') + "\n" +
                      filas[3] + ",,,,,,," + mensaje + "\n");
        EXPECT_EQ(ejecucion.Errores, "tabla.csv:4: " + mensaje + "\n");
        EXPECT_EQ(ejecucion.Estado, 1);
    }

    // Decimal comma and thousands, a unit after the metres, named columns,
    // a header that is not the first line, two files under one header.
    const std::vector<std::string> csv = Lineas(Ejecutar({"--csv", "2", "seis.txt"}).Salida);
    ASSERT_EQ(csv.size(), 3u);
    Elipsoide psad56;
    ASSERT_TRUE(ParametrosElipsoide("PSAD-56", psad56));
    std::string grilla = "# levantamiento de 1978\nVértice;Huso;N;E;Cota\n";
    std::string grilla2 = "Vértice;Huso;N;E;Cota\n";
    for (std::size_t i = 0; i < 2; ++i) {
        // Entries 4 and 6 are the points written as A and B in seis.txt, so row i of the grid
        // matches line i + 1 of `csv`.
        const Punto& punto = Puntos()[i == 0 ? 4 : 6];
        const double latitud = GradosDecimales(punto.Latitud);
        const double longitud = GradosDecimales(punto.Longitud);
        const std::int16_t zona = ZonaUtm(longitud).Zona;
        const CoordenadasUtm utm = ProyeccionUtm(psad56.a, psad56.e2, zona, latitud, longitud);
        std::string norte = Numero("%.6f", utm.Norte);
        std::string este = Numero("%.6f", utm.Este);
        // The decimal point is replaced before any grouping point goes in, or the search would
        // find the wrong one. The groups are then inserted from the right so that the earlier
        // position still holds: 6297582,1 becomes 6297.582,1 and then 6.297.582,1. This relies on
        // seven whole digits in the north and six in the east.
        norte.replace(norte.find('.'), 1, ",");
        este.replace(este.find('.'), 1, ",");
        norte.insert(4, ".");
        norte.insert(1, ".");
        este.insert(3, ".");
        (i == 0 ? grilla : grilla2) += "PT-" + std::to_string(i) + ";" + std::to_string(zona) + ";" + norte + " m;" +
                                       este + ";100\n";
    }
    Escribir("grilla.csv", grilla);
    Escribir("grilla2.csv", grilla2);
    // This header says Zona where the first file says Huso, so the file must be skipped and PT-9
    // must not appear in the output.
    Escribir("otra.csv", "Vértice;Zona;N;E\nPT-9;19;6297582;345093\n");
    // The separator is not given, so it has to be recognised from the header. The file with the
    // differing header stands in the middle to show that the one after it is still read.
    const Ejecucion ejecucion =
        Ejecutar({"--csv", "--cabecera", "--entrada", "utm", "--coma-decimal", "--columnas", "zona=Huso,norte=N,este=E",
                  "2", "grilla.csv", "otra.csv", "grilla2.csv"});
    const std::vector<std::string> salida = Lineas(ejecucion.Salida);
    ASSERT_EQ(salida.size(), 3u) << ejecucion.Salida;
    EXPECT_EQ(salida[0], "Vértice;Huso;N;E;Cota;latitud;longitud;zona;norte;este;mensaje;banda;operacion_epsg;"
                         "limite_banda_km");
    const std::vector<std::string> filasGrilla = {Lineas(grilla)[2], Lineas(grilla2)[1]};
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(filasGrilla[i]);
        ASSERT_TRUE(salida[i + 1].starts_with(filasGrilla[i] + ";"));
        const std::vector<std::string> a = Partir(salida[i + 1].substr(filasGrilla[i].size() + 1), ';');
        // The identifier is cut from the six-field result, leaving nine columns to set against the
        // nine that follow the carried row.
        const std::vector<std::string> b = Partir(csv[i + 1].substr(csv[i + 1].find(',') + 1), ',');
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t c = 0; c < a.size(); ++c) {
            if (c == 0 || c == 1 || c == 3 || c == 4 || c == 8) {
                // Degrees, metres and the distance to the band limit get a tolerance; the rest
                // must be equal. Reading the results with std::stod also requires decimal points
                // in them, even though the input was read with --coma-decimal.
                EXPECT_NEAR(std::stod(a[c]), std::stod(b[c]), c < 2 ? 1e-9 : 1e-3);
            } else {
                EXPECT_EQ(a[c], b[c]);
            }
        }
    }
    EXPECT_EQ(ejecucion.Errores, "otra.csv:1: la cabecera no es la del primer archivo («Vértice;Huso;N;E;Cota»); se "
                                 "salta el archivo\n");
    // A skipped file gives status 2 even though every point of the other two was transformed.
    EXPECT_EQ(ejecucion.Estado, 2);
}

TEST_F(LoteInstalado, RefusesBadInputOfEveryNewFormOnItsLineAndGoesOn)
{
    bool cubierto = false;
    const std::string bueno = TextosVentana(SentidoTransformacion::SirgasAPsad56, Puntos()[4], kSeparadoresC, cubierto);
    ASSERT_TRUE(cubierto);
    const std::string surOeste = "Chile continental está al sur del ecuador y al oeste de Greenwich: la latitud lleva "
                                 "S o Sur, o ninguna letra, y la longitud O, W u Oeste, o ninguna letra";
    struct Caso {
        std::vector<std::string> opciones;
        std::string linea;
        std::string mensaje;  // empty: the good point
    };
    // Each line begins with a one-letter identifier, which the loop relies on when it builds the
    // expected output. Each set of options has at least one good line, all of them the same place
    // in another form, so a refusal can be seen not to affect its neighbours.
    const Caso casos[] = {
        {{}, "A 33°27'S S 70°40'W",
         "la letra de hemisferio «S» no acompaña a ningún número: va tras los grados, minutos y segundos de su "
         "coordenada"},
        {{}, "B 33°27'", "falta la longitud tras la latitud «33°27'»"},
        {{}, "C 33°27'N 70°40'W", "«N»: " + surOeste},
        {{}, "D 33 27 0 70 40 0", ""},
        {{"--entrada", "utm"}, "E 0 6297582 345093", "la zona «0» no existe: las zonas UTM van de 1 a 60"},
        {{"--entrada", "utm"}, "F 61 6297582 345093", "la zona «61» no existe: las zonas UTM van de 1 a 60"},
        {{"--entrada", "utm"}, "G 19 345093 6297582",
         "el norte (345093) y el este (6297582) parecen intercambiados: en Chile continental el norte pasa de "
         "1000000 m y el este no llega; si el archivo da primero el este, use --orden este-norte"},
        {{"--entrada", "utm"}, "H 19 6297582.109 345093.459", ""},
        {{"--entrada", "gd"}, "I -33,45 -70,6666667",
         "«-33,45» no es un número de grados decimales (el separador decimal es el punto); --coma-decimal lee la coma "
         "como separador decimal"},
        {{"--entrada", "gd"}, "J -33.45 -70.6666667", ""},
    };
    // Each form's lines in a file of their own, bad and good mixed.
    std::map<std::vector<std::string>, std::vector<const Caso*>> porForma;
    // Cases with equal options are gathered under one key in their order in the array. The
    // pointers refer to `casos`, which outlives the map.
    for (const Caso& caso : casos) {
        porForma[caso.opciones].push_back(&caso);
    }
    for (const auto& [opciones, lista] : porForma) {
        std::string archivo, salida, errores;
        for (std::size_t i = 0; i < lista.size(); ++i) {
            archivo += lista[i]->linea + "\n";
            // The identifier is taken as the first character only, so "D 33 27 0 ..." expects "D",
            // a tab and the good point's texts.
            const std::string id = lista[i]->linea.substr(0, 1);
            salida += id + "\t" + (lista[i]->mensaje.empty() ? bueno : lista[i]->mensaje) + "\n";
            if (!lista[i]->mensaje.empty()) {
                errores += "malos.txt:" + std::to_string(i + 1) + ": " + lista[i]->mensaje + "\n";
            }
        }
        Escribir("malos.txt", archivo);
        std::vector<std::string> argumentos = opciones;
        argumentos.insert(argumentos.end(), {"0", "malos.txt"});
        const Ejecucion ejecucion = Ejecutar(argumentos);
        EXPECT_EQ(ejecucion.Salida, salida);
        EXPECT_EQ(ejecucion.Errores, errores);
        // Status 1 holds for each group because each contains at least one refused line.
        EXPECT_EQ(ejecucion.Estado, 1);
    }
    // A header without the named column: the file is skipped, the next one read.
    Escribir("tabla.csv", "Punto;Lat;Lon\nV1;-33.45;-70.6666667\n");
    // The header has the requested column, but the numbers use a decimal comma without
    // --coma-decimal, so its one point is refused. This yields a skipped file and a refused point
    // in the same run.
    Escribir("otra.csv", "Punto;Latitud;Longitud\nV2;-33,45;-70,6666667\n");
    const Ejecucion ejecucion =
        Ejecutar({"--cabecera", "--entrada", "gd", "--columnas", "lat=Latitud", "0", "tabla.csv", "otra.csv"});
    EXPECT_EQ(ejecucion.Errores,
              "tabla.csv:1: la cabecera no tiene la columna «Latitud»; se salta el archivo\n"
              "otra.csv:2: columna «Latitud»: «-33,45» no es un número de grados decimales (el separador decimal es el "
              "punto); --coma-decimal lee la coma como separador decimal\n");
    // The two lines are the header taken from the second file and its refused row; the skipped
    // file leaves nothing. Status 2 for the skipped file prevails over the 1 of a refused point.
    EXPECT_EQ(Lineas(ejecucion.Salida).size(), 2u);
    EXPECT_EQ(ejecucion.Estado, 2);
}

TEST_F(LoteInstalado, ProjectsEveryPointIntoTheZoneGiven)
{
    Escribir("puntos.txt", "A 33 27 0 70 40 0\nB 41 28 07.3 72 56 33.25\n");
    // Without --huso each point falls in the zone of its own longitude: A at 70°40' W in 19 and B
    // at 72°56' W in 18. Each forced zone is thus the natural one for exactly one of the points.
    const std::vector<std::string> propia = Lineas(Ejecutar({"--csv", "0", "puntos.txt"}).Salida);
    for (const char* huso : {"18", "19"}) {
        SCOPED_TRACE(huso);
        const std::vector<std::string> dada = Lineas(Ejecutar({"--csv", "--huso", huso, "0", "puntos.txt"}).Salida);
        ASSERT_EQ(dada.size(), propia.size());
        for (std::size_t i = 1; i < dada.size(); ++i) {
            const std::vector<std::string> a = Partir(dada[i], ',');
            const std::vector<std::string> b = Partir(propia[i], ',');
            EXPECT_EQ(a[1], b[1]);
            EXPECT_EQ(a[2], b[2]);
            EXPECT_EQ(a[3], huso);
            // The northing must be unchanged when the given zone is the point's own and must
            // differ when it is not. With zone 18, B keeps its value and A gets another; with 19
            // it is the reverse. Latitude and longitude do not depend on the zone.
            EXPECT_EQ(a[4] == b[4], b[3] == huso);
        }
    }
}

}  // namespace
}  // namespace kestrova
