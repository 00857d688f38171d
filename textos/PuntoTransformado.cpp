#include "PuntoTransformado.h"

#include "ComprobacionEntrada.h"
#include "ConversionDecimal.h"
#include "ErrorCalculo.h"
#include "InversaUtm.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace kestrova {

namespace {

// The window's ranges of a position in decimal degrees: the degrees that its
// boxes admit, with any minutes and seconds below the next degree.
inline constexpr double kLatitudMinima = kGradosLatitud.Minimo;
inline constexpr double kLatitudLimite = kGradosLatitud.Maximo + 1;
inline constexpr double kLongitudMinima = kGradosLongitud.Minimo;
inline constexpr double kLongitudLimite = kGradosLongitud.Maximo + 1;

// Sorts the core's outcome into the road's.
void Clasificar(PuntoTransformado& punto)
{
    switch (punto.Resultado.Estado) {
    case EstadoTransformacion::Calculado:
        punto.Desenlace = DesenlacePunto::Transformado;
        break;
    case EstadoTransformacion::SinGrados:
        punto.Desenlace = DesenlacePunto::SinGrados;
        punto.Mensaje = kMensajeSinGrados;
        break;
    case EstadoTransformacion::SinParametros:
        punto.Desenlace = DesenlacePunto::Rechazado;
        punto.Mensaje = kMensajeSinParametros;
        break;
    }
}

PuntoTransformado Rechazo(std::string_view mensaje)
{
    PuntoTransformado punto;
    punto.Mensaje = mensaje;
    return punto;
}

}  // namespace

CaminoPunto::CaminoPunto(std::optional<SentidoTransformacion> Sentido, std::string_view DatumOrigen,
                         std::string_view DatumDestino, bool ConBanda)
    : sentido_(Sentido), conBanda_(ConBanda)
{
    try {
        preparada_.emplace(Sentido, DatumOrigen, DatumDestino);
        ParametrosElipsoide(DatumOrigen, origen_);
    } catch (const ErrorCalculo& error) {
        error_ = error.what();
    }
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

PuntoTransformado CaminoPunto::Transformar(const AnguloSexagesimal& Latitud, const AnguloSexagesimal& Longitud,
                                           std::optional<std::int16_t> Zona) const
{
    if (!preparada_) {
        return Rechazo(error_);
    }
    PuntoTransformado punto;
    try {
        if (Zona || conBanda_) {
            const double latitud = GradosDecimales(Latitud);
            const double longitud = GradosDecimales(Longitud);
            Informar(punto, latitud, longitud);
            punto.Resultado = Zona ? preparada_->Transforma(latitud, longitud, Zona)
                                   : preparada_->Transforma(Latitud, Longitud);
        } else {
            punto.Resultado = preparada_->Transforma(Latitud, Longitud);
        }
    } catch (const ErrorCalculo& error) {
        // No fault arises within the ranges that the entry checks admit; text
        // pasted past them (an exponent beyond single precision) gets here.
        punto.Mensaje = error.what();
        return punto;
    }
    Clasificar(punto);
    return punto;
}

PuntoTransformado CaminoPunto::TransformarGradosDecimales(double Latitud, double Longitud,
                                                          std::optional<std::int16_t> Zona) const
{
    if (!preparada_) {
        return Rechazo(error_);
    }
    // The window's checks, in the order of its boxes; a NaN fails both tests.
    if (!(Latitud >= kLatitudMinima && Latitud < kLatitudLimite)) {
        return Rechazo(kMensajeLatitud);
    }
    PuntoTransformado punto;
    Informar(punto, Latitud, Longitud);
    if (!(Longitud >= kLongitudMinima && Longitud < kLongitudLimite)) {
        punto.Mensaje = kMensajeLongitud;
        return punto;
    }
    try {
        punto.Resultado = preparada_->Transforma(Latitud, Longitud, Zona);
    } catch (const ErrorCalculo& error) {
        punto.Mensaje = error.what();
        return punto;
    }
    Clasificar(punto);
    return punto;
}

PuntoTransformado CaminoPunto::TransformarUtm(std::int16_t ZonaOrigen, double Norte, double Este,
                                              std::optional<std::int16_t> Zona) const
{
    if (!preparada_) {
        return Rechazo(error_);
    }
    CoordenadasGeograficas posicion;
    try {
        posicion = InversaUtm(origen_.a, origen_.e2, ZonaOrigen, Norte, Este);
    } catch (const ErrorCalculo& error) {
        return Rechazo(error.what());
    }
    return TransformarGradosDecimales(posicion.Latitud, posicion.Longitud, Zona);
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
    return CaminoPunto(Sentido, DatumOrigen, DatumDestino).TransformarGradosDecimales(Latitud, Longitud, Zona);
}

PuntoTransformado TransformarUtm(std::optional<SentidoTransformacion> Sentido, std::string_view DatumOrigen,
                                 std::string_view DatumDestino, std::int16_t ZonaOrigen, double Norte, double Este,
                                 std::optional<std::int16_t> Zona)
{
    return CaminoPunto(Sentido, DatumOrigen, DatumDestino).TransformarUtm(ZonaOrigen, Norte, Este, Zona);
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
        return Rechazo(error.what());
    }
    return TransformarPunto(Sentido, DatumOrigen, DatumDestino, latitud, longitud);
}

TextosResultado TextosDeResultado(const ResultadoTransformacion& Resultado, const SeparadoresRegionales& Separadores)
{
    return {TextoSexagesimal(Resultado.LatitudDestino, Separadores),
            TextoSexagesimal(Resultado.LongitudDestino, Separadores),
            TextoZona(Resultado.Zona),
            TextoNorte(Resultado.Norte, Separadores),
            TextoEste(Resultado.Este, Separadores),
            Resultado.Precision};
}

std::size_t LongitudFilaResultado(const SeparadoresRegionales& Separadores)
{
    // Five numbers and the five separators after them.
    return 2 * LongitudSexagesimal(Separadores) + kLongitudZona + 2 * LongitudMetros(Separadores) + 5;
}

char* EscribirFilaResultado(char* Destino, const ResultadoTransformacion& Resultado,
                            const SeparadoresRegionales& Separadores, char Separador)
{
    char* p = EscribirSexagesimal(Destino, Resultado.LatitudDestino, Separadores);
    *p++ = Separador;
    p = EscribirSexagesimal(p, Resultado.LongitudDestino, Separadores);
    *p++ = Separador;
    p = EscribirZona(p, Resultado.Zona);
    *p++ = Separador;
    p = EscribirNorte(p, Resultado.Norte, Separadores);
    *p++ = Separador;
    p = EscribirEste(p, Resultado.Este, Separadores);
    *p++ = Separador;
    if (!Resultado.Precision.empty()) {
        std::memcpy(p, Resultado.Precision.data(), Resultado.Precision.size());
        p += Resultado.Precision.size();
    }
    return p;
}

char* EscribirBanda(char* Destino, const BandaTraslacion& Banda)
{
    // The limits are whole degrees; a fraction, should a table ever hold one,
    // is written in full, in the shortest form that reads back the same.
    char* p = CifrasCortas(Destino, Destino + 24, Banda.Desde).ptr;
    *p++ = '-';
    return CifrasCortas(p, p + 24, Banda.Hasta).ptr;
}

std::string TextoBanda(const BandaTraslacion& Banda)
{
    char texto[kLongitudBanda];
    return std::string(texto, EscribirBanda(texto, Banda));
}

}  // namespace kestrova
