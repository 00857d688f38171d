/*
 * Tests of the forward chain from a datum name and a sexagesimal angle to zone and grid
 * coordinates, with the number conversions under it. Longitudes are degrees west and latitudes
 * degrees south, both positive, so a larger longitude gives a smaller zone number and easting.
 * Ellipsoid constants filled in by name go into the projection together with a zone. Faults
 * surface as ErrorCalculo, and some cases hold the exact text and the order of the checks. Results
 * are compared with plain equality wherever the arithmetic is exact or two routines must agree to
 * the bit.
 */
#include "CalculoVerticesGps.h"
#include "Conversiones.h"
#include "ErrorCalculo.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cstdint>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace kestrova {
namespace {

// The three datums' rows are held against PROJ's database (TraslacionesEpsgTest).

TEST(ParametrosElipsoide, OtherNamesLeaveZeroAxesAndTheFormerFlattening)
{
    // Names match exactly: case, blanks and the long form "SIRGAS (WGS-84)" all count as unknown.
    // The ellipsoid starts with four distinct nonzero values, so a field that was reset can be
    // told from one left alone: a, b and e2 drop to zero while f keeps 0.125.
    for (const char* nombre : {"sirgas", "SIRGAS ", "", " SIRGAS", "PSAD56", "SIRGAS (WGS-84)"}) {
        SCOPED_TRACE(std::string("\"") + nombre + "\"");
        Elipsoide e{1.0, 2.0, 3.0, 0.125};
        EXPECT_FALSE(ParametrosElipsoide(nombre, e));
        EXPECT_EQ(e.a, 0.0);
        EXPECT_EQ(e.b, 0.0);
        EXPECT_EQ(e.e2, 0.0);
        EXPECT_EQ(e.f, 0.125);
    }
}

TEST(GradosDecimales, AddsMinutesAndSecondsWithTheirOwnSigns)
{
    struct Caso {
        AnguloSexagesimal angulo;
        double grados;
    };
    // The sign of the degrees does not carry over to the other fields: {-33, 30, 0} is -33 + 30/60
    // = -32.5, not -33.5. For 33° 26' 15" the fraction is 1575/3600 = 7/16, which a double holds
    // exactly, so equality is a fair check.
    const Caso casos[] = {
        {{0, 0, 0.0f}, 0.0},
        {{33, 30, 0.0f}, 33.5},
        {{33, 26, 15.0f}, 33.0 + 7.0 / 16.0},
        {{-33, 30, 0.0f}, -32.5},
        // The seconds enter as the single-precision value, widened exactly.
        {{0, 0, 12.3f}, static_cast<double>(12.3f) / 3600.0},
    };
    for (const Caso& caso : casos) {
        EXPECT_EQ(GradosDecimales(caso.angulo), caso.grados);
    }
}

TEST(GradosDecimales, NonFiniteSecondsAreAFault)
{
    EXPECT_THROW(GradosDecimales({33, 0, std::numeric_limits<float>::infinity()}), ErrorCalculo);
    EXPECT_THROW(GradosDecimales({33, 0, std::numeric_limits<float>::quiet_NaN()}), ErrorCalculo);
}

// Flooring keeps minutes and seconds non-negative for negative angles as well: -33.5 floors to -34
// and leaves 0.5, or 30 minutes. That is the form GradosDecimales undoes, since -34 + 30/60 is
// -33.5 again. Seconds may come out as 60, because no carry into the minutes follows the rounding
// to float.
TEST(GradosSexagesimales, FloorsEachFieldAndCarriesNothing)
{
    struct Caso {
        double x;
        int grados, minutos;
        float segundos;
    };
    const Caso casos[] = {
        {33.0 + 7.0 / 16.0, 33, 26, 15.0f},
        {-33.5, -34, 30, 0.0f},
        {45.0 + 1.0 / 60.0, 45, 0, 60.0f},  // m a hair below 1: 0 minutes, seconds round to 60
        {0.0, 0, 0, 0.0f},
        {17.0, 17, 0, 0.0f},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.x);
        const AnguloSexagesimal a = GradosSexagesimales(caso.x);
        EXPECT_EQ(a.Grados, caso.grados);
        EXPECT_EQ(a.Minutos, caso.minutos);
        EXPECT_EQ(a.Segundos, caso.segundos);
    }
}

