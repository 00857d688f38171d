// The extension's work on one geometry, without a server: the bytes that
// PostgreSQL hands it (ST_AsEWKB's, or anything a client sends to
// _kestrova_transformar), the SRIDs' rows as they change, and a point's one
// vertex handed to the walk alone against GDAL's walk of the same vertex.
#include "TrasladoPostgis.h"

#include "GeometriasWkb.h"

#include <gtest/gtest.h>
#include <ogr_geometry.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

namespace kp = kestrova::postgis;

using Bytes = std::vector<unsigned char>;

// The geometry of `Wkt` as extended WKB with `Srid` (none when 0), in
// little-endian order unless `BigEndian`.
Bytes Ewkb(const std::string& Wkt, std::int32_t Srid, bool BigEndian = false)
{
    OGRGeometry* geometria = nullptr;
    EXPECT_EQ(OGRGeometryFactory::createFromWkt(Wkt.c_str(), nullptr, &geometria), OGRERR_NONE) << Wkt;
    Bytes wkb(geometria->WkbSize());
    geometria->exportToWkb(BigEndian ? wkbXDR : wkbNDR, wkb.data(), wkbVariantOldOgc);
    OGRGeometryFactory::destroyGeometry(geometria);
    if (Srid == 0) {
        return wkb;
    }
    Bytes ewkb(wkb.begin(), wkb.begin() + 5);
    ewkb[BigEndian ? 1 : 4] = static_cast<unsigned char>(ewkb[BigEndian ? 1 : 4] | 0x20U);
    for (int i = 0; i < 4; ++i) {
        const int desplazamiento = BigEndian ? 8 * (3 - i) : 8 * i;
        ewkb.push_back(static_cast<unsigned char>((static_cast<std::uint32_t>(Srid) >> desplazamiento) & 0xFFU));
    }
    ewkb.insert(ewkb.end(), wkb.begin() + 5, wkb.end());
    return ewkb;
}

struct Resultado {
    kp::Desenlace Desenlace;
    Bytes Datos;
    std::string Texto() const { return std::string(Datos.begin(), Datos.end()); }
};

Resultado Transformar(const Bytes& Ewkb, const std::string& Sentido, const std::string& Destino = "")
{
    kp::Respuesta respuesta;
    const kp::Desenlace desenlace = kp::Transformar(Ewkb.data(), Ewkb.size(), Sentido.data(), Sentido.size(),
                                                    Destino.data(), Destino.size(), respuesta);
    return {desenlace, Bytes(respuesta.Datos, respuesta.Datos + respuesta.Bytes)};
}

double Doble(const Bytes& Datos, std::size_t Desde)
{
    double valor = 0.0;
    std::memcpy(&valor, Datos.data() + Desde, sizeof valor);
    return valor;
}

class TrasladoPostgis : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        kp::RegistrarSrid(4248, true, "EPSG", 4248, nullptr, nullptr);
        kp::RegistrarSrid(24879, true, "EPSG", 24879, nullptr, nullptr);
        kp::RegistrarSrid(0, false, nullptr, 0, nullptr, nullptr);
    }
};

TEST_F(TrasladoPostgis, UnPuntoComoElRecorridoDeGdalConSuZySuM)
{
    kestrova::TrasladoGeometrias gdal(2, 4248, 5360);
    std::mt19937_64 azar(23);
    std::uniform_real_distribution<double> longitud(-73.5, -68.5);
    std::uniform_real_distribution<double> latitud(-48.0, -18.0);
    for (int i = 0; i < 200; ++i) {
        const double x = longitud(azar);
        const double y = latitud(azar);
        char wkt[128];
        std::snprintf(wkt, sizeof wkt, "POINT (%.17g %.17g)", x, y);
        const Bytes iso = Ewkb(wkt, 0);
        kestrova::DesenlaceGeometria desenlace;
        Bytes esperado;
        gdal.Trasladar(iso.data(), iso.size(), desenlace, esperado);
        ASSERT_TRUE(desenlace.Motivo.empty()) << wkt;
        for (const bool bigEndian : {false, true}) {
            std::snprintf(wkt, sizeof wkt, "POINT (%.17g %.17g 812.5)", x, y);
            const Resultado resultado = Transformar(Ewkb(wkt, 4248, bigEndian), "psad56-sirgas");
            ASSERT_EQ(resultado.Desenlace, kp::Desenlace::Hecho) << resultado.Texto();
            // Little-endian, POINT Z with the SRID's flag, SRID 5360.
            ASSERT_EQ(resultado.Datos.size(), 5U + 4U + 24U);
            EXPECT_EQ(resultado.Datos[0], 1);
            std::uint32_t tipo = 0;
            std::int32_t srid = 0;
            std::memcpy(&tipo, resultado.Datos.data() + 1, 4);
            std::memcpy(&srid, resultado.Datos.data() + 5, 4);
            EXPECT_TRUE(tipo == (0x80000001U | 0x20000000U) || tipo == (1001U | 0x20000000U)) << tipo;
            EXPECT_EQ(srid, 5360);
            EXPECT_EQ(Doble(resultado.Datos, 9), Doble(esperado, 5)) << wkt;
            EXPECT_EQ(Doble(resultado.Datos, 17), Doble(esperado, 13)) << wkt;
            EXPECT_EQ(Doble(resultado.Datos, 25), 812.5);
        }
    }
}

