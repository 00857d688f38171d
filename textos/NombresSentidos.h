// The directions as a user names them on a command line or in a script: by
// their number (0 to 3) or by their name ("sirgas-psad56"), from the one
// table of directions.
#pragma once

#include "ParametrosTransformacion.h"

#include <optional>
#include <string>
#include <string_view>

namespace kestrova {

// The direction whose number or name is `Texto`, or none.
std::optional<SentidoTransformacion> SentidoDeNombre(std::string_view Texto);

// What a refusal offers instead: "0, 1, 2, 3, sirgas-psad56, sirgas-sad69,
// psad56-sirgas o sad69-sirgas".
std::string SentidosAdmitidos();

// The refusal of a direction named `Texto` that is none: "sentido
// desconocido: «Texto»; use 0, 1, 2, 3, sirgas-psad56, ...", the one wording
// of every command line and of the Python module.
std::string RechazoSentido(std::string_view Texto);

// The directions as a command's --help lists them, one line each: its number,
// its name and its caption with single blanks
// ("  0  sirgas-psad56   SIRGAS (WGS-84) -> PSAD-56\n").
std::string LineasAyudaSentidos();

}  // namespace kestrova