TEST(GradosSexagesimales, DegreesOutsideSixteenBitsAreAnOverflow)
{
    // The range applies to the floored degrees, not to the argument. 32767.5 floors to 32767 and
    // fits, while -32768.5 floors to -32769 and does not.
    EXPECT_EQ(GradosSexagesimales(32767.5).Grados, 32767);
    EXPECT_EQ(GradosSexagesimales(-32768.0).Grados, -32768);
    for (double x : {32768.0, -32768.5, 1e300, std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_THROW(GradosSexagesimales(x), ErrorCalculo) << x;
    }
}

TEST(ZonaUtm, MultiplesOfSixBelongToTheZoneWhoseEasternEdgeTheyAre)
{
    struct Caso {
        double longitud;
        int zona, meridiano;
    };
    // With k = floor(longitude / 6) the zone is 30 - k and the meridian 6k + 3. 72.0 gives k = 12,
    // hence zone 18 and meridian 75; the double just below gives k = 11, hence 19 and 69. For
    // -0.5, k is -1, which gives 31 and -3.
    const Caso casos[] = {
        {72.0, 18, 75},
        {std::nextafter(72.0, 0.0), 19, 69},
        {66.0, 19, 69},
        {std::nextafter(66.0, 0.0), 20, 63},
        {78.0, 17, 81},
        {70.6, 19, 69},
        {0.0, 30, 3},
        {-0.5, 31, -3},  // floor towards minus infinity, not towards zero
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.longitud);
        const ZonaMeridiano z = ZonaUtm(caso.longitud);
        EXPECT_EQ(z.Zona, caso.zona);
        EXPECT_EQ(z.MeridianoCentral, caso.meridiano);
    }
}

TEST(ZonaUtm, ResultsOutsideSixteenBitsAreAnOverflow)
{
    // k fits but the meridian 6k + 3 does not.
    EXPECT_THROW(ZonaUtm(6.0 * 5462), ErrorCalculo);
    // The largest k that passes is 5460, with meridian 32763. For 5462 it would be 32775, above
    // 32767.
    EXPECT_NO_THROW(ZonaUtm(6.0 * 5460));
    // k itself does not fit.
    EXPECT_THROW(ZonaUtm(6.0 * 40000), ErrorCalculo);
    EXPECT_THROW(ZonaUtm(std::numeric_limits<double>::quiet_NaN()), ErrorCalculo);
}

// EnZonaUtm must answer for any double without throwing, so the list mixes ordinary longitudes
// with both signs of zero, huge values, infinities and NaN.
TEST(EnZonaUtm, AgreesWithZonaUtmAndIsFalseWhereItThrows)
{
    std::vector<double> longitudes = {70.6,
                                      -0.5,
                                      -0.0,
                                      DBL_MIN,
                                      6.0 * 5462,
                                      6.0 * 40000,
                                      -6.0 * 40000,
                                      1e300,
                                      -1e300,
                                      std::numeric_limits<double>::quiet_NaN(),
                                      std::numeric_limits<double>::infinity(),
                                      -std::numeric_limits<double>::infinity()};
    // Every zone's edges, and the doubles either side of them.
    for (int borde = -372; borde <= 372; borde += 6) {
        // The sweep runs past ±180, where ZonaUtm still returns numbers outside 1 to 60: 372 gives
        // k = 62 and zone -32. EnZonaUtm must then be false for all sixty zones. b + 3.0 is the
        // central meridian of the zone that starts at b.
        const double b = borde;
        longitudes.insert(longitudes.end(), {b, std::nextafter(b, -1e9), std::nextafter(b, 1e9), b + 3.0});
    }
    for (const double longitud : longitudes) {
        SCOPED_TRACE(longitud);
        // Zero lies outside the 1 to 60 tried below, so after an exception every comparison
        // expects false.
        int zona = 0;  // none where ZonaUtm throws
        try {
            zona = ZonaUtm(longitud).Zona;
        } catch (const ErrorCalculo&) {
        }
        for (std::int16_t z = 1; z <= 60; ++z) {
            EXPECT_EQ(EnZonaUtm(longitud, z), zona == z) << "zona " << z;
        }
    }
}

TEST(ProyeccionUtm, OnTheCentralMeridianTheEastingIsTheFalseEasting)
{
    Elipsoide e;
    ParametrosElipsoide("SIRGAS", e);
    const CoordenadasUtm sobre = ProyeccionUtm(e.a, e.e2, 19, 33.5, 69.0);
    // The distance from the meridian is exactly zero here, so the easting has nothing to add to
    // 500000 and must match to the bit.
    EXPECT_EQ(sobre.Este, 500000.0);
    // The northing is then the false northing less the scaled meridian arc,
    // 3 707 000 m or so at 33.5 degrees.
    EXPECT_NEAR(10000000.0 - sobre.Norte, 0.9996 * 3707000.0, 0.9996 * 1500.0);
}