TEST_F(TrasladoPostgis, BytesQueNoSonUnaGeometria)
{
    const Bytes punto = Ewkb("POINT (-70.5 -33.25)", 4248);
    const Bytes linea = Ewkb("LINESTRING (-70.5 -33.25, -70.4 -33.3)", 4248);
    const std::vector<Bytes> casos = {
        {},
        {1},
        {1, 1, 0, 0, 0x20},                        // the SRID's flag, no SRID
        {7, 1, 0, 0, 0},                           // no byte order
        Bytes(punto.begin(), punto.end() - 1),     // a point a byte short
        Bytes(linea.begin(), linea.begin() + 20),  // a line cut in its count
        {1, 0xFF, 0xFF, 0, 0x20, 0x98, 0x10, 0, 0, 1, 2, 3},  // no geometry type
    };
    for (const Bytes& caso : casos) {
        const Resultado resultado = Transformar(caso, "2");
        EXPECT_EQ(resultado.Desenlace, kp::Desenlace::Rechazo) << caso.size();
        EXPECT_EQ(resultado.Texto(), "GDAL no pudo leer la geometría") << caso.size();
    }
    // The arguments are told first.
    EXPECT_EQ(Transformar({1}, "9").Desenlace, kp::Desenlace::Error);
    EXPECT_EQ(Transformar({1}, "2", "utm17").Desenlace, kp::Desenlace::Error);
}

TEST_F(TrasladoPostgis, LaFilaDeUnSridQueCambia)
{
    const Bytes punto = Ewkb("POINT (-70.5 -33.25)", 990001);
    // Not read yet: the module asks for it before.
    EXPECT_EQ(Transformar(punto, "2").Desenlace, kp::Desenlace::Error);
    OGRSpatialReference psad56;
    psad56.importFromEPSG(4248);
    char* wkt = nullptr;
    psad56.exportToWkt(&wkt);
    const std::string wktPsad56 = wkt;
    CPLFree(wkt);
    const Resultado enPsad56 = Transformar(Ewkb("POINT (-70.5 -33.25)", 4248), "2");
    kp::RegistrarSrid(990001, true, "otra", 1, wktPsad56.c_str(), nullptr);
    const Resultado hecho = Transformar(punto, "2");
    ASSERT_EQ(hecho.Desenlace, kp::Desenlace::Hecho) << hecho.Texto();
    EXPECT_EQ(Bytes(hecho.Datos.begin() + 9, hecho.Datos.end()), Bytes(enPsad56.Datos.begin() + 9, enPsad56.Datos.end()));
    // The row now says WGS 84: the walk prepared for the SRID is forgotten.
    kp::RegistrarSrid(990001, true, "otra", 1, nullptr, "+proj=longlat +datum=WGS84 +no_defs");
    const Resultado ajeno = Transformar(punto, "2");
    EXPECT_EQ(ajeno.Desenlace, kp::Desenlace::Rechazo);
    EXPECT_EQ(ajeno.Texto().rfind("la capa «SRID 990001» está en ", 0), 0U) << ajeno.Texto();
    // And gone from spatial_ref_sys.
    kp::RegistrarSrid(990001, false, nullptr, 0, nullptr, nullptr);
    EXPECT_EQ(Transformar(punto, "2").Texto(),
              "la capa «SRID 990001» no declara su sistema de coordenadas: asígnele el de sus datos, uno de "
              "EPSG:4248, EPSG:24878 o EPSG:24879");
}

TEST_F(TrasladoPostgis, BandasYRechazos)
{
    const Bytes linea = Ewkb("LINESTRING (350000 6300000, 352000.5 6000000.25)", 24879);
    const std::string sentido = "2";
    kp::Respuesta respuesta;
    ASSERT_EQ(kp::Bandas(linea.data(), linea.size(), sentido.data(), sentido.size(), respuesta),
              kp::Desenlace::Hecho);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(respuesta.Datos), respuesta.Bytes), "2,3");
    const Bytes fuera = Ewkb("POLYGON ((-70 -33, -70.1 -33, -70.1 -16.5, -70 -33))", 4248);
    EXPECT_EQ(kp::Bandas(fuera.data(), fuera.size(), sentido.data(), sentido.size(), respuesta),
              kp::Desenlace::Nulo);
    ASSERT_EQ(kp::Rechazo(fuera.data(), fuera.size(), sentido.data(), sentido.size(), "", 0, respuesta),
              kp::Desenlace::Rechazo);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(respuesta.Datos), respuesta.Bytes),
              "vértice 3 (-70.1 -16.5): La latitud debe estar comprendida entre los 17 y 60 grados");
    EXPECT_EQ(kp::Rechazo(linea.data(), linea.size(), sentido.data(), sentido.size(), "", 0, respuesta),
              kp::Desenlace::Nulo);
}

}  // namespace
