// ArcoMeridiano: the length of the meridian from the equator to a latitude.
//
// The arc is the integral of the radius of curvature in the meridian,
//   S(phi) = integral from 0 to phi of a (1 - e2) / (1 - e2 sin^2 t)^(3/2) dt,
// expanded in powers of e2 up to e2^5 and integrated term by term into sines
// of even multiples of the latitude (coefficients A0..F0). ProyeccionUtm
// takes its meridian arc from here: on a zone's central meridian the northing
// it gives is exactly 10 000 000 - 0.9996 * ArcoMeridiano.
#pragma once

#include "ErrorCalculo.h"

#include <cmath>

namespace kestrova {

// What the arc takes of the ellipsoid: the factor (1 - e2) a and the
// coefficients of the series, each already divided by the multiple of its
// sine (A0, B0/2, C0/4, D0/6, E0/8, F0/10), as the series divides them.
struct CoeficientesArco {
    double Factor = 0.0;
    double A0 = 0.0, B0 = 0.0, C0 = 0.0, D0 = 0.0, E0 = 0.0, F0 = 0.0;
};

// The coefficients of the ellipsoid of semi-major axis `a` (metres) and first
// eccentricity squared `e2`, computed once for any number of arcs on it.
// Throws ErrorCalculo when `a` or `e2` is not finite.
CoeficientesArco CoeficientesArcoMeridiano(double a, double e2);

// The series of the arc alone, for a latitude known finite, the arc not
// checked: the caller checks it (a projection, once with its own results).
inline double SerieArcoMeridiano(const CoeficientesArco& Coeficientes, double Latitud)
{
    const double pi = 4.0 * std::atan(1.0);
    const double rad = pi / 180.0;
    const double phi = Latitud * rad;

    const CoeficientesArco& k = Coeficientes;
    return k.Factor * (k.A0 * phi - k.B0 * std::sin(2.0 * phi) + k.C0 * std::sin(4.0 * phi) -
                       k.D0 * std::sin(6.0 * phi) + k.E0 * std::sin(8.0 * phi) - k.F0 * std::sin(10.0 * phi));
}

// Meridian arc from the equator to `Latitud` (decimal degrees) on that
// ellipsoid, in metres: the same operations, in the same order, as the
// routine below. Throws ErrorCalculo when the latitude or the arc is not
// finite. Inline: every projection of a point takes its arc.
inline double ArcoMeridiano(const CoeficientesArco& Coeficientes, double Latitud)
{
    ExigeFinito(Latitud, "la latitud");
    const double S = SerieArcoMeridiano(Coeficientes, Latitud);
    ExigeFinito(S, "el arco de meridiano");
    return S;
}

// Meridian arc from the equator to `Latitud` (decimal degrees) on the
// ellipsoid of semi-major axis `a` (metres) and first eccentricity squared
// `e2`, in metres. The arc has the sign of the latitude, so a south latitude
// held positive, as everywhere in the core, gives a positive arc. Throws
// ErrorCalculo when an input or the result is not finite.
double ArcoMeridiano(double a, double e2, double Latitud);

}  // namespace kestrova
