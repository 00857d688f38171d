/*
 * Exercises the shift of positions between SIRGAS and the PSAD-56 and SAD-69 datums and their
 * projection to UTM, through a sexagesimal entry, a decimal entry and a prepared object that
 * serves both. Expected results come from rough known shifts, from round trips and from comparing
 * the entries bit for bit. The tests also pin the order in which a request can end: bad datum
 * names and zones throw first, then zero whole degrees, then a latitude without a band, and only
 * then overflow of the shifted position. Angles are positive to the south and west throughout, so
 * a negative difference means a move north or east.
 */
#include "TransformacionVertices.h"

#include "ErrorCalculo.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace kestrova {
namespace {

using Estado = EstadoTransformacion;
// The order carries meaning: the direction two places further on is the reverse, so kD2 undoes kD0
// and kD3 undoes kD1. The round-trip pairs below rely on this.
constexpr auto kD0 = SentidoTransformacion::SirgasAPsad56;
constexpr auto kD1 = SentidoTransformacion::SirgasASad69;
constexpr auto kD2 = SentidoTransformacion::Psad56ASirgas;
constexpr auto kD3 = SentidoTransformacion::Sad69ASirgas;
constexpr SentidoTransformacion kSentidos4[] = {kD0, kD1, kD2, kD3};

// Fills in the datum names that belong to the direction, so a test varies only direction and
// position. Without a direction it still passes two valid names; otherwise the call would throw
// for the name and never show how a missing direction ends.
ResultadoTransformacion Transforma(std::optional<SentidoTransformacion> sentido, AnguloSexagesimal lat,
                                   AnguloSexagesimal lon)
{
    // The names travel on as plain character pointers, so the texts held by DatosDeSentido must be
    // null-terminated.
    const char* origen = sentido ? DatosDeSentido(*sentido).DatumOrigen.data() : "SIRGAS";
    const char* destino = sentido ? DatosDeSentido(*sentido).DatumDestino.data() : "PSAD-56";
    return TransformacionVertices(sentido, origen, destino, lat, lon);
}

// Seconds of arc between two sexagesimal angles.
double DiferenciaSegundos(const AnguloSexagesimal& a, const AnguloSexagesimal& b)
{
    // Positive when a lies further south or west than b. For example, 33 27 0 against 33 26 50
    // gives 10.
    return (GradosDecimales(a) - GradosDecimales(b)) * 3600.0;
}

TEST(TransformacionVertices, ZeroDegreesEndTheRequestBeforeTheLookup)
{
    struct Caso {
        std::optional<SentidoTransformacion> sentido;
        AnguloSexagesimal lat, lon;
    };
    // Only the whole degrees count: 0 30 12.5 is about half a degree and still ends as SinGrados.
    // One zero coordinate is enough, and the last case shows that the check also comes before the
    // missing direction is noticed.
    const Caso casos[] = {
        {kD0, {0, 30, 12.5f}, {70, 0, 0}},
        {kD0, {0, 0, 0}, {0, 0, 0}},
        {kD1, {33, 0, 0}, {0, 40, 0}},
        // No band holds 57 degrees, but the zero degrees come first.
        {kD0, {57, 0, 0}, {0, 0, 0}},
        {std::nullopt, {0, 0, 0}, {70, 0, 0}},
    };
    for (const Caso& caso : casos) {
        EXPECT_EQ(Transforma(caso.sentido, caso.lat, caso.lon).Estado, Estado::SinGrados);
    }
}

TEST(TransformacionVertices, LatitudesOutsideTheBandsOrNoDirectionHaveNoParameters)
{
    // All three latitudes have nonzero degrees, so they pass the earlier check and end at the band
    // lookup: 16.5 lies north of the bands, 57 and 61 south of them.
    for (SentidoTransformacion s : kSentidos4) {
        EXPECT_EQ(Transforma(s, {57, 0, 0}, {70, 0, 0}).Estado, Estado::SinParametros);
        EXPECT_EQ(Transforma(s, {16, 30, 0}, {70, 0, 0}).Estado, Estado::SinParametros);
        EXPECT_EQ(Transforma(s, {61, 0, 0}, {70, 0, 0}).Estado, Estado::SinParametros);
    }
    // The PSAD-56 directions have no translations at 50 degrees, while the SAD-69 ones do. Both
    // members of each pair are checked because a direction and its reverse must cover the same
    // latitudes here.
    EXPECT_EQ(Transforma(kD0, {50, 0, 0}, {72, 0, 0}).Estado, Estado::SinParametros);
    EXPECT_EQ(Transforma(kD2, {50, 0, 0}, {72, 0, 0}).Estado, Estado::SinParametros);
    EXPECT_EQ(Transforma(kD1, {50, 0, 0}, {72, 0, 0}).Estado, Estado::Calculado);
    EXPECT_EQ(Transforma(kD3, {50, 0, 0}, {72, 0, 0}).Estado, Estado::Calculado);
    // A missing direction is an ordinary result and not an exception, provided the degrees are not
    // zero.
    EXPECT_EQ(Transforma(std::nullopt, {33, 0, 0}, {70, 0, 0}).Estado, Estado::SinParametros);
}

TEST(TransformacionVertices, SantiagoMovesAsEachDirectionShould)
{
    // 33 deg 27' S, 70 deg 40' W. Expected shifts in arc seconds, south and west
    // positive: SIRGAS to PSAD-56 moves north and east by about 14" and 8",
    // SIRGAS to SAD-69 by about 1" and 2"; the reverse directions move the
    // other way.
    const AnguloSexagesimal lat{33, 27, 0.0f};
    const AnguloSexagesimal lon{70, 40, 0.0f};
    struct Caso {
        SentidoTransformacion sentido;
        double dLat, dLon, tolerancia;
    };
    // Each tolerance is smaller than the shift it goes with, so a wrong sign fails as well as a
    // wrong size: for kD1 the latitude may move between -1.6 and -0.4 seconds, never south.
    const Caso casos[] = {
        {kD0, -14.0, -8.0, 1.0},
        {kD1, -1.0, -2.0, 0.6},
        {kD2, 14.0, 8.0, 1.0},
        {kD3, 1.0, 2.0, 0.6},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(static_cast<int>(caso.sentido));
        const ResultadoTransformacion r = Transforma(caso.sentido, lat, lon);
        // The remaining fields mean something only for a calculated result, so a failure here ends
        // the test.
        ASSERT_EQ(r.Estado, Estado::Calculado);
        EXPECT_NEAR(DiferenciaSegundos(r.LatitudDestino, lat), caso.dLat, caso.tolerancia);
        EXPECT_NEAR(DiferenciaSegundos(r.LongitudDestino, lon), caso.dLon, caso.tolerancia);
        // Zone 19 runs from 72 to 66 degrees west. At 70 40 the point is more than a degree from
        // either edge, so a shift of a few seconds cannot change the zone.
        EXPECT_EQ(r.Zona, 19);
        EXPECT_EQ(r.Precision, " +/-  5.0 m.");
        // Results are positive although the formulas see south and west negative.
        EXPECT_EQ(r.LatitudDestino.Grados, 33);
        EXPECT_EQ(r.LongitudDestino.Grados, 70);
        // With the southern false northing, 33.45 degrees of latitude give about 10,000,000 -
        // 3,702,000 = 6,298,000 m. The point lies 1.67 degrees west of the meridian at 69, about
        // 155 km, so the easting is near 345,000 m. A lost sign on either coordinate leaves these
        // ranges.
        EXPECT_GT(r.Norte, 6000000.0);
        EXPECT_LT(r.Norte, 7000000.0);
        EXPECT_GT(r.Este, 300000.0);
        EXPECT_LT(r.Este, 400000.0);
        // The sexagesimal fields are those of the decimal position.
        EXPECT_EQ(r.LatitudDestino.Segundos, GradosSexagesimales(r.LatitudDecimal).Segundos);
        EXPECT_EQ(r.LongitudDestino.Minutos, GradosSexagesimales(r.LongitudDecimal).Minutos);
    }
}

TEST(TransformacionVertices, RoundTripWithinOneBandComesBackWithinAHundredthOfASecond)
{
    // Each outward direction is paired with its reverse. While both legs read the same band, their
    // translations are negations of each other and nearly cancel.
    const std::pair<SentidoTransformacion, SentidoTransformacion> pares[] = {{kD0, kD2}, {kD1, kD3}};
    const AnguloSexagesimal puntos[][2] = {
        {{20, 15, 30.5f}, {69, 10, 0}},
        {{33, 27, 0}, {70, 40, 0}},
        {{45, 30, 10}, {72, 30, 0}},
        {{52, 0, 0}, {71, 0, 0}},
    };
    for (const auto& [ida, vuelta] : pares) {
        for (const auto& punto : puntos) {
            // The PSAD-56 pair has no parameters this far south, so the point at 52 degrees would
            // trip the ASSERT below. It is there for the SAD-69 pair only.
            if (ida == kD0 && punto[0].Grados > 49) {
                continue;
            }
            const ResultadoTransformacion r1 = Transforma(ida, punto[0], punto[1]);
            ASSERT_EQ(r1.Estado, Estado::Calculado);
            // The way back starts from the sexagesimal fields, so the rounding of their
            // single-precision seconds is part of the error measured. The limit of 0.01 seconds is
            // about 0.3 m on the ground.
            const ResultadoTransformacion r2 = Transforma(vuelta, r1.LatitudDestino, r1.LongitudDestino);
            ASSERT_EQ(r2.Estado, Estado::Calculado);
            const double dLat = DiferenciaSegundos(r2.LatitudDestino, punto[0]);
            const double dLon = DiferenciaSegundos(r2.LongitudDestino, punto[1]);
            EXPECT_LT(std::fabs(dLat), 0.01);
            EXPECT_LT(std::fabs(dLon), 0.01);
            // Not exact: each direction uses the radii of its own source ellipsoid.
            EXPECT_TRUE(dLat != 0.0 || dLon != 0.0);
        }
    }
}

TEST(TransformacionVertices, RoundTripAcrossABandLimitMissesByAboutATenthOfASecond)
{
    // Five seconds south of the limit at 26 degrees, while kD0 moves points north by clearly more
    // than that. The outward leg uses the second band and the return leg, starting north of 26,
    // the first.
    const AnguloSexagesimal lat{26, 0, 5.0f};
    const AnguloSexagesimal lon{70, 0, 0.0f};
    const ResultadoTransformacion ida = Transforma(kD0, lat, lon);
    ASSERT_EQ(ida.Estado, Estado::Calculado);
    ASSERT_LT(ida.LatitudDecimal, 26.0);  // carried into the first band
    const ResultadoTransformacion vuelta = Transforma(kD2, ida.LatitudDestino, ida.LongitudDestino);
    ASSERT_EQ(vuelta.Estado, Estado::Calculado);
    const double dLat = DiferenciaSegundos(vuelta.LatitudDestino, lat);
    const double dLon = DiferenciaSegundos(vuelta.LongitudDestino, lon);
    const double error = std::hypot(dLat, dLon);
    // The lower bound matters as much as the upper: it lies above the 0.01 seconds allowed within
    // one band, so the miss must come from the two bands' different translations and not from
    // rounding.
    EXPECT_GT(error, 0.03);
    EXPECT_LT(error, 0.5);
}

TEST(TransformacionVertices, TheBandFollowsTheUnshiftedLatitude)
{
    // Direction 2 moves points south: a point just north of 26 degrees keeps the
    // first band's translations even when the shift carries it past 26.
    const AnguloSexagesimal lat{25, 59, 59.5f};
    const AnguloSexagesimal lon{70, 0, 0};
    const ResultadoTransformacion r = Transforma(kD2, lat, lon);
    ASSERT_EQ(r.Estado, Estado::Calculado);
    // Confirms that the case is the intended one: the input is half a second north of the limit
    // and the result must lie beyond it. Otherwise the comparison below would say nothing about
    // which latitude picks the band.
    EXPECT_GT(r.LatitudDecimal, 26.0);
    // Its shift is that of its first-band neighbour half a second north, not
    // that of the second-band point half a second south (the bands' shifts
    // differ by about 0.13" here).
    const AnguloSexagesimal norte{25, 59, 59.0f};
    const AnguloSexagesimal sur{26, 0, 0.0f};
    // Latitude shift in arc seconds, taken from the decimal result so that the float seconds of
    // the destination angle do not enter into it.
    const auto desplazamiento = [&](const AnguloSexagesimal& punto) {
        return (Transforma(kD2, punto, lon).LatitudDecimal - GradosDecimales(punto)) * 3600.0;
    };
    // The two limits leave a wide gap: points of one band agree within 0.001 seconds, while a
    // change of band shows as roughly 0.13, well over the 0.05 demanded.
    EXPECT_NEAR(desplazamiento(lat), desplazamiento(norte), 1e-3);
    EXPECT_GT(std::fabs(desplazamiento(lat) - desplazamiento(sur)), 0.05);
}

// The entries that write into the caller's result: the bits of those that
// return one, and a result used again keeps nothing of the point before.
TEST(TransformacionPreparada, IntoTheCallersResultTheSameBitsAndNothingLeftOver)
{
    const TransformacionPreparada preparada(kD1, "SIRGAS", "SAD-69");
    // Compares the fields whatever the state, unlike MismosBits, which stops at the state when
    // nothing was calculated. That is what exposes values left from an earlier point.
    const auto igual = [](const ResultadoTransformacion& a, const ResultadoTransformacion& b) {
        EXPECT_EQ(a.Estado, b.Estado);
        EXPECT_EQ(a.LatitudDestino.Grados, b.LatitudDestino.Grados);
        EXPECT_EQ(a.LatitudDestino.Minutos, b.LatitudDestino.Minutos);
        EXPECT_EQ(a.LatitudDestino.Segundos, b.LatitudDestino.Segundos);
        EXPECT_EQ(a.LongitudDestino.Grados, b.LongitudDestino.Grados);
        EXPECT_EQ(a.LongitudDestino.Minutos, b.LongitudDestino.Minutos);
        EXPECT_EQ(a.LongitudDestino.Segundos, b.LongitudDestino.Segundos);
        EXPECT_EQ(a.Zona, b.Zona);
        EXPECT_EQ(a.Norte, b.Norte);
        EXPECT_EQ(a.Este, b.Este);
        EXPECT_EQ(a.Precision, b.Precision);
        EXPECT_EQ(a.LatitudDecimal, b.LatitudDecimal);
        EXPECT_EQ(a.LongitudDecimal, b.LongitudDecimal);
        EXPECT_EQ(a.Banda, b.Banda);
    };
    // Declared outside the loops on purpose: each case inherits what the one before wrote. If the
    // second case, which ends for lack of degrees, did not clear Norte, it would still hold the
    // first case's value and differ from the fresh result.
    ResultadoTransformacion usado;
    // Transformed, no degrees, no band, and transformed again into a zone.
    const struct {
        double lat, lon;
        std::optional<std::int16_t> zona;
    } grados[] = {{33.45, 70.66, std::nullopt}, {33.45, 0.5, std::nullopt}, {57.0, 70.0, std::nullopt},
                  {50.2, 72.1, std::int16_t{18}}, {0.2, 70.0, std::nullopt}};
    for (const auto& caso : grados) {
        SCOPED_TRACE(std::to_string(caso.lat) + " " + std::to_string(caso.lon));
        // The overload with a fourth argument writes into the caller's object; the one on the next
        // line returns a new result to compare with.
        preparada.Transforma(caso.lat, caso.lon, caso.zona, usado);
        igual(usado, preparada.Transforma(caso.lat, caso.lon, caso.zona));
    }
    // The object is not reset between the loops, so the sexagesimal overload also starts from what
    // the decimal one left. Failing points again sit between calculated ones.
    const AnguloSexagesimal angulos[][2] = {{{33, 27, 0.5f}, {70, 40, 1.5f}}, {{33, 0, 0.0f}, {0, 30, 0.0f}},
                                             {{57, 0, 0.0f}, {70, 0, 0.0f}}, {{45, 0, 0.0f}, {72, 0, 0.0f}}};
    for (const auto& caso : angulos) {
        SCOPED_TRACE(std::to_string(caso[0].Grados) + " " + std::to_string(caso[1].Grados));
        preparada.Transforma(caso[0], caso[1], usado);
        igual(usado, preparada.Transforma(caso[0], caso[1]));
    }
}

TEST(TransformacionVertices, NamesTheBandItApplied)
{
    // The band that the unshifted latitude chooses, the one BandaDeLatitud
    // gives, on both sides of every limit; none where no translations apply.
    for (const SentidoTransformacion s : kSentidos4) {
        // Probes the first point of each band and one half a second before its end, since Desde
        // belongs to the band and Hasta does not. A band that ends at 26 is tried at 25 59 59.5.
        for (const BandaTraslacion& banda : BandasTraslacion(s)) {
            for (const AnguloSexagesimal lat : {AnguloSexagesimal{static_cast<std::int16_t>(banda.Desde), 0, 0.0f},
                                                AnguloSexagesimal{static_cast<std::int16_t>(banda.Hasta - 1), 59, 59.5f}}) {
                const ResultadoTransformacion r = Transforma(s, lat, {70, 0, 0});
                ASSERT_EQ(r.Estado, Estado::Calculado);
                EXPECT_EQ(r.Banda, banda.Numero) << static_cast<int>(s) << " " << lat.Grados;
                // The lookup result is dereferenced unchecked, which relies on the ASSERT above: a
                // calculated point has a band.
                EXPECT_EQ(r.Banda, BandaDeLatitud(s, GradosDecimales(lat))->Numero);
            }
        }
        // Zero stands for no band, both when the lookup finds none and when the request ends
        // before the lookup.
        EXPECT_EQ(Transforma(s, {57, 0, 0}, {70, 0, 0}).Banda, 0);
        EXPECT_EQ(Transforma(s, {0, 30, 0}, {70, 0, 0}).Banda, 0);
    }
}

TEST(TransformacionVertices, ZoneFollowsTheShiftedLongitude)
{
    // 72 degrees west is the edge between zones 18 and 19. A shift of some 8 seconds east gives
    // about 71 59 52 and zone 19; the reverse gives about 72 0 8 and zone 18. A zone taken from
    // the unshifted longitude would be the same in both directions.
    for (std::int16_t grados = 17; grados <= 49; grados += 4) {
        EXPECT_EQ(Transforma(kD0, {grados, 0, 0}, {72, 0, 0}).Zona, 19) << grados;
        EXPECT_EQ(Transforma(kD2, {grados, 0, 0}, {72, 0, 0}).Zona, 18) << grados;
    }
    // The same effect at the next edge: 66 degrees moves east across it into zone 20. The two
    // lines after it lie well inside their zones.
    EXPECT_EQ(Transforma(kD0, {33, 0, 0}, {66, 0, 0}).Zona, 20);
    EXPECT_EQ(Transforma(kD0, {33, 0, 0}, {70, 0, 0}).Zona, 19);
    EXPECT_EQ(Transforma(kD0, {33, 0, 0}, {73, 0, 0}).Zona, 18);
}

TEST(TransformacionVertices, UnknownDatumNamesAreAFaultNotZeroConstants)
{
    const AnguloSexagesimal lat{33, 0, 0}, lon{70, 0, 0};
    // Names must match exactly, letter case included.
    EXPECT_THROW(TransformacionVertices(kD0, "sirgas", "PSAD-56", lat, lon), ErrorCalculo);
    EXPECT_THROW(TransformacionVertices(kD0, "SIRGAS", "", lat, lon), ErrorCalculo);
    // The latitude alone would end as SinGrados, so the exception shows that the names are
    // resolved before the degrees are looked at.
    EXPECT_THROW(TransformacionVertices(kD0, "SIRGAS (WGS-84)", "PSAD-56", {0, 0, 0}, lon), ErrorCalculo);
}

TEST(TransformacionVertices, ValuesNoBoxCanHoldReachTheCallerAsAFault)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    // Pasted 9E99 in a seconds box reads beyond single precision.
    EXPECT_THROW(Transforma(kD0, {33, 0, inf}, {70, 0, 0}), ErrorCalculo);
    EXPECT_THROW(Transforma(kD0, {33, 0, 0}, {70, 0, inf}), ErrorCalculo);
    // A longitude of 1E38 seconds shifts to a degrees value beyond 16 bits.
    EXPECT_THROW(Transforma(kD0, {33, 0, 0}, {70, 0, 1e38f}), ErrorCalculo);
    // A latitude that large lies in no band: the lookup ends the request first.
    EXPECT_EQ(Transforma(kD0, {33, 0, 1e38f}, {70, 0, 0}).Estado, Estado::SinParametros);
    // Longitudes far outside the checks are still transformed.
    EXPECT_EQ(Transforma(kD0, {33, 0, 0}, {80, 0, 0}).Estado, Estado::Calculado);
    // Minutes and seconds outside their usual range, negative ones included, are accepted as they
    // come. Only the outcome is checked here, not the position.
    EXPECT_EQ(Transforma(kD0, {33, -70, -5}, {70, -5, -1}).Estado, Estado::Calculado);
}

