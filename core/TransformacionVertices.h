// TransformacionVertices: one point carried from its source datum to the
// target datum, and projected to UTM on the target ellipsoid.
//
// The request takes a south latitude and a west longitude in degrees, minutes
// and seconds (positive numbers), shifts the point with the abridged
// Molodensky formulas using the translations of the direction's latitude
// band, and returns the shifted position in sexagesimal form together with
// its UTM zone, northing and easting. Heights play no part.
#pragma once

#include "CalculoVerticesGps.h"
#include "ParametrosTransformacion.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kestrova {

enum class EstadoTransformacion {
    Calculado,      // the point was shifted and projected
    SinGrados,      // the degrees of the latitude or of the longitude are 0
    SinParametros,  // no band of the direction holds the latitude, or no direction
};

// The outcome of one request. Only Calculado fills the fields after Estado.
// Nothing is rounded for display.
struct ResultadoTransformacion {
    EstadoTransformacion Estado = EstadoTransformacion::SinParametros;
    AnguloSexagesimal LatitudDestino;   // south, positive
    AnguloSexagesimal LongitudDestino;  // west, positive
    std::int16_t Zona = 0;              // UTM zone of the shifted longitude
    double Norte = 0.0;                 // UTM northing on the target ellipsoid, metres
    double Este = 0.0;                  // UTM easting on the target ellipsoid, metres
    // The accuracy of the shift, " +/-  5.0 m." (kPrecisionTraslacion, a
    // static text: a result copies no characters), empty unless Calculado.
    std::string_view Precision;
    // The shifted position in decimal degrees (south and west positive), the
    // values that LatitudDestino and LongitudDestino are taken from.
    double LatitudDecimal = 0.0;
    double LongitudDecimal = 0.0;
    // The number of the band of translations that was applied
    // (BandaTraslacion::Numero of BandasTraslacion(Sentido)), so that a caller
    // that reports the band need not look for it again.
    std::int16_t Banda = 0;
};

// `Sentido` chooses the translations; `DatumOrigen` and `DatumDestino` (the
// names "SIRGAS", "PSAD-56" or "SAD-69") choose the ellipsoids. Throws
// ErrorCalculo for a datum name that is none of the three, and passes on the
// arithmetic faults of the geodetic routines; none arises for the values that
// the input boxes admit.
ResultadoTransformacion TransformacionVertices(std::optional<SentidoTransformacion> Sentido,
                                               std::string_view DatumOrigen, std::string_view DatumDestino,
                                               const AnguloSexagesimal& LatitudOrigen,
                                               const AnguloSexagesimal& LongitudOrigen);

// The same request for a position in decimal degrees, south and west
// positive, taken at full double precision (no trip through single-precision
// seconds). For the angles GradosDecimales gives, the result is bit for bit
// that of TransformacionVertices: both run the same computation.
//
// SinGrados, as a degrees box holding 0: the latitude, and then the
// longitude, has no whole degree, |value| < 1 (a value that is not finite is
// refused with ErrorCalculo instead).
//
// `Zona`, when given, is the UTM zone to project into instead of the zone of
// the shifted longitude, and becomes the result's Zona; it must lie in 1 to 60
// (ErrorCalculo otherwise). Nothing checks that the point lies near that zone.
ResultadoTransformacion TransformacionGradosDecimales(std::optional<SentidoTransformacion> Sentido,
                                                      std::string_view DatumOrigen, std::string_view DatumDestino,
                                                      double Latitud, double Longitud,
                                                      std::optional<std::int16_t> Zona = std::nullopt);

// A request prepared for a batch of points of one direction: the constants
// and everything that depends only on the two ellipsoids (their constants and
// differences) computed once. Each Transforma gives bit for bit what
// TransformacionVertices or TransformacionGradosDecimales give with the same
// direction and datums, which run through this very class. The constructor
// throws ErrorCalculo for an unknown datum name.
class TransformacionPreparada {
public:
    TransformacionPreparada(std::optional<SentidoTransformacion> Sentido, std::string_view DatumOrigen,
                            std::string_view DatumDestino);

    // As TransformacionVertices.
    ResultadoTransformacion Transforma(const AnguloSexagesimal& LatitudOrigen,
                                       const AnguloSexagesimal& LongitudOrigen) const;

    // As TransformacionGradosDecimales.
    ResultadoTransformacion Transforma(double Latitud, double Longitud,
                                       std::optional<std::int16_t> Zona = std::nullopt) const;

    // The same two into a result of the caller's, which a batch keeps in
    // place of a copy: every field is set when the request returns; when it
    // throws, some fields may have been set and the result is to be
    // discarded.
    void Transforma(const AnguloSexagesimal& LatitudOrigen, const AnguloSexagesimal& LongitudOrigen,
                    ResultadoTransformacion& Resultado) const;
    void Transforma(double Latitud, double Longitud, std::optional<std::int16_t> Zona,
                    ResultadoTransformacion& Resultado) const;

    // The first of the two above for angles whose degrees are not 0, given
    // their GradosDecimales, or the second for a finite position without a
    // zone of the caller's whose two values are 1 or more in magnitude: the
    // same result, for a caller that holds the position already and has
    // made those checks.
    void TransformaPosicion(double Latitud, double Longitud, ResultadoTransformacion& Resultado) const
    {
        Desplaza(-Latitud, -Longitud, std::nullopt, Resultado);
    }

private:
    // The shift and the projection of a point whose latitude and longitude
    // (decimal degrees) are already negative for south and west.
    void Desplaza(double phi, double lambda, std::optional<std::int16_t> Zona,
                  ResultadoTransformacion& resultado) const;

    std::optional<SentidoTransformacion> sentido_;
    // The direction's bands and their translations (none without a
    // direction), for ParametrosTransformacion's lookup without its calls.
    std::span<const BandaTraslacion> bandas_;
    std::span<const Traslacion> traslaciones_;
    double rad_;       // degrees to radians
    double s1_;        // sin 1", the sine of one arc second
    double a0_, e20_;  // source ellipsoid (the flattenings enter only T)
    ElipsoideUtm destinoUtm_;  // target ellipsoid, as the projection takes it
    double T_;         // df a0 + da f0, da and df target minus source
};

}  // namespace kestrova
