// TeclasCuadros: the window's keystroke filter of its input boxes and the
// rewriting of a seconds box when it is left; plain C++, so that the entry's
// fuzz target and tests run them without the toolkit.
#pragma once

#include <cstdint>
#include <string>

namespace kestrova {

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

}  // namespace kestrova
