// Reading and writing the numbers of the calculator, free of any toolkit.
//
// The input boxes are always read with "." as the only decimal separator,
// whatever the user's regional settings; the results are written with the
// regional decimal and digit-group separators, which the caller passes in.
// Other front ends (the batch tool) reuse these routines so that their texts
// are the window's to the last character.
#pragma once

#include "CalculoVerticesGps.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kestrova {

// The user's regional separators for the display of results. Either may be
// more than one byte of UTF-8 (a no-break space as digit-group separator).
struct SeparadoresRegionales {
    std::string Decimal = ".";
    std::string Grupos = ",";
};

// The leading number of a text and how many of its characters it took.
struct LecturaNumero {
    double Valor = 0.0;
    std::size_t Longitud = 0;  // 0 when the text does not begin with a number
};

// Reads the leading number of `Texto`: an optional sign, decimal digits with
// at most one "." (a second "." ends the number), then optionally an exponent
// ("E" or "e", an optional sign, digits). Reading stops at the first character
// that cannot continue the number: "12,5" reads 12 and "1.2.3" reads 1.2. A
// text that does not begin with a number, the empty text included, reads 0.
// No blank is skipped. A magnitude beyond the double range ("9E999") reads as
// an infinity of its sign; one below the smallest double as 0.
LecturaNumero LeerNumeroInicial(std::string_view Texto);

// The value of LeerNumeroInicial.
double LeerNumero(std::string_view Texto);

// Degrees or minutes of a box: LeerNumero, then the nearest whole number with
// halves to the even neighbour, as a 16-bit integer. Throws ErrorCalculo when
// the value lies outside the 16-bit range (no two-character box can hold one).
std::int16_t LeerGradosMinutos(std::string_view Texto);

// Seconds of a box: LeerNumero, then the nearest 32-bit float; a magnitude
// beyond single precision gives an infinity of its sign.
float LeerSegundos(std::string_view Texto);

// The text form that a seconds box is rewritten to when it is left: at most
// seven significant digits, no trailing zeros or point, "0" before the point
// below 1, "-" before a negative value, "." as separator, no exponent for any
// value that five typed characters can give (0 and 0.0001 to 99999). Other
// values use the shortest form that fits the box and that LeerSegundos reads
// back as the same float; an infinity is written "1E39" ("-1E39"), which
// reads back beyond single precision.
std::string TextoSegundosEntrada(float Segundos);

// The keystroke filter of the input boxes. `Index` 0 and 1 (degrees, minutes)
// let through the digits and backspace (8); any other index (seconds) also
// lets through "." and ",", the comma rewritten to "." (46). Returns false to
// discard the character.
bool Numerico(std::int16_t Index, std::int16_t& KeyAscii);

// "dd° mm' ss.ss": the degrees as a whole number, the degree sign and a blank,
// the minutes with at least two digits, an apostrophe and a blank, the seconds
// rounded to two decimals with halves away from zero, at least two digits
// before the regional decimal separator. Nothing is carried from the seconds
// into the minutes: 59.996 reads 60.00. UTF-8.
std::string TextoSexagesimal(const AnguloSexagesimal& Angulo, const SeparadoresRegionales& Separadores);

// The northing in the pattern "#,###,###." and the easting in "###,###.": the
// value rounded to a whole metre with halves away from zero, digits grouped in
// threes with the regional group separator, then the regional decimal
// separator with nothing after it.
std::string TextoNorte(double Norte, const SeparadoresRegionales& Separadores);
std::string TextoEste(double Este, const SeparadoresRegionales& Separadores);

// The zone as a whole number: "19".
std::string TextoZona(std::int16_t Zona);

}  // namespace kestrova
