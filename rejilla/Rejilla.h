// Rejilla: the shift of one direction as a grid of nodes, one sub-grid per
// latitude band, laid out so that PROJ chooses at every point the band that
// the road chooses.
//
// PROJ takes the first top-level sub-grid, in file order, whose extent
// widened by (resX + resY) * 1e-5 on every side holds the point, and within
// that widening it takes the value of the nearest edge nodes. So each edge of
// a sub-grid is set back from the edge it stands for by that widening, and
// then moved by kHolgura: outwards where the road holds the edge for that band
// (a band's north limit, the last band's south limit, an eastern edge of the
// window's longitudes), inwards where it does not (the next band's limit,
// longitude 76 W). A limit between two bands is then claimed by the southern
// one up to kHolgura north of it, and by the northern one from there on: the
// two widened extents meet at one latitude, with neither gap nor overlap, and
// the southern sub-grid comes first in the file. The node spacing of each
// sub-grid is the one that fits its edges whole, at most the asked spacing.
#pragma once

#include "ParametrosTransformacion.h"

#include <optional>
#include <stdexcept>
#include <vector>

namespace kestrova {

// A refusal of the request, with its Spanish message.
class ErrorRejilla : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// PROJ's widening of a sub-grid's extent, as a fraction of resX + resY.
inline constexpr double kEnsancheProj = 1e-5;
// How far past (or short of) an edge a widened extent reaches: degrees,
// about 0.1 mm, well under the millimetre at which a point must change band.
inline constexpr double kHolgura = 1e-9;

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
    std::vector<Subrejilla> Subrejillas;  // in file order: the southern band first
};

// The grid of `Sentido` over `Area` (AreaCompleta when none) with nodes at
// most `PasoMinutos` apart; the area is cut to the bands and the window's
// longitudes. Throws ErrorRejilla for a spacing outside kPasoMinimo to
// kPasoMaximo, for an area that is no area (south not beyond north, west
// not beyond east) and for an area that no band reaches.
Rejilla ConstruirRejilla(SentidoTransformacion Sentido, const std::optional<AreaRejilla>& Area, double PasoMinutos);

}  // namespace kestrova
