#include "ParametrosTransformacion.h"

#include "ArcoMeridiano.h"
#include "CalculoVerticesGps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include <cmath>
#include <optional>
#include <vector>

namespace kestrova {
namespace {

constexpr auto kD0 = SentidoTransformacion::SirgasAPsad56;
constexpr auto kD1 = SentidoTransformacion::SirgasASad69;
constexpr auto kD2 = SentidoTransformacion::Psad56ASirgas;
constexpr auto kD3 = SentidoTransformacion::Sad69ASirgas;

// Which band's translations a latitude takes, at and beside every limit; the
// translations of each band are held against the EPSG dataset
// (TraslacionesEpsgTest).
TEST(ParametrosTransformacion, BandLimits)
{
    struct Caso {
        SentidoTransformacion sentido;
        double latitud;
        int banda;  // 0: none
    };
    const double justoBajo26 = std::nextafter(26.0, 0.0);
    const Caso casos[] = {
        {kD0, 17.0, 1},
        {kD1, 17.0, 1},
        {kD2, 17.0, 1},
        {kD3, 17.0, 1},
        {kD0, 16.9, 0},
        {kD1, std::nextafter(17.0, 0.0), 0},
        {kD0, justoBajo26, 1},
        {kD0, 25.9, 1},
        {kD0, 26.0, 2},
        {kD1, 32.0, 2},
        {kD1, std::nextafter(32.0, 0.0), 1},
        {kD0, 32.0, 2},
        {kD0, 36.0, 3},
        {kD1, 36.0, 3},
        {kD3, 36.0, 3},
        {kD0, 49.0, 3},
        {kD2, 49.0, 3},
        {kD1, 49.0, 4},
        {kD1, std::nextafter(49.0, 0.0), 3},
        {kD0, std::nextafter(49.0, 50.0), 0},
        {kD0, 49.5, 0},
        {kD2, 49.5, 0},
        {kD1, 49.5, 4},
        {kD3, 49.5, 4},
        {kD1, 56.0, 4},
        {kD3, 56.0, 4},
        {kD1, 56.1, 0},
        {kD3, 56.1, 0},
        {kD0, 60.0, 0},
        {kD3, 60.0, 0},
        {kD0, -30.0, 2},  // only the absolute value counts
        {kD0, 30.0, 2},
        {kD1, std::nan(""), 0},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(testing::Message() << "sentido " << static_cast<int>(caso.sentido) << ", latitud "
                                        << caso.latitud);
        const Traslacion t = ParametrosTransformacion(caso.sentido, caso.latitud);
        const std::optional<BandaTraslacion> banda = BandaDeLatitud(caso.sentido, caso.latitud);
        EXPECT_EQ(t.TieneParametros, caso.banda != 0);
        EXPECT_EQ(banda ? banda->Numero : 0, caso.banda);
        EXPECT_EQ(t.Precision, caso.banda != 0 ? " +/-  5.0 m." : "");
        if (caso.banda == 0) {
            EXPECT_EQ(t.DeltaX, 0.0);
            EXPECT_EQ(t.DeltaY, 0.0);
            EXPECT_EQ(t.deltaZ, 0.0);
        }
    }
}

TEST(ParametrosTransformacion, NoDirectionHasNoParameters)
{
    const Traslacion t = ParametrosTransformacion(std::nullopt, 30.0);
    EXPECT_FALSE(t.TieneParametros);
    EXPECT_EQ(t.DeltaX, 0.0);
    EXPECT_EQ(t.Precision, "");
}

TEST(ParametrosTransformacion, ReverseDirectionsNegateTheForwardOnesEverywhere)
{
    const std::pair<SentidoTransformacion, SentidoTransformacion> pares[] = {{kD0, kD2}, {kD1, kD3}};
    for (const auto& [ida, vuelta] : pares) {
        for (double lat = 16.0; lat <= 57.0; lat += 0.25) {
            const Traslacion a = ParametrosTransformacion(ida, lat);
            const Traslacion b = ParametrosTransformacion(vuelta, lat);
            ASSERT_EQ(a.TieneParametros, b.TieneParametros) << lat;
            EXPECT_EQ(a.DeltaX, -b.DeltaX);
            EXPECT_EQ(a.DeltaY, -b.DeltaY);
            EXPECT_EQ(a.deltaZ, -b.deltaZ);
        }
    }
}

constexpr SentidoTransformacion kSentidos4[] = {kD0, kD1, kD2, kD3};

TEST(BandasTraslacion, NumberedFromNorthToSouthWithoutGapTheReverseDirectionsAlike)
{
    for (const SentidoTransformacion s : kSentidos4) {
        SCOPED_TRACE(static_cast<int>(s));
        const std::span<const BandaTraslacion> bandas = BandasTraslacion(s);
        ASSERT_FALSE(bandas.empty());
        EXPECT_EQ(bandas.front().Desde, 17.0);
        EXPECT_EQ(bandas.back().Hasta, s == kD0 || s == kD2 ? 49.0 : 56.0);
        for (std::size_t i = 0; i < bandas.size(); ++i) {
            EXPECT_EQ(bandas[i].Numero, static_cast<int>(i) + 1);
            EXPECT_LT(bandas[i].Desde, bandas[i].Hasta);
            if (i + 1 < bandas.size()) {
                EXPECT_EQ(bandas[i].Hasta, bandas[i + 1].Desde);
            }
        }
    }
    const std::pair<SentidoTransformacion, SentidoTransformacion> pares[] = {{kD0, kD2}, {kD1, kD3}};
    for (const auto& [ida, vuelta] : pares) {
        const std::span<const BandaTraslacion> a = BandasTraslacion(ida), b = BandasTraslacion(vuelta);
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].Desde, b[i].Desde);
            EXPECT_EQ(a[i].Hasta, b[i].Hasta);
            EXPECT_EQ(a[i].CodigoEpsg, b[i].CodigoEpsg);
        }
    }
}

