// Conversions between the widths that coordinates travel in.
//
// Degrees and minutes travel as 16-bit signed integers and seconds as 32-bit
// floats; every other quantity is a 64-bit float. Converting a double that lies
// outside the range of the narrower type is undefined in C++, so each routine
// checks the range first. The integer conversions throw ErrorCalculo on an
// overflow; the single-precision conversion follows IEEE round-to-nearest and
// yields an infinity for magnitudes beyond the largest float.
#pragma once

#include <cmath>
#include <cstdint>

namespace kestrova {

// The faults of the integer conversions, thrown out of line: "Operación no
// válida: QUE no es un número finito" and "Desbordamiento: QUE fuera del
// rango de un entero de 16 bits".
[[noreturn]] void FallaConversion(const char* que);
[[noreturn]] void Desborde16(const char* que);

// floor(x) as a 16-bit signed integer; throws ErrorCalculo when x is not
// finite or floor(x) lies outside -32768 to 32767. `que` names the quantity
// in the message. Inline: every point converts its degrees and minutes.
inline std::int16_t PisoEntero16(double x, const char* que)
{
    // floor(x) lies in the range exactly when x lies in [-32768, 32768),
    // which no infinity or NaN does: one test on the way of every value,
    // and the fault's own message only off it.
    if (!(x >= -32768.0 && x < 32768.0)) [[unlikely]] {
        if (!std::isfinite(x)) {
            FallaConversion(que);
        }
        Desborde16(que);
    }
    // There the truncation toward zero is exact in an int; below zero it is
    // one above the floor whenever x has a fraction.
    const int truncado = static_cast<int>(x);
    return static_cast<std::int16_t>(truncado - (static_cast<double>(truncado) > x ? 1 : 0));
}

// x rounded to the nearest whole number, a half going to the even neighbour
// (0.5 gives 0, 1.5 gives 2, 2.5 gives 2), as a 16-bit signed integer; throws
// ErrorCalculo when x is not finite or the result leaves the 16-bit range.
std::int16_t RedondeoParEntero16(double x, const char* que);

// A whole number as a 16-bit signed integer; throws ErrorCalculo outside the
// 16-bit range.
inline std::int16_t Entero16(long long n, const char* que)
{
    if (n < -32768 || n > 32767) [[unlikely]] {
        Desborde16(que);
    }
    return static_cast<std::int16_t>(n);
}

// x rounded to the nearest 32-bit float, halves to even, as IEEE 754 does it.
// Magnitudes that round beyond the largest float give +/- infinity; a NaN
// stays a NaN. Never undefined behaviour.
float SimplePrecision(double x);

}  // namespace kestrova
