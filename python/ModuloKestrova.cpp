// The Python module kestrova._kestrova: the batch tool's transformation over
// numpy arrays, one function per input form, each returning a dict of result
// columns named as the batch tool's CSV columns.
//
// The arguments are checked here, with the GIL held: the directions by number
// or name, the forced zone, the thread count, and each array's shape and
// dtype (a fault of the call raises TypeError or ValueError; a fault of an
// element's values only gives that element its status and message). Then the
// loop runs with the GIL released, on several threads (ArreglosPuntos), and
// the texts become Python strings once per distinct text.
#include "ArreglosPuntos.h"
#ifdef KESTROVA_CAPAS
#include "ModuloCapas.h"
#endif
#include "NombresSentidos.h"
#include "ParametrosTransformacion.h"
#include "PuntoTransformado.h"
#include "SistemasCoordenadas.h"
#include "TablasLote.h"
#include "VersionKestrova.h"

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace py = pybind11;
using namespace pybind11::literals;

namespace {

using namespace kestrova;

// An input column as the loop reads it: contiguous doubles, cast from any
// numeric dtype (a copy only when the array is not already so).
using ColumnaDoble = py::array_t<double, py::array::c_style | py::array::forcecast>;

// Names of arrays and arguments as the user wrote them, between «».
std::string Citado(std::string_view Nombre)
{
    // The marks are spelled as their UTF-8 bytes, the encoding pybind11 expects in an exception's
    // text: latitud comes out as «latitud».
    return "\xC2\xAB" + std::string(Nombre) + "\xC2\xBB";
}

// Converts in two steps, first to an array of whatever dtype and then to doubles, because
// forcecast alone would also turn booleans or texts such as "1.5" into numbers. The dtype and the
// shape are therefore judged on the array before the cast. A list of numbers is accepted too,
// since numpy makes an array of it.
ColumnaDoble ColumnaNumerica(py::handle Objeto, const char* Nombre)
{
    const py::array arreglo = py::array::ensure(Objeto);
    // A failed ensure clears Python's own error and returns an empty object, so the error raised
    // here is the only one the caller sees.
    if (!arreglo) {
        throw py::type_error(Citado(Nombre) + " debe ser un arreglo de números");
    }
    const char clase = arreglo.dtype().kind();
    // Only floats and signed or unsigned integers pass. Booleans (kind b), complex numbers (c),
    // texts (U) and object arrays (O) are refused, even when their elements would convert.
    if (clase != 'f' && clase != 'i' && clase != 'u') {
        throw py::type_error(Citado(Nombre) + " debe ser un arreglo de números; su tipo es " +
                             py::str(arreglo.dtype()).cast<std::string>());
    }
    // A single number becomes an array of zero dimensions and is refused here as well; one point
    // must be given as an array of length 1.
    if (arreglo.ndim() != 1) {
        throw py::value_error(Citado(Nombre) + " debe ser un arreglo de una dimensión; tiene " +
                              std::to_string(arreglo.ndim()));
    }
    // A contiguous float64 array comes back as itself, sharing the caller's memory; an int32 or
    // strided one becomes a new array that only the returned object owns. Callers must keep that
    // object alive as long as they use its data().
    return ColumnaDoble::ensure(arreglo);
}

// The columns of one call, which must all be as long.
std::size_t LongitudComun(std::initializer_list<std::pair<const char*, const ColumnaDoble*>> Columnas)
{
    // The first column is the reference for the others, so the list must not be empty. Lengths 3
    // and 2 for latitud and longitud give an error naming both columns with their lengths; columns
    // that all have length 0 are accepted and return 0.
    const auto& [primero, referencia] = *Columnas.begin();
    for (const auto& [nombre, columna] : Columnas) {
        if (columna->size() != referencia->size()) {
            throw py::value_error("los arreglos deben tener la misma longitud: " + Citado(primero) + " tiene " +
                                  std::to_string(referencia->size()) + " y " + Citado(nombre) + " tiene " +
                                  std::to_string(columna->size()));
        }
    }
    return static_cast<std::size_t>(referencia->size());
}

// A Python integer (int or a numpy integer, not a bool); values beyond
// 64 bits come back as the nearest limit.
std::optional<long long> Entero(py::handle Objeto)
{
    // In Python bool is a subclass of int, so without the first test True would be taken for
    // direction 1 or for one thread. A float such as 18.0 has no __index__ and is not an integer
    // here either. The empty result lets each caller raise TypeError in its own words.
    if (py::isinstance<py::bool_>(Objeto) || PyIndex_Check(Objeto.ptr()) == 0) {
        return std::nullopt;
    }
    const auto indice = py::reinterpret_steal<py::object>(PyNumber_Index(Objeto.ptr()));
    // An object's __index__ may itself raise; that exception is passed on unchanged.
    if (!indice) {
        throw py::error_already_set();
    }
    int desborde = 0;
    const long long valor = PyLong_AsLongLongAndOverflow(indice.ptr(), &desborde);
    // On overflow the call returns -1 and sets no exception, so the flag must be read before the
    // value. 10**30 gives LLONG_MAX, which the range checks of the callers then handle like any
    // other number that is too large.
    if (desborde != 0) {
        return desborde > 0 ? LLONG_MAX : LLONG_MIN;
    }
    return valor;
}

SentidoTransformacion SentidoDeObjeto(py::handle Objeto)
{
    if (py::isinstance<py::str>(Objeto)) {
        // By name alone: a number comes as a Python integer, not as its text.
        const auto nombre = Objeto.cast<std::string>();
        const std::optional<SentidoTransformacion> sentido = SentidoDeNombre(nombre);
        if (!sentido || DatosDeSentido(*sentido).Nombre != nombre) {
            throw py::value_error(RechazoSentido(nombre));
        }
        return *sentido;
    }
    if (const std::optional<long long> numero = Entero(Objeto)) {
        // A number beyond an int is beyond the table too.
        const auto indice = static_cast<int>(std::clamp<long long>(*numero, INT_MIN, INT_MAX));
        if (const std::optional<SentidoTransformacion> sentido = SentidoDeIndice(indice)) {
            return *sentido;
        }
        throw py::value_error(RechazoSentido(std::to_string(*numero)));
    }
    throw py::type_error("el sentido es un número o un nombre: " + SentidosAdmitidos());
}

// The zones a point may be projected into, those of continental Chile, as
// the batch tool's --huso accepts them (the road projects a point outside its
// own zone exactly).
constexpr std::array<std::int16_t, 2> kHusosAdmitidos{18, 19};
// Shared by the TypeError and the ValueError below. It repeats the values of kHusosAdmitidos as
// text, so the two must be changed together.
constexpr const char* kTextoHusos = "18 o 19 (las zonas de Chile continental), o None";

// An empty result means that no zone is forced; it comes only from None, since each unusable value
// throws.
std::optional<std::int16_t> HusoDeObjeto(py::handle Objeto)
{
    if (Objeto.is_none()) {
        return std::nullopt;
    }
    const std::optional<long long> huso = Entero(Objeto);
    if (!huso) {
        throw py::type_error(std::string("el huso es un número entero, ") + kTextoHusos);
    }
    for (const std::int16_t admitido : kHusosAdmitidos) {
        // The comparison is made in 64 bits, and the value returned is the one from the table.
        // Narrowed to 16 bits first, 65554 would become 18 and pass.
        if (*huso == admitido) {
            return admitido;
        }
    }
    throw py::value_error(std::string("el huso debe ser ") + kTextoHusos + "; es " + std::to_string(*huso));
}

// None takes the count from ProcesadoresDisponibles as it is; only a number given by the caller
// goes through the checks and the upper bound below.
unsigned HilosDeObjeto(py::handle Objeto)
{
    if (Objeto.is_none()) {
        return ProcesadoresDisponibles();
    }
    const std::optional<long long> hilos = Entero(Objeto);
    if (!hilos) {
        throw py::type_error("hilos es un número entero mayor que cero, o None (todos los procesadores)");
    }
    // Zero and negative counts must stop before the cast to unsigned, where -1 would become
    // 4294967295. At the other end, 10**30 arrives as LLONG_MAX and is cut to 4096.
    if (*hilos < 1) {
        throw py::value_error("hilos debe ser mayor que cero; es " + std::to_string(*hilos));
    }
    // Each part holds at least kElementosMinimosPorHilo elements, so that no
    // array could keep more threads busy: the bound keeps a mistaken count
    // from starting them.
    return static_cast<unsigned>(std::min<long long>(*hilos, 4096));
}

// A column of texts: an object array of str, one object per distinct text of
// a part, every element set here (numpy hands an object array out zeroed,
// and no element stays so).
py::array ColumnaTextos(std::size_t Elementos, const std::vector<ParteColumnas>& Partes,
                        const std::uint32_t* Numeros, TablaTextos ParteColumnas::*Tabla)
{
    py::array columna(py::dtype("O"), std::vector<py::ssize_t>{static_cast<py::ssize_t>(Elementos)});
    auto* const datos = static_cast<PyObject**>(columna.mutable_data());
    for (const ParteColumnas& parte : Partes) {
        std::vector<py::str> textos;
        for (const std::string& texto : (parte.*Tabla).Textos()) {
            textos.emplace_back(texto);
        }
        std::vector<PyObject*> objetos;
        objetos.reserve(textos.size());
        for (const py::str& texto : textos) {
            objetos.push_back(texto.ptr());
        }
        if (parte.Desde == parte.Hasta) {
            continue;
        }
        // Most often every element of a part has one text (no message, one
        // band): told by a pass that has no branch an element, then the
        // column filled with it, its references counted in one loop over
        // the same object.
        const std::uint32_t primero = Numeros[parte.Desde];
        std::uint32_t otros = 0;
        for (std::size_t i = parte.Desde; i < parte.Hasta; ++i) {
            otros |= Numeros[i] ^ primero;
        }
        if (otros == 0) {
            PyObject* const texto = objetos[primero];
            std::fill(datos + parte.Desde, datos + parte.Hasta, texto);
            for (std::size_t i = parte.Desde; i < parte.Hasta; ++i) {
                Py_INCREF(texto);
            }
            continue;
        }
        for (std::size_t i = parte.Desde; i < parte.Hasta; ++i) {
            PyObject* const texto = objetos[Numeros[i]];
            Py_INCREF(texto);
            datos[i] = texto;
        }
    }
    return columna;
}

template <class Entrada>
py::dict Transformar(py::handle Sentido, py::handle Huso, py::handle Hilos, std::size_t Elementos,
                     const Entrada& Columnas)
{
    const OpcionesColumnas opciones{SentidoDeObjeto(Sentido), HusoDeObjeto(Huso), HilosDeObjeto(Hilos)};
    const auto n = static_cast<py::ssize_t>(Elementos);
    py::array_t<double> latitud(n);
    py::array_t<double> longitud(n);
    py::array_t<std::int16_t> zona(n);
    py::array_t<double> norte(n);
    py::array_t<double> este(n);
    py::array_t<std::int8_t> estado(n);
    py::array_t<std::int32_t> operacion(n);
    // Every element's numbers are set by the loop: no fill beforehand.
    const auto mensajes = std::make_unique_for_overwrite<std::uint32_t[]>(Elementos);
    const auto bandas = std::make_unique_for_overwrite<std::uint32_t[]>(Elementos);
    const ColumnasResultado salida{latitud.mutable_data(), longitud.mutable_data(), zona.mutable_data(),
                                   norte.mutable_data(),   este.mutable_data(),     estado.mutable_data(),
                                   operacion.mutable_data(), mensajes.get(),        bandas.get()};
    std::vector<ParteColumnas> partes;
    {
        const py::gil_scoped_release sinGil;
        partes = TransformarColumnas(opciones, Elementos, Columnas, salida);
    }
    py::dict resultado;
    resultado["latitud"] = latitud;
    resultado["longitud"] = longitud;
    resultado["zona"] = zona;
    resultado["norte"] = norte;
    resultado["este"] = este;
    resultado["mensaje"] = ColumnaTextos(Elementos, partes, mensajes.get(), &ParteColumnas::Mensajes);
    resultado["banda"] = ColumnaTextos(Elementos, partes, bandas.get(), &ParteColumnas::Bandas);
    resultado["operacion_epsg"] = operacion;
    resultado["estado"] = estado;
    return resultado;
}

// The converted columns stay in local variables until Transformar returns: a column that had to be
// cast has no other owner, and the loop reads it through a bare pointer.
py::dict TransformarGd(py::handle Sentido, py::handle Latitud, py::handle Longitud, py::handle Huso,
                       py::handle Hilos)
{
    const ColumnaDoble latitud = ColumnaNumerica(Latitud, "latitud");
    const ColumnaDoble longitud = ColumnaNumerica(Longitud, "longitud");
    const std::size_t n = LongitudComun({{"latitud", &latitud}, {"longitud", &longitud}});
    return Transformar(Sentido, Huso, Hilos, n, ColumnasGradosDecimales{latitud.data(), longitud.data()});
}

py::dict TransformarGms(py::handle Sentido, py::handle LatGrados, py::handle LatMinutos, py::handle LatSegundos,
                        py::handle LonGrados, py::handle LonMinutos, py::handle LonSegundos, py::handle Huso,
                        py::handle Hilos)
{
    // The order of the six fields, latitude before longitude and degrees, minutes, seconds in
    // each, is the order in which their pointers are passed below. Braced initializers run left to
    // right, so the first faulty argument is the one reported.
    const ColumnaDoble campos[6] = {
        ColumnaNumerica(LatGrados, "lat_grados"), ColumnaNumerica(LatMinutos, "lat_minutos"),
        ColumnaNumerica(LatSegundos, "lat_segundos"), ColumnaNumerica(LonGrados, "lon_grados"),
        ColumnaNumerica(LonMinutos, "lon_minutos"), ColumnaNumerica(LonSegundos, "lon_segundos"),
    };
    const std::size_t n = LongitudComun({{"lat_grados", &campos[0]},
                                         {"lat_minutos", &campos[1]},
                                         {"lat_segundos", &campos[2]},
                                         {"lon_grados", &campos[3]},
                                         {"lon_minutos", &campos[4]},
                                         {"lon_segundos", &campos[5]}});
    return Transformar(Sentido, Huso, Hilos, n,
                       ColumnasSexagesimales{{campos[0].data(), campos[1].data(), campos[2].data(), campos[3].data(),
                                              campos[4].data(), campos[5].data()}});
}

// The zone is read as a column of doubles like the others, so a value such as 18.5 is not refused
// here but reaches the loop as it is.
py::dict TransformarUtmPy(py::handle Sentido, py::handle Zona, py::handle Norte, py::handle Este, py::handle Huso,
                          py::handle Hilos)
{
    const ColumnaDoble zona = ColumnaNumerica(Zona, "zona");
    const ColumnaDoble norte = ColumnaNumerica(Norte, "norte");
    const ColumnaDoble este = ColumnaNumerica(Este, "este");
    const std::size_t n = LongitudComun({{"zona", &zona}, {"norte", &norte}, {"este", &este}});
    return Transformar(Sentido, Huso, Hilos, n, ColumnasUtm{zona.data(), norte.data(), este.data()});
}

// What a layer front end needs of a direction: its datums and its bands,
// each as its number (the layer tool's kv_bandas) and its text (the module's
// `banda` column).
py::dict DatosSentidoPy(py::handle Sentido)
{
    const DatosSentido& datos = DatosDeSentido(SentidoDeObjeto(Sentido));
    py::list bandas;
    for (const BandaTraslacion& banda : BandasTraslacion(datos.Sentido)) {
        bandas.append(py::make_tuple(banda.Numero, TextoBanda(banda)));
    }
    py::dict resultado;
    resultado["nombre"] = std::string(datos.Nombre);
    resultado["rotulo"] = std::string(datos.Rotulo);
    resultado["datum_origen"] = std::string(datos.DatumOrigen);
    resultado["datum_destino"] = std::string(datos.DatumDestino);
    resultado["bandas"] = py::tuple(bandas);
    return resultado;
}

// The known coordinate systems, each as a tuple (codigo_epsg, datum, forma,
// zona, codigo_geograficas, vigente), forma "geograficas" or "utm".
py::tuple SistemasPy()
{
    py::list sistemas;
    for (const SistemaCoordenadas& sistema : SistemasConocidos()) {
        // Python code reads these tuples by position, so a new field changes what callers unpack.
        sistemas.append(py::make_tuple(sistema.CodigoEpsg, std::string(sistema.Datum),
                                       sistema.Forma == FormaCoordenadas::Geograficas ? "geograficas" : "utm",
                                       sistema.Zona, sistema.CodigoGeograficas, sistema.Vigente));
    }
    return py::tuple(sistemas);
}

// The part of every docstring that tells what comes back.
constexpr const char* kDocResultado = R"(
    huso: fuerza la zona UTM de los resultados, 18 o 19; None, la de cada punto.
    hilos: los hilos que transforman; None, todos los procesadores.

Devuelve un dict de arreglos de numpy de la misma longitud que la entrada,
con los nombres de las columnas del CSV de kestrova-lote:
    latitud, longitud   float64, grados decimales con signo (negativos al sur
                        y al oeste), en el datum de destino; NaN si se rechazó
    zona                int16, zona UTM; 0 si se rechazó
    norte, este         float64, metros en el elipsoide de destino; NaN si se
                        rechazó
    mensaje             object (str), el motivo del rechazo; "" si se
                        transformó
    banda               object (str), la banda de latitud de los parámetros,
                        p. ej. "26-36"; "" si no la hay
    operacion_epsg      int32, el código de la operación EPSG que registra las
                        mismas traslaciones donde el punto cae en su área de
                        uso; 0 fuera de ella
    estado              int8, TRANSFORMADO (0), SIN_GRADOS (1) o RECHAZADO (2)

Los números son los mismos, bit a bit, que kestrova-lote --csv escribe antes
de redondearlos. Un arreglo que no es de números o no tiene una dimensión, o
arreglos de longitudes distintas, dan TypeError o ValueError; un valor fuera
de rango, NaN o infinito solo rechaza su elemento.)";

}  // namespace

