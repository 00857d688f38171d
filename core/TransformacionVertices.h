// TransformacionVertices: one point carried from its source datum to the
// target datum, and projected to UTM on the target ellipsoid.
//
// The request takes a south latitude and a west longitude in degrees, minutes
// and seconds (positive numbers), shifts the point with the abridged
// Molodensky formulas using the translations of the direction's latitude
// band, and returns the shifted position in sexagesimal form together with
// its UTM zone, northing and easting. Heights play no part.
#pragma once

#include "CalculoVerticesGps.h"
#include "ParametrosTransformacion.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrova {

enum class EstadoTransformacion {
    Calculado,      // the point was shifted and projected
    SinGrados,      // the degrees of the latitude or of the longitude are 0
    SinParametros,  // no band of the direction holds the latitude, or no direction
};

// The outcome of one request. Only Calculado fills the fields after Estado.
// Nothing is rounded for display.
struct ResultadoTransformacion {
    EstadoTransformacion Estado = EstadoTransformacion::SinParametros;
    AnguloSexagesimal LatitudDestino;   // south, positive
    AnguloSexagesimal LongitudDestino;  // west, positive
    std::int16_t Zona = 0;              // UTM zone of the shifted longitude
    double Norte = 0.0;                 // UTM northing on the target ellipsoid, metres
    double Este = 0.0;                  // UTM easting on the target ellipsoid, metres
    std::string Precision;              // accuracy of the shift, " +/-  5.0 m."
    // The shifted position in decimal degrees (south and west positive), the
    // values that LatitudDestino and LongitudDestino are taken from.
    double LatitudDecimal = 0.0;
    double LongitudDecimal = 0.0;
};

// `Sentido` chooses the translations; `DatumOrigen` and `DatumDestino` (the
// names "SIRGAS", "PSAD-56" or "SAD-69") choose the ellipsoids. Throws
// ErrorCalculo for a datum name that is none of the three, and passes on the
// arithmetic faults of the geodetic routines; none arises for the values that
// the input boxes admit.
ResultadoTransformacion TransformacionVertices(std::optional<SentidoTransformacion> Sentido,
                                               std::string_view DatumOrigen, std::string_view DatumDestino,
                                               const AnguloSexagesimal& LatitudOrigen,
                                               const AnguloSexagesimal& LongitudOrigen);

}  // namespace kestrova
