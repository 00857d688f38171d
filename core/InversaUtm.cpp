// The inverse of the calculator's UTM projection.
//
// First estimate: the classical inverse series of the transverse Mercator on
// the ellipsoid (as in Snyder, Map Projections: A Working Manual, U.S.
// Geological Survey Professional Paper 1395, 1987), from the footpoint
// latitude phi1, the latitude of the central meridian's point that has the
// same northing:
//   phi = phi1 - (N1 tan phi1 / R1) [D^2/2
//             - (5 + 3T1 + 10C1 - 4C1^2 - 9e'^2) D^4/24
//             + (61 + 90T1 + 298C1 + 45T1^2 - 252e'^2 - 3C1^2) D^6/720]
//   lam = lam0 + [D - (1 + 2T1 + C1) D^3/6
//             + (5 - 2C1 + 28T1 - 3C1^2 + 8e'^2 + 24T1^2) D^5/120] / cos phi1
// with N1 and R1 the radii of curvature in the prime vertical and in the
// meridian at phi1, T1 = tan^2 phi1, C1 = e'^2 cos^2 phi1, e'^2 = e2/(1 - e2)
// and D = (500000 - E) / (0.9996 N1), the distance from the central meridian
// counted positive west.
//
// Departures:
// - The series only starts the computation. The core's projection is not the
//   ideal transverse Mercator (its even powers of sin 1" are a fixed value and
//   its series stops at p^6 and p^5), so the estimate is corrected with the
//   projection itself: with F the projection and G the series estimate, each
//   step moves the position by G(target) - G(F(position)), until F(position)
//   lies within ten nanometres of the target. Near the solution G undoes F to
//   far better than a part in a million, so each step gains five digits or
//   more (a grid of half a million points of the three ellipsoids, from 16 to
//   62 degrees south and up to 9 degrees from the central meridian, shows a
//   factor below 1e-5): a step taken from a residual of at most 0.1 mm ends
//   within a nanometre, and is the last without a projection to confirm it.
// - The footpoint latitude comes from the book's series in e1 (its 3-26)
//   alone, not from the core's own meridian arc: both are series of the same
//   arc to a few hundred-thousandths of an arc second, and G enters every
//   step twice, at the target and at F(position), so that what the two arcs
//   differ by cancels in the step; F, which the check uses, counts the core's
//   arc (ArcoMeridiano).
// - Latitudes south and longitudes west are positive, the northing counted
//   down from 10 000 000 m, as in the rest of the core.
#include "InversaUtm.h"

#include "CalculoVerticesGps.h"
#include "CuadriculaUtm.h"
#include "ErrorCalculo.h"
#include "ProyeccionUtmFinita.h"

#include <cmath>
#include <string>