// Runs when the module is first imported; an exception thrown here makes the import fail. The
// constants come from the same tables that check the arguments, so what Python code reads agrees
// with what the functions accept.
PYBIND11_MODULE(_kestrova, modulo)
{
    modulo.doc() = "Kestrova: cambio de datum entre PSAD-56, SAD-69 y SIRGAS en Chile continental, "
                   "sobre arreglos de numpy.";
    modulo.attr("__version__") = std::string(kVersionKestrova);
    // The casts give Python plain integers, comparable with the estado column. The enum itself is
    // not registered with pybind11 and could not be converted.
    modulo.attr("TRANSFORMADO") = static_cast<int>(EstadoElemento::Transformado);
    modulo.attr("SIN_GRADOS") = static_cast<int>(EstadoElemento::SinGrados);
    modulo.attr("RECHAZADO") = static_cast<int>(EstadoElemento::Rechazado);
    // The names stand in the order of the state numbers, so that ESTADOS[2] is "rechazado"; a new
    // state must keep that match.
    modulo.attr("ESTADOS") = py::make_tuple("transformado", "sin_grados", "rechazado");
    py::list sentidos;
    // The order of kSentidos is kept, so a name's index in SENTIDOS is also the number that
    // SentidoDeObjeto accepts for it.
    for (const DatosSentido& datos : kSentidos) {
        sentidos.append(std::string(datos.Nombre));
    }
    modulo.attr("SENTIDOS") = py::tuple(sentidos);
    py::list husos;
    for (const std::int16_t huso : kHusosAdmitidos) {
        husos.append(huso);
    }
    modulo.attr("HUSOS") = py::tuple(husos);

    // Each docstring begins with its signature in the form that inspect reads
    // (the argument types are those of the stubs, _kestrova.pyi).
    py::options opciones;
    // Otherwise pybind11 would put a signature of its own before the text. The setting lasts as
    // long as opciones lives, so it has to come before the definitions and stay in scope until the
    // last one.
    opciones.disable_function_signatures();

    const std::string docGd = std::string(R"(transformar_gd(sentido, latitud, longitud, huso=None, hilos=None)
--

Transforma puntos en grados decimales, como kestrova-lote --entrada gd.

    sentido: 0 a 3, o el nombre del sentido (SENTIDOS: "sirgas-psad56", ...).
    latitud, longitud: grados decimales con signo, negativos al sur y al oeste.)") + kDocResultado;
    // The names and defaults given here are what Python really applies; the signature in the
    // docstring is only text and must be kept equal by hand. pybind11 copies the docstring, so the
    // local string may end with this function.
    modulo.def("transformar_gd", &TransformarGd, docGd.c_str(), "sentido"_a, "latitud"_a, "longitud"_a,
               "huso"_a = py::none(), "hilos"_a = py::none());

    // The signature is joined from ordinary literals because a line break inside a raw string
    // would become part of it. The raw string then opens with the line break that puts the two
    // dashes on their own line.
    const std::string docGms = std::string("transformar_gms(sentido, lat_grados, lat_minutos, lat_segundos, "
                                           "lon_grados, lon_minutos, lon_segundos, huso=None, hilos=None)") +
                               R"(
--

Transforma puntos en grados, minutos y segundos, como la ventana.

    sentido: 0 a 3, o el nombre del sentido (SENTIDOS: "sirgas-psad56", ...).
    lat_grados, lat_minutos, lat_segundos: la latitud sur, positiva.
    lon_grados, lon_minutos, lon_segundos: la longitud oeste, positiva.
    Grados y minutos deben ser números enteros; los segundos se toman en
    precisión simple, como la ventana. Se aplican los rangos de la ventana.)" + kDocResultado;
    modulo.def("transformar_gms", &TransformarGms, docGms.c_str(), "sentido"_a, "lat_grados"_a, "lat_minutos"_a,
               "lat_segundos"_a, "lon_grados"_a, "lon_minutos"_a, "lon_segundos"_a, "huso"_a = py::none(),
               "hilos"_a = py::none());

    const std::string docUtm = std::string(R"(transformar_utm(sentido, zona, norte, este, huso=None, hilos=None)
--

Transforma puntos en coordenadas UTM, como kestrova-lote --entrada utm.

    sentido: 0 a 3, o el nombre del sentido (SENTIDOS: "sirgas-psad56", ...).
    zona: la zona UTM de cada punto (un número entero), hemisferio sur.
    norte, este: metros en el elipsoide de origen.)") + kDocResultado;
    // The three coordinates are all arrays of numbers, so arguments in the wrong order would not
    // raise an error by their type; the order here must follow the parameters of TransformarUtmPy.
    modulo.def("transformar_utm", &TransformarUtmPy, docUtm.c_str(), "sentido"_a, "zona"_a, "norte"_a, "este"_a,
               "huso"_a = py::none(), "hilos"_a = py::none());

    // For the layer front end of the package (kestrova.capas): the data and
    // texts the layer tool gives its features.
    modulo.attr("SISTEMAS") = SistemasPy();
    modulo.attr("SIRGAS_DESTINO") = kSirgasDestino;
    modulo.def("datos_sentido", &DatosSentidoPy,
               "datos_sentido(sentido)\n--\n\nEl nombre, el rótulo de la ventana, los datums de origen y de destino y las bandas "
               "(número, texto) del sentido.",
               "sentido"_a);
    modulo.def(
        "sistemas_de_datum", [](std::string_view Datum) { return SistemasDeDatum(Datum); },
        "sistemas_de_datum(datum)\n--\n\nLos sistemas EPSG vigentes del datum: \"EPSG:4248, EPSG:24878 o "
        "EPSG:24879\".",
        "datum"_a);
    modulo.def(
        "sistema_de",
        [](std::string_view Datum, std::string_view Forma, std::int16_t Zona, int CodigoGeograficas) -> py::object {
            const SistemaCoordenadas* sistema =
                SistemaDe(Datum, Forma == "utm" ? FormaCoordenadas::Utm : FormaCoordenadas::Geograficas, Zona,
                          CodigoGeograficas);
            return sistema != nullptr ? py::object(py::int_(sistema->CodigoEpsg)) : py::object(py::none());
        },
        "sistema_de(datum, forma, zona, codigo_geograficas=0)\n--\n\nEl código EPSG del sistema vigente del datum "
        "en esa forma (\"geograficas\" o \"utm\", de la zona dada), de la realización cuyo sistema geográfico es "
        "codigo_geograficas (0: la del datum; para SIRGAS, SIRGAS-Chile 2002); None si no lo hay.",
        "datum"_a, "forma"_a, "zona"_a, "codigo_geograficas"_a = 0);
    modulo.def(
        "aviso_bandas_distintas", [](std::string_view Bandas) { return AvisoBandasDistintas(Bandas); },
        "aviso_bandas_distintas(bandas)\n--\n\nEl aviso de una entidad cuyos vértices tomaron bandas distintas "
        "(\"2,3\").",
        "bandas"_a);
    modulo.def(
        "motivo_vertice",
        [](std::uint64_t Orden, double Primera, double Segunda, std::string_view Mensaje) {
            return MotivoVertice(Orden, Primera, Segunda, Mensaje);
        },
        "motivo_vertice(orden, primera, segunda, mensaje)\n--\n\nEl motivo del rechazo de una entidad por su "
        "vértice número orden (desde 1), de coordenadas primera (longitud o este) y segunda.",
        "orden"_a, "primera"_a, "segunda"_a, "mensaje"_a);
    RegistrarTablasLote(modulo);
#ifdef KESTROVA_CAPAS
    RegistrarCapas(modulo);
#endif
}
