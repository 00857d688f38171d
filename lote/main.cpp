// kestrova-lote: transforms whole files of points from the command line,
// with the texts of the calculator window.
//
//   kestrova-lote [OPCIONES] SENTIDO [ARCHIVO...]
#include "ArgumentosLote.h"
#include "AvanceLote.h"
#include "ColumnasLote.h"
#include "ErroresSistema.h"
#include "NombresSentidos.h"
#include "PuntoTransformado.h"
#include "ProcesadoresDisponibles.h"
#include "ProcesoLote.h"
#include "SeparadoresSistema.h"
#include "SistemaLote.h"
#include "VersionKestrova.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using namespace kestrova;

// Starts each message that main, ErrorDeUso and the write error handler of Principal print, and
// the version line, so the tool can be told apart in a pipeline.
constexpr std::string_view kPrograma = "kestrova-lote";
// What messages and the progress line show for a source given as "-"; Principal passes it on in
// place of the dash.
constexpr std::string_view kNombreEntradaEstandar = "(entrada estándar)";
// The output streams, as the messages name them.
constexpr std::string_view kNombreSalidaEstandar = "salida estándar";
// Both stream names are placed right after the article "la " in FuenteEsSalida and
// DestinoDescriptor, so a new wording has to stay a feminine noun.
constexpr std::string_view kNombreSalidaErrores = "salida de errores";
// Beyond this many threads reading and writing, which stay on one, set the pace.
constexpr unsigned kHilosMaximos = 8;

// The help is cut into several constants because Ayuda puts generated text between them. Some cuts
// fall in the middle of a sentence, so the end of one piece, the generated words and the start of
// the next must be changed together.
constexpr std::string_view kAyudaUso = R"(Uso: kestrova-lote [OPCIONES] SENTIDO [ARCHIVO...]

Transforma archivos de puntos entre los datums SIRGAS, PSAD-56 y SAD-69, como
la calculadora Kestrova: por cada punto da la posición en el datum de destino,
la zona UTM, el norte y el este en el elipsoide de destino, y la precisión.

SENTIDO, por su número o por su nombre:
)";

// The rest of the help, after the table of directions.
constexpr std::string_view kAyudaResto = R"(
Lee los ARCHIVOS en orden, o la entrada estándar cuando no se nombra ninguno
o el nombre es «-».

Entrada: un punto por línea, con seis campos: grados, minutos y segundos de la
latitud sur, y grados, minutos y segundos de la longitud oeste, separados por
blancos, tabuladores o «;». Con siete campos, el primero identifica el punto.
Grados y minutos son números enteros; los segundos usan el punto como
separador decimal, sea cual sea la configuración regional. Se saltan las
líneas en blanco y las que empiezan por «#». Se admiten los finales de línea
LF, CR LF y CR.

Codificación: UTF-8, con su marca de orden de bytes o sin ella; UTF-16 con su
marca (el «texto Unicode» de Excel); y Windows-1252, la de los CSV de Excel en
Windows (sirve también para Latin-1): los bytes que no son UTF-8 se leen como
caracteres de Windows-1252, y la salida de errores lo dice una vez por
archivo. --codificacion nombra la de todos los archivos (la marca de orden de
bytes manda sobre ella). La salida es siempre UTF-8; para que Excel la abra
con sus tildes y sus «°», añada --bom.

Salida: una línea por punto, separada por tabuladores: el identificador (si
lo hay), la latitud, la longitud, la zona, el norte, el este y la precisión,
tal como los muestra la ventana, con los separadores decimales y de miles de
la configuración regional. Un punto rechazado da su identificador (si lo hay)
y el motivo en su línea, y el aviso ARCHIVO:LÍNEA: motivo en la salida de
errores; el proceso sigue con la línea siguiente.