TEST(TransformacionGradosDecimales, AShiftedPositionBeyondSixteenBitsIsNamedByItsFirstFault)
{
    struct Caso {
        double longitud;
        std::optional<std::int16_t> zona;
        const char* mensaje;
    };
    // The second case supplies a zone, so no zone has to be derived, yet it reports the same fault
    // as the first: the degrees are checked whether or not a zone is given.
    const Caso casos[] = {
        {40000.0, std::nullopt, "Desbordamiento: los grados fuera del rango de un entero de 16 bits"},
        {1e300, 19, "Desbordamiento: los grados fuera del rango de un entero de 16 bits"},
        // The degrees fit, the zone's central meridian does not.
        {32767.0, std::nullopt, "Desbordamiento: el meridiano central fuera del rango de un entero de 16 bits"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.longitud);
        std::string mensaje;
        // Both faults share one exception type, so only the text tells them apart and EXPECT_THROW
        // would not do. If nothing is thrown, the message stays empty and the comparison fails.
        try {
            TransformacionGradosDecimales(kD0, "SIRGAS", "PSAD-56", 33.0, caso.longitud, caso.zona);
        } catch (const ErrorCalculo& error) {
            mensaje = error.what();
        }
        EXPECT_EQ(mensaje, caso.mensaje);
    }
}

