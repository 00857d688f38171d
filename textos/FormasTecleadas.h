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
//   the latitude band after a UTM zone, as GPS receivers write it (19H, a
//     field of its own, the easting before the northing): the zone alone,
//     the band kept apart to be checked against the point's latitude
//     (ComprobarBandaLatitud); only the bands of the southern hemisphere,
//     C to M, as S stays the hemisphere's letter
#pragma once

#include <string>
#include <string_view>

namespace kestrova {

// `Texto` with those forms made plain, in `Almacen`; `Texto` itself (the
// same view) when it holds none of them. `Banda` is the band letter found
// after a zone, 0 when none.
std::string_view NormalizarTecleado(std::string_view Texto, std::string& Almacen, char& Banda);

// The message for a grid line (a zone and two figures, after an identifier or
// not) whose zone carries a letter that is neither a band of the south (C to
// M) nor the hemisphere's S: "la letra «N» de «18N» no es una banda de
// latitud del sur..."; empty for any other line.
std::string LetraDeZona(std::string_view Linea);

// The message for a point at `LatitudSur` (decimal degrees, south positive)
// whose zone came with band `Banda` (C to M, eight degrees each from 80° S):
// empty when the latitude lies in that band, or within 0.01° of it (the band
// may have been reckoned in another datum).
std::string ComprobarBandaLatitud(char Banda, double LatitudSur);

// What a line of points holds that no reader understands: "no se entiende
// «*» en «33*27*08»", naming the first character that is neither a digit, a
// letter, a sign, a separator nor a mark (read or typed) in a field that
// starts as a number; empty when there is none.
std::string NoEntendido(std::string_view Linea);

}  // namespace kestrova