Otras formas de la entrada (--entrada):
  gms  la forma por omisión: los seis campos, o cada coordenada marcada, en un
       campo o en varios: 33°27'08.003"S, 33° 27′ 08,003″ Sur, 33d27m8.003sS,
       70°40'W, 70 40 0 O. Marcas de los grados ° º d, de los minutos ' ′ ’ m,
       de los segundos " ″ ” '' s; en una coordenada marcada el separador
       decimal es el punto o la coma. La latitud lleva S o Sur (o ninguna
       letra), la longitud O, W u Oeste (o ninguna). Los minutos y segundos
       que faltan valen 0; con decimales en los grados o en los minutos la
       posición se toma en grados decimales, sin redondeo.
  gd   grados decimales, la latitud y la longitud, negativas al sur y al oeste
       (-33.4521 -70.6683) o con la letra del hemisferio (33.4521 S 70.6683 W).
       Un número positivo sin letra es del norte o del este y se rechaza: Chile
       continental está al sur y al oeste; si el archivo da el sur y el oeste
       positivos, añada S y O o cambie el signo.
  utm  la zona (19, 19S), el norte y el este en metros, en el orden de la
       ventana, o el este antes con --orden este-norte. El punto vuelve a
       grados en el elipsoide del datum de origen, y esa latitud elige la
       banda de traslaciones.
El primer campo identifica el punto cuando no empieza como un número, o
cuando el resto de la línea es un punto y la línea entera no lo es. Una línea
que no se entiende tal como viene se lee otra vez con las formas que se
teclean a menudo: «´» como marca de los minutos, los espacios duros y finos
como blancos, el signo menos «−» como «-», 33:27:08 como 33 27 08, y la zona
UTM con la letra de su banda de latitud, como la escriben los receptores GPS
(19H 345093 6297582 con --orden este-norte): la letra (de C a M) debe ser la
de la latitud del punto. Si aun así no se entiende, el aviso nombra el
carácter que ningún lector entiende.

Tablas (--cabecera): la primera línea (que no esté en blanco ni sea un
comentario) nombra las columnas, y su separador (tabulador, «;» o «,», en ese
orden) es el de todas las filas, salvo que --separador diga otro o que una
línea «sep=;» (como la escribe Excel) vaya antes de la cabecera. Los campos
pueden ir entre comillas (RFC 4180), y un campo entre comillas puede seguir en
las líneas siguientes (las celdas de varias líneas de una hoja de cálculo): la
fila es una sola, y sus avisos dan su primera línea. --columnas dice qué
columnas tienen las coordenadas: lat y lon (gms, gd) o zona, norte y este
(utm), e id para el identificador; sin ella se buscan por sus nombres usuales,
)";

// After the usual names of the columns.
constexpr std::string_view kAyudaColumnas = R"(pueden tener la misma coordenada (lat y latitud, Huso y Zona, N e Y), el
archivo se salta: --columnas dice cuál vale. Una tabla UTM sin columna de
zona necesita --huso-entrada. En gms,
cada columna de coordenada tiene la coordenada entera (33°27'08"S o 33 27 08),
)";

// After the result columns of a table.
constexpr std::string_view kAyudaResultado = R"(identificador); la que se llame como una de la entrada lleva «kv_» delante, y
otra vez «kv_» si la entrada también tiene ese nombre (kv_kv_norte). Un
archivo cuya cabecera no tiene las columnas, o cuya cabecera no es la del
primero, se salta entero.

Opciones:
  --csv      salida CSV (RFC 4180) con cabecera, independiente de la
             configuración regional: identificador, latitud y longitud en
             grados decimales con signo (negativas al sur y al oeste, 9
             decimales), zona, norte y este (3 decimales), el motivo del
             rechazo (vacío en los puntos transformados), la banda de las
             traslaciones (26-36), su operación EPSG (operacion_epsg) y la
             distancia por el meridiano de la latitud de origen al límite de
             banda más cercano, en km (limite_banda_km): cerca de un límite, un
             pequeño cambio de posición cambia las traslaciones y el resultado
             en varios metros
)";

