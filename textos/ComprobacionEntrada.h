// ComprobacionEntrada: the range checks of a point's input, free of any
// toolkit, and the reasons of a refusal.
//
// The window checks a box when the focus leaves it (ComprobarEntrada with the
// number LeerNumero reads); the road of a point (PuntoTransformado) checks a
// whole point with the same routine, in the order of the boxes. A box holds
// degrees and minutes as the nearest 16-bit whole number, halves to the even
// neighbour, and seconds as the nearest 32-bit float.
//
// The messages carry no decoration: the window shows each after a blank
// (MensajeVentana), as do the batch tool's texts in the window's format.
#pragma once

#include "Conversiones.h"

#include "CalculoVerticesGps.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace kestrova {

// Which of the two arrays of boxes: txtLat or txtLon.
enum class Coordenada : std::uint8_t { Latitud, Longitud };

// The accepted degrees of a coordinate, inclusive.
struct RangoGrados {
    std::int16_t Minimo;
    std::int16_t Maximo;
};
inline constexpr RangoGrados kGradosLatitud{17, 60};
inline constexpr RangoGrados kGradosLongitud{66, 75};
// The minutes go from 0 to this, inclusive.
inline constexpr std::int16_t kMinutosMaximos = 59;
// The seconds go from 0 to below this, in single precision.
inline constexpr float kSegundosLimite = 60.0f;

// The message of each refused field.
inline constexpr std::string_view kMensajeLatitud = "La latitud debe estar comprendida entre los 17 y 60 grados";
inline constexpr std::string_view kMensajeLongitud = "La longitud debe estar comprendida entre los 66 y 75 grados";
inline constexpr std::string_view kMensajeMinutos = "Los minutos deben estar comprendida entre los 0 y 59";
inline constexpr std::string_view kMensajeSegundos = "Los segundos deben ser menor de 60";
// A longitude in decimal degrees: the window's degrees box ends at 75, with
// any minutes and seconds below 76.
inline constexpr std::string_view kMensajeLongitudDecimal = "La longitud debe estar comprendida entre 66° y 76° W";

// Where the window's words would mislead the front ends without boxes: a
// negative value (south and west are written positive), or no number.
inline constexpr std::string_view kMensajeLatitudNegativa =
    "La latitud es sur y se escribe positiva, sin signo: entre los 17 y 60 grados";
inline constexpr std::string_view kMensajeLongitudNegativa =
    "La longitud es oeste y se escribe positiva, sin signo: entre los 66 y 75 grados";
inline constexpr std::string_view kMensajeMinutosNegativos = "Los minutos no pueden ser negativos: van de 0 a 59";
// The window's minutes' message as every other front end words it: the
// window's own ("comprendida") is its specified text and stays there.
inline constexpr std::string_view kMensajeMinutosSinVentana = "Los minutos deben estar comprendidos entre los 0 y 59";

// `Mensaje`, a message of the window's checks, as the front ends other than
// the window word it.
inline std::string_view TextoSinVentana(std::string_view Mensaje)
{
    return Mensaje == kMensajeMinutos ? kMensajeMinutosSinVentana : Mensaje;
}
inline constexpr std::string_view kMensajeSegundosNegativos =
    "Los segundos no pueden ser negativos: van de 0 a menos de 60";

// The window's decoration of the messages of its checks: a leading blank.
inline std::string MensajeVentana(std::string_view Mensaje)
{
    std::string texto(1, ' ');
    texto += Mensaje;
    return texto;
}

// Why a point was refused, for a front end to act on without reading the
// message.
enum class MotivoRechazo : std::uint8_t {
    Ninguno,
    NoEsNumero,     // a value that is not a finite number
    NoEsEntero,     // degrees, minutes or a zone with a fraction
    FueraDeRango,   // outside the range of its box, or a zone outside 1 to 60
    SinGrados,      // 0 whole degrees in the latitude or the longitude
    FueraDeBandas,  // no band of translations of the direction holds it
    NorteEste,      // a northing and an easting that look swapped
    Lectura,        // a text that does not read as its form (the reader's message)
    Calculo,        // a fault of the computation, with the core's message
    Datum,          // a datum name that the core does not know
};

// Which value of the point a refusal is about.
enum class ParteRechazada : std::uint8_t {
    Ninguna,
    LatitudGrados,
    LatitudMinutos,
    LatitudSegundos,
    LongitudGrados,
    LongitudMinutos,
    LongitudSegundos,
    Zona,
    Norte,
    Este,
};

// The part of box `Index` (0 to 2) of `Cual`.
inline ParteRechazada ParteDeCuadro(Coordenada Cual, std::int16_t Index)
{
    const int primera = static_cast<int>(Cual == Coordenada::Latitud ? ParteRechazada::LatitudGrados
                                                                      : ParteRechazada::LongitudGrados);
    return static_cast<ParteRechazada>(primera + Index);
}

// True for the refusal of one of the window's boxes: the messages that the
// window, and the batch tool's texts in the window's format, show after a
// blank.
inline bool EsRechazoDeCuadro(MotivoRechazo Motivo, ParteRechazada Parte)
{
    return (Motivo == MotivoRechazo::FueraDeRango || Motivo == MotivoRechazo::NoEsNumero) &&
           Parte >= ParteRechazada::LatitudGrados && Parte <= ParteRechazada::LongitudSegundos;
}

// The outcome of the check of one box.
struct ComprobacionEntrada {
    bool Aceptado = true;
    std::string_view Mensaje;  // the field's message when refused; empty when accepted
    MotivoRechazo Motivo = MotivoRechazo::Ninguno;
    ParteRechazada Parte = ParteRechazada::Ninguna;
};

