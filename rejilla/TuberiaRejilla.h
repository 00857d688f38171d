// TuberiaRejilla: the installed grids' names, and the PROJ pipeline that
// applies one of them, in the axis order and units that each tool hands to
// a pipeline: cct and QGIS's "Reproject layer" longitude first, in degrees;
// ogr2ogr's -ct the layer's own CRS order, latitude first for the
// geographic CRS of these datums (EPSG:4248, 4618, 5360) and easting first
// for their UTM systems.
#pragma once

#include "ParametrosTransformacion.h"

#include <string>

namespace kestrova {

enum class DestinoTubo { Geograficas, Utm18, Utm19 };
enum class ProgramaTubo { Cct, Ogr2ogr, Qgis };

// The name of the GeoTIFF grid of `Sentido` as installed in PROJ's data
// directory: "kestrova_psad56_sirgas.tif".
std::string NombreRejillaInstalada(SentidoTransformacion Sentido);

// The pipeline, one line: the grid of `Sentido` by its installed name, then,
// for a UTM destination, the projection into that zone (south) on the
// target datum's ellipsoid.
std::string TuberiaRejilla(SentidoTransformacion Sentido, DestinoTubo Destino, ProgramaTubo Programa);

}  // namespace kestrova