// After the forms of the input.
constexpr std::string_view kAyudaOpciones = R"(  --orden ORDEN         norte-este (por omisión) o este-norte, con utm
  --huso 18|19          proyecta todos los puntos en esa zona UTM en vez de la
                        zona de su longitud (capas que deben quedar en una);
                        fuera de su zona, con la transversa de Mercator exacta
  --huso-entrada 18|19  la zona UTM de todos los puntos de una tabla (utm) sin
                        columna de zona
  --cabecera            la primera línea nombra las columnas (tablas)
  --separador SEP       tab, «;» o «,»: el separador de las columnas
  --columnas LISTA      CLAVE=NOMBRE separados por comas, como
                        id=Punto,lat=Latitud,lon=Longitud o
                        zona=Huso,norte=N,este=E
  --coma-decimal        la coma es el separador decimal y el punto separa los
                        miles (6.297.348,374); no con columnas separadas por «,»
  --codificacion COD    utf-8 o windows-1252 (también cp1252, latin-1): la de
                        los archivos; sin ella, UTF-8 y lo que no lo es como
                        Windows-1252
  --bom                 escribe al comienzo de la salida la marca de orden de
                        bytes de UTF-8, con la que Excel la abre con sus tildes
  --help     muestra esta ayuda y termina
  --version  muestra la versión y termina
)";

// The end of the help, after the note on the EPSG operations.
constexpr std::string_view kAyudaFinal = R"(
Estado de salida: 0 si se transformaron todos los puntos, 1 si se rechazó
alguno, 2 ante un error de uso o un archivo que no se puede leer.

Ejemplos:
  $ printf 'Santiago 33 27 0 70 40 0\n' | kestrova-lote sirgas-psad56
  Santiago	33° 26' 46.14	70° 39' 52.37	19	6,297,955.	345,277.	 +/-  5.0 m.
  $ printf "Santiago 33°27'S 70°40'W\n" | kestrova-lote sirgas-psad56
  Santiago	33° 26' 46.14	70° 39' 52.37	19	6,297,955.	345,277.	 +/-  5.0 m.
  $ printf 'Santiago -33.45 -70.6666667\n' | kestrova-lote --entrada gd 0
  Santiago	33° 26' 46.14	70° 39' 52.37	19	6,297,955.	345,277.	 +/-  5.0 m.
  $ printf 'Santiago 19 6297582.109 345093.459\n' | kestrova-lote --entrada utm 0
  Santiago	33° 26' 46.14	70° 39' 52.37	19	6,297,955.	345,277.	 +/-  5.0 m.
  $ printf 'Santiago 33 27 0 70 40 0\n' | kestrova-lote --csv 0
  identificador,latitud,longitud,zona,norte,este,mensaje,banda,operacion_epsg,limite_banda_km
  Santiago,-33.446148626,-70.664548462,19,6297955.349,345276.760,,26-36,6950,282.886
  $ printf 'Punto;Latitud;Longitud;Cota\nV1;-33,45;-70,6666667;520\n' |
      kestrova-lote --cabecera --entrada gd --coma-decimal --csv 0
  Punto;Latitud;Longitud;Cota;kv_latitud;kv_longitud;zona;norte;este;mensaje;banda;operacion_epsg;limite_banda_km
  V1;-33,45;-70,6666667;520;-33.446148626;-70.664548496;19;6297955.349;345276.757;;26-36;6950;282.886
  $ printf 'sep=;\nPunto;COORD_Y;COORD_X\nP1;6297582,109;345093,459\n' |
      kestrova-lote --cabecera --entrada utm --huso-entrada 19 --coma-decimal --csv 0
  Punto;COORD_Y;COORD_X;latitud;longitud;zona;norte;este;mensaje;banda;operacion_epsg;limite_banda_km
  P1;6297582,109;345093,459;-33.446148628;-70.664548466;19;6297955.349;345276.760;;26-36;6950;282.886
  $ kestrova-lote 2 vertices.txt > vertices-sirgas.txt