// Checks `Valor`, the number read from box `Index` (0 degrees, 1 minutes,
// 2 seconds) of the coordinate `Cual`. Degrees are accepted within the
// coordinate's range, minutes from 0 to 59, seconds from 0 to below 60. An
// infinity, a NaN or a value beyond 16 bits is refused in every box; any
// other `Index` accepts whatever it is given.
inline ComprobacionEntrada ComprobarEntrada(Coordenada Cual, std::int16_t Index, double Valor)
{
    // The nearest whole number, halves to even as the default floating-point
    // environment rounds, within a range. The 16-bit conversion that the
    // window makes of it fails only far outside every range, and a NaN fails
    // both comparisons.
    const auto enteroEntre = [Valor](std::int16_t minimo, std::int16_t maximo) {
        const double entero = std::nearbyint(Valor);
        return entero >= minimo && entero <= maximo;
    };
    const auto rechazo = [&](std::string_view mensaje) {
        return ComprobacionEntrada{false, mensaje,
                                   std::isfinite(Valor) ? MotivoRechazo::FueraDeRango : MotivoRechazo::NoEsNumero,
                                   ParteDeCuadro(Cual, Index)};
    };
    switch (Index) {
    case 0: {
        const bool latitud = Cual == Coordenada::Latitud;
        const RangoGrados& grados = latitud ? kGradosLatitud : kGradosLongitud;
        if (!enteroEntre(grados.Minimo, grados.Maximo)) {
            return rechazo(latitud ? kMensajeLatitud : kMensajeLongitud);
        }
        return {};
    }
    case 1:
        if (!enteroEntre(0, kMinutosMaximos)) {
            return rechazo(kMensajeMinutos);
        }
        return {};
    case 2: {
        // Beyond single precision the float is an infinity: 60 or more, or
        // below 0.
        const float segundos = SimplePrecision(Valor);
        if (!(segundos >= 0.0f && segundos < kSegundosLimite)) {
            return rechazo(kMensajeSegundos);
        }
        return {};
    }
    default:
        return {};
    }
}

// The message of a box's refusal for the front ends other than the window:
// the window's (TextoSinVentana), except for a negative value or one that is no number, where
// the window's words would mislead.
inline std::string MensajeSinVentana(const ComprobacionEntrada& Comprobacion, double Valor)
{
    const ParteRechazada parte = Comprobacion.Parte;
    const bool latitud = parte <= ParteRechazada::LatitudSegundos;
    const bool grados = parte == ParteRechazada::LatitudGrados || parte == ParteRechazada::LongitudGrados;
    const bool minutos = parte == ParteRechazada::LatitudMinutos || parte == ParteRechazada::LongitudMinutos;
    if (Comprobacion.Motivo == MotivoRechazo::NoEsNumero) {
        if (grados) {
            return latitud ? "la latitud no es un número" : "la longitud no es un número";
        }
        return std::string(minutos ? "los minutos" : "los segundos") + (latitud ? " de la latitud" : " de la longitud") +
               " no son un número";
    }
    if (Comprobacion.Motivo == MotivoRechazo::FueraDeRango && Valor < 0.0) {
        if (grados) {
            return std::string(latitud ? kMensajeLatitudNegativa : kMensajeLongitudNegativa);
        }
        return std::string(minutos ? kMensajeMinutosNegativos : kMensajeSegundosNegativos);
    }
    return std::string(TextoSinVentana(Comprobacion.Mensaje));
}

// The three boxes of one angle, degrees, minutes and seconds, in their order;
// once they pass, `Angulo` holds them as the window does.
inline ComprobacionEntrada ComprobarAngulo(Coordenada Cual, const std::array<double, 3>& Valores,
                                           AnguloSexagesimal& Angulo)
{
    for (std::int16_t caja = 0; caja < 3; ++caja) {
        const ComprobacionEntrada comprobacion = ComprobarEntrada(Cual, caja, Valores[static_cast<std::size_t>(caja)]);
        if (!comprobacion.Aceptado) {
            return comprobacion;
        }
    }
    // Within the ranges the conversions are defined and are the window's.
    Angulo = {static_cast<std::int16_t>(Valores[0]), static_cast<std::int16_t>(Valores[1]),
              SimplePrecision(Valores[2])};
    return {};
}

// Whether a position in decimal degrees, south or west positive, lies within
// the degrees that the boxes admit with any minutes and seconds below the
// next degree: the test of the check below, for a road that words no
// message for the points that pass.
inline bool GradosDecimalesAdmitidos(Coordenada Cual, double Grados)
{
    const RangoGrados& rango = Cual == Coordenada::Latitud ? kGradosLatitud : kGradosLongitud;
    // A NaN fails both comparisons.
    return Grados >= rango.Minimo && Grados < rango.Maximo + 1;
}

// The check of that position, with its refusal.
inline ComprobacionEntrada ComprobarGradosDecimales(Coordenada Cual, double Grados)
{
    if (GradosDecimalesAdmitidos(Cual, Grados)) {
        return {};
    }
    const bool latitud = Cual == Coordenada::Latitud;
    return {false, latitud ? kMensajeLatitud : kMensajeLongitudDecimal,
            std::isfinite(Grados) ? MotivoRechazo::FueraDeRango : MotivoRechazo::NoEsNumero,
            ParteDeCuadro(Cual, 0)};
}

}  // namespace kestrova
