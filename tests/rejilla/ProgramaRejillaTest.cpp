// kestrova-rejilla as a user runs it: its refusals, and the pipelines it
// prints run by cct, ogr2ogr and QGIS against the road and kestrova-capa.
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

struct CasoRechazo {
    const char* Nombre;
    const char* Argumentos;
    const char* Mensaje;  // part of the message on the standard error
};

class RechazosRejilla : public ::testing::TestWithParam<CasoRechazo> {};

// Status 2, the reason in Spanish, and no file left behind, not even a
// temporary one.
TEST_P(RechazosRejilla, DiceElMotivoYNoDejaArchivo)
{
    const fs::path directorio = DirectorioDeLaPrueba();
    std::ofstream(directorio / "existe.tif") << "no es una rejilla";
    const Ejecucion e = Ejecutar(std::string("kestrova-rejilla ") + GetParam().Argumentos, directorio);
    EXPECT_EQ(e.Estado, 2);
    EXPECT_NE(e.Errores.find(GetParam().Mensaje), std::string::npos) << e.Errores;
    EXPECT_TRUE(e.Salida.empty());
    EXPECT_EQ(Archivos(directorio), std::vector<std::string>{"existe.tif"});
    std::ifstream existe(directorio / "existe.tif");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(existe), {}), "no es una rejilla");
}

INSTANTIATE_TEST_SUITE_P(
    Entradas, RechazosRejilla,
    ::testing::Values(CasoRechazo{"SentidoPorNumero", "7 r.tif", "sentido desconocido «7»"},
                      CasoRechazo{"SentidoPorNombre", "sirgas-wgs84 r.tif", "sentido desconocido"},
                      CasoRechazo{"AreaAlNorteDeLasBandas", "--area 10,5,70,68 2 r.tif", "el área no toca ninguna banda del sentido psad56-sirgas"},
                      CasoRechazo{"AreaAlOesteDeLasLongitudes", "--area 30,26,80,77 2 r.tif", "no toca ninguna banda"},
                      CasoRechazo{"AreaInvertida", "--area 26,30,70,68 2 r.tif", "el sur más al sur que el norte"},
                      CasoRechazo{"AreaIncompleta", "--area 30,26,70 2 r.tif", "--area son cuatro números"},
                      CasoRechazo{"PasoCero", "--paso 0 2 r.tif", "el paso debe ser de 0.5 a 60 minutos"},
                      CasoRechazo{"PasoNegativo", "--paso -5 2 r.tif", "el paso debe ser"},
                      CasoRechazo{"PasoEnorme", "--paso 1e9 2 r.tif", "el paso debe ser"},
                      CasoRechazo{"PasoDiminuto", "--paso 0.001 2 r.tif", "el paso debe ser"},
                      CasoRechazo{"PasoNoNumero", "--paso nan 2 r.tif", "--paso no es un número"},
                      CasoRechazo{"PasoEnLetras", "--paso cinco 2 r.tif", "--paso no es un número"},
                      CasoRechazo{"ExtensionSinFormato", "2 r.txt", "no dice su formato"},
                      CasoRechazo{"FormatoDesconocido", "--formato shp 2 r.tif", "formato desconocido «shp»"},
                      CasoRechazo{"SalidaExistente", "2 existe.tif", "«existe.tif» ya existe: --sobrescribir lo reemplaza"},
                      CasoRechazo{"DirectorioInexistente", "2 no-hay/r.tif", "no se puede escribir en el directorio «no-hay»"},
                      CasoRechazo{"DirectorioSinEscritura", "2 /proc/kestrova.tif", "no se puede escribir en el directorio «/proc»"},
                      CasoRechazo{"TuboConSalida", "--tubo 2 r.tif", "--tubo lleva un SENTIDO"},
                      CasoRechazo{"DestinoDesconocido", "--tubo --destino utm17 2", "destino desconocido «utm17»"},
                      CasoRechazo{"ProgramaDesconocido", "--tubo --para arcgis 2", "programa desconocido «arcgis»"},
                      CasoRechazo{"ParaSinTubo", "--para qgis 2 r.tif", "--destino y --para van con --tubo"},
                      CasoRechazo{"OpcionDesconocida", "--rapido 2 r.tif", "opción desconocida «--rapido»"},
                      CasoRechazo{"FaltaSalida", "2", "se esperan SENTIDO y SALIDA"}),
    [](const ::testing::TestParamInfo<CasoRechazo>& caso) { return std::string(caso.param.Nombre); });

