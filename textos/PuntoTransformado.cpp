#include "PuntoTransformado.h"

#include "ComprobacionEntrada.h"
#include "ConversionDecimal.h"
#include "CuadriculaUtm.h"
#include "ErrorCalculo.h"
#include "FormasTecleadas.h"
#include "InversaUtm.h"
#include "LecturaCoordenadas.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace kestrova {

namespace {

// The grid distance from the central meridian, in metres of the unscaled
// projection, within which Krüger's series to n^6 holds 5 nm (Karney 2011).
constexpr double kDistanciaExacta = 3900000.0;

bool LejosDelMeridiano(double Este)
{
    return !(std::fabs(Este - kFalsoEsteUtm) <= kDistanciaExacta * kFactorEscalaUtm);
}

std::string MensajeLejosDelMeridiano(std::int16_t Zona)
{
    return "el punto está a más de 3 900 km del meridiano central de la zona " + std::to_string(Zona);
}

// Sorts the core's outcome into the road's.
void Clasificar(PuntoTransformado& punto)
{
    switch (punto.Resultado.Estado) {
    case EstadoTransformacion::Calculado:
        punto.Desenlace = DesenlacePunto::Transformado;
        break;
    case EstadoTransformacion::SinGrados:
        punto.Desenlace = DesenlacePunto::SinGrados;
        punto.Motivo = MotivoRechazo::SinGrados;
        punto.Mensaje = kMensajeSinGrados;
        break;
    case EstadoTransformacion::SinParametros:
        punto.Desenlace = DesenlacePunto::Rechazado;
        punto.Motivo = MotivoRechazo::FueraDeBandas;
        punto.Mensaje = kMensajeSinParametros;
        break;
    }
}

void Rechazar(PuntoTransformado& punto, std::string_view mensaje, MotivoRechazo motivo,
              ParteRechazada parte = ParteRechazada::Ninguna)
{
    punto.Desenlace = DesenlacePunto::Rechazado;
    punto.Mensaje = mensaje;
    punto.Motivo = motivo;
    punto.Parte = parte;
}

PuntoTransformado Rechazo(std::string_view mensaje, MotivoRechazo motivo,
                          ParteRechazada parte = ParteRechazada::Ninguna)
{
    PuntoTransformado punto;
    Rechazar(punto, mensaje, motivo, parte);
    return punto;
}

// The refusal of a position in decimal degrees by its check: a value that is
// no number is told so, not the range.
void RechazarComprobacion(PuntoTransformado& punto, const ComprobacionEntrada& comprobacion)
{
    Rechazar(punto,
             comprobacion.Motivo == MotivoRechazo::NoEsNumero ? MensajeSinVentana(comprobacion, 0.0)
                                                             : std::string(comprobacion.Mensaje),
             comprobacion.Motivo, comprobacion.Parte);
}

// A finite whole number, without a call into the C library: below 2^52 the
// truncation to 64 bits is exact and equals a whole value only; from 2^52
// up every double is whole.
bool EsEntero(double valor)
{
    constexpr double kDosA52 = 4503599627370496.0;
    if (std::fabs(valor) < kDosA52) {
        return static_cast<double>(static_cast<std::int64_t>(valor)) == valor;
    }
    return std::isfinite(valor);
}

}  // namespace

namespace {

// The entry's outcome moved into a kept point: out of line, so that the
// accept paths that return before it keep no room for a point of their own.
[[gnu::noinline]] void TransformarEnDestino(const CaminoPunto& Camino, const PuntoLeido& Punto,
                                            std::optional<std::int16_t> Zona, PuntoTransformado& Destino)
{
    Destino = Camino.Transformar(Punto, Zona);
}

}  // namespace

std::string MensajeNoEntero(ParteRechazada Parte)
{
    const bool minutos = Parte == ParteRechazada::LatitudMinutos || Parte == ParteRechazada::LongitudMinutos;
    const bool latitud = Parte <= ParteRechazada::LatitudSegundos;
    return std::string(minutos ? "los minutos" : "los grados") + (latitud ? " de la latitud" : " de la longitud") +
           " deben ser un número entero";
}

