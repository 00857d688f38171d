// LecturaCoordenadas: the texts in which users hold coordinates, read into
// numbers, free of any toolkit. One interface over the readers of each form
// (TextosSexagesimales.cpp, TextosGradosDecimales.cpp, TextosCuadricula.cpp)
// and what they share (LecturaComun).
//
// Three forms:
// - Sexagesimal: degrees, minutes and seconds, either as bare numbers in that
//   order or marked: "33°27'08.003\"S", "33° 27′ 08,003″ Sur", "33d27m8.003sS",
//   "70°40'W", "70 40 0 O". Marks of the degrees ° º d, of the minutes ' ′ ’ m,
//   of the seconds " ″ ” '' s; a lowercase "s" right after an unmarked number
//   is the seconds' mark, any other S or s the hemisphere. Missing minutes and
//   seconds are 0; degrees, and minutes, must be whole when a smaller unit
//   follows. In marked texts the decimal separator may be "." or ",". The
//   latitude is south (S, Sur, or no letter), the longitude west (O, W,
//   Oeste, or no letter); a "-" before the degrees also means south or west.
// - Decimal degrees: "-33.4521", "33.4521 S", "70.6683W", "-70.6683°": negative,
//   or with the hemisphere letter, for south and west.
// - UTM grid: the zone ("19", "19S", "19s") and metres, "6297348.374",
//   "6.297.348,374 m" with a decimal comma.
//
// Every reading yields degrees south and west as positive numbers, the
// convention of the calculator, or a refusal with a message in Spanish that
// quotes the text. A coordinate read on its own that gives the window's
// sexagesimal angle gets the window's range checks (ComprobarAngulo) as it is
// read, so that a latitude is refused before a longitude is read; the rest
// is checked on the road of the point (PuntoTransformado).
#pragma once

#include "CalculoVerticesGps.h"
#include "ComprobacionEntrada.h"
#include "PuntoTransformado.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kestrova {

// How the decimal numbers of a source are written: "." as the decimal
// separator, or "," with "." between thousands (only metre values have
// thousands: "6.297.348,374"). Marked sexagesimal texts take either
// separator whatever the choice.
enum class SeparadorDecimal : std::uint8_t { Punto, Coma };

// What a front end may add to a refusal: its own way out of it.
enum class PistaLectura : std::uint8_t {
    Ninguna,
    ComaDecimal,     // a decimal comma where "." was expected
    Intercambiados,  // a northing and an easting that look swapped
};

// The outcome of a reading. A refusal by the window's range checks, which
// the readers of one coordinate at a time apply in the order of their
// coordinates, carries the checks' reason; any other, MotivoRechazo::Lectura.
struct LecturaCoordenada {
    bool Aceptada = false;
    std::string Mensaje;  // why it was refused; empty when accepted
    PistaLectura Pista = PistaLectura::Ninguna;
    MotivoRechazo Motivo = MotivoRechazo::Ninguno;
    ParteRechazada Parte = ParteRechazada::Ninguna;
};

// An angle as read. When its degrees and minutes are whole numbers it is the
// window's sexagesimal angle, checked with the window's ranges, and its
// decimal degrees are GradosDecimales of it; otherwise (decimal degrees or
// minutes) only the decimal degrees hold it, at full double precision, and
// the minutes and seconds have been checked below 60.
struct AnguloLeido {
    bool Sexagesimal = true;
    AnguloSexagesimal Angulo;  // when Sexagesimal
    double Grados = 0.0;       // decimal degrees, south or west positive
};

struct PosicionLeida {
    AnguloLeido Latitud;
    AnguloLeido Longitud;
};

// The point of two angles read: sexagesimal when both are, else decimal degrees.
PuntoLeido PuntoDe(const AnguloLeido& Latitud, const AnguloLeido& Longitud);

// UTM grid coordinates of the southern hemisphere.
struct CuadriculaLeida {
    std::int16_t Zona = 0;
    double Norte = 0.0;  // metres
    double Este = 0.0;   // metres
};

// The limits of the grid reading, metres: a northing of the southern
// hemisphere lies above 0 and below the false northing; below the first
// limit with an easting above it, the two look swapped.
inline constexpr double kNorteMaximo = 10000000.0;
inline constexpr double kNorteSospechoso = 1000000.0;

