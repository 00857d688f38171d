#include "SistemasCapa.h"

#include "ErroresGdal.h"

#include <cpl_string.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace kestrova {

namespace {

using F = FormaCoordenadas;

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

// A datum's translations to WGS 84 (metres) as one of EPSG's operations
// for Chile registers them, on the datum's ellipsoid.
struct TraslacionesConocidas {
    std::string_view Datum;
    double A;                // semi-major axis, metres
    double InversaAchatamiento;
    int Operacion;           // EPSG code of the operation
    std::array<double, 3> Traslaciones;
};

// PSAD56 to WGS 84 (1), (15)-(17) and SAD69 to WGS 84 (1), (17)-(20), from
// the EPSG dataset: the mean for South America and those of Chile's bands.
constexpr TraslacionesConocidas kTraslaciones[] = {
    {"PSAD-56", 6378388.0, 297.0, 1201, {-288.0, 175.0, -376.0}},
    {"PSAD-56", 6378388.0, 297.0, 6971, {-302.0, 272.0, -360.0}},
    {"PSAD-56", 6378388.0, 297.0, 6972, {-328.0, 340.0, -329.0}},
    {"PSAD-56", 6378388.0, 297.0, 6973, {-352.0, 403.0, -287.0}},
    {"SAD-69", 6378160.0, 298.25, 1864, {-57.0, 1.0, -41.0}},
    {"SAD-69", 6378160.0, 298.25, 6974, {-59.0, -11.0, -52.0}},
    {"SAD-69", 6378160.0, 298.25, 6975, {-64.0, 0.0, -32.0}},
    {"SAD-69", 6378160.0, 298.25, 6976, {-72.0, 10.0, -32.0}},
    {"SAD-69", 6378160.0, 298.25, 6977, {-79.0, 13.0, -14.0}},
};

// The translations of a datum to WGS 84: its TOWGS84, or the ones that an
// ESRI definition of GDAL carries in the datum's name
// ("D_Unknown_based_on_..._using_towgs84_-288_175_-376_0_0_0_0"). The
// rotations and the scale must be nil.
std::optional<std::array<double, 3>> TraslacionesDeDatum(const OGRSpatialReference& Srs)
{
    std::array<double, 7> parametros{};
    if (Srs.GetTOWGS84(parametros.data(), 7) == OGRERR_NONE) {
        if (parametros[3] != 0.0 || parametros[4] != 0.0 || parametros[5] != 0.0 || parametros[6] != 0.0) {
            return std::nullopt;
        }
        return std::array<double, 3>{parametros[0], parametros[1], parametros[2]};
    }
    const char* datum = Srs.GetAttrValue("DATUM");
    constexpr std::string_view kMarca = "_using_towgs84_";
    const std::string_view nombre = datum != nullptr ? datum : "";
    const std::size_t marca = nombre.find(kMarca);
    if (marca == std::string_view::npos) {
        return std::nullopt;
    }
    std::vector<double> numeros;
    std::string_view resto = nombre.substr(marca + kMarca.size());
    while (!resto.empty()) {
        const std::size_t fin = std::min(resto.find('_'), resto.size());
        double numero = 0.0;
        const auto [final, error] = std::from_chars(resto.data(), resto.data() + fin, numero);
        if (error != std::errc() || final != resto.data() + fin) {
            return std::nullopt;
        }
        numeros.push_back(numero);
        resto.remove_prefix(std::min(fin + 1, resto.size()));
    }
    if ((numeros.size() != 3 && numeros.size() != 7) ||
        (numeros.size() == 7 && (numeros[3] != 0.0 || numeros[4] != 0.0 || numeros[5] != 0.0 || numeros[6] != 0.0))) {
        return std::nullopt;
    }
    return std::array<double, 3>{numeros[0], numeros[1], numeros[2]};
}

// The UTM zone (18 or 19 south) of a projected `Srs` in metres, 0 when it
// is no such grid.
std::int16_t ZonaUtmSur(const OGRSpatialReference& Srs)
{
    const char* metodo = Srs.GetAttrValue("PROJECTION");
    if (metodo == nullptr || !EQUAL(metodo, SRS_PT_TRANSVERSE_MERCATOR) || Srs.GetLinearUnits() != 1.0 ||
        Srs.GetProjParm(SRS_PP_LATITUDE_OF_ORIGIN, -1.0) != 0.0 ||
        Srs.GetProjParm(SRS_PP_SCALE_FACTOR, 0.0) != 0.9996 ||
        Srs.GetProjParm(SRS_PP_FALSE_EASTING, 0.0) != 500000.0 ||
        Srs.GetProjParm(SRS_PP_FALSE_NORTHING, 0.0) != 10000000.0) {
        return 0;
    }
    const double meridiano = Srs.GetProjParm(SRS_PP_CENTRAL_MERIDIAN, 0.0);
    return meridiano == -75.0 ? 18 : meridiano == -69.0 ? 19 : 0;
}

// A system on a datum without a name that its ellipsoid and its
// translations to WGS 84 tell: what GDAL writes to a .prj for a definition
// such as "+proj=utm +zone=19 +south +ellps=intl +towgs84=-288,175,-376".
const SistemaCapa* PorElipsoideYTraslaciones(const OGRSpatialReference& Srs, std::string* Como)
{
    const std::optional<std::array<double, 3>> traslaciones = TraslacionesDeDatum(Srs);
    if (!traslaciones) {
        return nullptr;
    }
    OGRErr error = OGRERR_NONE;
    const double a = Srs.GetSemiMajor(&error);
    const double inversa = Srs.GetInvFlattening(&error);
    for (const TraslacionesConocidas& conocidas : kTraslaciones) {
        if (std::abs(a - conocidas.A) > 1e-3 || std::abs(inversa - conocidas.InversaAchatamiento) > 1e-9 ||
            *traslaciones != conocidas.Traslaciones) {
            continue;
        }
        const SistemaCapa* sistema = nullptr;
        if (Srs.IsGeographic()) {
            sistema = SistemaDe(conocidas.Datum, F::Geograficas, 0);
        } else if (const std::int16_t zona = ZonaUtmSur(Srs); Srs.IsProjected() && zona != 0) {
            sistema = SistemaDe(conocidas.Datum, F::Utm, zona);
        }
        if (sistema != nullptr && Como != nullptr) {
            *Como = "su elipsoide y sus traslaciones a WGS 84, las de EPSG:" + std::to_string(conocidas.Operacion);
        }
        return sistema;
    }
    return nullptr;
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

const SistemaCapa* IdentificarSistema(const OGRSpatialReference& Srs, std::string* Como)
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
    if (const SistemaCapa* sistema = mejor ? PorCodigoEpsg(*mejor) : nullptr) {
        return sistema;
    }
    return PorElipsoideYTraslaciones(*horizontal, Como);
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
    const char* nombre = Srs.GetName();
    // ESRI's .prj writes a system without a name "GCS_unknown".
    if (nombre == nullptr || nombre[0] == '\0' || EQUAL(nombre, "unknown") || EQUAL(nombre, "GCS_unknown")) {
        char* proj = nullptr;
        const std::string definicion =
            Srs.exportToProj4(&proj) == OGRERR_NONE && proj != nullptr ? std::string(" (") + proj + ")" : "";
        CPLFree(proj);
        return "un sistema sin nombre" + definicion;
    }
    std::string descripcion = nombre;
    const char* autoridad = Srs.GetAuthorityName(nullptr);
    const char* codigo = Srs.GetAuthorityCode(nullptr);
    if (autoridad != nullptr && codigo != nullptr) {
        descripcion += " (" + std::string(autoridad) + ":" + codigo + ")";
    }
    return descripcion;
}

std::string NotaSistemaReconocido(std::string_view Capa, const OGRSpatialReference& Srs, const SistemaCapa& Origen,
                                  std::string_view Como)
{
    return "la capa «" + std::string(Capa) + "» declara " + DescribirSistema(Srs) + ", que se toma por EPSG:" +
           std::to_string(Origen.CodigoEpsg) + " (" + std::string(Origen.Datum) + ") por " + std::string(Como);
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
