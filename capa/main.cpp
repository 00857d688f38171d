// kestrova-capa: transforms whole vector layers between the calculator's
// datums, every vertex with the translations of its own band, through GDAL.
//
//   kestrova-capa [OPCIONES] SENTIDO ENTRADA SALIDA
#include "Interrupcion.h"
#include "ProcesoCapa.h"
#include "ReglasCapa.h"
#include "NombresSentidos.h"
#include "OpcionesPrograma.h"
#include "VersionKestrova.h"

#include <gdal.h>

#include <charconv>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

using namespace kestrova;

// Turns the command line into an OpcionesCapa, has ProcesarCapas do the work and hands its result
// back as the exit status. main wraps Principal: it takes over interruptions first, then checks
// for a pending one once Principal has returned, and turns exceptions into a message and
// kSalidaError. Principal runs in a fixed order: options through EscanerOpciones, then the three
// positional arguments, then GDAL. A usage error, the help or the version therefore returns before
// GDAL is prepared. Help and version go to standard output; errors and the run's reports go to
// standard error.
constexpr std::string_view kPrograma = "kestrova-capa";

// The help is held in two literals because the table of directions between them is built at run
// time. Both are raw strings, so a closing parenthesis followed directly by a double quote inside
// the text would end the literal early; quotes such as the one in the seconds of an angle are fine
// as long as no parenthesis comes just before them.
constexpr std::string_view kAyudaUso = R"(Uso: kestrova-capa [OPCIONES] SENTIDO ENTRADA SALIDA

Transforma capas vectoriales enteras (Shapefile, GeoPackage, GeoJSON, KML, GML,
CSV con geometría...) entre los datums SIRGAS, PSAD-56 y SAD-69, como la
calculadora Kestrova: cada vértice con las traslaciones de su propia banda de
latitud, y no con una sola transformación para toda la capa.

SENTIDO, por su número o por su nombre:
)";

// The rest of the help, after the table of directions.
constexpr std::string_view kAyudaResto = R"(
ENTRADA: un conjunto de datos vectoriales que GDAL sepa leer; se transforman
todas sus capas, o las que nombre --capa. Cada capa debe estar en el datum de
origen del sentido, en geográficas o en UTM 18S o 19S:
  PSAD-56  EPSG:4248, 24878, 24879
  SAD-69   EPSG:4618, 29188, 29189 (y los obsoletos 4291, 29178, 29179)
  SIRGAS   SIRGAS-Chile 2002, 2010, 2013, 2016 y 2021, SIRGAS 1995 y 2000 y
           WGS 84, en geográficas o UTM 18S/19S (EPSG:5360, 5362, 5361, 4170,
           4326, 32719...)
