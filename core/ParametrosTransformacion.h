// Directions of the transformation and their shift parameters.
//
// Four directions carry a point between the geocentric datum SIRGAS and the
// older datums PSAD-56 and SAD-69. Each holds three-parameter translations
// (dX, dY, dZ in metres), one row per band of south latitude on the source
// datum, covering continental Chile: 17 to 49 degrees for the PSAD-56
// directions, 17 to 56 degrees for the SAD-69 ones.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace kestrova {

// Numbered as the option buttons of the window.
enum class SentidoTransformacion : std::int16_t {
    SirgasAPsad56 = 0,
    SirgasASad69 = 1,
    Psad56ASirgas = 2,
    Sad69ASirgas = 3,
};

// One row of the direction table.
struct DatosSentido {
    SentidoTransformacion Sentido;
    std::string_view Rotulo;        // caption of the option button
    std::string_view Nombre;        // name on a command line: "sirgas-psad56"
    std::string_view DatumOrigen;   // source datum name, the ellipsoid key
    std::string_view DatumDestino;  // target datum name
};

// The four directions in the order of their numbers.
extern const std::array<DatosSentido, 4> kSentidos;

// The direction whose number is `Index`, or none outside 0 to 3.
std::optional<SentidoTransformacion> SentidoDeIndice(int Index);

// The row of the direction table for `Sentido`.
const DatosSentido& DatosDeSentido(SentidoTransformacion Sentido);

// The accuracy of every shift the table holds.
inline constexpr std::string_view kPrecisionTraslacion = " +/-  5.0 m.";

// The outcome of one lookup of shift parameters.
struct Traslacion {
    double DeltaX = 0.0;  // metres, along the geocentric X axis, source to target
    double DeltaY = 0.0;  // metres, along Y
    double deltaZ = 0.0;  // metres, along Z
    bool TieneParametros = false;
    std::string_view Precision;  // kPrecisionTraslacion when found, empty otherwise
    std::int16_t Banda = 0;      // the band's number (BandaTraslacion::Numero) when found, 0 otherwise
};

// The translations of the band of `Sentido` that holds |Latitud| (decimal
// degrees, source datum, before the shift; the sign does not matter). A band
// holds its lower limit and not its upper one, except the last band of each
// direction, which holds both. No direction, or a latitude in no band, gives
// TieneParametros false with zero translations and an empty Precision.
Traslacion ParametrosTransformacion(std::optional<SentidoTransformacion> Sentido, double Latitud);

// The area of use of an EPSG operation, as the EPSG dataset bounds it, in
// degrees south and west (positive): from latitude Norte to Sur and from
// longitude Este to Oeste.
struct AreaUso {
    double Norte = 0.0;
    double Sur = 0.0;
    double Este = 0.0;
    double Oeste = 0.0;
};

// One latitude band of a direction's table of translations.
struct BandaTraslacion {
    std::int16_t Numero;  // 1 for the northernmost band of the direction
    double Desde;         // degrees south, held by the band
    double Hasta;         // degrees south, held only by the last band of the direction
    // The EPSG coordinate operation that registers the same translations for
    // this band, 0 where none does. The EPSG operations go from the older
    // datum to SIRGAS; the directions from SIRGAS use the same one in reverse.
    int CodigoEpsg;
    AreaUso Area;  // the area of use of that operation; it may cover only part of the band
};

// The bands of `Sentido`, from north to south: they follow each other
// without gap or overlap. A reverse direction has the limits and codes of its
// forward one.
std::span<const BandaTraslacion> BandasTraslacion(SentidoTransformacion Sentido);

// The one choice of band, for the translations and for the band itself: the
// index in `Bandas` (a direction's, BandasTraslacion) of the first band, in
// ascending latitude, that holds |Latitud|, by exact comparisons with the
// whole-degree limits; none for a NaN. Inline: a batch chooses the band of
// every point.
inline std::optional<std::size_t> IndiceBanda(std::span<const BandaTraslacion> Bandas, double Latitud)
{
    const double phi = std::fabs(Latitud);
    for (std::size_t i = 0; i < Bandas.size(); ++i) {
        const BandaTraslacion& banda = Bandas[i];
        const bool ultima = i + 1 == Bandas.size();
        if (phi >= banda.Desde && (phi < banda.Hasta || (ultima && phi <= banda.Hasta))) {
            return i;
        }
    }
    return std::nullopt;
}

// The translations of each band of `Sentido`, in the order of
// BandasTraslacion, as ParametrosTransformacion gives them for a latitude
// that the band holds: a batch holds the two tables and chooses the band of
// each point with IndiceBanda.
std::span<const Traslacion> TraslacionesBandas(SentidoTransformacion Sentido);

// The band whose translations ParametrosTransformacion(Sentido, Latitud)
// gives (the same test chooses both), or none where that lookup finds none.
std::optional<BandaTraslacion> BandaDeLatitud(std::optional<SentidoTransformacion> Sentido, double Latitud);

// The distance in kilometres along the meridian, on the source datum's
// ellipsoid, from |Latitud| to the nearer limit of the band that holds it;
// both limits of a band count, the outer edges of the direction's coverage
// too, so the distance is 0 on a limit. NaN where no band holds the latitude
// (as where ParametrosTransformacion finds no parameters), and for no
// direction.
double DistanciaLimiteBanda(std::optional<SentidoTransformacion> Sentido, double Latitud);
// The same for a latitude that `Banda`, a band of `Sentido`
// (BandaDeLatitud), holds, without looking for the band again.
double DistanciaLimiteBanda(SentidoTransformacion Sentido, const BandaTraslacion& Banda, double Latitud);

// The EPSG operation that registers the translations that `Sentido` applies
// at the position (decimal degrees south and west, the sign does not matter),
// where the position lies inside that operation's area of use; 0 elsewhere,
// as where the band reaches beyond what the EPSG dataset registers (PSAD-56
// from 43.5 to 49 S, SAD-69 from 43.5 to 52 S) or the point lies offshore of
// the bounding box.
int OperacionEpsgEn(std::optional<SentidoTransformacion> Sentido, double Latitud, double Longitud);
// The same for a position that `Banda` holds. Inline: a batch that reports
// the operation asks it for every point.
inline int OperacionEpsgEn(const BandaTraslacion& Banda, double Latitud, double Longitud)
{
    const AreaUso& area = Banda.Area;
    const double phi = std::fabs(Latitud);
    const double lambda = std::fabs(Longitud);
    const bool dentro = phi >= area.Norte && phi <= area.Sur && lambda >= area.Este && lambda <= area.Oeste;
    return dentro ? Banda.CodigoEpsg : 0;
}

}  // namespace kestrova
