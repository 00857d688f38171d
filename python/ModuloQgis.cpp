// kestrova._qgis: the feature loop of the QGIS plugin's "Transformar capa",
// compiled on QGIS's own library, for the layers where a loop in Python
// would take longer than QGIS's "Reproject layer" takes for the whole run.
//
// The plugin hands over the addresses of its Processing objects (sip's
// unwrapinstance): the source, the output and refused sinks, and the
// feedback. Each feature's geometry goes through the same shift as the
// pure-Python path (GeometriasWkb), its attributes are kept, and kv_bandas
// and kv_aviso added; the progress bar is fed and Cancel read per batch of
// features, the geometries of a batch shifted on several threads while the
// batch before it is written and the one after it read.
#include "EnHilos.h"
#include "GeometriasWkb.h"
#include "ReglasCapa.h"

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <qgsfeature.h>
#include <qgsfeatureiterator.h>
#include <qgsfeaturesource.h>
#include <qgsfeaturesink.h>
#include <qgsgeometry.h>
#include <qgspoint.h>
#include <qgsprocessingfeedback.h>

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <memory>
#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace py = pybind11;
using namespace pybind11::literals;

namespace kestrova {

namespace {

// Features between two looks at the progress bar and at Cancel, as the
// pure-Python path's batches.
constexpr std::size_t kEntidadesPorLote = 4096;
// The threads that shift a batch's geometries, at most: past a few, they
// wait on each other's allocations more than they gain (bench/qgis.sh).
constexpr unsigned kHilosMaximos = 4;
// Refused features named one by one in the log; the rest are counted.
constexpr long long kRechazosNombrados = 50;

// An empty text is an empty string, not a null one, as the pure-Python
// path writes it.
QString Texto(const std::string& Utf8)
{
    return Utf8.empty() ? QStringLiteral("") : QString::fromUtf8(Utf8.data(), static_cast<int>(Utf8.size()));
}

// The few texts of kv_bandas and kv_aviso that millions of features share,
// each made a QString once (Qt's strings share their storage).
class TextosRepetidos {
public:
    const QString& De(const std::string& Utf8)
    {
        auto [posicion, nuevo] = textos_.try_emplace(Utf8);
        if (nuevo) {
            posicion->second = Texto(Utf8);
        }
        return posicion->second;
    }

private:
    std::unordered_map<std::string, QString> textos_;
};

// One feature of a batch, as its thread left it: shifted, with kv_bandas
// and kv_aviso, or refused with its reason (geometry kept).
struct EntidadPreparada {
    QgsFeature* Entidad = nullptr;
    std::string Motivo;  // empty when transformed
};

// What one thread needs to prepare its share of a batch: its own copy of
// the shift and of the repeated texts.
struct Preparacion {
    explicit Preparacion(const TrasladoGeometrias& Suyo) : Traslado(Suyo) {}
    TrasladoGeometrias Traslado;
    TextosRepetidos Textos;
    DesenlaceGeometria Desenlace;
    std::vector<unsigned char> Wkb;
};

// One feature's geometry shifted and its attributes made those of the
// output (all of its own, kv_bandas and kv_aviso). A point (of any
// dimension) is shifted in place, as GDAL shifts one, without going through
// WKB; any other geometry through its WKB.
void Preparar(Preparacion& Suya, EntidadPreparada& Preparada)
{
    QgsFeature& entidad = *Preparada.Entidad;
    DesenlaceGeometria& desenlace = Suya.Desenlace;
    std::unique_ptr<QgsAbstractGeometry> trasladada;
    bool conWkb = false;
    Suya.Wkb.clear();
    if (!entidad.hasGeometry()) {
        desenlace = DesenlaceGeometria();
    } else {
        const QgsGeometry geometria = entidad.geometry();
        const auto* punto = qgsgeometry_cast<const QgsPoint*>(geometria.constGet());
        if (punto != nullptr && !punto->isEmpty()) {
            double x = punto->x();
            double y = punto->y();
            if (Suya.Traslado.TrasladarPunto(x, y, desenlace)) {
                std::unique_ptr<QgsPoint> nuevo(punto->clone());
                nuevo->setX(x);
                nuevo->setY(y);
                trasladada = std::move(nuevo);
            }
        } else {
            const QByteArray original = geometria.asWkb();
            Suya.Traslado.Trasladar(reinterpret_cast<const unsigned char*>(original.constData()),
                                    static_cast<std::size_t>(original.size()), desenlace, Suya.Wkb);
            conWkb = !Suya.Wkb.empty();
        }
    }
    QgsAttributes atributos = entidad.attributes();
    atributos.reserve(atributos.size() + 2);
    Preparada.Motivo = desenlace.Motivo;
    const bool rechazada = !desenlace.Motivo.empty();
    atributos.append(Suya.Textos.De(rechazada ? std::string() : desenlace.Bandas));
    atributos.append(rechazada ? Texto(desenlace.Motivo) : Suya.Textos.De(desenlace.Aviso));
    entidad.setAttributes(atributos);
    if (rechazada) {
        return;
    }
    if (trasladada) {
        entidad.setGeometry(QgsGeometry(std::move(trasladada)));
    } else if (conWkb) {
        QgsGeometry geometria;
        geometria.fromWkb(QByteArray(reinterpret_cast<const char*>(Suya.Wkb.data()), static_cast<int>(Suya.Wkb.size())));
        entidad.setGeometry(geometria);
    }
}

// A batch of features, read into the same objects each time and handed to
// the output as one list when none is refused.
struct LoteLeido {
    LoteLeido()
    {
        Entidades.reserve(static_cast<int>(kEntidadesPorLote));
        for (std::size_t i = 0; i < kEntidadesPorLote; ++i) {
            Entidades.append(QgsFeature());
        }
        Preparadas.reserve(kEntidadesPorLote);
    }
    QgsFeatureList Entidades;
    std::vector<EntidadPreparada> Preparadas;
};

// The next batch of the iterator's features into `Lote` (the list cut to
// those read at the end); false once the iterator has no more.
bool Leer(QgsFeatureIterator& Iterador, LoteLeido& Lote)
{
    Lote.Preparadas.clear();
    for (QgsFeature& entidad : Lote.Entidades) {
        if (!Iterador.nextFeature(entidad)) {
            Lote.Entidades.erase(Lote.Entidades.begin() + static_cast<int>(Lote.Preparadas.size()),
                                 Lote.Entidades.end());
            return false;
        }
        Lote.Preparadas.push_back({&entidad, {}});
    }
    return true;
}

// A thread of the loop: what it throws (a Processing source may throw while
// it is read) is kept in `Fallo`, to be thrown again by the loop.
template <typename Trabajo>
std::thread Hilo(std::exception_ptr& Fallo, Trabajo Hacer)
{
    return std::thread([&Fallo, Hacer]() mutable {
        try {
            Hacer();
        } catch (...) {
            Fallo = std::current_exception();
        }
    });
}

// A thread of the loop joined however the batch ends.
struct Unir {
    std::thread& Hilo;
    ~Unir()
    {
        if (Hilo.joinable()) {
            Hilo.join();
        }
    }
};

// The features of a batch prepared on the threads (feature i on thread i
// mod the threads), each with its own copy of the shift.
void PrepararLote(std::vector<Preparacion>& Preparaciones, std::vector<EntidadPreparada>& Lote)
{
    const std::size_t hilos = Preparaciones.size();
    const auto trabajar = [&](std::size_t hilo) {
        const SilencioGdal silencio;
        for (std::size_t i = hilo; i < Lote.size(); i += hilos) {
            Preparar(Preparaciones[hilo], Lote[i]);
        }
    };
    EnHilos(hilos, trabajar);
}

py::dict TransformarCapa(std::uintptr_t Fuente, std::uintptr_t Salida, std::uintptr_t Rechazados,
                         std::uintptr_t Feedback, int Sentido, int Origen, int Destino,
                         const std::string& Nombre, unsigned Hilos)
{
    auto* fuente = reinterpret_cast<QgsFeatureSource*>(Fuente);
    auto* salida = reinterpret_cast<QgsFeatureSink*>(Salida);
    auto* rechazados = reinterpret_cast<QgsFeatureSink*>(Rechazados);
    auto* feedback = reinterpret_cast<QgsProcessingFeedback*>(Feedback);
    if (fuente == nullptr || salida == nullptr) {
        throw py::value_error("faltan la fuente o la salida");
    }
    // A direction or a system that is not known raises ValueError.
    const TrasladoGeometrias traslado(Sentido, Origen, Destino);
    std::vector<Preparacion> preparaciones(std::clamp(Hilos, 1u, kHilosMaximos), Preparacion(traslado));
    const long long total = fuente->featureCount();
    long long entidades = 0;
    long long rechazadas = 0;
    bool cancelado = false;
    std::string fallo;
    {
        const py::gil_scoped_release sinGil;
        QgsFeatureIterator iterador = fuente->getFeatures();
        // Three batches in flight: this one written while the next is
        // shifted and the one after it read.
        LoteLeido lotes[3];
        bool quedan = Leer(iterador, lotes[0]);
        if (quedan) {
            quedan = Leer(iterador, lotes[1]);
        }
        PrepararLote(preparaciones, lotes[0].Preparadas);
        QgsFeatureList aceptadas;
        QgsFeatureList refusadas;
        std::exception_ptr falloLector;
        std::exception_ptr falloPreparador;
        for (std::size_t actual = 0; !lotes[actual].Preparadas.empty(); actual = (actual + 1) % 3) {
            LoteLeido& lote = lotes[actual];
            LoteLeido& proximo = lotes[(actual + 1) % 3];
            LoteLeido& tercero = lotes[(actual + 2) % 3];
            tercero.Preparadas.clear();
            std::thread lector;
            if (quedan) {
                lector = Hilo(falloLector, [&] { quedan = Leer(iterador, tercero); });
            }
            const Unir unirLector{lector};
            std::thread preparador;
            if (!proximo.Preparadas.empty()) {
                preparador = Hilo(falloPreparador, [&] { PrepararLote(preparaciones, proximo.Preparadas); });
            }
            const Unir unirPreparador{preparador};
            aceptadas.clear();
            refusadas.clear();
            for (const EntidadPreparada& preparada : lote.Preparadas) {
                if (preparada.Motivo.empty()) {
                    continue;
                }
                ++rechazadas;
                if (feedback != nullptr && rechazadas <= kRechazosNombrados) {
                    feedback->pushWarning(
                        Texto(LineaRechazada(Nombre, static_cast<long long>(preparada.Entidad->id()), preparada.Motivo)));
                }
                refusadas.append(*preparada.Entidad);
            }
            if (!refusadas.isEmpty()) {
                for (const EntidadPreparada& preparada : lote.Preparadas) {
                    if (preparada.Motivo.empty()) {
                        aceptadas.append(*preparada.Entidad);
                    }
                }
            }
            QgsFeatureList& escritas = refusadas.isEmpty() ? lote.Entidades : aceptadas;
            if (!escritas.isEmpty() && !salida->addFeatures(escritas, QgsFeatureSink::FastInsert)) {
                fallo = "no se pueden escribir las entidades de la capa «" + Nombre + "»";
                break;
            }
            if (rechazados != nullptr && !refusadas.isEmpty() &&
                !rechazados->addFeatures(refusadas, QgsFeatureSink::FastInsert)) {
                fallo = "no se pueden escribir las entidades rechazadas de la capa «" + Nombre + "»";
                break;
            }
            entidades += static_cast<long long>(lote.Preparadas.size());
            for (std::thread* hilo : {&lector, &preparador}) {
                if (hilo->joinable()) {
                    hilo->join();
                }
            }
            for (const std::exception_ptr& suyo : {falloLector, falloPreparador}) {
                if (suyo) {
                    std::rethrow_exception(suyo);
                }
            }
            if (feedback != nullptr) {
                if (feedback->isCanceled()) {
                    cancelado = true;
                    break;
                }
                if (total > 0) {
                    feedback->setProgress(100.0 * static_cast<double>(entidades) / static_cast<double>(total));
                }
            }
        }
    }
    if (!fallo.empty()) {
        throw std::runtime_error(fallo);
    }
    py::dict porBanda;
    for (std::size_t banda = 0; banda < RegistroEntidad::kBandasMaximas; ++banda) {
        std::uint64_t vertices = 0;
        for (const Preparacion& suya : preparaciones) {
            vertices += suya.Traslado.VerticesPorBanda()[banda];
        }
        if (vertices > 0) {
            porBanda[py::int_(banda)] = vertices;
        }
    }
    return py::dict("entidades"_a = entidades, "rechazadas"_a = rechazadas, "vertices_por_banda"_a = porBanda,
                    "cancelado"_a = cancelado);
}

}  // namespace

}  // namespace kestrova

PYBIND11_MODULE(_qgis, modulo)
{
    modulo.doc() = "El recorrido compilado de las entidades de «Transformar capa», sobre la biblioteca de QGIS.";
    modulo.def("transformar_capa", &kestrova::TransformarCapa, "fuente"_a, "salida"_a, "rechazados"_a,
               "feedback"_a, "sentido"_a, "origen"_a, "destino"_a, "nombre"_a,
               "hilos"_a = std::thread::hardware_concurrency(),
               "Transforma las entidades de la fuente (QgsFeatureSource*) a la salida (QgsFeatureSink*), las "
               "rechazadas a rechazados (0: ninguna salida), con el avance en feedback "
               "(QgsProcessingFeedback*, 0: ninguno); las direcciones son las de sip.unwrapinstance. "
               "Los atributos de cada entidad se copian todos; hilos: los que trasladan "
               "las geometrías de cada lote (a lo sumo 4). Devuelve un dict con "
               "entidades, rechazadas, vertices_por_banda y cancelado.");
}
