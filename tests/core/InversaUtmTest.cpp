#include "ArcoMeridiano.h"
#include "CalculoVerticesGps.h"
#include "ErrorCalculo.h"
#include "InversaUtm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace kestrova {
namespace {

const char* const kDatums[] = {"PSAD-56", "SAD-69", "SIRGAS"};

Elipsoide ElipsoideDe(const char* datum)
{
    Elipsoide e;
    EXPECT_TRUE(ParametrosElipsoide(datum, e));
    return e;
}

// The meridian arc by five-point Gauss-Legendre quadrature of the radius of
// curvature in the meridian, a (1 - e2) / (1 - e2 sin^2)^(3/2), over 200
// panels: exact to far below a micrometre, and independent of the series.
double ArcoPorCuadratura(double a, double e2, double latitud)
{
    const double nodos[] = {0.0, -0.5384693101056831, 0.5384693101056831, -0.9061798459386640, 0.9061798459386640};
    const double pesos[] = {0.5688888888888889, 0.4786286704993665, 0.4786286704993665, 0.2369268850561891,
                            0.2369268850561891};
    const int paneles = 200;
    const double h = latitud * std::acos(-1.0) / 180.0 / paneles;
    double suma = 0.0;
    for (int i = 0; i < paneles; ++i) {
        const double centro = (i + 0.5) * h;
        for (int k = 0; k < 5; ++k) {
            const double s = std::sin(centro + nodos[k] * h / 2.0);
            const double w = 1.0 - e2 * s * s;
            suma += pesos[k] * h / 2.0 * a * (1.0 - e2) / (w * std::sqrt(w));
        }
    }
    return suma;
}

TEST(ArcoMeridiano, IsTheIntegralOfTheMeridianRadiusAndTheArcOfTheProjection)
{
    for (const char* datum : kDatums) {
        SCOPED_TRACE(datum);
        const Elipsoide e = ElipsoideDe(datum);
        for (double latitud = 0.0; latitud <= 90.0; latitud += 2.5) {
            const double arco = ArcoMeridiano(e.a, e.e2, latitud);
            // The series to e2^5 leaves well under a micrometre; a wrong digit in
            // any coefficient up to E0 misses by more.
            EXPECT_NEAR(arco, ArcoPorCuadratura(e.a, e.e2, latitud), 2e-6) << latitud;
            EXPECT_EQ(ArcoMeridiano(e.a, e.e2, -latitud), -arco);
            // On the central meridian of zone 19 (69 W) the northing is the arc,
            // scaled and counted down, to the last bit.
            EXPECT_EQ(ProyeccionUtm(e.a, e.e2, 19, latitud, 69.0).Norte, 10000000.0 - 0.9996 * arco) << latitud;
        }
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW(ArcoMeridiano(6378137.0, 0.0067, nan), ErrorCalculo);
    EXPECT_THROW(ArcoMeridiano(nan, 0.0067, 30.0), ErrorCalculo);
}

TEST(InversaUtm, TheCentralMeridianAndBothSidesOfIt)
{
    const Elipsoide e = ElipsoideDe("SIRGAS");
    struct Caso {
        std::int16_t zona;
        double meridiano;  // degrees west
    };
    const Caso casos[] = {{18, 75.0}, {19, 69.0}, {1, 177.0}, {60, -177.0}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.zona);
        const CoordenadasUtm utm = ProyeccionUtm(e.a, e.e2, caso.zona, 33.5, caso.meridiano);
        ASSERT_EQ(utm.Este, 500000.0);
        const CoordenadasGeograficas enMeridiano = InversaUtm(e.a, e.e2, caso.zona, utm.Norte, 500000.0);
        EXPECT_NEAR(enMeridiano.Latitud, 33.5, 1e-12);
        EXPECT_NEAR(enMeridiano.Longitud, caso.meridiano, 1e-12);
        // An easting below 500 000 lies west of the meridian (a larger west
        // longitude), one above it east, symmetrically, at the same latitude.
        const CoordenadasGeograficas oeste = InversaUtm(e.a, e.e2, caso.zona, utm.Norte, 400000.0);
        const CoordenadasGeograficas este = InversaUtm(e.a, e.e2, caso.zona, utm.Norte, 600000.0);
        EXPECT_GT(oeste.Longitud, caso.meridiano + 1.0);
        EXPECT_NEAR(oeste.Longitud - caso.meridiano, caso.meridiano - este.Longitud, 1e-11);
        EXPECT_NEAR(oeste.Latitud, este.Latitud, 1e-11);
        // Off the meridian the same northing lies nearer the equator.
        EXPECT_LT(oeste.Latitud, 33.5);
    }
}

TEST(InversaUtm, ConvergesFarOutsideTheZone)
{
    // Up to 85 degrees of latitude and 15 degrees from the central meridian,
    // on every ellipsoid, the result projects back to its grid coordinates
    // within ten nanometres.
    for (const char* datum : kDatums) {
        SCOPED_TRACE(datum);
        const Elipsoide e = ElipsoideDe(datum);
        for (const double latitud : {0.5, 17.0, 40.0, 56.0, 70.0, 85.0}) {
            for (const double desde : {-15.0, -8.0, 8.0, 15.0}) {
                const CoordenadasUtm utm = ProyeccionUtm(e.a, e.e2, 19, latitud, 69.0 + desde);
                const CoordenadasGeograficas g = InversaUtm(e.a, e.e2, 19, utm.Norte, utm.Este);
                const CoordenadasUtm vuelta = ProyeccionUtm(e.a, e.e2, 19, g.Latitud, g.Longitud);
                EXPECT_LE(std::fabs(vuelta.Norte - utm.Norte), 1e-8) << latitud << " " << desde;
                EXPECT_LE(std::fabs(vuelta.Este - utm.Este), 1e-8) << latitud << " " << desde;
            }
        }
    }
}

TEST(InversaUtm, RefusesWhatIsNoGridCoordinate)
{
    const Elipsoide e = ElipsoideDe("PSAD-56");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Caso {
        double a, e2;
        std::int16_t zona;
        double norte, este;
    };
    const Caso casos[] = {
        {e.a, e.e2, 0, 6300000.0, 350000.0},
        {e.a, e.e2, 61, 6300000.0, 350000.0},
        {e.a, e.e2, -19, 6300000.0, 350000.0},
        {e.a, e.e2, 19, nan, 350000.0},
        {e.a, e.e2, 19, 6300000.0, inf},
        {nan, e.e2, 19, 6300000.0, 350000.0},
        {0.0, e.e2, 19, 6300000.0, 350000.0},
        {e.a, 1.0, 19, 6300000.0, 350000.0},
        {e.a, -0.1, 19, 6300000.0, 350000.0},
        // Thousands of kilometres from the meridian: the corrections diverge.
        {e.a, e.e2, 19, 6300000.0, -9000000.0},
        {e.a, e.e2, 19, 6300000.0, 1.0e12},
    };
    for (const Caso& caso : casos) {
        EXPECT_THROW(InversaUtm(caso.a, caso.e2, caso.zona, caso.norte, caso.este), ErrorCalculo)
            << caso.a << " " << caso.e2 << " " << caso.zona << " " << caso.norte << " " << caso.este;
    }
}

// The ellipsoid prepared once for a batch: the same bits as the inverse that
// prepares it for each point, and the same refusal, word for word, of a
// zone, northing or easting; a bad ellipsoid is refused when prepared.
TEST(InversaUtm, PreparedOnceGivesTheSameBitsAndTheSameRefusals)
{
    for (const char* datum : kDatums) {
        SCOPED_TRACE(datum);
        const Elipsoide e = ElipsoideDe(datum);
        const ElipsoideInversaUtm preparado = PrepararInversaUtm(e.a, e.e2);
        for (const double latitud : {17.0, 33.3, 56.0}) {
            for (const double desde : {-9.0, -0.5, 0.0, 2.9}) {
                const CoordenadasUtm utm = ProyeccionUtm(e.a, e.e2, 19, latitud, 69.0 + desde);
                const CoordenadasGeograficas una = InversaUtm(e.a, e.e2, 19, utm.Norte, utm.Este);
                const CoordenadasGeograficas lote = InversaUtm(preparado, 19, utm.Norte, utm.Este);
                EXPECT_EQ(una.Latitud, lote.Latitud) << latitud << " " << desde;
                EXPECT_EQ(una.Longitud, lote.Longitud) << latitud << " " << desde;
            }
        }
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const struct {
            std::int16_t zona;
            double norte, este;
        } rechazos[] = {{0, 6300000.0, 350000.0}, {19, nan, 350000.0}, {19, 6300000.0, nan},
                        {19, 6300000.0, -9000000.0}};
        for (const auto& caso : rechazos) {
            std::string una, lote;
            try {
                InversaUtm(e.a, e.e2, caso.zona, caso.norte, caso.este);
            } catch (const ErrorCalculo& error) {
                una = error.what();
            }
            try {
                InversaUtm(preparado, caso.zona, caso.norte, caso.este);
            } catch (const ErrorCalculo& error) {
                lote = error.what();
            }
            EXPECT_FALSE(una.empty()) << caso.zona << " " << caso.norte << " " << caso.este;
            EXPECT_EQ(una, lote);
        }
    }
    EXPECT_THROW(PrepararInversaUtm(0.0, 0.006), ErrorCalculo);
    EXPECT_THROW(PrepararInversaUtm(6378137.0, 1.0), ErrorCalculo);
}

// A finite easting so far out that the first estimate is no finite position:
// the inverse refuses it with the projection's own words for its latitude,
// the first of the projection's checks that the estimate fails, and not with
// a fault of the series further on.
TEST(InversaUtm, AnEstimateThatIsNoPositionIsRefusedAsTheProjectionRefusesIt)
{
    const Elipsoide e = ElipsoideDe("PSAD-56");
    const ElipsoideInversaUtm preparado = PrepararInversaUtm(e.a, e.e2);
    for (const double este : {1.0e60, -1.0e60, 1.0e300}) {
        std::string mensaje;
        try {
            InversaUtm(preparado, 19, 6300000.0, este);
        } catch (const ErrorCalculo& error) {
            mensaje = error.what();
        }
        EXPECT_EQ(mensaje, "Error aritmético: la latitud no es un número finito") << este;
    }
}

}  // namespace
}  // namespace kestrova
