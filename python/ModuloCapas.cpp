// The part of kestrova._kestrova that a GIS's layers and tables need: the
// layer tool's rules (the systems a layer may be on, how each geometry's
// vertices are shifted, kv_bandas, kv_aviso and the refusals) and the batch
// tool's reading of tables, so that a GIS plugin applies them as they are
// and words nothing of its own about them.
//
// The geometries come and go as ISO WKB, a batch of features at a time: each
// one is read by GDAL and walked by GDAL's own geometry code through
// TransformacionKestrova, as kestrova-capa walks the features it reads.
#include "ModuloCapas.h"

#include "CodificacionDbf.h"
#include "EnHilos.h"
#include "ErroresGdal.h"
#include "GeometriasWkb.h"

#include "ArgumentosLote.h"
#include "CorridaLote.h"
#include "LectorLineas.h"
#include "NombresSentidos.h"
#include "OpcionesFormas.h"
#include "ParametrosTransformacion.h"
#include "ProcesoLote.h"
#include "PuntoTransformado.h"
#include "ReglasCapa.h"
#include "SalidaLote.h"
#include "SistemasCapa.h"
#include "TransformacionKestrova.h"

#include <ogr_spatialref.h>
#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace py = pybind11;
using namespace pybind11::literals;

namespace kestrova {

namespace {

py::list Bandas(int Sentido)
{
    py::list lista;
    for (const BandaTraslacion& banda : BandasTraslacion(SentidoDeNumero(Sentido))) {
        lista.append(py::dict("numero"_a = banda.Numero, "desde"_a = banda.Desde, "hasta"_a = banda.Hasta,
                              "texto"_a = TextoBanda(banda), "operacion_epsg"_a = banda.CodigoEpsg,
                              "area"_a = py::make_tuple(banda.Area.Norte, banda.Area.Sur, banda.Area.Este,
                                                        banda.Area.Oeste)));
    }
    return lista;
}

// The names of a Python caller's options, as a refusal names them.
struct NombresPython {
    std::string CrsOrigen;
    std::string CrsDestino;
    std::string Destino;
    NombresOpciones Opciones() const { return {CrsOrigen, CrsDestino, Destino}; }
};

NombresPython LeerNombres(const std::vector<std::string>& Nombres)
{
    if (Nombres.size() != 3) {
        throw py::value_error("los nombres de las opciones son tres: el del sistema de origen, el del sistema de "
                              "destino y el de la forma de destino");
    }
    return {Nombres[0], Nombres[1], Nombres[2]};
}

// The layer tool's refusals as ValueError.
template <typename Funcion>
auto ComoValueError(Funcion&& Hacer)
{
    try {
        return Hacer();
    } catch (const ErrorCapa& error) {
        throw py::value_error(error.what());
    }
}

// The EPSG code of the system of layer `Capa`, whose definition is
// `Definicion` (WKT, PROJ or "EPSG:N"), when it is one of the direction's
// source datum; ValueError with the layer tool's reason otherwise.
int SistemaDeCapa(int Sentido, const std::string& Capa, const std::string& Definicion)
{
    return ComoValueError([&] {
        return SistemaDeDefinicion(SentidoDeNumero(Sentido), "la capa " + Comillas(Capa), Definicion,
                                   kRemedioAsignar)
            .CodigoEpsg;
    });
}

// The same for what `Sujeto` names, with `Remedio` the way its user gives a
// system: (code, how a system without a code was recognised, "" when by its
// code or its definition).
py::tuple SistemaDeDefinicionPy(int Sentido, const std::string& Sujeto, const std::string& Definicion,
                                const std::string& Remedio, int Forzado)
{
    const SistemaCapa* forzado = Forzado != 0 ? &SistemaDeNumero(Forzado) : nullptr;
    return ComoValueError([&] {
        std::string como;
        const int codigo =
            SistemaDeDefinicion(SentidoDeNumero(Sentido), Sujeto, Definicion, Remedio, &como, forzado).CodigoEpsg;
        return py::make_tuple(codigo, como);
    });
}

// The EPSG code that a source system option names, checked as --crs-origen.
int SistemaForzadoPy(int Sentido, int Codigo, const std::vector<std::string>& Nombres)
{
    const NombresPython nombres = LeerNombres(Nombres);
    return ComoValueError(
        [&] { return SistemaForzado(SentidoDeNumero(Sentido), Codigo, nombres.Opciones()).CodigoEpsg; });
}

// The EPSG code of the system that a layer on `Origen` is given, with the
// target form named as --destino names it (None: the source's) and the
// SIRGAS realization of --crs-destino (None: the form's own), checked as the
// layer tool checks them.
int SistemaDestinoDe(int Sentido, int Origen, const std::optional<std::string>& Destino,
                     const std::optional<int>& CrsDestino, const std::vector<std::string>& Nombres)
{
    const NombresPython nombres = LeerNombres(Nombres);
    const SentidoTransformacion sentido = SentidoDeNumero(Sentido);
    const SistemaCapa& origen = SistemaDeNumero(Origen);
    std::optional<FormaDestino> forma;
    if (Destino) {
        forma = FormaDestinoDeNombre(*Destino);
        if (!forma) {
            throw py::value_error(MotivoFormaDesconocida(*Destino));
        }
    }
    return ComoValueError([&] {
        return SistemaDestino(sentido, origen, ElegirDestino(sentido, forma, CrsDestino, nombres.Opciones()))
            .CodigoEpsg;
    });
}

// The note of a layer whose system SistemaDeCapa recognizes by its ellipsoid
// and translations rather than its code, as kestrova-capa tells it; empty
// for any other.
std::string NotaSistemaDeCapa(const std::string& Capa, const std::string& Definicion)
{
    OGRSpatialReference srs;
    if (Definicion.empty() || srs.SetFromUserInput(Definicion.c_str()) != OGRERR_NONE || SistemaIndefinido(srs)) {
        return {};
    }
    std::string como;
    const SistemaCapa* origen = IdentificarSistema(srs, &como);
    return origen != nullptr && !como.empty() ? NotaSistemaReconocido(Capa, srs, *origen, como) : std::string();
}

// The EPSG code of the system that a layer on `Origen` is given: `Destino` 0
// the same form, 1 geographic, 2 UTM 18S, 3 UTM 19S, on the target datum.
int SistemaDestinoNumero(int Sentido, int Origen, int Destino)
{
    static constexpr const char* kFormas[] = {nullptr, "geograficas", "utm18", "utm19"};
    if (Destino < 0 || Destino > 3) {
        throw py::value_error("destino desconocido: «" + std::to_string(Destino) +
                              "»; use 0 (la misma forma), 1 (geográficas), 2 (UTM 18S) o 3 (UTM 19S)");
    }
    const SentidoTransformacion sentido = SentidoDeNumero(Sentido);
    const SistemaCapa& origen = SistemaDeNumero(Origen);
    DestinoElegido destino;
    if (Destino > 0) {
        destino.Forma = FormaDestinoDeNombre(kFormas[Destino]);
    }
    return ComoValueError([&] { return SistemaDestino(sentido, origen, destino).CodigoEpsg; });
}

// The names of the tool's two fields beside the fields `Campos` of
// `Sujeto`, and the notes of those renamed.
py::tuple CamposPropiosPy(const std::string& Sujeto, const std::vector<std::string>& Campos)
{
    CamposPropios propios = NombrarCamposPropios(Sujeto, Campos);
    return py::make_tuple(propios.Bandas, propios.Aviso, propios.Avisos);
}

// Features that make a thread's work worth its start.
constexpr std::size_t kEntidadesPorHilo = 2048;

// The shift of the geometries of one layer, from its system to its target's.
class TransformadorGeometrias {
public:
    TransformadorGeometrias(int Sentido, int Origen, int Destino)
        : sentido_(Sentido), origen_(Origen), destino_(Destino), traslado_(Sentido, Origen, Destino)
    {
    }

