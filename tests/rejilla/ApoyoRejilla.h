// What the tests of the grid tool share: a fresh directory per test, PROJ
// and the programs pointed at the grids made by the build, commands run
// through the shell, the road's result for a point, and distances on the
// ground.
#pragma once

#include "ParametrosTransformacion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kestrova::prueba {

namespace fs = std::filesystem;

// PROJ_DATA for this process and the commands it starts: the build's grids
// first, then PROJ's own directory; GDAL's drivers registered.
class EntornoRejilla : public ::testing::Environment {
public:
    void SetUp() override;
};

struct Ejecucion {
    int Estado = -1;
    std::string Salida;
    std::string Errores;
};

// Runs `Orden` through /bin/sh in `Directorio`, with the programs of the
// build first on PATH and no standard input.
Ejecucion Ejecutar(const std::string& Orden, const fs::path& Directorio);

// A fresh, empty directory named after the running test.
fs::path DirectorioDeLaPrueba();

// The files in `Directorio`, by name.
std::vector<std::string> Archivos(const fs::path& Directorio);

// A position in signed decimal degrees, latitude and longitude.
struct Posicion {
    double Latitud = 0.0;
    double Longitud = 0.0;
};

// What the road gives for the position (signed degrees, south and west
// negative): the shifted position, or none where it refuses the point.
std::optional<Posicion> PosicionDelCamino(SentidoTransformacion Sentido, const Posicion& Origen);

// The same point projected by the road into UTM zone `Zona` of the target
// datum: northing and easting, metres.
struct PuntoUtm {
    double Norte = 0.0;
    double Este = 0.0;
};
std::optional<PuntoUtm> UtmDelCamino(SentidoTransformacion Sentido, const Posicion& Origen, std::int16_t Zona);

// The distance on the ground between two nearby positions, in millimetres.
double DistanciaMm(const Posicion& Una, const Posicion& Otra);

// Degrees of latitude, and of longitude at `Latitud`, in `Metros`.
double GradosLatitud(double Metros);
double GradosLongitud(double Metros, double Latitud);

// The positions that every check runs: random ones in every band of the
// direction over the window's longitudes, and for every limit of a band
// (inner and outer, in latitude and in longitude) the points on it and 1 mm,
// 1 cm and 1 m either side of it, and 1e-9 degrees either side of the
// latitude limits.
std::vector<Posicion> PosicionesDePrueba(SentidoTransformacion Sentido, int PorBanda);

// The tolerance of every comparison with the road, on the ground.
inline constexpr double kToleranciaMm = 0.5;

}  // namespace kestrova::prueba
