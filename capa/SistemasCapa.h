// SistemasCapa: the coordinate systems a layer may be on, told apart by
// their EPSG identity or their definition, and the system given to the
// shifted layer.
//
// Each datum of the calculator is held in geographic coordinates or in the
// UTM grid of zones 18 and 19 south, the zones of continental Chile: PSAD-56
// (EPSG 4248, 24878, 24879), SAD-69 (4618, 29188, 29189, and the deprecated
// 4291, 29178, 29179 of the same datum), and SIRGAS, which also stands for
// the realizations whose coordinates differ from it by centimetres: the
// SIRGAS-Chile realizations, SIRGAS 1995, SIRGAS 2000 and WGS 84. The
// translations of the calculator are registered in EPSG as operations
// between the older datums and SIRGAS-Chile 2002 (EPSG 5360), which is
// therefore the system a layer shifted to SIRGAS is given unless the user
// picks another realization.
#pragma once

#include "ParametrosTransformacion.h"

#include <ogr_spatialref.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace kestrova {

enum class FormaCoordenadas : std::uint8_t {
    Geograficas,  // longitude and latitude in degrees, west and south negative
    Utm,          // easting and northing in metres, southern hemisphere
};

// One coordinate system that the tool knows.
struct SistemaCapa {
    int CodigoEpsg;
    std::string_view Datum;  // the core's datum name: "PSAD-56", "SAD-69" or "SIRGAS"
    FormaCoordenadas Forma;
    std::int16_t Zona;        // UTM zone (south); 0 for geographic coordinates
    int CodigoGeograficas;    // EPSG code of the geographic system of the same realization
    bool Vigente;             // false for the deprecated EPSG codes
};

// Every system the tool knows, the current ones of each realization first.
std::span<const SistemaCapa> SistemasConocidos();

// The system of EPSG code `CodigoEpsg`, or nullptr when the tool does not know it.
const SistemaCapa* SistemaDeCodigo(int CodigoEpsg);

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

// "EPSG:4248, EPSG:24878 o EPSG:24879": the current systems of `Datum`.
std::string SistemasDeDatum(std::string_view Datum);

// The current system of datum `Datum` in form `Forma` (zone `Zona` for UTM),
// of the realization whose geographic system is `CodigoGeograficas` (0: the
// datum's own; for SIRGAS, SIRGAS-Chile 2002). nullptr when there is none.
const SistemaCapa* SistemaDe(std::string_view Datum, FormaCoordenadas Forma, std::int16_t Zona,
                             int CodigoGeograficas = 0);

// The geographic system that a layer shifted to SIRGAS is given by default.
inline constexpr int kSirgasDestino = 5360;  // SIRGAS-Chile 2002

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
