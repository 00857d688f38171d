// Rejilla: the shift of one direction as a grid of nodes, each latitude band
// in sub-grids of its own, laid out so that every reader of the format takes
// at every point the band that the road takes, or refuses it where the road
// does.
//
// Readers differ in how far past its nodes they take a sub-grid: the format's
// own rule is its nodes, a point within them (a strict reader); PROJ widens
// the nodes' extent by (resX + resY) * 1e-5 on every side and takes the value
// of the nearest edge nodes within that; proj4js widens it by (|resX| +
// |resY|) * 1e-4 and, past the last row or column of nodes, reads beyond the
// grid (an error of its own); every one takes the first sub-grid in file
// order that holds the point, and proj4js goes on to the next one where a
// sub-grid gives it no value (south and east of the nodes). So each band is
// cut into five sub-grids, in this file order:
//   - its western edge, a strip two nodes across at 0.5" by 2.5", which
//     alone reaches the band's western side (76 W): what any reader takes
//     past it stays within a centimetre of it;
//   - its northern edge, a strip at 3" by 12" (0.5" by 2.5" where no band
//     of the grid lies north of it, for the same reason);
//   - its inside, at the asked spacing (3' by default), standing back from
//     each side by half a strip;
//   - its southern and eastern edges, strips at 3" by 12".
// A strip is deep enough that the inside's widening lies within it, and
// each sub-grid's widening past a row or column where a reader goes wrong
// lies within a sub-grid that comes before it: the northern and southern
// strips and the inside end west within the western strip, the eastern one
// ends north within the northern strip. A band's part too narrow for an
// inside is one western strip; one too low, a western strip and one strip
// from its southern side to its northern one. The bands follow each other
// from the north. At a limit held by the southern band, the sub-grids of the
// northern band widen to kHolgura north of it (so that PROJ gives the limit
// and everything south of it to the southern band, and anything a
// micrometre north of it to the northern one), and the nodes of the southern
// band reach as far north as the northern band's nodes begin, a few
// millimetres past the limit, so that a strict reader finds no gap; those
// nodes take the southern band's shift carried on past its limit. At an
// outer side the widening reaches kHolgura past it where the road holds the
// side (the first band's north, the last band's south, 66 W, an edge of a
// cut area), and stops kHolgura short where it does not (76 W); the nodes
// stand that widening (under a millimetre) inside, where a strict reader
// stops. No sub-grid
// has one spacing more than kProporcionMaxima times the other: PROJ takes
// the widened edge only within 1e-4 of a cell, in each axis.
#pragma once

#include "ParametrosTransformacion.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kestrova {

// A refusal of the request, with its Spanish message.
class ErrorRejilla : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// PROJ's widening of a sub-grid's extent, as a fraction of resX + resY, and
// the widest that a reader is taken to widen by (proj4js).
inline constexpr double kEnsancheProj = 1e-5;
inline constexpr double kEnsancheAmplio = 1e-4;
// How far past (or short of) a limit PROJ's widened extent reaches: degrees,
// about a micrometre, far below the batch tool's last printed digit (1e-9
// degrees, 0.1 mm).
inline constexpr double kHolgura = 1e-11;
// The most one node spacing of a sub-grid exceeds the other.
inline constexpr double kProporcionMaxima = 5.0;

// The admitted node spacings, minutes of arc.
inline constexpr double kPasoMinimo = 0.5;
inline constexpr double kPasoMaximo = 60.0;

// An area in degrees south and west, positive: Sur > Norte, Oeste > Este.
struct AreaRejilla {
    double Sur = 0.0;
    double Norte = 0.0;
    double Oeste = 0.0;
    double Este = 0.0;
};

// The area of every band of `Sentido` over the window's longitudes.
AreaRejilla AreaCompleta(SentidoTransformacion Sentido);

struct Subrejilla {
    BandaTraslacion Banda;
    std::string Nombre;  // at most 8 characters: "26-36 O", the band and the edge
    // Node extents in degrees, north and east positive: the outer rows and
    // columns of nodes.
    double Sur = 0.0;
    double Norte = 0.0;
    double Oeste = 0.0;
    double Este = 0.0;
    double PasoLatitud = 0.0;   // degrees between rows
    double PasoLongitud = 0.0;  // degrees between columns
    int Filas = 0;
    int Columnas = 0;
    // The shifts in arc seconds, latitude positive north and longitude
    // positive east, row by row from the south, each row from the west:
    // node (fila, columna) at fila * Columnas + columna.
    std::vector<float> Latitud;
    std::vector<float> Longitud;
};

struct Rejilla {
    SentidoTransformacion Sentido;
    std::vector<Subrejilla> Subrejillas;  // in file order: the northern band first
};

// The grid of `Sentido` over `Area` (AreaCompleta when none) with nodes at
// most `PasoMinutos` apart inside each band; the area is cut to the bands and
// the window's longitudes, an edge within 1e-9 degrees of a band's limit or
// of the window's is that limit, and the part of a band thinner than 3" is
// widened to 3" into that band (the grid holds a few more metres than
// asked, never less). Throws ErrorRejilla for a spacing outside kPasoMinimo
// to kPasoMaximo, for an area that is no area (south not beyond north, west
// not beyond east) and for an area that no band reaches.
Rejilla ConstruirRejilla(SentidoTransformacion Sentido, const std::optional<AreaRejilla>& Area, double PasoMinutos);

}  // namespace kestrova
