// kestrova-rejilla: writes the shift of one direction as a grid file that
// PROJ, GDAL, QGIS and PostGIS apply themselves (NTv2 or PROJ's GeoTIFF), one
// sub-grid per latitude band, and prints the PROJ pipeline that applies the
// installed grid.
//
//   kestrova-rejilla [OPCIONES] SENTIDO SALIDA
//   kestrova-rejilla --tubo SENTIDO [--destino FORMA] [--para PROGRAMA]
#include "NombresSentidos.h"
#include "OpcionesPrograma.h"
#include "Rejilla.h"
#include "SalidaRejilla.h"
#include "TuberiaRejilla.h"
#include "VersionKestrova.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace {

using namespace kestrova;

constexpr std::string_view kPrograma = "kestrova-rejilla";
// The default node spacing, minutes of arc: bilinear interpolation between
// the nodes stays within a tenth of a millimetre of the road (0.23 mm at 5',
// 0.9 mm at 10': bench/rejilla_error.py).
constexpr double kPasoOmision = 3.0;

constexpr std::string_view kAyudaUso = R"(Uso: kestrova-rejilla [OPCIONES] SENTIDO SALIDA
     kestrova-rejilla --tubo SENTIDO [--destino FORMA] [--para PROGRAMA]

Escribe el cambio de datum de un sentido como una rejilla que PROJ, GDAL, QGIS
y PostGIS aplican por sí mismos: NTv2 (.gsb) o GeoTIFF en el formato de
rejillas de PROJ (.tif), con una subrejilla por banda de latitud, de modo que
cada punto toma las traslaciones de su propia banda, como en la calculadora.
El desplazamiento de cada nodo es el de Kestrova (el mismo número que da
kestrova-lote --entrada gd); entre nodos, PROJ interpola.

SENTIDO, por su número o por su nombre:
)";

constexpr std::string_view kAyudaResto = R"AYUDA(
La banda de los sentidos desde SIRGAS se elige por la latitud SIRGAS: cada
sentido tiene su propia rejilla, que no es la inversa de la del sentido
contrario. Un punto en un límite de banda toma la banda de la calculadora
(la del sur), y un milímetro al norte, la del norte. Fuera de las bandas y de
las longitudes de la calculadora (66 a 76 grados O), PROJ no desplaza el
punto: lo da por fuera de la rejilla.

Las cuatro rejillas vienen instaladas en el directorio de datos de PROJ, con
los nombres kestrova_sirgas_psad56.tif, kestrova_sirgas_sad69.tif,
kestrova_psad56_sirgas.tif y kestrova_sad69_sirgas.tif, en PREFIJO/share/proj.
PROJ las busca por su nombre solo en /usr/share/proj y ~/.local/share/proj;
instaladas bajo otro prefijo (/usr/local, /opt/kestrova), dígale dónde están:
  export PROJ_DATA=PREFIJO/share/proj:/usr/share/proj

Opciones:
  --formato FORMATO   gtiff o ntv2 (por omisión, el de la extensión de SALIDA)
  --paso MINUTOS      separación de los nodos, de 0.5 a 60 minutos de arco
                      (por omisión 3)
  --area S,N,O,E      el área de la rejilla, en grados sur y oeste: SUR,NORTE,
                      OESTE,ESTE (por omisión, todas las bandas del sentido de
                      66 a 76 grados O); se recorta a las bandas
  --sobrescribir      reemplaza SALIDA si ya existe
  --tubo              escribe la tubería de PROJ que aplica la rejilla
                      instalada del SENTIDO, lista para pegar
  --destino FORMA     con --tubo: geograficas (por omisión), utm18 o utm19
  --para PROGRAMA     con --tubo: cct (por omisión) o qgis, longitud primero,
                      u ogr2ogr, en el orden de ejes del sistema de la capa
                      (latitud primero en EPSG:4248, 4618 y 5360)
  --help              muestra esta ayuda
  --version           muestra la versión

