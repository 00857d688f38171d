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
#include "GeometriasWkb.h"

#include "LectorLineas.h"
#include "NombresSentidos.h"
#include "OpcionesFormas.h"
#include "ParametrosTransformacion.h"
#include "ProcesoLote.h"
#include "PuntoTransformado.h"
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

// The EPSG code of the system of layer `Capa`, whose definition is
// `Definicion` (WKT, PROJ or "EPSG:N"), when it is one of the direction's
// source datum; ValueError with the layer tool's reason otherwise.
int SistemaDeCapa(int Sentido, const std::string& Capa, const std::string& Definicion)
{
    const SentidoTransformacion sentido = SentidoDeNumero(Sentido);
    const DatosSentido& datos = DatosDeSentido(sentido);
    SrsCompartido srs(new OGRSpatialReference());
    const bool leida = !Definicion.empty() && srs->SetFromUserInput(Definicion.c_str()) == OGRERR_NONE;
    if (!leida || SistemaIndefinido(*srs)) {
        throw py::value_error("la capa «" + Capa + "» no declara su sistema de coordenadas: asígnele el de sus datos, uno de " +
                              SistemasDeDatum(datos.DatumOrigen));
    }
    const SistemaCapa* origen = IdentificarSistema(*srs);
    if (origen == nullptr || origen->Datum != datos.DatumOrigen) {
        throw py::value_error(SistemaAjeno(Capa, *srs, origen, sentido));
    }
    return origen->CodigoEpsg;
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
int SistemaDestino(int Sentido, int Origen, int Destino)
{
    const DatosSentido& datos = DatosDeSentido(SentidoDeNumero(Sentido));
    const SistemaCapa& origen = SistemaDeNumero(Origen);
    FormaCoordenadas forma = origen.Forma;
    std::int16_t zona = origen.Zona;
    switch (Destino) {
    case 0:
        break;
    case 1:
        forma = FormaCoordenadas::Geograficas;
        zona = 0;
        break;
    case 2:
    case 3:
        forma = FormaCoordenadas::Utm;
        zona = static_cast<std::int16_t>(Destino == 2 ? 18 : 19);
        break;
    default:
        throw py::value_error("destino desconocido: «" + std::to_string(Destino) +
                              "»; use 0 (la misma forma), 1 (geográficas), 2 (UTM 18S) o 3 (UTM 19S)");
    }
    const SistemaCapa* destino = SistemaDe(datos.DatumDestino, forma, zona);
    if (destino == nullptr) {
        throw py::value_error("no hay sistema de " + std::string(datos.DatumDestino) + " para esa forma");
    }
    return destino->CodigoEpsg;
}

// The shift of the geometries of one layer, from its system to its target's.
class TransformadorGeometrias {
public:
    TransformadorGeometrias(int Sentido, int Origen, int Destino) : traslado_(Sentido, Origen, Destino) {}

    // `Wkb` holds the features' geometries one after another, feature i from
    // Desplazamientos[i] to Desplazamientos[i + 1] (an empty stretch: no
    // geometry). Returns the shifted geometries laid out the same way (a
    // refused feature's stretch empty), and per feature kv_bandas, kv_aviso
    // and the reason of its refusal ("" when transformed).
    py::tuple Transformar(const py::buffer& Wkb, const py::array_t<std::int64_t, py::array::c_style | py::array::forcecast>& Desplazamientos)
    {
        const py::buffer_info bytes = Wkb.request();
        if (Desplazamientos.ndim() != 1 || Desplazamientos.size() < 1) {
            throw py::value_error("los desplazamientos deben ser un arreglo de una dimensión con al menos un elemento");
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
        std::vector<DesenlaceGeometria> desenlaces(entidades);
        std::vector<unsigned char> salida;
        salida.reserve(static_cast<std::size_t>(total));
        py::array_t<std::int64_t> limites(static_cast<py::ssize_t>(entidades + 1));
        std::int64_t* limite = limites.mutable_data();
        {
            const py::gil_scoped_release sinGil;
            const SilencioGdal silencio;
            limite[0] = 0;
            for (std::size_t i = 0; i < entidades; ++i) {
                traslado_.Trasladar(datos + desde[i], static_cast<std::size_t>(desde[i + 1] - desde[i]),
                                    desenlaces[i], salida);
                limite[i + 1] = static_cast<std::int64_t>(salida.size());
            }
        }
        py::list bandas;
        py::list avisos;
        py::list motivos;
        for (const DesenlaceGeometria& desenlace : desenlaces) {
            bandas.append(py::str(desenlace.Bandas));
            avisos.append(py::str(desenlace.Aviso));
            motivos.append(py::str(desenlace.Motivo));
        }
        py::bytes wkb(reinterpret_cast<const char*>(salida.data()), salida.size());
        return py::make_tuple(wkb, limites, bandas, avisos, motivos);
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
    TrasladoGeometrias traslado_;
};

// A table with a header through the batch tool, as `kestrova-lote --csv
// --cabecera OPCIONES` reads it: its output lines and its diagnostics.
py::tuple TransformarTabla(int Sentido, const std::string& Texto, const std::vector<std::string>& Opciones,
                           const std::map<std::string, std::string>& Nombres)
{
    OpcionesLote opciones;
    opciones.Sentido = SentidoDeNumero(Sentido);
    opciones.Formato = FormatoSalida::Csv;
    // As many threads as the batch tool takes at most.
    opciones.Hilos = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::string> argumentos = {"--cabecera"};
    argumentos.insert(argumentos.end(), Opciones.begin(), Opciones.end());
    for (std::size_t i = 0; i < argumentos.size(); ++i) {
        bool usaSiguiente = false;
        std::string mensaje;
        const char* siguiente = i + 1 < argumentos.size() ? argumentos[i + 1].c_str() : nullptr;
        switch (LeerOpcionFormas(argumentos[i], siguiente, opciones, usaSiguiente, mensaje)) {
        case ResultadoOpcion::Tomada:
            i += usaSiguiente ? 1 : 0;
            break;
        case ResultadoOpcion::Error:
            throw py::value_error(mensaje);
        case ResultadoOpcion::Ajena:
            throw py::value_error("opción desconocida: «" + argumentos[i] + "»");
        }
    }
    if (std::string mensaje; !ComprobarOpcionesFormas(opciones, mensaje)) {
        throw py::value_error(mensaje);
    }
    // The names the caller's dialog gives the options, for the messages.
    NombresOpciones& nombres = opciones.Tabla.Nombres;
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
    std::string lineas;
    std::string diagnosticos;
    int estado = 0;
    {
        const py::gil_scoped_release sinGil;
        DestinoCadena destinoLineas(lineas);
        DestinoCadena destinoDiagnosticos(diagnosticos);
        SalidaBuffer salida(destinoLineas, false);
        SalidaBuffer errores(destinoDiagnosticos, false);
        ProcesoLote proceso(opciones, salida, errores);
        FuenteMemoria fuente(Texto);
        proceso.ProcesarFuente(fuente, "la tabla");
        salida.Vaciar();
        errores.Vaciar();
        estado = proceso.EstadoSalida();
    }
    return py::make_tuple(py::str(lineas), py::str(diagnosticos), estado);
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
    Modulo.def("nota_sistema_de_capa", &NotaSistemaDeCapa, "capa"_a, "definicion"_a,
               "nota_sistema_de_capa(capa, definicion)\n--\n\nLa nota de kestrova-capa para una capa cuyo sistema "
               "se reconoce por su elipsoide y sus traslaciones, no por su código; \"\" para cualquier otra.");
    Modulo.def(
        "codificacion_supuesta", [](const std::string& Archivo) { return std::string(CodificacionSupuesta(Archivo)); },
        "archivo"_a,
        "codificacion_supuesta(archivo)\n--\n\nLa codificación con que kestrova-capa lee un .dbf que no declara la "
        "suya (sin .cpg ni idioma) y cuyos textos no son UTF-8: \"CP1252\"; \"\" si la declara, si es UTF-8 o "
        "ASCII, o si no es un .dbf.");
    Modulo.def("sistema_destino", &SistemaDestino, "sentido"_a, "origen"_a, "destino"_a,
               "sistema_destino(sentido, origen, destino)\n--\n\nEl código EPSG que recibe una capa en el sistema "
               "EPSG «origen»: destino 0 la misma forma, 1 geográficas, 2 UTM 18S, 3 UTM 19S, en el datum de "
               "destino del sentido.");
    py::class_<TransformadorGeometrias>(Modulo, "TransformadorGeometrias",
                                        "TransformadorGeometrias(sentido, origen, destino)\n--\n\nTraslada "
                                        "geometrías WKB del sistema EPSG «origen» al «destino», cada vértice con "
                                        "las traslaciones de su banda, como kestrova-capa.")
        .def(py::init<int, int, int>(), "sentido"_a, "origen"_a, "destino"_a)
        .def("transformar", &TransformadorGeometrias::Transformar, "wkb"_a, "desplazamientos"_a,
             "transformar(wkb, desplazamientos)\n--\n\nLas geometrías de wkb (la i-ésima de desplazamientos[i] a "
             "desplazamientos[i + 1]; vacía, sin geometría). Devuelve (wkb, desplazamientos, kv_bandas, kv_aviso, "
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
