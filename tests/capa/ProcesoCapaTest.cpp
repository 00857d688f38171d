// The layer tool on layers written by the tests through GDAL: every output
// vertex against the road of a point for the same vertex, bit for bit; the
// geometry types, formats, coordinate systems and attributes carried over;
// the refusals, and the faults that leave nothing written.
#include "ApoyoCapa.h"

#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <ostream>

namespace kestrova::prueba {
namespace {

using F = FormaCoordenadas;

// The measures of every vertex that has one, in GDAL's order.
void MedidasDe(const OGRGeometry& g, std::vector<double>& m)
{
    if (const auto* punto = dynamic_cast<const OGRPoint*>(&g)) {
        if (punto->IsMeasured()) {
            m.push_back(punto->getM());
        }
    } else if (const auto* curva = dynamic_cast<const OGRSimpleCurve*>(&g)) {
        for (int i = 0; curva->IsMeasured() && i < curva->getNumPoints(); ++i) {
            m.push_back(curva->getM(i));
        }
    } else if (const auto* compuesta = dynamic_cast<const OGRCompoundCurve*>(&g)) {
        for (int i = 0; i < compuesta->getNumCurves(); ++i) {
            MedidasDe(*compuesta->getCurve(i), m);
        }
    } else if (const auto* poligono = dynamic_cast<const OGRCurvePolygon*>(&g)) {
        if (poligono->getExteriorRingCurve() != nullptr) {
            MedidasDe(*poligono->getExteriorRingCurve(), m);
        }
        for (int i = 0; i < poligono->getNumInteriorRings(); ++i) {
            MedidasDe(*poligono->getInteriorRingCurve(i), m);
        }
    } else if (const auto* coleccion = dynamic_cast<const OGRGeometryCollection*>(&g)) {
        for (int i = 0; i < coleccion->getNumGeometries(); ++i) {
            MedidasDe(*coleccion->getGeometryRef(i), m);
        }
    } else if (const auto* superficie = dynamic_cast<const OGRPolyhedralSurface*>(&g)) {
        for (int i = 0; i < superficie->getNumGeometries(); ++i) {
            MedidasDe(*superficie->getGeometryRef(i), m);
        }
    }
}

// Every vertex of `Salida` is what the road gives for the vertex of
// `Entrada` in its place, to the last bit; Z and M are the input's.
void ExpectVerticesDelCamino(SentidoTransformacion Sentido, const SistemaCapa& Origen, const SistemaCapa& Destino,
                             const OGRGeometry& Entrada, const OGRGeometry& Salida)
{
    EXPECT_EQ(Salida.getGeometryType(), Entrada.getGeometryType()) << Entrada.getGeometryName();
    const std::vector<Vertice> antes = VerticesDe(Entrada);
    const std::vector<Vertice> despues = VerticesDe(Salida);
    ASSERT_EQ(despues.size(), antes.size()) << Entrada.getGeometryName();
    for (std::size_t i = 0; i < antes.size(); ++i) {
        const std::optional<Vertice> esperado = VerticeDelCamino(Sentido, Origen, Destino, antes[i].X, antes[i].Y);
        ASSERT_TRUE(esperado) << Entrada.getGeometryName() << " vértice " << i;
        EXPECT_EQ(despues[i].X, esperado->X) << Entrada.getGeometryName() << " vértice " << i;
        EXPECT_EQ(despues[i].Y, esperado->Y) << Entrada.getGeometryName() << " vértice " << i;
        EXPECT_EQ(despues[i].Z, antes[i].Z) << Entrada.getGeometryName() << " vértice " << i;
    }
    std::vector<double> medidasAntes;
    std::vector<double> medidasDespues;
    MedidasDe(Entrada, medidasAntes);
    MedidasDe(Salida, medidasDespues);
    EXPECT_EQ(medidasDespues, medidasAntes) << Entrada.getGeometryName();
}

// The WKT of every geometry type, its vertices stepping from (x0, y0) by
// (dx, dy): small steps that stay in one band and one zone.
std::vector<std::string> GeometriasDeTodoTipo(double x0, double y0, double dx, double dy)
{
    const auto c = [&](int i) {
        std::ostringstream texto;
        texto.precision(17);
        texto << x0 + i * dx << ' ' << y0 + i * dy;
        return texto.str();
    };
    return {
        "POINT (" + c(0) + ")",
        "POINT Z (" + c(1) + " 125.5)",
        "POINT M (" + c(2) + " 7)",
        "LINESTRING (" + c(0) + ", " + c(1) + ", " + c(2) + ")",
        "LINESTRING ZM (" + c(0) + " 1 2, " + c(1) + " 3 4, " + c(2) + " 5 6)",
        "POLYGON ((" + c(0) + ", " + c(4) + ", " + c(8) + ", " + c(0) + "), (" + c(2) + ", " + c(3) + ", " + c(5) +
            ", " + c(2) + "))",
        "POLYGON Z ((" + c(0) + " 10, " + c(4) + " 20, " + c(8) + " 30, " + c(0) + " 10))",
        "MULTIPOINT ((" + c(0) + "), (" + c(1) + "))",
        "MULTILINESTRING ((" + c(0) + ", " + c(1) + "), (" + c(2) + ", " + c(3) + "))",
        "MULTIPOLYGON (((" + c(0) + ", " + c(1) + ", " + c(2) + ", " + c(0) + ")), ((" + c(3) + ", " + c(4) + ", " +
            c(5) + ", " + c(3) + ")))",
        "GEOMETRYCOLLECTION (POINT (" + c(0) + "), LINESTRING (" + c(1) + ", " + c(2) + "))",
        "CIRCULARSTRING (" + c(0) + ", " + c(1) + ", " + c(2) + ")",
        "COMPOUNDCURVE ((" + c(0) + ", " + c(1) + "), CIRCULARSTRING (" + c(1) + ", " + c(2) + ", " + c(3) + "))",
        "CURVEPOLYGON (CIRCULARSTRING (" + c(0) + ", " + c(2) + ", " + c(0) + "))",
        "MULTICURVE ((" + c(0) + ", " + c(1) + "), CIRCULARSTRING (" + c(1) + ", " + c(2) + ", " + c(3) + "))",
        "MULTISURFACE (CURVEPOLYGON (CIRCULARSTRING (" + c(0) + ", " + c(2) + ", " + c(0) + ")))",
        "TRIANGLE ((" + c(0) + ", " + c(1) + ", " + c(3) + ", " + c(0) + "))",
        "TIN (((" + c(0) + ", " + c(1) + ", " + c(3) + ", " + c(0) + ")))",
        "POLYHEDRALSURFACE Z (((" + c(0) + " 1, " + c(1) + " 2, " + c(3) + " 3, " + c(0) + " 1)))",
    };
}

struct CasoSentido {
    SentidoTransformacion Sentido;
    int Origen;   // EPSG code of the input layer
    int Destino;  // EPSG code the output layer must carry
    double X0, Y0, Dx, Dy;
};

class GeometriasPorSentido : public PruebaCapa, public ::testing::WithParamInterface<CasoSentido> {};

void PrintTo(const CasoSentido& Caso, std::ostream* Salida)
{
    *Salida << "EPSG:" << Caso.Origen << " a EPSG:" << Caso.Destino;
}

// Every geometry type in one mixed layer, each direction, geographic and UTM
// sources: the output keeps each geometry's type, Z and M, and each vertex
// is the road's.
TEST_P(GeometriasPorSentido, CadaVerticeEsElDelCamino)
{
    const CasoSentido& caso = GetParam();
    std::vector<EntidadPrueba> entidades;
    for (const std::string& wkt : GeometriasDeTodoTipo(caso.X0, caso.Y0, caso.Dx, caso.Dy)) {
        entidades.push_back({wkt, wkt.substr(0, wkt.find(' '))});
    }
    EscribirCapa("mixta.gpkg", "GPKG", "mixta", caso.Origen, entidades);
    OpcionesCapa opciones;
    opciones.Sentido = caso.Sentido;
    opciones.Entrada = "mixta.gpkg";
    opciones.Salida = "salida.gpkg";
    const Corrida corrida = Correr(opciones);
    ASSERT_EQ(corrida.Estado, kSalidaCompleta) << corrida.Errores;

    GDALDatasetUniquePtr entrada = Abrir(Ruta("mixta.gpkg"));
    GDALDatasetUniquePtr salida = Abrir(Ruta("salida.gpkg"));
    OGRLayer* capaEntrada = entrada->GetLayerByName("mixta");
    OGRLayer* capaSalida = salida->GetLayerByName("mixta");
    ASSERT_NE(capaSalida, nullptr);
    EXPECT_STREQ(capaSalida->GetSpatialRef()->GetAuthorityCode(nullptr), std::to_string(caso.Destino).c_str());
    ASSERT_EQ(capaSalida->GetFeatureCount(), capaEntrada->GetFeatureCount());
    const SistemaCapa& origen = *SistemaDeCodigo(caso.Origen);
    const SistemaCapa& destino = *SistemaDeCodigo(caso.Destino);
    for (auto& antes : *capaEntrada) {
        OGRFeatureUniquePtr despues(capaSalida->GetFeature(antes->GetFID()));
        ASSERT_TRUE(despues);
        EXPECT_STREQ(despues->GetFieldAsString("nombre"), antes->GetFieldAsString("nombre"));
        EXPECT_STREQ(despues->GetFieldAsString("kv_aviso"), "");
        ExpectVerticesDelCamino(caso.Sentido, origen, destino, *antes->GetGeometryRef(), *despues->GetGeometryRef());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sentidos, GeometriasPorSentido,
    ::testing::Values(CasoSentido{SentidoTransformacion::Psad56ASirgas, 4248, 5360, -70.61, -30.27, 0.013, -0.011},
                      CasoSentido{SentidoTransformacion::Sad69ASirgas, 29189, 5361, 350123.5, 6290456.25, 731.5, -950},
                      CasoSentido{SentidoTransformacion::SirgasAPsad56, 4326, 4248, -71.2, -38.5, 0.02, 0.015},
                      CasoSentido{SentidoTransformacion::SirgasASad69, 32718, 29188, 640000, 4510000, 1200, 800}));

// One layer per input format, written by GDAL's driver of that format, to
// the output formats: vertices, the UTF-8 attribute, the output's system,
// and the files beside the output (a Shapefile's, a CSV's column types).
struct CasoFormato {
    const char* Entrada;
    const char* Controlador;
    std::vector<const char*> Opciones;  // layer creation options of the input
    int Origen;                         // 0: the input carries no system (CSV)
    SentidoTransformacion Sentido;
    const char* Salida;
    int Destino;            // the system the output carries; 0 where the format keeps none
    std::vector<std::string> Archivos;  // the files of the directory afterwards
};

class Formatos : public PruebaCapa, public ::testing::WithParamInterface<CasoFormato> {};

void PrintTo(const CasoFormato& Caso, std::ostream* Salida)
{
    *Salida << Caso.Entrada << " a " << Caso.Salida;
}

TEST_P(Formatos, VerticesAtributosYSistema)
{
    const CasoFormato& caso = GetParam();
    const std::string nombre = "Ñuñoa – Peñalolén";
    const SistemaCapa& origen = *SistemaDeCodigo(caso.Origen != 0 ? caso.Origen : 4618);
    const bool utm = origen.Forma == F::Utm;
    const std::vector<EntidadPrueba> entidades{
        {utm ? "LINESTRING (350000.25 6300000.5, 351000 6301000)" : "LINESTRING (-70.5 -33.25, -70.625 -33.5)",
         nombre},
        {utm ? "LINESTRING (352000 6302000, 353000.125 6303000)" : "LINESTRING (-71.0625 -34.125, -71.125 -34.25)",
         "segunda"},
    };
    EscribirCapa(caso.Entrada, caso.Controlador, "vias", caso.Origen, entidades, wkbLineString, caso.Opciones);
    OpcionesCapa opciones;
    opciones.Sentido = caso.Sentido;
    opciones.Entrada = caso.Entrada;
    opciones.Salida = caso.Salida;
    if (caso.Origen == 0) {
        opciones.CrsOrigen = 4618;
    }
    const Corrida corrida = Correr(opciones);
    ASSERT_EQ(corrida.Estado, kSalidaCompleta) << corrida.Errores;
    EXPECT_EQ(Archivos(), caso.Archivos);

    GDALDatasetUniquePtr entrada = Abrir(Ruta(caso.Entrada));
    GDALDatasetUniquePtr salida = Abrir(Ruta(caso.Salida));
    ASSERT_EQ(salida->GetLayerCount(), 1);
    OGRLayer* capaEntrada = entrada->GetLayer(0);
    OGRLayer* capaSalida = salida->GetLayer(0);
    if (caso.Destino != 0) {
        ASSERT_NE(capaSalida->GetSpatialRef(), nullptr);
        EXPECT_EQ(IdentificarSistema(*capaSalida->GetSpatialRef()), SistemaDeCodigo(caso.Destino));
    }
    const SistemaCapa& destino = *SistemaDe(DatosDeSentido(caso.Sentido).DatumDestino, origen.Forma, origen.Zona);
    ASSERT_EQ(capaSalida->GetFeatureCount(), 2);
    capaEntrada->ResetReading();
    capaSalida->ResetReading();
    for (std::size_t i = 0; i < entidades.size(); ++i) {
        OGRFeatureUniquePtr antes(capaEntrada->GetNextFeature());
        OGRFeatureUniquePtr despues(capaSalida->GetNextFeature());
        ASSERT_TRUE(antes && despues);
        EXPECT_STREQ(despues->GetFieldAsString("nombre"), entidades[i].Nombre.c_str());
        EXPECT_STREQ(despues->GetFieldAsString("kv_bandas"), "2");
        ExpectVerticesDelCamino(caso.Sentido, origen, destino, *antes->GetGeometryRef(), *despues->GetGeometryRef());
    }
}

INSTANTIATE_TEST_SUITE_P(
    EntradasYSalidas, Formatos,
    ::testing::Values(
        CasoFormato{"vias.shp", "ESRI Shapefile", {"ENCODING=UTF-8"}, 24879, SentidoTransformacion::Psad56ASirgas,
                    "vias-sirgas.shp", 5361,
                    {"vias-sirgas.cpg", "vias-sirgas.dbf", "vias-sirgas.prj", "vias-sirgas.shp", "vias-sirgas.shx",
                     "vias.cpg", "vias.dbf", "vias.prj", "vias.shp", "vias.shx"}},
        CasoFormato{"vias.geojson", "GeoJSON", {}, 4618, SentidoTransformacion::Sad69ASirgas, "vias-sirgas.geojson",
                    5360, {"vias-sirgas.geojson", "vias.geojson"}},
        CasoFormato{"vias.kml", "KML", {}, 4326, SentidoTransformacion::SirgasAPsad56, "vias.gpkg", 4248,
                    {"vias.gpkg", "vias.kml"}},
        CasoFormato{"vias.gml", "GML", {}, 24879, SentidoTransformacion::Psad56ASirgas, "vias.gpkg", 5361,
                    {"vias.gml", "vias.gpkg", "vias.xsd"}},
        CasoFormato{"vias.csv", "CSV", {"GEOMETRY=AS_WKT"}, 0, SentidoTransformacion::Sad69ASirgas,
                    "vias-sirgas.csv", 5360, {"vias-sirgas.csv", "vias-sirgas.csvt", "vias-sirgas.prj", "vias.csv"}},
        CasoFormato{"vias.gpkg", "GPKG", {}, 4248, SentidoTransformacion::Psad56ASirgas, "vias.kml", 0,
                    {"vias.gpkg", "vias.kml"}}));

// The system given to the output: the target datum's in the source's form
// and zone, or the form of --destino, or the system of --crs-destino.
struct CasoSistema {
    SentidoTransformacion Sentido;
    int Origen;
    std::optional<FormaDestino> Destino;
    std::optional<int> CrsDestino;
    int Esperado;
    double X, Y;
};

class SistemaDeSalida : public PruebaCapa, public ::testing::WithParamInterface<CasoSistema> {};

void PrintTo(const CasoSistema& Caso, std::ostream* Salida)
{
    *Salida << "EPSG:" << Caso.Origen << " a EPSG:" << Caso.Esperado;
}

TEST_P(SistemaDeSalida, EsElDelDatumDeDestino)
{
    const CasoSistema& caso = GetParam();
    std::ostringstream wkt;
    wkt.precision(17);
    wkt << "POINT (" << caso.X << ' ' << caso.Y << ")";
    EscribirCapa("punto.gpkg", "GPKG", "punto", caso.Origen, {{wkt.str()}});
    OpcionesCapa opciones;
    opciones.Sentido = caso.Sentido;
    opciones.Entrada = "punto.gpkg";
    opciones.Salida = "salida.gpkg";
    opciones.Destino = caso.Destino;
    opciones.CrsDestino = caso.CrsDestino;
    const Corrida corrida = Correr(opciones);
    ASSERT_EQ(corrida.Estado, kSalidaCompleta) << corrida.Errores;
    GDALDatasetUniquePtr salida = Abrir(Ruta("salida.gpkg"));
    OGRLayer* capa = salida->GetLayer(0);
    EXPECT_STREQ(capa->GetSpatialRef()->GetAuthorityName(nullptr), "EPSG");
    EXPECT_STREQ(capa->GetSpatialRef()->GetAuthorityCode(nullptr), std::to_string(caso.Esperado).c_str());
    OGRFeatureUniquePtr entidad(capa->GetNextFeature());
    const std::optional<Vertice> esperado = VerticeDelCamino(caso.Sentido, *SistemaDeCodigo(caso.Origen),
                                                             *SistemaDeCodigo(caso.Esperado), caso.X, caso.Y);
    ASSERT_TRUE(esperado);
    const OGRPoint& punto = *entidad->GetGeometryRef()->toPoint();
    EXPECT_EQ(punto.getX(), esperado->X);
    EXPECT_EQ(punto.getY(), esperado->Y);
}

constexpr FormaDestino kGeograficas{F::Geograficas, 0};
constexpr FormaDestino kUtm18{F::Utm, 18};
constexpr FormaDestino kUtm19{F::Utm, 19};

INSTANTIATE_TEST_SUITE_P(
    Casos, SistemaDeSalida,
    ::testing::Values(
        CasoSistema{SentidoTransformacion::Psad56ASirgas, 4248, {}, {}, 5360, -70.5, -33.5},
        CasoSistema{SentidoTransformacion::Psad56ASirgas, 24879, {}, {}, 5361, 350000, 6300000},
        // A layer of zone 18 stays whole in zone 19, past its own zone's edge.
        CasoSistema{SentidoTransformacion::Psad56ASirgas, 24878, kUtm19, {}, 5361, 820000, 6300000},
        CasoSistema{SentidoTransformacion::Psad56ASirgas, 4248, kUtm18, {}, 5362, -72.5, -40.5},
        CasoSistema{SentidoTransformacion::Sad69ASirgas, 4291, {}, {}, 5360, -70.5, -33.5},
        CasoSistema{SentidoTransformacion::Sad69ASirgas, 29179, {}, 4326, 4326, 350000, 6300000},
        CasoSistema{SentidoTransformacion::Sad69ASirgas, 4618, kUtm19, 32719, 32719, -70.5, -52.5},
        CasoSistema{SentidoTransformacion::SirgasAPsad56, 9153, {}, {}, 4248, -70.5, -20.5},
        CasoSistema{SentidoTransformacion::SirgasASad69, 31979, kGeograficas, {}, 4618, 350000, 6300000},
        CasoSistema{SentidoTransformacion::SirgasASad69, 32718, {}, {}, 29188, 640000, 4510000}));

// Types, nulls, unset fields, UTF-8 texts and feature identifiers, and the
// tool's own fields of an earlier run written afresh rather than twice.
TEST_F(PruebaCapa, AtributosConservados)
{
    {
        GDALDatasetUniquePtr datos(GetGDALDriverManager()->GetDriverByName("GPKG")->Create(
            Ruta("atributos.gpkg").c_str(), 0, 0, 0, GDT_Unknown, nullptr));
        OGRSpatialReference srs;
        srs.importFromEPSG(24879);
        OGRLayer* capa = datos->CreateLayer("predios", &srs, wkbPoint, nullptr);
        OGRFieldDefn entero("rol", OFTInteger);
        OGRFieldDefn grande("avaluo", OFTInteger64);
        OGRFieldDefn real("superficie", OFTReal);
        OGRFieldDefn texto("comuna", OFTString);
        OGRFieldDefn fecha("inscripcion", OFTDate);
        OGRFieldDefn fechaHora("revision", OFTDateTime);
        OGRFieldDefn logico("vigente", OFTInteger);
        logico.SetSubType(OFSTBoolean);
        OGRFieldDefn binario("plano", OFTBinary);
        OGRFieldDefn viejo("KV_BANDAS", OFTString);
        for (OGRFieldDefn* campo : {&entero, &grande, &real, &texto, &fecha, &fechaHora, &logico, &binario, &viejo}) {
            ASSERT_EQ(capa->CreateField(campo), OGRERR_NONE);
        }
        OGRFeatureUniquePtr lleno(OGRFeature::CreateFeature(capa->GetLayerDefn()));
        lleno->SetFID(10);
        lleno->SetGeometryDirectly(new OGRPoint(350000, 6300000));
        lleno->SetField("rol", -42);
        lleno->SetField("avaluo", static_cast<GIntBig>(9007199254740993LL));
        lleno->SetField("superficie", 0.1 + 0.2);
        lleno->SetField("comuna", "Ñuñoa, «Peñalolén» — 日本");
        lleno->SetField("inscripcion", 1956, 2, 29);
        lleno->SetField("revision", 2024, 12, 31, 23, 59, 58.5f, 100);
        lleno->SetField("vigente", 1);
        const GByte bytes[] = {0, 1, 2, 255};
        lleno->SetField(lleno->GetFieldIndex("plano"), 4, bytes);
        lleno->SetField("KV_BANDAS", "de otra corrida");
        ASSERT_EQ(capa->CreateFeature(lleno.get()), OGRERR_NONE);
        OGRFeatureUniquePtr nulo(OGRFeature::CreateFeature(capa->GetLayerDefn()));
        nulo->SetFID(20);
        nulo->SetGeometryDirectly(new OGRPoint(351000, 6301000));
        nulo->SetFieldNull(nulo->GetFieldIndex("comuna"));
        nulo->SetFieldNull(nulo->GetFieldIndex("superficie"));
        ASSERT_EQ(capa->CreateFeature(nulo.get()), OGRERR_NONE);
        OGRFeatureUniquePtr sinGeometria(OGRFeature::CreateFeature(capa->GetLayerDefn()));
        sinGeometria->SetFID(30);
        sinGeometria->SetField("rol", 7);
        ASSERT_EQ(capa->CreateFeature(sinGeometria.get()), OGRERR_NONE);
    }
    OpcionesCapa opciones;
    opciones.Sentido = SentidoTransformacion::Psad56ASirgas;
    opciones.Entrada = "atributos.gpkg";
    opciones.Salida = "salida.gpkg";
    const Corrida corrida = Correr(opciones);
    ASSERT_EQ(corrida.Estado, kSalidaCompleta) << corrida.Errores;

    GDALDatasetUniquePtr entrada = Abrir(Ruta("atributos.gpkg"));
    GDALDatasetUniquePtr salida = Abrir(Ruta("salida.gpkg"));
    OGRLayer* antes = entrada->GetLayer(0);
    OGRLayer* despues = salida->GetLayer(0);
    OGRFeatureDefn* definicion = despues->GetLayerDefn();
    // The source's fields, KV_BANDAS of the user's among them, then the tool's
    // own, the bands named apart.
    ASSERT_EQ(definicion->GetFieldCount(), 11);
    for (int i = 0; i < 9; ++i) {
        const OGRFieldDefn* original = antes->GetLayerDefn()->GetFieldDefn(i);
        const OGRFieldDefn* copia = definicion->GetFieldDefn(i);
        EXPECT_STREQ(copia->GetNameRef(), original->GetNameRef());
        EXPECT_EQ(copia->GetType(), original->GetType()) << copia->GetNameRef();
        EXPECT_EQ(copia->GetSubType(), original->GetSubType()) << copia->GetNameRef();
    }
    EXPECT_STREQ(definicion->GetFieldDefn(9)->GetNameRef(), "kv_kv_bandas");
    EXPECT_STREQ(definicion->GetFieldDefn(10)->GetNameRef(), "kv_aviso");
    for (const GIntBig fid : {10, 20, 30}) {
        OGRFeatureUniquePtr original(antes->GetFeature(fid));
        OGRFeatureUniquePtr copia(despues->GetFeature(fid));
        ASSERT_TRUE(copia) << "FID " << fid;
        for (int i = 0; i < 9; ++i) {
            EXPECT_EQ(copia->IsFieldSet(i), original->IsFieldSet(i)) << fid << ' ' << i;
            EXPECT_EQ(copia->IsFieldNull(i), original->IsFieldNull(i)) << fid << ' ' << i;
            EXPECT_STREQ(copia->GetFieldAsString(i), original->GetFieldAsString(i)) << fid << ' ' << i;
        }
        EXPECT_EQ(copia->GetFieldAsDouble("superficie"), original->GetFieldAsDouble("superficie"));
        EXPECT_EQ(copia->GetFieldAsInteger64("avaluo"), original->GetFieldAsInteger64("avaluo"));
        EXPECT_STREQ(copia->GetFieldAsString("kv_kv_bandas"), fid == 30 ? "" : "2");
        EXPECT_EQ(copia->GetGeometryRef() == nullptr, fid == 30);
    }
}

// A line across the limit of 36 degrees: each vertex shifted with the
// translations of its own band, and the feature told to be bent there.
TEST_F(PruebaCapa, LineaQueCruzaUnLimiteDeBanda)
{
    EscribirCapa("ruta.gpkg", "GPKG", "ruta", 4248,
                 {{"LINESTRING (-71.5 -35.75, -71.5 -35.999999, -71.5 -36, -71.5 -36.25)"}});
    OpcionesCapa opciones;
    opciones.Sentido = SentidoTransformacion::Psad56ASirgas;
    opciones.Entrada = "ruta.gpkg";
    opciones.Salida = "ruta-sirgas.gpkg";
    const Corrida corrida = Correr(opciones);
    ASSERT_EQ(corrida.Estado, kSalidaCompleta) << corrida.Errores;
    EXPECT_NE(corrida.Errores.find("banda 2 (26-36): 2 vértices"), std::string::npos) << corrida.Errores;
    EXPECT_NE(corrida.Errores.find("banda 3 (36-49): 2 vértices"), std::string::npos) << corrida.Errores;

    GDALDatasetUniquePtr entrada = Abrir(Ruta("ruta.gpkg"));
    GDALDatasetUniquePtr salida = Abrir(Ruta("ruta-sirgas.gpkg"));
    OGRFeatureUniquePtr antes(entrada->GetLayer(0)->GetNextFeature());
    OGRFeatureUniquePtr despues(salida->GetLayer(0)->GetNextFeature());
    EXPECT_STREQ(despues->GetFieldAsString("kv_bandas"), "2,3");
    EXPECT_NE(std::string(despues->GetFieldAsString("kv_aviso")).find("bandas distintas"), std::string::npos);
    ExpectVerticesDelCamino(SentidoTransformacion::Psad56ASirgas, *SistemaDeCodigo(4248), *SistemaDeCodigo(5360),
                            *antes->GetGeometryRef(), *despues->GetGeometryRef());
    // Two vertices a tenth of a metre apart, either side of the limit, move
    // apart by metres: the line is bent there.
    const std::vector<Vertice> v = VerticesDe(*despues->GetGeometryRef());
    EXPECT_GT(std::abs((v[2].Y - v[1].Y) * 111000.0), 1.0);
}

// Features with a vertex outside every band or outside the calculator's
// ranges go untouched, with the reason, beside the output; the run names
// them and ends with status 1. An empty geometry has nothing to refuse.
TEST_F(PruebaCapa, EntidadesFueraDeTodaBanda)
{
    EscribirCapa("pozos.gpkg", "GPKG", "pozos", 4248,
                 {{"POINT (-70.5 -33.5)", "dentro"},
                  {"POINT (-70.5 -52.5)", "al sur de las bandas"},
                  {"POINT (-80.5 -33.5)", "al oeste de los rangos"},
                  {"LINESTRING (-70.5 -48.5, -70.5 -49.25)", "cruza el fin de las bandas"},
                  {"POINT EMPTY", "vacía, sin vértices que rechazar"}});
    OpcionesCapa opciones;
    opciones.Sentido = SentidoTransformacion::Psad56ASirgas;
    opciones.Entrada = "pozos.gpkg";
    opciones.Salida = "pozos-sirgas.gpkg";
    const Corrida corrida = Correr(opciones);
    EXPECT_EQ(corrida.Estado, kSalidaConRechazos) << corrida.Errores;
    for (const char* fid : {"FID 2", "FID 3", "FID 4"}) {
        EXPECT_NE(corrida.Errores.find(std::string("capa «pozos», ") + fid + ": rechazada"), std::string::npos)
            << corrida.Errores;
    }
    EXPECT_EQ(Archivos(), (std::vector<std::string>{"pozos-sirgas-rechazados.gpkg", "pozos-sirgas.gpkg", "pozos.gpkg"}));

    GDALDatasetUniquePtr entrada = Abrir(Ruta("pozos.gpkg"));
    GDALDatasetUniquePtr salida = Abrir(Ruta("pozos-sirgas.gpkg"));
    GDALDatasetUniquePtr rechazados = Abrir(Ruta("pozos-sirgas-rechazados.gpkg"));
    EXPECT_EQ(salida->GetLayer(0)->GetFeatureCount(), 2);
    OGRFeatureUniquePtr vacia(salida->GetLayer(0)->GetFeature(5));
    ASSERT_TRUE(vacia && vacia->GetGeometryRef());
    EXPECT_EQ(vacia->GetGeometryRef()->getGeometryType(), wkbPoint);
    EXPECT_TRUE(vacia->GetGeometryRef()->IsEmpty());
    OGRLayer* capa = rechazados->GetLayerByName("pozos");
    ASSERT_NE(capa, nullptr);
    EXPECT_EQ(capa->GetSpatialRef()->GetAuthorityCode(nullptr), std::string("4248"));
    const std::map<GIntBig, std::string> motivos{
        {2, "vértice 1 (-70.5 -52.5): No hay parámetros de transformación en esa área"},
        {3, "vértice 1 (-80.5 -33.5): La longitud debe estar comprendida entre 66° y 76° W"},
        {4, "vértice 2 (-70.5 -49.25): No hay parámetros de transformación en esa área"}};
    EXPECT_EQ(capa->GetFeatureCount(), 3);
    for (const auto& [fid, motivo] : motivos) {
        OGRFeatureUniquePtr original(entrada->GetLayer(0)->GetFeature(fid));
        OGRFeatureUniquePtr rechazada(capa->GetFeature(fid));
        ASSERT_TRUE(rechazada) << fid;
        EXPECT_EQ(rechazada->GetFieldAsString("kv_aviso"), motivo);
        EXPECT_STREQ(rechazada->GetFieldAsString("nombre"), original->GetFieldAsString("nombre"));
        EXPECT_TRUE(rechazada->GetGeometryRef()->Equals(original->GetGeometryRef())) << fid;
    }
}

// Faults found before anything is written, and faults that come after the
// writing began: status 2, a message that says what is wrong, and the
// directory as it was.
struct CasoFalta {
    const char* Nombre;
    std::function<void(const fs::path&, OpcionesCapa&)> Preparar;  // given the test's directory
    std::string Mensaje;  // a part of the message
};

// A case is named by its name (in the test's name and in its failures), not
// by the bytes of its function.
void PrintTo(const CasoFalta& Caso, std::ostream* Salida)
{
    *Salida << Caso.Nombre;
}

class Faltas : public PruebaCapa, public ::testing::WithParamInterface<CasoFalta> {};

std::vector<char> Bytes(const fs::path& ruta)
{
    std::ifstream archivo(ruta, std::ios::binary);
    return {std::istreambuf_iterator<char>(archivo), std::istreambuf_iterator<char>()};
}

TEST_P(Faltas, NoSeEscribeNada)
{
    const CasoFalta& caso = GetParam();
    OpcionesCapa opciones;
    opciones.Sentido = SentidoTransformacion::Psad56ASirgas;
    opciones.Entrada = "entrada.gpkg";
    opciones.Salida = "salida.gpkg";
    caso.Preparar(directorio_, opciones);
    const std::vector<std::string> antes = Archivos();
    std::map<std::string, std::vector<char>> contenidos;
    for (const std::string& archivo : antes) {
        contenidos[archivo] = Bytes(Ruta(archivo));
    }
    const Corrida corrida = Correr(opciones);
    EXPECT_EQ(corrida.Estado, kSalidaError);
    EXPECT_NE(corrida.Errores.find(caso.Mensaje), std::string::npos) << corrida.Errores;
    EXPECT_EQ(Archivos(), antes);
    for (const std::string& archivo : antes) {
        EXPECT_EQ(Bytes(Ruta(archivo)), contenidos[archivo]) << archivo;
    }
}

void EntradaBuena(const fs::path& d, OpcionesCapa&)
{
    EscribirCapa(d / "entrada.gpkg", "GPKG", "buena", 4248, {{"POINT (-70.5 -33.5)"}});
}

// 20000 lines, some 3.6 MB: more pages than SQLite reads at the opening.
void GeoPackageGrande(const fs::path& ruta)
{
    std::vector<EntidadPrueba> muchas;
    for (int i = 0; i < 20000; ++i) {
        muchas.push_back({"LINESTRING (-70.5 -33.5, -70.25 -33.25, -70 -33)", "entidad número " + std::to_string(i)});
    }
    EscribirCapa(ruta, "GPKG", "lineas", 4248, muchas);
}

GDALDatasetUniquePtr GeoPackageNuevo(const fs::path& ruta)
{
    return GDALDatasetUniquePtr(
        GetGDALDriverManager()->GetDriverByName("GPKG")->Create(ruta.c_str(), 0, 0, 0, GDT_Unknown, nullptr));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Faltas,
    ::testing::Values(
        CasoFalta{"OtroDatum",
                  [](const fs::path& d, OpcionesCapa&) {
                      GDALDatasetUniquePtr datos = GeoPackageNuevo(d / "entrada.gpkg");
                      OGRSpatialReference psad56;
                      psad56.importFromEPSG(24879);
                      OGRSpatialReference wgs84;
                      wgs84.importFromEPSG(4326);
                      datos->CreateLayer("buena", &psad56, wkbPoint, nullptr);
                      datos->CreateLayer("ajena", &wgs84, wkbPoint, nullptr);
                  },
                  "la capa «ajena» está en WGS 84 (EPSG:4326), de SIRGAS; el sentido psad56-sirgas transforma "
                  "capas de PSAD-56"},
        CasoFalta{"OtraZona",
                  [](const fs::path& d, OpcionesCapa&) {
                      EscribirCapa(d / "entrada.gpkg", "GPKG", "este", 24880, {{"POINT (500000 6300000)"}});
                  },
                  "la capa «este» está en PSAD56 / UTM zone 20S (EPSG:24880); el sentido"},
        CasoFalta{"SinSistema",
                  [](const fs::path& d, OpcionesCapa&) {
                      EscribirCapa(d / "entrada.gpkg", "GPKG", "suelta", 0, {{"POINT (-70.5 -33.5)"}});
                  },
                  "la capa «suelta» no declara su sistema de coordenadas: indique el de sus datos con --crs-origen"},
        CasoFalta{"CrsOrigenDeOtroDatum",
                  [](const fs::path& d, OpcionesCapa& o) {
                      EntradaBuena(d, o);
                      o.CrsOrigen = 4326;
                  },
                  "--crs-origen EPSG:4326 no es un sistema de PSAD-56"},
        CasoFalta{"CrsDestinoHaciaPsad56",
                  [](const fs::path& d, OpcionesCapa& o) {
                      EntradaBuena(d, o);
                      o.Sentido = SentidoTransformacion::SirgasAPsad56;
                      o.CrsDestino = 4248;
                  },
                  "--crs-destino elige la realización de SIRGAS"},
        CasoFalta{"CrsDestinoNoSirgas",
                  [](const fs::path& d, OpcionesCapa& o) {
                      EntradaBuena(d, o);
                      o.CrsDestino = 4248;
                  },
                  "--crs-destino EPSG:4248 no es una realización de SIRGAS"},
        CasoFalta{"CapaQueNoEsta",
                  [](const fs::path& d, OpcionesCapa& o) {
                      EntradaBuena(d, o);
                      o.Capas = {"buena", "otra"};
                  },
                  "la ENTRADA no tiene la capa «otra»; tiene «buena»"},
        CasoFalta{"VariasCapasAUnShapefile",
                  [](const fs::path& d, OpcionesCapa& o) {
                      GDALDatasetUniquePtr datos = GeoPackageNuevo(d / "entrada.gpkg");
                      OGRSpatialReference psad56;
                      psad56.importFromEPSG(4248);
                      datos->CreateLayer("una", &psad56, wkbPoint, nullptr);
                      datos->CreateLayer("otra", &psad56, wkbPoint, nullptr);
                      o.Salida = "salida.shp";
                  },
                  "el formato shp guarda una sola capa y la ENTRADA tiene 2"},
        CasoFalta{"KmlEnUtm",
                  [](const fs::path& d, OpcionesCapa& o) {
                      EntradaBuena(d, o);
                      o.Salida = "salida.kml";
                      o.Destino = kUtm19;
                  },
                  "el formato KML guarda longitud y latitud de WGS 84"},
        CasoFalta{"SalidaExistente",
                  [](const fs::path& d, OpcionesCapa& o) {
                      EntradaBuena(d, o);
                      std::ofstream(d / "salida.gpkg") << "de antes";
                  },
                  "ya existe"},
        CasoFalta{"RechazadosExistentes",
                  [](const fs::path& d, OpcionesCapa& o) {
                      EntradaBuena(d, o);
                      std::ofstream(d / "salida-rechazados.gpkg") << "de antes";
                  },
                  "salida-rechazados.gpkg»; use --sobrescribir"},
        CasoFalta{"SalidaSobreLaEntrada",
                  [](const fs::path& d, OpcionesCapa& o) {
                      EntradaBuena(d, o);
                      o.Salida = "./entrada.gpkg";
                      o.Sobrescribir = true;
                  },
                  "es la ENTRADA"},
        CasoFalta{"SalidaSobreLaEntradaPorOtroNombre",
                  [](const fs::path& d, OpcionesCapa& o) {
                      EntradaBuena(d, o);
                      fs::create_hard_link(d / "entrada.gpkg", d / "enlace.gpkg");
                      o.Salida = "enlace.gpkg";
                      o.Sobrescribir = true;
                  },
                  "es la ENTRADA"},
        CasoFalta{"EntradaQueNoExiste", [](const fs::path&, OpcionesCapa&) {}, "no existe la ENTRADA"},
        CasoFalta{"EntradaQueNoEsUnaCapa",
                  [](const fs::path& d, OpcionesCapa&) { std::ofstream(d / "entrada.gpkg") << "no es una capa\n"; },
                  "no se puede leer la ENTRADA"},
        CasoFalta{"GeoPackageTruncado",
                  [](const fs::path& d, OpcionesCapa&) {
                      GeoPackageGrande(d / "entrada.gpkg");
                      fs::resize_file(d / "entrada.gpkg", fs::file_size(d / "entrada.gpkg") / 2);
                  },
                  "no se puede leer la ENTRADA"},
        // A page of the features' table overwritten: GDAL opens the file and
        // fails in the middle of the layer, after part of the output is written.
        CasoFalta{"GeoPackageDanadoEnMedio",
                  [](const fs::path& d, OpcionesCapa&) {
                      GeoPackageGrande(d / "entrada.gpkg");
                      const std::uintmax_t mitad = fs::file_size(d / "entrada.gpkg") / 2 / 4096 * 4096;
                      std::fstream archivo(d / "entrada.gpkg", std::ios::binary | std::ios::in | std::ios::out);
                      archivo.seekp(static_cast<std::streamoff>(mitad));
                      const std::string basura(16384, '\xa5');
                      archivo.write(basura.data(), static_cast<std::streamsize>(basura.size()));
                  },
                  "está dañada o truncada: la capa «lineas» no se puede leer después de"}),
    [](const ::testing::TestParamInfo<CasoFalta>& caso) { return std::string(caso.param.Nombre); });

// --sobrescribir replaces an earlier output, and a stale file of refused
// features of the same name goes with it.
TEST_F(PruebaCapa, SobrescribirReemplazaLaSalida)
{
    EscribirCapa("entrada.gpkg", "GPKG", "buena", 4248, {{"POINT (-70.5 -33.5)"}});
    std::ofstream(Ruta("salida.gpkg")) << "de antes";
    std::ofstream(Ruta("salida-rechazados.gpkg")) << "de antes";
    OpcionesCapa opciones;
    opciones.Sentido = SentidoTransformacion::Psad56ASirgas;
    opciones.Entrada = "entrada.gpkg";
    opciones.Salida = "salida.gpkg";
    opciones.Sobrescribir = true;
    const Corrida corrida = Correr(opciones);
    ASSERT_EQ(corrida.Estado, kSalidaCompleta) << corrida.Errores;
    EXPECT_EQ(Archivos(), (std::vector<std::string>{"entrada.gpkg", "salida.gpkg"}));
    EXPECT_EQ(Abrir(Ruta("salida.gpkg"))->GetLayer(0)->GetFeatureCount(), 1);
}

}  // namespace
}  // namespace kestrova::prueba
