// CaminoNodos: the shift of a grid node, as the one road of a point gives it.
//
// Every value that a grid file holds, and every band that a grid's edge is
// said to hold, comes from here: the node goes through the road as decimal
// degrees (as `kestrova-lote --entrada gd` hands it), and its shift is the
// shifted position minus the node's own. Nothing else in the grids calls the
// road.
#pragma once

#include "ParametrosTransformacion.h"
#include "PuntoTransformado.h"

#include <cstdint>
#include <optional>

namespace kestrova {

// The shift of one node from the source datum to the target datum.
struct DesplazamientoNodo {
    double Latitud = 0.0;   // arc seconds, positive north
    double Longitud = 0.0;  // arc seconds, positive east
    std::int16_t Banda = 0;  // the number of the band whose translations moved the node
};

class CaminoNodos {
public:
    explicit CaminoNodos(SentidoTransformacion Sentido);

    // The shift at the node (decimal degrees, south and west positive), or
    // none where the road refuses the point (no band, out of the window's
    // ranges).
    std::optional<DesplazamientoNodo> Desplazamiento(double Latitud, double Longitud) const;

private:
    CaminoPunto camino_;
};

}  // namespace kestrova
