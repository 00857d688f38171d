// ErrorCalculo: the one fault that the transformation core reports.
//
// The geodetic routines stop with this error instead of yielding a value when
// a whole-number result leaves the 16-bit range (an overflow), when a
// floating-point step overflows, divides by zero or is invalid, or when a
// datum name is not one of the three the calculator knows. None of these
// arises for the values the input boxes admit.
#pragma once

#include <stdexcept>
#include <string>

namespace kestrova {

class ErrorCalculo : public std::runtime_error {
public:
    explicit ErrorCalculo(const std::string& mensaje) : std::runtime_error(mensaje) {}
};

}  // namespace kestrova
