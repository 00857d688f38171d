// PuntoTransformado: the one road of a point, from what a front end read to
// what every front end shows.
//
// A front end reads a point in its own way (the window's boxes, a line or a
// table row of the batch tool, a vertex of a layer, an element of arrays)
// into a PuntoLeido, and hands it to CaminoPunto::Transformar, which makes
// every check (whole numbers, the window's ranges, the bands), the
// transformation, and sorts the outcome into the result or a refusal with
// its reason (MotivoRechazo, ParteRechazada) and one undecorated message.
// The result texts, the window's labels or the batch tool's columns, are
// written by the one set of writers (TextosResultado), so that the front ends
// cannot drift apart.
//
// The three forms of a point: sexagesimal angles (six numbers, south and
// west positive), decimal degrees (double precision, nothing rounded to
// single-precision seconds) or UTM grid coordinates on the source datum,
// first taken back to decimal degrees on the source ellipsoid.
//
// A point's own UTM zone is that of its longitude (ZonaUtm), within 3 degrees
// of the zone's central meridian, where the core's series (ProyeccionUtm and
// its inverse InversaUtm) hold a tenth of a millimetre. Farther out they lose
// millimetres (6 mm at 6 degrees, 0.1 m at 9), so the road projects into a
// zone other than the point's own, and reads grid coordinates that lie
// outside their zone, with the exact transverse Mercator
// (MercatorTransversaExacta); a point more than 3 900 km from that zone's
// central meridian, where the exact series too is no longer known to hold,
// is refused. In its own zone a point keeps the core's figures, the window's.
#pragma once

#include "ComprobacionEntrada.h"
#include "ErrorCalculo.h"
#include "InversaUtm.h"
#include "MercatorTransversaExacta.h"
#include "ParametrosTransformacion.h"
#include "TextosNumericos.h"
#include "TextosResultado.h"
#include "TransformacionVertices.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kestrova {

// The message of a point that no band of translations of the direction holds.
inline constexpr std::string_view kMensajeSinParametros = "No hay parámetros de transformación en esa área";
// The message of a point whose latitude or longitude has 0 whole degrees; the
// window, whose range checks admit no such point, shows nothing then.
inline constexpr std::string_view kMensajeSinGrados = "los grados de la latitud y de la longitud no pueden ser 0";
// The messages of a grid zone that is no whole number, or beyond 16 bits (the
// grid inverse refuses the other zones outside 1 to 60 with its own). The
// messages of the window's range checks are in ComprobacionEntrada.
inline constexpr std::string_view kMensajeZonaEntera = "la zona UTM debe ser un número entero";
inline constexpr std::string_view kMensajeZonaRango = "la zona UTM debe estar comprendida entre 1 y 60";

// How a point came.
enum class FormaPunto : std::uint8_t { Sexagesimal, GradosDecimales, Cuadricula };

// A point as a front end read it, not yet checked.
struct PuntoLeido {
    FormaPunto Forma = FormaPunto::Sexagesimal;
    // Sexagesimal: latitude degrees, minutes and seconds, then the
    // longitude's, south and west positive.
    std::array<double, 6> Sexagesimal{};
    // GradosDecimales: south and west positive.
    double Latitud = 0.0;
    double Longitud = 0.0;
    // Cuadricula: zone (a whole number from 1 to 60), northing and easting in
    // metres, southern hemisphere; the latitude band that came after the zone
    // ('C' to 'M', "19H"), to be checked against the point, or 0.
    double Zona = 0.0;
    double Norte = 0.0;
    double Este = 0.0;
    char BandaLatitud = 0;

    static PuntoLeido DeAngulos(const AnguloSexagesimal& Latitud, const AnguloSexagesimal& Longitud);
    static PuntoLeido DeGrados(double Latitud, double Longitud);
    // Signed decimal degrees, negative south and west (a GIS layer, arrays).
    static PuntoLeido DeGradosConSigno(double Latitud, double Longitud);
    static PuntoLeido DeCuadricula(double Zona, double Norte, double Este, char BandaLatitud = 0);
};

