// The transformation core alone against PROJ on the same points: one
// TransformacionVertices per point (sexagesimal input to UTM result), and
// proj_trans_generic on the equivalent pipeline over arrays of the same
// points (already in radians, as PROJ takes them).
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
