// The grids as three readers apply them: PROJ (hgridshift, with the GeoTIFF
// the build made and with the NTv2 file), proj4js from npm (NTv2), and the
// tests' own strict NTv2 reader (a point within a sub-grid's nodes). Every
// reader gives every point 1 cm or more from a limit the road's shift within
// 1 mm, and refuses there exactly what the road refuses; within 1 cm of a
// limit between two bands it refuses nothing that the road takes (no gap)
// and gives one of the two bands' shifts. Within 1 cm of the grid's outer
// limits nothing is asked of proj4js and the strict reader (PROJ's exact
// behaviour there is RejillaEnProj's).
#include "ApoyoRejilla.h"
#include "LectorNtv2.h"
#include "PuntoTransformado.h"
#include "TuberiaRejilla.h"

#include <proj.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>

namespace kestrova::prueba {
namespace {

constexpr double kEste = 66.0;
constexpr double kOeste = 76.0;
constexpr double kToleranciaLectorMm = 1.0;
constexpr double kCercaM = 0.01;  // a point nearer a limit than this is "at" the limit

// The limits of a direction: the band limits between two bands, and the
// outer ones (the first band's north, the last band's south, the meridians).
struct Limites {
    std::vector<double> Interiores;  // degrees south
    std::vector<double> Exteriores;  // degrees south
};

Limites LimitesDe(SentidoTransformacion Sentido)
{
    const auto bandas = BandasTraslacion(Sentido);
    Limites l;
    for (std::size_t i = 1; i < bandas.size(); ++i) {
        l.Interiores.push_back(bandas[i].Desde);
    }
    l.Exteriores = {bandas.front().Desde, bandas.back().Hasta};
    return l;
}

// Metres from the position to the nearest inner and outer limit.
struct Cercania {
    double Interior;
    double Exterior;
};

Cercania CercaniaDe(const Limites& limites, const Posicion& p)
{
    Cercania c{1e9, 1e9};
    for (const double l : limites.Interiores) {
        c.Interior = std::min(c.Interior, std::fabs(-p.Latitud - l) * 110900.0);
    }
    for (const double l : limites.Exteriores) {
        c.Exterior = std::min(c.Exterior, std::fabs(-p.Latitud - l) * 110900.0);
    }
    for (const double m : {kEste, kOeste}) {
        c.Exterior = std::min(c.Exterior, std::fabs(-p.Longitud - m) * 111320.0 * std::cos(p.Latitud * M_PI / 180));
    }
    return c;
}

// Random points of every band, and points on, beside and across every limit
// (0, 1e-9 degrees, 1 mm, 5 mm, 1 cm, 2 cm, 1 m, 20 m either side), the
// latitude limits at meridians beside 66 and 76 W as well as inside.
std::vector<Posicion> PosicionesDeLectores(SentidoTransformacion Sentido)
{
    std::vector<Posicion> posiciones = PosicionesDePrueba(Sentido, 300);
    const double metros[] = {0.0, 1.109e-4, -1.109e-4, 1e-3, -1e-3, 5e-3, -5e-3, 1e-2, -1e-2,
                             2e-2, -2e-2, 1.0, -1.0, 20.0, -20.0};
    const Limites limites = LimitesDe(Sentido);
    std::vector<double> latitudes = limites.Interiores;
    latitudes.insert(latitudes.end(), limites.Exteriores.begin(), limites.Exteriores.end());
    for (const double limite : latitudes) {
        std::vector<double> longitudes{68.5, 71.25};
        for (const double d : {1e-2, 1.0, 20.0}) {
            longitudes.push_back(kEste + GradosLongitud(d, -limite));
            longitudes.push_back(kOeste - GradosLongitud(d, -limite));
        }
        for (const double longitud : longitudes) {
            for (const double m : metros) {
                posiciones.push_back({-limite + GradosLatitud(m), -longitud});
            }
        }
        // The meridians beside the limit.
        for (const double m : metros) {
            for (const double d : {1e-2, 1.0, -1e-2, -1.0}) {
                posiciones.push_back({-limite + GradosLatitud(d), -kEste + GradosLongitud(m, -limite)});
                posiciones.push_back({-limite + GradosLatitud(d), -kOeste + GradosLongitud(m, -limite)});
            }
        }
    }
    return posiciones;
}

// A reader: the shifted positions of the points, none where it refuses;
// `Excepcion` marks the points where it threw instead.
struct Lectura {
    std::vector<std::optional<Posicion>> Dadas;
    std::vector<bool> Excepcion;
};

Lectura LeerConProj(const std::string& Rejilla, const std::vector<Posicion>& Puntos)
{
    Lectura l;
    PJ_CONTEXT* contexto = proj_context_create();
    proj_context_set_enable_network(contexto, 0);
    PJ* tuberia = proj_create(contexto, ("+proj=hgridshift +grids=" + Rejilla).c_str());
    EXPECT_NE(tuberia, nullptr) << Rejilla;
    for (const Posicion& p : Puntos) {
        PJ_COORD c = proj_coord(proj_torad(p.Longitud), proj_torad(p.Latitud), 0, 0);
        c = proj_trans(tuberia, PJ_FWD, c);
        if (std::isfinite(c.lp.lam) && c.lp.lam != HUGE_VAL) {
            l.Dadas.push_back(Posicion{proj_todeg(c.lp.phi), proj_todeg(c.lp.lam)});
        } else {
            l.Dadas.emplace_back();
        }
        l.Excepcion.push_back(false);
    }
    proj_destroy(tuberia);
    proj_context_destroy(contexto);
    return l;
}

Lectura LeerConLectorEstricto(const fs::path& Rejilla, const std::vector<Posicion>& Puntos)
{
    const LectorNtv2 lector(Rejilla);
    Lectura l;
    for (const Posicion& p : Puntos) {
        const auto r = lector.Aplicar(p.Latitud, p.Longitud);
        l.Dadas.push_back(r ? std::optional<Posicion>(Posicion{r->Latitud, r->Longitud}) : std::nullopt);
        l.Excepcion.push_back(false);
    }
    return l;
}

// proj4js in its own directory of the build (npm install proj4 there).
std::optional<fs::path> Proj4js()
{
    const fs::path directorio = fs::path(KESTROVA_REJILLA_DATOS).parent_path() / "proj4js";
    if (!fs::exists(directorio / "node_modules/proj4/package.json")) {
        fs::create_directories(directorio);
        // Once for the tests that run at the same time.
        Ejecutar("flock instalando npm install --no-audit --no-fund --prefix . proj4@2.23.0", directorio);
    }
    if (!fs::exists(directorio / "node_modules/proj4/package.json")) {
        return std::nullopt;
    }
    return directorio;
}

Lectura LeerConProj4js(const fs::path& Instalado, const fs::path& Rejilla, const std::vector<Posicion>& Puntos)
{
    const fs::path directorio = Rejilla.parent_path();
    {
        std::ofstream entrada(directorio / "puntos.txt");
        entrada.precision(17);
        for (const Posicion& p : Puntos) {
            entrada << p.Longitud << ' ' << p.Latitud << '\n';
        }
    }
    const Ejecucion e = Ejecutar("node '" + std::string(KESTROVA_PROJ4JS_GUION) + "' '" + Rejilla.string() + "' '" +
                                     Instalado.string() + "' < puntos.txt > lecturas.txt",
                                 directorio);
    EXPECT_EQ(e.Estado, 0) << e.Errores;
    std::ifstream salida(directorio / "lecturas.txt");
    Lectura l;
    std::string linea;
    while (std::getline(salida, linea)) {
        if (linea == "rechazado" || linea == "excepcion") {
            l.Dadas.emplace_back();
            l.Excepcion.push_back(linea == "excepcion");
        } else {
            std::istringstream campos(linea);
            Posicion p;
            campos >> p.Longitud >> p.Latitud;
            l.Dadas.push_back(p);
            l.Excepcion.push_back(false);
        }
    }
    return l;
}

enum class Lector { ProjGeoTiff, ProjNtv2, Proj4js, Estricto };

struct CasoLector {
    SentidoTransformacion Sentido;
    Lector Cual;
};

std::string NombreCaso(const ::testing::TestParamInfo<CasoLector>& info)
{
    std::string nombre(DatosDeSentido(info.param.Sentido).Nombre);
    for (char& c : nombre) {
        c = c == '-' ? '_' : c;
    }
    const char* lectores[] = {"proj_tif", "proj_gsb", "proj4js", "estricto"};
    return nombre + "_" + lectores[static_cast<int>(info.param.Cual)];
}

class RejillaEnLectores : public ::testing::TestWithParam<CasoLector> {};

TEST_P(RejillaEnLectores, DanLaBandaDelCaminoSinHuecos)
{
    const CasoLector caso = GetParam();
    const std::string sentido(DatosDeSentido(caso.Sentido).Nombre);
    const std::vector<Posicion> puntos = PosicionesDeLectores(caso.Sentido);
    const fs::path directorio = DirectorioDeLaPrueba();
    const fs::path gsb = directorio / "rejilla.gsb";
    if (caso.Cual != Lector::ProjGeoTiff) {
        const Ejecucion escrita = Ejecutar("kestrova-rejilla " + sentido + " rejilla.gsb", directorio);
        ASSERT_EQ(escrita.Estado, 0) << escrita.Errores;
    }
    Lectura lectura;
    switch (caso.Cual) {
    case Lector::ProjGeoTiff:
        lectura = LeerConProj(NombreRejillaInstalada(caso.Sentido), puntos);
        break;
    case Lector::ProjNtv2:
        lectura = LeerConProj(gsb.string(), puntos);
        break;
    case Lector::Proj4js: {
        const std::optional<fs::path> instalado = Proj4js();
        if (!instalado || std::system("command -v node >/dev/null 2>&1") != 0) {
            GTEST_SKIP() << "sin node o sin proj4 de npm";
        }
        lectura = LeerConProj4js(*instalado, gsb, puntos);
        break;
    }
    case Lector::Estricto:
        lectura = LeerConLectorEstricto(gsb, puntos);
        break;
    }
    ASSERT_EQ(lectura.Dadas.size(), puntos.size());

    const Limites limites = LimitesDe(caso.Sentido);
    double mayor = 0.0;
    int excepciones = 0;
    int otraBanda = 0;
    for (std::size_t i = 0; i < puntos.size(); ++i) {
        const Posicion& p = puntos[i];
        const std::optional<Posicion> camino = PosicionDelCamino(caso.Sentido, p);
        const std::optional<Posicion>& dada = lectura.Dadas[i];
        const Cercania cerca = CercaniaDe(limites, p);
        std::ostringstream punto;
        punto.precision(17);
        punto << p.Latitud << ' ' << p.Longitud << " (a " << std::min(cerca.Interior, cerca.Exterior)
              << " m de un límite)";
        if (lectura.Excepcion[i]) {
            ++excepciones;
            // proj4js reads past a sub-grid's last row: only within 1 cm of
            // a limit, past a row of nodes that stands there.
            EXPECT_LT(std::min(cerca.Interior, cerca.Exterior), kCercaM) << punto.str() << ": excepción";
            continue;
        }
        if (cerca.Exterior < kCercaM) {
            continue;
        }
        if (cerca.Interior >= kCercaM) {
            ASSERT_EQ(dada.has_value(), camino.has_value())
                << punto.str() << (dada ? ": desplaza un punto que el camino rechaza" : ": rechaza un punto del camino");
            if (camino) {
                const double diferencia = DistanciaMm(*camino, *dada);
                ASSERT_LE(diferencia, kToleranciaLectorMm) << punto.str();
                mayor = std::max(mayor, diferencia);
            }
            continue;
        }
        // At a limit between two bands: taken, with one band's shift or the
        // other's (the road's 2 cm across the limit, moved back to the point).
        if (!camino) {
            continue;
        }
        ASSERT_TRUE(dada) << punto.str() << ": un hueco en el límite";
        if (DistanciaMm(*camino, *dada) > kToleranciaLectorMm) {
            double limite = limites.Interiores.front();
            for (const double l : limites.Interiores) {
                limite = std::fabs(-p.Latitud - l) < std::fabs(-p.Latitud - limite) ? l : limite;
            }
            const double lado = -p.Latitud < limite ? 1 : -1;  // +1: north of the limit
            const Posicion otra{p.Latitud - lado * GradosLatitud(0.02), p.Longitud};
            const std::optional<Posicion> caminoOtra = PosicionDelCamino(caso.Sentido, otra);
            ASSERT_TRUE(caminoOtra) << punto.str();
            const Posicion movida{caminoOtra->Latitud + (p.Latitud - otra.Latitud),
                                  caminoOtra->Longitud + (p.Longitud - otra.Longitud)};
            ASSERT_LE(DistanciaMm(movida, *dada), kToleranciaLectorMm)
                << punto.str() << ": ni la traslación de una banda ni la de la otra";
            ++otraBanda;
        }
    }
    std::cout << "  diferencia mayor con el camino a 1 cm o más de un límite: " << mayor
              << " mm; la otra banda a menos de 1 cm de un límite: " << otraBanda
              << " puntos; excepciones (proj4js lee tras su última fila): " << excepciones << "\n";
}

INSTANTIATE_TEST_SUITE_P(
    Sentidos, RejillaEnLectores,
    ::testing::ValuesIn([] {
        std::vector<CasoLector> casos;
        for (const auto sentido : {SentidoTransformacion::SirgasAPsad56, SentidoTransformacion::SirgasASad69,
                                   SentidoTransformacion::Psad56ASirgas, SentidoTransformacion::Sad69ASirgas}) {
            for (const auto lector : {Lector::ProjGeoTiff, Lector::ProjNtv2, Lector::Proj4js, Lector::Estricto}) {
                casos.push_back({sentido, lector});
            }
        }
        return casos;
    }()),
    NombreCaso);

// The accuracy fields hold 0 (no estimate), never -1, and the sub-grids are
// each band's, in the bands' order from the north, named after the core's
// table of bands.
TEST(RejillaNtv2, PrecisionesCeroYSubrejillasDeCadaBanda)
{
    const fs::path directorio = DirectorioDeLaPrueba();
    const Ejecucion escrita = Ejecutar("kestrova-rejilla sirgas-sad69 r.gsb", directorio);
    ASSERT_EQ(escrita.Estado, 0) << escrita.Errores;
    const LectorNtv2 lector(directorio / "r.gsb");
    for (const float precision : lector.Precisiones()) {
        ASSERT_EQ(precision, 0.0F);
    }
    std::size_t siguiente = 0;
    for (const BandaTraslacion& banda : BandasTraslacion(SentidoTransformacion::SirgasASad69)) {
        const std::string texto = TextoBanda(banda);
        bool alguna = false;
        while (siguiente < lector.Nombres().size() && lector.Nombres()[siguiente].rfind(texto, 0) == 0) {
            ++siguiente;
            alguna = true;
        }
        EXPECT_TRUE(alguna) << texto;
    }
    EXPECT_EQ(siguiente, lector.Nombres().size());
    std::cout << "  tamaño: " << fs::file_size(directorio / "r.gsb") << " bytes\n";
}

}  // namespace
}  // namespace kestrova::prueba
