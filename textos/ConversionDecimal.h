// ConversionDecimal: floating-point numbers to and from their decimal texts,
// correctly rounded and with "." as the separator whatever the locale.
//
// Each routine gives what std::to_chars or std::from_chars gives for the same
// arguments. Where the standard library has those for floating point, they
// are what runs; where it has not (the libc++ of the WebAssembly build), the
// C library's conversions run instead, which are exact too (printf rounds the
// exact binary value, halves to even; strtod rounds correctly) and know only
// the "C" locale there. The shortest forms are then found by trying one digit
// more at a time, each candidate read back.
#pragma once

#include <charconv>

namespace kestrova {

// Where a conversion is made: the standard library's floating-point
// std::to_chars and std::from_chars, or the C library's. The standard one
// wherever there is one; the C library's otherwise, or when asked for (a
// test holds one against the other).
enum class ViaDecimal { Estandar, BibliotecaC };
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
inline constexpr ViaDecimal kViaDecimal = ViaDecimal::Estandar;
#else
inline constexpr ViaDecimal kViaDecimal = ViaDecimal::BibliotecaC;
#endif

// std::to_chars(Inicio, Fin, Valor, chars_format::scientific, Precision).
std::to_chars_result CifrasCientificas(char* Inicio, char* Fin, double Valor, int Precision,
                                       ViaDecimal Via = kViaDecimal);
// std::to_chars(Inicio, Fin, Valor, chars_format::fixed, Precision).
std::to_chars_result CifrasFijas(char* Inicio, char* Fin, double Valor, int Precision, ViaDecimal Via = kViaDecimal);
// std::to_chars(Inicio, Fin, Valor, chars_format::scientific): the shortest
// digits that read back as the float.
std::to_chars_result CifrasCortasCientificas(char* Inicio, char* Fin, float Valor, ViaDecimal Via = kViaDecimal);
// std::to_chars(Inicio, Fin, Valor, chars_format::fixed): the fewest
// decimals that read back as the double (an integer of 2^53 or more exactly).
std::to_chars_result CifrasCortasFijas(char* Inicio, char* Fin, double Valor, ViaDecimal Via = kViaDecimal);
// std::to_chars(Inicio, Fin, Valor): the shorter of the fixed and the
// scientific forms of the shortest digits, fixed on a tie.
std::to_chars_result CifrasCortas(char* Inicio, char* Fin, double Valor, ViaDecimal Via = kViaDecimal);
// std::from_chars(Inicio, Fin, Valor, chars_format::general), for a text of
// digits with at most one "." and an optional exponent: result_out_of_range,
// `Valor` untouched, when the nearest double is an infinity or a zero that
// the digits are not.
std::from_chars_result LeerCifras(const char* Inicio, const char* Fin, double& Valor, ViaDecimal Via = kViaDecimal);

}  // namespace kestrova