// Every field a caller may read, compared bit for bit.
testing::AssertionResult MismosBits(const ResultadoTransformacion& a, const ResultadoTransformacion& b)
{
    // Plain equality would take 0.0 and -0.0 for the same value and a NaN for different from
    // itself; comparing the bit patterns avoids both.
    const auto bits = [](double x) { return std::bit_cast<std::uint64_t>(x); };
    const auto angulo = [](const AnguloSexagesimal& x, const AnguloSexagesimal& y) {
        return x.Grados == y.Grados && x.Minutos == y.Minutos &&
               std::bit_cast<std::uint32_t>(x.Segundos) == std::bit_cast<std::uint32_t>(y.Segundos);
    };
    if (a.Estado != b.Estado) {
        return testing::AssertionFailure() << "estados " << static_cast<int>(a.Estado) << " y "
                                           << static_cast<int>(b.Estado);
    }
    // The states are equal at this point, and without a calculated position there is nothing
    // further to compare. Two points refused alike therefore count as a match.
    if (a.Estado != Estado::Calculado) {
        return testing::AssertionSuccess();
    }
    if (!angulo(a.LatitudDestino, b.LatitudDestino) || !angulo(a.LongitudDestino, b.LongitudDestino) ||
        a.Zona != b.Zona || bits(a.Norte) != bits(b.Norte) || bits(a.Este) != bits(b.Este) ||
        bits(a.LatitudDecimal) != bits(b.LatitudDecimal) || bits(a.LongitudDecimal) != bits(b.LongitudDecimal) ||
        a.Precision != b.Precision) {
        // The northings are printed whichever field differs, so two equal figures in the message
        // point to another field.
        return testing::AssertionFailure() << "norte " << a.Norte << " y " << b.Norte;
    }
    return testing::AssertionSuccess();
}