// Inline, as a front end builds one for each of millions of points.
inline PuntoLeido PuntoLeido::DeAngulos(const AnguloSexagesimal& Latitud, const AnguloSexagesimal& Longitud)
{
    PuntoLeido punto;
    punto.Sexagesimal = {static_cast<double>(Latitud.Grados),  static_cast<double>(Latitud.Minutos),
                         static_cast<double>(Latitud.Segundos), static_cast<double>(Longitud.Grados),
                         static_cast<double>(Longitud.Minutos), static_cast<double>(Longitud.Segundos)};
    return punto;
}

inline PuntoLeido PuntoLeido::DeGrados(double Latitud, double Longitud)
{
    PuntoLeido punto;
    punto.Forma = FormaPunto::GradosDecimales;
    punto.Latitud = Latitud;
    punto.Longitud = Longitud;
    return punto;
}

inline PuntoLeido PuntoLeido::DeGradosConSigno(double Latitud, double Longitud)
{
    return DeGrados(-Latitud, -Longitud);
}

inline PuntoLeido PuntoLeido::DeCuadricula(double Zona, double Norte, double Este, char BandaLatitud)
{
    PuntoLeido punto;
    punto.Forma = FormaPunto::Cuadricula;
    punto.Zona = Zona;
    punto.Norte = Norte;
    punto.Este = Este;
    punto.BandaLatitud = BandaLatitud;
    return punto;
}

// The shifted position of a result in signed decimal degrees, negative south
// and west.
inline double LatitudConSigno(const ResultadoTransformacion& Resultado) { return -Resultado.LatitudDecimal; }
inline double LongitudConSigno(const ResultadoTransformacion& Resultado) { return -Resultado.LongitudDecimal; }

// The message of a sexagesimal point whose degrees or minutes are not whole
// numbers: "los grados de la latitud deben ser un número entero".
std::string MensajeNoEntero(ParteRechazada Parte);

// The accept path of the checks of one sexagesimal angle, inline for the
// loops of a batch: its degrees whole within `grados`, its minutes whole
// from 0 to 59 and its seconds from 0 to a hair below 60; then `angulo` holds it as the window does. What it
// accepts, the whole-number checks and ComprobarAngulo accept, with the same
// angle: within those ranges the truncation to an int is exact and equals a
// whole value only, and there the nearest float is SimplePrecision's. False
// for any other value (a NaN fails every comparison), which the full checks
// then refuse or, for the few they accept that this does not (seconds just
// below 0 or just below 60 whose float is 0 or below 60), accept.
inline bool AnguloAceptado(const double* v, RangoGrados grados, AnguloSexagesimal& angulo)
{
    const auto entero = [](double valor, double minimo, double maximo) {
        return valor >= minimo && valor <= maximo && static_cast<double>(static_cast<int>(valor)) == valor;
    };
    // Below this the nearest float is below 60 (the float below 60 is 60 less
    // 2^-18); the few seconds from here to 60 take the full checks.
    constexpr double kSegundosPorDebajo = 59.9999;
    if (!entero(v[0], grados.Minimo, grados.Maximo) || !entero(v[1], 0.0, kMinutosMaximos) ||
        !(v[2] >= 0.0 && v[2] < kSegundosPorDebajo)) {
        return false;
    }
    angulo = {static_cast<std::int16_t>(v[0]), static_cast<std::int16_t>(v[1]), static_cast<float>(v[2])};
    return true;
}

enum class DesenlacePunto {
    Transformado,  // Resultado holds the shifted and projected point
    SinGrados,     // the degrees of the latitude or of the longitude are 0
    Rechazado,     // out of range, no parameters for the area, or an arithmetic fault: see Mensaje
};

struct PuntoTransformado {
    DesenlacePunto Desenlace = DesenlacePunto::Rechazado;
    ResultadoTransformacion Resultado;  // Estado Calculado when Transformado
    std::string Mensaje;                // empty when Transformado; no decoration
    MotivoRechazo Motivo = MotivoRechazo::Ninguno;  // Ninguno when Transformado
    ParteRechazada Parte = ParteRechazada::Ninguna;
    // The band of translations that holds the source latitude, when one does
    // (known also for some refusals, as a grid point out of the longitudes).
    std::optional<BandaTraslacion> Banda;
    // The EPSG operation that registers those translations where the source
    // position lies in its area of use; 0 elsewhere (OperacionEpsgEn).
    int OperacionEpsg = 0;
    double LatitudOrigen = 0.0;         // the source position in decimal degrees, south and west
    double LongitudOrigen = 0.0;        // positive, where it was read (0 otherwise)
};

