// FormasTecleadas: the forms in which users type coordinates that the
// readers (LecturaCoordenadas) do not take as they stand, written in the
// forms they take:
//   ´ (U+00B4, the acute accent, a key of the Spanish keyboard) as the
//     minute mark: '  (and ´´ as the seconds': '')
//   the no-break, figure, thin and narrow no-break spaces (U+00A0, U+2007,
//     U+2009, U+202F) that spreadsheets and word processors put between
//     the parts of a coordinate: a blank
//   the minus sign U+2212: -
//   ":" between digits (33:27:08): a blank
// Each is replaced by one byte, so that nothing else in the text moves but
// the bytes after a replaced character.
#pragma once

#include <string>
#include <string_view>

namespace kestrova {

// `Texto` with those forms made plain, in `Almacen`; `Texto` itself (the
// same view) when it holds none of them.
std::string_view NormalizarTecleado(std::string_view Texto, std::string& Almacen);

}  // namespace kestrova