// Interrupted while it computes and writes (SIGTERM: a job in the background
// ignores Ctrl-C), the tool removes its temporary file and ends by the
// signal: nothing is left, under any name.
TEST(ProgramaRejilla, InterrumpidaNoDejaArchivo)
{
    const fs::path directorio = DirectorioDeLaPrueba();
    const Ejecucion e = Ejecutar(
        "kestrova-rejilla --paso 0.5 psad56-sirgas r.gsb & sleep 0.5; kill -TERM $!; wait $!; echo $?", directorio);
    EXPECT_EQ(e.Salida, "143\n") << e.Errores;
    EXPECT_TRUE(Archivos(directorio).empty());
}

// The grid takes its name only if no file of that name appeared while it was
// computed: a file of the user's stays as it is, and of two runs onto one
// new name the later is refused (status 2) and leaves nothing.
TEST(ProgramaRejilla, UnArchivoQueAparecioMientrasSeCalculabaNoSeReemplaza)
{
    const fs::path directorio = DirectorioDeLaPrueba();
    const Ejecucion usuario = Ejecutar(
        "kestrova-rejilla --paso 0.5 psad56-sirgas r.tif & "
        "for vez in $(seq 3000); do ls -A | grep -q '^[.]r[.]tif[.]' && break; sleep 0.01; done; "
        "echo del usuario > r.tif; wait $!; echo $?",
        directorio);
    EXPECT_EQ(usuario.Salida, "2\n");
    EXPECT_NE(usuario.Errores.find("«r.tif» ya existe: --sobrescribir lo reemplaza"), std::string::npos)
        << usuario.Errores;
    std::ifstream archivo(directorio / "r.tif");
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(archivo), {}) == "del usuario\n")
        << "la rejilla reemplazó el archivo del usuario";
    EXPECT_EQ(Archivos(directorio), std::vector<std::string>{"r.tif"});

    const Ejecucion dos = Ejecutar(
        "for vez in 1 2; do (kestrova-rejilla --paso 0.5 psad56-sirgas doble.tif; echo $?) & done; wait", directorio);
    EXPECT_TRUE(dos.Salida == "0\n2\n" || dos.Salida == "2\n0\n") << dos.Salida << dos.Errores;
    EXPECT_NE(dos.Errores.find("«doble.tif» ya existe"), std::string::npos) << dos.Errores;
    EXPECT_EQ(Archivos(directorio), (std::vector<std::string>{"doble.tif", "r.tif"}));
    GDALDatasetUniquePtr rejilla(GDALDataset::Open((directorio / "doble.tif").c_str(), GDAL_OF_RASTER));
    EXPECT_TRUE(rejilla);
}

// --sobrescribir replaces the file, and --formato overrides the extension.
TEST(ProgramaRejilla, SobrescribeYEligeElFormato)
{
    const fs::path directorio = DirectorioDeLaPrueba();
    std::ofstream(directorio / "r.dat") << "viejo";
    const Ejecucion e = Ejecutar("kestrova-rejilla --sobrescribir --formato ntv2 --area 34,30,72,70 3 r.dat", directorio);
    ASSERT_EQ(e.Estado, 0) << e.Errores;
    EXPECT_EQ(Archivos(directorio), std::vector<std::string>{"r.dat"});
    GDALDatasetUniquePtr ntv2(GDALDataset::Open((directorio / "r.dat").c_str(), GDAL_OF_RASTER));
    ASSERT_TRUE(ntv2);
    EXPECT_STREQ(ntv2->GetDriver()->GetDescription(), "NTv2");
    // Bands 1 and 2 of SAD-69 meet at 32 S, inside the area: two sub-grids.
    EXPECT_EQ(CSLCount(ntv2->GetMetadata("SUBDATASETS")), 4);
}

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