// The road for one direction and one pair of datum names, with what depends
// only on them prepared once: a batch of points takes one and hands it every
// point. No routine throws for the values of a point: a fault of the
// computation comes back as a refusal with the fault's message. An unknown
// datum name refuses every point with the core's message.
class CaminoPunto {
public:
    // `ConBanda` false leaves Banda, OperacionEpsg and the source position of
    // every point unset, for a front end that shows none of them (the
    // window's texts of the batch tool, millions of points).
    CaminoPunto(std::optional<SentidoTransformacion> Sentido, std::string_view DatumOrigen,
                std::string_view DatumDestino, bool ConBanda = true);
    // The direction's own datums (DatosDeSentido): the front ends without
    // the window's labels.
    explicit CaminoPunto(SentidoTransformacion Sentido, bool ConBanda = true);

    // The one entry: a point in any form, checked, transformed and sorted.
    // `Zona`, when given, is the UTM zone to project into instead of the
    // shifted longitude's. The checks, first refusal wins:
    // - sexagesimal: the degrees and minutes whole (a value that is not
    //   finite is left to the ranges), then the window's range of each box
    //   in the order of the boxes (ComprobarAngulo), told in the window's
    //   words save a negative value or no number (MensajeSinVentana);
    // - decimal degrees: latitude from 17 to below 61 degrees, longitude from
    //   66 to below 76 (ComprobarGradosDecimales), with the window's messages
    //   save for no number and the longitude's, which names 76° W;
    // - grid: the zone whole and within 16 bits, a northing and an easting
    //   that do not look swapped (ComprobarCuadricula), then the grid
    //   inverse (the exact one outside the zone), then the decimal checks on
    //   the position it gives, and once transformed, the latitude band that
    //   came with the zone against that position (ComprobarBandaLatitud);
    // - a forced zone other than the shifted longitude's: projected exactly,
    //   and refused beyond 3 900 km of its central meridian.
    // This entry serves the front ends without boxes; the window takes the
    // one below.
    PuntoTransformado Transformar(const PuntoLeido& Punto, std::optional<std::int16_t> Zona = std::nullopt) const;

    // The same into a point of the caller's, which a front end that takes
    // its points one after another keeps from one to the next: `Destino`
    // ends as the entry above would return it, whatever it held. A point
    // of the plain forms that passes (angles or decimal degrees, no zone
    // given) sets only what it changes, and its message is only emptied;
    // any other point is the entry's outcome moved into it, which costs more
    // than the entry alone: a loop of grid points takes the entry above.
    // Inline below: the accept paths of the plain forms, in the caller's loop.
    void Transformar(const PuntoLeido& Punto, std::optional<std::int16_t> Zona, PuntoTransformado& Destino) const;

