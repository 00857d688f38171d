// kestrova-rejilla as a user runs it: the pipelines it prints run by cct,
// ogr2ogr and QGIS against the road and kestrova-capa (its refusals, an
// interruption and its formats are cases of casos/rejilla.yaml).
#include "ApoyoRejilla.h"
#include "EscrituraGeoTiff.h"
#include "LectorNtv2.h"

#include <gdal_priv.h>
#include <proj.h>
#include <ogrsf_frmts.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace kestrova::prueba {
namespace {

// A grid over a cut area, written by the tool, applied by PROJ and by the
// strict NTv2 reader at points on and beside its edges: each point shifted
// as the road shifts it, or refused where the grid holds no band for it.
struct PuntoArea {
    double Sur;    // degrees south
    double Oeste;  // degrees west
    bool Desplazado;
};

struct CasoArea {
    const char* Nombre;
    const char* Argumentos;  // --area and the direction; the grid goes to r.gsb
    SentidoTransformacion Sentido;
    std::vector<PuntoArea> Puntos;
};

class AreasRejilla : public ::testing::TestWithParam<CasoArea> {};

TEST_P(AreasRejilla, DesplazanComoElCaminoORechazan)
{
    const CasoArea& caso = GetParam();
    const fs::path directorio = DirectorioDeLaPrueba();
    const Ejecucion e = Ejecutar(std::string("kestrova-rejilla ") + caso.Argumentos + " r.gsb", directorio);
    ASSERT_EQ(e.Estado, 0) << e.Errores;
    const LectorNtv2 estricto(directorio / "r.gsb");
    PJ_CONTEXT* contexto = proj_context_create();
    PJ* tuberia = proj_create(contexto, ("+proj=hgridshift +grids=" + (directorio / "r.gsb").string()).c_str());
    ASSERT_NE(tuberia, nullptr);
    for (const PuntoArea& p : caso.Puntos) {
        std::ostringstream punto;
        punto.precision(12);
        punto << p.Sur << " S " << p.Oeste << " O";
        PJ_COORD c = proj_trans(tuberia, PJ_FWD, proj_coord(proj_torad(-p.Oeste), proj_torad(-p.Sur), 0, 0));
        const bool proj = c.lp.lam != HUGE_VAL && std::isfinite(c.lp.lam);
        EXPECT_EQ(proj, p.Desplazado) << "PROJ, " << punto.str();
        const std::optional<Posicion> camino = PosicionDelCamino(caso.Sentido, {-p.Sur, -p.Oeste});
        if (proj && p.Desplazado) {
            ASSERT_TRUE(camino) << punto.str();
            EXPECT_LE(DistanciaMm(*camino, {proj_todeg(c.lp.phi), proj_todeg(c.lp.lam)}), kToleranciaMm)
                << "PROJ, " << punto.str();
        }
        // The strict reader takes no point nearer the edge than a millimetre.
        if (const auto r = estricto.Aplicar(-p.Sur, -p.Oeste)) {
            ASSERT_TRUE(camino) << punto.str();
            EXPECT_LE(DistanciaMm(*camino, {r->Latitud, r->Longitud}), 1.0) << "lector estricto, " << punto.str();
        }
    }
    proj_destroy(tuberia);
    proj_context_destroy(contexto);
}

constexpr double kCentimetro = 1e-2 / 110900.0;  // degrees of latitude

INSTANTIATE_TEST_SUITE_P(
    Cortes, AreasRejilla,
    ::testing::Values(
        // The part of band 36-49 is 111 m high and 3 degrees wide.
        CasoArea{"BandaDelgada", "--area 36.001,30,72,69 2", SentidoTransformacion::Psad56ASirgas,
                 {{36, 70.5, true}, {36 + kCentimetro, 70.5, true}, {36.001 - kCentimetro, 71, true},
                  {36 - kCentimetro, 70.5, true}, {30, 69.5, true}}},
        // An edge 1e-9 degrees north of 49 S is 49 S, which band 36-49 does
        // not hold: the point on it is refused, not given that band; the
        // point 1e-9 degrees north of it is that band's.
        CasoArea{"BordeJuntoAlLimite", "--area 48.999999999,46,72,70 sirgas-sad69",
                 SentidoTransformacion::SirgasASad69,
                 {{49, 71, false}, {48.999999999, 71, true}, {49 - kCentimetro, 71, true}}},
        // Edges 1e-7 and 5e-9 degrees past a limit: that band's part is widened.
        CasoArea{"UnCentimetroPasadoElLimite", "--area 36.0000001,30,72,69 2", SentidoTransformacion::Psad56ASirgas,
                 {{36, 70.5, true}, {36.00000005, 70.5, true}, {36.0000001, 70.5, true}}},
        CasoArea{"MedioMilimetroPasadoElLimite", "--area 36.000000005,30,72,69 2",
                 SentidoTransformacion::Psad56ASirgas, {{36, 70.5, true}, {36.000000005, 70.5, true}}},
        // An area 1 cm wide.
        CasoArea{"FranjaEstrecha", "--area 34,30,70.0000001,70 2", SentidoTransformacion::Psad56ASirgas,
                 {{32, 70.00000005, true}, {30, 70.00000005, true}}}),
    [](const ::testing::TestParamInfo<CasoArea>& caso) { return std::string(caso.param.Nombre); });

class DiscoLleno : public ::testing::TestWithParam<const char*> {};

// A write that fails half-way (here the file size limit, as a full disk
// does) names the output the user gave, never the hidden temporary file, with
// the reason in Spanish, never libtiff's English text; nothing is left.
TEST_P(DiscoLleno, NombraLaSalidaYElMotivoEnCastellano)
{
    const fs::path directorio = DirectorioDeLaPrueba();
    const std::string salida = GetParam();
    const Ejecucion e = Ejecutar("trap '' XFSZ; ulimit -f 64; kestrova-rejilla 2 " + salida, directorio);
    EXPECT_EQ(e.Estado, 2);
    EXPECT_EQ(e.Errores, "kestrova-rejilla: no se pudo escribir «" + salida + "»: el archivo es demasiado grande\n");
    EXPECT_TRUE(Archivos(directorio).empty());
}

INSTANTIATE_TEST_SUITE_P(Formatos, DiscoLleno, ::testing::Values("r.tif", "r.gsb"),
                         [](const ::testing::TestParamInfo<const char*>& caso) {
                             return std::string(caso.param).substr(2);
                         });

// Installed under a prefix other than /usr, the grids are found by PROJ
// only with the PROJ_DATA that --help tells: the printed pipeline fails
// without it and shifts the point with it.
TEST(ProgramaRejilla, LaAyudaDiceComoEncuentraPROJLasRejillasDeOtroPrefijo)
{
    const fs::path directorio = DirectorioDeLaPrueba();
    const Ejecucion instalada = Ejecutar("'" + std::string(KESTROVA_CMAKE) + "' --install '" +
                                             fs::path(KESTROVA_REJILLA_PROGRAMA).parent_path().string() +
                                             "' --prefix prefijo",
                                         directorio);
    ASSERT_EQ(instalada.Estado, 0) << instalada.Errores;
    const fs::path prefijo = directorio / "prefijo";
    ASSERT_TRUE(fs::exists(prefijo / "share/proj/kestrova_psad56_sirgas.tif"));
    const Ejecucion ayuda = Ejecutar("prefijo/bin/kestrova-rejilla --help", directorio);
    const std::size_t orden = ayuda.Salida.find("export PROJ_DATA=");
    ASSERT_NE(orden, std::string::npos) << ayuda.Salida;
    std::string asignacion = ayuda.Salida.substr(orden, ayuda.Salida.find('\n', orden) - orden);
    asignacion.replace(asignacion.find("PREFIJO"), 7, prefijo.string());
    const std::string cct = "echo '-70.5 -33.45 0 0' | cct -d 9 $(prefijo/bin/kestrova-rejilla --tubo psad56-sirgas)";
    const Ejecucion sin = Ejecutar("unset PROJ_DATA PROJ_LIB; HOME=\"$PWD\" " + cct, directorio);
    EXPECT_EQ(sin.Salida.find("-33.45"), std::string::npos) << sin.Salida << sin.Errores;
    const Ejecucion con = Ejecutar("unset PROJ_DATA PROJ_LIB; HOME=\"$PWD\" " + asignacion + "; " + cct, directorio);
    ASSERT_EQ(con.Estado, 0) << con.Errores;
    std::istringstream campos(con.Salida);
    Posicion dada;
    campos >> dada.Longitud >> dada.Latitud;
    const std::optional<Posicion> camino =
        PosicionDelCamino(SentidoTransformacion::Psad56ASirgas, Posicion{-33.45, -70.5});
    ASSERT_TRUE(camino);
    EXPECT_LE(DistanciaMm(*camino, dada), kToleranciaMm) << con.Salida;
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
    // Bands 1 and 2 of SAD-69 meet at 32 S, inside the area: the sub-grids
    // of both, the northern band's first.
    const std::vector<std::string> nombres = LectorNtv2(directorio / "r.dat").Nombres();
    ASSERT_FALSE(nombres.empty());
    EXPECT_EQ(nombres.front().substr(0, 5), "17-32");
    EXPECT_EQ(nombres.back().substr(0, 5), "32-36");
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