TEST(TransformacionGradosDecimales, TheSameBitsAsTheSexagesimalRequestInEveryDirection)
{
    // Latitudes from 16 to 57 degrees (inside and outside the bands, the
    // whole-degree limits included) and longitudes across zones 18 to 20.
    const std::int16_t minutos[] = {0, 29, 59};
    const float segundos[] = {0.0f, 12.345f, 59.99f};
    int calculados = 0;
    for (const SentidoTransformacion sentido : kSentidos4) {
        const DatosSentido& datos = DatosDeSentido(sentido);
        // Built once per direction and used for all its points, so any state carried from one
        // point to the next would show as a difference.
        const TransformacionPreparada preparada(sentido, datos.DatumOrigen, datos.DatumDestino);
        for (std::int16_t grados = 16; grados <= 57; ++grados) {
            for (const std::int16_t m : minutos) {
                for (const float s : segundos) {
                    for (std::int16_t gradosLon = 66; gradosLon <= 75; ++gradosLon) {
                        const AnguloSexagesimal lat{grados, m, s};
                        // Minutes and seconds derive from the latitude's, giving other fractions
                        // without more loops. With s = 0 the seconds are a full 60, so an angle
                        // not in normal form is covered too.
                        const AnguloSexagesimal lon{gradosLon, static_cast<std::int16_t>(m / 2), 60.0f - s};
                        SCOPED_TRACE(testing::Message() << static_cast<int>(sentido) << ": " << grados << " " << m
                                                        << " " << s << ", " << gradosLon);
                        const ResultadoTransformacion r =
                            TransformacionVertices(sentido, datos.DatumOrigen, datos.DatumDestino, lat, lon);
                        const double latitud = GradosDecimales(lat), longitud = GradosDecimales(lon);
                        // The sexagesimal result is the reference for the three other routes: the
                        // decimal function and both overloads of the prepared object. ASSERT stops
                        // at the first mismatch instead of reporting thousands.
                        ASSERT_TRUE(MismosBits(r, TransformacionGradosDecimales(sentido, datos.DatumOrigen,
                                                                                datos.DatumDestino, latitud,
                                                                                longitud)));
                        ASSERT_TRUE(MismosBits(r, preparada.Transforma(lat, lon)));
                        ASSERT_TRUE(MismosBits(r, preparada.Transforma(latitud, longitud)));
                        calculados += r.Estado == Estado::Calculado;
                    }
                }
            }
        }
    }
    // Guards against an empty success, because MismosBits accepts two uncalculated results. The
    // loops visit 4 * 42 * 3 * 3 * 10 = 15120 points, so about two thirds must really be
    // transformed.
    EXPECT_GT(calculados, 10000);  // most points lie in a band
}