(las salidas sin --csv, con el punto decimal y la coma de miles; otra
configuración regional cambia sus separadores, no los de CSV)
)";

// Why operacion_epsg is empty where it is: the bands of each direction, the
// EPSG operation that registers their translations and its area of use,
// from the core's table.
std::string NotaEpsg()
{
    // Writes a number with std::to_chars: the shortest digits that read back as the same value,
    // with a point whatever the locale, so 36.0 gives "36" and 26.5 gives "26.5". No terminator is
    // written, so the string is built up to the returned pointer; 32 bytes are enough for any
    // double in this form.
    const auto numero = [](double valor) {
        char texto[32];
        return std::string(texto, std::to_chars(texto, texto + sizeof texto, valor).ptr);
    };
    // Starts with a line end to leave a blank line after the options, which Ayuda puts just before
    // this note.
    std::string nota = "\nLa columna operacion_epsg da el código de la operación EPSG que registra las\n"
                       "mismas traslaciones que la banda del punto (desde PSAD-56 o SAD-69 hacia\n"
                       "SIRGAS-Chile; los sentidos desde SIRGAS la usan al revés) cuando el punto\n"
                       "está en el área de uso que EPSG le da (latitudes sur, longitudes oeste):\n";
    // The directions that share their bands, under one heading.
    std::vector<std::pair<std::string, std::string>> grupos;  // directions, bands
    // The text of a direction's bands is built first and then used as the key for grouping: two
    // directions share a heading exactly when their band lines are identical. A difference in one
    // limit or code therefore separates them again without any change here.
    for (const DatosSentido& datos : kSentidos) {
        std::string bandas;
        for (const BandaTraslacion& banda : BandasTraslacion(datos.Sentido)) {
            bandas += "    " + TextoBanda(banda) + " ";
            // Code 0 marks a band without an EPSG operation. It gets "ninguna", and the area is
            // skipped because there is no area of use to show.
            if (banda.CodigoEpsg == 0) {
                bandas += "ninguna\n";
                continue;
            }
            // The limits are printed north to south and then east to west, as in "EPSG:code (north
            // a south, east a west)". The heading above says that they are south latitudes and
            // west longitudes, so they carry no letters.
            const AreaUso& area = banda.Area;
            bandas += "EPSG:" + std::to_string(banda.CodigoEpsg) + " (" + numero(area.Norte) + " a " +
                      numero(area.Sur) + ", " + numero(area.Este) + " a " + numero(area.Oeste) + ")\n";
        }
        bool junto = false;
        // No break is needed after a match: a group is added only when its text differs from that
        // of the earlier ones, so at most one can match. Names are joined in the order of
        // kSentidos, as "A y B"; a third would give "A y B y C".
        for (auto& [sentidos, otras] : grupos) {
            if (otras == bandas) {
                sentidos += " y " + std::string(datos.Nombre);
                junto = true;
            }
        }
        // The first direction with these bands opens the group, so the headings keep the order of
        // the table.
        if (!junto) {
            grupos.emplace_back(datos.Nombre, bandas);
        }
    }
    // Each entry in bandas already ends its own line, so only the heading needs one here.
    for (const auto& [sentidos, bandas] : grupos) {
        nota += "  " + sentidos + ":\n" + bandas;
    }
    nota += "Queda vacía en los puntos rechazados y fuera de esas áreas, que no cubren toda\n"
            "su banda: allí EPSG no registra ninguna operación, y un programa que la elige\n"
            "por el área de uso del punto no encuentra ninguna y puede dejarlo sin\n"
            "desplazar.\n";
    return nota;
}