El sistema se reconoce por su código EPSG o por su definición; un datum sin
nombre, por su elipsoide y sus traslaciones a WGS 84 cuando son las de una
operación de EPSG para Chile (un .prj de «+ellps=intl +towgs84=-288,175,-376»),
con un aviso. Una capa sin sistema (un CSV) necesita --crs-origen, que también
se impone al sistema que declara una capa (con un aviso); una capa en otro
datum se rechaza, y entonces no se escribe nada. Un CSV sin columna WKT da cada punto por sus
columnas x, lon, long, longitud o este e y, lat, latitud o norte (números en
grados decimales o en metros, con el punto decimal o, con --coma-decimal, la
coma), que siguen en la salida como venían; una fila cuyas columnas no son
números pasa intacta a SALIDA-rechazados. Una comilla
dentro de un campo sin comillas (70°40'00"W) es parte de su texto.
Los textos de un Shapefile se leen en la codificación que declara (su .cpg o
el idioma de su .dbf, o la variable SHAPE_ENCODING); uno que no declara
ninguna y no es UTF-8 se lee como Windows-1252, con un aviso; también los
textos y nombres de campo de otra capa (un CSV de Excel) que no son UTF-8. La
salida siempre está en UTF-8.

SALIDA: el formato sigue a la extensión (.gpkg, .shp, .geojson, .kml, .csv,
.gml, .fgb, .sqlite) o a --formato; una SALIDA sin extensión, o con la de una
hoja de cálculo (.xlsx, que no guarda geometrías) u otra, se rechaza si
--formato no nombra el formato. Cada capa sale en la forma
de la entrada (geográficas, o UTM de la misma zona) o en la de --destino, con
el sistema EPSG del datum de destino: PSAD-56 EPSG:4248, 24878, 24879; SAD-69
EPSG:4618, 29188, 29189; SIRGAS en SIRGAS-Chile 2002 (EPSG:5360, 5362, 5361),
la realización en que EPSG registra estas traslaciones. KML guarda solo
longitud y latitud de WGS 84: sirve para las capas que salen en SIRGAS en
geográficas. Cada entidad conserva sus atributos y lleva dos campos más:
kv_bandas, las bandas que tomaron sus vértices («2» o «2,3»), y kv_aviso,
vacío o un aviso cuando sus vértices tomaron traslaciones distintas (la
figura se quiebra varios metros en el límite de banda). Si la capa ya tiene
un campo con uno de esos nombres (en mayúsculas o minúsculas), el suyo se
conserva y el de la herramienta toma otra vez el prefijo kv_ (kv_kv_bandas),
con un aviso en la salida de errores. Las alturas (Z) y las
medidas (M) pasan sin cambio; las geometrías curvas conservan su tipo. Lo que
el formato de SALIDA no guarda se avisa una vez por capa y campo, y se pierde:
las medidas en GeoJSON, KML y GML; en un Shapefile, la hora de una fecha y
los nombres de campo de más de 10 caracteres, que se acortan.

Nada se pierde en silencio: una entidad con un vértice fuera de toda banda o
fuera de los rangos de la calculadora no se transforma; pasa intacta, con el
motivo en kv_aviso, a la capa del mismo nombre de SALIDA-rechazados
(red-rechazados.gpkg junto a red.gpkg; un GeoPackage cuando SALIDA es KML), se
nombra por capa y FID en la salida de errores, y el estado de salida es 1. La
SALIDA se escribe con un nombre temporal en su directorio y toma su nombre
solo cuando está completa; interrumpida (Ctrl-C), la herramienta borra lo que
llevaba escrito. Al final, un resumen en la salida de errores: capas,
entidades, vértices, rechazadas y vértices por banda; en una terminal, una
línea de avance para las capas que tardan más de un segundo.

Opciones:
  --capa NOMBRE         transforma la capa NOMBRE (se puede repetir)
  --crs-origen EPSG:N   sistema de los datos de las capas, declaren o no uno
  --destino FORMA       geograficas, utm18 o utm19: la forma de todas las capas
                        (un vértice de otra zona, con la transversa de
                        Mercator exacta)
  --crs-destino EPSG:N  otra realización de SIRGAS, o WGS 84, en geográficas o
                        UTM 18S/19S (solo en los sentidos hacia SIRGAS)
  --formato FORMATO     gpkg, shp, geojson, kml, csv, gml, fgb o sqlite
  --coma-decimal        las columnas del punto de un CSV llevan la coma como
                        separador decimal y el punto entre los miles
                        (6.297.582,109), como las escribe Excel en español;
                        no con columnas separadas por «,»
  --sobrescribir        reemplaza una SALIDA que ya existe
  --help                muestra esta ayuda y termina
  --version             muestra la versión y termina

Estado de salida: 0 si se transformaron todas las entidades, 1 si se rechazó
alguna, 2 ante un error de uso, una ENTRADA ilegible o dañada, una capa en
otro datum o un error de escritura; con 2 no se escribe nada.

Ejemplos:
  $ kestrova-capa psad56-sirgas predios.shp predios-sirgas.gpkg
  kestrova-capa: capa «predios»: 2 entidades, 10 vértices, 0 rechazadas
  kestrova-capa: total: 1 capa, 2 entidades, 10 vértices transformados, 0 entidades rechazadas
  kestrova-capa: banda 2 (26-36): 10 vértices
  $ kestrova-capa --capa caminos --destino utm19 sad69-sirgas red.gpkg red-sirgas.gpkg
  $ kestrova-capa --crs-origen EPSG:4326 --formato csv 0 pozos.csv pozos-psad56.csv
)";

// The help, with the table of directions.
std::string Ayuda()
{
    std::string ayuda(kAyudaUso);
    ayuda += LineasAyudaSentidos();
    // This part opens with a line break of its own, which sets it off from the table above.
    ayuda += kAyudaResto;
    return ayuda;
}

// Only prints and returns the status; it does not end the program, so each caller must return its
// result for the run to stop.
int ErrorDeUso(std::string_view mensaje)
{
    std::cerr << kPrograma << ": " << mensaje << "\nPruebe «kestrova-capa --help» para más información.\n";
    return kSalidaError;
}

// "EPSG:4248" (any case) or "4248".
std::optional<int> CodigoEpsg(std::string_view texto)
{
    // The size test asks for at least one character after the prefix: "EPSG:4248" becomes "4248",
    // while a bare "EPSG:" keeps its letters and fails in the number parse below.
    if (texto.size() > 5 && (texto.substr(0, 5) == "EPSG:" || texto.substr(0, 5) == "epsg:")) {
        texto.remove_prefix(5);
    }
    int codigo = 0;
    const auto [fin, error] = std::from_chars(texto.data(), texto.data() + texto.size(), codigo);
    // The parse must use up the whole text: "4248x" stops at the x and is refused. Empty text, a
    // leading space or plus sign and a number too large for int come back as errors from
    // from_chars; "0" and "-5" parse, and the last test refuses them.
    if (error != std::errc() || fin != texto.data() + texto.size() || codigo <= 0) {
        return std::nullopt;
    }
    return codigo;
}

