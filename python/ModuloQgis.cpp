// kestrova._qgis: the feature loop of the QGIS plugin's "Transformar capa",
// compiled on QGIS's own library, for the layers where a loop in Python
// would take longer than QGIS's "Reproject layer" takes for the whole run.
//
// The plugin hands over the addresses of its Processing objects (sip's
// unwrapinstance): the source, the output and refused sinks, and the
// feedback. Each feature's geometry goes through the same shift as the
// pure-Python path (GeometriasWkb), its attributes are kept, and kv_bandas
// and kv_aviso added; the progress bar is fed and Cancel read per batch of
// features, the geometries of a batch shifted on several threads.
#include "GeometriasWkb.h"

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
#include <cstdint>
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

// What the shift made of one feature's geometry, before it is written.
struct GeometriaTrasladada {
    DesenlaceGeometria Desenlace;
    bool Punto = false;  // a point shifted in place: X and Y
    double X = 0.0;
    double Y = 0.0;
    std::vector<unsigned char> Wkb;  // any other geometry, shifted
};

// A point (of any dimension) is shifted in place, as GDAL shifts one,
// without going through WKB; any other geometry through its WKB.
void Trasladar(TrasladoGeometrias& Traslado, const QgsFeature& Entidad, GeometriaTrasladada& Trasladada)
{
    Trasladada.Punto = false;
    Trasladada.Wkb.clear();
    if (!Entidad.hasGeometry()) {
        Trasladada.Desenlace = DesenlaceGeometria();
        return;
    }
    const QgsGeometry geometria = Entidad.geometry();
    const auto* punto = qgsgeometry_cast<const QgsPoint*>(geometria.constGet());
    if (punto != nullptr && !punto->isEmpty()) {
        Trasladada.Punto = true;
        Trasladada.X = punto->x();
        Trasladada.Y = punto->y();
        Traslado.TrasladarPunto(Trasladada.X, Trasladada.Y, Trasladada.Desenlace);
        return;
    }
    const QByteArray original = geometria.asWkb();
    Traslado.Trasladar(reinterpret_cast<const unsigned char*>(original.constData()),
                       static_cast<std::size_t>(original.size()), Trasladada.Desenlace, Trasladada.Wkb);
}

// The geometries of a batch, spread over the threads (feature i on thread
// i mod the threads), each with its own copy of the shift.
void TrasladarLote(std::vector<TrasladoGeometrias>& Traslados, const std::vector<QgsFeature>& Lote,
                   std::vector<GeometriaTrasladada>& Trasladadas)
{
    const std::size_t hilos = Traslados.size();
    const auto trabajar = [&](std::size_t hilo) {
        const SilencioGdal silencio;
        for (std::size_t i = hilo; i < Lote.size(); i += hilos) {
            Trasladar(Traslados[hilo], Lote[i], Trasladadas[i]);
        }
    };
    std::vector<std::thread> otros;
    for (std::size_t hilo = 1; hilo < hilos; ++hilo) {
        otros.emplace_back(trabajar, hilo);
    }
    trabajar(0);
    for (std::thread& otro : otros) {
        otro.join();
    }
}

py::dict TransformarCapa(std::uintptr_t Fuente, std::uintptr_t Salida, std::uintptr_t Rechazados,
                         std::uintptr_t Feedback, int Sentido, int Origen, int Destino,
                         const std::vector<int>& Conservados, const std::string& Nombre, unsigned Hilos)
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
    std::vector<TrasladoGeometrias> traslados(std::clamp(Hilos, 1u, kHilosMaximos), traslado);
    const QString nombre = Texto(Nombre);
    const long long total = fuente->featureCount();
    long long entidades = 0;
    long long rechazadas = 0;
    bool cancelado = false;
    std::string fallo;
    {
        const py::gil_scoped_release sinGil;
        QgsFeatureIterator iterador = fuente->getFeatures();
        TextosRepetidos textos;
        std::vector<QgsFeature> lote(kEntidadesPorLote);
        std::vector<GeometriaTrasladada> trasladadas(kEntidadesPorLote);
        bool quedan = true;
        while (quedan && fallo.empty()) {
            std::size_t leidas = 0;
            while (leidas < lote.size() && (quedan = iterador.nextFeature(lote[leidas]))) {
                ++leidas;
            }
            lote.resize(leidas);
            TrasladarLote(traslados, lote, trasladadas);
            for (std::size_t i = 0; i < leidas && fallo.empty(); ++i) {
                QgsFeature& entidad = lote[i];
                GeometriaTrasladada& trasladada = trasladadas[i];
                const DesenlaceGeometria& desenlace = trasladada.Desenlace;
                QgsAttributes atributos = entidad.attributes();
                if (!Conservados.empty()) {
                    QgsAttributes elegidos;
                    elegidos.reserve(static_cast<int>(Conservados.size()) + 2);
                    for (const int indice : Conservados) {
                        elegidos.append(atributos.value(indice));
                    }
                    atributos = elegidos;
                }
                const bool rechazada = !desenlace.Motivo.empty();
                atributos.append(textos.De(rechazada ? std::string() : desenlace.Bandas));
                atributos.append(rechazada ? Texto(desenlace.Motivo) : textos.De(desenlace.Aviso));
                entidad.setAttributes(atributos);
                if (rechazada) {
                    ++rechazadas;
                    if (feedback != nullptr && rechazadas <= kRechazosNombrados) {
                        feedback->pushWarning(QStringLiteral("capa «%1», FID %2: rechazada, %3")
                                                  .arg(nombre)
                                                  .arg(entidad.id())
                                                  .arg(Texto(desenlace.Motivo)));
                    }
                    if (rechazados != nullptr && !rechazados->addFeature(entidad, QgsFeatureSink::FastInsert)) {
                        fallo = "no se pueden escribir las entidades rechazadas de la capa «" + Nombre + "»";
                    }
                    continue;
                }
                if (trasladada.Punto) {
                    QgsGeometry geometria = entidad.geometry();
                    auto* punto = qgsgeometry_cast<QgsPoint*>(geometria.get());
                    punto->setX(trasladada.X);
                    punto->setY(trasladada.Y);
                    entidad.setGeometry(geometria);
                } else if (!trasladada.Wkb.empty()) {
                    QgsGeometry geometria;
                    geometria.fromWkb(QByteArray(reinterpret_cast<const char*>(trasladada.Wkb.data()),
                                                 static_cast<int>(trasladada.Wkb.size())));
                    entidad.setGeometry(geometria);
                }
                if (!salida->addFeature(entidad, QgsFeatureSink::FastInsert)) {
                    fallo = "no se pueden escribir las entidades de la capa «" + Nombre + "»";
                }
            }
            entidades += static_cast<long long>(leidas);
            lote.resize(kEntidadesPorLote);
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
        for (const TrasladoGeometrias& suyo : traslados) {
            vertices += suyo.VerticesPorBanda()[banda];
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
               "feedback"_a, "sentido"_a, "origen"_a, "destino"_a, "conservados"_a, "nombre"_a,
               "hilos"_a = std::thread::hardware_concurrency(),
               "Transforma las entidades de la fuente (QgsFeatureSource*) a la salida (QgsFeatureSink*), las "
               "rechazadas a rechazados (0: ninguna salida), con el avance en feedback "
               "(QgsProcessingFeedback*, 0: ninguno); las direcciones son las de sip.unwrapinstance. "
               "conservados: los índices de los atributos que se copian (vacía: todos); hilos: los que trasladan "
               "las geometrías de cada lote (a lo sumo 4). Devuelve un dict con "
               "entidades, rechazadas, vertices_por_banda y cancelado.");
}
