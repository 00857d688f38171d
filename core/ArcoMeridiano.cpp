// The meridian arc as a series in sines of even multiples of the latitude.
//
//   S = (1 - e2) a (A0 phi - B0/2 sin 2phi + C0/4 sin 4phi - D0/6 sin 6phi
//                   + E0/8 sin 8phi - F0/10 sin 10phi)
// with A0..F0 the sums of the binomial expansion of (1 - e2 sin^2)^(-3/2) up
// to e2^5, written in the operations and the order in which the calculator
// has always computed the UTM northing, which takes its arc from here.
#include "ArcoMeridiano.h"

#include "ErrorCalculo.h"

#include <cmath>
#include <string>

namespace kestrova {

CoeficientesArco CoeficientesArcoMeridiano(double a, double e2)
{
    ExigeFinito(a, "el semieje mayor");
    ExigeFinito(e2, "la excentricidad");

    const double e4 = e2 * e2;
    const double e6 = e4 * e2;
    const double e8 = e4 * e4;
    const double e10 = e8 * e2;

    const double A0 = 1.0 + 3.0 / 4.0 * e2 + 45.0 / 64.0 * e4 + 175.0 / 256.0 * e6 + 11025.0 / 16384.0 * e8 +
                      43659.0 / 65536.0 * e10;
    const double B0 = 3.0 / 4.0 * e2 + 15.0 / 16.0 * e4 + 525.0 / 512.0 * e6 + 2205.0 / 2048.0 * e8 +
                      72765.0 / 65536.0 * e10;
    const double C0 = 15.0 / 64.0 * e4 + 105.0 / 256.0 * e6 + 2205.0 / 4096.0 * e8 + 10395.0 / 16384.0 * e10;
    const double D0 = 35.0 / 512.0 * e6 + 315.0 / 2048.0 * e8 + 31185.0 / 131072.0 * e10;
    const double E0 = 315.0 / 16384.0 * e8 + 3465.0 / 65536.0 * e10;
    const double F0 = 693.0 / 131072.0 * e10;

    CoeficientesArco coeficientes;
    coeficientes.Factor = (1.0 - e2) * a;
    coeficientes.A0 = A0;
    coeficientes.B0 = B0 / 2.0;
    coeficientes.C0 = C0 / 4.0;
    coeficientes.D0 = D0 / 6.0;
    coeficientes.E0 = E0 / 8.0;
    coeficientes.F0 = F0 / 10.0;
    return coeficientes;
}

double ArcoMeridiano(double a, double e2, double Latitud)
{
    // The checks in the order of the arguments: the ellipsoid's, then the
    // latitude's.
    const CoeficientesArco coeficientes = CoeficientesArcoMeridiano(a, e2);
    return ArcoMeridiano(coeficientes, Latitud);
}

}  // namespace kestrova
