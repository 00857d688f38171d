#include "ParametrosTransformacion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace kestrova {
namespace {

constexpr auto kD0 = SentidoTransformacion::SirgasAPsad56;
constexpr auto kD1 = SentidoTransformacion::SirgasASad69;
constexpr auto kD2 = SentidoTransformacion::Psad56ASirgas;
constexpr auto kD3 = SentidoTransformacion::Sad69ASirgas;

TEST(ParametrosTransformacion, BandLimitsAndTranslations)
{
    struct Caso {
        SentidoTransformacion sentido;
        double latitud;
        bool tiene;
        double dx, dy, dz;
    };
    const double justoBajo26 = std::nextafter(26.0, 0.0);
    const Caso casos[] = {
        {kD0, 17.0, true, 302, -272, 360},
        {kD1, 17.0, true, 59, 11, 52},
        {kD2, 17.0, true, -302, 272, -360},
        {kD3, 17.0, true, -59, -11, -52},
        {kD0, 16.9, false, 0, 0, 0},
        {kD1, std::nextafter(17.0, 0.0), false, 0, 0, 0},
        {kD0, justoBajo26, true, 302, -272, 360},
        {kD0, 25.9, true, 302, -272, 360},
        {kD0, 26.0, true, 328, -340, 329},
        {kD1, 32.0, true, 64, 0, 32},
        {kD1, std::nextafter(32.0, 0.0), true, 59, 11, 52},
        {kD0, 32.0, true, 328, -340, 329},
        {kD0, 36.0, true, 352, -403, 287},
        {kD1, 36.0, true, 72, -10, 32},
        {kD3, 36.0, true, -72, 10, -32},
        {kD0, 49.0, true, 352, -403, 287},
        {kD2, 49.0, true, -352, 403, -287},
        {kD1, 49.0, true, 79, -13, 14},
        {kD1, std::nextafter(49.0, 0.0), true, 72, -10, 32},
        {kD0, std::nextafter(49.0, 50.0), false, 0, 0, 0},
        {kD0, 49.5, false, 0, 0, 0},
        {kD2, 49.5, false, 0, 0, 0},
        {kD1, 49.5, true, 79, -13, 14},
        {kD3, 49.5, true, -79, 13, -14},
        {kD1, 56.0, true, 79, -13, 14},
        {kD3, 56.0, true, -79, 13, -14},
        {kD1, 56.1, false, 0, 0, 0},
        {kD3, 56.1, false, 0, 0, 0},
        {kD0, 60.0, false, 0, 0, 0},
        {kD3, 60.0, false, 0, 0, 0},
        {kD0, -30.0, true, 328, -340, 329},  // only the absolute value counts
        {kD0, 30.0, true, 328, -340, 329},
        {kD1, std::nan(""), false, 0, 0, 0},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(testing::Message() << "sentido " << static_cast<int>(caso.sentido) << ", latitud "
                                        << caso.latitud);
        const Traslacion t = ParametrosTransformacion(caso.sentido, caso.latitud);
        EXPECT_EQ(t.TieneParametros, caso.tiene);
        EXPECT_EQ(t.DeltaX, caso.dx);
        EXPECT_EQ(t.DeltaY, caso.dy);
        EXPECT_EQ(t.deltaZ, caso.dz);
        EXPECT_EQ(t.Precision, caso.tiene ? " +/-  5.0 m." : "");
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

TEST(DireccionesDeTransformacion, TableOfCaptionsAndDatumNames)
{
    struct Caso {
        int index;
        const char *rotulo, *origen, *destino;
    };
    const Caso casos[] = {
        {0, "SIRGAS (WGS-84)  -> PSAD-56", "SIRGAS", "PSAD-56"},
        {1, "SIRGAS (WGS-84)  -> SAD-69", "SIRGAS", "SAD-69"},
        {2, "PSAD-56  -> SIRGAS (WGS-84)", "PSAD-56", "SIRGAS"},
        {3, "SAD-69   -> SIRGAS (WGS-84)", "SAD-69", "SIRGAS"},
    };
    for (const Caso& caso : casos) {
        const std::optional<SentidoTransformacion> sentido = SentidoDeIndice(caso.index);
        ASSERT_TRUE(sentido);
        EXPECT_EQ(static_cast<int>(*sentido), caso.index);
        const DatosSentido& datos = DatosDeSentido(*sentido);
        EXPECT_EQ(datos.Rotulo, caso.rotulo);
        EXPECT_EQ(datos.DatumOrigen, caso.origen);
        EXPECT_EQ(datos.DatumDestino, caso.destino);
    }
    EXPECT_FALSE(SentidoDeIndice(-1));
    EXPECT_FALSE(SentidoDeIndice(4));
}

}  // namespace
}  // namespace kestrova