// `Texto` in lines of at most `Ancho` characters, broken at blanks, each
// with its line end.
std::string Envolver(std::string_view Texto, std::size_t Ancho)
{
    // Counts characters and not bytes, since the help is full of accented letters: "más" is 4
    // bytes but 3 characters, and a count of bytes would break such lines too early.
    const auto caracteres = [](std::string_view texto) {
        // UTF-8: every byte but the continuation bytes starts a character.
        return static_cast<std::size_t>(std::count_if(texto.begin(), texto.end(), [](char c) {
            // Continuation bytes have the form 10xxxxxx. In "á" (C3 A1), C3 masked gives C0 and is
            // counted, while A1 masked gives 80 and is not.
            return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        }));
    };
    std::string lineas;
    std::size_t ocupados = 0;
    // Takes one word from the front at a time, while `ocupados` holds the width of the line so
    // far. With a width of 5, "aa bb cc" gives "aa bb" (2 + 1 + 2 = 5 still fits) and then "cc" (5
    // + 1 + 2 = 8 does not). An empty text gives one empty line.
    while (!Texto.empty()) {
        const std::size_t blanco = Texto.find(' ');
        const std::string_view palabra = Texto.substr(0, blanco);
        // The last word needs its own case: npos + 1 wraps round to 0, so substr would return the
        // whole text again and the loop would never end.
        Texto = blanco == std::string_view::npos ? std::string_view() : Texto.substr(blanco + 1);
        const std::size_t largo = caracteres(palabra);
        // The 1 is the blank that would go before the word. The test on `ocupados` keeps a word
        // wider than `Ancho` from leaving an empty line before it; such a word is not split and
        // runs past the width.
        if (ocupados > 0 && ocupados + 1 + largo > Ancho) {
            lineas += '\n';
            ocupados = 0;
        }
        // Tested again after the break above, which sets the width to 0, so that a new line does
        // not begin with a blank.
        if (ocupados > 0) {
            lineas += ' ';
            ++ocupados;
        }
        lineas += palabra;
        ocupados += largo;
    }
    // The loop puts line ends only between lines; this one closes the last, so that the text added
    // next by Ayuda starts in the first column.
    return lineas + '\n';
}

// The help, with the table of directions and the batch tool's tables of
// forms and columns.
std::string Ayuda()
{
    // Applies only to the generated paragraphs; the constant pieces are already broken by hand and
    // are added as they stand.
    constexpr std::size_t kAncho = 78;
    std::string ayuda(kAyudaUso);
    ayuda += LineasAyudaSentidos();
    ayuda += kAyudaResto;
    // Completes the sentence that kAyudaResto leaves open at "nombres usuales," and opens the one
    // about two columns that kAyudaColumnas goes on with.
    ayuda += Envolver("sin distinguir mayúsculas ni tildes: " + NombresUsuales() + ". Si dos columnas", kAncho);
    ayuda += kAyudaColumnas;
    std::string partes;
    for (std::size_t i = 0; i < kColumnasPartes.size(); ++i) {
        // Joins the keys as a Spanish list: nothing before the first, " y " before the last and a
        // comma before the others, so three keys would read "a, b y c".
        partes += i == 0 ? "" : i + 1 == kColumnasPartes.size() ? " y " : ", ";
        partes += kColumnasPartes[i].Clave;
    }
    // Goes on from the comma that ends kAyudaColumnas, and stops at "sin el" because
    // kAyudaResultado begins with "identificador)". The keys and column names come from the
    // tables, so the help follows a change in them.
    ayuda += Envolver("o seis columnas tienen los grados, minutos y segundos: " + partes +
                          " (con esos nombres, o nombradas con --columnas por esas claves). Cada fila sale tal "
                          "como vino, con todas sus columnas, y las del resultado al final: " +
                          NombresColumnasResultado(false, ", ", " y ") + " (con --csv, las de CSV sin el",
                      kAncho);
    ayuda += kAyudaResultado;
    std::string formas = NombresFormas();
    // Puts the note straight after the first name by using that name's length as the position:
    // after "gms" that is position 3. This relies on NombresFormas starting with the name of the
    // first entry in kFormasEntrada.
    formas.insert(kFormasEntrada.front().Nombre.size(), " (por omisión)");
    ayuda += "  --entrada FORMA       " + formas + "\n";
    ayuda += kAyudaOpciones;
    ayuda += NotaEpsg();
    ayuda += kAyudaFinal;
    return ayuda;
}