    // The window's own road: its angles as its boxes hold them, checked
    // already when each box was left; no range is checked here.
    PuntoTransformado Transformar(const AnguloSexagesimal& Latitud, const AnguloSexagesimal& Longitud,
                                  std::optional<std::int16_t> Zona = std::nullopt) const;

private:
    // The same as that, out of line: every point but those the inline part
    // accepts.
    void TransformarEnGuardado(const PuntoLeido& Punto, std::optional<std::int16_t> Zona,
                               PuntoTransformado& Destino) const;
    // The full checks of a sexagesimal point that the few comparisons of the
    // accept path did not pass; then as TransformarAngulos.
    PuntoTransformado RutaSexagesimal(const PuntoLeido& Punto, std::optional<std::int16_t> Zona) const;
    // The window's road, the one above, for angles already checked.
    PuntoTransformado TransformarAngulos(const AnguloSexagesimal& Latitud, const AnguloSexagesimal& Longitud,
                                         std::optional<std::int16_t> Zona) const;
    // Its request where the point reports its band or goes into a forced zone.
    void TransformarConPosicion(PuntoTransformado& Punto, const AnguloSexagesimal& Latitud,
                                const AnguloSexagesimal& Longitud, std::optional<std::int16_t> Zona) const;
    // `BandaLatitud`: the band that came with a grid zone, checked once transformed.
    PuntoTransformado RutaGrados(double Latitud, double Longitud, std::optional<std::int16_t> Zona,
                                 char BandaLatitud = 0) const;
    PuntoTransformado RutaCuadricula(const PuntoLeido& Punto, std::optional<std::int16_t> Zona) const;
    // The refusal of a position in decimal degrees outside the boxes' degrees.
    void RechazarGrados(PuntoTransformado& Punto, double Latitud, double Longitud) const;
    // The latitude band that came with a grid zone, against the transformed point.
    static void ComprobarBanda(PuntoTransformado& Punto, char BandaLatitud, double Latitud);
    // A point whose core's result in Punto.Resultado is Calculado, from
    // the source position (Latitud, Longitud), sorted as the entry sorts it.
    void Aceptar(PuntoTransformado& Punto, double Latitud, double Longitud) const;
    // The band, its EPSG operation and the source position of `Punto`.
    void Informar(PuntoTransformado& Punto, double Latitud, double Longitud) const;
    // The same from the core's outcome in Punto.Resultado, which names the
    // band it applied, right after the core's request.
    void TomarBanda(PuntoTransformado& Punto, double Latitud, double Longitud) const;
    // Its case of a point the core gave as Calculado, inline in the accept paths.
    void TomarBandaAplicada(PuntoTransformado& Punto, double Latitud, double Longitud) const;
    // The core's request into `Punto`, projected exactly into a forced zone
    // that is not the shifted longitude's own, and the outcome sorted, with
    // the band (TomarBanda, or Informar where the request fails). Without a
    // forced zone the position is one that the boxes admit
    // (GradosDecimalesAdmitidos: finite, 17 degrees or more), which the core
    // takes without testing it again.
    void Calcular(PuntoTransformado& Punto, double Latitud, double Longitud, std::optional<std::int16_t> Zona) const;
    // The exact projection of a transformed point into `Zona` when that is
    // not its shifted longitude's zone; false, with the refusal in `Punto`,
    // beyond 3 900 km of the zone's central meridian.
    bool ProyectarEnZona(PuntoTransformado& Punto, std::int16_t Zona) const;

    std::optional<SentidoTransformacion> sentido_;
    bool conBanda_;
    std::optional<TransformacionPreparada> preparada_;
    std::span<const BandaTraslacion> bandas_;  // the direction's (none without one)
    Elipsoide origen_;
    ElipsoideInversaUtm inversaOrigen_;      // for grid coordinates in their zone
    ElipsoideMercatorExacta exactaOrigen_;   // for grid coordinates outside their zone
    ElipsoideMercatorExacta exactaDestino_;  // for a forced zone other than the point's own
    std::string error_;  // why the datums could not be prepared
};

inline void CaminoPunto::TomarBandaAplicada(PuntoTransformado& Punto, double Latitud, double Longitud) const
{
    // The core applied this band's translations: the band that
    // BandaDeLatitud gives, chosen by the same test. Its operation from the
    // direction's own table, not from the copy just made.
    const BandaTraslacion& banda = bandas_[static_cast<std::size_t>(Punto.Resultado.Banda - 1)];
    Punto.LatitudOrigen = Latitud;
    Punto.LongitudOrigen = Longitud;
    Punto.Banda = banda;
    Punto.OperacionEpsg = OperacionEpsgEn(banda, Latitud, Longitud);
}

inline void CaminoPunto::Aceptar(PuntoTransformado& Punto, double Latitud, double Longitud) const
{
    Punto.Desenlace = DesenlacePunto::Transformado;
    Punto.Mensaje.clear();
    Punto.Motivo = MotivoRechazo::Ninguno;
    Punto.Parte = ParteRechazada::Ninguna;
    if (conBanda_) {
        // Accepted: the core's outcome is Calculado.
        TomarBandaAplicada(Punto, Latitud, Longitud);
        return;
    }
    Punto.Banda.reset();
    Punto.OperacionEpsg = 0;
    Punto.LatitudOrigen = 0.0;
    Punto.LongitudOrigen = 0.0;
}

