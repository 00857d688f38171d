#include "SistemasCapa.h"

#include "ErroresGdal.h"

#include <cpl_string.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace kestrova {

namespace {

using F = FormaCoordenadas;

// Per realization: the geographic system, then UTM 18S and 19S. The current
// systems of a datum come before its deprecated ones, so that a definition
// that matches both (SAD-69 on the same ellipsoid) is taken for the current.
constexpr std::array<SistemaCapa, 30> kSistemas{{
    {4248, "PSAD-56", F::Geograficas, 0, 4248, true},
    {24878, "PSAD-56", F::Utm, 18, 4248, true},
    {24879, "PSAD-56", F::Utm, 19, 4248, true},

    {4618, "SAD-69", F::Geograficas, 0, 4618, true},
    {29188, "SAD-69", F::Utm, 18, 4618, true},
    {29189, "SAD-69", F::Utm, 19, 4618, true},

    {5360, "SIRGAS", F::Geograficas, 0, 5360, true},  // SIRGAS-Chile 2002
    {5362, "SIRGAS", F::Utm, 18, 5360, true},
    {5361, "SIRGAS", F::Utm, 19, 5360, true},
    {8949, "SIRGAS", F::Geograficas, 0, 8949, true},  // SIRGAS-Chile 2010
    {8950, "SIRGAS", F::Utm, 18, 8949, true},
    {8951, "SIRGAS", F::Utm, 19, 8949, true},
    {9148, "SIRGAS", F::Geograficas, 0, 9148, true},  // SIRGAS-Chile 2013
    {9149, "SIRGAS", F::Utm, 18, 9148, true},
    {9150, "SIRGAS", F::Utm, 19, 9148, true},
    {9153, "SIRGAS", F::Geograficas, 0, 9153, true},  // SIRGAS-Chile 2016
    {9154, "SIRGAS", F::Utm, 18, 9153, true},
    {9155, "SIRGAS", F::Utm, 19, 9153, true},
    {20041, "SIRGAS", F::Geograficas, 0, 20041, true},  // SIRGAS-Chile 2021
    {20048, "SIRGAS", F::Utm, 18, 20041, true},
    {20049, "SIRGAS", F::Utm, 19, 20041, true},
    {4674, "SIRGAS", F::Geograficas, 0, 4674, true},  // SIRGAS 2000
    {31978, "SIRGAS", F::Utm, 18, 4674, true},
    {31979, "SIRGAS", F::Utm, 19, 4674, true},
    {4326, "SIRGAS", F::Geograficas, 0, 4326, true},  // WGS 84
    {32718, "SIRGAS", F::Utm, 18, 4326, true},
    {32719, "SIRGAS", F::Utm, 19, 4326, true},

    {4291, "SAD-69", F::Geograficas, 0, 4291, false},
    {29178, "SAD-69", F::Utm, 18, 4291, false},
    {29179, "SAD-69", F::Utm, 19, 4291, false},
}};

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

std::span<const SistemaCapa> SistemasConocidos()
{
    return kSistemas;
}

const SistemaCapa* SistemaDeCodigo(int CodigoEpsg)
{
    for (const SistemaCapa& sistema : kSistemas) {
        if (sistema.CodigoEpsg == CodigoEpsg) {
            return &sistema;
        }
    }
    return nullptr;
}

const SistemaCapa* IdentificarSistema(const OGRSpatialReference& Srs)
{
    const SrsCompartido horizontal = Horizontal(Srs);
    if (const SistemaCapa* sistema = PorCodigoEpsg(*horizontal)) {
        return sistema;
    }
    // The same definition, whatever the order of the axes.
    const char* const opciones[] = {"IGNORE_DATA_AXIS_TO_SRS_AXIS_MAPPING=YES",
                                    "CRITERION=EQUIVALENT_EXCEPT_AXIS_ORDER_GEOGCRS", nullptr};
    for (const SistemaCapa& sistema : kSistemas) {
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

std::string SistemasDeDatum(std::string_view Datum)
{
    std::vector<int> codigos;
    for (const SistemaCapa& sistema : kSistemas) {
        if (sistema.Datum == Datum && sistema.Vigente) {
            codigos.push_back(sistema.CodigoEpsg);
        }
    }
    std::string texto;
    for (std::size_t i = 0; i < codigos.size(); ++i) {
        texto += i == 0 ? "" : (i + 1 == codigos.size() ? " o " : ", ");
        texto += "EPSG:" + std::to_string(codigos[i]);
    }
    return texto;
}

std::string SistemaAjeno(std::string_view Capa, const OGRSpatialReference& Srs, const SistemaCapa* Origen,
                         SentidoTransformacion Sentido)
{
    const DatosSentido& datos = DatosDeSentido(Sentido);
    return "la capa «" + std::string(Capa) + "» está en " + DescribirSistema(Srs) +
           (Origen != nullptr ? ", de " + std::string(Origen->Datum) : std::string()) + "; el sentido " +
           std::string(datos.Nombre) + " transforma capas de " + std::string(datos.DatumOrigen) + " (" +
           SistemasDeDatum(datos.DatumOrigen) + ")";
}

const SistemaCapa* SistemaDe(std::string_view Datum, FormaCoordenadas Forma, std::int16_t Zona, int CodigoGeograficas)
{
    if (CodigoGeograficas == 0) {
        CodigoGeograficas = Datum == "SIRGAS" ? kSirgasDestino : 0;
    }
    for (const SistemaCapa& sistema : kSistemas) {
        if (sistema.Datum == Datum && sistema.Forma == Forma && sistema.Vigente &&
            (Forma == FormaCoordenadas::Geograficas || sistema.Zona == Zona) &&
            (CodigoGeograficas == 0 || sistema.CodigoGeograficas == CodigoGeograficas)) {
            return &sistema;
        }
    }
    return nullptr;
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
