#include "ParametrosTransformacion.h"

#include "ArcoMeridiano.h"
#include "CalculoVerticesGps.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

namespace kestrova {

namespace {

// One row of a direction's table: a latitude band and its translations. A
// band holds its lower limit and not its upper one, except the last band of
// the direction, which holds both.
struct Banda {
    double Desde;  // degrees south
    double Hasta;  // degrees south
    double DeltaX, DeltaY, deltaZ;  // metres
    int CodigoEpsg;  // the EPSG operation with the same translations, 0 if none
    AreaUso Area;    // that operation's area of use
};

// The same translations are registered in the EPSG dataset as geocentric
// translations (method 9603) from each older datum to SIRGAS-Chile 2002
// (EPSG:5360), with an accuracy of 5 m; the directions from SIRGAS are those
// operations in reverse. Each band's operation and its area of use there:
//   PSAD-56 band 1, 17 to 26 S:  EPSG:6949, Chile - onshore north of 26°S (17.5 to 26 S)
//   PSAD-56 band 2, 26 to 36 S:  EPSG:6950, Chile - onshore between 26°S and 36°S
//   PSAD-56 band 3, 36 to 49 S:  EPSG:6951, Chile - onshore between 36°S and 43°30'S (35.99 to 43.5 S)
//   SAD-69 band 1, 17 to 32 S:   EPSG:7448, Chile - onshore north of 32°S (17.5 to 32 S)
//   SAD-69 band 2, 32 to 36 S:   EPSG:6968, Chile - onshore between 32°S and 36°S (31.99 to 36 S)
//   SAD-69 band 3, 36 to 49 S:   EPSG:7449, Chile - onshore between 36°S and 43°30'S (35.99 to 43.5 S)
//   SAD-69 band 4, 49 to 56 S:   EPSG:6970, Chile - Tierra del Fuego onshore (51.99 to 55.96 S)
// The bands reach beyond those areas: no EPSG operation holds the PSAD-56
// translations from 43.5 to 49 S, nor the SAD-69 ones from 43.5 to 52 S. The
// PSAD-56 translations, and those of SAD-69 band 4, are registered again
// towards the later SIRGAS-Chile realizations (2010: EPSG:9339 to 9341 and
// 9348; 2013: 9342 to 9344 and 9349; 2016: 9345 to 9347 and 9350; 2021: 10135
// to 10137 and 10138), and all seven towards WGS 84 (EPSG:6971 to 6977), there
// with accuracies of 4 to 17 m.
constexpr std::array<Banda, 3> kSirgasAPsad56{{
    {17, 26, 302, -272, 360, 6949, {17.5, 26, 67, 70.79}},
    {26, 36, 328, -340, 329, 6950, {26, 36, 68.28, 72.87}},
    {36, 49, 352, -403, 287, 6951, {35.99, 43.5, 70.39, 74.48}},
}};

constexpr std::array<Banda, 4> kSirgasASad69{{
    {17, 32, 59, 11, 52, 7448, {17.5, 32, 67, 71.77}},
    {32, 36, 64, 0, 32, 6968, {31.99, 36, 69.77, 72.87}},
    {36, 49, 72, -10, 32, 7449, {35.99, 43.5, 70.39, 74.48}},
    {49, 56, 79, -13, 14, 6970, {51.99, 55.96, 66.33, 74.83}},
}};

// Each reverse direction holds the negated translations of its forward
// direction, band for band, with the same limits and the same EPSG operation.
template <std::size_t N>
constexpr std::array<Banda, N> Inversa(const std::array<Banda, N>& directa)
{
    std::array<Banda, N> inversa = directa;
    for (Banda& banda : inversa) {
        banda.DeltaX = -banda.DeltaX;
        banda.DeltaY = -banda.DeltaY;
        banda.deltaZ = -banda.deltaZ;
    }
    return inversa;
}

constexpr std::array<Banda, 3> kPsad56ASirgas = Inversa(kSirgasAPsad56);
constexpr std::array<Banda, 4> kSad69ASirgas = Inversa(kSirgasASad69);

std::span<const Banda> BandasDe(SentidoTransformacion Sentido)
{
    switch (Sentido) {
    case SentidoTransformacion::SirgasAPsad56: return kSirgasAPsad56;
    case SentidoTransformacion::SirgasASad69: return kSirgasASad69;
    case SentidoTransformacion::Psad56ASirgas: return kPsad56ASirgas;
    case SentidoTransformacion::Sad69ASirgas: return kSad69ASirgas;
    }
    return {};
}

}  // namespace

const std::array<DatosSentido, 4> kSentidos{{
    {SentidoTransformacion::SirgasAPsad56, "SIRGAS (WGS-84)  -> PSAD-56", "sirgas-psad56", "SIRGAS", "PSAD-56"},
    {SentidoTransformacion::SirgasASad69, "SIRGAS (WGS-84)  -> SAD-69", "sirgas-sad69", "SIRGAS", "SAD-69"},
    {SentidoTransformacion::Psad56ASirgas, "PSAD-56  -> SIRGAS (WGS-84)", "psad56-sirgas", "PSAD-56", "SIRGAS"},
    {SentidoTransformacion::Sad69ASirgas, "SAD-69   -> SIRGAS (WGS-84)", "sad69-sirgas", "SAD-69", "SIRGAS"},
}};

std::optional<SentidoTransformacion> SentidoDeIndice(int Index)
{
    if (Index < 0 || Index >= static_cast<int>(kSentidos.size())) {
        return std::nullopt;
    }
    return kSentidos[static_cast<std::size_t>(Index)].Sentido;
}

const DatosSentido& DatosDeSentido(SentidoTransformacion Sentido)
{
    return kSentidos.at(static_cast<std::size_t>(Sentido));
}

namespace {

// The bands as the interface lists them, numbered from north to south.
template <std::size_t N>
constexpr std::array<BandaTraslacion, N> Limites(const std::array<Banda, N>& bandas)
{
    std::array<BandaTraslacion, N> limites{};
    for (std::size_t i = 0; i < N; ++i) {
        limites[i] = {static_cast<std::int16_t>(i + 1), bandas[i].Desde, bandas[i].Hasta, bandas[i].CodigoEpsg,
                      bandas[i].Area};
    }
    return limites;
}

constexpr std::array<BandaTraslacion, 3> kLimitesSirgasAPsad56 = Limites(kSirgasAPsad56);
constexpr std::array<BandaTraslacion, 4> kLimitesSirgasASad69 = Limites(kSirgasASad69);
constexpr std::array<BandaTraslacion, 3> kLimitesPsad56ASirgas = Limites(kPsad56ASirgas);
constexpr std::array<BandaTraslacion, 4> kLimitesSad69ASirgas = Limites(kSad69ASirgas);

// The translations of each band as the lookup gives them.
template <std::size_t N>
constexpr std::array<Traslacion, N> Traslaciones(const std::array<Banda, N>& bandas)
{
    std::array<Traslacion, N> traslaciones{};
    for (std::size_t i = 0; i < N; ++i) {
        traslaciones[i] = {bandas[i].DeltaX, bandas[i].DeltaY, bandas[i].deltaZ, true, kPrecisionTraslacion,
                           static_cast<std::int16_t>(i + 1)};
    }
    return traslaciones;
}

constexpr std::array<Traslacion, 3> kTraslacionesSirgasAPsad56 = Traslaciones(kSirgasAPsad56);
constexpr std::array<Traslacion, 4> kTraslacionesSirgasASad69 = Traslaciones(kSirgasASad69);
constexpr std::array<Traslacion, 3> kTraslacionesPsad56ASirgas = Traslaciones(kPsad56ASirgas);
constexpr std::array<Traslacion, 4> kTraslacionesSad69ASirgas = Traslaciones(kSad69ASirgas);

std::optional<std::size_t> IndiceBandaDe(SentidoTransformacion Sentido, double Latitud)
{
    return IndiceBanda(BandasTraslacion(Sentido), Latitud);
}

}  // namespace

Traslacion ParametrosTransformacion(std::optional<SentidoTransformacion> Sentido, double Latitud)
{
    if (!Sentido) {
        return {};
    }
    if (const std::optional<std::size_t> indice = IndiceBandaDe(*Sentido, Latitud)) {
        return TraslacionesBandas(*Sentido)[*indice];
    }
    return {};
}

std::span<const Traslacion> TraslacionesBandas(SentidoTransformacion Sentido)
{
    switch (Sentido) {
    case SentidoTransformacion::SirgasAPsad56: return kTraslacionesSirgasAPsad56;
    case SentidoTransformacion::SirgasASad69: return kTraslacionesSirgasASad69;
    case SentidoTransformacion::Psad56ASirgas: return kTraslacionesPsad56ASirgas;
    case SentidoTransformacion::Sad69ASirgas: return kTraslacionesSad69ASirgas;
    }
    return {};
}

std::span<const BandaTraslacion> BandasTraslacion(SentidoTransformacion Sentido)
{
    switch (Sentido) {
    case SentidoTransformacion::SirgasAPsad56: return kLimitesSirgasAPsad56;
    case SentidoTransformacion::SirgasASad69: return kLimitesSirgasASad69;
    case SentidoTransformacion::Psad56ASirgas: return kLimitesPsad56ASirgas;
    case SentidoTransformacion::Sad69ASirgas: return kLimitesSad69ASirgas;
    }
    return {};
}

std::optional<BandaTraslacion> BandaDeLatitud(std::optional<SentidoTransformacion> Sentido, double Latitud)
{
    if (!Sentido) {
        return std::nullopt;
    }
    if (const std::optional<std::size_t> indice = IndiceBandaDe(*Sentido, Latitud)) {
        return BandasTraslacion(*Sentido)[*indice];
    }
    return std::nullopt;
}

namespace {

// The meridian arcs of a direction's band limits on its source ellipsoid,
// with that ellipsoid's coefficients of the arc: what ArcoMeridiano(a, e2,
// limit) gives for each limit, computed once for every point, the same
// operations on the same inputs and so the same bits.
struct ArcosLimites {
    CoeficientesArco Coeficientes;
    std::array<double, 4> Desde{};
    std::array<double, 4> Hasta{};
};

const ArcosLimites& ArcosDe(SentidoTransformacion Sentido)
{
    static const std::array<ArcosLimites, 4> kArcos = [] {
        std::array<ArcosLimites, 4> arcos{};
        for (const DatosSentido& datos : kSentidos) {
            Elipsoide origen;
            ParametrosElipsoide(datos.DatumOrigen, origen);
            ArcosLimites& limites = arcos[static_cast<std::size_t>(datos.Sentido)];
            limites.Coeficientes = CoeficientesArcoMeridiano(origen.a, origen.e2);
            const std::span<const Banda> bandas = BandasDe(datos.Sentido);
            for (std::size_t i = 0; i < bandas.size(); ++i) {
                limites.Desde[i] = ArcoMeridiano(limites.Coeficientes, bandas[i].Desde);
                limites.Hasta[i] = ArcoMeridiano(limites.Coeficientes, bandas[i].Hasta);
            }
        }
        return arcos;
    }();
    return kArcos[static_cast<std::size_t>(Sentido)];
}

double DistanciaEnBanda(SentidoTransformacion Sentido, std::size_t Indice, double Latitud)
{
    const ArcosLimites& limites = ArcosDe(Sentido);
    const double arco = ArcoMeridiano(limites.Coeficientes, std::fabs(Latitud));
    const double alNorte = arco - limites.Desde[Indice];
    const double alSur = limites.Hasta[Indice] - arco;
    // Rounding may leave a hair below zero right beside a limit.
    return std::max(0.0, std::min(alNorte, alSur)) / 1000.0;
}

}  // namespace

double DistanciaLimiteBanda(std::optional<SentidoTransformacion> Sentido, double Latitud)
{
    const std::optional<std::size_t> indice = Sentido ? IndiceBandaDe(*Sentido, Latitud) : std::nullopt;
    if (!indice) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return DistanciaEnBanda(*Sentido, *indice, Latitud);
}

double DistanciaLimiteBanda(SentidoTransformacion Sentido, const BandaTraslacion& Banda, double Latitud)
{
    return DistanciaEnBanda(Sentido, static_cast<std::size_t>(Banda.Numero - 1), Latitud);
}

int OperacionEpsgEn(std::optional<SentidoTransformacion> Sentido, double Latitud, double Longitud)
{
    const std::optional<BandaTraslacion> banda = BandaDeLatitud(Sentido, Latitud);
    return banda ? OperacionEpsgEn(*banda, Latitud, Longitud) : 0;
}

}  // namespace kestrova
