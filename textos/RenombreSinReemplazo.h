// RenombreSinReemplazo: an output takes its final name only if no file of
// that name appeared while it was written, so that of two runs onto one new
// name the later never replaces the earlier's result.
#pragma once

namespace kestrova {

// Gives the file `Desde` the name `Hasta` unless a file of that name exists,
// in one step of the file system (renameat2 with RENAME_NOREPLACE; where the
// file system lacks it, a hard link to `Hasta` and then `Desde` removed).
// Returns 0, or the error number: EEXIST when `Hasta` exists.
int RenombrarSinReemplazar(const char* Desde, const char* Hasta);

}  // namespace kestrova