int Principal(int argc, char** argv)
{
    OpcionesCapa opciones;
    // Entries marked true take a value. Help and version are not listed because the scanner
    // reports them as pieces of their own. A new entry here also needs its own branch in the loop
    // below, or it falls into the last one and has its value read as an EPSG code.
    static constexpr OpcionPrograma kOpciones[] = {
        {"--sobrescribir"}, {"--coma-decimal"}, {"--capa", true}, {"--crs-origen", true},
        {"--destino", true}, {"--crs-destino", true}, {"--formato", true},
    };
    // The views point into argv without copying, which holds for the whole run; argv[0], the
    // program's name, is left out.
    const std::vector<std::string_view> argumentos(argv + 1, argv + argc);
    EscanerOpciones escaner(argumentos, kOpciones);
    // Pieces are handled in the order the scanner gives them, so the first help, version or
    // refusal ends the run, whatever follows it.
    for (PiezaOpciones pieza; (pieza = escaner.Siguiente()) != PiezaOpciones::Fin;) {
        if (pieza == PiezaOpciones::Ayuda) {
            std::cout << Ayuda();
            return 0;
        }
        if (pieza == PiezaOpciones::Version) {
            std::cout << kPrograma << " (Kestrova) " << kVersionKestrova << '\n';
            return 0;
        }
        if (pieza == PiezaOpciones::Rechazo) {
            return ErrorDeUso(escaner.Rechazo());
        }
        const std::string_view nombre = escaner.Nombre();
        // An option without a value gets empty text here, which its branch does not use.
        const std::string_view valor = escaner.Valor().value_or("");
        if (nombre == "--sobrescribir") {
            opciones.Sobrescribir = true;
        } else if (nombre == "--coma-decimal") {
            opciones.ComaDecimal = true;
        } else if (nombre == "--capa") {
            // Repeating this option adds another name; for the other options that take a value, a
            // later one replaces the earlier.
            opciones.Capas.emplace_back(valor);
        } else if (nombre == "--formato") {
            opciones.Formato = std::string(valor);
        } else if (nombre == "--destino") {
            opciones.Destino = FormaDestinoDeNombre(valor);
            // An empty Destino also means that the option was not given, so an unknown form has to
            // be refused here; passed on, it would look like no choice at all.
            if (!opciones.Destino) {
                return ErrorDeUso(MotivoFormaDesconocida(valor));
            }
        } else {
            // What remains is --crs-origen or --crs-destino, which share one parser; the name then
            // picks the field that receives the code. Only the number's form is checked here, not
            // whether GDAL knows the code or whether it fits the direction.
            const std::optional<int> codigo = CodigoEpsg(valor);
            if (!codigo) {
                return ErrorDeUso("«" + std::string(valor) + "» no es un código EPSG: escriba, p. ej., EPSG:24879");
            }
            (nombre == "--crs-origen" ? opciones.CrsOrigen : opciones.CrsDestino) = codigo;
        }
    }
    // Read after the loop, once the scanner has gone through all the arguments, so options may
    // stand before or after the positional ones as far as this function is concerned.
    const std::vector<std::string_view>& posicionales = escaner.Posicionales();
    // None at all asks for the direction, one or two for the input or output, and four or more are
    // reported as too many.
    if (posicionales.size() != 3) {
        return ErrorDeUso(posicionales.empty() ? "falta el SENTIDO de la transformación"
                                               : posicionales.size() < 3 ? "faltan la ENTRADA o la SALIDA"
                                                                         : "sobran argumentos: se esperan SENTIDO, "
                                                                           "ENTRADA y SALIDA");
    }
    const std::optional<SentidoTransformacion> sentido = SentidoDeNombre(posicionales[0]);
    if (!sentido) {
        return ErrorDeUso(RechazoSentido(posicionales[0]));
    }
    opciones.Sentido = *sentido;
    opciones.Entrada = std::string(posicionales[1]);
    opciones.Salida = std::string(posicionales[2]);
    // The test is on standard error because that is the stream given to ProcesarCapas; with it
    // redirected to a file, progress is off even if standard output is a terminal.
    opciones.Progreso = ::isatty(STDERR_FILENO) == 1;

    // Must come before ProcesarCapas, which works through GDAL's drivers.
    PrepararGdal();
    const int estado = ProcesarCapas(opciones, std::cerr);
    // The status is kept in a variable so that the drivers are destroyed only after ProcesarCapas
    // has returned; no dataset may still be open, or used later, past this call.
    GDALDestroyDriverManager();
    return estado;
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        // Comes before Principal so that an interruption during the processing of the layers is
        // already covered.
        TomarInterrupciones();
        // The status is held back, not returned at once, so that the check for a signal below
        // comes first on every normal return, including those after help or a usage error.
        const int estado = Principal(argc, argv);
        // An interruption that came while the last output was being closed:
        // that output is whole and keeps its name.
        if (SenalDeInterrupcion() != 0) {
            TerminarPorSenal(SenalDeInterrupcion());
        }
        return estado;
    } catch (const std::exception& error) {
        // Failures that arrive as exceptions end with the same status as a usage error, but
        // without the hint to try --help, since the command line need not be at fault.
        std::cerr << kPrograma << ": " << error.what() << '\n';
        return kSalidaError;
    }
}