CaminoPunto::CaminoPunto(std::optional<SentidoTransformacion> Sentido, std::string_view DatumOrigen,
                         std::string_view DatumDestino, bool ConBanda)
    : sentido_(Sentido), conBanda_(ConBanda)
{
    if (Sentido) {
        bandas_ = BandasTraslacion(*Sentido);
    }
    try {
        preparada_.emplace(Sentido, DatumOrigen, DatumDestino);
        ParametrosElipsoide(DatumOrigen, origen_);
        inversaOrigen_ = PrepararInversaUtm(origen_.a, origen_.e2);
        Elipsoide destino;
        ParametrosElipsoide(DatumDestino, destino);
        exactaOrigen_ = PrepararMercatorExacta(origen_.a, origen_.e2);
        exactaDestino_ = PrepararMercatorExacta(destino.a, destino.e2);
    } catch (const ErrorCalculo& error) {
        error_ = error.what();
    }
}

CaminoPunto::CaminoPunto(SentidoTransformacion Sentido, bool ConBanda)
    : CaminoPunto(Sentido, DatosDeSentido(Sentido).DatumOrigen, DatosDeSentido(Sentido).DatumDestino, ConBanda)
{
}

void CaminoPunto::Informar(PuntoTransformado& Punto, double Latitud, double Longitud) const
{
    if (!conBanda_) {
        return;
    }
    Punto.LatitudOrigen = Latitud;
    Punto.LongitudOrigen = Longitud;
    Punto.Banda = BandaDeLatitud(sentido_, Latitud);
    Punto.OperacionEpsg = Punto.Banda ? OperacionEpsgEn(*Punto.Banda, Latitud, Longitud) : 0;
}

inline void CaminoPunto::TomarBanda(PuntoTransformado& Punto, double Latitud, double Longitud) const
{
    if (!conBanda_) {
        return;
    }
    switch (Punto.Resultado.Estado) {
    case EstadoTransformacion::Calculado:
        TomarBandaAplicada(Punto, Latitud, Longitud);
        return;
    case EstadoTransformacion::SinParametros:
        // No band holds the latitude, or there is no direction.
        Punto.LatitudOrigen = Latitud;
        Punto.LongitudOrigen = Longitud;
        Punto.Banda.reset();
        Punto.OperacionEpsg = 0;
        return;
    case EstadoTransformacion::SinGrados:
        break;
    }
    // The core stopped before its band.
    Informar(Punto, Latitud, Longitud);
}

bool CaminoPunto::ProyectarEnZona(PuntoTransformado& Punto, std::int16_t Zona) const
{
    ResultadoTransformacion& resultado = Punto.Resultado;
    if (Zona == ZonaUtm(resultado.LongitudDecimal).Zona) {
        return true;
    }
    const CoordenadasUtm utm =
        ProyeccionUtmExacta(exactaDestino_, Zona, resultado.LatitudDecimal, resultado.LongitudDecimal);
    if (LejosDelMeridiano(utm.Este)) {
        Punto.Resultado = {};
        Rechazar(Punto, MensajeLejosDelMeridiano(Zona), MotivoRechazo::FueraDeRango);
        return false;
    }
    resultado.Norte = utm.Norte;
    resultado.Este = utm.Este;
    return true;
}

// Inline here, as the two below: each point of a batch passes through them,
// and their calls would cost as much as what they do for it.
inline void CaminoPunto::Calcular(PuntoTransformado& Punto, double Latitud, double Longitud,
                                  std::optional<std::int16_t> Zona) const
{
    try {
        if (Zona) {
            preparada_->Transforma(Latitud, Longitud, Zona, Punto.Resultado);
        } else {
            // An admitted position: the core's checks of it would all pass.
            preparada_->TransformaPosicion(Latitud, Longitud, Punto.Resultado);
        }
        if (conBanda_) {
            TomarBanda(Punto, Latitud, Longitud);
        }
        // The core's figures in the point's own zone; in another, the exact
        // projection's.
        if (Zona && Punto.Resultado.Estado == EstadoTransformacion::Calculado && !ProyectarEnZona(Punto, *Zona)) {
            return;
        }
    } catch (const ErrorCalculo& error) {
        Punto.Resultado = {};
        Informar(Punto, Latitud, Longitud);
        Rechazar(Punto, error.what(), MotivoRechazo::Calculo);
        return;
    }
    Clasificar(Punto);
}

