#include "CalculoVerticesGps.h"
#include "ErrorCalculo.h"
#include "MercatorTransversaExacta.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kestrova {
namespace {

ElipsoideMercatorExacta ExactaDe(const char* datum)
{
    Elipsoide e;
    EXPECT_TRUE(ParametrosElipsoide(datum, e));
    return PrepararMercatorExacta(e.a, e.e2);
}

TEST(MercatorTransversaExacta, OnTheCentralMeridianItIsTheMeridianArc)
{
    // There the series of ProyeccionUtm is its meridian arc alone, itself
    // exact to far below a micrometre.
    for (const char* datum : {"PSAD-56", "SAD-69", "SIRGAS"}) {
        SCOPED_TRACE(datum);
        Elipsoide e;
        ASSERT_TRUE(ParametrosElipsoide(datum, e));
        const ElipsoideMercatorExacta exacta = PrepararMercatorExacta(e.a, e.e2);
        for (double latitud : {0.0, 17.0, 33.45, 56.0, 89.0, -20.0}) {
            const CoordenadasUtm u = ProyeccionUtmExacta(exacta, 19, latitud, 69.0);
            EXPECT_EQ(u.Este, 500000.0) << latitud;
            EXPECT_NEAR(u.Norte, ProyeccionUtm(e.a, e.e2, 19, latitud, 69.0).Norte, 1e-6) << latitud;
        }
        EXPECT_EQ(ProyeccionUtmExacta(exacta, 19, 0.0, 69.0).Norte, 10000000.0);
        EXPECT_NEAR(ProyeccionUtmExacta(exacta, 19, 90.0, 10.0).Este, 500000.0, 1e-9);
    }
}

TEST(MercatorTransversaExacta, IsSymmetricAboutTheMeridianAndInvertsItself)
{
    const ElipsoideMercatorExacta exacta = ExactaDe("PSAD-56");
    double maximo = 0.0;
    for (double latitud = 0.5; latitud < 85.0; latitud += 2.75) {
        for (double desde = 0.0; desde <= 30.0; desde += 1.5) {
            const CoordenadasUtm oeste = ProyeccionUtmExacta(exacta, 18, latitud, 75.0 + desde);
            const CoordenadasUtm este = ProyeccionUtmExacta(exacta, 18, latitud, 75.0 - desde);
            EXPECT_EQ(oeste.Norte, este.Norte);
            EXPECT_NEAR(oeste.Este - 500000.0, 500000.0 - este.Este, 1e-8);
            EXPECT_LE(oeste.Este, 500000.0);
            const CoordenadasGeograficas g = InversaUtmExacta(exacta, 18, oeste.Norte, oeste.Este);
            maximo = std::fmax(maximo, std::fmax(std::fabs(g.Latitud - latitud), std::fabs(g.Longitud - 75.0 - desde)));
        }
    }
    EXPECT_LT(maximo, 1e-11);  // degrees, a micrometre
}

TEST(MercatorTransversaExacta, RefusesWhatItCannotProject)
{
    const ElipsoideMercatorExacta exacta = ExactaDe("SIRGAS");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW(ProyeccionUtmExacta(exacta, 0, 33.0, 70.0), ErrorCalculo);
    EXPECT_THROW(ProyeccionUtmExacta(exacta, 61, 33.0, 70.0), ErrorCalculo);
    EXPECT_THROW(ProyeccionUtmExacta(exacta, 19, nan, 70.0), ErrorCalculo);
    EXPECT_THROW(ProyeccionUtmExacta(exacta, 19, 33.0, 69.0 + 90.0), ErrorCalculo);
    EXPECT_THROW(ProyeccionUtmExacta(exacta, 19, 90.5, 70.0), ErrorCalculo);
    EXPECT_THROW(InversaUtmExacta(exacta, 0, 6297582.0, 345093.0), ErrorCalculo);
    EXPECT_THROW(InversaUtmExacta(exacta, 19, 6297582.0, std::numeric_limits<double>::infinity()), ErrorCalculo);
    EXPECT_THROW(PrepararMercatorExacta(0.0, 0.0067), ErrorCalculo);
    EXPECT_THROW(PrepararMercatorExacta(6378137.0, 1.0), ErrorCalculo);
    EXPECT_NO_THROW(PrepararMercatorExacta(6378137.0, 0.0));  // a sphere
}

}  // namespace
}  // namespace kestrova
