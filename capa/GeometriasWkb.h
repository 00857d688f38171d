// GeometriasWkb: the walk of a feature's geometry through the shift, and the
// shift of one layer's geometries given as WKB. A geometry is walked by
// GDAL's own geometry code through TransformacionKestrova, and what its
// vertices did is kept (kv_bandas, kv_aviso, the reason of a refusal): the
// layer tool's run walks the features it reads so (RecorrerGeometria), and
// TrasladoGeometrias walks in the same way the WKB of other front ends.
//
// Nothing here knows Python or QGIS: the Python module's functions for a GIS
// (ModuloCapas), the QGIS plugin's compiled loop (ModuloQgis) and the
// layer tool share it.
#pragma once

#include "TransformacionKestrova.h"

#include <cpl_error.h>
#include <ogr_geometry.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kestrova {

// How the walk of one geometry ended.
enum class Recorrido {
    Trasladada,  // every vertex shifted
    Rechazada,   // the road refused a vertex: the reason is the record's Motivo
    SinRecorrer, // GDAL could not walk the geometry (kMotivoSinRecorrer)
};
inline constexpr const char* kMotivoSinRecorrer = "GDAL no pudo recorrer la geometría";

// `Geometria`, not empty, shifted in place by `Transformacion`, vertex by
// vertex as GDAL walks its type, with what its vertices did added to
// `Registro` (which the caller empties per feature). A geometry not
// Trasladada may be partly shifted: the caller walks a copy.
Recorrido RecorrerGeometria(OGRGeometry& Geometria, TransformacionKestrova& Transformacion,
                            RegistroEntidad& Registro);

// What one feature's geometry did.
struct DesenlaceGeometria {
    std::string Bandas;  // kv_bandas
    std::string Aviso;   // kv_aviso
    std::string Motivo;  // the reason of its refusal; empty when transformed
};

// GDAL's complaints while the geometries are walked are the refusals
// themselves, told in their place.
class SilencioGdal {
public:
    SilencioGdal() { CPLPushErrorHandler(CPLQuietErrorHandler); }
    ~SilencioGdal() { CPLPopErrorHandler(); }
    SilencioGdal(const SilencioGdal&) = delete;
    SilencioGdal& operator=(const SilencioGdal&) = delete;
};

// Direction number `Numero` (0 to 3), and the known system of EPSG code
// `CodigoEpsg`; std::invalid_argument otherwise (ValueError in Python).
SentidoTransformacion SentidoDeNumero(int Numero);
const SistemaCapa& SistemaDeNumero(int CodigoEpsg);

class TrasladoGeometrias {
public:
    // Direction `Sentido` (0 to 3), from EPSG system `Origen` to `Destino`,
    // both of those the layer tool knows. Throws std::invalid_argument
    // otherwise.
    TrasladoGeometrias(int Sentido, int Origen, int Destino);

    // The geometry of `Bytes` bytes of ISO or extended WKB at `Wkb` (none
    // when 0), appended shifted to `Salida` as ISO WKB in little-endian
    // order unless refused (then `Salida` is left as it was). Clears and
    // fills `Desenlace`.
    void Trasladar(const unsigned char* Wkb, std::size_t Bytes, DesenlaceGeometria& Desenlace,
                   std::vector<unsigned char>& Salida);

    // A point's `X` and `Y` (longitude or easting, latitude or northing)
    // shifted in place, as GDAL walks a point: one vertex through the same
    // transformation. False, with the reason in `Desenlace` and the values
    // kept, when refused.
    bool TrasladarPunto(double& X, double& Y, DesenlaceGeometria& Desenlace);

    // The vertices that `Otro`, a copy of this shift, transformed, added to
    // this one's.
    void Sumar(const TrasladoGeometrias& Otro);

    // The vertices transformed so far, by band number.
    const std::array<std::uint64_t, RegistroEntidad::kBandasMaximas>& VerticesPorBanda() const { return vertices_; }

private:
    // What the vertices just handed to transformacion_ did, into Desenlace.
    void Registrar(bool Recorrida, DesenlaceGeometria& Desenlace);

    TransformacionKestrova transformacion_;
    RegistroEntidad registro_;
    std::array<std::uint64_t, RegistroEntidad::kBandasMaximas> vertices_{};
};

}  // namespace kestrova