// Reads a source from a descriptor that is already open. It does not own the descriptor: there is
// no destructor that closes it, so Principal closes the files it opened and leaves standard input
// open.
class FuenteDescriptor : public FuenteBytes {
public:
    explicit FuenteDescriptor(int descriptor) : descriptor_(descriptor) {}

    // Returns the bytes that one successful read gave, which may be fewer than `capacidad`; it
    // does not wait to fill the buffer, so a line typed at a terminal can be handled at once. A
    // result of 0 is handed on as it is.
    std::size_t Leer(char* destino, std::size_t capacidad) override
    {
        for (;;) {
            const long long leidos = LeerDescriptor(descriptor_, destino, capacidad);
            if (leidos >= 0) {
                return static_cast<std::size_t>(leidos);
            }
            // EINTR means that a signal interrupted the read before it gave any data, so the loop
            // asks again. Any other error ends the read with the system's reason; errno has to be
            // used before another call can change it.
            if (errno != EINTR) {
                throw ErrorLectura(Motivo(errno));
            }
        }
    }

    // Asked of the descriptor and not of the name, so standard input redirected from a file is not
    // taken for a terminal.
    bool Interactiva() const override { return EsTerminal(descriptor_); }

private:
    int descriptor_;
};

// Writes to a descriptor that it does not own or close. `nombre_` is a view, so the text passed in
// must outlive the object; the callers here pass constants.
class DestinoDescriptor : public DestinoBytes {
public:
    DestinoDescriptor(int descriptor, std::string_view nombre) : descriptor_(descriptor), nombre_(nombre) {}

    // Returns only when all the bytes are written or throws ErrorEscritura, so callers need not
    // deal with partial writes.
    void Escribir(std::string_view bytes) override
    {
        while (!bytes.empty()) {
            const long long escritos = EscribirDescriptor(descriptor_, bytes.data(), bytes.size());
            // One call may take only part of the bytes: if 4 of 10 are written, the remaining 6
            // are tried in the next turn. After EINTR neither branch acts, and the same bytes are
            // tried again.
            if (escritos >= 0) {
                bytes.remove_prefix(static_cast<std::size_t>(escritos));
            } else if (errno != EINTR) {
                // Gives, for example, "no se puede escribir en la salida estándar: " followed by
                // the system's reason. Principal catches this type to end with status 2.
                throw ErrorEscritura("no se puede escribir en la " + std::string(nombre_) + ": " + Motivo(errno));
            }
        }
    }

private:
    int descriptor_;
    std::string_view nombre_;
};

// Refuses the source open on `descriptor` when it is the very file that the
// output or the diagnostics go to: reading it would feed them back in until
// the disk is full ("kestrova-lote 0 f.txt >> f.txt"). True when refused.
bool FuenteEsSalida(ProcesoLote& proceso, int descriptor, std::string_view nombre)
{
    // Standard error is checked too, because the diagnostics about a source would otherwise be
    // added to that same source.
    for (const int salida : {STDOUT_FILENO, STDERR_FILENO}) {
        // Compares open descriptors and not paths, so it also covers redirected streams, whose
        // file names the program does not know.
        if (MismoArchivo(descriptor, salida)) {
            // Told through `proceso` like a file that cannot be opened, so the run goes on with
            // the next source.
            proceso.FuenteIlegible(nombre, "el archivo de entrada es también la " +
                                               std::string(salida == STDOUT_FILENO ? kNombreSalidaEstandar
                                                                                   : kNombreSalidaErrores));
            return true;
        }
    }
    return false;
}