    // `Wkb` holds the features' geometries one after another, feature i from
    // Desplazamientos[i] to Desplazamientos[i + 1] (an empty stretch: no
    // geometry). Returns the shifted geometries laid out the same way (a
    // refused feature's stretch empty), and per feature kv_bandas, kv_aviso
    // and the reason of its refusal ("" when transformed).
    py::tuple Transformar(const py::buffer& Wkb,
                          const py::array_t<std::int64_t, py::array::c_style | py::array::forcecast>& Desplazamientos,
                          std::optional<int> Hilos)
    {
        const py::buffer_info bytes = Wkb.request();
        if (Desplazamientos.ndim() != 1 || Desplazamientos.size() < 1) {
            throw py::value_error("los desplazamientos deben ser un arreglo de una dimensión con al menos un elemento");
        }
        if (Hilos && *Hilos < 1) {
            throw py::value_error("hilos debe ser al menos 1; es " + std::to_string(*Hilos));
        }
        const auto* datos = static_cast<const unsigned char*>(bytes.ptr);
        const auto total = static_cast<std::int64_t>(bytes.size * bytes.itemsize);
        const std::int64_t* desde = Desplazamientos.data();
        const std::size_t entidades = static_cast<std::size_t>(Desplazamientos.size()) - 1;
        for (std::size_t i = 0; i < entidades; ++i) {
            if (desde[i] < 0 || desde[i + 1] < desde[i] || desde[i + 1] > total) {
                throw py::value_error("los desplazamientos no recorren el WKB en orden");
            }
        }
        // Each thread shifts a stretch of consecutive features with its own
        // copy of the shift; the stretches are joined in their order.
        const std::size_t hilos = std::min<std::size_t>(
            std::max<std::size_t>(entidades / kEntidadesPorHilo, 1),
            static_cast<std::size_t>(Hilos.value_or(static_cast<int>(std::max(std::thread::hardware_concurrency(), 1u)))));
        std::vector<DesenlaceGeometria> desenlaces(entidades);
        std::vector<std::vector<unsigned char>> salidas(hilos);
        std::vector<std::int64_t> limites(entidades + 1, 0);
        // Each thread's shift counts its own vertices.
        std::vector<TrasladoGeometrias> traslados;
        traslados.reserve(hilos);
        for (std::size_t hilo = 0; hilo < hilos; ++hilo) {
            traslados.emplace_back(sentido_, origen_, destino_);
        }
        {
            const py::gil_scoped_release sinGil;
            const auto trasladar = [&](std::size_t hilo) {
                const SilencioGdal silencio;
                const std::size_t primera = entidades * hilo / hilos;
                const std::size_t ultima = entidades * (hilo + 1) / hilos;
                std::vector<unsigned char>& salida = salidas[hilo];
                salida.reserve(static_cast<std::size_t>(desde[ultima] - desde[primera]));
                for (std::size_t i = primera; i < ultima; ++i) {
                    traslados[hilo].Trasladar(datos + desde[i], static_cast<std::size_t>(desde[i + 1] - desde[i]),
                                              desenlaces[i], salida);
                    limites[i + 1] = static_cast<std::int64_t>(salida.size());
                }
            };
            EnHilos(hilos, trasladar);
        }
        std::size_t bytesSalida = 0;
        for (std::size_t hilo = 0; hilo < hilos; ++hilo) {
            // The limits of a stretch, from the start of its own output to
            // the start of the whole.
            const std::size_t primera = entidades * hilo / hilos;
            const std::size_t ultima = entidades * (hilo + 1) / hilos;
            for (std::size_t i = primera + 1; i <= ultima; ++i) {
                limites[i] += static_cast<std::int64_t>(bytesSalida);
            }
            bytesSalida += salidas[hilo].size();
            traslado_.Sumar(traslados[hilo]);
        }
        std::string salida;
        salida.reserve(bytesSalida);
        for (const std::vector<unsigned char>& parte : salidas) {
            salida.append(reinterpret_cast<const char*>(parte.data()), parte.size());
        }
        py::array_t<std::int64_t> limitesPy(static_cast<py::ssize_t>(entidades + 1));
        std::copy(limites.begin(), limites.end(), limitesPy.mutable_data());
        py::list bandas;
        py::list avisos;
        py::list motivos;
        for (const DesenlaceGeometria& desenlace : desenlaces) {
            bandas.append(py::str(desenlace.Bandas));
            avisos.append(py::str(desenlace.Aviso));
            motivos.append(py::str(desenlace.Motivo));
        }
        return py::make_tuple(py::bytes(salida), limitesPy, bandas, avisos, motivos);
    }

