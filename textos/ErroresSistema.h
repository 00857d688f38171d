// ErroresSistema: the reasons of the system's errors in the programs'
// messages, in Spanish like every other text the user reads.
#pragma once

#include <string>

namespace kestrova {

// The reason of the error number `NumeroError` (an errno value): a Spanish
// text for each error that reading files and writing the output meet (a
// missing file, a directory, a full disk, a closed pipe, a closed
// descriptor, too many open files...), and for any other one a Spanish text
// that gives its number, never the C library's English one.
std::string Motivo(int NumeroError);

}  // namespace kestrova