TEST(TransformacionGradosDecimales, AGivenZoneIsTheZoneOfTheProjection)
{
    const DatosSentido& datos = DatosDeSentido(kD0);
    const auto transforma = [&](std::optional<std::int16_t> zona) {
        return TransformacionGradosDecimales(kD0, datos.DatumOrigen, datos.DatumDestino, 33.5, 72.25, zona);
    };
    const ResultadoTransformacion propia = transforma(std::nullopt);
    ASSERT_EQ(propia.Estado, Estado::Calculado);
    ASSERT_EQ(propia.Zona, 18);
    // Naming the zone that would be derived anyway must not change a single bit.
    EXPECT_TRUE(MismosBits(transforma(18), propia));

    // In the neighbouring zone the position is the same and only the grid
    // coordinates change: those of that zone, west of its meridian.
    const ResultadoTransformacion vecina = transforma(19);
    ASSERT_EQ(vecina.Estado, Estado::Calculado);
    EXPECT_EQ(vecina.Zona, 19);
    EXPECT_EQ(vecina.LatitudDecimal, propia.LatitudDecimal);
    EXPECT_EQ(vecina.LongitudDecimal, propia.LongitudDecimal);
    Elipsoide destino;
    ASSERT_TRUE(ParametrosElipsoide(datos.DatumDestino, destino));
    // Projects the returned decimal position again, on the ellipsoid of the destination datum and
    // not of the source, so the grid coordinates must agree exactly with the position they
    // accompany.
    const CoordenadasUtm utm = ProyeccionUtm(destino.a, destino.e2, 19, vecina.LatitudDecimal, vecina.LongitudDecimal);
    EXPECT_EQ(vecina.Norte, utm.Norte);
    EXPECT_EQ(vecina.Este, utm.Este);
    // Zone 19 has its meridian at 69, about 3.25 degrees or 302 km east of the point, which puts
    // the easting near 198,000 m. In zone 18 it would be near 756,000 m.
    EXPECT_LT(vecina.Este, 300000.0);

    // A zone that is none is refused before anything else is looked at.
    for (const std::int16_t zona : {std::int16_t{0}, std::int16_t{61}, std::int16_t{-5}}) {
        // UTM zones run from 1 to 60, so 0 and 61 are the nearest values outside on either side.
        EXPECT_THROW(transforma(zona), ErrorCalculo) << zona;
        // A latitude of zero would otherwise return SinGrados; the throw shows that the zone is
        // checked first.
        EXPECT_THROW(
            TransformacionGradosDecimales(kD0, datos.DatumOrigen, datos.DatumDestino, 0.0, 70.0, zona),
            ErrorCalculo);
    }
}

