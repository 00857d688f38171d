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

    // The shift that the translations of `Banda` give at the node. A node
    // of a sub-grid that stands at most a centimetre north of the band's
    // northern limit (past it, in the band to the north, so that a reader
    // that takes a point within a sub-grid's nodes finds no gap at the
    // limit) takes the band's shift carried on linearly from the limit and
    // from as far inside the band: the shift changes by less than a
    // micrometre of arc in a centimetre, so nothing is lost to the line.
    // Throws ErrorRejilla for any other node outside the band.
    DesplazamientoNodo DesplazamientoDeBanda(double Latitud, double Longitud, const BandaTraslacion& Banda) const;

private:
    CaminoPunto camino_;
};

}  // namespace kestrova