void CaminoPunto::TransformarConPosicion(PuntoTransformado& Punto, const AnguloSexagesimal& Latitud,
                                         const AnguloSexagesimal& Longitud, std::optional<std::int16_t> Zona) const
{
    // The source position once both angles give one: its band is reported
    // even when the request then fails.
    bool conPosicion = false;
    double latitud = 0.0;
    double longitud = 0.0;
    try {
        latitud = GradosDecimales(Latitud);
        longitud = GradosDecimales(Longitud);
        conPosicion = true;
        if (Zona) {
            Calcular(Punto, latitud, longitud, Zona);
            return;
        }
        // The position just computed is the core's own; with degrees 0 the
        // core's request ends before it.
        if (Latitud.Grados != 0 && Longitud.Grados != 0) [[likely]] {
            preparada_->TransformaPosicion(latitud, longitud, Punto.Resultado);
        } else {
            preparada_->Transforma(Latitud, Longitud, Punto.Resultado);
        }
        TomarBanda(Punto, latitud, longitud);
    } catch (const ErrorCalculo& error) {
        Punto.Resultado = {};
        if (conPosicion) {
            Informar(Punto, latitud, longitud);
        }
        Rechazar(Punto, error.what(), MotivoRechazo::Calculo);
        return;
    }
    Clasificar(Punto);
}

inline PuntoTransformado CaminoPunto::TransformarAngulos(const AnguloSexagesimal& Latitud,
                                                         const AnguloSexagesimal& Longitud,
                                                         std::optional<std::int16_t> Zona) const
{
    // Every return gives this one point, built in the caller's place.
    PuntoTransformado punto;
    if (!preparada_) [[unlikely]] {
        Rechazar(punto, error_, MotivoRechazo::Datum);
        return punto;
    }
    if (Zona || conBanda_) {
        TransformarConPosicion(punto, Latitud, Longitud, Zona);
        return punto;
    }
    try {
        preparada_->Transforma(Latitud, Longitud, punto.Resultado);
    } catch (const ErrorCalculo& error) {
        // No fault arises within the ranges of the boxes; text pasted past
        // them (an exponent beyond single precision) gets here.
        punto.Resultado = {};
        Rechazar(punto, error.what(), MotivoRechazo::Calculo);
        return punto;
    }
    Clasificar(punto);
    return punto;
}

void CaminoPunto::RechazarGrados(PuntoTransformado& Punto, double Latitud, double Longitud) const
{
    // In the order of the boxes; the band is known once the latitude passes.
    const ComprobacionEntrada latitud = ComprobarGradosDecimales(Coordenada::Latitud, Latitud);
    if (!latitud.Aceptado) {
        RechazarComprobacion(Punto, latitud);
        return;
    }
    Informar(Punto, Latitud, Longitud);
    RechazarComprobacion(Punto, ComprobarGradosDecimales(Coordenada::Longitud, Longitud));
}

void CaminoPunto::ComprobarBanda(PuntoTransformado& Punto, char BandaLatitud, double Latitud)
{
    // A band other than the point's: the zone's letters were not the point's.
    if (std::string banda = ComprobarBandaLatitud(BandaLatitud, Latitud); !banda.empty()) {
        Punto.Resultado = {};
        Rechazar(Punto, banda, MotivoRechazo::FueraDeRango, ParteRechazada::Zona);
    }
}

inline PuntoTransformado CaminoPunto::RutaGrados(double Latitud, double Longitud, std::optional<std::int16_t> Zona,
                                                 char BandaLatitud) const
{
    // Every return gives this one point, built in the caller's place.
    PuntoTransformado punto;
    if (!preparada_) [[unlikely]] {
        Rechazar(punto, error_, MotivoRechazo::Datum);
        return punto;
    }
    if (!GradosDecimalesAdmitidos(Coordenada::Latitud, Latitud) ||
        !GradosDecimalesAdmitidos(Coordenada::Longitud, Longitud)) [[unlikely]] {
        RechazarGrados(punto, Latitud, Longitud);
        return punto;
    }
    Calcular(punto, Latitud, Longitud, Zona);
    if (BandaLatitud != 0 && punto.Desenlace == DesenlacePunto::Transformado) {
        ComprobarBanda(punto, BandaLatitud, Latitud);
    }
    return punto;
}

