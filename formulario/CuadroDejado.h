// CuadroDejado: what the window does with an input box when the focus leaves
// it, for every window of the calculator (the desktop's, the page's, the
// Win32 one): a seconds box is rewritten in its text form, and the box's
// value is checked against its range, with the message box's text when it is
// refused (the window then gives the focus back to the box).
#pragma once

#include "ComprobacionEntrada.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kestrova {

struct CuadroComprobado {
    bool Aceptado = true;
    std::string Mensaje;  // the message box's text; empty when accepted
    std::string Texto;    // what the box holds after the check
};

// Box `Index` (0 degrees, 1 minutes, 2 seconds) of the latitude or the
// longitude, holding `Texto`, as the user leaves it. The value checked is the
// one the box held when it was left; the seconds are rewritten whether or not
// they pass. Any other index is accepted as it is.
CuadroComprobado ComprobarCuadroDejado(Coordenada Cual, std::int16_t Index, std::string_view Texto);

}  // namespace kestrova
