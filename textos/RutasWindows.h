// RutasWindows: the names that Windows cannot give a file, and the reason a
// Windows program refuses them by name rather than opening something else
// ("CON" is the console, "datos." opens "datos").
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kestrova {

// The reason why Windows cannot hold the path `Ruta` (UTF-8, "\" or "/"
// between its parts), naming the part at fault: a reserved device name
// (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9, alone or with an
// extension, in capitals or not), a part that ends in a dot or a blank, or
// a character that no name may have (< > : " | ? * and the control
// characters). Nothing when Windows can hold it; a path of the form
// \\?\... is taken as it is, and so are "." and "..".
std::optional<std::string> MotivoRutaWindows(std::string_view Ruta);

}  // namespace kestrova
