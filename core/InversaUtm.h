// InversaUtm: UTM grid coordinates of the southern hemisphere back to a
// geographic position, the inverse of ProyeccionUtm.
//
// The grid is the calculator's: false northing 10 000 000 m counted down,
// false easting 500 000 m, scale 0.9996 on the central meridian
// (30 - Zona) * 6 + 3 degrees west; an easting below 500 000 lies west of the
// meridian. Latitudes are south and longitudes west, both positive, in
// decimal degrees.
//
// The routine inverts the core's own projection, not an ideal transverse
// Mercator: projecting its result again with ProyeccionUtm gives back the
// northing and easting within ten nanometres, inside the zone and well
// beyond it (tested to 85 degrees of latitude and 15 degrees from the
// central meridian).
#pragma once

#include "CalculoVerticesGps.h"

#include <cstdint>

namespace kestrova {

// A geographic position in decimal degrees, south and west positive.
struct CoordenadasGeograficas {
    double Latitud = 0.0;   // degrees south
    double Longitud = 0.0;  // degrees west
};

// The position that ProyeccionUtm(a, e2, Zona, Latitud, Longitud) carries to
// `Norte` and `Este` (metres), on the ellipsoid of semi-major axis `a`
// (metres) and first eccentricity squared `e2`. Throws ErrorCalculo for a
// zone outside 1 to 60, an input that is not finite, an ellipsoid with a not
// positive or e2 outside [0, 1), and grid coordinates for which the
// corrections do not converge (far outside the zone).
CoordenadasGeograficas InversaUtm(double a, double e2, std::int16_t Zona, double Norte, double Este);

// What the inverse takes of the ellipsoid alone, computed once for any number
// of points on it: the projection's prepared ellipsoid, which the corrections
// run, and the constants of the first estimate, the constant divisions of its
// series as products by their reciprocals (the estimate only starts the
// corrections, whatever its last digit). The same values the routine above
// computes for each point, so that both give the same bits.
struct ElipsoideInversaUtm {
    ElipsoideUtm Proyeccion;  // a, e2 and e'2 of the estimate too
    double grados = 0.0;             // radians to degrees
    double inversaUnoMenosE2 = 0.0;  // 1 / (1 - e2)
    double inversaAk0 = 0.0;         // 1 / (a 0.9996)
    // The rectifying latitude mu = S / (a (1 - e2/4 - 3e2^2/64 - 5e2^3/256)),
    // and the footpoint series' coefficients of sin 2mu to sin 8mu in
    // e1 = (1 - sqrt(1 - e2)) / (1 + sqrt(1 - e2)).
    double inversaArcoRectificante = 0.0;
    double seno2 = 0.0, seno4 = 0.0, seno6 = 0.0, seno8 = 0.0;
    // The multiples of e'2 in the series' brackets: 9 e'2, 252 e'2, 8 e'2.
    double nueveEp2 = 0.0, doscientosCincuentaDosEp2 = 0.0, ochoEp2 = 0.0;
};

// Throws ErrorCalculo as the routine above does for the ellipsoid.
ElipsoideInversaUtm PrepararInversaUtm(double a, double e2);

// InversaUtm on a prepared ellipsoid; throws ErrorCalculo as the routine
// above does for the zone, the northing and the easting, in that order.
CoordenadasGeograficas InversaUtm(const ElipsoideInversaUtm& Elipsoide, std::int16_t Zona, double Norte, double Este);

}  // namespace kestrova
