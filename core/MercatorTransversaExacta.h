// MercatorTransversaExacta: the transverse Mercator projection on the
// ellipsoid to a few nanometres, for the UTM grid of the southern hemisphere,
// forward and inverse.
//
// The grid is the calculator's (CuadriculaUtm.h): scale 0.9996 on the central
// meridian (30 - Zona) * 6 + 3 degrees west, false easting 500 000 m, the
// northing counted down from 10 000 000 m. Latitudes are south and longitudes
// west, both positive, in decimal degrees; lengths in metres.
//
// Unlike ProyeccionUtm, whose series in the longitude difference loses
// millimetres a few degrees from the central meridian, this projection keeps
// its accuracy far outside the zone: within 5 nm up to 3 900 km from the
// central meridian (Karney 2011), which holds every point of continental Chile
// in zone 18 or 19 alike. It does not give ProyeccionUtm's figures: over 17 to
// 56 degrees south the two differ by up to 0.05 mm within the zone's own 3
// degrees of the meridian, 1.7 mm at 5 degrees, 6 mm at 6 and 0.1 m at 9.
#pragma once

#include "CalculoVerticesGps.h"
#include "InversaUtm.h"

#include <array>
#include <cstdint>

namespace kestrova {

// What the projection takes of the ellipsoid alone, computed once for any
// number of points on it.
struct ElipsoideMercatorExacta {
    double e = 0.0;             // first eccentricity
    double e2 = 0.0;            // first eccentricity squared, as given
    double RadioRectificante = 0.0;  // A = a / (1 + n) (1 + n^2/4 + n^4/64 + n^6/256), metres
    std::array<double, 6> Alfa{};    // Krüger's alpha_1..alpha_6, conformal to rectifying
    std::array<double, 6> Beta{};    // Krüger's beta_1..beta_6, rectifying to conformal
};

// The ellipsoid of semi-major axis `a` (metres) and first eccentricity
// squared `e2`, with the third flattening n = (1 - sqrt(1 - e2)) /
// (1 + sqrt(1 - e2)). Throws ErrorCalculo when either is not finite, a is
// not positive or e2 lies outside [0, 1).
ElipsoideMercatorExacta PrepararMercatorExacta(double a, double e2);

// The grid coordinates of a south latitude and west longitude (decimal
// degrees) in zone `Zona`, which need not be the longitude's own. Throws
// ErrorCalculo for a zone outside 1 to 60, a latitude beyond 90 degrees, a
// longitude 90 degrees or more from the central meridian, or an input that is
// not finite.
CoordenadasUtm ProyeccionUtmExacta(const ElipsoideMercatorExacta& Elipsoide, std::int16_t Zona, double Latitud,
                                   double Longitud);

// The position of grid coordinates of zone `Zona`, the inverse of the above.
// Throws ErrorCalculo for a zone outside 1 to 60 or an input that is not
// finite.
CoordenadasGeograficas InversaUtmExacta(const ElipsoideMercatorExacta& Elipsoide, std::int16_t Zona, double Norte,
                                        double Este);

}  // namespace kestrova
