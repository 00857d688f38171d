// Writes the benchmark's points in the two forms the compared programs read:
//   puntos.txt  the batch tool's lines: latitude and longitude in degrees,
//               minutes and seconds, south and west positive
//   puntos.cct  cct's lines: longitude and latitude in decimal degrees, west
//               and south negative (the core's own decimal values, in full)
//   tuberia.txt the equivalent PROJ pipeline
//
//   kestrova_banco_puntos CUANTOS DIRECTORIO
#include "Puntos.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    using namespace kestrova;
    if (argc != 3) {
        std::fprintf(stderr, "uso: %s CUANTOS DIRECTORIO\n", argv[0]);
        return 2;
    }
    const std::size_t cuantos = std::strtoull(argv[1], nullptr, 10);
    const std::string directorio = argv[2];
    std::ofstream lote(directorio + "/puntos.txt", std::ios::binary);
    std::ofstream cct(directorio + "/puntos.cct", std::ios::binary);
    char linea[128];
    for (const banco::PuntoBanco& punto : banco::GenerarPuntos(cuantos)) {
        lote << punto.Texto << '\n';
        std::snprintf(linea, sizeof linea, "%.17g %.17g\n", -GradosDecimales(punto.Longitud),
                      -GradosDecimales(punto.Latitud));
        cct << linea;
    }
    std::ofstream(directorio + "/tuberia.txt") << banco::TuberiaProj() << '\n';
    return 0;
}
