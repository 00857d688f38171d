// Runs TransformacionVertices on the benchmark's points, for callgrind to
// count the instructions of one transformation:
//   valgrind --tool=callgrind --toggle-collect='kestrova::TransformacionVertices*' kestrova_banco_una N
// counts only inside the request; the count over N is the figure per point.
#include "Puntos.h"
#include "TransformacionVertices.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    using namespace kestrova;
    const std::size_t cuantos = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1000;
    const std::vector<banco::PuntoBanco> puntos = banco::GenerarPuntos(cuantos);
    const DatosSentido& datos = DatosDeSentido(banco::kSentido);
    double suma = 0.0;
    for (const banco::PuntoBanco& punto : puntos) {
        suma += TransformacionVertices(banco::kSentido, datos.DatumOrigen, datos.DatumDestino, punto.Latitud,
                                       punto.Longitud)
                    .Norte;
    }
    std::printf("%zu puntos, suma de los nortes %.3f\n", cuantos, suma);
    return 0;
}
