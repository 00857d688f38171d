// The geodetic routines of the calculator.
//
// Formulas followed:
// - Meridian arc: the series in sines of even multiples of the latitude, with
//   coefficients A0..F0 in powers of e2 up to e2^5 (the binomial expansion of
//   the meridian radius of curvature integrated term by term; see
//   ArcoMeridiano.h, which holds the same series).
// - UTM: the classical series of the transverse Mercator projection in powers
//   of the longitude difference p counted in arc seconds, whose coefficients
//   carry powers of sin 1" (northing terms in p^2, p^4, p^6; easting terms in
//   p, p^3, p^5), with scale factor 0.9996 on the central meridian, as
//   published by the U.S. Department of the Army in Technical Manual
//   TM 5-241-8, Universal Transverse Mercator Grid (1958). The published
//   series is written out beside the code in ProyeccionUtm.
//
// Deliberate departures from the textbook form:
// - Every even power of sin 1" is taken as a power of the fixed value
//   K = 2.350443054e-11, and the one remaining odd factor is the arc second in
//   radians (seg), not sin 1" itself. This keeps the grid values that the
//   calculator has always printed.
// - The eccentricity squared is the value stored with the datum, never
//   recomputed from a and b (the two agree to about thirteen digits).
// - The northing is counted down from the false northing and the longitude
//   difference is positive west of the central meridian, following the
//   calculator's positive-south, positive-west convention.
// - p is counted in whole arc seconds, not in the manual's units of 10 000
//   seconds, so the terms carry no powers of ten, and the scale factor
//   multiplies each of the two sums once rather than each term.
// - The meridian arc is the series in powers of e2 above, where the manual
//   writes it in powers of n = (a - b)/(a + b); both give the arc to far
//   better than a millimetre.
#include "CalculoVerticesGps.h"

#include "ArcoMeridiano.h"
#include "Conversiones.h"
#include "CuadriculaUtm.h"
#include "ErrorCalculo.h"

#include <array>
#include <cmath>
#include <string>

namespace kestrova {

namespace {

// K: the square of sin 1", a fixed value.
constexpr double kSenoSegundoCuadrado = 2.350443054e-11;

struct FilaElipsoide {
    std::string_view Datum;
    double a;   // metres
    double b;   // metres
    double e2;  // as stored with the datum
};

// Searched in this order; the first equal name wins.
constexpr std::array<FilaElipsoide, 3> kElipsoides{{
    {"PSAD-56", 6378388.0, 6356911.94612795, 0.00672267002233332},  // International 1924 (Hayford)
    {"SAD-69", 6378160.0, 6356774.71919531, 0.00669454185458764},   // South American 1969
    {"SIRGAS", 6378137.0, 6356752.31424518, 0.00669437999014132},   // WGS 84
}};

}  // namespace

bool ParametrosElipsoide(std::string_view Datum, Elipsoide& E)
{
    for (const FilaElipsoide& fila : kElipsoides) {
        if (Datum == fila.Datum) {
            E.a = fila.a;
            E.b = fila.b;
            E.e2 = fila.e2;
            E.f = 1.0 - E.b / E.a;
            return true;
        }
    }
    // An unknown name leaves zero constants and the former flattening: the
    // flattening is not computed, so nothing divides by the zero axis.
    E.a = 0.0;
    E.b = 0.0;
    E.e2 = 0.0;
    return false;
}

ElipsoideUtm PrepararElipsoideUtm(double a, double e2)
{
    ExigeFinito(a, "el semieje mayor");
    ExigeFinito(e2, "la excentricidad");
    ElipsoideUtm elipsoide;
    elipsoide.a = a;
    elipsoide.e2 = e2;
    // Second eccentricity squared.
    ExigeDivisor(1.0 - e2, "uno menos la excentricidad al cuadrado");
    elipsoide.ep2 = e2 / (1.0 - e2);
    elipsoide.Arco = CoeficientesArcoMeridiano(a, e2);
    return elipsoide;
}

CoordenadasUtm ProyeccionUtm(double a, double e2, std::int16_t Zona, double Latitud, double Longitud)
{
    // The checks in the order of the arguments, then the ellipsoid's divisor.
    ExigeFinito(a, "el semieje mayor");
    ExigeFinito(e2, "la excentricidad");
    ExigeFinito(Latitud, "la latitud");
    ExigeFinito(Longitud, "la longitud");
    return ProyeccionUtm(PrepararElipsoideUtm(a, e2), Zona, Latitud, Longitud);
}

CoordenadasUtm ProyeccionUtm(const ElipsoideUtm& Elipsoide, std::int16_t Zona, double Latitud, double Longitud)
{
    ExigeFinito(Latitud, "la latitud");
    ExigeFinito(Longitud, "la longitud");
    return ProyeccionUtmFinita(Elipsoide, Zona, Latitud, Longitud);
}

CoordenadasUtm ProyeccionUtmFinita(const ElipsoideUtm& Elipsoide, std::int16_t Zona, double Latitud,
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
    // above; on the meridian both tests hold and T is 0.
    if (delta >= 0.0) {
        utm.Este = kFalsoEsteUtm - T;
    }
    if (delta <= 0.0) {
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