TEST(BandaDeLatitud, IsTheBandWhoseTranslationsTheLookupGives)
{
    for (const SentidoTransformacion s : kSentidos4) {
        SCOPED_TRACE(static_cast<int>(s));
        // A sweep of latitudes, and both neighbours of every band limit.
        std::vector<double> latitudes;
        for (double lat = 16.0; lat <= 57.0; lat += 0.125) {
            latitudes.push_back(lat);
        }
        for (const BandaTraslacion& banda : BandasTraslacion(s)) {
            for (const double limite : {banda.Desde, banda.Hasta}) {
                latitudes.insert(latitudes.end(), {std::nextafter(limite, 0.0), limite, std::nextafter(limite, 90.0)});
            }
        }
        for (const double lat : latitudes) {
            const Traslacion t = ParametrosTransformacion(s, lat);
            const std::optional<BandaTraslacion> banda = BandaDeLatitud(s, lat);
            ASSERT_EQ(banda.has_value(), t.TieneParametros) << lat;
            if (!banda) {
                continue;
            }
            EXPECT_GE(lat, banda->Desde);
            EXPECT_LE(lat, banda->Hasta);
            // The band's own lower limit has the same translations.
            const Traslacion desde = ParametrosTransformacion(s, banda->Desde);
            EXPECT_EQ(desde.DeltaX, t.DeltaX) << lat;
            EXPECT_EQ(desde.DeltaY, t.DeltaY) << lat;
            EXPECT_EQ(desde.deltaZ, t.deltaZ) << lat;
            EXPECT_EQ(BandaDeLatitud(s, -lat)->Numero, banda->Numero);
        }
    }
    EXPECT_FALSE(BandaDeLatitud(std::nullopt, 30.0));
    EXPECT_FALSE(BandaDeLatitud(kD0, std::nan("")));
    EXPECT_EQ(BandaDeLatitud(kD1, 49.0)->Numero, 4);
    EXPECT_EQ(BandaDeLatitud(kD0, 49.0)->Numero, 3);
}

TEST(DistanciaLimiteBanda, KeptArcsOfTheLimitsGiveTheBitsOfArcsComputedAfresh)
{
    // The limits' arcs are computed once; every band of every direction, near
    // each limit and inside, gives what the three arcs computed for the point
    // give, and so does the entry that takes the band already found.
    for (const SentidoTransformacion s : kSentidos4) {
        Elipsoide origen;
        ASSERT_TRUE(ParametrosElipsoide(DatosDeSentido(s).DatumOrigen, origen));
        for (const BandaTraslacion& banda : BandasTraslacion(s)) {
            for (const double lat : {banda.Desde, banda.Desde + 1e-9, (banda.Desde + banda.Hasta) / 2.0,
                                     banda.Hasta - 1e-9, -(banda.Desde + 0.25)}) {
                const double arco = ArcoMeridiano(origen.a, origen.e2, std::fabs(lat));
                const double alNorte = arco - ArcoMeridiano(origen.a, origen.e2, banda.Desde);
                const double alSur = ArcoMeridiano(origen.a, origen.e2, banda.Hasta) - arco;
                const double esperada = std::max(0.0, std::min(alNorte, alSur)) / 1000.0;
                EXPECT_EQ(DistanciaLimiteBanda(s, lat), esperada) << static_cast<int>(s) << " " << lat;
                const std::optional<BandaTraslacion> hallada = BandaDeLatitud(s, lat);
                ASSERT_TRUE(hallada) << lat;
                EXPECT_EQ(DistanciaLimiteBanda(s, *hallada, lat), esperada) << static_cast<int>(s) << " " << lat;
            }
        }
    }
}