PuntoTransformado CaminoPunto::Transformar(const PuntoLeido& Punto, std::optional<std::int16_t> Zona) const
{
    switch (Punto.Forma) {
    case FormaPunto::Sexagesimal: {
        // Nearly every point passes its checks: a few comparisons, and the
        // full checks (RutaSexagesimal) only for one that does not.
        AnguloSexagesimal latitud;
        AnguloSexagesimal longitud;
        if (AnguloAceptado(&Punto.Sexagesimal[0], kGradosLatitud, latitud) &&
            AnguloAceptado(&Punto.Sexagesimal[3], kGradosLongitud, longitud)) {
            return TransformarAngulos(latitud, longitud, Zona);
        }
        return RutaSexagesimal(Punto, Zona);
    }
    case FormaPunto::GradosDecimales:
        return RutaGrados(Punto.Latitud, Punto.Longitud, Zona);
    case FormaPunto::Cuadricula:
        return RutaCuadricula(Punto, Zona);
    }
    return Rechazo(error_, MotivoRechazo::Calculo);
}

void CaminoPunto::TransformarEnGuardado(const PuntoLeido& Punto, std::optional<std::int16_t> Zona,
                                        PuntoTransformado& Destino) const
{
    // A point the inline accept paths did not take: the entry's outcome,
    // which for a point that passed them and that the core gave otherwise is
    // the same request again, with the same outcome.
    TransformarEnDestino(*this, Punto, Zona, Destino);
}

PuntoTransformado CaminoPunto::RutaSexagesimal(const PuntoLeido& Punto, std::optional<std::int16_t> Zona) const
{
    const std::array<double, 6>& v = Punto.Sexagesimal;
    // The degrees and minutes whole; a value that is not finite is left to
    // the ranges, which refuse it with its box's message.
    constexpr std::array<std::size_t, 4> kEnteros{0, 1, 3, 4};
    for (const std::size_t k : kEnteros) {
        if (std::isfinite(v[k]) && !EsEntero(v[k])) {
            const auto parte = static_cast<ParteRechazada>(static_cast<int>(ParteRechazada::LatitudGrados) + k);
            return Rechazo(MensajeNoEntero(parte), MotivoRechazo::NoEsEntero, parte);
        }
    }
    AnguloSexagesimal latitud;
    AnguloSexagesimal longitud;
    ComprobacionEntrada comprobacion = ComprobarAngulo(Coordenada::Latitud, {v[0], v[1], v[2]}, latitud);
    if (comprobacion.Aceptado) {
        comprobacion = ComprobarAngulo(Coordenada::Longitud, {v[3], v[4], v[5]}, longitud);
    }
    if (!comprobacion.Aceptado) {
        const auto indice = static_cast<std::size_t>(static_cast<int>(comprobacion.Parte) -
                                                     static_cast<int>(ParteRechazada::LatitudGrados));
        return Rechazo(MensajeSinVentana(comprobacion, v[indice]), comprobacion.Motivo, comprobacion.Parte);
    }
    return TransformarAngulos(latitud, longitud, Zona);
}

PuntoTransformado CaminoPunto::Transformar(const AnguloSexagesimal& Latitud, const AnguloSexagesimal& Longitud,
                                           std::optional<std::int16_t> Zona) const
{
    return TransformarAngulos(Latitud, Longitud, Zona);
}

