#include "SistemasCapa.h"

#include "ErroresGdal.h"

#include <cpl_string.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace kestrova {

namespace {

// The horizontal part of `Srs` in two dimensions: a compound system loses
// its vertical part, a geographic 3D system its height.
SrsCompartido Horizontal(const OGRSpatialReference& Srs)
{
    SrsCompartido horizontal(Srs.Clone());
    if (horizontal->IsCompound()) {
        horizontal->StripVertical();
    }
    if (horizontal->GetAxesCount() == 3) {
        horizontal->DemoteTo2D(nullptr);
    }
    return horizontal;
}

const SistemaCapa* PorCodigoEpsg(const OGRSpatialReference& Srs)
{
    const char* autoridad = Srs.GetAuthorityName(nullptr);
    const char* codigo = Srs.GetAuthorityCode(nullptr);
    if (autoridad == nullptr || codigo == nullptr || std::string_view(autoridad) != "EPSG") {
        return nullptr;
    }
    return SistemaDeCodigo(std::atoi(codigo));
}

}  // namespace

const SistemaCapa* IdentificarSistema(const OGRSpatialReference& Srs)
{
    const SrsCompartido horizontal = Horizontal(Srs);
    if (const SistemaCapa* sistema = PorCodigoEpsg(*horizontal)) {
        return sistema;
    }
    // The same definition, whatever the order of the axes.
    const char* const opciones[] = {"IGNORE_DATA_AXIS_TO_SRS_AXIS_MAPPING=YES",
                                    "CRITERION=EQUIVALENT_EXCEPT_AXIS_ORDER_GEOGCRS", nullptr};
    for (const SistemaCapa& sistema : SistemasConocidos()) {
        OGRSpatialReference candidato;
        if (candidato.importFromEPSG(sistema.CodigoEpsg) == OGRERR_NONE &&
            horizontal->IsSame(&candidato, opciones)) {
            return &sistema;
        }
    }
    // Definitions written by other programs (a Shapefile's .prj) name the
    // datum in their own way; GDAL knows those names.
    const SrsCompartido mejor(horizontal->FindBestMatch(90, "EPSG"));
    return mejor ? PorCodigoEpsg(*mejor) : nullptr;
}

bool SistemaIndefinido(const OGRSpatialReference& Srs)
{
    if (Srs.GetAuthorityCode(nullptr) != nullptr) {
        return false;
    }
    const char* datum = Srs.GetAttrValue("DATUM");
    return Srs.IsLocal() || Srs.IsEmpty() || (datum != nullptr && EQUAL(datum, "unknown"));
}

std::string DescribirSistema(const OGRSpatialReference& Srs)
{
    std::string descripcion = Srs.GetName() != nullptr ? Srs.GetName() : "sin nombre";
    const char* autoridad = Srs.GetAuthorityName(nullptr);
    const char* codigo = Srs.GetAuthorityCode(nullptr);
    if (autoridad != nullptr && codigo != nullptr) {
        descripcion += " (" + std::string(autoridad) + ":" + codigo + ")";
    }
    return descripcion;
}

SrsCompartido SrsDeCodigo(int CodigoEpsg)
{
    SrsCompartido srs(new OGRSpatialReference());
    if (srs->importFromEPSG(CodigoEpsg) != OGRERR_NONE) {
        throw ErrorCapa("GDAL no conoce el sistema de coordenadas EPSG:" + std::to_string(CodigoEpsg));
    }
    srs->SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    return srs;
}

bool NorteEnPrimerEje(const OGRSpatialReference& Srs)
{
    const std::vector<int>& ejes = Srs.GetDataAxisToSRSAxisMapping();
    if (ejes.empty()) {
        return false;
    }
    const int primero = std::abs(ejes[0]) - 1;
    OGRAxisOrientation orientacion = OAO_Other;
    Srs.GetAxis(nullptr, primero, &orientacion);
    return orientacion == OAO_North || orientacion == OAO_South;
}

}  // namespace kestrova
