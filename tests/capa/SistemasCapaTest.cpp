// The coordinate systems a layer may be on, told apart by code and by
// definition, and the SIRGAS realization a shifted layer is given, against
// the EPSG operations in PROJ's database.
#include "ApoyoCapa.h"

#include <proj.h>

#include <memory>

namespace kestrova::prueba {
namespace {

using F = FormaCoordenadas;

// `Codigo`'s definition as GDAL reads it.
SrsCompartido Definicion(int Codigo)
{
    SrsCompartido srs(new OGRSpatialReference());
    EXPECT_EQ(srs->importFromEPSG(Codigo), OGRERR_NONE) << Codigo;
    return srs;
}

// The same definition in WKT 1 without a single AUTHORITY node: only the
// definition tells what it is.
SrsCompartido SinCodigos(int Codigo)
{
    char* wkt = nullptr;
    Definicion(Codigo)->exportToWkt(&wkt);
    std::string texto(wkt);
    CPLFree(wkt);
    for (std::size_t desde; (desde = texto.find(",AUTHORITY[")) != std::string::npos;) {
        texto.erase(desde, texto.find(']', desde) - desde + 1);
    }
    SrsCompartido srs(new OGRSpatialReference());
    EXPECT_EQ(srs->importFromWkt(texto.c_str()), OGRERR_NONE) << texto;
    EXPECT_EQ(srs->GetAuthorityCode(nullptr), nullptr) << texto;
    return srs;
}

// The definition as another program writes it in a Shapefile's .prj.
SrsCompartido Esri(int Codigo)
{
    SrsCompartido srs = Definicion(Codigo);
    srs->morphToESRI();
    char* wkt = nullptr;
    srs->exportToWkt(&wkt);
    SrsCompartido leido(new OGRSpatialReference());
    EXPECT_EQ(leido->importFromWkt(wkt), OGRERR_NONE);
    CPLFree(wkt);
    return leido;
}

// A PROJ definition as GDAL writes it to a .prj (ESRI's form) and reads it
// back: a datum without a name keeps its translations in the datum's name.
SrsCompartido PrjDeProj(const char* Proj)
{
    OGRSpatialReference srs;
    EXPECT_EQ(srs.importFromProj4(Proj), OGRERR_NONE) << Proj;
    char* wkt = nullptr;
    const char* const esri[] = {"FORMAT=WKT1_ESRI", nullptr};
    EXPECT_EQ(srs.exportToWkt(&wkt, esri), OGRERR_NONE);
    SrsCompartido leido(new OGRSpatialReference());
    EXPECT_EQ(leido->importFromWkt(wkt), OGRERR_NONE);
    CPLFree(wkt);
    return leido;
}

struct CasoIdentificacion {
    const char* Descripcion;
    std::function<SrsCompartido()> Srs;
    int Esperado;  // 0: none of the known systems
};

TEST(IdentificarSistema, PorCodigoYPorDefinicion)
{
    const std::vector<CasoIdentificacion> casos{
        {"PSAD-56 geográficas", [] { return Definicion(4248); }, 4248},
        {"PSAD-56 UTM 19S sin códigos", [] { return SinCodigos(24879); }, 24879},
        {"PSAD-56 UTM 18S de otro programa", [] { return Esri(24878); }, 24878},
        {"SAD-69 sin códigos: el vigente", [] { return SinCodigos(4618); }, 4618},
        // GDAL reads a deprecated code as its replacement unless told not to;
        // a layer's own definition can still carry it.
        {"SAD-69 obsoleto por su código", [] {
             CPLConfigOptionSetter obsoletos("OSR_USE_NON_DEPRECATED", "NO", false);
             return Definicion(4291);
         }, 4291},
        {"SAD-69 UTM 19S obsoleto de otro programa", [] { return Esri(29179); }, 29189},
        {"SIRGAS-Chile 2016 UTM 19S sin códigos", [] { return SinCodigos(9155); }, 9155},
        {"SIRGAS-Chile 2002 con altura", [] { return Definicion(5359); }, 5360},
        {"WGS 84 UTM 19S con alturas", [] {
             SrsCompartido srs(new OGRSpatialReference());
             srs->SetFromUserInput("EPSG:32719+5773");
             return srs;
         }, 32719},
        {"PSAD-56 UTM 20S", [] { return Definicion(24880); }, 0},
        {"SIRGAS-Chile 2021 UTM 12S", [] { return Definicion(20042); }, 0},
        {"UTM 19S de otro datum", [] { return Definicion(32619); }, 0},
        {"SIRGAS 1995", [] { return Definicion(4170); }, 4170},
        {"SIRGAS 1995 UTM 19S de otro programa", [] { return Esri(31994); }, 31994},
        // Unnamed datums: the ellipsoid and EPSG's translations for Chile
        // (PSAD56 to WGS 84 (1), SAD69 to WGS 84 (17)) tell them.
        {"PSAD-56 UTM 19S de +towgs84",
         [] { return PrjDeProj("+proj=utm +zone=19 +south +ellps=intl +towgs84=-288,175,-376 +units=m"); }, 24879},
        {"PSAD-56 geográficas de +towgs84", [] { return PrjDeProj("+proj=longlat +ellps=intl +towgs84=-302,272,-360"); },
         4248},
        {"SAD-69 UTM 18S de +towgs84",
         [] { return PrjDeProj("+proj=utm +zone=18 +south +ellps=aust_SA +towgs84=-59,-11,-52 +units=m"); }, 29188},
        {"Hito XVIII: el elipsoide de PSAD-56, otras traslaciones",
         [] { return PrjDeProj("+proj=longlat +ellps=intl +towgs84=16,196,93"); }, 0},
        {"PSAD-56 de +towgs84 en UTM 20S",
         [] { return PrjDeProj("+proj=utm +zone=20 +south +ellps=intl +towgs84=-288,175,-376 +units=m"); }, 0},
    };
    for (const CasoIdentificacion& caso : casos) {
        const SistemaCapa* sistema = IdentificarSistema(*caso.Srs());
        EXPECT_EQ(sistema != nullptr ? sistema->CodigoEpsg : 0, caso.Esperado) << caso.Descripcion;
    }
}

// Every system the tool knows is what its code says in PROJ's database: the
// datum's geographic system, the zone, the form.
TEST(SistemasConocidos, SonLosDeSuCodigo)
{
    CPLConfigOptionSetter obsoletos("OSR_USE_NON_DEPRECATED", "NO", false);
    for (const SistemaCapa& sistema : SistemasConocidos()) {
        SrsCompartido srs = Definicion(sistema.CodigoEpsg);
        EXPECT_EQ(srs->IsProjected() != 0, sistema.Forma == F::Utm) << sistema.CodigoEpsg;
        int norte = 0;
        EXPECT_EQ(srs->GetUTMZone(&norte), sistema.Zona) << sistema.CodigoEpsg;
        EXPECT_EQ(norte, 0) << sistema.CodigoEpsg;
        EXPECT_EQ(srs->GetEPSGGeogCS(), sistema.CodigoGeograficas) << sistema.CodigoEpsg;
    }
}

// The translations of every band are registered in EPSG as operations that
// end on SIRGAS-Chile 2002, the system a layer shifted to SIRGAS is given.
TEST(SistemaDestinoSirgas, EsElDeLasOperacionesEpsgDeLasBandas)
{
    PJ_CONTEXT* ctx = proj_context_create();
    for (const DatosSentido& datos : kSentidos) {
        for (const BandaTraslacion& banda : BandasTraslacion(datos.Sentido)) {
            ASSERT_NE(banda.CodigoEpsg, 0) << datos.Nombre << " banda " << banda.Numero;
            PJ* operacion = proj_create_from_database(ctx, "EPSG", std::to_string(banda.CodigoEpsg).c_str(),
                                                      PJ_CATEGORY_COORDINATE_OPERATION, 0, nullptr);
            ASSERT_NE(operacion, nullptr) << banda.CodigoEpsg;
            PJ* destino = proj_get_target_crs(ctx, operacion);
            EXPECT_STREQ(proj_get_id_code(destino, 0), std::to_string(kSirgasDestino).c_str()) << banda.CodigoEpsg;
            proj_destroy(destino);
            proj_destroy(operacion);
        }
    }
    proj_context_destroy(ctx);
}

}  // namespace
}  // namespace kestrova::prueba