Ejemplos:
  kestrova-rejilla psad56-sirgas psad56-sirgas.tif
  kestrova-rejilla --paso 2 --area 36,26,72,69 2 zona-central.gsb
  echo "-70.5 -33.45 0 0" | cct $(kestrova-rejilla --tubo psad56-sirgas)
  ogr2ogr -s_srs EPSG:4248 -t_srs EPSG:5360 \
      -ct "$(kestrova-rejilla --tubo --para ogr2ogr psad56-sirgas)" sirgas.gpkg psad56.gpkg

Estado de salida:
  0  la rejilla quedó escrita, o la tubería impresa
  2  uso incorrecto, o la rejilla no se pudo escribir (no queda ningún archivo,
     tampoco si se interrumpe: Ctrl-C, SIGTERM)
)AYUDA";

int Uso(const std::string& mensaje)
{
    std::cerr << kPrograma << ": " << mensaje << "\nPruebe «" << kPrograma << " --help».\n";
    return 2;
}

std::optional<double> Numero(std::string_view texto)
{
    double valor = 0.0;
    const auto [fin, error] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
    if (error != std::errc() || fin != texto.data() + texto.size() || !std::isfinite(valor)) {
        return std::nullopt;
    }
    return valor;
}

// "36,26,72,69": four numbers, degrees south and west. A negative one is
// no area (none when a number is missing or not one).
std::optional<std::vector<double>> LeerArea(std::string_view texto)
{
    std::vector<double> valores;
    while (true) {
        const std::size_t coma = texto.find(',');
        const std::optional<double> valor = Numero(texto.substr(0, coma));
        if (!valor) {
            return std::nullopt;
        }
        valores.push_back(*valor);
        if (coma == std::string_view::npos) {
            break;
        }
        texto.remove_prefix(coma + 1);
    }
    if (valores.size() != 4) {
        return std::nullopt;
    }
    return valores;
}

// The value named `Texto` in `Nombres`, whose first is the default when no
// text is given; none for an unknown name.
template <typename T>
std::optional<T> DeNombre(const std::optional<std::string_view>& Texto,
                          const std::array<std::pair<std::string_view, T>, 3>& Nombres)
{
    if (!Texto) {
        return Nombres.front().second;
    }
    for (const auto& [nombre, valor] : Nombres) {
        if (*Texto == nombre) {
            return valor;
        }
    }
    return std::nullopt;
}

