// TextosRapidos: the window's result texts and input reading, without the
// detours of the general routines, for the values a file of points gives.
//
// The batch tool writes millions of results; the general routines of
// TextosNumericos go through decimal strings for every number. These write
// the same bytes straight into the output buffer for the values the
// transformation yields (degrees and minutes not negative, seconds from 0 to
// below 100, grid values below 10^14 m) and hand every other value to the
// general routine, so the texts are the window's in every case. The same
// holds for reading: a plain decimal of at most 15 digits is read directly,
// anything else by LeerNumeroInicial.
//
// Why the direct forms are exact:
// - Seconds. The window rounds the seconds' decimal form of seven
//   significant digits to hundredths, halves away from zero. For a float s of
//   at least 10^-4 that form is s * 10^k rounded to a whole number, with k the
//   decimals that seven digits leave (5 from 10 up, 6 from 1 up, ..., 10 from
//   10^-4 up). 10^k = 2^k * 5^k and 5^10 has 24 bits, so the product of the
//   24-bit float and 10^k fits the 53 bits of a double and is exact; the
//   rounding to a whole number is then the exact one (halves to even, as the
//   decimal conversion does it; a half there never decides the hundredths,
//   as the candidates either side of a boundary end in 499|500 or 999|000).
//   Below 10^-4 the hundredths are 00.
// - Grid values: rounded to the whole metre with halves away from zero as the
//   window does, and below 2^53 the whole number is exact in 64 bits.
// - Reading: a decimal of at most 15 digits is an integer below 2^53 over a
//   power of ten up to 10^15, both exact in a double, so one correctly
//   rounded division gives the correctly rounded value of the decimal.
#pragma once

#include "CalculoVerticesGps.h"
#include "SalidaLote.h"
#include "TextosNumericos.h"

#include <cstdint>
#include <string_view>

namespace kestrova {

// Appends TextoSexagesimal(Angulo, Separadores).
void AgregarSexagesimal(SalidaBuffer& Salida, const AnguloSexagesimal& Angulo,
                        const SeparadoresRegionales& Separadores);

// Appends TextoNorte(Norte, Separadores) and TextoEste(Este, Separadores).
void AgregarNorte(SalidaBuffer& Salida, double Norte, const SeparadoresRegionales& Separadores);
void AgregarEste(SalidaBuffer& Salida, double Este, const SeparadoresRegionales& Separadores);

// Appends TextoZona(Zona).
void AgregarZona(SalidaBuffer& Salida, std::int16_t Zona);

// Appends std::to_chars(Valor, fixed, Decimales): the value correctly rounded
// to `Decimales` places (halves to even), "." as separator, "-" before a
// negative value (even one that rounds to zero). Up to 10 decimals and below
// 2^52 units of the last place the digits come from the exact product by
// 10^Decimales (a fused multiply-add gives its remainder); beyond, from the
// general conversion.
void AgregarDecimalFijo(SalidaBuffer& Salida, double Valor, int Decimales);

// The whole of `Campo` read as LeerNumeroInicial reads it, when it is a plain
// decimal: an optional sign, digits with at most one ".", at least one digit,
// no exponent, nothing else. False otherwise. `TienePunto` tells whether the
// field holds a ".".
bool LeerDecimalCompleto(std::string_view Campo, double& Valor, bool& TienePunto);

}  // namespace kestrova
