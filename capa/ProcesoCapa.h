// ProcesoCapa: one run of the layer tool, from its options to its exit
// status.
//
// The run first settles its plan (PlanEjecucion): the options, the paths,
// and the coordinate system of every layer it is to transform. It then
// streams the features of each layer into the output (EscrituraCapa): each
// feature's geometries walked by GDAL through TransformacionKestrova, its
// attributes copied with their types and nulls, and two fields added,
// kv_bandas and kv_aviso. A feature with a vertex that the road refuses goes
// untouched, with the reason, to a layer of the same name beside the output
// ("-rechazados"). The outputs take their names only when they are whole.
#pragma once

#include "ParametrosTransformacion.h"
#include "SistemasCapa.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace kestrova {

inline constexpr int kSalidaCompleta = 0;    // every feature transformed
inline constexpr int kSalidaConRechazos = 1; // some feature refused
inline constexpr int kSalidaError = 2;       // a usage error, an unreadable input, a write failure: nothing written

// The form and zone a layer is given, when the user forces it.
struct FormaDestino {
    FormaCoordenadas Forma = FormaCoordenadas::Geograficas;
    std::int16_t Zona = 0;  // 18 or 19 for UTM
    bool operator==(const FormaDestino&) const = default;
};

struct OpcionesCapa {
    SentidoTransformacion Sentido = SentidoTransformacion::Psad56ASirgas;
    std::filesystem::path Entrada;
    std::filesystem::path Salida;
    std::vector<std::string> Capas;       // the layers to transform; empty: every layer
    std::optional<int> CrsOrigen;         // EPSG code of layers that declare no system
    std::optional<FormaDestino> Destino;  // the target form; none: the source's form
    std::optional<int> CrsDestino;        // EPSG code of the SIRGAS system to give the output
    std::optional<std::string> Formato;   // the output format; none: from SALIDA's extension
    bool Sobrescribir = false;            // replace an existing output
    bool ComaDecimal = false;             // a CSV's point columns with a decimal comma
    bool Progreso = false;                // a progress line for long layers (a terminal)
};

// Features per transaction of the outputs: large enough for the speed of a
// GeoPackage, small enough that its journal stays bounded.
inline constexpr int kEntidadesPorTransaccion = 100000;

// Registers GDAL's drivers and sets what the tool needs of GDAL (coordinates
// written as text with every digit). Call it once, before anything else of
// GDAL's runs.
void PrepararGdal();

// Runs the tool. Every message (refused features, GDAL's warnings, errors),
// the progress line and the closing summary go to `Errores`, each line
// beginning with "kestrova-capa: ". The caller has called PrepararGdal.
int ProcesarCapas(const OpcionesCapa& Opciones, std::ostream& Errores);

}  // namespace kestrova
