// kestrova-rejilla as a user runs it: the pipelines it prints run by cct,
// ogr2ogr and QGIS against the road and kestrova-capa (its refusals, an
// interruption and its formats are cases of casos/rejilla.yaml).
#include "ApoyoRejilla.h"
#include "EscrituraGeoTiff.h"

#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace kestrova::prueba {
namespace {

// Points of every band through cct and the pipeline the tool prints, longitude
// first: in geographic degrees and in UTM 18S and 19S (for the points in the
// zone), the road's results within 0.5 mm, and cct refuses where the road
// refuses.
TEST(ProgramaRejilla, LaTuberiaDeCctDaLosPuntosDelCamino)
{
    const fs::path directorio = DirectorioDeLaPrueba();
    for (const DatosSentido& datos : kSentidos) {
        const std::vector<Posicion> origenes = PosicionesDePrueba(datos.Sentido, 50);
        {
            std::ofstream puntos(directorio / "puntos.txt");
            puntos.precision(17);
            for (const Posicion& p : origenes) {
                puntos << p.Longitud << ' ' << p.Latitud << " 0 0\n";
            }
        }
        const std::string nombre(datos.Nombre);
        for (const std::int16_t zona : {std::int16_t{0}, std::int16_t{18}, std::int16_t{19}}) {
            const std::string destino = zona == 0 ? "geograficas" : "utm" + std::to_string(zona);
            const Ejecucion e = Ejecutar(
                "cct -d 12 $(kestrova-rejilla --tubo --destino " + destino + " " + nombre + ") puntos.txt", directorio);
            ASSERT_EQ(e.Estado, 0) << e.Errores;
            std::istringstream salida(e.Salida);
            std::string linea;
            std::size_t i = 0;
            while (std::getline(salida, linea)) {
                ASSERT_LT(i, origenes.size());
                const std::string caso = nombre + " " + destino + ": " + linea;
                // cct gives a point that the grid does not hold two lines:
                // "# Record N TRANSFORMATION ERROR: ..." and PROJ's reason.
                const bool fuera = linea.starts_with("# Record");
                EXPECT_EQ(!fuera, PosicionDelCamino(datos.Sentido, origenes[i]).has_value()) << caso;
                if (fuera) {
                    std::getline(salida, linea);
                    EXPECT_NE(linea.find("outside grid"), std::string::npos) << linea;
                } else if (zona == 0) {
                    std::istringstream campos(linea);
                    Posicion dada;
                    campos >> dada.Longitud >> dada.Latitud;
                    const std::optional<Posicion> camino = PosicionDelCamino(datos.Sentido, origenes[i]);
                    ASSERT_TRUE(camino) << caso;
                    EXPECT_LE(DistanciaMm(*camino, dada), kToleranciaMm) << caso;
                } else if (std::fabs(origenes[i].Longitud - (6.0 * zona - 183.0)) <= 3.5) {
                    // Within its zone: far beyond it the core's series and
                    // PROJ's transverse Mercator part by millimetres.
                    std::istringstream campos(linea);
                    PuntoUtm dado;
                    campos >> dado.Este >> dado.Norte;
                    const std::optional<PuntoUtm> camino = UtmDelCamino(datos.Sentido, origenes[i], zona);
                    ASSERT_TRUE(camino) << caso;
                    EXPECT_LE(std::hypot(camino->Norte - dado.Norte, camino->Este - dado.Este) * 1000.0,
                              kToleranciaMm)
                        << caso;
                }
                ++i;
            }
            EXPECT_EQ(i, origenes.size()) << e.Errores;
        }
    }
}

// The vertices of a layer's features, x and y.
std::vector<std::pair<double, double>> Vertices(const fs::path& Ruta)
{
    std::vector<std::pair<double, double>> vertices;
    GDALDatasetUniquePtr capa(GDALDataset::Open(Ruta.c_str(), GDAL_OF_VECTOR));
    if (!capa) {
        ADD_FAILURE() << "no se abre " << Ruta;
        return vertices;
    }
    OGRLayer* l = capa->GetLayer(0);
    for (const auto& entidad : *l) {
        const OGRLineString* linea = entidad->GetGeometryRef()->toLineString();
        for (const OGRPoint& p : *linea) {
            vertices.emplace_back(p.getX(), p.getY());
        }
    }
    return vertices;
}

// A layer of PSAD-56 lines that cross the band limits.
void EscribirLineas(const fs::path& Ruta, int Codigo)
{
    GDALDriver* gpkg = GetGDALDriverManager()->GetDriverByName("GPKG");
    GDALDatasetUniquePtr conjunto(gpkg->Create(Ruta.c_str(), 0, 0, 0, GDT_Unknown, nullptr));
    OGRSpatialReference sistema;
    sistema.importFromEPSG(Codigo);
    OGRLayer* capa = conjunto->CreateLayer("lineas", &sistema, wkbLineString, nullptr);
    for (const double longitud : {-69.0, -70.61, -72.95}) {
        OGRLineString linea;
        for (double latitud = -18.0; latitud > -43.0; latitud -= 0.997) {
            linea.addPoint(longitud + (latitud + 30.0) * 0.01, latitud);
        }
        for (const double limite : {-26.0, -36.0}) {
            for (const double metros : {0.0, 0.001, -0.001, 0.01, -0.01}) {
                linea.addPoint(longitud, limite + GradosLatitud(metros));
            }
        }
        OGRFeature entidad(capa->GetLayerDefn());
        entidad.SetGeometry(&linea);
        ASSERT_EQ(capa->CreateFeature(&entidad), OGRERR_NONE);
    }
}

// A GIS client that applies the printed pipeline to psad56.gpkg, into cliente.gpkg.
struct CasoCliente {
    const char* Nombre;
    const char* Programa;  // the test is skipped where it is not installed
    const char* Orden;
};

class ClientesRejilla : public ::testing::TestWithParam<CasoCliente> {};

// The client's vertices are those of kestrova-capa, within 0.5 mm, on lines
// across the band limits.
TEST_P(ClientesRejilla, DanLosVerticesDeKestrovaCapa)
{
    const CasoCliente caso = GetParam();
    if (std::system(("command -v " + std::string(caso.Programa) + " >/dev/null 2>&1").c_str()) != 0) {
        GTEST_SKIP() << "sin " << caso.Programa;
    }
    const fs::path directorio = DirectorioDeLaPrueba();
    EscribirLineas(directorio / "psad56.gpkg", 4248);
    const Ejecucion capa = Ejecutar("kestrova-capa psad56-sirgas psad56.gpkg capa.gpkg", directorio);
    ASSERT_EQ(capa.Estado, 0) << capa.Errores;
    const Ejecucion cliente = Ejecutar(caso.Orden, directorio);
    ASSERT_EQ(cliente.Estado, 0) << cliente.Errores << cliente.Salida;
    const auto esperados = Vertices(directorio / "capa.gpkg");
    const auto dados = Vertices(directorio / "cliente.gpkg");
    ASSERT_EQ(esperados.size(), dados.size());
    ASSERT_FALSE(esperados.empty());
    for (std::size_t i = 0; i < esperados.size(); ++i) {
        EXPECT_LE(DistanciaMm({esperados[i].second, esperados[i].first}, {dados[i].second, dados[i].first}),
                  kToleranciaMm)
            << "vértice " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tuberias, ClientesRejilla,
    ::testing::Values(
        CasoCliente{"Ogr2ogr", "ogr2ogr",
                    "ogr2ogr -s_srs EPSG:4248 -t_srs EPSG:5360 "
                    "-ct \"$(kestrova-rejilla --tubo --para ogr2ogr psad56-sirgas)\" cliente.gpkg psad56.gpkg"},
        // QGIS's "Reproject layer". Debian's qgis_process script passes the
        // window's options, which the program itself refuses: qgis_process.bin
        // where it is there.
        CasoCliente{"Qgis", "qgis_process",
                    "QT_QPA_PLATFORM=offscreen HOME=\"$PWD\" "
                    "$(command -v qgis_process.bin || command -v qgis_process) run native:reprojectlayer -- "
                    "INPUT=psad56.gpkg TARGET_CRS=EPSG:5360 "
                    "OPERATION=\"$(kestrova-rejilla --tubo --para qgis psad56-sirgas)\" OUTPUT=cliente.gpkg"}),
    [](const ::testing::TestParamInfo<CasoCliente>& caso) { return std::string(caso.param.Nombre); });

}  // namespace
}  // namespace kestrova::prueba
