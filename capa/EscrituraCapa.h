// EscrituraCapa: an output of the layer tool being written: its dataset
// under a temporary name, the schema of each layer (the source's fields with
// their types, then kv_bandas and kv_aviso), the features in bounded
// transactions, and the close that renames it only when GDAL wrote all.
#pragma once

#include "ArchivosSalida.h"
#include "ErroresGdal.h"
#include "PlanEjecucion.h"

#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kestrova {

// One layer of an output, with the map of the source fields to its fields.
struct CapaSalida {
    OGRLayer* Capa = nullptr;
    std::vector<int> Mapa;  // output field of each source field; -1 for a dropped one
    int CampoBandas = -1;
    int CampoAviso = -1;
    bool ConservaFid = false;
    // What the format does not keep of the source's fields, one sentence each
    // ("el campo «revision» pierde la hora: ..."); empty when it keeps all.
    std::vector<std::string> Perdidas;
};

// The transactions of one output, committed every kEntidadesPorTransaccion
// features, when the format has them.
class Transacciones {
public:
    Transacciones(GDALDataset& Datos, const CapturaErroresGdal& Errores, std::string Nombre);

    void Empezar();
    // One feature more; commits and begins again at kEntidadesPorTransaccion.
    void Contar();
    // Commits. Throws ErrorCapa when the commit fails.
    void Terminar();

private:
    GDALDataset& datos_;
    const CapturaErroresGdal& errores_;
    std::string nombre_;
    bool posible_;
    bool activa_ = false;
    int entidades_ = 0;
};

// Creates in `Datos` the layer of `Plan` with the fields of its source plus
// kv_bandas and kv_aviso; its geometries on the targets' systems, or, for
// the refused features (`Rechazados`), on the sources' own.
CapaSalida CrearCapa(GDALDataset& Datos, const FormatoCapa& Formato, const PlanCapa& Plan, bool Rechazados,
                     const CapturaErroresGdal& Errores, const std::string& NombreSalida);

// An output being written: its dataset under a temporary name, its layers
// and transactions.
struct SalidaAbierta {
    std::unique_ptr<SalidaTemporal> Temporal;
    GDALDatasetUniquePtr Datos;
    std::unique_ptr<Transacciones> Transaccion;
    std::map<const PlanCapa*, CapaSalida> Capas;
    const FormatoCapa* Formato = nullptr;
    std::string RaizVigilada;  // the temporary files' path before their extension; empty for SQLite's

    std::string Nombre() const { return Temporal->Final().string(); }
};

// Creates the dataset of `Final` in `Formato` under its temporary name.
void AbrirSalida(SalidaAbierta& Salida, const std::filesystem::path& Final, const FormatoCapa& Formato,
                 const CapturaErroresGdal& Errores);

// Writes `Entidad` (feature `Fid` of the source layer `Capa`) to `Destino`.
// Throws ErrorCapa when GDAL refuses it or reports a failure, or a write to
// the output's files failed.
void EscribirEntidad(SalidaAbierta& Salida, const CapaSalida& Destino, OGRFeature& Entidad, GIntBig Fid,
                     const std::string& Capa, const CapturaErroresGdal& Errores);

// Commits and closes the dataset (GDAL writes what it still holds); the
// files keep their temporary name until Temporal->Confirmar. Throws
// ErrorCapa when GDAL reports a failure or a write or the close of the
// output's files failed.
void CerrarSalida(SalidaAbierta& Salida, CapturaErroresGdal& Errores);

}  // namespace kestrova
