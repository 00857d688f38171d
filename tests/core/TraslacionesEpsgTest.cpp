// The table of translations against the EPSG dataset, read through PROJ's own
// interface from the database PROJ carries. Every EPSG operation from PSAD 56
// (EPSG:4248) or SAD 69 (EPSG:4618) to a realization of SIRGAS-Chile must hold,
// at a latitude inside its area of use, the translations that the core gives
// from that datum to SIRGAS, and their negation from SIRGAS to it; the band
// there must name that operation when the target is SIRGAS-Chile 2002; and
// every operation a band names must be among those found. The ellipsoids of
// the three datums are held against the same database. Nothing here restates
// a table: a wrong number, sign or code in any band or ellipsoid fails.
#include "CalculoVerticesGps.h"
#include "ParametrosTransformacion.h"

#include <gtest/gtest.h>
#include <proj.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kestrova {
namespace {

struct BorraContexto {
    void operator()(PJ_CONTEXT* c) const { proj_context_destroy(c); }
};
struct BorraObjeto {
    void operator()(PJ* p) const { proj_destroy(p); }
};
struct BorraLista {
    void operator()(PJ_OBJ_LIST* l) const { proj_list_destroy(l); }
};
struct BorraFabrica {
    void operator()(PJ_OPERATION_FACTORY_CONTEXT* f) const { proj_operation_factory_context_destroy(f); }
};
using Contexto = std::unique_ptr<PJ_CONTEXT, BorraContexto>;
using Objeto = std::unique_ptr<PJ, BorraObjeto>;

// One registered operation: its code, its translations (metres, from the
// older datum to SIRGAS-Chile) and the latitudes of its area of use.
struct OperacionEpsg {
    int Codigo = 0;
    std::string Nombre;
    double DeltaX = 0, DeltaY = 0, DeltaZ = 0;
    double Sur = 0, Norte = 0;  // degrees, north positive, as PROJ gives them
    double Oeste = 0, Este = 0;  // degrees, east positive
};

// The EPSG operations that PROJ finds between two EPSG CRSs, without the
// ballpark fallbacks. Each must be a three-parameter geocentric translation.
std::vector<OperacionEpsg> OperacionesEpsg(PJ_CONTEXT* ctx, const char* origen, const char* destino)
{
    std::vector<OperacionEpsg> operaciones;
    const Objeto desde(proj_create_from_database(ctx, "EPSG", origen, PJ_CATEGORY_CRS, 0, nullptr));
    const Objeto hasta(proj_create_from_database(ctx, "EPSG", destino, PJ_CATEGORY_CRS, 0, nullptr));
    EXPECT_TRUE(desde && hasta) << origen << " " << destino;
    if (!desde || !hasta) {
        return operaciones;
    }
    const std::unique_ptr<PJ_OPERATION_FACTORY_CONTEXT, BorraFabrica> fabrica(
        proj_create_operation_factory_context(ctx, "EPSG"));
    proj_operation_factory_context_set_spatial_criterion(ctx, fabrica.get(),
                                                         PROJ_SPATIAL_CRITERION_PARTIAL_INTERSECTION);
    proj_operation_factory_context_set_grid_availability_use(ctx, fabrica.get(), PROJ_GRID_AVAILABILITY_IGNORED);
    proj_operation_factory_context_set_allow_ballpark_transformations(ctx, fabrica.get(), 0);
    const std::unique_ptr<PJ_OBJ_LIST, BorraLista> lista(
        proj_create_operations(ctx, desde.get(), hasta.get(), fabrica.get()));
    const int cuantas = lista ? proj_list_get_count(lista.get()) : 0;
    for (int i = 0; i < cuantas; ++i) {
        const Objeto op(proj_list_get(ctx, lista.get(), i));
        const char* autoridad = proj_get_id_auth_name(op.get(), 0);
        const char* codigo = proj_get_id_code(op.get(), 0);
        if (autoridad == nullptr || codigo == nullptr || std::strcmp(autoridad, "EPSG") != 0) {
            continue;
        }
        OperacionEpsg operacion;
        operacion.Codigo = std::stoi(codigo);
        operacion.Nombre = proj_get_name(op.get());
        SCOPED_TRACE(operacion.Nombre);
        const char* metodo = nullptr;
        EXPECT_TRUE(proj_coordoperation_get_method_info(ctx, op.get(), nullptr, nullptr, &metodo));
        EXPECT_STREQ(metodo, "9603");  // geocentric translations (geog2D domain)
        std::map<std::string, double> valores;
        for (int p = 0; p < proj_coordoperation_get_param_count(ctx, op.get()); ++p) {
            const char* codigoParametro = nullptr;
            double valor = 0, factor = 0;
            EXPECT_TRUE(proj_coordoperation_get_param(ctx, op.get(), p, nullptr, nullptr, &codigoParametro, &valor,
                                                      nullptr, &factor, nullptr, nullptr, nullptr, nullptr));
            valores[codigoParametro ? codigoParametro : ""] = valor * factor;  // metres
        }
        EXPECT_EQ(valores.size(), 3u);
        operacion.DeltaX = valores["8605"];  // X-axis translation
        operacion.DeltaY = valores["8606"];
        operacion.DeltaZ = valores["8607"];
        EXPECT_TRUE(proj_get_area_of_use(ctx, op.get(), &operacion.Oeste, &operacion.Sur, &operacion.Este, &operacion.Norte, nullptr));
        operaciones.push_back(operacion);
    }
    return operaciones;
}

TEST(TraslacionesEpsg, EveryRegisteredOperationHoldsTheTranslationsOfItsBand)
{
    const Contexto contexto(proj_context_create());
    PJ_CONTEXT* ctx = contexto.get();

    struct Datum {
        const char* crs;
        SentidoTransformacion haciaSirgas, desdeSirgas;
    };
    const Datum datums[] = {
        {"4248", SentidoTransformacion::Psad56ASirgas, SentidoTransformacion::SirgasAPsad56},  // PSAD 56
        {"4618", SentidoTransformacion::Sad69ASirgas, SentidoTransformacion::SirgasASad69},    // SAD 69
    };
    // SIRGAS-Chile 2002, 2010, 2013, 2016 and 2021; the first is the one the
    // bands name.
    const char* const realizaciones[] = {"5360", "8949", "9148", "9153", "20041"};

    int comprobadas = 0;
    for (const Datum& datum : datums) {
        std::set<int> nombradas;
        for (const char* realizacion : realizaciones) {
            for (const OperacionEpsg& op : OperacionesEpsg(ctx, datum.crs, realizacion)) {
                SCOPED_TRACE(testing::Message() << "EPSG:" << op.Codigo << " " << op.Nombre);
                // The middle of the area of use, as a south latitude.
                const double latitud = -(op.Sur + op.Norte) / 2.0;
                const Traslacion ida = ParametrosTransformacion(datum.haciaSirgas, latitud);
                const Traslacion vuelta = ParametrosTransformacion(datum.desdeSirgas, latitud);
                ASSERT_TRUE(ida.TieneParametros && vuelta.TieneParametros) << latitud;
                EXPECT_EQ(ida.DeltaX, op.DeltaX);
                EXPECT_EQ(ida.DeltaY, op.DeltaY);
                EXPECT_EQ(ida.deltaZ, op.DeltaZ);
                EXPECT_EQ(vuelta.DeltaX, -op.DeltaX);
                EXPECT_EQ(vuelta.DeltaY, -op.DeltaY);
                EXPECT_EQ(vuelta.deltaZ, -op.DeltaZ);
                if (std::strcmp(realizacion, "5360") == 0) {
                    EXPECT_EQ(BandaDeLatitud(datum.haciaSirgas, latitud)->CodigoEpsg, op.Codigo);
                    EXPECT_EQ(BandaDeLatitud(datum.desdeSirgas, latitud)->CodigoEpsg, op.Codigo);
                    // The area of use, as the band records it: the operation
                    // is named inside it and nowhere beyond it.
                    const AreaUso area = BandaDeLatitud(datum.haciaSirgas, latitud)->Area;
                    EXPECT_EQ(area.Norte, -op.Norte);
                    EXPECT_EQ(area.Sur, -op.Sur);
                    EXPECT_EQ(area.Este, -op.Este);
                    EXPECT_EQ(area.Oeste, -op.Oeste);
                    const double longitud = -(op.Este + op.Oeste) / 2.0;
                    EXPECT_EQ(OperacionEpsgEn(datum.desdeSirgas, latitud, longitud), op.Codigo);
                    EXPECT_NE(OperacionEpsgEn(datum.haciaSirgas, -op.Sur + 0.01, longitud), op.Codigo);
                    EXPECT_EQ(OperacionEpsgEn(datum.haciaSirgas, latitud, -op.Oeste + 0.01), 0);
                    nombradas.insert(op.Codigo);
                }
                ++comprobadas;
            }
        }
        // Every code a band of these directions names is an operation of this
        // datum to SIRGAS-Chile 2002.
        for (const SentidoTransformacion s : {datum.haciaSirgas, datum.desdeSirgas}) {
            for (const BandaTraslacion& banda : BandasTraslacion(s)) {
                if (banda.CodigoEpsg != 0) {
                    EXPECT_TRUE(nombradas.count(banda.CodigoEpsg))
                        << "EPSG:" << banda.CodigoEpsg << ", banda " << banda.Numero;
                }
            }
        }
    }
    EXPECT_GT(comprobadas, 7);
    std::printf("EPSG: %d operaciones comprobadas frente a la tabla de traslaciones\n", comprobadas);
}

TEST(ElipsoidesEpsg, EachDatumHasTheEllipsoidOfItsEpsgSystem)
{
    const Contexto contexto(proj_context_create());
    PJ_CONTEXT* ctx = contexto.get();
    struct Datum {
        const char* nombre;
        const char* crs;
    };
    // SIRGAS is computed on WGS 84's ellipsoid, as the window labels it.
    const Datum datums[] = {{"PSAD-56", "4248"}, {"SAD-69", "4618"}, {"SIRGAS", "4326"}};
    for (const Datum& datum : datums) {
        SCOPED_TRACE(datum.nombre);
        const Objeto crs(proj_create_from_database(ctx, "EPSG", datum.crs, PJ_CATEGORY_CRS, 0, nullptr));
        ASSERT_TRUE(crs);
        const Objeto elipsoide(proj_get_ellipsoid(ctx, crs.get()));
        ASSERT_TRUE(elipsoide);
        double a = 0, b = 0, inversaAplanamiento = 0;
        int calculado = 0;
        ASSERT_TRUE(proj_ellipsoid_get_parameters(ctx, elipsoide.get(), &a, &b, &calculado, &inversaAplanamiento));
        SCOPED_TRACE(proj_get_name(elipsoide.get()));
        const double f = 1.0 / inversaAplanamiento;

        Elipsoide e;
        ASSERT_TRUE(ParametrosElipsoide(datum.nombre, e));
        EXPECT_EQ(e.a, a);
        // b and e2 are stored as decimals of fifteen significant digits.
        EXPECT_NEAR(e.b, b, 1e-8);
        EXPECT_NEAR(e.e2, 2.0 * f - f * f, 1e-17);
        EXPECT_EQ(e.f, 1.0 - e.b / e.a);
        EXPECT_NEAR(1.0 / e.f, inversaAplanamiento, 1e-8);
    }
}

}  // namespace
}  // namespace kestrova
