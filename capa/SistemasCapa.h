// SistemasCapa: the coordinate systems a layer may be on (those of
// SistemasCoordenadas), told apart through GDAL by their EPSG identity or
// their definition, and the system given to the shifted layer.
#pragma once

#include "ParametrosTransformacion.h"
#include "SistemasCoordenadas.h"

#include <ogr_spatialref.h>

#include <memory>
#include <string>

namespace kestrova {

// One coordinate system that the tool knows.
using SistemaCapa = SistemaCoordenadas;

// The system that `Srs` is: by its EPSG code when it carries one, otherwise
// by the equivalence of its definition with each known system (its axis
// order aside), and last by GDAL's identification of the definition against
// PROJ's database (FindMatches), which knows the names of other programs'
// definitions; and for a datum without a name, by its ellipsoid and its
// translations to WGS 84 when they are those of one of EPSG's operations
// for Chile (a .prj that GDAL wrote from "+ellps=intl +towgs84=..."), which
// `Como`, when given, then tells. nullptr when it is none of the known
// systems.
const SistemaCapa* IdentificarSistema(const OGRSpatialReference& Srs, std::string* Como = nullptr);

// Whether `Srs` says nothing of where the data lies: a local system or an
// unknown datum without a code, as a GeoPackage gives for its undefined
// systems (srs_id 0 and -1). A layer on one counts as a layer without a
// system.
bool SistemaIndefinido(const OGRSpatialReference& Srs);

// How a message names `Srs`: its name and its EPSG code when it has one,
// "PSAD56 / UTM zone 20S (EPSG:24880)"; a system without a name by its
// PROJ definition, "un sistema sin nombre (+proj=utm +zone=20 ...)".
std::string DescribirSistema(const OGRSpatialReference& Srs);

// The note of a layer whose system is recognized by `Como` (IdentificarSistema)
// rather than by its code: "la capa «x» declara un sistema sin nombre
// (+proj=...), que se toma por EPSG:24879 (PSAD-56) por su elipsoide...".
std::string NotaSistemaReconocido(std::string_view Capa, const OGRSpatialReference& Srs, const SistemaCapa& Origen,
                                  std::string_view Como);

// An OGRSpatialReference that is released, not deleted, when its holder goes
// (geometries keep references to it).
struct LiberarSrs {
    void operator()(OGRSpatialReference* Srs) const
    {
        if (Srs != nullptr) {
            Srs->Release();
        }
    }
};
using SrsCompartido = std::unique_ptr<OGRSpatialReference, LiberarSrs>;

// The definition of EPSG code `CodigoEpsg` from GDAL's database, with the
// axis order of GIS data (longitude or easting first). Throws ErrorCapa when
// GDAL does not know the code.
SrsCompartido SrsDeCodigo(int CodigoEpsg);

// Whether the data of a layer on `Srs` holds the latitude or the northing in
// its first coordinate (the order of the system's axes, as GDAL maps the
// data to them). GDAL's vector drivers give longitude or easting first.
bool NorteEnPrimerEje(const OGRSpatialReference& Srs);

}  // namespace kestrova
