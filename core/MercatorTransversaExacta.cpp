// The transverse Mercator projection by Krüger's series in the third
// flattening n, to n^6, as published by C. F. F. Karney, "Transverse Mercator
// with an accuracy of a few nanometers", Journal of Geodesy 85 (2011),
// 475-485:
// - forward: the conformal latitude from tau = tan(phi) (his eq. 7-9), the
//   spherical transverse Mercator of the conformal sphere, xi' =
//   atan2(tau', cos lam) and eta' = asinh(sin lam / hypot(tau', cos lam))
//   (eq. 10), then zeta = zeta' + sum alpha_j sin(2j zeta') with zeta =
//   xi + i eta (eq. 11, coefficients eq. 35), and x + iy = k0 A (eta + i xi)
//   with the rectifying radius A (eq. 14);
// - inverse: zeta' = zeta - sum beta_j sin(2j zeta) (eq. 11, coefficients
//   eq. 36), tau' and lam from xi' and eta' (eq. 12-13), and tau from tau' by
//   Newton's method (eq. 19-21).
// The sums are Clenshaw's in complex arithmetic.
//
// Departures:
// - n comes from the stored first eccentricity squared, n = (1 - sqrt(1 - e2))
//   / (1 + sqrt(1 - e2)), so that the ellipsoid is the one the rest of the
//   core projects on.
// - Latitudes south and longitudes west are positive and the northing is
//   counted down from 10 000 000 m, as in the rest of the core; the formulas
//   work in latitude north and longitude east of the central meridian.
// - Neither the point scale nor the meridian convergence is computed.
#include "MercatorTransversaExacta.h"

#include "CuadriculaUtm.h"
#include "ErrorCalculo.h"

#include <cmath>
#include <complex>
#include <string>