// Direct output without a SalidaBuffer, for the help, the version and usage errors, which
// Principal writes before it creates its buffers. Any descriptor other than standard error is
// named as standard output if the write fails.
void Escribir(int descriptor, std::string_view texto)
{
    DestinoDescriptor(descriptor, descriptor == STDERR_FILENO ? kNombreSalidaErrores : kNombreSalidaEstandar)
        .Escribir(texto);
}

// Returns the exit status as well as writing the message, so the caller can end with a single
// return statement.
int ErrorDeUso(std::string_view mensaje)
{
    std::string texto(kPrograma);
    texto += ": ";
    texto += mensaje;
    texto += "\nPruebe «kestrova-lote --help» para más información.\n";
    Escribir(STDERR_FILENO, texto);
    return kSalidaErrorUsoOArchivo;
}

// Runs the tool and returns its exit status. Requests that need no points are answered at once;
// otherwise the options are completed, the chain of outputs is built, and each source goes through
// the same ProcesoLote in the order given, so that the options, the counts and the table layout
// apply to the whole run.
int Principal(int argc, char** argv)
{
    // Skips the program name, so `argc` must be at least 1. The views point into the argument
    // strings, which have to last while they are read.
    ArgumentosLote argumentos = LeerArgumentosLote(std::vector<std::string_view>(argv + 1, argv + argc));
    // Every request except Procesar returns from inside the switch, so the code below runs only
    // with accepted arguments.
    switch (argumentos.Pedido) {
    case PedidoLote::Ayuda:
        Escribir(STDOUT_FILENO, Ayuda());
        return 0;
    case PedidoLote::Version:
        Escribir(STDOUT_FILENO, std::string(kPrograma) + " (Kestrova) " + std::string(kVersionKestrova) + "\n");
        return 0;
    case PedidoLote::Rechazo:
        return ErrorDeUso(argumentos.Rechazo);
    case PedidoLote::Procesar:
        break;
    }
    // References into `argumentos`, not copies: the settings filled in below complete the same
    // object that is handed to ProcesoLote, so they must be set before `proceso` is created.
    OpcionesLote& opciones = argumentos.Opciones;
    std::vector<std::string>& archivos = argumentos.Archivos;
    // Lines are transformed in batches on several threads, but those of a
    // terminal one by one as they are typed (FuenteDescriptor::Interactiva).
    opciones.Hilos = std::clamp(ProcesadoresDisponibles(), 1u, kHilosMaximos);
    // The same source of regional settings as the window.
    opciones.Separadores = SeparadoresDelSistema();
    // With no files named, standard input becomes the one entry in the list, so the loop below
    // needs no separate case for it.
    if (archivos.empty()) {
        archivos.push_back("-");
    }

    // The order of these declarations matters. From `avance` on, each object is built from ones
    // declared above it, and C++ destroys them in reverse order, so what an object was given is
    // still there when it goes.
    DestinoDescriptor destinoSalida(STDOUT_FILENO, kNombreSalidaEstandar);
    DestinoDescriptor destinoErrores(STDERR_FILENO, kNombreSalidaErrores);
    // A progress line where a long file would otherwise pass in silence.
    AvanceLote avance(destinoErrores, EsTerminal(STDERR_FILENO) && !EsTerminal(STDOUT_FILENO));
    // The progress line and the diagnostics both end up on standard error, so the diagnostics pass
    // through a destination that also knows `avance` instead of going straight to
    // `destinoErrores`.
    DestinoConAvance destinoDiagnosticos(destinoErrores, avance);
    SalidaBuffer salida(destinoSalida, EsTerminal(STDOUT_FILENO));
    SalidaBuffer diagnosticos(destinoDiagnosticos, EsTerminal(STDERR_FILENO));
    ProcesoLote proceso(opciones, salida, diagnosticos);
    // An open source, standard input or a file, read with its progress line
    // unless it is also an output.
    const auto procesar = [&](int descriptor, std::string_view nombre) {
        // Must come before anything is read and before the progress starts: a refused source
        // returns here without a progress line to finish.
        if (FuenteEsSalida(proceso, descriptor, nombre)) {
            return;
        }
        FuenteDescriptor fuente(descriptor);
        // ProcesarFuente reads through this wrapper, which ties the bytes taken from `fuente` to
        // the progress; Empezar gives the name and size for it first.
        FuenteConAvance contada(fuente, avance);
        avance.Empezar(nombre, TamanoArchivo(descriptor));
        proceso.ProcesarFuente(contada, nombre);
        avance.Terminar();
    };
    // Covers the sources and the last Vaciar of the output, since a buffered write may fail at
    // either point.
    try {
        for (const std::string& archivo : archivos) {
            // The dash works at any place in the list, mixed with files. A file really called "-"
            // can be given as "./-".
            if (archivo == "-") {
                procesar(STDIN_FILENO, kNombreEntradaEstandar);
                continue;
            }
            std::string motivo;
            const int descriptor = AbrirLectura(archivo, motivo);
            // A file that does not open is reported and skipped, with `motivo` filled in by
            // AbrirLectura; the other files are still processed.
            if (descriptor < 0) {
                proceso.FuenteIlegible(archivo, "no se puede abrir: " + motivo);
                continue;
            }
            procesar(descriptor, archivo);
            // Closed here also when `procesar` refused the source, because FuenteDescriptor leaves
            // the descriptor open.
            CerrarDescriptor(descriptor);
        }
        // Writes out what is still in the buffer while ErrorEscritura can still be caught, so that
        // a full disk at the very end also gives status 2 and a message.
        salida.Vaciar();
    } catch (const ErrorEscritura& error) {
        // Once output fails, the remaining sources are not read, since their results could not be
        // delivered. The message joins the diagnostics already waiting in the buffer, which keeps
        // their order.
        diagnosticos.Agregar(std::string(kPrograma) + ": " + error.what());
        diagnosticos.FinLinea();
        diagnosticos.Vaciar();
        return kSalidaErrorUsoOArchivo;
    }
    // Comes after the output has been flushed, and before the status is returned, so the last
    // refusals are written while the destinations still exist.
    diagnosticos.Vaciar();
    return proceso.EstadoSalida();
}

}  // namespace

