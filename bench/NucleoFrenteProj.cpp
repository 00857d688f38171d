// The transformation core alone against PROJ on the same points: one
// TransformacionVertices per point (sexagesimal input to UTM result), and
// proj_trans_generic on the equivalent pipeline over arrays of the same
// points (already in radians, as PROJ takes them). Beside them, the core's
// other entries on the same points: the decimal-degree request, the request
// prepared once for the whole batch (sexagesimal and decimal), the grid
// inverse of the results, and the exact transverse Mercator beside the
// core's projection.
#include "InversaUtm.h"
#include "MercatorTransversaExacta.h"
#include "Puntos.h"
#include "TransformacionVertices.h"

#include <benchmark/benchmark.h>
#include <proj.h>

#include <cmath>
#include <vector>

namespace {

using namespace kestrova;

constexpr std::size_t kPuntos = 100000;

const std::vector<banco::PuntoBanco>& Puntos()
{
    static const std::vector<banco::PuntoBanco> puntos = banco::GenerarPuntos(kPuntos);
    return puntos;
}

void BM_TransformacionVertices(benchmark::State& estado)
{
    const std::vector<banco::PuntoBanco>& puntos = Puntos();
    const DatosSentido& datos = DatosDeSentido(banco::kSentido);
    std::size_t i = 0;
    for (auto _ : estado) {
        const banco::PuntoBanco& punto = puntos[i];
        i = i + 1 == puntos.size() ? 0 : i + 1;
        const ResultadoTransformacion resultado =
            TransformacionVertices(banco::kSentido, datos.DatumOrigen, datos.DatumDestino, punto.Latitud,
                                   punto.Longitud);
        benchmark::DoNotOptimize(resultado.Norte);
        benchmark::DoNotOptimize(resultado.Este);
    }
    estado.SetItemsProcessed(static_cast<std::int64_t>(estado.iterations()));
}
BENCHMARK(BM_TransformacionVertices);

const std::vector<std::pair<double, double>>& PuntosDecimales()
{
    static const std::vector<std::pair<double, double>> decimales = [] {
        std::vector<std::pair<double, double>> v;
        for (const banco::PuntoBanco& punto : Puntos()) {
            v.emplace_back(GradosDecimales(punto.Latitud), GradosDecimales(punto.Longitud));
        }
        return v;
    }();
    return decimales;
}

void BM_TransformacionGradosDecimales(benchmark::State& estado)
{
    const std::vector<std::pair<double, double>>& puntos = PuntosDecimales();
    const DatosSentido& datos = DatosDeSentido(banco::kSentido);
    std::size_t i = 0;
    for (auto _ : estado) {
        const auto& [latitud, longitud] = puntos[i];
        i = i + 1 == puntos.size() ? 0 : i + 1;
        const ResultadoTransformacion resultado =
            TransformacionGradosDecimales(banco::kSentido, datos.DatumOrigen, datos.DatumDestino, latitud, longitud);
        benchmark::DoNotOptimize(resultado.Norte);
        benchmark::DoNotOptimize(resultado.Este);
    }
    estado.SetItemsProcessed(static_cast<std::int64_t>(estado.iterations()));
}
BENCHMARK(BM_TransformacionGradosDecimales);

void BM_TransformacionPreparada(benchmark::State& estado)
{
    const std::vector<banco::PuntoBanco>& puntos = Puntos();
    const DatosSentido& datos = DatosDeSentido(banco::kSentido);
    const TransformacionPreparada preparada(banco::kSentido, datos.DatumOrigen, datos.DatumDestino);
    std::size_t i = 0;
    for (auto _ : estado) {
        const banco::PuntoBanco& punto = puntos[i];
        i = i + 1 == puntos.size() ? 0 : i + 1;
        const ResultadoTransformacion resultado = preparada.Transforma(punto.Latitud, punto.Longitud);
        benchmark::DoNotOptimize(resultado.Norte);
        benchmark::DoNotOptimize(resultado.Este);
    }
    estado.SetItemsProcessed(static_cast<std::int64_t>(estado.iterations()));
}
BENCHMARK(BM_TransformacionPreparada);

void BM_TransformacionPreparadaDecimal(benchmark::State& estado)
{
    const std::vector<std::pair<double, double>>& puntos = PuntosDecimales();
    const DatosSentido& datos = DatosDeSentido(banco::kSentido);
    const TransformacionPreparada preparada(banco::kSentido, datos.DatumOrigen, datos.DatumDestino);
    std::size_t i = 0;
    for (auto _ : estado) {
        const auto& [latitud, longitud] = puntos[i];
        i = i + 1 == puntos.size() ? 0 : i + 1;
        const ResultadoTransformacion resultado = preparada.Transforma(latitud, longitud);
        benchmark::DoNotOptimize(resultado.Norte);
        benchmark::DoNotOptimize(resultado.Este);
    }
    estado.SetItemsProcessed(static_cast<std::int64_t>(estado.iterations()));
}
BENCHMARK(BM_TransformacionPreparadaDecimal);

// The transformed points, their positions and grid coordinates on the target
// ellipsoid.
const std::vector<ResultadoTransformacion>& Rejilla()
{
    static const std::vector<ResultadoTransformacion> rejilla = [] {
        const DatosSentido& datos = DatosDeSentido(banco::kSentido);
        std::vector<ResultadoTransformacion> v;
        for (const banco::PuntoBanco& punto : Puntos()) {
            v.push_back(TransformacionVertices(banco::kSentido, datos.DatumOrigen, datos.DatumDestino, punto.Latitud,
                                               punto.Longitud));
        }
        return v;
    }();
    return rejilla;
}

Elipsoide ElipsoideDestino()
{
    Elipsoide destino;
    ParametrosElipsoide(DatosDeSentido(banco::kSentido).DatumDestino, destino);
    return destino;
}

// One routine of the grid over the transformed points, by `calcular(punto)`.
template <typename Calculo>
void SobreLaRejilla(benchmark::State& estado, Calculo calcular)
{
    const std::vector<ResultadoTransformacion>& rejilla = Rejilla();
    std::size_t i = 0;
    for (auto _ : estado) {
        const ResultadoTransformacion& r = rejilla[i];
        i = i + 1 == rejilla.size() ? 0 : i + 1;
        const auto resultado = calcular(r);
        benchmark::DoNotOptimize(resultado);
    }
    estado.SetItemsProcessed(static_cast<std::int64_t>(estado.iterations()));
}

void BM_InversaUtm(benchmark::State& estado)
{
    const Elipsoide destino = ElipsoideDestino();
    SobreLaRejilla(estado, [&](const ResultadoTransformacion& r) {
        return InversaUtm(destino.a, destino.e2, r.Zona, r.Norte, r.Este);
    });
}
BENCHMARK(BM_InversaUtm);

// The core's projection and the exact transverse Mercator side by side, on
// prepared ellipsoids, each point in its own zone.
void BM_ProyeccionUtm(benchmark::State& estado)
{
    const Elipsoide destino = ElipsoideDestino();
    const ElipsoideUtm preparado = PrepararElipsoideUtm(destino.a, destino.e2);
    SobreLaRejilla(estado, [&](const ResultadoTransformacion& r) {
        return ProyeccionUtm(preparado, r.Zona, r.LatitudDecimal, r.LongitudDecimal);
    });
}
BENCHMARK(BM_ProyeccionUtm);

// The exact transverse Mercator forward (0) and inverse (1).
void BM_MercatorExacta(benchmark::State& estado)
{
    const Elipsoide destino = ElipsoideDestino();
    const ElipsoideMercatorExacta exacta = PrepararMercatorExacta(destino.a, destino.e2);
    if (estado.range(0) == 0) {
        SobreLaRejilla(estado, [&](const ResultadoTransformacion& r) {
            return ProyeccionUtmExacta(exacta, r.Zona, r.LatitudDecimal, r.LongitudDecimal);
        });
    } else {
        SobreLaRejilla(estado, [&](const ResultadoTransformacion& r) {
            return InversaUtmExacta(exacta, r.Zona, r.Norte, r.Este);
        });
    }
}
BENCHMARK(BM_MercatorExacta)->Arg(0)->Arg(1);

void BM_ProjTransGeneric(benchmark::State& estado)
{
    PJ_CONTEXT* contexto = proj_context_create();
    PJ* tuberia = proj_create(contexto, banco::TuberiaProj().c_str());
    if (tuberia == nullptr) {
        estado.SkipWithError("PROJ no acepta la tubería");
        return;
    }
    const double radian = M_PI / 180.0;
    std::vector<double> x0, y0;
    for (const banco::PuntoBanco& punto : Puntos()) {
        x0.push_back(-GradosDecimales(punto.Longitud) * radian);
        y0.push_back(-GradosDecimales(punto.Latitud) * radian);
    }
    std::vector<double> x, y, z;
    for (auto _ : estado) {
        estado.PauseTiming();
        x = x0;
        y = y0;
        z.assign(x0.size(), 0.0);
        estado.ResumeTiming();
        proj_trans_generic(tuberia, PJ_FWD, x.data(), sizeof(double), x.size(), y.data(), sizeof(double), y.size(),
                           z.data(), sizeof(double), z.size(), nullptr, 0, 0);
        benchmark::DoNotOptimize(x.data());
        benchmark::DoNotOptimize(y.data());
    }
    estado.SetItemsProcessed(estado.iterations() * static_cast<std::int64_t>(x0.size()));
    proj_destroy(tuberia);
    proj_context_destroy(contexto);
}
BENCHMARK(BM_ProjTransGeneric)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