namespace kestrova {

namespace {

constexpr int kOrden = 6;
constexpr double kPi = 3.14159265358979323846;
constexpr double kRadian = kPi / 180.0;   // radians in a degree
constexpr double kGrado = 180.0 / kPi;    // degrees in a radian
constexpr int kIteracionesNewton = 10;    // two or three suffice (Karney, section 4)

void ExigeZona(std::int16_t Zona)
{
    if (Zona < 1 || Zona > 60) {
        throw ErrorCalculo("Zona UTM fuera de 1 a 60: " + std::to_string(Zona));
    }
}

// sum_{j=1..6} c_j sin(2j zeta), by Clenshaw's recurrence on sin(k theta)
// with theta = 2 zeta.
std::complex<double> SumaSenos(const std::array<double, kOrden>& c, std::complex<double> zeta)
{
    const std::complex<double> theta = 2.0 * zeta;
    const std::complex<double> dosCoseno = 2.0 * std::cos(theta);
    std::complex<double> b1 = 0.0;
    std::complex<double> b2 = 0.0;
    for (int k = kOrden - 1; k >= 0; --k) {
        const std::complex<double> b0 = dosCoseno * b1 - b2 + c[static_cast<std::size_t>(k)];
        b2 = b1;
        b1 = b0;
    }
    return b1 * std::sin(theta);
}

// tau' = tan of the conformal latitude, from tau = tan phi (Karney eq. 7-9).
double TangenteConforme(const ElipsoideMercatorExacta& el, double tau)
{
    const double sigma = std::sinh(el.e * std::atanh(el.e * tau / std::hypot(1.0, tau)));
    return tau * std::hypot(1.0, sigma) - sigma * std::hypot(1.0, tau);
}

}  // namespace

ElipsoideMercatorExacta PrepararMercatorExacta(double a, double e2)
{
    ExigeFinito(a, "el semieje mayor");
    ExigeFinito(e2, "la excentricidad");
    if (!(a > 0.0) || !(e2 >= 0.0 && e2 < 1.0)) {
        throw ErrorCalculo("Elipsoide no válido para la proyección transversa de Mercator");
    }
    const double raiz = std::sqrt(1.0 - e2);
    const double n = (1.0 - raiz) / (1.0 + raiz);  // third flattening
    const double n2 = n * n;

    ElipsoideMercatorExacta el;
    el.e = std::sqrt(e2);
    el.e2 = e2;
    el.RadioRectificante = a / (1.0 + n) * (1.0 + n2 * (1.0 / 4.0 + n2 * (1.0 / 64.0 + n2 / 256.0)));
    // Karney's eq. 35, in Horner's form.
    el.Alfa = {
        n * (1.0 / 2.0 + n * (-2.0 / 3.0 + n * (5.0 / 16.0 + n * (41.0 / 180.0 + n * (-127.0 / 288.0 +
                                                                                      n * 7891.0 / 37800.0))))),
        n2 * (13.0 / 48.0 + n * (-3.0 / 5.0 + n * (557.0 / 1440.0 + n * (281.0 / 630.0 + n * -1983433.0 / 1935360.0)))),
        n2 * n * (61.0 / 240.0 + n * (-103.0 / 140.0 + n * (15061.0 / 26880.0 + n * 167603.0 / 181440.0))),
        n2 * n2 * (49561.0 / 161280.0 + n * (-179.0 / 168.0 + n * 6601661.0 / 7257600.0)),
        n2 * n2 * n * (34729.0 / 80640.0 + n * -3418889.0 / 1995840.0),
        n2 * n2 * n2 * (212378941.0 / 319334400.0),
    };
    // Karney's eq. 36.
    el.Beta = {
        n * (1.0 / 2.0 + n * (-2.0 / 3.0 + n * (37.0 / 96.0 + n * (-1.0 / 360.0 + n * (-81.0 / 512.0 +
                                                                                      n * 96199.0 / 604800.0))))),
        n2 * (1.0 / 48.0 + n * (1.0 / 15.0 + n * (-437.0 / 1440.0 + n * (46.0 / 105.0 + n * -1118711.0 / 3870720.0)))),
        n2 * n * (17.0 / 480.0 + n * (-37.0 / 840.0 + n * (-209.0 / 4480.0 + n * 5569.0 / 90720.0))),
        n2 * n2 * (4397.0 / 161280.0 + n * (-11.0 / 504.0 + n * -830251.0 / 7257600.0)),
        n2 * n2 * n * (4583.0 / 161280.0 + n * -108847.0 / 3991680.0),
        n2 * n2 * n2 * (20648693.0 / 638668800.0),
    };
    return el;
}

CoordenadasUtm ProyeccionUtmExacta(const ElipsoideMercatorExacta& Elipsoide, std::int16_t Zona, double Latitud,
                                   double Longitud)
{
    ExigeZona(Zona);
    ExigeFinito(Latitud, "la latitud");
    ExigeFinito(Longitud, "la longitud");
    const double diferencia = MeridianoCentralUtm(Zona) - Longitud;  // degrees east of the central meridian
    if (!(std::fabs(Latitud) <= 90.0) || !(std::fabs(diferencia) < 90.0)) {
        throw ErrorCalculo("Punto fuera del dominio de la proyección transversa de Mercator");
    }
    const double lambda = diferencia * kRadian;
    const double cosLambda = std::cos(lambda);

    // The conformal sphere's transverse Mercator; at a pole, xi' is a
    // quarter turn and eta' zero whatever the longitude.
    double xiP = 0.0;
    double etaP = 0.0;
    if (std::fabs(Latitud) == 90.0) {
        xiP = std::copysign(kPi / 2.0, -Latitud);
    } else {
        const double tauP = TangenteConforme(Elipsoide, std::tan(-Latitud * kRadian));
        xiP = std::atan2(tauP, cosLambda);
        etaP = std::asinh(std::sin(lambda) / std::hypot(tauP, cosLambda));
    }
    const std::complex<double> zetaP(xiP, etaP);
    const std::complex<double> zeta = zetaP + SumaSenos(Elipsoide.Alfa, zetaP);

    const double escala = kFactorEscalaUtm * Elipsoide.RadioRectificante;
    CoordenadasUtm utm;
    utm.Norte = kFalsoNorteUtm + escala * zeta.real();
    utm.Este = kFalsoEsteUtm + escala * zeta.imag();
    ExigeFinito(utm.Norte, "el norte");
    ExigeFinito(utm.Este, "el este");
    return utm;
}

CoordenadasGeograficas InversaUtmExacta(const ElipsoideMercatorExacta& Elipsoide, std::int16_t Zona, double Norte,
                                        double Este)
{
    ExigeZona(Zona);
    ExigeFinito(Norte, "el norte");
    ExigeFinito(Este, "el este");
    const double escala = kFactorEscalaUtm * Elipsoide.RadioRectificante;
    const std::complex<double> zeta((Norte - kFalsoNorteUtm) / escala, (Este - kFalsoEsteUtm) / escala);
    const std::complex<double> zetaP = zeta - SumaSenos(Elipsoide.Beta, zeta);
    const double xiP = zetaP.real();
    const double etaP = zetaP.imag();
    const double sinhEtaP = std::sinh(etaP);
    const double cosXiP = std::cos(xiP);
    const double tauP = std::sin(xiP) / std::hypot(sinhEtaP, cosXiP);
    const double lambda = std::atan2(sinhEtaP, cosXiP);

    // tau from tau' by Newton's method, from tau' / (1 - e2) (Karney eq. 19-21).
    const double unoMenosE2 = 1.0 - Elipsoide.e2;
    double tau = tauP / unoMenosE2;
    for (int i = 0; i < kIteracionesNewton; ++i) {
        const double tauPi = TangenteConforme(Elipsoide, tau);
        const double derivada =
            unoMenosE2 * std::hypot(1.0, tauPi) * std::hypot(1.0, tau) / (1.0 + unoMenosE2 * tau * tau);
        const double paso = (tauP - tauPi) / derivada;
        tau += paso;
        if (!(std::fabs(paso) > 1e-15 * std::fmax(1.0, std::fabs(tau)))) {
            break;
        }
    }
    CoordenadasGeograficas punto;
    punto.Latitud = -std::atan(tau) * kGrado;
    punto.Longitud = MeridianoCentralUtm(Zona) - lambda * kGrado;
    ExigeFinito(punto.Latitud, "la latitud");
    ExigeFinito(punto.Longitud, "la longitud");
    return punto;
}

}  // namespace kestrova
