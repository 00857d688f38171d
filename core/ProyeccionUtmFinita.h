// ProyeccionUtmFinita: the series of the UTM projection (ProyeccionUtm,
// CalculoVerticesGps.h, whose source file lists the formulas followed and
// the departures from them), inline for the transformation, which projects
// every point of a batch.
#pragma once

#include "ArcoMeridiano.h"
#include "CalculoVerticesGps.h"
#include "CuadriculaUtm.h"
#include "ErrorCalculo.h"

#include <cmath>
#include <cstdint>

namespace kestrova {

// K: the square of sin 1", a fixed value.
inline constexpr double kSenoSegundoCuadrado = 2.350443054e-11;

// ProyeccionUtm for a latitude and a longitude that the caller knows finite
// (the transformation's, which its floors to 16 bits have tested): the same
// operations, and for them the same faults with the same messages, without
// testing the two again. Always inline: a call would cost its saved
// registers and the caller's values stored and loaded again around it.
#if defined(__GNUC__) || defined(__clang__)
[[gnu::always_inline]]
#endif
inline CoordenadasUtm ProyeccionUtmFinita(const ElipsoideUtm& Elipsoide, std::int16_t Zona, double Latitud,
                                          double Longitud)
{
    // The checks of the way, in their order: the arc, the radicand, the
    // cosine as a divisor, the northing and the easting. A point pays for the
    // radicand and for one test of the two results: an arc that is not
    // finite leaves the northing not finite, and so does a cosine of 0 (the
    // tangent infinite against a factor 0); a cosine of a finite latitude is
    // finite. Only a fault then looks for the first check that fails.
    const double pi = 4.0 * std::atan(1.0);
    const double rad = pi / 180.0;
    const double seg = rad / 3600.0;  // one arc second in radians
    const double K = kSenoSegundoCuadrado;

    // Central meridian of the zone, degrees west.
    const double lambda0 = MeridianoCentralUtm(Zona);

    const double a = Elipsoide.a;
    const double e2 = Elipsoide.e2;
    const double ep2 = Elipsoide.ep2;

    const double phi = Latitud * rad;

    // Meridian arc from the equator to the latitude, metres.
    const double S = SerieArcoMeridiano(Elipsoide.Arco, Latitud);

    const double s = std::sin(phi);
    const double c = std::cos(phi);
    const double s2 = s * s;
    const double c2 = c * c;
    const double radicando = 1.0 - e2 * s2;
    if (!(radicando > 0.0)) [[unlikely]] {
        ExigeFinito(S, "el arco de meridiano");
        throw ErrorCalculo("Operación no válida: raíz de un número no positivo en el radio de curvatura");
    }
    const double nu = a / std::sqrt(radicando);  // radius of curvature in the prime vertical
    const double t = s / c;  // c is tested with the results
    const double t2 = t * t;
    const double ep4 = ep2 * ep2;

    // The series as TM 5-241-8 publishes it, for the northern hemisphere,
    // with p the longitude difference in units of 10 000 arc seconds:
    //   N  = (I) + (II) p^2 + (III) p^4 + A6
    //   E' = (IV) p + (V) p^3 + B5          (E' the distance from the meridian)
    //   (I)   = S k0
    //   (II)  = nu sin(phi) cos(phi) sin^2(1") k0 1e8 / 2
    //   (III) = [nu sin(phi) cos^3(phi) sin^4(1") / 24]
    //           [5 - tan^2(phi) + 9 e'^2 cos^2(phi) + 4 e'^4 cos^4(phi)] k0 1e16
    //   A6    = [p^6 nu sin(phi) cos^5(phi) sin^6(1") / 720]
    //           [61 - 58 tan^2(phi) + tan^4(phi) + 270 e'^2 cos^2(phi)
    //            - 330 e'^2 sin^2(phi)] k0 1e24
    //   (IV)  = nu cos(phi) sin(1") k0 1e4
    //   (V)   = [nu cos^3(phi) sin^3(1") / 6] [1 - tan^2(phi) + e'^2 cos^2(phi)] k0 1e12
    //   B5    = [p^5 nu cos^5(phi) sin^5(1") / 120]
    //           [5 - 18 tan^2(phi) + tan^4(phi) + 14 e'^2 cos^2(phi)
    //            - 58 e'^2 sin^2(phi)] k0 1e20
    // with k0 = 0.9996, nu the radius of curvature in the prime vertical, S the
    // meridian arc and e'^2 = e2 / (1 - e2). Below, with p in whole arc
    // seconds, the powers of ten drop out and k0 multiplies each sum once:
    //   N2 = (II) / (k0 1e8), N4 = (III) / (k0 1e16), N6 p^6 = A6 / k0,
    //   E1 = (IV) / (k0 1e4), E3 = (V) / (k0 1e12),   E5 p^5 = B5 / k0,
    //   northing = 10 000 000 - k0 (S + N2 p^2 + N4 p^4 + N6 p^6)   (south)
    //   easting  = 500 000 - k0 (E1 p + E3 p^3 + E5 p^5)   west of the meridian,
    //              500 000 + the same sum                  east of it.
    // The brackets are written with t2 = tan^2 and the common factors drawn
    // out (Q = N2 c^2 K / 12 carries N4 and N6), and the departures listed at
    // the head of this file hold: sin^2 1" is the fixed K and the one odd
    // factor sin 1" is seg, e2 is the stored value, and the northing is counted
    // down from the false northing with p positive west.
    // Series coefficients for a longitude difference in arc seconds.
    const double N2 = nu * s * c * K / 2.0;
    const double Q = N2 * c2 * K / 12.0;
    const double N4 = Q * (5.0 - t2 + 9.0 * ep2 * c2 + 4.0 * ep4 * c2 * c2);
    const double N6 = Q * c2 * K / 30.0 * (61.0 - (58.0 - t2) * t2 + ep2 * (270.0 * c2 - 330.0 * s2));
    const double E1 = nu * c * seg;
    const double E3 = nu * c2 * c * K * seg / 6.0 * (1.0 - t2 + ep2 * c2);
    const double E5 =
        nu * c2 * c2 * c * K * K * seg / 120.0 * (5.0 - (18.0 - t2) * t2 + ep2 * (14.0 * c2 - 58.0 * s2));

    // Longitude difference in arc seconds, positive west of the central meridian.
    const double delta = (Longitud - lambda0) * 3600.0;
    const double p = std::fabs(delta);
    const double p2 = p * p;

    CoordenadasUtm utm;
    utm.Norte = kFalsoNorteUtm - kFactorEscalaUtm * (S + N2 * p2 + N4 * p2 * p2 + N6 * p2 * p2 * p2);
    const double T = kFactorEscalaUtm * (E1 * p + E3 * p2 * p + E5 * p2 * p2 * p);
    // West of the meridian the easting lies below the false easting, east of it
    // above; on the meridian T is 0 and the sum is the false easting (a
    // longitude known finite makes delta a number).
    if (delta > 0.0) {
        utm.Este = kFalsoEsteUtm - T;
    } else {
        utm.Este = kFalsoEsteUtm + T;
    }
    if (!(std::isfinite(utm.Norte) && std::isfinite(utm.Este))) [[unlikely]] {
        ExigeFinito(S, "el arco de meridiano");
        ExigeDivisor(c, "el coseno de la latitud");
        ExigeFinito(utm.Norte, "el norte");
        ExigeFinito(utm.Este, "el este");
    }
    return utm;
}

}  // namespace kestrova