TEST(ProyeccionUtm, PointsEquallyFarEitherSideOfTheMeridianAreSymmetric)
{
    Elipsoide e;
    ParametrosElipsoide("PSAD-56", e);
    for (double p : {0.25, 1.0, 2.9}) {
        SCOPED_TRACE(p);
        const CoordenadasUtm oeste = ProyeccionUtm(e.a, e.e2, 19, 27.0, 69.0 + p);
        const CoordenadasUtm este = ProyeccionUtm(e.a, e.e2, 19, 27.0, 69.0 - p);
        // Northing depends on the size of the offset and not on its side, so both points must
        // agree exactly. The eastings get a tolerance because adding the offset to 500000 rounds
        // differently above and below it.
        EXPECT_EQ(oeste.Norte, este.Norte);
        EXPECT_LT(oeste.Este, 500000.0);
        EXPECT_GT(este.Este, 500000.0);
        EXPECT_NEAR(oeste.Este - 500000.0, 500000.0 - este.Este, 1e-9);
    }
}

TEST(ProyeccionUtm, ZeroConstantsGiveTheFalseOriginWithoutFault)
{
    // These are the a and e2 that ParametrosElipsoide leaves for an unknown name. A caller that
    // ignores its false return therefore gets this fixed point for any ordinary position, and no
    // exception.
    const CoordenadasUtm utm = ProyeccionUtm(0.0, 0.0, 19, 33.0, 70.0);
    EXPECT_EQ(utm.Norte, 10000000.0);
    EXPECT_EQ(utm.Este, 500000.0);
}

TEST(ProyeccionUtm, ArithmeticFaultsAreReported)
{
    EXPECT_THROW(ProyeccionUtm(6378137.0, 1.0, 19, 33.0, 70.0), ErrorCalculo);  // 1 - e2 = 0
    EXPECT_THROW(ProyeccionUtm(6378137.0, 0.0067, 19, std::numeric_limits<double>::infinity(), 70.0),
                 ErrorCalculo);
    EXPECT_THROW(ProyeccionUtm(6378137.0, 0.0067, 19, 33.0, 1e300), ErrorCalculo);  // p^6 overflows
}

TEST(ProyeccionUtm, AFaultIsNamedByTheFirstCheckThatFails)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Caso {
        double a, e2, latitud, longitud;
        const char* mensaje;
    };
    // Each row fails at least one check, and several fail more, which pins the order: latitude,
    // longitude, arc, radicand, northing. With e2 = 2 at 60 degrees the radicand is 1 - 2 * 0.75 =
    // -0.5, yet the row with a = DBL_MAX must still name the arc. Moving a check changes the
    // message a caller sees.
    const Caso casos[] = {
        {6378137.0, 0.0067, nan, nan, "Error aritmético: la latitud no es un número finito"},
        {6378137.0, 0.0067, 33.0, nan, "Error aritmético: la longitud no es un número finito"},
        // An arc beyond the doubles, alone, then with a negative radicand
        // and with a northing that overflows too: the arc is told.
        {DBL_MAX, 0.0067, 60.0, 70.0, "Error aritmético: el arco de meridiano no es un número finito"},
        {DBL_MAX, 2.0, 60.0, 70.0, "Error aritmético: el arco de meridiano no es un número finito"},
        {DBL_MAX, 0.0067, 60.0, 1e300, "Error aritmético: el arco de meridiano no es un número finito"},
        {6378137.0, 2.0, 60.0, 70.0,
         "Operación no válida: raíz de un número no positivo en el radio de curvatura"},
        // p^6 and p^5 overflow: the northing is told before the easting.
        {6378137.0, 0.0067, 33.0, 1e300, "Error aritmético: el norte no es un número finito"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(testing::Message() << caso.a << " " << caso.e2 << " " << caso.latitud << " " << caso.longitud);
        // Stays empty if nothing is thrown, so a missing exception fails the comparison below too.
        std::string mensaje;
        try {
            ProyeccionUtm(caso.a, caso.e2, 19, caso.latitud, caso.longitud);
        } catch (const ErrorCalculo& error) {
            mensaje = error.what();
        }
        EXPECT_EQ(mensaje, caso.mensaje);
    }
}

