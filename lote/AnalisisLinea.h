// AnalisisLinea: one line of a file of points, split into its fields,
// classified by its form and read, for the road of a point to check and
// transform (PuntoTransformado).
//
// Fields are separated by blanks, tabs or ";": blanks and tabs around a field
// are padding, and each ";" ends a field, so that two ";" in a row leave an
// empty field between them; a ";" at the end of the line (blanks aside) ends
// the last field and opens no other. A line of blanks only, or whose first
// character after any blanks is "#", holds no point; a line with a control
// character is refused (a binary file).
//
// The forms (LecturaEntrada):
// - gms: six fields, the south latitude's degrees, minutes and seconds and
//   then the west longitude's, or seven with a point identifier first; each
//   a complete decimal in plain notation with "." (a field that is only
//   partly a number, "12,5", "1.2.3", is refused, never read as its leading
//   number), degrees and minutes without a point. A line that is not six
//   such fields may hold marked coordinates or hemisphere letters
//   ("33°27'08\"S 70°40'W", "33 27 08 S 70 40 0 O"), read by the texts
//   layer, and with the decimal comma so may six bare numbers.
// - gd: latitude and longitude in decimal degrees.
// - utm: zone, northing and easting (or easting first).
// The first field is the identifier when it does not begin as a number does
// (a letter, "P-1", "Cerro"), or when the rest of the line, and not the whole
// of it, holds a point ("7 -33.45 -70.66").
#pragma once

#include "LecturaCoordenadas.h"
#include "PuntoTransformado.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kestrova {

enum class ClaseLinea {
    SinPunto,   // blank, or a comment
    Punto,      // a point whose fields passed every check
    Rechazada,  // a line that should hold a point but fails a check; see Mensaje
};

// The form in which the points of a source are given.
enum class FormaEntrada : std::uint8_t {
    Gms,  // degrees, minutes and seconds: six fields, or marked coordinates
    Gd,   // decimal degrees
    Utm,  // zone, northing and easting
};

struct LecturaEntrada {
    FormaEntrada Forma = FormaEntrada::Gms;
    SeparadorDecimal Separador = SeparadorDecimal::Punto;
    bool EsteNorte = false;  // grid coordinates with the easting first
};

struct LineaAnalizada {
    ClaseLinea Clase = ClaseLinea::SinPunto;
    bool TieneIdentificador = false;
    std::string_view Identificador;  // a view into the line
    PuntoLeido Punto;                // Punto: as read, for the road to check
    std::string Mensaje;             // why the line was refused
    // The reason of a refusal by the window's range checks (a marked
    // coordinate is checked as it is read); MotivoRechazo::Lectura otherwise.
    MotivoRechazo Motivo = MotivoRechazo::Ninguno;
    ParteRechazada Parte = ParteRechazada::Ninguna;
    // A sexagesimal line refused for the count of its fields alone, whose
    // message may name what in it was not understood.
    bool SinCampos = false;
};

// `Resultado` as before any line: no point, no identifier, no message.
void ReiniciarLinea(LineaAnalizada& Resultado);

// The message of a line with a control character.
inline constexpr std::string_view kMensajeControl = "la línea contiene caracteres de control (¿es un archivo binario?)";

// Analyses `Linea` (without its line end) in the form of `Entrada` into
// `Resultado`, whose storage is reused from call to call. A line of six
// plain fields that fails several checks gets the message of the first: the
// number of fields, then the form of each field in order; the road checks
// the ranges afterwards.
void AnalizarLinea(std::string_view Linea, LineaAnalizada& Resultado, const LecturaEntrada& Entrada = {});

// A line whose next byte, the one after `Texto`, may be read and is none of
// the bytes of a number (no digit, sign or point): its line end, a blank or
// a NUL, as a line that LectorLineas hands out that is not too long.
struct LineaTerminada {
    std::string_view Texto;
};

// The same analysis of such a line, whose digits its next byte ends.
void AnalizarLinea(LineaTerminada Linea, LineaAnalizada& Resultado, const LecturaEntrada& Entrada = {});

// The same analysis without the few instructions of a plain line: the
// general road alone, whose outcome the plain line's must equal (tests).
void AnalizarLineaSinAtajo(std::string_view Linea, LineaAnalizada& Resultado, const LecturaEntrada& Entrada = {});

// The message of a refused reading, with the option that would read it (the
// decimal comma) or the hint of what to check (a swapped northing and
// easting) of a line; a table's row words its own (TablaLote).
std::string MensajeDeLectura(const LecturaCoordenada& Lectura);

// The hint of a line's swapped northing and easting.
inline constexpr std::string_view kPistaOrdenEsteNorte = "; si el archivo da primero el este, use --orden este-norte";

// A field as it is quoted in a message: at most a few dozen bytes, cut at a
// character boundary and marked with "…" when longer.
std::string CampoCitado(std::string_view Campo);

}  // namespace kestrova
