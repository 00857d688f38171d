// kestrova-capa run as a user runs it: the examples of its help do what the
// help shows, its vertices are the numbers that kestrova-lote gives for the
// same points, and PROJ's outside their zone (its options and arguments, and
// a user's fields named as its own, are cases of casos/capa.yaml).
#include "ApoyoCapa.h"
#include "EntradaCsv.h"
#include "ErroresGdal.h"
#include "TextosNumericos.h"
#include "VersionKestrova.h"

#include <cpl_conv.h>

#include <fcntl.h>
#include <proj.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <thread>

namespace kestrova::prueba {
namespace {

struct Ejecucion {
    int Estado = -1;
    std::string Salida;
    std::string Errores;
};

// Whether the standard error of `Corrida` holds `Texto`; all of it when not.
::testing::AssertionResult Dice(const Ejecucion& Corrida, std::string_view Texto)
{
    if (Corrida.Errores.find(Texto) != std::string::npos) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "falta «" << Texto << "» en:\n" << Corrida.Errores;
}

std::string Leer(const fs::path& ruta)
{
    std::ifstream archivo(ruta, std::ios::binary);
    return {std::istreambuf_iterator<char>(archivo), std::istreambuf_iterator<char>()};
}

class ProgramaCapa : public PruebaCapa {
protected:
    // Starts `Orden` through the shell in the test's directory, with the
    // program's directory first on PATH, the standard output and error in
    // files (not a terminal); -1 when it cannot start.
    pid_t Lanzar(const std::string& Orden) const
    {
        const std::string dir = directorio_.string();
        const std::string ruta = "PATH=" + fs::path(KESTROVA_CAPA_PROGRAMA).parent_path().string() + ":/usr/bin:/bin";
        std::vector<std::string> entorno{ruta, "LC_ALL=C.UTF-8"};
        std::vector<char*> entornoC;
        for (std::string& variable : entorno) {
            entornoC.push_back(variable.data());
        }
        entornoC.push_back(nullptr);
        std::string sh = "/bin/sh";
        std::string c = "-c";
        std::string orden = Orden;
        char* argv[] = {sh.data(), c.data(), orden.data(), nullptr};
        posix_spawn_file_actions_t acciones;
        posix_spawn_file_actions_init(&acciones);
        posix_spawn_file_actions_addchdir_np(&acciones, dir.c_str());
        posix_spawn_file_actions_addopen(&acciones, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&acciones, 1, ".salida", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&acciones, 2, ".errores", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        const int error = posix_spawn(&pid, argv[0], &acciones, nullptr, argv, entornoC.data());
        posix_spawn_file_actions_destroy(&acciones);
        if (error != 0) {
            ADD_FAILURE() << "no se pudo ejecutar " << Orden;
            return -1;
        }
        return pid;
    }

    // Runs `Orden` as Lanzar starts it and waits for it.
    Ejecucion Ejecutar(const std::string& Orden) const
    {
        const pid_t pid = Lanzar(Orden);
        Ejecucion ejecucion;
        if (pid < 0) {
            return ejecucion;
        }
        int estado = 0;
        waitpid(pid, &estado, 0);
        ejecucion.Estado = WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
        ejecucion.Salida = Leer(directorio_ / ".salida");
        ejecucion.Errores = Leer(directorio_ / ".errores");
        fs::remove(directorio_ / ".salida");
        fs::remove(directorio_ / ".errores");
        return ejecucion;
    }

    // The layer "muchos.gpkg" of 100000 points on PSAD-56: its writing lasts
    // well past its first file.
    void EscribirMuchos()
    {
        std::vector<EntidadPrueba> puntos;
        for (int i = 0; i < 100000; ++i) {
            puntos.push_back({"POINT (-70." + std::to_string(i % 1000) + " -33." + std::to_string(i % 997) + ")"});
        }
        EscribirCapa("muchos.gpkg", "GPKG", "muchos", 4248, puntos, wkbPoint);
    }

    // Waits, a minute at most, until the run `Pid` has a file of the
    // output's temporary name on disk; false when it ended first (its status
    // in `Estado`) or did not get there in time.
    bool EsperarEscritura(pid_t Pid, int& Estado) const
    {
        const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (waitpid(Pid, &Estado, WNOHANG) == 0 && std::chrono::steady_clock::now() < limite) {
            for (const std::string& archivo : Archivos()) {
                if (archivo.starts_with(".kestrova-capa-")) {
                    return true;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
};

// One example of the help: the command after "$ " and the lines it prints.
struct Ejemplo {
    std::string Orden;
    std::string Muestra;
};

std::vector<Ejemplo> EjemplosDeLaAyuda(const std::string& ayuda)
{
    std::vector<Ejemplo> ejemplos;
    std::istringstream lineas(ayuda.substr(ayuda.find("Ejemplos:")));
    std::string linea;
    std::getline(lineas, linea);
    while (std::getline(lineas, linea) && linea.starts_with("  ")) {
        if (linea.starts_with("  $ ")) {
            ejemplos.push_back({linea.substr(4), ""});
        } else if (!ejemplos.empty()) {
            ejemplos.back().Muestra += linea.substr(2) + "\n";
        }
    }
    return ejemplos;
}

// The inputs the examples name: two parcels on PSAD-56 UTM 19S, a network of
// roads and rivers on SAD-69, and wells in a CSV of WGS 84 longitudes and
// latitudes.
void EscribirEntradasDeLosEjemplos(const fs::path& d)
{
    EscribirCapa(d / "predios.shp", "ESRI Shapefile", "predios", 24879,
                 {{"POLYGON ((350000 6300000, 350000 6301000, 351000 6301000, 351000 6300000, 350000 6300000))",
                   "Quilicura"},
                  {"POLYGON ((360000 6200000, 360000 6201000, 361000 6201000, 361000 6200000, 360000 6200000))",
                   "Maipú"}},
                 wkbPolygon, {"ENCODING=UTF-8"});
    EscribirCapa(d / "red.gpkg", "GPKG", "caminos", 4618, {{"LINESTRING (-70.5 -33.5, -70.25 -33.75)"}});
    std::ofstream(d / "pozos.csv") << "nombre,lon,lat\nP1,-70.5,-33.5\nP2,-71.25,-37.125\n";
}

TEST_F(ProgramaCapa, LosEjemplosDeLaAyudaDanLoQueMuestran)
{
    const Ejecucion ayuda = Ejecutar("kestrova-capa --help");
    ASSERT_EQ(ayuda.Estado, 0);
    EXPECT_TRUE(ayuda.Errores.empty());
    const std::vector<Ejemplo> ejemplos = EjemplosDeLaAyuda(ayuda.Salida);
    ASSERT_EQ(ejemplos.size(), 3u);
    EscribirEntradasDeLosEjemplos(directorio_);
    for (const Ejemplo& ejemplo : ejemplos) {
        const Ejecucion corrida = Ejecutar(ejemplo.Orden);
        EXPECT_EQ(corrida.Estado, 0) << ejemplo.Orden << "\n" << corrida.Errores;
        if (!ejemplo.Muestra.empty()) {
            EXPECT_EQ(corrida.Errores, ejemplo.Muestra) << ejemplo.Orden;
        }
    }
    // The CSV's longitude and latitude became the shifted point, and stay
    // beside it as the user wrote them.
    GDALDatasetUniquePtr pozos = Abrir(Ruta("pozos-psad56.csv"));
    OGRFeatureUniquePtr pozo(pozos->GetLayer(0)->GetNextFeature());
    ASSERT_TRUE(pozo);
    EXPECT_STREQ(pozo->GetFieldAsString("lon"), "-70.5");
    const std::optional<Vertice> esperado = VerticeDelCamino(SentidoTransformacion::SirgasAPsad56,
                                                             *SistemaDeCodigo(4326), *SistemaDeCodigo(4248), -70.5,
                                                             -33.5);
    ASSERT_TRUE(esperado && pozo->GetGeometryRef());
    EXPECT_EQ(pozo->GetGeometryRef()->toPoint()->getX(), esperado->X);
    EXPECT_EQ(pozo->GetGeometryRef()->toPoint()->getY(), esperado->Y);
}

// The same points through both tools: a layer's vertices as kestrova-capa
// writes them, rounded as kestrova-lote --csv rounds (9 decimals of a degree,
// 3 of a metre), are kestrova-lote's columns for those points given as
// decimal degrees (--entrada gd) or grid coordinates (--entrada utm), with
// the zone forced as --huso forces it; and the band each took is the same.
TEST_F(ProgramaCapa, LosMismosNumerosQueKestrovaLote)
{
    struct Caso {
        int Origen;                 // EPSG code of the layer
        const char* Entrada;        // kestrova-lote's form of the same points
        std::optional<FormaDestino> Destino;
        const char* Huso;           // kestrova-lote's --huso, "" for none
    };
    const Caso casos[] = {
        {4248, "gd", FormaDestino{FormaCoordenadas::Geograficas, 0}, ""},
        {4248, "gd", FormaDestino{FormaCoordenadas::Utm, 19}, "--huso 19"},
        {24879, "utm", FormaDestino{FormaCoordenadas::Utm, 19}, "--huso 19"},
        {24879, "utm", FormaDestino{FormaCoordenadas::Utm, 18}, "--huso 18"},
    };
    // Points across the limits of 26 and 36 degrees, in both zones' reach.
    const double grados[][2] = {{-70.61234, -25.99875}, {-70.4, -26.00125}, {-71.2525, -33.4375},
                                {-72.61, -35.9999}, {-72.0125, -36.0001}, {-73.05, -41.47}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.Origen);
        SCOPED_TRACE(caso.Huso);
        const SistemaCapa& origen = *SistemaDeCodigo(caso.Origen);
        std::vector<EntidadPrueba> puntos;
        std::string lineas;
        for (std::size_t i = 0; i < std::size(grados); ++i) {
            std::ostringstream punto;
            punto.precision(17);
            if (origen.Forma == FormaCoordenadas::Geograficas) {
                punto << grados[i][0] << ' ' << grados[i][1];
                lineas += "p" + std::to_string(i) + " " + std::to_string(grados[i][1]) + " " +
                          std::to_string(grados[i][0]) + "\n";
            } else {
                // The grid position of those degrees, rounded to the millimetre.
                const double este = std::round((500000.0 + (grados[i][0] + 69.0) * 93000.0) * 1000.0) / 1000.0;
                const double norte = std::round((10000000.0 + grados[i][1] * 110900.0) * 1000.0) / 1000.0;
                punto << este << ' ' << norte;
                std::ostringstream linea;
                linea.precision(17);
                linea << "p" << i << " 19 " << norte << ' ' << este << '\n';
                lineas += linea.str();
            }
            puntos.push_back({"POINT (" + punto.str() + ")", "p" + std::to_string(i)});
        }
        fs::remove(Ruta("puntos.gpkg"));
        fs::remove(Ruta("salida.gpkg"));
        EscribirCapa(Ruta("puntos.gpkg"), "GPKG", "puntos", caso.Origen, puntos, wkbPoint);
        std::ofstream(Ruta("puntos.txt")) << lineas;
        OpcionesCapa opciones;
        opciones.Sentido = SentidoTransformacion::Psad56ASirgas;
        opciones.Entrada = "puntos.gpkg";
        opciones.Salida = "salida.gpkg";
        opciones.Destino = caso.Destino;
        const Corrida corrida = Correr(opciones);
        ASSERT_EQ(corrida.Estado, kSalidaCompleta) << corrida.Errores;
        const Ejecucion lote = Ejecutar(std::string(KESTROVA_LOTE_PROGRAMA) + " --csv --entrada " + caso.Entrada +
                                        " " + caso.Huso + " 2 puntos.txt");
        ASSERT_EQ(lote.Estado, 0) << lote.Errores;

        std::istringstream filas(lote.Salida);
        std::string fila;
        std::getline(filas, fila);  // the header
        GDALDatasetUniquePtr salida = Abrir(Ruta("salida.gpkg"));
        OGRLayer* capa = salida->GetLayer(0);
        const bool geograficas = caso.Destino->Forma == FormaCoordenadas::Geograficas;
        for (auto& entidad : *capa) {
            ASSERT_TRUE(std::getline(filas, fila));
            std::vector<std::string> columnas;
            std::istringstream campos(fila);
            for (std::string campo; std::getline(campos, campo, ',');) {
                columnas.push_back(campo);
            }
            ASSERT_GE(columnas.size(), 8u) << fila;
            EXPECT_EQ(columnas[0], entidad->GetFieldAsString("nombre"));
            const OGRPoint& p = *entidad->GetGeometryRef()->toPoint();
            const auto redondeado = [](double valor, int decimales) {
                std::string texto(LongitudDecimalFijo(decimales), '\0');
                texto.resize(static_cast<std::size_t>(EscribirDecimalFijo(texto.data(), valor, decimales) - texto.data()));
                return texto;
            };
            if (geograficas) {
                EXPECT_EQ(redondeado(p.getY(), 9), columnas[1]) << fila;
                EXPECT_EQ(redondeado(p.getX(), 9), columnas[2]) << fila;
            } else {
                EXPECT_EQ(columnas[3], std::to_string(caso.Destino->Zona)) << fila;
                EXPECT_EQ(redondeado(p.getY(), 3), columnas[4]) << fila;
                EXPECT_EQ(redondeado(p.getX(), 3), columnas[5]) << fila;
            }
            const int banda = std::stoi(entidad->GetFieldAsString("kv_bandas"));
            EXPECT_EQ(TextoBanda(BandasTraslacion(opciones.Sentido)[static_cast<std::size_t>(banda - 1)]), columnas[7])
                << fila;
        }
        EXPECT_FALSE(std::getline(filas, fila)) << fila;
    }
}

// Into a zone other than the vertices' own, and from grid coordinates outside
// their zone, the layer holds PROJ's UTM of the shifted position (its exact
// transverse Mercator) to a tenth of a millimetre: the same points taken to
// geographic SIRGAS by the tool, then projected by PROJ; the grid layer's
// points placed there by PROJ's inverse on PSAD-56.
TEST_F(ProgramaCapa, FueraDeSuZonaComoProj)
{
    PJ_CONTEXT* contexto = proj_context_create();
    const auto utm = [contexto](const char* datum, int zona) {
        Elipsoide e;
        EXPECT_TRUE(ParametrosElipsoide(datum, e));
        std::ostringstream definicion;
        definicion.precision(17);
        definicion << "+proj=utm +south +zone=" << zona << " +a=" << e.a << " +es=" << e.e2;
        return proj_create(contexto, definicion.str().c_str());
    };
    PJ* psad19 = utm("PSAD-56", 19);
    PJ* sirgas18 = utm("SIRGAS", 18);
    PJ* sirgas19 = utm("SIRGAS", 19);
    ASSERT_TRUE(psad19 && sirgas18 && sirgas19);
    // Zone 18 at 66.6 to 68 W; and zone 19's grid at 72.1 to 75.9 W.
    std::vector<EntidadPrueba> este;
    std::vector<EntidadPrueba> oeste;
    std::vector<EntidadPrueba> rejilla;
    for (int i = 0; i < 60; ++i) {
        const double latitud = -17.3 - 0.5 * i;  // clear of the bands' limits
        const double longitudEste = -66.6 - 0.0237 * i;
        const double longitudOeste = -72.1 - 0.0633 * i;
        std::ostringstream punto;
        punto.precision(17);
        punto << "POINT (" << longitudEste << ' ' << latitud << ")";
        este.push_back({punto.str(), "e" + std::to_string(i)});
        punto.str("");
        punto << "POINT (" << longitudOeste << ' ' << latitud << ")";
        oeste.push_back({punto.str(), "o" + std::to_string(i)});
        const PJ_COORD plano =
            proj_trans(psad19, PJ_FWD, proj_coord(proj_torad(longitudOeste), proj_torad(latitud), 0, 0));
        punto.str("");
        punto << "POINT (" << plano.enu.e << ' ' << plano.enu.n << ")";
        rejilla.push_back({punto.str(), "o" + std::to_string(i)});
    }
    EscribirCapa(Ruta("este.gpkg"), "GPKG", "este", 4248, este, wkbPoint);
    EscribirCapa(Ruta("oeste.gpkg"), "GPKG", "oeste", 4248, oeste, wkbPoint);
    EscribirCapa(Ruta("rejilla.gpkg"), "GPKG", "rejilla", 24879, rejilla, wkbPoint);
    for (const char* orden : {"--destino utm18 2 este.gpkg este18.gpkg",
                              "--destino geograficas 2 este.gpkg este-g.gpkg",
                              "--destino utm19 2 rejilla.gpkg rejilla19.gpkg",
                              "--destino geograficas 2 oeste.gpkg oeste-g.gpkg"}) {
        const Ejecucion corrida = Ejecutar(std::string("kestrova-capa ") + orden);
        ASSERT_EQ(corrida.Estado, 0) << orden << "\n" << corrida.Errores;
    }
    struct Caso {
        const char* Plana;
        const char* Geograficas;
        PJ* Proyeccion;
    };
    for (const Caso& caso : {Caso{"este18.gpkg", "este-g.gpkg", sirgas18},
                             Caso{"rejilla19.gpkg", "oeste-g.gpkg", sirgas19}}) {
        SCOPED_TRACE(caso.Plana);
        GDALDatasetUniquePtr plana = Abrir(Ruta(caso.Plana));
        GDALDatasetUniquePtr geograficas = Abrir(Ruta(caso.Geograficas));
        OGRLayer* capaPlana = plana->GetLayer(0);
        OGRLayer* capaGeograficas = geograficas->GetLayer(0);
        int vistos = 0;
        for (auto& entidad : *capaPlana) {
            const OGRFeatureUniquePtr geografica(capaGeograficas->GetNextFeature());
            ASSERT_TRUE(geografica);
            const OGRPoint& p = *entidad->GetGeometryRef()->toPoint();
            const OGRPoint& g = *geografica->GetGeometryRef()->toPoint();
            const PJ_COORD esperado =
                proj_trans(caso.Proyeccion, PJ_FWD, proj_coord(proj_torad(g.getX()), proj_torad(g.getY()), 0, 0));
            EXPECT_NEAR(p.getX(), esperado.enu.e, 1e-4) << entidad->GetFieldAsString("nombre");
            EXPECT_NEAR(p.getY(), esperado.enu.n, 1e-4) << entidad->GetFieldAsString("nombre");
            ++vistos;
        }
        EXPECT_GT(vistos, 40);
    }
    proj_destroy(psad19);
    proj_destroy(sirgas18);
    proj_destroy(sirgas19);
    proj_context_destroy(contexto);
}

// Interrupted while it writes (Ctrl-C, or the end of the session), the tool
// leaves neither its output nor any file of the output's temporary name, and
// ends by the signal, as the shell expects of it.
TEST_F(ProgramaCapa, InterrumpidaNoDejaArchivos)
{
    EscribirMuchos();
    for (const auto& [senal, salida] : {std::pair{SIGINT, "salida.shp"}, std::pair{SIGTERM, "salida.gpkg"}}) {
        SCOPED_TRACE(salida);
        // The shell gives its place to the tool, which then takes the signal.
        const pid_t pid = Lanzar(std::string("exec kestrova-capa psad56-sirgas muchos.gpkg ") + salida);
        ASSERT_GE(pid, 0);
        // The signal goes once the temporary output is on disk.
        int estado = 0;
        ASSERT_TRUE(EsperarEscritura(pid, estado)) << "la herramienta terminó sin escribir, o no empezó a tiempo";
        kill(pid, senal);
        waitpid(pid, &estado, 0);
        EXPECT_TRUE(WIFSIGNALED(estado) && WTERMSIG(estado) == senal) << estado;
        fs::remove(directorio_ / ".salida");
        fs::remove(directorio_ / ".errores");
        EXPECT_EQ(Archivos(), std::vector<std::string>{"muchos.gpkg"});
    }
}

// An output takes its name only if no file of that name appeared while it
// was written: a file of the user's that appears then stays as it is, and of
// two runs onto one new name the later is refused ("ya existe", status 2)
// and leaves nothing, the earlier's output whole.
TEST_F(ProgramaCapa, UnaSalidaQueAparecioMientrasSeEscribiaNoSeReemplaza)
{
    EscribirMuchos();
    for (const std::string salida : {"salida.gpkg", "salida.shp"}) {
        SCOPED_TRACE(salida);
        const pid_t pid = Lanzar("exec kestrova-capa psad56-sirgas muchos.gpkg " + salida);
        ASSERT_GE(pid, 0);
        int estado = 0;
        ASSERT_TRUE(EsperarEscritura(pid, estado)) << "la herramienta terminó sin escribir, o no empezó a tiempo";
        std::ofstream(Ruta(salida)) << "del usuario";
        waitpid(pid, &estado, 0);
        EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 2) << estado;
        EXPECT_NE(Leer(Ruta(".errores")).find("ya existe «" + salida + "»; use --sobrescribir"), std::string::npos)
            << Leer(Ruta(".errores"));
        EXPECT_TRUE(Leer(Ruta(salida)) == "del usuario") << "la salida reemplazó el archivo del usuario";
        fs::remove(Ruta(".salida"));
        fs::remove(Ruta(".errores"));
        EXPECT_EQ(Archivos(), (std::vector<std::string>{"muchos.gpkg", salida}));
        fs::remove(Ruta(salida));
    }
    const Ejecucion corrida = Ejecutar("for vez in 1 2; do (kestrova-capa psad56-sirgas muchos.gpkg doble.shp; echo $?) & "
                                       "done; wait");
    std::vector<std::string> estados{corrida.Salida.substr(0, 1), corrida.Salida.substr(2, 1)};
    std::sort(estados.begin(), estados.end());
    EXPECT_EQ(estados, (std::vector<std::string>{"0", "2"})) << corrida.Salida << corrida.Errores;
    EXPECT_TRUE(Dice(corrida, "ya existe «doble."));
    EXPECT_EQ(Archivos(), (std::vector<std::string>{"doble.cpg", "doble.dbf", "doble.prj", "doble.shp", "doble.shx",
                                                    "muchos.gpkg"}));
    EXPECT_EQ(Abrir(Ruta("doble.shp"))->GetLayer(0)->GetFeatureCount(), 100000);
}

// A full disk, as a file-size limit of the shell (writes fail with EFBIG,
// the signal ignored as a shell's trap leaves it): the tool says so in
// Spanish, exits with 2 and leaves nothing, whatever the format; GDAL's
// drivers of GeoJSON and KML alone would close a truncated file as whole.
TEST_F(ProgramaCapa, ElDiscoLlenoNoDejaNada)
{
    std::ofstream pozos(Ruta("pozos.geojson"));
    pozos << R"({"type":"FeatureCollection","crs":{"type":"name","properties":{"name":"urn:ogc:def:crs:EPSG::4248"}},)"
          << R"("features":[)";
    for (int i = 0; i < 5000; ++i) {
        pozos << (i == 0 ? "" : ",") << R"({"type":"Feature","properties":{"pozo":"P-)" << i
              << R"(","caudal":12.5},"geometry":{"type":"Point","coordinates":[-70.)" << 1000 + i << ",-33."
              << 4000 + i << "]}}";
    }
    // One well outside every band, for a refused output beside the output.
    pozos << R"(,{"type":"Feature","properties":{"pozo":"P-fuera"},"geometry":{"type":"Point","coordinates":[-70.5,-60]}})"
          << "]}\n";
    pozos.close();
    for (const char* salida : {"s.geojson", "s.kml", "s.gpkg", "s.shp", "s.csv"}) {
        SCOPED_TRACE(salida);
        const Ejecucion corrida = Ejecutar(std::string("trap '' XFSZ; ulimit -f 100; exec kestrova-capa 2 pozos.geojson ") +
                                           salida);
        EXPECT_EQ(corrida.Estado, 2) << corrida.Errores;
        EXPECT_TRUE(Dice(corrida, std::string("no se puede ")));
        EXPECT_TRUE(Dice(corrida, std::string("«") + salida + "»: "));
        EXPECT_EQ(corrida.Errores.find("GDAL"), std::string::npos) << corrida.Errores;
        EXPECT_EQ(corrida.Errores.find("total:"), std::string::npos) << corrida.Errores;
        EXPECT_EQ(Archivos(), std::vector<std::string>{"pozos.geojson"});
    }
}

// A CSV file of a survey whose coordinate cells GDAL cannot read as numbers
// (marked degrees, empty cells, a decimal comma): those rows go untouched to
// the refused output and are named, the status is 1; every row keeps its
// coordinate columns as it gave them.
TEST_F(ProgramaCapa, FilasDeCsvSinNumerosSeRechazanIntactas)
{
    std::ofstream(Ruta("vertices.csv")) << "id,lon,lat,nombre\n"
                                           "V1,-70.5,-33.5,Renca\n"
                                           "V2,\"70°40'00\"\"W\",\"33°27'08\"\"S\",Cerro Blanco\n"
                                           "V3,,,sin medir\n"
                                           "V4,\"-70,6\",-33.6,coma\n"
                                           "V5, -71.25 ,-37.125,Chillán\n"
                                           // As typed: the seconds' marks unquoted.
                                           "V6,70°40'00\"W,33°27'08\"S,tipeado\n"
                                           "V7,-72.1,-36.6,Quillón\n";
    const Ejecucion corrida = Ejecutar("kestrova-capa --crs-origen EPSG:4248 2 vertices.csv sirgas.csv");
    EXPECT_EQ(corrida.Estado, 1) << corrida.Errores;
    EXPECT_TRUE(Dice(corrida, "FID 2: rechazada, las columnas «lon» y «lat» no dan un número cada una "
                                   "(«70°40'00\"W», «33°27'08\"S»)"));
    EXPECT_TRUE(Dice(corrida, "4 entidades rechazadas"));
    EXPECT_TRUE(Dice(corrida, "aviso: «vertices.csv», línea 7: la comilla (\") de «70°40'00\"W», en un campo "
                                   "sin comillas, se lee como parte de su texto"));
    const auto filas = [&](const char* nombre) {
        std::vector<std::string> celdas;
        GDALDatasetUniquePtr datos = Abrir(Ruta(nombre));
        for (auto& fila : *datos->GetLayer(0)) {
            celdas.push_back(std::string(fila->GetFieldAsString("id")) + "|" + fila->GetFieldAsString("lon") + "|" +
                             fila->GetFieldAsString("lat") + "|" + fila->GetFieldAsString("nombre") + "|" +
                             (fila->GetGeometryRef() != nullptr ? "punto" : "sin punto"));
        }
        return celdas;
    };
    EXPECT_EQ(filas("sirgas.csv"),
              (std::vector<std::string>{"V1|-70.5|-33.5|Renca|punto", "V5| -71.25 |-37.125|Chillán|punto",
                                        "V7|-72.1|-36.6|Quillón|punto"}));
    EXPECT_EQ(filas("sirgas-rechazados.csv"),
              (std::vector<std::string>{"V2|70°40'00\"W|33°27'08\"S|Cerro Blanco|sin punto", "V3|||sin medir|sin punto",
                                        "V4|-70,6|-33.6|coma|sin punto",
                                        "V6|70°40'00\"W|33°27'08\"S|tipeado|sin punto"}));

    // A CSV of WKT geometries: the column becomes the geometry, and leaves
    // the attributes.
    std::ofstream(Ruta("lineas.csv")) << "WKT,nombre\n\"LINESTRING (-70.5 -33.5,-70.6 -33.6)\",Canal\n";
    ASSERT_EQ(Ejecutar("kestrova-capa --crs-origen EPSG:4248 2 lineas.csv lineas.gpkg").Estado, 0);
    GDALDatasetUniquePtr lineas = Abrir(Ruta("lineas.gpkg"));
    EXPECT_EQ(lineas->GetLayer(0)->GetLayerDefn()->GetFieldIndex("WKT"), -1);
}

// Excel's CSV in es-CL: ";" between the columns, a decimal comma and "."
// between thousands. With --coma-decimal its points are those of the same
// file written with decimal points; without it every row is refused, with
// the hint of the option.
TEST_F(ProgramaCapa, LaComaDecimalDeUnCsvDeExcel)
{
    std::ofstream(Ruta("coma.csv")) << "Punto;Este;Norte\r\nPT-1;343118,04;6304871,22\r\n"
                                       "PT-2;345.093,459;6.297.582,109\r\nPT-3; 350000 ;6300000,5\r\n";
    std::ofstream(Ruta("punto.csv")) << "Punto,Este,Norte\nPT-1,343118.04,6304871.22\n"
                                        "PT-2,345093.459,6297582.109\nPT-3,350000,6300000.5\n";
    const std::string orden = "kestrova-capa --crs-origen EPSG:24879 psad56-sirgas ";
    ASSERT_EQ(Ejecutar(orden + "punto.csv punto.gpkg").Estado, 0);
    const Ejecucion coma = Ejecutar(orden + "--coma-decimal coma.csv coma.gpkg");
    ASSERT_EQ(coma.Estado, 0) << coma.Errores;
    const auto vertices = [&](const char* nombre) {
        std::vector<std::string> puntos;
        GDALDatasetUniquePtr datos = Abrir(Ruta(nombre));
        for (auto& fila : *datos->GetLayer(0)) {
            char* wkt = nullptr;
            fila->GetGeometryRef()->exportToWkt(&wkt);
            puntos.push_back(std::string(fila->GetFieldAsString("Punto")) + " " + wkt);
            CPLFree(wkt);
        }
        return puntos;
    };
    EXPECT_EQ(vertices("coma.gpkg"), vertices("punto.gpkg"));
    EXPECT_EQ(vertices("coma.gpkg").size(), 3U);

    const Ejecucion sin = Ejecutar(orden + "coma.csv sin.gpkg");
    EXPECT_EQ(sin.Estado, 1);
    EXPECT_TRUE(Dice(sin, "FID 1: rechazada, las columnas «Este» y «Norte» no dan un número cada una "
                          "(«343118,04», «6304871,22»); --coma-decimal lee la coma como separador decimal"));
    EXPECT_TRUE(Dice(sin, "3 entidades rechazadas"));

    // As in kestrova-lote, never with the comma between the columns.
    const Ejecucion comas = Ejecutar(orden + "--coma-decimal punto.csv comas.gpkg");
    EXPECT_EQ(comas.Estado, 2);
    EXPECT_TRUE(Dice(comas, "las columnas se separan con «,»: --coma-decimal necesita otro separador (tabulador o "
                            "«;»); no se escribió nada"));
    EXPECT_FALSE(fs::exists(Ruta("comas.gpkg")));

    // An en-US export's thousands are told as such, not as a decimal comma.
    std::ofstream(Ruta("miles.csv")) << "Punto,Este,Norte\nPT-1,\"343,118.04\",\"6,304,871.22\"\n";
    const Ejecucion miles = Ejecutar(orden + "miles.csv miles.gpkg");
    EXPECT_EQ(miles.Estado, 1);
    EXPECT_TRUE(Dice(miles, "(«343,118.04», «6,304,871.22») (sin separador de miles: 343118.04)\n"));
}

// A Shapefile cuts the names to ten characters: the note of a user's field
// named as the tool's own says the name the tool's field has there.
TEST_F(ProgramaCapa, UnShapefileDiceElNombreCortadoDeLosCamposPropios)
{
    std::ofstream(Ruta("predios.geojson"))
        << R"({"type":"FeatureCollection","crs":{"type":"name","properties":{"name":"urn:ogc:def:crs:EPSG::4248"}},)"
           R"("features":[{"type":"Feature","properties":{"rol":"123-4","KV_Aviso":"revisar deslinde","kv_bandas":7},)"
           R"("geometry":{"type":"Point","coordinates":[-70.5,-33.5]}}]})";
    const Ejecucion shp = Ejecutar("kestrova-capa 2 predios.geojson predios.shp");
    ASSERT_EQ(shp.Estado, 0) << shp.Errores;
    EXPECT_TRUE(Dice(shp, "aviso: en la capa «predios», el campo «kv_kv_bandas» se llama «kv_kv_band»: el formato shp "
                          "no admite ese nombre (guarda hasta 10 caracteres)"));
    EXPECT_TRUE(Dice(shp, "el campo «kv_kv_aviso» se llama «kv_kv_avis»"));
    GDALDatasetUniquePtr shapefile = Abrir(Ruta("predios.shp"));
    EXPECT_GE(shapefile->GetLayer(0)->GetLayerDefn()->GetFieldIndex("kv_kv_band"), 0);
}

// The output's format is the one its extension names, among those GDAL
// writes with their geometries; a spreadsheet, an unknown extension or none
// is refused with the list of formats, unless --formato names one.
TEST_F(ProgramaCapa, LaExtensionDeLaSalidaEligeElFormatoOSeRechaza)
{
    EscribirEntradasDeLosEjemplos(directorio_);
    struct Caso {
        const char* Orden;
        int Estado;
        const char* Salida;       // the file written, "" for none
        const char* Controlador;  // GDAL's driver that reads it back
        const char* Mensaje;      // a part of the standard error, "" for none
    };
    const Caso casos[] = {
        {"2 predios.shp predios.gml", 0, "predios.gml", "GML", ""},
        {"2 predios.shp predios.fgb", 0, "predios.fgb", "FlatGeobuf", ""},
        {"2 predios.shp predios.sqlite", 0, "predios.sqlite", "SQLite", ""},
        {"2 predios.shp predios.xlsx", 2, "", "", "termina en .xlsx, un formato que no guarda geometrías: termínela en "
                                                 ".gpkg, .shp, .geojson, .kml, .csv, .gml, .fgb o .sqlite"},
        {"2 predios.shp predios.dat", 2, "", "", "que no es de un formato que la herramienta escriba"},
        {"2 predios.shp predios", 2, "", "", "la SALIDA «predios» no tiene extensión: termínela en .gpkg"},
        {"--formato gpkg 2 predios.shp predios", 0, "predios", "GPKG", ""},
    };
    for (const Caso& caso : casos) {
        const Ejecucion corrida = Ejecutar(std::string("kestrova-capa ") + caso.Orden);
        EXPECT_EQ(corrida.Estado, caso.Estado) << caso.Orden << "\n" << corrida.Errores;
        EXPECT_NE(corrida.Errores.find(caso.Mensaje), std::string::npos) << caso.Orden << "\n" << corrida.Errores;
        if (caso.Salida[0] != '\0') {
            GDALDatasetUniquePtr datos = Abrir(Ruta(caso.Salida));
            ASSERT_TRUE(datos) << caso.Orden;
            EXPECT_STREQ(datos->GetDriver()->GetDescription(), caso.Controlador) << caso.Orden;
            EXPECT_EQ(datos->GetLayer(0)->GetFeatureCount(), 2) << caso.Orden;
        }
    }
    std::vector<std::string> archivos = Archivos();
    EXPECT_EQ(std::count_if(archivos.begin(), archivos.end(),
                            [](const std::string& archivo) { return archivo.find(".xlsx") != std::string::npos ||
                                                                    archivo.find(".dat") != std::string::npos; }),
              0);
}

// No file of an ENTRADA is written, whatever the options: an output whose
// files beside it (a CSV's .prj, a Shapefile's .dbf) are the input's, the
// input Shapefile inside a directory taken as ENTRADA, are refused naming
// the file, and the input stays as it was.
TEST_F(ProgramaCapa, NingunArchivoDeLaEntradaSeEscribe)
{
    EscribirEntradasDeLosEjemplos(directorio_);
    std::ofstream(Ruta("pozos.prj")) << "GEOGCS[\"WGS 84\",DATUM[\"WGS_1984\",SPHEROID[\"WGS 84\",6378137,298.257223563]],"
                                       "PRIMEM[\"Greenwich\",0],UNIT[\"degree\",0.0174532925199433]]";
    fs::create_directory(Ruta("capas"));
    EscribirCapa("capas/vias.shp", "ESRI Shapefile", "vias", 24879, {{"POINT (350000 6300000)"}}, wkbPoint);
    std::vector<std::pair<fs::path, std::string>> antes;
    for (const fs::path& archivo : fs::recursive_directory_iterator(directorio_)) {
        if (fs::is_regular_file(archivo)) {
            antes.emplace_back(archivo, Leer(archivo));
        }
    }
    struct Caso {
        const char* Orden;
        const char* Mensaje;
    };
    const Caso casos[] = {
        {"psad56-sirgas predios.shp predios.csv", "la SALIDA «predios.csv» escribiría «predios.prj»"},
        {"--sobrescribir psad56-sirgas predios.shp predios.csv", "la SALIDA «predios.csv» escribiría «predios.prj»"},
        {"--sobrescribir --crs-origen 4326 0 pozos.csv pozos.shp", "la SALIDA «pozos.shp» escribiría «pozos.prj»"},
        {"--sobrescribir --capa vias psad56-sirgas capas capas/vias.csv", "escribiría «capas/vias.prj»"},
    };
    for (const Caso& caso : casos) {
        const Ejecucion corrida = Ejecutar(std::string("kestrova-capa ") + caso.Orden);
        EXPECT_EQ(corrida.Estado, 2) << caso.Orden;
        EXPECT_TRUE(Dice(corrida, std::string(caso.Mensaje) + ", que es de la ENTRADA: elija otro nombre"))
            << caso.Orden;
    }
    for (const auto& [archivo, contenido] : antes) {
        EXPECT_EQ(Leer(archivo), contenido) << archivo;
    }
    for (const char* ajeno : {"predios.csv", "predios.csvt", "pozos.shp", "pozos.dbf", "capas/vias.csv"}) {
        EXPECT_FALSE(fs::exists(Ruta(ajeno))) << ajeno;
    }
}

// The .prj files offices send: PSAD-56 UTM 19S as GDAL writes the PROJ
// definition with the translations of EPSG:1201 (an ESRI definition on an
// unnamed datum that carries them in its name), and ESRI's SIRGAS of 1995.
// Both are recognized, with a note for the first; --crs-origen overrides a
// declared system, with a note.
TEST_F(ProgramaCapa, LosSistemasDeclaradosQueUsanLasOficinas)
{
    const std::vector<EntidadPrueba> predios{
        {"POLYGON ((350000 6300000, 350000 6301000, 351000 6301000, 351000 6300000, 350000 6300000))", "Renca"}};
    EscribirCapa(Ruta("epsg.shp"), "ESRI Shapefile", "epsg", 24879, predios, wkbPolygon);
    OGRSpatialReference towgs84;
    ASSERT_EQ(towgs84.importFromProj4("+proj=utm +zone=19 +south +ellps=intl +towgs84=-288,175,-376 +units=m"),
              OGRERR_NONE);
    char* wkt = nullptr;
    const char* const esri[] = {"FORMAT=WKT1_ESRI", nullptr};
    ASSERT_EQ(towgs84.exportToWkt(&wkt, esri), OGRERR_NONE);
    const std::string prjPsad(wkt);
    CPLFree(wkt);
    ASSERT_NE(prjPsad.find("_using_towgs84_-288_175_-376"), std::string::npos) << prjPsad;
    const std::string prjSirgas =
        R"(PROJCS["SIRGAS_UTM_Zone_19S",GEOGCS["GCS_SIRGAS",DATUM["D_SIRGAS",SPHEROID["GRS_1980",6378137.0,)"
        R"(298.257222101]],PRIMEM["Greenwich",0.0],UNIT["Degree",0.0174532925199433]],)"
        R"(PROJECTION["Transverse_Mercator"],PARAMETER["False_Easting",500000.0],)"
        R"(PARAMETER["False_Northing",10000000.0],PARAMETER["Central_Meridian",-69.0],)"
        R"(PARAMETER["Scale_Factor",0.9996],PARAMETER["Latitude_Of_Origin",0.0],UNIT["Meter",1.0]])";
    for (const auto& [nombre, prj] : {std::pair{"psad", prjPsad}, std::pair{"sirgas", prjSirgas}}) {
        for (const char* extension : {".shp", ".shx", ".dbf"}) {
            fs::copy_file(Ruta(std::string("epsg") + extension), Ruta(nombre + std::string(extension)));
        }
        std::ofstream(Ruta(nombre + std::string(".prj"))) << prj;
    }
    const auto vertices = [&](const char* salida) {
        GDALDatasetUniquePtr datos = Abrir(Ruta(salida));
        OGRFeatureUniquePtr entidad(datos->GetLayer(0)->GetNextFeature());
        return entidad && entidad->GetGeometryRef() ? VerticesDe(*entidad->GetGeometryRef()) : std::vector<Vertice>{};
    };
    const Ejecucion epsg = Ejecutar("kestrova-capa 2 epsg.shp epsg.gpkg");
    ASSERT_EQ(epsg.Estado, 0) << epsg.Errores;
    const Ejecucion psad = Ejecutar("kestrova-capa 2 psad.shp psad.gpkg");
    ASSERT_EQ(psad.Estado, 0) << psad.Errores;
    EXPECT_TRUE(Dice(psad, "aviso: la capa «psad» declara un sistema sin nombre (+proj=utm +zone=19 +south "
                                "+ellps=intl"));
    EXPECT_TRUE(Dice(psad, "se toma por EPSG:24879 (PSAD-56) por su elipsoide y sus traslaciones a WGS 84, las "
                                "de EPSG:1201"));
    // The same figures as from the layer on EPSG:24879, bit for bit.
    const std::vector<Vertice> esperados = vertices("epsg.gpkg");
    const auto comoEpsg = [&](const char* salida) {
        const std::vector<Vertice> obtenidos = vertices(salida);
        ASSERT_EQ(obtenidos.size(), esperados.size()) << salida;
        for (std::size_t i = 0; i < esperados.size(); ++i) {
            EXPECT_EQ(obtenidos[i].X, esperados[i].X) << salida;
            EXPECT_EQ(obtenidos[i].Y, esperados[i].Y) << salida;
        }
    };
    comoEpsg("psad.gpkg");
    const Ejecucion sirgas = Ejecutar("kestrova-capa sirgas-psad56 sirgas.shp sirgas.gpkg");
    EXPECT_EQ(sirgas.Estado, 0) << sirgas.Errores;
    // The user knows better than the file.
    const Ejecucion forzada = Ejecutar("kestrova-capa --crs-origen EPSG:24879 2 sirgas.shp forzada.gpkg");
    EXPECT_EQ(forzada.Estado, 0) << forzada.Errores;
    EXPECT_TRUE(Dice(forzada, "aviso: la capa «sirgas» declara SIRGAS 1995 / UTM zone 19S (EPSG:31994), de "
                                   "SIRGAS, y se transforma desde EPSG:24879, el de --crs-origen"));
    comoEpsg("forzada.gpkg");
}

// A layer on another datum is refused naming its system as a user knows it:
// an ESRI .prj without a name by its definition, and a layer that is WGS 84
// by its format's rule (a GeoJSON without "crs", a KML) with the option that
// names the datum of its data.
TEST_F(ProgramaCapa, UnSistemaAjenoSeNombraComoLoConoceElUsuario)
{
    EscribirCapa(Ruta("clarke.shp"), "ESRI Shapefile", "clarke", 0, {{"POINT (-70.5 -33.5)"}}, wkbPoint);
    std::ofstream(Ruta("clarke.prj")) << R"(GEOGCS["GCS_unknown",DATUM["D_unknown",SPHEROID["Clarke_1866",)"
                                         R"(6378206.4,294.9786982]],PRIMEM["Greenwich",0.0],)"
                                         R"(UNIT["Degree",0.0174532925199433]])";
    std::ofstream(Ruta("pozos.geojson")) << R"({"type":"FeatureCollection","features":[{"type":"Feature",)"
                                            R"("properties":{},"geometry":{"type":"Point","coordinates":[-70.5,-33.5]}}]})";
    struct Caso {
        const char* Orden;
        const char* Mensaje;
    };
    const Caso casos[] = {
        {"psad56-sirgas clarke.shp s.gpkg",
         "la capa «clarke» está en un sistema sin nombre (+proj=longlat +ellps=clrk66 +no_defs); el sentido"},
        {"psad56-sirgas pozos.geojson s.gpkg",
         "la capa «pozos» está en WGS 84 (EPSG:4326), de SIRGAS; el sentido psad56-sirgas transforma capas de PSAD-56 "
         "(EPSG:4248, EPSG:24878 o EPSG:24879), o indique el de sus datos con --crs-origen; no se escribió nada"},
    };
    for (const Caso& caso : casos) {
        const Ejecucion corrida = Ejecutar(std::string("kestrova-capa ") + caso.Orden);
        EXPECT_EQ(corrida.Estado, 2) << caso.Orden;
        EXPECT_TRUE(Dice(corrida, caso.Mensaje)) << caso.Orden;
    }
}

// A municipal Shapefile of Latin-1 texts whose .dbf declares no code page (no
// .cpg, language driver id 0): read as Windows-1252 with a note that names
// SHAPE_ENCODING, written as UTF-8; what the file or the user declares is
// honoured, without the note.
TEST_F(ProgramaCapa, UnDbfSinCodificacionSeLeeComoWindows1252)
{
    const std::vector<EntidadPrueba> comunas{{"POINT (-70.6 -33.45)", "Ñuñoa"}, {"POINT (-70.55 -33.48)", "Peñalolén"}};
    struct Caso {
        const char* Nombre;
        const char* Cpg;  // the .cpg beside the .dbf, nullptr for none
        char IdIdioma;    // the .dbf's language driver id
        const char* Entorno;
        bool Aviso;
    };
    const Caso casos[] = {
        {"sin_codificacion", nullptr, 0, "", true},
        {"de_usuario", nullptr, 0, "SHAPE_ENCODING=ISO-8859-1 ", false},
        {"con_cpg", "1252", 0, "", false},
        {"con_id", nullptr, 0x57, "", false},  // ANSI, Windows-1252
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.Nombre);
        const std::string nombre = caso.Nombre;
        EscribirCapa(Ruta(nombre + ".shp"), "ESRI Shapefile", nombre, 4248, comunas, wkbPoint, {"ENCODING=ISO-8859-1"});
        fs::remove(Ruta(nombre + ".cpg"));
        if (caso.Cpg != nullptr) {
            std::ofstream(Ruta(nombre + ".cpg")) << caso.Cpg;
        }
        {
            std::fstream dbf(Ruta(nombre + ".dbf"), std::ios::in | std::ios::out | std::ios::binary);
            dbf.seekp(29);
            dbf.put(caso.IdIdioma);
        }
        const Ejecucion corrida =
            Ejecutar(std::string(caso.Entorno) + "kestrova-capa 2 " + nombre + ".shp " + nombre + ".gpkg");
        ASSERT_EQ(corrida.Estado, 0) << corrida.Errores;
        EXPECT_EQ(corrida.Errores.find("se leen como Windows-1252; si es otra, indíquela con la variable "
                                       "SHAPE_ENCODING") != std::string::npos,
                  caso.Aviso)
            << corrida.Errores;
        GDALDatasetUniquePtr datos = Abrir(Ruta(nombre + ".gpkg"));
        std::vector<std::string> textos;
        for (auto& entidad : *datos->GetLayer(0)) {
            textos.emplace_back(entidad->GetFieldAsString("nombre"));
        }
        EXPECT_EQ(textos, (std::vector<std::string>{"Ñuñoa", "Peñalolén"}));
    }
}

// What an output format cannot hold is told once per layer and field, naming
// what is lost: a Shapefile's dates without their time and its names of ten
// characters, GeoJSON's geometries without their measures.
TEST_F(ProgramaCapa, LoQueElFormatoNoGuardaSeAvisa)
{
    {
        GDALDatasetUniquePtr datos(GetGDALDriverManager()->GetDriverByName("GPKG")->Create(
            Ruta("mediciones.gpkg").c_str(), 0, 0, 0, GDT_Unknown, nullptr));
        OGRSpatialReference srs;
        srs.importFromEPSG(24879);
        OGRLayer* capa = datos->CreateLayer("ejes", &srs, wkbLineStringM, nullptr);
        OGRFieldDefn revision("revision", OFTDateTime);
        OGRFieldDefn largo("nombre_del_camino", OFTString);
        OGRFieldDefn caudal("caudal", OFTReal);
        ASSERT_EQ(capa->CreateField(&revision), OGRERR_NONE);
        ASSERT_EQ(capa->CreateField(&largo), OGRERR_NONE);
        ASSERT_EQ(capa->CreateField(&caudal), OGRERR_NONE);
        for (int i = 0; i < 3; ++i) {
            OGRFeatureUniquePtr eje(OGRFeature::CreateFeature(capa->GetLayerDefn()));
            OGRGeometry* linea = nullptr;
            const std::string wkt = "LINESTRING M (350000 " + std::to_string(6300000 + i * 100) + " 0, 350500 " +
                                    std::to_string(6300400 + i * 100) + " 640.3)";
            ASSERT_EQ(OGRGeometryFactory::createFromWkt(wkt.c_str(), nullptr, &linea), OGRERR_NONE);
            eje->SetGeometryDirectly(linea);
            eje->SetField("revision", 2024, 12, 31, 23, 59, 58.0f, 100);
            eje->SetField("nombre_del_camino", i == 2 ? ("Ruta G-21, " + std::string(300, 'x')).c_str() : "Ruta G-21");
            eje->SetField("caudal", i == 1 ? 1e30 : 12.5);
            ASSERT_EQ(capa->CreateFeature(eje.get()), OGRERR_NONE);
        }
    }
    const auto veces = [](const std::string& texto, const std::string& parte) {
        std::size_t cuantas = 0;
        for (std::size_t en = texto.find(parte); en != std::string::npos; en = texto.find(parte, en + 1)) {
            ++cuantas;
        }
        return cuantas;
    };
    const Ejecucion shp = Ejecutar("kestrova-capa 2 mediciones.gpkg ejes.shp");
    ASSERT_EQ(shp.Estado, 0) << shp.Errores;
    EXPECT_EQ(veces(shp.Errores, "aviso: en la capa «ejes», el campo «revision» pierde la hora de sus fechas: el "
                                 "formato shp guarda solo la fecha\n"),
              1u)
        << shp.Errores;
    EXPECT_EQ(veces(shp.Errores, "aviso: en la capa «ejes», el campo «nombre_del_camino» se llama «nombre_del»: el "
                                 "formato shp no admite ese nombre"),
              1u)
        << shp.Errores;
    EXPECT_EQ(veces(shp.Errores, "medidas (M)"), 0u) << shp.Errores;
    EXPECT_EQ(veces(shp.Errores, "aviso de GDAL en la capa «ejes»: el valor «Ruta G-21, xxxxxxxxxxxxxxxxxxxxxxxxxxxxx…» "
                                 "del campo «nombre_del» se cortó a 254 caracteres"),
              1u)
        << shp.Errores;
    EXPECT_EQ(veces(shp.Errores, "aviso de GDAL en la capa «ejes»: el número 1.00000000000000002e+30 del campo «caudal» "
                                 "no cabe en el ancho de su columna del .dbf: se escribió cortado a ese ancho"),
              1u)
        << shp.Errores;
    EXPECT_EQ(veces(shp.Errores, "not successfully written"), 0u) << shp.Errores;
    const Ejecucion geojson = Ejecutar("kestrova-capa 2 mediciones.gpkg ejes.geojson");
    ASSERT_EQ(geojson.Estado, 0) << geojson.Errores;
    EXPECT_EQ(veces(geojson.Errores, "aviso: en la capa «ejes», las medidas (M) de las geometrías se pierden: el "
                                     "formato geojson no las guarda\n"),
              1u)
        << geojson.Errores;
    EXPECT_EQ(veces(geojson.Errores, "aviso"), 1u) << geojson.Errores;

    // FlatGeobuf's dates carry a time: a Date comes back a DateTime.
    EscribirCapa("visitas.gpkg", "GPKG", "visitas", 4248, {{"POINT (-70.5 -33.5)"}}, wkbPoint);
    {
        GDALDatasetUniquePtr datos(GDALDataset::Open(Ruta("visitas.gpkg").c_str(), GDAL_OF_VECTOR | GDAL_OF_UPDATE));
        OGRFieldDefn dia("dia", OFTDate);
        ASSERT_EQ(datos->GetLayer(0)->CreateField(&dia), OGRERR_NONE);
    }
    const Ejecucion fgb = Ejecutar("kestrova-capa 2 visitas.gpkg visitas.fgb");
    ASSERT_EQ(fgb.Estado, 0) << fgb.Errores;
    EXPECT_TRUE(Dice(fgb, "aviso: en la capa «visitas», el campo «dia» de tipo Date se guarda como DateTime: el "
                          "formato fgb no tiene ese tipo"));
}

// What the system or GDAL says in English comes out in Spanish: an output
// that is a directory, a missing directory, an input directory without
// layers, a system without a name; nothing is written.
TEST_F(ProgramaCapa, LosErroresDelSistemaEnCastellano)
{
    EscribirEntradasDeLosEjemplos(directorio_);
    fs::create_directory(Ruta("carpeta.gpkg"));
    fs::create_directory(Ruta("vacia"));
    OGRSpatialReference huso20;
    ASSERT_EQ(huso20.importFromProj4("+proj=utm +zone=20 +south +ellps=intl +units=m"), OGRERR_NONE);
    char* wkt = nullptr;
    const char* const esri[] = {"FORMAT=WKT1_ESRI", nullptr};
    ASSERT_EQ(huso20.exportToWkt(&wkt, esri), OGRERR_NONE);
    for (const char* extension : {".shp", ".shx", ".dbf"}) {
        fs::copy_file(Ruta(std::string("predios") + extension), Ruta(std::string("huso20") + extension));
    }
    std::ofstream(Ruta("huso20.prj")) << wkt;
    CPLFree(wkt);
    const std::vector<std::string> antes = Archivos();
    struct Caso {
        const char* Orden;
        const char* Mensaje;
    };
    const Caso casos[] = {
        {"--sobrescribir 2 predios.shp carpeta.gpkg", "la SALIDA «carpeta.gpkg» es un directorio: nombre un archivo"},
        {"2 predios.shp no/hay/tal.gpkg", "no existe el directorio «no/hay» de la SALIDA"},
        {"2 predios.shp pozos.csv/salida.geojson", "«pozos.csv», donde iría la SALIDA, no es un directorio"},
        {"2 vacia salida.gpkg", "la ENTRADA «vacia» es un directorio sin capas que GDAL conozca"},
        {"2 pozos.csv/nada salida.gpkg", "no existe la ENTRADA «pozos.csv/nada»"},
        {"2 huso20.shp salida.gpkg", "la capa «huso20» está en un sistema sin nombre (+proj=utm +zone=20 +south "
                                     "+ellps=intl"},
    };
    for (const Caso& caso : casos) {
        const Ejecucion corrida = Ejecutar(std::string("kestrova-capa ") + caso.Orden);
        EXPECT_EQ(corrida.Estado, 2) << caso.Orden;
        EXPECT_NE(corrida.Errores.find(caso.Mensaje), std::string::npos) << caso.Orden << "\n" << corrida.Errores;
        for (const char* ingles : {"Is a directory", "unknown", "GDAL:", "No such file", "not recognized"}) {
            EXPECT_EQ(corrida.Errores.find(ingles), std::string::npos) << caso.Orden << "\n" << corrida.Errores;
        }
    }
    EXPECT_EQ(Archivos(), antes);
    // /proc takes no new file even where its permissions say it would (root):
    // the directory is named, never "no existe".
    for (const char* salida : {"/proc/kestrova.gpkg", "/proc/kestrova.shp"}) {
        const Ejecucion corrida = Ejecutar(std::string("kestrova-capa 2 predios.shp ") + salida);
        EXPECT_EQ(corrida.Estado, 2) << salida;
        EXPECT_TRUE(Dice(corrida, "el directorio «/proc»")) << salida;
        EXPECT_EQ(corrida.Errores.find("no existe"), std::string::npos) << corrida.Errores;
    }
}

// SQLite's and the C library's texts of a disk's faults, as GDAL passes them
// on, become the cause in the tool's words.
TEST(ErroresGdal, LasFallasDelDiscoEnCastellano)
{
    struct Caso {
        const char* Gdal;
        const char* Causa;
    };
    const Caso casos[] = {
        {"sqlite3_exec(COMMIT) failed: attempt to write a readonly database",
         "el archivo o el disco son de solo lectura"},
        {"sqlite3_exec(COMMIT) failed: database or disk is full", "el disco está lleno"},
        {"sqlite3_open(/x/.a.gpkg) failed: unable to open database file", "no se puede abrir ni crear el archivo"},
        {"Failed to create file x.shp: Read-only file system", "el sistema de archivos es de solo lectura"},
        {"Failed to create file x.shp: Permission denied", "permiso denegado"},
    };
    for (const Caso& caso : casos) {
        CapturaErroresGdal captura;
        CPLError(CE_Failure, CPLE_AppDefined, "%s", caso.Gdal);
        EXPECT_EQ(captura.ConDetalle("no se puede escribir en «a.gpkg»"),
                  std::string("no se puede escribir en «a.gpkg»: ") + caso.Causa)
            << caso.Gdal;
    }
}

// Only a quote inside an unquoted field is escaped; quoted fields, doubled
// quotes and line breaks inside quotes are RFC 4180's and stay as written.
TEST(EntradaCsv, SoloLasComillasSueltasSeEscapan)
{
    struct Caso {
        const char* Texto;
        const char* Reparado;  // nullptr: nothing to repair
        std::size_t Linea;
    };
    const Caso casos[] = {
        {"id,lon\n1,\"70°40'00\"\"W\"\n", nullptr, 0},
        {"id,nota\n1,\"dos\nlíneas\"\n2,x\n", nullptr, 0},
        {"id,lon,lat\n1,70°40'00\"W,33\n", "id,lon,lat\n1,\"70°40'00\"\"W\",33\n", 2},
        {"id;lon\r\n1;5\"\r\n2;\"a;b\"\r\n", "id;lon\r\n1;\"5\"\"\"\r\n2;\"a;b\"\r\n", 2},
        {"id,nota\n1,\"dos\nlíneas\"\n2,8\"\n", "id,nota\n1,\"dos\nlíneas\"\n2,\"8\"\"\"\n", 4},
    };
    for (const Caso& caso : casos) {
        const std::optional<CsvReparado> reparado = RepararComillas(caso.Texto);
        ASSERT_EQ(reparado.has_value(), caso.Reparado != nullptr) << caso.Texto;
        if (reparado) {
            EXPECT_EQ(reparado->Texto, caso.Reparado);
            EXPECT_EQ(reparado->Linea, caso.Linea) << caso.Texto;
        }
    }
}

// A CSV layer of Latin-1 texts, as Excel writes it here: its names and texts
// come out in UTF-8, read as Windows-1252, with a note.
TEST_F(ProgramaCapa, UnCsvEnLatin1SaleEnUtf8)
{
    std::ofstream(Ruta("comunas.csv"), std::ios::binary) << "V\xe9rtice,lon,lat\n\xd1u\xf1oa,-70.6,-33.45\n"
                                                            "Pe\xf1" "alol\xe9n,-70.55,-33.48\n";
    const Ejecucion corrida = Ejecutar("kestrova-capa --crs-origen EPSG:4248 2 comunas.csv comunas.gpkg");
    ASSERT_EQ(corrida.Estado, 0) << corrida.Errores;
    EXPECT_TRUE(Dice(corrida, "aviso: en la capa «comunas», el nombre de campo «Vértice» no venía en UTF-8 y se lee "
                              "como Windows-1252"));
    EXPECT_TRUE(Dice(corrida, "aviso: en la capa «comunas», textos que no son UTF-8 (el campo «Vértice»: «Ñuñoa») se "
                              "leen como Windows-1252"));
    GDALDatasetUniquePtr datos = Abrir(Ruta("comunas.gpkg"));
    std::vector<std::string> textos;
    for (auto& entidad : *datos->GetLayer(0)) {
        textos.emplace_back(entidad->GetFieldAsString("Vértice"));
    }
    EXPECT_EQ(textos, (std::vector<std::string>{"Ñuñoa", "Peñalolén"}));
}

}  // namespace
}  // namespace kestrova::prueba
