// EscrituraNtv2: a grid as an NTv2 file (.gsb), in the format's binary
// layout: the overview record of eleven fields, then for each sub-grid its
// record of eleven fields and its nodes, then the closing record. Every field
// is 16 bytes: an 8-byte label and an 8-byte value (a little-endian integer
// padded with 4 zero bytes, a double, or 8 blank-padded characters). Shifts
// and extents are in seconds of arc, longitudes positive west; the nodes of a
// sub-grid run row by row from the south, each row from the east, four floats
// a node (latitude shift, longitude shift, and their accuracies, which these
// grids leave at -1: unknown). Every sub-grid is a top-level one (parent
// "NONE"), in the order of the grid.
#pragma once

#include "Rejilla.h"

#include <ostream>
#include <string_view>

namespace kestrova {

// Writes `Grilla` to `Salida` (a binary stream). `Fecha` fills CREATED and
// UPDATED (8 characters, "20261220").
void EscribirNtv2(const Rejilla& Grilla, std::string_view Fecha, std::ostream& Salida);

}  // namespace kestrova