TEST(TransformacionGradosDecimales, WholeDegreesZeroAndValuesThatAreNoAngle)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Caso {
        double latitud, longitud;
        std::optional<Estado> estado;  // none: ErrorCalculo
    };
    // The whole degrees are cut towards zero, so 0.99 and -0.5 both count as none; rounding down
    // would turn -0.5 into -1. From 1.0 on the latitude passes this check and fails in the band
    // lookup instead, while a longitude of 1.0 is enough to be calculated.
    const Caso casos[] = {
        {0.99, 70.0, Estado::SinGrados},
        {-0.5, 70.0, Estado::SinGrados},
        {0.0, 0.0, Estado::SinGrados},
        {33.0, 0.2, Estado::SinGrados},
        {0.5, nan, Estado::SinGrados},  // the latitude's degrees end the request first
        {1.0, 70.0, Estado::SinParametros},
        {57.0, 70.0, Estado::SinParametros},
        {33.0, 1.0, Estado::Calculado},
        {nan, 70.0, std::nullopt},
        {33.0, inf, std::nullopt},
        {-inf, 70.0, std::nullopt},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(testing::Message() << caso.latitud << " " << caso.longitud);
        // Wrapped in a lambda so that the call runs inside whichever expectation applies; made
        // beforehand, its exception would escape EXPECT_THROW.
        const auto transforma = [&] {
            return TransformacionGradosDecimales(kD1, "SIRGAS", "SAD-69", caso.latitud, caso.longitud);
        };
        if (caso.estado) {
            EXPECT_EQ(transforma().Estado, *caso.estado);
        } else {
            EXPECT_THROW(transforma(), ErrorCalculo);
        }
    }
    // As in the sexagesimal entry, an unknown name throws even where the latitude would end the
    // request as SinGrados.
    EXPECT_THROW(TransformacionGradosDecimales(kD1, "SIRGAS", "SAD69", 0.5, 70.0), ErrorCalculo);
}

