// Conversions between the widths that coordinates travel in.
//
// Degrees and minutes travel as 16-bit signed integers and seconds as 32-bit
// floats; every other quantity is a 64-bit float. Converting a double that lies
// outside the range of the narrower type is undefined in C++, so each routine
// checks the range first. The integer conversions throw ErrorCalculo on an
// overflow; the single-precision conversion follows IEEE round-to-nearest and
// yields an infinity for magnitudes beyond the largest float.
#pragma once

#include <cstdint>

namespace kestrova {

// floor(x) as a 16-bit signed integer; throws ErrorCalculo when x is not
// finite or floor(x) lies outside -32768 to 32767. `que` names the quantity
// in the message.
std::int16_t PisoEntero16(double x, const char* que);

// x rounded to the nearest whole number, a half going to the even neighbour
// (0.5 gives 0, 1.5 gives 2, 2.5 gives 2), as a 16-bit signed integer; throws
// ErrorCalculo when x is not finite or the result leaves the 16-bit range.
std::int16_t RedondeoParEntero16(double x, const char* que);

// A whole number as a 16-bit signed integer; throws ErrorCalculo outside the
// 16-bit range.
std::int16_t Entero16(long long n, const char* que);

// x rounded to the nearest 32-bit float, halves to even, as IEEE 754 does it.
// Magnitudes that round beyond the largest float give +/- infinity; a NaN
// stays a NaN. Never undefined behaviour.
float SimplePrecision(double x);

}  // namespace kestrova
