// EscrituraGeoTiff: a grid as a GeoTIFF in PROJ's format of horizontal shift
// grids, written by GDAL: one IFD per sub-grid in the order of the grid, each
// with TYPE=HORIZONTAL_OFFSET, two Float32 samples (latitude_offset, then
// longitude_offset with positive_value=east, both in arc-second), the source
// datum's geographic CRS in the GeoKeys, nodes as points (PixelIsPoint),
// DEFLATE with the floating-point predictor, the samples in separate planes,
// each sample of a sub-grid in one strip. The first IFD also names the target CRS, the area of use,
// and says where the shifts come from.
#pragma once

#include "Rejilla.h"

#include <string>
#include <string_view>

namespace kestrova {

// The EPSG code of the geographic CRS of `Datum` ("SIRGAS": SIRGAS-Chile
// 2002, the realization of the EPSG operations of these translations).
int CodigoEpsgDatum(std::string_view Datum);

// Writes `Grilla` to the file `Ruta`, created or replaced. `Fecha` is the
// TIFF date, "2026:12:20 00:00:00". Throws ErrorRejilla naming the file
// `Nombre` (the output the user gave, not the temporary file written) with
// the system's reason in Spanish; GDAL's and libtiff's own English texts
// never reach the message.
void EscribirGeoTiff(const Rejilla& Grilla, const std::string& Ruta, const std::string& Nombre,
                     const std::string& Fecha);

}  // namespace kestrova
