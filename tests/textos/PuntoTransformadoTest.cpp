// The one road of a point: the three forms of input give the window's
// results, the decimal and grid forms get the window's range checks, and no
// value of a point makes the road throw.
#include "PuntoTransformado.h"

#include "CalculoVerticesGps.h"
#include "ComprobacionEntrada.h"
#include "InversaUtm.h"
#include "MercatorTransversaExacta.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <tuple>

namespace kestrova {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The six result texts as one line, as the batch tool writes them.
std::string EscribirTodo(const ResultadoTransformacion& resultado, const SeparadoresRegionales& separadores)
{
    std::string fila(LongitudFilaResultado(separadores) + resultado.Precision.size(), '\0');
    fila.resize(static_cast<std::size_t>(EscribirFilaResultado(fila.data(), resultado, separadores, '\t') - fila.data()));
    return fila;
}

CaminoPunto Camino(SentidoTransformacion sentido)
{
    const DatosSentido& datos = DatosDeSentido(sentido);
    return CaminoPunto(sentido, datos.DatumOrigen, datos.DatumDestino);
}

TEST(CaminoPunto, SexagesimalInputIsTheRequestBitForBit)
{
    for (const DatosSentido& datos : kSentidos) {
        const CaminoPunto camino = Camino(datos.Sentido);
        for (std::int16_t grados = 17; grados <= 56; grados += 3) {
            const AnguloSexagesimal latitud{grados, 27, 8.003f};
            const AnguloSexagesimal longitud{70, 40, 0.5f};
            const ResultadoTransformacion esperado =
                TransformacionVertices(datos.Sentido, datos.DatumOrigen, datos.DatumDestino, latitud, longitud);
            const PuntoTransformado punto = camino.Transformar(latitud, longitud);
            ASSERT_EQ(punto.Desenlace == DesenlacePunto::Transformado,
                      esperado.Estado == EstadoTransformacion::Calculado);
            if (esperado.Estado != EstadoTransformacion::Calculado) {
                EXPECT_EQ(punto.Mensaje, kMensajeSinParametros);
                EXPECT_FALSE(punto.Banda);
                continue;
            }
            EXPECT_EQ(std::bit_cast<std::uint64_t>(punto.Resultado.Norte), std::bit_cast<std::uint64_t>(esperado.Norte));
            EXPECT_EQ(std::bit_cast<std::uint64_t>(punto.Resultado.Este), std::bit_cast<std::uint64_t>(esperado.Este));
            EXPECT_EQ(punto.Resultado.LatitudDecimal, esperado.LatitudDecimal);
            ASSERT_TRUE(punto.Banda);
            EXPECT_LE(punto.Banda->Desde, grados);
            EXPECT_TRUE(punto.Mensaje.empty());
        }
    }
}

// Into a point kept from one to the next, every outcome is the entry's own,
// whatever the point held before: accepted points after refused ones (a
// message, a reason, a band to clear) and refused after accepted, in each
// form, with and without the band, with and without a zone.
TEST(CaminoPunto, IntoAKeptPointEveryOutcomeIsTheEntrysOwn)
{
    const auto bits = [](double x) { return std::bit_cast<std::uint64_t>(x); };
    const PuntoLeido puntos[] = {
        PuntoLeido::DeAngulos({33, 27, 8.003f}, {70, 40, 0.5f}),
        PuntoLeido::DeGrados(10.0, 70.0),                          // out of the latitudes
        PuntoLeido::DeGrados(33.45, 71.5),
        PuntoLeido::DeAngulos({57, 0, 0.0f}, {70, 0, 0.0f}),        // no band holds it
        PuntoLeido::DeGrados(45.57, 72.07),
        PuntoLeido::DeGrados(kNaN, 70.0),
        PuntoLeido::DeAngulos({33, 60, 0.0f}, {70, 0, 0.0f}),       // minutes out of range
        PuntoLeido::DeGrados(58.0, 70.0),                           // admitted, in no band
        PuntoLeido::DeCuadricula(19, 6297582.109, 345093.459),
        PuntoLeido::DeAngulos({20, 0, 59.99999f}, {68, 59, 0.0f}),  // seconds by the full checks
        PuntoLeido::DeCuadricula(19.5, 6297582.109, 345093.459),
    };
    for (const bool conBanda : {false, true}) {
        const CaminoPunto camino(SentidoTransformacion::Psad56ASirgas, conBanda);
        for (const std::optional<std::int16_t> zona : {std::optional<std::int16_t>{}, std::optional<std::int16_t>{18}}) {
            PuntoTransformado destino;
            // Forward, then backward: each point follows two others.
            for (int vuelta = 0; vuelta < 2; ++vuelta) {
                for (std::size_t n = 0; n < std::size(puntos); ++n) {
                    const PuntoLeido& punto = puntos[vuelta == 0 ? n : std::size(puntos) - 1 - n];
                    SCOPED_TRACE(testing::Message() << conBanda << " " << zona.value_or(0) << " " << vuelta << " "
                                                    << n);
                    const PuntoTransformado esperado = camino.Transformar(punto, zona);
                    camino.Transformar(punto, zona, destino);
                    EXPECT_EQ(destino.Desenlace, esperado.Desenlace);
                    EXPECT_EQ(destino.Mensaje, esperado.Mensaje);
                    EXPECT_EQ(destino.Motivo, esperado.Motivo);
                    EXPECT_EQ(destino.Parte, esperado.Parte);
                    EXPECT_EQ(destino.Banda.has_value(), esperado.Banda.has_value());
                    if (destino.Banda && esperado.Banda) {
                        EXPECT_EQ(destino.Banda->Numero, esperado.Banda->Numero);
                    }
                    EXPECT_EQ(destino.OperacionEpsg, esperado.OperacionEpsg);
                    EXPECT_EQ(bits(destino.LatitudOrigen), bits(esperado.LatitudOrigen));
                    EXPECT_EQ(bits(destino.LongitudOrigen), bits(esperado.LongitudOrigen));
                    const ResultadoTransformacion& a = destino.Resultado;
                    const ResultadoTransformacion& b = esperado.Resultado;
                    EXPECT_EQ(a.Estado, b.Estado);
                    EXPECT_EQ(a.LatitudDestino.Grados, b.LatitudDestino.Grados);
                    EXPECT_EQ(a.LatitudDestino.Minutos, b.LatitudDestino.Minutos);
                    EXPECT_EQ(std::bit_cast<std::uint32_t>(a.LatitudDestino.Segundos),
                              std::bit_cast<std::uint32_t>(b.LatitudDestino.Segundos));
                    EXPECT_EQ(a.LongitudDestino.Grados, b.LongitudDestino.Grados);
                    EXPECT_EQ(a.LongitudDestino.Minutos, b.LongitudDestino.Minutos);
                    EXPECT_EQ(std::bit_cast<std::uint32_t>(a.LongitudDestino.Segundos),
                              std::bit_cast<std::uint32_t>(b.LongitudDestino.Segundos));
                    EXPECT_EQ(a.Zona, b.Zona);
                    EXPECT_EQ(bits(a.Norte), bits(b.Norte));
                    EXPECT_EQ(bits(a.Este), bits(b.Este));
                    EXPECT_EQ(a.Precision, b.Precision);
                    EXPECT_EQ(bits(a.LatitudDecimal), bits(b.LatitudDecimal));
                    EXPECT_EQ(bits(a.LongitudDecimal), bits(b.LongitudDecimal));
                    EXPECT_EQ(a.Banda, b.Banda);
                }
            }
        }
    }
}

// At the edges of every box the six fields are accepted exactly where the
// window's checks accept their boxes (ComprobarAngulo, with the whole
// degrees and minutes), with the angles the window holds, and refused
// elsewhere; around 60 seconds and 0 what decides is the nearest float.
TEST(CaminoPunto, SixFieldsAreAcceptedWhereTheWindowsChecksAcceptThem)
{
    const CaminoPunto camino(SentidoTransformacion::SirgasAPsad56);
    const double casiSesenta = std::nextafter(60.0, 0.0);
    const std::array<double, 3> latitudes[] = {
        {17, 0, 0}, {60, 59, 59.5}, {16, 59, 59.9}, {61, 0, 0}, {33, -0.0, 0}, {33, 59, 0}, {33, 60, 0},
        {33, 0.5, 0}, {33, 0, -0.0}, {33, 0, -1e-50}, {33, 0, -1e-6}, {33, 0, 59.9999}, {33, 0, 59.99999},
        {33, 0, 59.999998}, {33, 0, casiSesenta}, {33, 0, 60}, {33, 0, kNaN}, {32.999999999, 0, 0}};
    const std::array<double, 3> longitudes[] = {{66, 0, 0}, {75, 59, 59.99999}, {65, 59, 0}, {76, 0, 0},
                                                {70, 0, 59.999998}, {70.5, 0, 0}};
    for (const std::array<double, 3>& a : latitudes) {
        for (const std::array<double, 3>& b : longitudes) {
            SCOPED_TRACE(testing::Message() << a[0] << " " << a[1] << " " << a[2] << " | " << b[0] << " " << b[1]
                                            << " " << b[2]);
            PuntoLeido leido;
            leido.Sexagesimal = {a[0], a[1], a[2], b[0], b[1], b[2]};
            const PuntoTransformado punto = camino.Transformar(leido);
            AnguloSexagesimal latitud;
            AnguloSexagesimal longitud;
            const auto entero = [](double v) { return std::isfinite(v) && v == std::floor(v); };
            const bool aceptado = entero(a[0]) && entero(a[1]) && entero(b[0]) && entero(b[1]) &&
                                  ComprobarAngulo(Coordenada::Latitud, a, latitud).Aceptado &&
                                  ComprobarAngulo(Coordenada::Longitud, b, longitud).Aceptado;
            const bool porSusCuadros = punto.Motivo == MotivoRechazo::NoEsEntero ||
                                       punto.Motivo == MotivoRechazo::FueraDeRango ||
                                       punto.Motivo == MotivoRechazo::NoEsNumero;
            ASSERT_EQ(!porSusCuadros, aceptado) << punto.Mensaje;
            if (aceptado) {
                // Then the window's own road, its band or its refusal for
                // lack of one (60 degrees) too.
                const PuntoTransformado ventana = camino.Transformar(latitud, longitud);
                EXPECT_EQ(punto.Desenlace, ventana.Desenlace);
                EXPECT_EQ(punto.Motivo, ventana.Motivo);
                EXPECT_EQ(std::bit_cast<std::uint64_t>(punto.Resultado.Norte),
                          std::bit_cast<std::uint64_t>(ventana.Resultado.Norte));
                EXPECT_EQ(std::bit_cast<std::uint64_t>(punto.Resultado.Este),
                          std::bit_cast<std::uint64_t>(ventana.Resultado.Este));
            }
        }
    }
}

// The same point as six fields, as decimal degrees and as the grid
// coordinates of the source datum's own projection shows the same texts.
TEST(CaminoPunto, EveryFormOfTheSamePointShowsTheSameTexts)
{
    const SeparadoresRegionales separadores;
    for (const DatosSentido& datos : kSentidos) {
        const CaminoPunto camino = Camino(datos.Sentido);
        Elipsoide origen;
        ASSERT_TRUE(ParametrosElipsoide(datos.DatumOrigen, origen));
        for (const double latitud : {18.25, 26.5, 33.4522, 40.0, 47.9, 53.1}) {
            const double longitud = 71.123456;
            const AnguloSexagesimal lat = GradosSexagesimales(latitud);
            const AnguloSexagesimal lon = GradosSexagesimales(longitud);
            const PuntoTransformado gms = camino.Transformar(lat, lon);
            const PuntoTransformado gd = camino.Transformar(PuntoLeido::DeGrados(latitud, longitud));
            const std::int16_t zona = ZonaUtm(longitud).Zona;
            const CoordenadasUtm utm = ProyeccionUtm(origen.a, origen.e2, zona, latitud, longitud);
            const PuntoTransformado grid = camino.Transformar(PuntoLeido::DeCuadricula(zona, utm.Norte, utm.Este));
            ASSERT_EQ(gms.Desenlace, gd.Desenlace) << latitud;
            ASSERT_EQ(gd.Desenlace, grid.Desenlace) << latitud;
            if (gd.Desenlace != DesenlacePunto::Transformado) {
                EXPECT_EQ(gd.Mensaje, kMensajeSinParametros);
                continue;
            }
            const std::string texto = EscribirTodo(gd.Resultado, separadores);
            EXPECT_EQ(EscribirTodo(gms.Resultado, separadores), texto) << datos.Nombre << " " << latitud;
            EXPECT_EQ(EscribirTodo(grid.Resultado, separadores), texto) << datos.Nombre << " " << latitud;
            EXPECT_NEAR(grid.LatitudOrigen, latitud, 1e-10);
            EXPECT_EQ(gd.Banda->Numero, grid.Banda->Numero);
        }
    }
}

// A point as read, in every form, refused by the road with its reason and
// part, the first fault winning in the order of the boxes.
TEST(CaminoPunto, ARefusalCarriesItsReasonAndPart)
{
    const CaminoPunto camino(SentidoTransformacion::Psad56ASirgas);
    const auto seis = [](double a, double b, double c, double d, double e, double f) {
        PuntoLeido punto;
        punto.Sexagesimal = {a, b, c, d, e, f};
        return punto;
    };
    const double inf = std::numeric_limits<double>::infinity();
    using M = MotivoRechazo;
    using P = ParteRechazada;
    struct Caso {
        PuntoLeido punto;
        MotivoRechazo motivo;
        ParteRechazada parte;
        std::string mensaje;
    };
    const Caso casos[] = {
        {seis(33.5, 0, 0, 70, 0, 0), M::NoEsEntero, P::LatitudGrados,
         "los grados de la latitud deben ser un número entero"},
        // Every value's form comes before any range.
        {seis(16, 0, 0, 70, 0.5, 0), M::NoEsEntero, P::LongitudMinutos,
         "los minutos de la longitud deben ser un número entero"},
        {seis(16, 60, 60, 65, 0, 0), M::FueraDeRango, P::LatitudGrados, std::string(kMensajeLatitud)},
        {seis(33, 60, 0, 65, 0, 0), M::FueraDeRango, P::LatitudMinutos, std::string(kMensajeMinutosSinVentana)},
        {seis(33, 0, 59.999999, 70, 0, 0), M::FueraDeRango, P::LatitudSegundos, std::string(kMensajeSegundos)},
        // Where the window's words would mislead: a negative value, no number.
        {seis(33, 0, 0, 70, 0, -0.5), M::FueraDeRango, P::LongitudSegundos, std::string(kMensajeSegundosNegativos)},
        {seis(-33, 0, 0, 70, 0, 0), M::FueraDeRango, P::LatitudGrados, std::string(kMensajeLatitudNegativa)},
        {seis(kNaN, 0, 0, 70, 0, 0), M::NoEsNumero, P::LatitudGrados, "la latitud no es un número"},
        {seis(33, 0, 0, 70, inf, 0), M::NoEsNumero, P::LongitudMinutos, "los minutos de la longitud no son un número"},
        {seis(50, 0, 0, 70, 0, 0), M::FueraDeBandas, P::Ninguna, std::string(kMensajeSinParametros)},
        {PuntoLeido::DeGrados(33, 76), M::FueraDeRango, P::LongitudGrados, std::string(kMensajeLongitudDecimal)},
        {PuntoLeido::DeGradosConSigno(33, -70), M::FueraDeRango, P::LatitudGrados, std::string(kMensajeLatitud)},
        {PuntoLeido::DeCuadricula(19.5, 6e6, 3e5), M::NoEsEntero, P::Zona, "la zona UTM debe ser un número entero"},
        {PuntoLeido::DeCuadricula(kNaN, 6e6, 3e5), M::NoEsEntero, P::Zona, "la zona UTM debe ser un número entero"},
        {PuntoLeido::DeCuadricula(40000, 6e6, 3e5), M::FueraDeRango, P::Zona,
         "la zona UTM debe estar comprendida entre 1 y 60"},
        {PuntoLeido::DeCuadricula(19, 8.5e6, 3e5), M::FueraDeRango, P::LatitudGrados, std::string(kMensajeLatitud)},
        {PuntoLeido::DeCuadricula(19, 345093, 6297582), M::NorteEste, P::Ninguna,
         "el norte (345093) y el este (6297582) parecen intercambiados: en Chile continental el norte pasa de "
         "1000000 m y el este no llega"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.mensaje);
        const PuntoTransformado punto = camino.Transformar(caso.punto);
        EXPECT_EQ(punto.Desenlace, DesenlacePunto::Rechazado);
        EXPECT_EQ(punto.Motivo, caso.motivo);
        EXPECT_EQ(punto.Parte, caso.parte);
        EXPECT_EQ(punto.Mensaje, caso.mensaje);
        // Only the refusals of a box's range get the window's blank.
        EXPECT_EQ(EsRechazoDeCuadro(punto.Motivo, punto.Parte),
                  (caso.motivo == M::FueraDeRango || caso.motivo == M::NoEsNumero) && caso.parte != P::Zona);
    }
    EXPECT_EQ(camino.Transformar(seis(0, 0, 0, 70, 0, 0)).Motivo, M::FueraDeRango);  // the window's range
    // Accepted, the same as the window's own road.
    const PuntoTransformado punto = camino.Transformar(seis(33, 27, 8.003, 70, 40, 0));
    ASSERT_EQ(punto.Desenlace, DesenlacePunto::Transformado);
    EXPECT_EQ(punto.Motivo, M::Ninguno);
    const PuntoTransformado ventana = camino.Transformar(AnguloSexagesimal{33, 27, 8.003f}, AnguloSexagesimal{70, 40, 0});
    EXPECT_EQ(punto.Resultado.Norte, ventana.Resultado.Norte);
    EXPECT_EQ(punto.Resultado.LongitudDecimal, ventana.Resultado.LongitudDecimal);
    EXPECT_EQ(MensajeVentana(kMensajeSegundos), " Los segundos deben ser menor de 60");
}

TEST(CaminoPunto, DecimalAndGridInputGetTheWindowsRangeChecks)
{
    const CaminoPunto camino = Camino(SentidoTransformacion::Psad56ASirgas);
    struct Caso {
        double latitud, longitud;
        std::string_view mensaje;
    };
    const Caso casos[] = {
        {16.999, 70, kMensajeLatitud}, {61, 70, kMensajeLatitud},      {kNaN, 70, "la latitud no es un número"},
        {-33, 70, kMensajeLatitud},    {33, 65.99, kMensajeLongitudDecimal},  {33, 76, kMensajeLongitudDecimal},
        {33, kNaN, "la longitud no es un número"},
        {33, std::numeric_limits<double>::infinity(), "la longitud no es un número"},
        {50, 70, kMensajeSinParametros},  // PSAD-56 ends at 49 S
    };
    for (const Caso& caso : casos) {
        const PuntoTransformado punto = camino.Transformar(PuntoLeido::DeGrados(caso.latitud, caso.longitud));
        EXPECT_EQ(punto.Desenlace, DesenlacePunto::Rechazado) << caso.latitud << " " << caso.longitud;
        EXPECT_EQ(punto.Mensaje, caso.mensaje) << caso.latitud << " " << caso.longitud;
    }
    EXPECT_EQ(camino.Transformar(PuntoLeido::DeGrados(60.99, 75.99)).Desenlace, DesenlacePunto::Rechazado);  // no band
    EXPECT_EQ(camino.Transformar(PuntoLeido::DeGrados(17, 66)).Desenlace, DesenlacePunto::Transformado);

    // Grid coordinates far outside any zone, or of no zone, are refused with
    // the core's message; nothing throws.
    for (const auto& [zona, norte, este] : {std::tuple<std::int16_t, double, double>{0, 6e6, 3e5},
                                            {61, 6e6, 3e5},
                                            {19, kNaN, 3e5},
                                            {19, 6e6, -1e9},
                                            {19, 9.9e6, 3e5}}) {
        const PuntoTransformado punto = camino.Transformar(PuntoLeido::DeCuadricula(zona, norte, este));
        EXPECT_EQ(punto.Desenlace, DesenlacePunto::Rechazado) << zona << " " << norte << " " << este;
        EXPECT_FALSE(punto.Mensaje.empty());
    }
}

TEST(CaminoPunto, ForcedZoneAndEpsgOperation)
{
    const CaminoPunto camino = Camino(SentidoTransformacion::Psad56ASirgas);
    // 71.5 W lies in zone 19; forced into 18, the easting goes beyond 500 km.
    const PuntoTransformado propio = camino.Transformar(PuntoLeido::DeGrados(33.45, 71.5));
    const PuntoTransformado forzado = camino.Transformar(PuntoLeido::DeGrados(33.45, 71.5), std::int16_t{18});
    EXPECT_EQ(propio.Resultado.Zona, 19);
    EXPECT_EQ(forzado.Resultado.Zona, 18);
    EXPECT_GT(forzado.Resultado.Este, 500000.0);
    EXPECT_LT(propio.Resultado.Este, 500000.0);
    EXPECT_EQ(forzado.Resultado.LatitudDecimal, propio.Resultado.LatitudDecimal);
    EXPECT_EQ(propio.OperacionEpsg, 6950);
    EXPECT_EQ(TextoBanda(*propio.Banda), "26-36");
    // South of 43.5 S the band goes on, but no EPSG operation registers it.
    const PuntoTransformado aysen = camino.Transformar(PuntoLeido::DeGrados(45.57, 72.07));
    EXPECT_EQ(aysen.Desenlace, DesenlacePunto::Transformado);
    EXPECT_EQ(TextoBanda(*aysen.Banda), "36-49");
    EXPECT_EQ(aysen.OperacionEpsg, 0);
}

// The band and its EPSG operation, on every outcome where the source position
// is known: those of the band lookup of that position, whether the core's
// request named the band (transformed) or stopped before it (no degrees, a
// fault, a refusal of the ranges or of a forced zone).
TEST(CaminoPunto, TheBandOfEveryOutcomeIsThatOfItsSourcePosition)
{
    const SentidoTransformacion sentido = SentidoTransformacion::SirgasASad69;
    const CaminoPunto camino = Camino(sentido);
    const auto comprobar = [&](const PuntoTransformado& punto, double latitud, double longitud, DesenlacePunto desenlace) {
        SCOPED_TRACE(std::to_string(latitud) + " " + std::to_string(longitud));
        EXPECT_EQ(punto.Desenlace, desenlace);
        const std::optional<BandaTraslacion> banda = BandaDeLatitud(sentido, latitud);
        ASSERT_EQ(punto.Banda.has_value(), banda.has_value());
        if (banda) {
            EXPECT_EQ(punto.Banda->Numero, banda->Numero);
            EXPECT_EQ(punto.OperacionEpsg, OperacionEpsgEn(*banda, latitud, longitud));
        } else {
            EXPECT_EQ(punto.OperacionEpsg, 0);
        }
        EXPECT_EQ(punto.LatitudOrigen, latitud);
        EXPECT_EQ(punto.LongitudOrigen, longitud);
    };
    // Transformed, in each band, and into a forced zone.
    for (const double latitud : {20.0, 33.0, 40.0, 53.0}) {
        comprobar(camino.Transformar(PuntoLeido::DeGrados(latitud, 70.0)), latitud, 70.0, DesenlacePunto::Transformado);
    }
    comprobar(camino.Transformar(PuntoLeido::DeGrados(33.0, 70.0), std::int16_t{18}), 33.0, 70.0,
              DesenlacePunto::Transformado);
    // Refused: the longitude's range, no band south of 56, a forced zone far
    // beyond its meridian.
    comprobar(camino.Transformar(PuntoLeido::DeGrados(33.0, 80.0)), 33.0, 80.0, DesenlacePunto::Rechazado);
    comprobar(camino.Transformar(PuntoLeido::DeGrados(57.0, 70.0)), 57.0, 70.0, DesenlacePunto::Rechazado);
    comprobar(camino.Transformar(PuntoLeido::DeGrados(33.0, 70.0), std::int16_t{50}), 33.0, 70.0,
              DesenlacePunto::Rechazado);
    // The window's road: no degrees in the longitude, and a sexagesimal point.
    const AnguloSexagesimal lat{33, 30, 0.0f};
    comprobar(camino.Transformar(lat, AnguloSexagesimal{0, 30, 0.0f}), GradosDecimales(lat), 0.5,
              DesenlacePunto::SinGrados);
    comprobar(camino.Transformar(lat, AnguloSexagesimal{70, 30, 0.0f}), GradosDecimales(lat), 70.5,
              DesenlacePunto::Transformado);
}

// Into a zone other than the point's own, and from grid coordinates outside
// their zone, the exact transverse Mercator; in the point's own zone, the
// core's series, the window's figures.
TEST(CaminoPunto, OutsideThePointsOwnZoneTheProjectionIsExact)
{
    const CaminoPunto camino = Camino(SentidoTransformacion::Psad56ASirgas);
    Elipsoide origen;
    Elipsoide destino;
    ASSERT_TRUE(ParametrosElipsoide("PSAD-56", origen));
    ASSERT_TRUE(ParametrosElipsoide("SIRGAS", destino));
    const ElipsoideMercatorExacta exacta = PrepararMercatorExacta(destino.a, destino.e2);

    const PuntoTransformado propio = camino.Transformar(PuntoLeido::DeGrados(33.45, 70.6));
    const PuntoTransformado forzadoPropio = camino.Transformar(PuntoLeido::DeGrados(33.45, 70.6), std::int16_t{19});
    const auto bits = [](double valor) { return std::bit_cast<std::uint64_t>(valor); };
    EXPECT_EQ(bits(forzadoPropio.Resultado.Norte), bits(propio.Resultado.Norte));
    EXPECT_EQ(bits(forzadoPropio.Resultado.Este), bits(propio.Resultado.Este));

    // 67.3 W in zone 18, 7.7 degrees from its meridian: the core's series is
    // off by centimetres there.
    const PuntoTransformado ajeno = camino.Transformar(PuntoLeido::DeGrados(22.9, 67.3), std::int16_t{18});
    ASSERT_EQ(ajeno.Desenlace, DesenlacePunto::Transformado);
    const ResultadoTransformacion& r = ajeno.Resultado;
    const CoordenadasUtm esperado = ProyeccionUtmExacta(exacta, 18, r.LatitudDecimal, r.LongitudDecimal);
    EXPECT_EQ(r.Zona, 18);
    EXPECT_EQ(r.Norte, esperado.Norte);
    EXPECT_EQ(r.Este, esperado.Este);
    const CoordenadasUtm serie = ProyeccionUtm(destino.a, destino.e2, 18, r.LatitudDecimal, r.LongitudDecimal);
    EXPECT_GT(std::hypot(serie.Norte - r.Norte, serie.Este - r.Este), 0.01);
    // The window's angles take the same road when a zone is forced.
    const PuntoTransformado angulos = camino.Transformar(AnguloSexagesimal{22, 54, 0}, AnguloSexagesimal{67, 18, 0},
                                                         std::int16_t{18});
    const ResultadoTransformacion& a = angulos.Resultado;
    EXPECT_EQ(a.Este, ProyeccionUtmExacta(exacta, 18, a.LatitudDecimal, a.LongitudDecimal).Este);

    // Grid coordinates of zone 18 at 67.5 W: the exact inverse; in their own
    // zone, the core's.
    const PuntoTransformado cuadricula = camino.Transformar(PuntoLeido::DeCuadricula(18, 6297582.0, 1200000.0));
    ASSERT_EQ(cuadricula.Desenlace, DesenlacePunto::Transformado);
    const CoordenadasGeograficas g =
        InversaUtmExacta(PrepararMercatorExacta(origen.a, origen.e2), 18, 6297582.0, 1200000.0);
    EXPECT_EQ(cuadricula.LatitudOrigen, g.Latitud);
    EXPECT_EQ(cuadricula.LongitudOrigen, g.Longitud);
    const PuntoTransformado enSuZona = camino.Transformar(PuntoLeido::DeCuadricula(19, 6297582.0, 345093.0));
    const CoordenadasGeograficas n = InversaUtm(origen.a, origen.e2, 19, 6297582.0, 345093.0);
    EXPECT_EQ(enSuZona.LatitudOrigen, n.Latitud);
    EXPECT_EQ(enSuZona.LongitudOrigen, n.Longitud);

    // Beyond 3 900 km of the meridian the exact series is not known to hold.
    const PuntoTransformado lejos = camino.Transformar(PuntoLeido::DeGrados(33.45, 70.6), std::int16_t{26});
    EXPECT_EQ(lejos.Desenlace, DesenlacePunto::Rechazado);
    EXPECT_EQ(lejos.Motivo, MotivoRechazo::FueraDeRango);
    EXPECT_EQ(lejos.Mensaje, "el punto está a más de 3 900 km del meridiano central de la zona 26");
    const PuntoTransformado lejosCuadricula = camino.Transformar(PuntoLeido::DeCuadricula(19, 6297582.0, 5e6));
    EXPECT_EQ(lejosCuadricula.Parte, ParteRechazada::Este);
    EXPECT_EQ(lejosCuadricula.Mensaje, "el punto está a más de 3 900 km del meridiano central de la zona 19");
}

// The latitude band after a grid zone ("19H") is checked against the source
// position, for every front end that reads one, and also without the band
// columns (ConBanda false).
TEST(CaminoPunto, ChecksTheLatitudeBandThatCameWithTheZone)
{
    for (const bool conBanda : {true, false}) {
        const CaminoPunto camino(SentidoTransformacion::Psad56ASirgas, conBanda);
        const PuntoTransformado sinLetra = camino.Transformar(PuntoLeido::DeCuadricula(19, 6297582.0, 345093.0));
        const PuntoTransformado propia = camino.Transformar(PuntoLeido::DeCuadricula(19, 6297582.0, 345093.0, 'H'));
        ASSERT_EQ(propia.Desenlace, DesenlacePunto::Transformado);
        EXPECT_EQ(propia.Resultado.Norte, sinLetra.Resultado.Norte);
        const PuntoTransformado ajena = camino.Transformar(PuntoLeido::DeCuadricula(19, 6297582.0, 345093.0, 'J'));
        EXPECT_EQ(ajena.Desenlace, DesenlacePunto::Rechazado);
        EXPECT_EQ(ajena.Parte, ParteRechazada::Zona);
        EXPECT_FALSE(EsRechazoDeCuadro(ajena.Motivo, ajena.Parte));
        EXPECT_EQ(ajena.Mensaje,
                  "la banda de latitud «J» de la zona no es la del punto, que está en la banda H (de 40° a 32° S)");
        // A point refused before the band is refused for its own reason.
        EXPECT_EQ(camino.Transformar(PuntoLeido::DeCuadricula(19.5, 6297582.0, 345093.0, 'J')).Mensaje,
                  kMensajeZonaEntera);
    }
}

TEST(CaminoPunto, AnUnknownDatumRefusesEveryPoint)
{
    const CaminoPunto camino(SentidoTransformacion::Psad56ASirgas, "PSAD56", "SIRGAS");
    const PuntoTransformado punto = camino.Transformar(PuntoLeido::DeGrados(33.45, 70.6));
    EXPECT_EQ(punto.Desenlace, DesenlacePunto::Rechazado);
    EXPECT_NE(punto.Mensaje.find("desconocido"), std::string::npos);
}

}  // namespace
}  // namespace kestrova