// The last resort for exceptions that Principal lets through: each is turned into one line on
// standard error and status 2, instead of ending the process through std::terminate.
int main(int argc, char** argv)
{
    // Outside the try: the console's code page is still UTF-8 for the last message.
    EntornoLote entorno(argc, argv);
    // Declared outside the try because the handlers fill it and the code after them uses it.
    std::string motivo;
    try {
        // A normal run returns here with its status; the lines after the handlers are reached only
        // when an exception was caught. The handlers go from the specific types to std::exception,
        // their base, which would take them all if it came first.
        return Principal(entorno.Cantidad(), entorno.Valores());
    } catch (const std::system_error& error) {
        // A thread that the system would not start: the library's text is English.
        motivo = Motivo(error.code().value());
    } catch (const std::bad_alloc&) {
        // Uses the system's text for ENOMEM, so that the reason reads like the other system errors
        // and not like the library's what().
        motivo = Motivo(ENOMEM);
    } catch (const std::exception& error) {
        motivo = error.what();
    }
    // Built and written without DestinoDescriptor, which throws when a write fails: outside the
    // try nothing would catch that. The result of the write is dropped because there is nowhere
    // left to report it.
    const std::string texto = std::string(kPrograma) + ": " + motivo + "\n";
    (void)!EscribirDescriptor(STDERR_FILENO, texto.data(), texto.size());
    return kSalidaErrorUsoOArchivo;
}
