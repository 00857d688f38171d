// The grids as PROJ and GDAL read them: PROJ's result agrees with the road's
// within 0.5 mm on random points of every band and on and beside every limit,
// and refuses where the road refuses; GDAL's NTv2 driver reads the same nodes
// as its GTiff driver and the road.
#include "ApoyoRejilla.h"
#include "CaminoNodos.h"
#include "TuberiaRejilla.h"

#include <gdal_priv.h>
#include <proj.h>

#include <cmath>
#include <memory>
#include <sstream>

namespace kestrova::prueba {
namespace {

struct CasoRejilla {
    SentidoTransformacion Sentido;
    const char* Formato;  // "tif": the grid the build made, found by name; "gsb": written by the test
    // For "gsb", the spacing in minutes (0: the default) and the tolerance:
    // at 60' PROJ's widening of a sub-grid is 2 m, beyond the points 1 m from
    // a limit, and the interpolation parts from the road by a few centimetres,
    // still far below the metres of a band's jump.
    int Paso = 0;
    double ToleranciaMm = kToleranciaMm;
};

std::string NombreCaso(const ::testing::TestParamInfo<CasoRejilla>& info)
{
    std::string nombre(DatosDeSentido(info.param.Sentido).Nombre);
    for (char& c : nombre) {
        c = c == '-' ? '_' : c;
    }
    return nombre + "_" + info.param.Formato + (info.param.Paso ? "_paso" + std::to_string(info.param.Paso) : "");
}

class RejillaEnProj : public ::testing::TestWithParam<CasoRejilla> {};

// Every test position through PROJ's hgridshift and through the road.
TEST_P(RejillaEnProj, AcuerdaConElCaminoEnLasBandasYEnSusLimites)
{
    const CasoRejilla caso = GetParam();
    std::string rejilla = NombreRejillaInstalada(caso.Sentido);
    if (std::string(caso.Formato) == "gsb") {
        const fs::path directorio = DirectorioDeLaPrueba();
        const std::string paso = caso.Paso ? " --paso " + std::to_string(caso.Paso) : "";
        const Ejecucion escrita = Ejecutar(
            "kestrova-rejilla" + paso + " " + std::string(DatosDeSentido(caso.Sentido).Nombre) + " rejilla.gsb",
            directorio);
        ASSERT_EQ(escrita.Estado, 0) << escrita.Errores;
        rejilla = (directorio / "rejilla.gsb").string();
    }
    PJ_CONTEXT* contexto = proj_context_create();
    proj_context_set_enable_network(contexto, 0);
    PJ* tuberia = proj_create(contexto, ("+proj=hgridshift +grids=" + rejilla).c_str());
    ASSERT_NE(tuberia, nullptr) << rejilla;

    double mayor = 0.0;
    int enLaRejilla = 0;
    for (const Posicion& origen : PosicionesDePrueba(caso.Sentido, 3000)) {
        const std::optional<Posicion> camino = PosicionDelCamino(caso.Sentido, origen);
        PJ_COORD c = proj_coord(proj_torad(origen.Longitud), proj_torad(origen.Latitud), 0, 0);
        proj_errno_reset(tuberia);
        c = proj_trans(tuberia, PJ_FWD, c);
        const bool proj = std::isfinite(c.lp.lam) && c.lp.lam != HUGE_VAL;
        std::ostringstream punto;
        punto.precision(17);
        punto << origen.Latitud << ' ' << origen.Longitud;
        ASSERT_EQ(proj, camino.has_value()) << punto.str() << (proj ? ": PROJ desplaza un punto que el camino rechaza"
                                                                    : ": PROJ no desplaza un punto del camino");
        if (camino) {
            const Posicion dada{proj_todeg(c.lp.phi), proj_todeg(c.lp.lam)};
            const double diferencia = DistanciaMm(*camino, dada);
            ASSERT_LE(diferencia, caso.ToleranciaMm) << punto.str();
            mayor = std::max(mayor, diferencia);
            ++enLaRejilla;
        }
    }
    EXPECT_GT(enLaRejilla, 3000);
    RecordProperty("diferencia_mayor_mm", std::to_string(mayor));
    std::cout << "  diferencia mayor con el camino: " << mayor << " mm\n";
    proj_destroy(tuberia);
    proj_context_destroy(contexto);
}

INSTANTIATE_TEST_SUITE_P(Sentidos, RejillaEnProj,
                         ::testing::Values(CasoRejilla{SentidoTransformacion::SirgasAPsad56, "tif"},
                                           CasoRejilla{SentidoTransformacion::SirgasASad69, "tif"},
                                           CasoRejilla{SentidoTransformacion::Psad56ASirgas, "tif"},
                                           CasoRejilla{SentidoTransformacion::Sad69ASirgas, "tif"},
                                           CasoRejilla{SentidoTransformacion::SirgasAPsad56, "gsb"},
                                           CasoRejilla{SentidoTransformacion::SirgasASad69, "gsb"},
                                           CasoRejilla{SentidoTransformacion::Psad56ASirgas, "gsb"},
                                           CasoRejilla{SentidoTransformacion::Sad69ASirgas, "gsb"},
                                           CasoRejilla{SentidoTransformacion::SirgasAPsad56, "gsb", 60, 100.0},
                                           CasoRejilla{SentidoTransformacion::Sad69ASirgas, "gsb", 60, 100.0}),
                         NombreCaso);

class RejillaEnGdal : public ::testing::TestWithParam<SentidoTransformacion> {};

// GDAL's NTv2 driver and its GTiff driver read, sub-grid by sub-grid, the
// same extents and the same nodes, and those nodes are the road's shifts.
TEST_P(RejillaEnGdal, NtvDosYGeoTiffGuardanLosMismosNodosQueElCamino)
{
    const SentidoTransformacion sentido = GetParam();
    const fs::path directorio = DirectorioDeLaPrueba();
    const std::string nombre(DatosDeSentido(sentido).Nombre);
    const Ejecucion escrita = Ejecutar("kestrova-rejilla " + nombre + " r.gsb && kestrova-rejilla " + nombre +
                                           " r.tif", directorio);
    ASSERT_EQ(escrita.Estado, 0) << escrita.Errores;

    GDALDatasetUniquePtr ntv2(GDALDataset::Open((directorio / "r.gsb").c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY));
    GDALDatasetUniquePtr tiff(GDALDataset::Open((directorio / "r.tif").c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY));
    ASSERT_TRUE(ntv2 && tiff);
    ASSERT_STREQ(ntv2->GetDriver()->GetDescription(), "NTv2");
    const CPLStringList subNtv2(CSLDuplicate(ntv2->GetMetadata("SUBDATASETS")));
    const CPLStringList subTiff(CSLDuplicate(tiff->GetMetadata("SUBDATASETS")));
    // Each sub-dataset has a name and a description; each band several.
    const std::size_t subrejillas = static_cast<std::size_t>(subNtv2.size()) / 2;
    ASSERT_EQ(static_cast<std::size_t>(subTiff.size()), subrejillas * 2);
    ASSERT_GE(subrejillas, BandasTraslacion(sentido).size());

    const CaminoNodos camino(sentido);
    for (std::size_t i = 1; i <= subrejillas; ++i) {
        // GDAL numbers the NTv2 sub-grids from 0 and the IFDs from 1.
        const std::string clave = "SUBDATASET_" + std::to_string(i) + "_NAME";
        const std::string claveNtv2 = "SUBDATASET_" + std::to_string(i - 1) + "_NAME";
        GDALDatasetUniquePtr n(GDALDataset::Open(subNtv2.FetchNameValue(claveNtv2.c_str()), GDAL_OF_RASTER));
        GDALDatasetUniquePtr t(GDALDataset::Open(subTiff.FetchNameValue(clave.c_str()), GDAL_OF_RASTER));
        ASSERT_TRUE(n && t) << clave;
        ASSERT_EQ(n->GetRasterXSize(), t->GetRasterXSize());
        ASSERT_EQ(n->GetRasterYSize(), t->GetRasterYSize());
        double gn[6];
        double gt[6];
        n->GetGeoTransform(gn);
        t->GetGeoTransform(gt);
        for (int k = 0; k < 6; ++k) {
            EXPECT_NEAR(gn[k], gt[k], 1e-9) << clave << " geotransform " << k;
        }
        const int columnas = n->GetRasterXSize();
        const int filas = n->GetRasterYSize();
        std::vector<float> latN(static_cast<std::size_t>(columnas) * static_cast<std::size_t>(filas));
        std::vector<float> lonN(latN.size());
        std::vector<float> latT(latN.size());
        std::vector<float> lonT(latN.size());
        ASSERT_EQ(n->GetRasterBand(1)->RasterIO(GF_Read, 0, 0, columnas, filas, latN.data(), columnas, filas,
                                                GDT_Float32, 0, 0, nullptr), CE_None);
        ASSERT_EQ(n->GetRasterBand(2)->RasterIO(GF_Read, 0, 0, columnas, filas, lonN.data(), columnas, filas,
                                                GDT_Float32, 0, 0, nullptr), CE_None);
        ASSERT_EQ(t->GetRasterBand(1)->RasterIO(GF_Read, 0, 0, columnas, filas, latT.data(), columnas, filas,
                                                GDT_Float32, 0, 0, nullptr), CE_None);
        ASSERT_EQ(t->GetRasterBand(2)->RasterIO(GF_Read, 0, 0, columnas, filas, lonT.data(), columnas, filas,
                                                GDT_Float32, 0, 0, nullptr), CE_None);
        // Every 7th row and 5th column, and the last ones.
        for (int y = 0; y < filas; y += y + 7 < filas ? 7 : std::max(1, filas - 1 - y)) {
            for (int x = 0; x < columnas; x += x + 5 < columnas ? 5 : std::max(1, columnas - 1 - x)) {
                const std::size_t j = static_cast<std::size_t>(y) * static_cast<std::size_t>(columnas) + static_cast<std::size_t>(x);
                // NTv2 counts the longitude shift positive west.
                ASSERT_EQ(latN[j], latT[j]);
                ASSERT_EQ(-lonN[j], lonT[j]);
                const double latitud = gt[3] + (y + 0.5) * gt[5];
                const double longitud = gt[0] + (x + 0.5) * gt[1];
                std::optional<DesplazamientoNodo> d = camino.Desplazamiento(-latitud, -longitud);
                ASSERT_TRUE(d) << latitud << ' ' << longitud;
                if (std::fabs(latT[j] - d->Latitud) > 1e-5) {
                    // A node of the band south of a limit may stand up to a
                    // centimetre north of it, with that band's shift: the
                    // road's on the limit.
                    for (const BandaTraslacion& banda : BandasTraslacion(sentido)) {
                        if (-latitud < banda.Desde && -latitud > banda.Desde - GradosLatitud(0.01)) {
                            d = camino.Desplazamiento(banda.Desde, -longitud);
                        }
                    }
                    ASSERT_TRUE(d);
                }
                EXPECT_NEAR(latT[j], d->Latitud, 1e-5) << latitud << ' ' << longitud;
                EXPECT_NEAR(lonT[j], d->Longitud, 1e-5) << latitud << ' ' << longitud;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sentidos, RejillaEnGdal,
                         ::testing::Values(SentidoTransformacion::SirgasAPsad56, SentidoTransformacion::SirgasASad69,
                                           SentidoTransformacion::Psad56ASirgas, SentidoTransformacion::Sad69ASirgas));

}  // namespace
}  // namespace kestrova::prueba

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new kestrova::prueba::EntornoRejilla);
    return RUN_ALL_TESTS();
}