namespace kestrova {

namespace {

// Corrections of the estimate through the projection.
constexpr int kCorreccionesMaximas = 8;
constexpr double kToleranciaMetros = 1e-8;  // ten nanometres, a few units in the last place of a northing
// A residual below this, metres, is ended by one more step (see above).
constexpr double kResiduoUltimaCorreccion = 1e-4;

constexpr double kInversaFactorEscala = 1.0 / kFactorEscalaUtm;

// The inverse series of the transverse Mercator: the first estimate. The
// footpoint latitude phi1 is the book's series of the meridian arc S of the
// footpoint; N1 / R1 = w / (1 - e2) and 1 / N1 = sqrt(w) / a, with
// w = 1 - e2 sin^2 phi1.
CoordenadasGeograficas EstimacionSerie(const ElipsoideInversaUtm& el, double lambda0, double Norte, double Este)
{
    const ElipsoideUtm& pr = el.Proyeccion;  // its e2 and e'2
    const double S = (kFalsoNorteUtm - Norte) * kInversaFactorEscala;  // meridian arc of the footpoint
    const double mu = S * el.inversaArcoRectificante;
    // sin 2mu to sin 8mu from the sine and cosine of 2mu.
    const double s2 = std::sin(2.0 * mu);
    const double c2 = std::cos(2.0 * mu);
    const double s4 = 2.0 * s2 * c2;
    const double c4 = c2 * c2 - s2 * s2;
    const double s6 = s4 * c2 + c4 * s2;
    const double s8 = 2.0 * s4 * c4;
    const double phi1 = mu + el.seno2 * s2 + el.seno4 * s4 + el.seno6 * s6 + el.seno8 * s8;  // radians
    const double s = std::sin(phi1);
    const double c = std::cos(phi1);
    if (c == 0.0) {
        throw ErrorCalculo("División por cero: el coseno de la latitud del pie en la inversa UTM");
    }
    const double inversaC = 1.0 / c;
    const double t = s * inversaC;
    const double T1 = t * t;
    const double C1 = pr.ep2 * c * c;
    const double w = 1.0 - pr.e2 * s * s;
    const double D = (kFalsoEsteUtm - Este) * std::sqrt(w) * el.inversaAk0;  // positive west, over N1 k0
    const double D2 = D * D;
    constexpr double kSexto = 1.0 / 6.0;
    constexpr double kVeinticuatroavo = 1.0 / 24.0;
    constexpr double kCientoVeinteavo = 1.0 / 120.0;
    constexpr double kSetecientosVeinteavo = 1.0 / 720.0;

    CoordenadasGeograficas punto;
    punto.Latitud =
        (phi1 - t * w * el.inversaUnoMenosE2 *
                    (D2 * 0.5 -
                     (5.0 + 3.0 * T1 + 10.0 * C1 - 4.0 * C1 * C1 - el.nueveEp2) * D2 * D2 * kVeinticuatroavo +
                     (61.0 + 90.0 * T1 + 298.0 * C1 + 45.0 * T1 * T1 - el.doscientosCincuentaDosEp2 - 3.0 * C1 * C1) * D2 * D2 *
                         D2 * kSetecientosVeinteavo)) *
        el.grados;
    punto.Longitud = lambda0 + (D - (1.0 + 2.0 * T1 + C1) * D2 * D * kSexto +
                                   (5.0 - 2.0 * C1 + 28.0 * T1 - 3.0 * C1 * C1 + el.ochoEp2 + 24.0 * T1 * T1) *
                                       D2 * D2 * D * kCientoVeinteavo) *
                                      inversaC * el.grados;
    return punto;
}

}  // namespace

ElipsoideInversaUtm PrepararInversaUtm(double a, double e2)
{
    ExigeFinito(a, "el semieje mayor");
    ExigeFinito(e2, "la excentricidad");
    if (!(a > 0.0) || !(e2 >= 0.0 && e2 < 1.0)) {
        throw ErrorCalculo("Elipsoide no válido para la inversa UTM");
    }
    ElipsoideInversaUtm el;
    el.Proyeccion = PrepararElipsoideUtm(a, e2);
    // a, e2 and e'2 are the projection's own, the ones it corrects against.
    const ElipsoideUtm& proyeccion = el.Proyeccion;
    el.grados = 45.0 / std::atan(1.0);
    el.inversaUnoMenosE2 = 1.0 / (1.0 - proyeccion.e2);
    el.inversaAk0 = 1.0 / (proyeccion.a * kFactorEscalaUtm);
    const double e2p = proyeccion.e2;
    const double e4 = e2p * e2p;
    el.inversaArcoRectificante = 1.0 / (proyeccion.a * (1.0 - e2p / 4.0 - 3.0 * e4 / 64.0 - 5.0 * e4 * e2p / 256.0));
    const double raiz = std::sqrt(1.0 - e2p);
    const double e1 = (1.0 - raiz) / (1.0 + raiz);
    const double e12 = e1 * e1;
    const double e13 = e12 * e1;
    const double e14 = e12 * e12;
    el.seno2 = 3.0 * e1 / 2.0 - 27.0 * e13 / 32.0;
    el.seno4 = 21.0 * e12 / 16.0 - 55.0 * e14 / 32.0;
    el.seno6 = 151.0 * e13 / 96.0;
    el.seno8 = 1097.0 * e14 / 512.0;
    el.nueveEp2 = 9.0 * proyeccion.ep2;
    el.doscientosCincuentaDosEp2 = 252.0 * proyeccion.ep2;
    el.ochoEp2 = 8.0 * proyeccion.ep2;
    return el;
}

CoordenadasGeograficas InversaUtm(double a, double e2, std::int16_t Zona, double Norte, double Este)
{
    if (Zona < 1 || Zona > 60) {
        throw ErrorCalculo("Zona UTM fuera de 1 a 60: " + std::to_string(Zona));
    }
    ExigeFinito(a, "el semieje mayor");
    ExigeFinito(e2, "la excentricidad");
    ExigeFinito(Norte, "el norte");
    ExigeFinito(Este, "el este");
    return InversaUtm(PrepararInversaUtm(a, e2), Zona, Norte, Este);
}

CoordenadasGeograficas InversaUtm(const ElipsoideInversaUtm& Elipsoide, std::int16_t Zona, double Norte, double Este)
{
    if (Zona < 1 || Zona > 60) {
        throw ErrorCalculo("Zona UTM fuera de 1 a 60: " + std::to_string(Zona));
    }
    ExigeFinito(Norte, "el norte");
    ExigeFinito(Este, "el este");

    const ElipsoideUtm& proyeccion = Elipsoide.Proyeccion;
    const ElipsoideInversaUtm& el = Elipsoide;
    const double lambda0 = MeridianoCentralUtm(Zona);

    const CoordenadasGeograficas objetivo = EstimacionSerie(el, lambda0, Norte, Este);
    CoordenadasGeograficas punto = objetivo;
    // The projection's own tests of its latitude and longitude, for the
    // estimate here and for each corrected position after its correction,
    // with the same messages: the projection runs inline on finite values.
    ExigeFinito(punto.Latitud, "la latitud");
    ExigeFinito(punto.Longitud, "la longitud");
    for (int correccion = 0;; ++correccion) {
        const CoordenadasUtm utm = ProyeccionUtmFinita(proyeccion, Zona, punto.Latitud, punto.Longitud);
        // Both differences finite (the target tested, the projection's
        // results too) and not negative: the larger one is fmax's.
        const double residuoNorte = std::fabs(Norte - utm.Norte);
        const double residuoEste = std::fabs(Este - utm.Este);
        const double residuo = residuoNorte < residuoEste ? residuoEste : residuoNorte;
        if (residuo <= kToleranciaMetros) {
            return punto;
        }
        if (correccion == kCorreccionesMaximas) {
            break;
        }
        const CoordenadasGeograficas estimado = EstimacionSerie(el, lambda0, utm.Norte, utm.Este);
        punto.Latitud += objetivo.Latitud - estimado.Latitud;
        punto.Longitud += objetivo.Longitud - estimado.Longitud;
        ExigeFinito(punto.Latitud, "la latitud");
        ExigeFinito(punto.Longitud, "la longitud");
        if (residuo <= kResiduoUltimaCorreccion) {
            return punto;
        }
    }
    throw ErrorCalculo("No converge la inversa de la proyección UTM: el punto está lejos de la zona");
}

}  // namespace kestrova