inline void CaminoPunto::Transformar(const PuntoLeido& Punto, std::optional<std::int16_t> Zona,
                                     PuntoTransformado& Destino) const
{
    // The accept paths of the two plain forms, as Transformar takes them
    // (GradosDecimalesAdmitidos and RutaGrados; AnguloAceptado and
    // TransformarAngulos), in the caller's loop, so
    // that a batch's point costs no call beyond the core's; every other
    // point out of line.
    if (!Zona && preparada_) [[likely]] {
        try {
            if (Punto.Forma == FormaPunto::GradosDecimales) {
                if (GradosDecimalesAdmitidos(Coordenada::Latitud, Punto.Latitud) &&
                    GradosDecimalesAdmitidos(Coordenada::Longitud, Punto.Longitud)) [[likely]] {
                    preparada_->TransformaPosicion(Punto.Latitud, Punto.Longitud, Destino.Resultado);
                    if (Destino.Resultado.Estado == EstadoTransformacion::Calculado) [[likely]] {
                        Aceptar(Destino, Punto.Latitud, Punto.Longitud);
                        return;
                    }
                }
            } else if (Punto.Forma == FormaPunto::Sexagesimal) {
                AnguloSexagesimal latitud;
                AnguloSexagesimal longitud;
                if (AnguloAceptado(&Punto.Sexagesimal[0], kGradosLatitud, latitud) &&
                    AnguloAceptado(&Punto.Sexagesimal[3], kGradosLongitud, longitud)) [[likely]] {
                    if (!conBanda_) {
                        preparada_->Transforma(latitud, longitud, Destino.Resultado);
                        if (Destino.Resultado.Estado == EstadoTransformacion::Calculado) [[likely]] {
                            Aceptar(Destino, 0.0, 0.0);
                            return;
                        }
                    } else {
                        // Accepted degrees are not 0: the core's position is this one.
                        const double lat = GradosDecimales(latitud);
                        const double lon = GradosDecimales(longitud);
                        preparada_->TransformaPosicion(lat, lon, Destino.Resultado);
                        if (Destino.Resultado.Estado == EstadoTransformacion::Calculado) [[likely]] {
                            Aceptar(Destino, lat, lon);
                            return;
                        }
                    }
                }
            }
        } catch (const ErrorCalculo&) {
            // Told by the entry, out of line.
        }
    }
    TransformarEnGuardado(Punto, Zona, Destino);
}

// The same, once, for one point (CaminoPunto::Transformar with PuntoLeido's
// DeGrados and DeCuadricula for the second and the third).
PuntoTransformado TransformarPunto(std::optional<SentidoTransformacion> Sentido, std::string_view DatumOrigen,
                                   std::string_view DatumDestino, const AnguloSexagesimal& Latitud,
                                   const AnguloSexagesimal& Longitud, std::optional<std::int16_t> Zona = std::nullopt);
PuntoTransformado TransformarGradosDecimales(std::optional<SentidoTransformacion> Sentido,
                                             std::string_view DatumOrigen, std::string_view DatumDestino,
                                             double Latitud, double Longitud,
                                             std::optional<std::int16_t> Zona = std::nullopt);
PuntoTransformado TransformarUtm(std::optional<SentidoTransformacion> Sentido, std::string_view DatumOrigen,
                                 std::string_view DatumDestino, std::int16_t ZonaOrigen, double Norte, double Este,
                                 std::optional<std::int16_t> Zona = std::nullopt);

// The same from the texts of the six input boxes, in their order (latitude
// degrees, minutes, seconds, then the longitude's), read as the window reads
// them (LeerGradosMinutos, LeerSegundos). A text that gives no 16-bit whole
// number refuses the point with the reading's message.
PuntoTransformado TransformarCuadros(std::optional<SentidoTransformacion> Sentido, std::string_view DatumOrigen,
                                     std::string_view DatumDestino, const std::array<std::string_view, 6>& Cuadros);

}  // namespace kestrova