TEST(TransformacionGradosDecimales, KeepsTheFullPrecisionOfTheInput)
{
    // A ten-billionth of a degree (0.36 milliseconds of arc) is below what the
    // single-precision seconds of an AnguloSexagesimal can tell apart, and the
    // decimal entry still carries it through.
    const double latitud = GradosDecimales({33, 27, 59.5f});
    const double cerca = latitud + 1e-10;
    ASSERT_EQ(GradosSexagesimales(cerca).Segundos, 59.5f);
    const ResultadoTransformacion a = TransformacionGradosDecimales(kD2, "PSAD-56", "SIRGAS", latitud, 70.5);
    const ResultadoTransformacion b = TransformacionGradosDecimales(kD2, "PSAD-56", "SIRGAS", cerca, 70.5);
    // The shift hardly varies over so small a distance, so the gap between the inputs must
    // reappear in the outputs to within one per cent.
    EXPECT_NEAR(b.LatitudDecimal - a.LatitudDecimal, 1e-10, 1e-12);
    // Northings fall towards the south, so a, the more northerly point, has the larger one. The
    // expected gap is 1e-10 degrees times about 111 km per degree, or 1.1e-5 m, and the bound asks
    // for roughly half of it.
    EXPECT_GT(a.Norte - b.Norte, 5e-6);  // about 11 micrometres further south
}

}  // namespace
}  // namespace kestrova