int Ejecutar(const std::vector<std::string_view>& argumentos)
{
    std::optional<std::string> formato;
    std::optional<std::string_view> textoPaso;
    std::optional<std::string_view> textoArea;
    std::optional<std::string_view> textoDestino;
    std::optional<std::string_view> textoPara;
    bool sobrescribir = false;
    bool tubo = false;
    static constexpr OpcionPrograma kOpciones[] = {
        {"--sobrescribir"}, {"--tubo"},         {"--formato", true}, {"--paso", true},
        {"--area", true},   {"--destino", true}, {"--para", true},
    };
    EscanerOpciones escaner(argumentos, kOpciones);
    for (PiezaOpciones pieza; (pieza = escaner.Siguiente()) != PiezaOpciones::Fin;) {
        if (pieza == PiezaOpciones::Ayuda) {
            std::cout << kAyudaUso << LineasAyudaSentidos() << kAyudaResto;
            return 0;
        }
        if (pieza == PiezaOpciones::Version) {
            std::cout << kPrograma << " (Kestrova) " << kVersionKestrova << '\n';
            return 0;
        }
        if (pieza == PiezaOpciones::Rechazo) {
            return Uso(escaner.Rechazo());
        }
        const std::string_view arg = escaner.Nombre();
        const std::optional<std::string_view> v = escaner.Valor();
        if (arg == "--sobrescribir") {
            sobrescribir = true;
        } else if (arg == "--tubo") {
            tubo = true;
        } else if (arg == "--formato") {
            formato = std::string(*v);
        } else if (arg == "--paso") {
            textoPaso = v;
        } else if (arg == "--area") {
            textoArea = v;
        } else if (arg == "--destino") {
            textoDestino = v;
        } else {
            textoPara = v;
        }
    }
    const std::vector<std::string_view>& posicionales = escaner.Posicionales();

    if (posicionales.size() != (tubo ? 1U : 2U)) {
        return Uso(tubo ? "--tubo lleva un SENTIDO" : "se esperan SENTIDO y SALIDA");
    }
    const std::optional<SentidoTransformacion> sentido = SentidoDeNombre(posicionales[0]);
    if (!sentido) {
        return Uso(RechazoSentido(posicionales[0]));
    }

    if (tubo) {
        if (formato || textoPaso || textoArea || sobrescribir) {
            return Uso("--tubo no escribe ninguna rejilla: no lleva --formato, --paso, --area ni --sobrescribir");
        }
        const auto destino = DeNombre<DestinoTubo>(
            textoDestino, {{{"geograficas", DestinoTubo::Geograficas}, {"utm18", DestinoTubo::Utm18},
                            {"utm19", DestinoTubo::Utm19}}});
        if (!destino) {
            return Uso("destino desconocido «" + std::string(*textoDestino) + "»: use geograficas, utm18 o utm19");
        }
        const auto programa = DeNombre<ProgramaTubo>(
            textoPara, {{{"cct", ProgramaTubo::Cct}, {"ogr2ogr", ProgramaTubo::Ogr2ogr}, {"qgis", ProgramaTubo::Qgis}}});
        if (!programa) {
            return Uso("programa desconocido «" + std::string(*textoPara) + "»: use cct, ogr2ogr o qgis");
        }
        std::cout << TuberiaRejilla(*sentido, *destino, *programa) << '\n';
        return 0;
    }
    if (textoDestino || textoPara) {
        return Uso("--destino y --para van con --tubo");
    }

    double paso = kPasoOmision;
    if (textoPaso) {
        const std::optional<double> valor = Numero(*textoPaso);
        if (!valor) {
            return Uso("--paso no es un número: «" + std::string(*textoPaso) + "»");
        }
        paso = *valor;
    }
    std::optional<AreaRejilla> area;
    if (textoArea) {
        const std::optional<std::vector<double>> valores = LeerArea(*textoArea);
        if (!valores) {
            return Uso("--area son cuatro números separados por comas, SUR,NORTE,OESTE,ESTE: «" +
                       std::string(*textoArea) + "»");
        }
        // Signed degrees (south and west negative, as a GIS writes them)
        // would be taken for others if the sign were dropped in silence.
        if (std::any_of(valores->begin(), valores->end(), [](double v) { return std::signbit(v); })) {
            return Uso("--area va en grados sur y oeste, sin signo (36,26,72,69): «" + std::string(*textoArea) +
                       "»");
        }
        area = AreaRejilla{(*valores)[0], (*valores)[1], (*valores)[2], (*valores)[3]};
    }
    if (posicionales[1] == "-") {
        return Uso("la rejilla es un archivo binario: SALIDA es su nombre, no «-» (la salida estándar)");
    }
    const std::filesystem::path salida(posicionales[1]);
    try {
        const FormatoRejilla forma = FormatoDeSalida(salida, formato);
        SalidaRejilla archivo(salida, sobrescribir);
        archivo.Escribir(ConstruirRejilla(*sentido, area, paso), forma);
    } catch (const ErrorRejilla& error) {
        std::cerr << kPrograma << ": " << error.what() << '\n';
        return 2;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string_view> argumentos(argv + 1, argv + argc);
    try {
        return Ejecutar(argumentos);
    } catch (const std::exception& error) {
        std::cerr << kPrograma << ": " << error.what() << '\n';
        return 2;
    }
}
