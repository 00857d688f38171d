// PlanEjecucion: what a run of the layer tool will do, settled before
// anything is written: the systems (the source of the layers that declare
// none, the target's form and realization), the outputs (the format, the
// refused features' name and format, what may be replaced), and for each
// layer to transform the shift of each of its geometry fields.
//
// Every fault found while planning stops the run (ErrorCapa) with nothing
// written; the layers are all checked first, and all their faults told.
#pragma once

#include "ArchivosSalida.h"
#include "ProcesoCapa.h"
#include "ReglasCapa.h"
#include "SistemasCapa.h"
#include "TransformacionKestrova.h"

#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kestrova {

// One geometry field of a layer to transform.
struct CampoGeometrico {
    std::unique_ptr<TransformacionKestrova> Transformacion;
    SrsCompartido SrsOrigen;  // the system the untouched geometries are on
};

// The columns of a CSV file's row that hold its point: the longitude or
// easting, and the latitude or northing (field indices of the layer).
struct ColumnasPunto {
    int X = -1;
    int Y = -1;
};

// One layer of the input, as the run will transform it.
struct PlanCapa {
    OGRLayer* Origen = nullptr;
    std::vector<CampoGeometrico> Geometrias;
    // A CSV file's point, read from its columns by the tool (GDAL reads no
    // geometry in them): one geometry field, the columns kept as they are.
    std::optional<ColumnasPunto> Columnas;
    // The names of the tool's two fields: kv_bandas and kv_aviso, or as
    // NombreApartado names them beside the layer's own.
    std::string CampoBandas;
    std::string CampoAviso;
};

// The names the coordinate columns of a CSV file commonly have, in any case.
inline constexpr const char* kNombresColumnaX[] = {"x", "lon", "long", "longitud", "longitude", "este", "easting"};
inline constexpr const char* kNombresColumnaY[] = {"y", "lat", "latitud", "latitude", "norte", "northing"};

struct PlanEjecucion {
    const SistemaCapa* CrsOrigen = nullptr;   // of the layers without a system
    DestinoElegido Destino;                   // the form every layer is given, or the SIRGAS realization chosen
    const FormatoCapa* Formato = nullptr;
    const FormatoCapa* FormatoRechazados = nullptr;
    std::filesystem::path RutaRechazados;
    std::vector<PlanCapa> Capas;  // filled by PlanearCapas
};

// The systems and outputs of `Opciones`, checked against each other and
// against the files that exist. Throws ErrorCapa.
PlanEjecucion PlanearEjecucion(const OpcionesCapa& Opciones);

// The layers of `Entrada` that `Opciones` names, each with the shift of each
// geometry field from its declared system (or --crs-origen) to its target.
// Notes that do not stop the run go to `Mensaje`, as do all the faults but
// the last, which is thrown as ErrorCapa.
void PlanearCapas(PlanEjecucion& Plan, GDALDataset& Entrada, const OpcionesCapa& Opciones,
                  const std::function<void(const std::string&)>& Mensaje);

}  // namespace kestrova