TEST(DistanciaLimiteBanda, AlongTheMeridianOfTheSourceEllipsoidToTheNearerLimit)
{
    // Zero on every limit, the outer edges of coverage included.
    for (const SentidoTransformacion s : kSentidos4) {
        for (const BandaTraslacion& banda : BandasTraslacion(s)) {
            EXPECT_EQ(DistanciaLimiteBanda(s, banda.Desde), 0.0) << banda.Desde;
        }
        EXPECT_EQ(DistanciaLimiteBanda(s, BandasTraslacion(s).back().Hasta), 0.0);
    }

    // Half a degree of meridian on WGS 84, either side of the limit at 26 S:
    // the radius of curvature in the middle times the angle, to far better
    // than a metre.
    Elipsoide wgs84, hayford;
    ASSERT_TRUE(ParametrosElipsoide("SIRGAS", wgs84));
    ASSERT_TRUE(ParametrosElipsoide("PSAD-56", hayford));
    const double rad = std::acos(-1.0) / 180.0;
    const auto medioGrado = [&](double centro) {
        const double seno = std::sin(centro * rad);
        const double w = 1.0 - wgs84.e2 * seno * seno;
        return wgs84.a * (1.0 - wgs84.e2) / (w * std::sqrt(w)) * 0.5 * rad / 1000.0;
    };
    EXPECT_NEAR(DistanciaLimiteBanda(kD0, 26.5), medioGrado(26.25), 1e-3);
    EXPECT_NEAR(DistanciaLimiteBanda(kD0, 25.5), medioGrado(25.75), 1e-3);
    EXPECT_EQ(DistanciaLimiteBanda(kD0, -26.5), DistanciaLimiteBanda(kD0, 26.5));

    // The nearer limit: 35.9 S lies eleven kilometres from 36, not nine
    // hundred from 26.
    EXPECT_NEAR(DistanciaLimiteBanda(kD0, 35.9), 11.1, 0.1);

    // The source ellipsoid: PSAD-56 (Hayford) for direction 2, WGS 84 for 0.
    const double hayfordKm =
        (ArcoMeridiano(hayford.a, hayford.e2, 42.5) - ArcoMeridiano(hayford.a, hayford.e2, 36.0)) / 1000.0;
    EXPECT_DOUBLE_EQ(DistanciaLimiteBanda(kD2, 42.5), hayfordKm);
    EXPECT_GT(std::fabs(DistanciaLimiteBanda(kD0, 42.5) - hayfordKm), 0.005);

    // Where no band holds the latitude, and for no direction, it is NaN.
    for (const double lat : {16.9, 49.5, 56.1, 60.0}) {
        EXPECT_TRUE(std::isnan(DistanciaLimiteBanda(kD0, lat))) << lat;
    }
    EXPECT_FALSE(std::isnan(DistanciaLimiteBanda(kD1, 49.5)));
    EXPECT_TRUE(std::isnan(DistanciaLimiteBanda(kD3, 56.1)));
    EXPECT_TRUE(std::isnan(DistanciaLimiteBanda(std::nullopt, 30.0)));
    EXPECT_TRUE(std::isnan(DistanciaLimiteBanda(kD1, std::nan(""))));
}

// What a user reads of the directions: each caption names its source datum
// and then its target, both datums are known ellipsoids, every direction has
// its reverse, and the numbers and names on a command line are distinct.
TEST(DireccionesDeTransformacion, CaptionsNameTheirDatumsAndEachHasItsReverse)
{
    const auto nombreVisible = [](std::string_view datum) {
        return datum == "SIRGAS" ? std::string("SIRGAS (WGS-84)") : std::string(datum);
    };
    std::set<std::string_view> nombres;
    for (std::size_t i = 0; i < kSentidos.size(); ++i) {
        const DatosSentido& datos = kSentidos[i];
        SCOPED_TRACE(datos.Rotulo);
        EXPECT_EQ(SentidoDeIndice(static_cast<int>(i)), datos.Sentido);
        EXPECT_EQ(&DatosDeSentido(datos.Sentido), &datos);
        Elipsoide elipsoide;
        EXPECT_TRUE(ParametrosElipsoide(datos.DatumOrigen, elipsoide));
        EXPECT_TRUE(ParametrosElipsoide(datos.DatumDestino, elipsoide));
        EXPECT_NE(datos.DatumOrigen, datos.DatumDestino);
        EXPECT_TRUE(datos.DatumOrigen == "SIRGAS" || datos.DatumDestino == "SIRGAS");
        const std::string rotulo(datos.Rotulo);
        EXPECT_EQ(rotulo.find(nombreVisible(datos.DatumOrigen)), 0u);
        EXPECT_EQ(rotulo.rfind(nombreVisible(datos.DatumDestino)), rotulo.size() - nombreVisible(datos.DatumDestino).size());
        EXPECT_NE(rotulo.find("->"), std::string::npos);
        const auto reversa = std::count_if(kSentidos.begin(), kSentidos.end(), [&](const DatosSentido& otra) {
            return otra.DatumOrigen == datos.DatumDestino && otra.DatumDestino == datos.DatumOrigen;
        });
        EXPECT_EQ(reversa, 1);
        EXPECT_TRUE(nombres.insert(datos.Nombre).second) << datos.Nombre;
    }
    EXPECT_FALSE(SentidoDeIndice(-1));
    EXPECT_FALSE(SentidoDeIndice(static_cast<int>(kSentidos.size())));
}

}  // namespace
}  // namespace kestrova