// The EnRango variants are held to arguments from 0 up to, but not including, 32768. Inside that
// range they must be interchangeable with the full routines, down to the text of the error.
TEST(GradosSexagesimalesEnRango, TheSameAngleAndZoneAsTheFullRoutinesFromZeroTo32768)
{
    // Whole values, the doubles beside them, fractions whose minutes or
    // seconds come near 60, the zone edges and the last doubles below 32768.
    std::vector<double> valores{0.0, -0.0, 1e-300, 0.5, 45.0 + 1.0 / 60.0, 59.999999999, 32767.5,
                                std::nextafter(32768.0, 0.0)};
    for (double x = 0.0; x < 32768.0; x += 6.0) {
        // Every value stays in range: the last x is 32766, and the largest addition still leaves
        // it below 32767. These last values are also the ones whose zone has k = 5461 and meridian
        // 32769, so the failing branch below is reached.
        valores.insert(valores.end(), {x, std::nextafter(x, 0.0), std::nextafter(x, 32768.0), x + 1.0 / 3.0,
                                       x + 0.9999999999999});
    }
    for (const double x : valores) {
        SCOPED_TRACE(x);
        const AnguloSexagesimal lleno = GradosSexagesimales(x);
        const AnguloSexagesimal corto = GradosSexagesimalesEnRango(x);
        EXPECT_EQ(corto.Grados, lleno.Grados);
        EXPECT_EQ(corto.Minutos, lleno.Minutos);
        // Comparing bits is stricter than ==, which would let a negative zero pass for a positive
        // one.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(corto.Segundos), std::bit_cast<std::uint32_t>(lleno.Segundos));
        std::string falla;
        std::int16_t zona = 0;
        try {
            zona = ZonaUtm(x).Zona;
        } catch (const ErrorCalculo& error) {
            falla = error.what();
        }
        // An empty text means ZonaUtm returned normally. Otherwise the short routine has to throw
        // as well, with the same words.
        if (falla.empty()) {
            EXPECT_EQ(ZonaUtmEnRango(x), zona);
        } else {
            // From 5461 zone widths up the central meridian leaves 16 bits.
            EXPECT_GE(x, 6.0 * 5461);
            try {
                ZonaUtmEnRango(x);
                ADD_FAILURE() << "sin falla";
            } catch (const ErrorCalculo& error) {
                EXPECT_EQ(error.what(), falla);
            }
        }
    }
}

TEST(Conversiones, SinglePrecisionRoundsToNearestAndSaturatesToInfinity)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(SimplePrecision(12.3), 12.3f);
    EXPECT_EQ(SimplePrecision(static_cast<double>(FLT_MAX)), FLT_MAX);
    // Neighbouring floats near FLT_MAX are 2^104 apart, so the halfway point to the next step is
    // FLT_MAX + 2^103. A quarter step (2^102) rounds back down; the exact half is a tie, goes to
    // the even side and becomes infinity.
    EXPECT_EQ(SimplePrecision(static_cast<double>(FLT_MAX) + 0x1p102), FLT_MAX);
    EXPECT_EQ(SimplePrecision(static_cast<double>(FLT_MAX) + 0x1p103), inf);
    EXPECT_EQ(SimplePrecision(9e99), inf);
    EXPECT_EQ(SimplePrecision(-9e99), -inf);
    EXPECT_EQ(SimplePrecision(std::numeric_limits<double>::infinity()), inf);
    EXPECT_TRUE(std::isnan(SimplePrecision(std::numeric_limits<double>::quiet_NaN())));
}

TEST(Conversiones, HalvesGoToTheEvenNeighbour)
{
    struct Caso {
        double x;
        int esperado;
    };
    const Caso casos[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {59.4, 59}, {32767.4, 32767}};
    for (const Caso& caso : casos) {
        EXPECT_EQ(RedondeoParEntero16(caso.x, "x"), caso.esperado) << caso.x;
    }
    // The range check follows the rounding: 32767.5 is a tie that goes to the even 32768, just out
    // of range, while 32767.4 above still gives 32767.
    EXPECT_THROW(RedondeoParEntero16(32767.5, "x"), ErrorCalculo);
    EXPECT_THROW(RedondeoParEntero16(-32768.6, "x"), ErrorCalculo);
    EXPECT_THROW(RedondeoParEntero16(std::numeric_limits<double>::infinity(), "x"), ErrorCalculo);
}

}  // namespace
}  // namespace kestrova