// --- Sexagesimal -------------------------------------------------------------

// One coordinate in one text (a column of a table): "33°27'08.003\"S",
// "33 27 08.003", "70° 40′ O".
LecturaCoordenada LeerAnguloSexagesimal(std::string_view Texto, Coordenada Cual, AnguloLeido& Angulo);

// The latitude and then the longitude, in the fields of a line (split at
// blanks): "33°27'08\"S 70°40'W", "33 27 08 S 70 40 0 O". Refuses a latitude
// without its longitude, a hemisphere letter that follows no number, the
// longitude first, and components out of order.
LecturaCoordenada LeerPosicionSexagesimal(std::span<const std::string_view> Campos, PosicionLeida& Posicion);

// One coordinate in three texts, degrees, minutes and seconds, each a plain
// decimal written with `Separador` (three columns of a table, the window's
// three boxes): degrees and minutes whole numbers, then the window's range
// checks in the order of its boxes. On a refusal `Parte` is the text at
// fault, 0 to 2.
LecturaCoordenada LeerAnguloEnPartes(const std::array<std::string_view, 3>& Partes, Coordenada Cual,
                                     SeparadorDecimal Separador, AnguloLeido& Angulo, std::size_t& Parte);

// True when one of the fields holds a mark or a hemisphere letter of a
// sexagesimal coordinate: a line that is no plain list of numbers.
bool TieneMarcasSexagesimales(std::span<const std::string_view> Campos);

// --- Decimal degrees -----------------------------------------------------------

// One coordinate in decimal degrees: a number with an optional "°" and an
// optional hemisphere letter, attached or after a blank. A positive value
// without a letter lies north or east and is refused.
LecturaCoordenada LeerGradosDecimales(std::string_view Texto, Coordenada Cual, SeparadorDecimal Separador,
                                      double& Grados);

// The latitude and then the longitude, in the fields of a line; a hemisphere
// letter or a "°" may stand in a field of its own after its number.
LecturaCoordenada LeerPosicionDecimal(std::span<const std::string_view> Campos, SeparadorDecimal Separador,
                                      double& Latitud, double& Longitud);

// --- UTM grid -------------------------------------------------------------------

// A zone: a whole number from 1 to 60, optionally followed by "S" or "s".
LecturaCoordenada LeerZonaUtm(std::string_view Texto, std::int16_t& Zona);

// A northing or an easting in metres, optionally followed by "m".
LecturaCoordenada LeerMetros(std::string_view Texto, SeparadorDecimal Separador, double& Metros);

// The northing and easting together: the northing above 0 and below
// 10 000 000 m, and not a pair that looks swapped.
LecturaCoordenada ComprobarCuadricula(double Norte, double Este);

// A northing below the limit with an easting above it: the pair looks
// swapped (ComprobarCuadricula's first refusal).
inline bool ParecenIntercambiados(double Norte, double Este)
{
    return Norte < kNorteSospechoso && Este > kNorteSospechoso;
}

// Whether ComprobarCuadricula accepts the pair, without wording a refusal:
// for a reader of millions of points.
inline bool CuadriculaAdmitida(double Norte, double Este)
{
    return !ParecenIntercambiados(Norte, Este) && Norte > 0.0 && Norte < kNorteMaximo;
}

// Zone, northing and easting in the fields of a line (easting before
// northing when `EsteNorte`); "S" after the zone and "m" after a metre value
// may stand in fields of their own.
LecturaCoordenada LeerPosicionUtm(std::span<const std::string_view> Campos, SeparadorDecimal Separador, bool EsteNorte,
                                  CuadriculaLeida& Cuadricula);

// --- For readers of files ----------------------------------------------------------

// True when `Texto` begins as a number does: a digit, or a sign or a point
// and then a digit. A first field that does not is a point's identifier.
bool EmpiezaComoNumero(std::string_view Texto);

// The value of a plain decimal written with `Separador` (and, with the
// comma, optionally "." between thousands when `Miles`): an optional sign,
// digits, at most one separator, no exponent, nothing else. False for any
// other text, and then `PorComa` tells whether a decimal comma was the fault.
bool LeerDecimal(std::string_view Texto, SeparadorDecimal Separador, bool Miles, double& Valor, bool& PorComa);

}  // namespace kestrova