PuntoTransformado CaminoPunto::RutaCuadricula(const PuntoLeido& Punto, std::optional<std::int16_t> Zona) const
{
    if (!EsEntero(Punto.Zona)) {
        return Rechazo(kMensajeZonaEntera, MotivoRechazo::NoEsEntero, ParteRechazada::Zona);
    }
    if (Punto.Zona < std::numeric_limits<std::int16_t>::min() || Punto.Zona > std::numeric_limits<std::int16_t>::max()) {
        return Rechazo(kMensajeZonaRango, MotivoRechazo::FueraDeRango, ParteRechazada::Zona);
    }
    if (!preparada_) {
        return Rechazo(error_, MotivoRechazo::Datum);
    }
    // A northing and an easting that look swapped, told so rather than by
    // the grid inverse's fault (the test of ComprobarCuadricula, which words
    // the message; finite values only).
    if (ParecenIntercambiados(Punto.Norte, Punto.Este) && std::isfinite(Punto.Norte) && std::isfinite(Punto.Este)) {
        const LecturaCoordenada cuadricula = ComprobarCuadricula(Punto.Norte, Punto.Este);
        if (cuadricula.Motivo == MotivoRechazo::NorteEste) {
            return Rechazo(cuadricula.Mensaje, MotivoRechazo::NorteEste);
        }
    }
    const auto zona = static_cast<std::int16_t>(Punto.Zona);
    CoordenadasGeograficas posicion;
    try {
        // The core's inverse where it gives a position in the zone, as it
        // always has; elsewhere, or where it does not converge, the exact
        // inverse, whose checks of the input are the core's, in the same
        // order and with the same messages.
        bool enSuZona = false;
        try {
            posicion = InversaUtm(inversaOrigen_, zona, Punto.Norte, Punto.Este);
            // The zone of the position (ZonaUtm) is the grid's: the inverse
            // took the zone from 1 to 60.
            enSuZona = EnZonaUtm(posicion.Longitud, zona);
        } catch (const ErrorCalculo&) {
        }
        if (!enSuZona) {
            posicion = InversaUtmExacta(exactaOrigen_, zona, Punto.Norte, Punto.Este);
            if (LejosDelMeridiano(Punto.Este)) {
                return Rechazo(MensajeLejosDelMeridiano(zona), MotivoRechazo::FueraDeRango, ParteRechazada::Este);
            }
        }
    } catch (const ErrorCalculo& error) {
        return Rechazo(error.what(), MotivoRechazo::Calculo);
    }
    return RutaGrados(posicion.Latitud, posicion.Longitud, Zona, Punto.BandaLatitud);
}

PuntoTransformado TransformarPunto(std::optional<SentidoTransformacion> Sentido, std::string_view DatumOrigen,
                                   std::string_view DatumDestino, const AnguloSexagesimal& Latitud,
                                   const AnguloSexagesimal& Longitud, std::optional<std::int16_t> Zona)
{
    return CaminoPunto(Sentido, DatumOrigen, DatumDestino).Transformar(Latitud, Longitud, Zona);
}

PuntoTransformado TransformarGradosDecimales(std::optional<SentidoTransformacion> Sentido,
                                             std::string_view DatumOrigen, std::string_view DatumDestino,
                                             double Latitud, double Longitud, std::optional<std::int16_t> Zona)
{
    return CaminoPunto(Sentido, DatumOrigen, DatumDestino).Transformar(PuntoLeido::DeGrados(Latitud, Longitud), Zona);
}

PuntoTransformado TransformarUtm(std::optional<SentidoTransformacion> Sentido, std::string_view DatumOrigen,
                                 std::string_view DatumDestino, std::int16_t ZonaOrigen, double Norte, double Este,
                                 std::optional<std::int16_t> Zona)
{
    return CaminoPunto(Sentido, DatumOrigen, DatumDestino)
        .Transformar(PuntoLeido::DeCuadricula(ZonaOrigen, Norte, Este), Zona);
}

PuntoTransformado TransformarCuadros(std::optional<SentidoTransformacion> Sentido, std::string_view DatumOrigen,
                                     std::string_view DatumDestino, const std::array<std::string_view, 6>& Cuadros)
{
    AnguloSexagesimal latitud;
    AnguloSexagesimal longitud;
    try {
        latitud = {LeerGradosMinutos(Cuadros[0]), LeerGradosMinutos(Cuadros[1]), LeerSegundos(Cuadros[2])};
        longitud = {LeerGradosMinutos(Cuadros[3]), LeerGradosMinutos(Cuadros[4]), LeerSegundos(Cuadros[5])};
    } catch (const ErrorCalculo& error) {
        return Rechazo(error.what(), MotivoRechazo::Lectura);
    }
    return TransformarPunto(Sentido, DatumOrigen, DatumDestino, latitud, longitud);
}

}  // namespace kestrova