    // The vertices transformed so far, per band number.
    py::dict VerticesPorBanda() const
    {
        py::dict cuentas;
        const auto& vertices = traslado_.VerticesPorBanda();
        for (std::size_t banda = 0; banda < vertices.size(); ++banda) {
            if (vertices[banda] > 0) {
                cuentas[py::int_(banda)] = vertices[banda];
            }
        }
        return cuentas;
    }

private:
    int sentido_;
    int origen_;
    int destino_;
    TrasladoGeometrias traslado_;  // the vertices transformed by every call
};

// A table with a header through the batch tool, as `kestrova-lote --csv
// --cabecera OPCIONES` reads it: its output lines and its diagnostics.
py::tuple TransformarTabla(int Sentido, const std::string& Texto, const std::vector<std::string>& Opciones,
                           const std::map<std::string, std::string>& Nombres)
{
    // Every argument is an option: the direction comes apart, by its number.
    const SentidoTransformacion sentido = SentidoDeNumero(Sentido);
    std::vector<std::string_view> argumentos = {"--csv", "--cabecera"};
    argumentos.insert(argumentos.end(), Opciones.begin(), Opciones.end());
    ArgumentosLote leidos = LeerArgumentosLote(argumentos, FrenteLote{.AyudaYVersion = false, .Posicionales = false});
    if (leidos.Pedido != PedidoLote::Procesar) {
        throw py::value_error(leidos.Rechazo);
    }
    OpcionesLote& opciones = leidos.Opciones;
    opciones.Sentido = sentido;
    // As many threads as the batch tool takes at most.
    opciones.Hilos = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    // The names the caller's dialog gives the options, for the messages.
    NombresOpcionesTabla& nombres = opciones.Tabla.Nombres;
    for (const auto& [clave, nombre] : Nombres) {
        if (clave == "coma_decimal") {
            nombres.ComaDecimal = nombre;
        } else if (clave == "huso_entrada") {
            nombres.HusoEntrada = nombre;
        } else if (clave == "norte_y_este") {
            nombres.NorteYEste = nombre;
        } else if (clave.starts_with("columna_")) {
            nombres.Columnas.emplace_back(clave.substr(8), nombre);
        } else {
            throw py::value_error("nombre de opción desconocido: «" + clave + "»");
        }
    }
    CorridaMemoria corrida;
    const ResultadoCorrida* resultado = nullptr;
    {
        const py::gil_scoped_release sinGil;
        resultado = &corrida.Correr(opciones, {{Texto, "la tabla"}});
    }
    return py::make_tuple(py::str(resultado->Salida), py::str(resultado->Diagnosticos), resultado->Estado);
}

}  // namespace

void RegistrarCapas(py::module_& Modulo)
{
    Modulo.def("bandas", &Bandas, "sentido"_a,
               "bandas(sentido)\n--\n\nLas bandas de traslación del sentido (0 a 3), de norte a sur: una lista de "
               "dict con numero, desde y hasta (grados sur), texto (\"26-36\"), operacion_epsg y area (norte, sur, "
               "este, oeste en grados sur y oeste, el área de uso de esa operación).");
    Modulo.def("sistema_de_capa", &SistemaDeCapa, "sentido"_a, "capa"_a, "definicion"_a,
               "sistema_de_capa(sentido, capa, definicion)\n--\n\nEl código EPSG del sistema de la capa «capa» "
               "(definicion: WKT, PROJ o \"EPSG:N\"), reconocido como lo reconoce kestrova-capa, cuando es del "
               "datum de origen del sentido; ValueError con el motivo si no.");
    Modulo.def("sistema_de_definicion", &SistemaDeDefinicionPy, "sentido"_a, "sujeto"_a, "definicion"_a, "remedio"_a,
               "forzado"_a = 0,
               "sistema_de_definicion(sentido, sujeto, definicion, remedio, forzado=0)\n--\n\n(codigo, como): el "
               "código EPSG del sistema de definicion (WKT, PROJ o \"EPSG:N\") cuando es del datum de origen del "
               "sentido, reconocido como lo reconoce kestrova-capa, y cómo se reconoció uno sin código (\"\" por su "
               "código o su definición); una definición vacía o indefinida toma el sistema EPSG forzado (0: "
               "ninguno). ValueError con el motivo de kestrova-capa si no, que nombra a sujeto (\"el "
               "GeoDataFrame\") y, a falta de sistema, dice remedio (\"indique el de sus datos con crs_origen\").");
    Modulo.def(
        "describir_sistema", [](const std::string& Definicion) { return DescribirDefinicion(Definicion); },
        "definicion"_a,
        "describir_sistema(definicion)\n--\n\nEl sistema de definicion como lo nombran los mensajes de "
        "kestrova-capa: \"PSAD56 / UTM zone 20S (EPSG:24880)\".");
    Modulo.def("sistema_forzado", &SistemaForzadoPy, "sentido"_a, "codigo"_a, "nombres"_a,
               "sistema_forzado(sentido, codigo, nombres)\n--\n\nEl código EPSG que da el sistema de origen de una "
               "capa sin sistema, comprobado como --crs-origen; nombres: los de las opciones del sistema de origen, "
               "del sistema de destino y de la forma de destino.");
    Modulo.def("sistema_destino_de", &SistemaDestinoDe, "sentido"_a, "origen"_a, "destino"_a, "crs_destino"_a,
               "nombres"_a,
               "sistema_destino_de(sentido, origen, destino, crs_destino, nombres)\n--\n\nEl código EPSG que recibe "
               "una capa en el sistema EPSG «origen», con la forma destino (\"geograficas\", \"utm18\", \"utm19\"; "
               "None, la del origen) y la realización crs_destino (None, la de la forma), comprobadas como "
               "--destino y --crs-destino; nombres: los de las opciones, como en sistema_forzado.");
    Modulo.def("campos_propios", &CamposPropiosPy, "sujeto"_a, "campos"_a,
               "campos_propios(sujeto, campos)\n--\n\n(kv_bandas, kv_aviso, avisos): los nombres de los dos campos de "
               "Kestrova junto a los campos de sujeto (\"la capa «predios»\"), con el prefijo kv_ otra vez mientras "
               "uno de ellos se llama así (sin distinguir mayúsculas), y el aviso de cada uno que cambió de nombre.");
    Modulo.def(
        "nombre_apartado", [](const std::string& Nombre, const std::vector<std::string>& Campos) {
            return NombreApartado(Nombre, Campos);
        },
        "nombre"_a, "campos"_a,
        "nombre_apartado(nombre, campos)\n--\n\nEl nombre de un campo de Kestrova junto a campos: el mismo, o con "
        "el prefijo kv_ otra vez mientras uno de campos se llama así (sin distinguir mayúsculas).");
    Modulo.def(
        "linea_rechazada",
        [](const std::string& Capa, long long Fid, const std::string& Motivo) { return LineaRechazada(Capa, Fid, Motivo); },
        "capa"_a, "fid"_a, "motivo"_a,
        "linea_rechazada(capa, fid, motivo)\n--\n\nLa línea del registro de una entidad rechazada, como la escribe "
        "kestrova-capa: \"capa «predios», FID 7: rechazada, ...\".");
    Modulo.def(
        "linea_capa",
        [](const std::string& Capa, std::uint64_t Entidades, std::uint64_t Vertices, std::uint64_t Rechazadas) {
            return LineaCapa(Capa, Entidades, Vertices, Rechazadas);
        },
        "capa"_a, "entidades"_a, "vertices"_a, "rechazadas"_a,
        "linea_capa(capa, entidades, vertices, rechazadas)\n--\n\nLa línea del registro de una capa transformada, "
        "como la escribe kestrova-capa: \"capa «predios»: 3 entidades, 15 vértices, 1 rechazada\".");
    Modulo.def(
        "lineas_bandas",
        [](int Sentido, const std::map<int, std::uint64_t>& VerticesPorBanda) {
            std::vector<std::string> lineas;
            for (const BandaTraslacion& banda : BandasTraslacion(SentidoDeNumero(Sentido))) {
                const auto cuantos = VerticesPorBanda.find(banda.Numero);
                if (cuantos != VerticesPorBanda.end() && cuantos->second > 0) {
                    lineas.push_back(LineaBanda(banda, cuantos->second));
                }
            }
            return lineas;
        },
        "sentido"_a, "vertices_por_banda"_a,
        "lineas_bandas(sentido, vertices_por_banda)\n--\n\nLas líneas del registro de las bandas que tomaron "
        "vértices (vertices_por_banda: {número de banda: vértices}), de norte a sur, como las escribe "
        "kestrova-capa: \"banda 2 (26-36): 15 vértices\".");
    Modulo.attr("CAMPO_BANDAS") = kCampoBandas;
    Modulo.attr("CAMPO_AVISO") = kCampoAviso;
    Modulo.def("nota_sistema_de_capa", &NotaSistemaDeCapa, "capa"_a, "definicion"_a,
               "nota_sistema_de_capa(capa, definicion)\n--\n\nLa nota de kestrova-capa para una capa cuyo sistema "
               "se reconoce por su elipsoide y sus traslaciones, no por su código; \"\" para cualquier otra.");
    Modulo.def(
        "codificacion_supuesta", [](const std::string& Archivo) { return std::string(CodificacionSupuesta(Archivo)); },
        "archivo"_a,
        "codificacion_supuesta(archivo)\n--\n\nLa codificación con que kestrova-capa lee un .dbf que no declara la "
        "suya (sin .cpg ni idioma) y cuyos textos no son UTF-8: \"CP1252\"; \"\" si la declara, si es UTF-8 o "
        "ASCII, o si no es un .dbf.");
    Modulo.def("sistema_destino", &SistemaDestinoNumero, "sentido"_a, "origen"_a, "destino"_a,
               "sistema_destino(sentido, origen, destino)\n--\n\nEl código EPSG que recibe una capa en el sistema "
               "EPSG «origen»: destino 0 la misma forma, 1 geográficas, 2 UTM 18S, 3 UTM 19S, en el datum de "
               "destino del sentido.");
    py::class_<TransformadorGeometrias>(Modulo, "TransformadorGeometrias",
                                        "TransformadorGeometrias(sentido, origen, destino)\n--\n\nTraslada "
                                        "geometrías WKB del sistema EPSG «origen» al «destino», cada vértice con "
                                        "las traslaciones de su banda, como kestrova-capa.")
        .def(py::init<int, int, int>(), "sentido"_a, "origen"_a, "destino"_a)
        .def("transformar", &TransformadorGeometrias::Transformar, "wkb"_a, "desplazamientos"_a,
             "hilos"_a = py::none(),
             "transformar(wkb, desplazamientos, hilos=None)\n--\n\nLas geometrías de wkb (la i-ésima de desplazamientos[i] a "
             "desplazamientos[i + 1]; vacía, sin geometría), con hilos hilos (None: todos los procesadores). Devuelve (wkb, desplazamientos, kv_bandas, kv_aviso, "
             "motivos): las geometrías trasladadas en WKB ISO (vacía la de una entidad rechazada) y, por entidad, "
             "las bandas, el aviso y el motivo del rechazo (\"\" si se transformó).")
        .def("vertices_por_banda", &TransformadorGeometrias::VerticesPorBanda,
             "vertices_por_banda()\n--\n\nLos vértices transformados hasta ahora, por número de banda.");
    Modulo.def("transformar_tabla", &TransformarTabla, "sentido"_a, "texto"_a, "opciones"_a = std::vector<std::string>{},
               "nombres"_a = std::map<std::string, std::string>{},
               "transformar_tabla(sentido, texto, opciones=[], nombres={})\n--\n\nUna tabla con cabecera, como la lee "
               "kestrova-lote --csv --cabecera con las opciones de formas dadas (\"--entrada\", \"utm\", "
               "\"--columnas\", ...). Devuelve (lineas, diagnosticos, estado): la salida CSV, los mensajes de la "
               "salida de errores y el estado de salida (0, 1 o 2). «nombres» da cómo nombran los mensajes las "
               "opciones que los remedian (coma_decimal, huso_entrada, norte_y_este, columna_zona...), en vez de "
               "las de kestrova-lote.");
}

}  // namespace kestrova
