#include "ApoyoRejilla.h"

#include "PuntoTransformado.h"

#include <gdal_priv.h>
#include <proj.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <sys/wait.h>

namespace kestrova::prueba {

namespace {

std::string Leer(const fs::path& ruta)
{
    std::ifstream archivo(ruta, std::ios::binary);
    return {std::istreambuf_iterator<char>(archivo), std::istreambuf_iterator<char>()};
}

// The window's longitudes, degrees west.
constexpr double kEste = 66.0;
constexpr double kOeste = 76.0;

}  // namespace

void EntornoRejilla::SetUp()
{
    // PROJ's own search path as it stands, after the build's grids.
    const std::string propio = proj_info().searchpath;
    const std::string datos = std::string(KESTROVA_REJILLAS_PROJ) + ":" + propio;
    setenv("PROJ_DATA", datos.c_str(), 1);
    setenv("PROJ_LIB", datos.c_str(), 1);
    setenv("PROJ_NETWORK", "OFF", 1);
    const std::string ruta = fs::path(KESTROVA_REJILLA_PROGRAMA).parent_path().string() + ":" +
                             fs::path(KESTROVA_CAPA_PROGRAMA).parent_path().string() + ":/usr/bin:/bin";
    setenv("PATH", ruta.c_str(), 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    GDALAllRegister();
}

Ejecucion Ejecutar(const std::string& Orden, const fs::path& Directorio)
{
    const fs::path salida = Directorio / ".salida";
    const fs::path errores = Directorio / ".errores";
    const std::string orden = "cd '" + Directorio.string() + "' && (" + Orden + ") </dev/null >'" +
                              salida.string() + "' 2>'" + errores.string() + "'";
    const int estado = std::system(orden.c_str());
    Ejecucion ejecucion;
    ejecucion.Estado = WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
    ejecucion.Salida = Leer(salida);
    ejecucion.Errores = Leer(errores);
    fs::remove(salida);
    fs::remove(errores);
    return ejecucion;
}

fs::path DirectorioDeLaPrueba()
{
    const ::testing::TestInfo* prueba = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string nombre = std::string(prueba->test_suite_name()) + "." + prueba->name();
    for (char& c : nombre) {
        if (c == '/') {
            c = '_';
        }
    }
    const fs::path directorio = fs::path(KESTROVA_REJILLA_DATOS) / nombre;
    fs::remove_all(directorio);
    fs::create_directories(directorio);
    return directorio;
}

std::vector<std::string> Archivos(const fs::path& Directorio)
{
    std::vector<std::string> nombres;
    for (const fs::directory_entry& entrada : fs::directory_iterator(Directorio)) {
        nombres.push_back(entrada.path().filename().string());
    }
    std::sort(nombres.begin(), nombres.end());
    return nombres;
}

namespace {

std::optional<ResultadoTransformacion> Camino(SentidoTransformacion sentido, const Posicion& origen,
                                              std::optional<std::int16_t> zona)
{
    const DatosSentido& datos = DatosDeSentido(sentido);
    const PuntoTransformado punto = CaminoPunto(sentido, datos.DatumOrigen, datos.DatumDestino)
                                        .Transformar(PuntoLeido::DeGrados(-origen.Latitud, -origen.Longitud), zona);
    if (punto.Desenlace != DesenlacePunto::Transformado) {
        return std::nullopt;
    }
    return punto.Resultado;
}

}  // namespace

std::optional<Posicion> PosicionDelCamino(SentidoTransformacion Sentido, const Posicion& Origen)
{
    const std::optional<ResultadoTransformacion> r = Camino(Sentido, Origen, std::nullopt);
    if (!r) {
        return std::nullopt;
    }
    return Posicion{-r->LatitudDecimal, -r->LongitudDecimal};
}

std::optional<PuntoUtm> UtmDelCamino(SentidoTransformacion Sentido, const Posicion& Origen, std::int16_t Zona)
{
    const std::optional<ResultadoTransformacion> r = Camino(Sentido, Origen, Zona);
    if (!r) {
        return std::nullopt;
    }
    return PuntoUtm{r->Norte, r->Este};
}

double GradosLatitud(double Metros)
{
    return Metros / 110900.0;
}

double GradosLongitud(double Metros, double Latitud)
{
    return Metros / (111320.0 * std::cos(Latitud * M_PI / 180.0));
}

double DistanciaMm(const Posicion& Una, const Posicion& Otra)
{
    const double norte = (Otra.Latitud - Una.Latitud) * 110900.0;
    const double este = (Otra.Longitud - Una.Longitud) * 111320.0 * std::cos(Una.Latitud * M_PI / 180.0);
    return std::hypot(norte, este) * 1000.0;
}

std::vector<Posicion> PosicionesDePrueba(SentidoTransformacion Sentido, int PorBanda)
{
    std::vector<Posicion> posiciones;
    std::mt19937_64 azar(20261220U + static_cast<unsigned>(Sentido));
    const auto bandas = BandasTraslacion(Sentido);
    for (const BandaTraslacion& banda : bandas) {
        std::uniform_real_distribution<double> latitud(banda.Desde, banda.Hasta);
        std::uniform_real_distribution<double> longitud(kEste, kOeste);
        for (int i = 0; i < PorBanda; ++i) {
            posiciones.push_back({-latitud(azar), -longitud(azar)});
        }
    }
    const double distancias[] = {0.0, 1e-3, -1e-3, 1e-2, -1e-2, 1.0, -1.0};
    std::vector<double> limites;
    for (const BandaTraslacion& banda : bandas) {
        limites.push_back(banda.Desde);
    }
    limites.push_back(bandas.back().Hasta);
    for (const double limite : limites) {
        for (const double longitud : {66.0001, 68.5, 71.25, 75.9999}) {
            for (const double metros : distancias) {
                posiciones.push_back({-limite + GradosLatitud(metros), -longitud});
            }
            // The batch tool's last printed digit either side of the limit.
            posiciones.push_back({-limite + 1e-9, -longitud});
            posiciones.push_back({-limite - 1e-9, -longitud});
        }
    }
    for (const double latitud : {17.0001, 25.9, 26.0, 30.0, 36.0, 43.0, bandas.back().Hasta - 0.0001}) {
        for (const double borde : {kEste, kOeste}) {
            for (const double metros : distancias) {
                posiciones.push_back({-latitud, -borde + GradosLongitud(metros, -latitud)});
            }
        }
    }
    return posiciones;
}

}  // namespace kestrova::prueba
