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
#include "ProyeccionUtmFinita.h"

#include "ArcoMeridiano.h"
#include "Conversiones.h"
#include "CuadriculaUtm.h"
#include "ErrorCalculo.h"

#include <array>
#include <cmath>
#include <string>

namespace kestrova {

namespace {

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

}  // namespace kestrova
