// The core against PROJ, an independent implementation of the same formulas:
// PROJ's abridged Molodensky on the source ellipsoid with the same
// translations, and PROJ's UTM (southern hemisphere) on the target ellipsoid.
// A wrong sign, band, ellipsoid or coefficient misses by metres; a faithful
// implementation agrees to far less than the tolerances below. The grid
// inverse is held against PROJ's inverse UTM in the same way, and the exact
// transverse Mercator against PROJ's UTM, which follows the same series,
// far outside each zone.
#include "InversaUtm.h"
#include "MercatorTransversaExacta.h"
#include "TransformacionVertices.h"

#include <gtest/gtest.h>
#include <proj.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace kestrova {
namespace {

// A second of arc is about 31 m on the ground, so this limit is roughly 0.03 mm, tighter than the
// one for grid coordinates.
constexpr double kToleranciaSegundos = 1e-6;  // arc seconds
constexpr double kToleranciaMetros = 1e-3;    // metres

// Owns one PROJ context and the operations created in it, and frees them together when a test
// ends, also when an ASSERT returns early. Copying is deleted because two copies would destroy the
// same pointers twice.
class Proj {
public:
    Proj() : contexto_(proj_context_create()) {}
    ~Proj()
    {
        // Operations go before their context, which they refer to until they are destroyed.
        for (PJ* p : operaciones_) {
            proj_destroy(p);
        }
        proj_context_destroy(contexto_);
    }
    Proj(const Proj&) = delete;
    Proj& operator=(const Proj&) = delete;

    // Returns null if PROJ rejects the definition, so callers assert on the result. The pointer
    // stays owned by this object and must not be passed to proj_destroy by the caller.
    PJ* Crea(const std::string& definicion)
    {
        PJ* p = proj_create(contexto_, definicion.c_str());
        if (p != nullptr) {
            operaciones_.push_back(p);
        }
        return p;
    }

private:
    PJ_CONTEXT* contexto_;
    std::vector<PJ*> operaciones_;
};

std::string Numero(double x)
{
    // Seventeen significant digits bring a double back unchanged, so PROJ computes with the very
    // constants the core uses. The longest such text has 24 characters and fits the buffer.
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", x);
    return buffer;
}

// The ellipsoid as PROJ takes it: semi-major axis and the stored e2.
std::string ParametrosProj(const Elipsoide& e)
{
    // The eccentricity goes in as es, not as a flattening, so PROJ does not derive a slightly
    // different e2. The leading blank lets the text be appended directly to a definition.
    return " +a=" + Numero(e.a) + " +es=" + Numero(e.e2);
}

// Largest differences seen, for the printed summary only; the pass or fail decision is taken at
// each point.
struct Maximos {
    double segundosLatitud = 0, segundosLongitud = 0, metrosNorte = 0, metrosEste = 0;
};

// Each point runs through the whole core transformation, and its two stages are then compared
// separately: the shifted position against PROJ's Molodensky, and the grid coordinates against
// PROJ's UTM.
TEST(DiferencialProj, AllBandsOfAllDirectionsAgreeWithProj)
{
    Proj proj;
    Maximos maximos;
    int puntos = 0;
    for (const DatosSentido& sentido : kSentidos) {
        SCOPED_TRACE(std::string(sentido.Rotulo));
        Elipsoide origen, destino;
        ASSERT_TRUE(ParametrosElipsoide(sentido.DatumOrigen, origen));
        ASSERT_TRUE(ParametrosElipsoide(sentido.DatumDestino, destino));
        // Both directions between SIRGAS and SAD-69 are followed down to 56 degrees, the other
        // directions down to 49.
        const bool hastaCincuentaYSeis = sentido.Sentido == SentidoTransformacion::SirgasASad69 ||
                                         sentido.Sentido == SentidoTransformacion::Sad69ASirgas;
        const int latitudMaxima = hastaCincuentaYSeis ? 56 : 49;

        // Latitudes from 17 degrees to the last band's limit, every band and its
        // limits included; longitudes across zones 18, 19 and 20.
        for (int paso = 0; paso <= (latitudMaxima - 17) * 4; ++paso) {
            // Counting whole steps of a quarter degree keeps the latitude exact, so the last step
            // lands precisely on the limit: 128 steps from 17 reach 49, and 156 reach 56.
            const double latitudGrados = 17.0 + paso * 0.25;
            for (double longitudGrados = 66.0; longitudGrados <= 76.0; longitudGrados += 0.625) {
                AnguloSexagesimal lat, lon;
                // The values are positive, so the casts cut downwards. The fixed seconds move the
                // point off the nominal one: longitude 66.625 has 37.5 minutes and becomes 66
                // degrees 37 minutes 56.78 seconds. Failure messages show the nominal values.
                lat.Grados = static_cast<std::int16_t>(latitudGrados);
                lat.Minutos = static_cast<std::int16_t>((latitudGrados - lat.Grados) * 60.0);
                lat.Segundos = 12.34f;
                lon.Grados = static_cast<std::int16_t>(longitudGrados);
                lon.Minutos = static_cast<std::int16_t>((longitudGrados - lon.Grados) * 60.0);
                lon.Segundos = 56.78f;
                // True only at the final step. The 12.34 seconds added above would otherwise carry
                // the point beyond the limit, and no Calculado could be expected.
                if (lat.Grados == latitudMaxima) {
                    lat.Minutos = 0;
                    lat.Segundos = 0.0f;  // the closed upper limit of the last band
                }
                const ResultadoTransformacion r =
                    TransformacionVertices(sentido.Sentido, sentido.DatumOrigen, sentido.DatumDestino, lat, lon);
                ASSERT_EQ(r.Estado, EstadoTransformacion::Calculado) << latitudGrados << " " << longitudGrados;

                // The core takes south and west as positive, PROJ north and east, hence the minus
                // signs on the way in and out. ParametrosTransformacion is given the latitude with
                // the southern sign, negative.
                const double phi = -GradosDecimales(lat);
                const Traslacion t = ParametrosTransformacion(sentido.Sentido, phi);
                // da and df are target minus source, while a and es describe the source ellipsoid;
                // swapping either pair would turn the shift around. The translations are the
                // core's own for this latitude, so this checks how they are applied, not their
                // values.
                const std::string molodensky =
                    "+proj=molodensky +abridged" + ParametrosProj(origen) + " +da=" + Numero(destino.a - origen.a) +
                    " +df=" + Numero(destino.f - origen.f) + " +dx=" + Numero(t.DeltaX) +
                    " +dy=" + Numero(t.DeltaY) + " +dz=" + Numero(t.deltaZ);
                PJ* desplazamiento = proj.Crea(molodensky);
                ASSERT_NE(desplazamiento, nullptr) << molodensky;
                // PROJ wants longitude first and both angles in radians.
                PJ_COORD entrada = proj_coord(proj_torad(-GradosDecimales(lon)), proj_torad(phi), 0, 0);
                const PJ_COORD desplazado = proj_trans(desplazamiento, PJ_FWD, entrada);
                const double latitudProj = -proj_todeg(desplazado.lp.phi);
                const double longitudProj = -proj_todeg(desplazado.lp.lam);

                const double dLat = std::fabs(r.LatitudDecimal - latitudProj) * 3600.0;
                const double dLon = std::fabs(r.LongitudDecimal - longitudProj) * 3600.0;
                EXPECT_LT(dLat, kToleranciaSegundos) << latitudGrados << " " << longitudGrados;
                EXPECT_LT(dLon, kToleranciaSegundos) << latitudGrados << " " << longitudGrados;

                // PROJ is handed the zone the core chose, together with the target ellipsoid, so
                // this stage compares the projection formulas alone.
                const std::string utm =
                    "+proj=utm +south +zone=" + std::to_string(r.Zona) + ParametrosProj(destino);
                PJ* proyeccion = proj.Crea(utm);
                ASSERT_NE(proyeccion, nullptr) << utm;
                // The start is the core's shifted position rather than PROJ's, so a difference in
                // the datum shift cannot leak into the grid comparison.
                const PJ_COORD geografica =
                    proj_coord(proj_torad(-r.LongitudDecimal), proj_torad(-r.LatitudDecimal), 0, 0);
                const PJ_COORD plana = proj_trans(proyeccion, PJ_FWD, geografica);
                const double dNorte = std::fabs(r.Norte - plana.enu.n);
                const double dEste = std::fabs(r.Este - plana.enu.e);
                EXPECT_LT(dNorte, kToleranciaMetros) << latitudGrados << " " << longitudGrados;
                EXPECT_LT(dEste, kToleranciaMetros) << latitudGrados << " " << longitudGrados;

                // fmax drops a NaN in favour of the other argument, so one would not show in the
                // summary; the EXPECT_LT checks above do fail on it.
                maximos.segundosLatitud = std::fmax(maximos.segundosLatitud, dLat);
                maximos.segundosLongitud = std::fmax(maximos.segundosLongitud, dLon);
                maximos.metrosNorte = std::fmax(maximos.metrosNorte, dNorte);
                maximos.metrosEste = std::fmax(maximos.metrosEste, dEste);
                ++puntos;
            }
        }
    }
    std::printf("PROJ: %d puntos; diferencias máximas: latitud %.3g\", longitud %.3g\", norte %.3g m, este %.3g m\n",
                puntos, maximos.segundosLatitud, maximos.segundosLongitud, maximos.metrosNorte,
                maximos.metrosEste);
}

// The difference of two positions, metres on the ellipsoid: along the
// meridian and along the parallel.
double MetrosEntre(const Elipsoide& e, double latitud, double longitud, double latitudOtra, double longitudOtra)
{
    // Uses the radii of curvature at the first position: a(1 - e2) / w^1.5 along the meridian and
    // a / sqrt(w), times the cosine of the latitude, along the parallel. That holds for positions
    // close together, as here, not for long distances. The signs of latitude and longitude do not
    // matter as long as both positions follow the same convention.
    const double rad = std::acos(-1.0) / 180.0;
    const double s = std::sin(latitud * rad);
    const double w = 1.0 - e.e2 * s * s;
    const double norte = (latitud - latitudOtra) * rad * e.a * (1.0 - e.e2) / (w * std::sqrt(w));
    const double este = (longitud - longitudOtra) * rad * e.a / std::sqrt(w) * std::cos(latitud * rad);
    return std::hypot(norte, este);
}

TEST(DiferencialProj, ExactTransverseMercatorAgreesWithProjAcrossBothZones)
{
    // Continental Chile, 17 to 56 S and 66 to 76 W, every point in both
    // zones 18 and 19 whatever its own: up to 9 degrees from the central
    // meridian in zone 18 (at 66 W) and 7 in zone 19 (at 76 W).
    constexpr double kTolerancia = 1e-4;  // metres
    Proj proj;
    double maximoNorte = 0.0, maximoEste = 0.0, maximoInversa = 0.0, maximoIdaYVuelta = 0.0;
    int puntos = 0;
    for (const char* datum : {"PSAD-56", "SAD-69", "SIRGAS"}) {
        SCOPED_TRACE(datum);
        Elipsoide e;
        ASSERT_TRUE(ParametrosElipsoide(datum, e));
        const ElipsoideMercatorExacta exacta = PrepararMercatorExacta(e.a, e.e2);
        for (const std::int16_t zona : {std::int16_t{18}, std::int16_t{19}}) {
            // The algorithm is named so that the reference does not depend on PROJ's default
            // choice. One operation serves every point of a datum and zone, in both directions.
            PJ* utm = proj.Crea("+proj=utm +south +algo=poder_engsager +zone=" + std::to_string(zona) +
                                ParametrosProj(e));
            ASSERT_NE(utm, nullptr);
            for (int i = 0; i <= (56 - 17) * 4; ++i) {
                // Odd steps are moved by a seventh of a degree so that latitudes do not all fall
                // on quarter degrees: i = 1 gives about 17.393. The last step, 156, is even and
                // ends on 56 exactly; step 155 gives about 55.893, still inside the range.
                const double latitud = 17.0 + i * 0.25 + 1.0 / 7.0 * (i % 2);
                for (int j = 0; j <= 100; ++j) {
                    const double longitud = 66.0 + j * 0.1;
                    SCOPED_TRACE(testing::Message() << "huso " << zona << " " << latitud << " S " << longitud << " W");
                    const CoordenadasUtm rejilla = ProyeccionUtmExacta(exacta, zona, latitud, longitud);
                    const PJ_COORD plana =
                        proj_trans(utm, PJ_FWD, proj_coord(proj_torad(-longitud), proj_torad(-latitud), 0, 0));
                    const double dNorte = std::fabs(rejilla.Norte - plana.enu.n);
                    const double dEste = std::fabs(rejilla.Este - plana.enu.e);
                    EXPECT_LT(dNorte, kTolerancia);
                    EXPECT_LT(dEste, kTolerancia);

                    // The inverse of PROJ's grid coordinates, against the
                    // position they came from and against PROJ's inverse.
                    const CoordenadasGeograficas g = InversaUtmExacta(exacta, zona, plana.enu.n, plana.enu.e);
                    const double idaYVuelta = MetrosEntre(e, g.Latitud, g.Longitud, latitud, longitud);
                    const PJ_COORD inversa = proj_trans(utm, PJ_INV, plana);
                    // PROJ's inverse returns radians with east and north positive, so both angles
                    // change sign before the distance is taken.
                    const double dInversa = MetrosEntre(e, g.Latitud, g.Longitud, -proj_todeg(inversa.lp.phi),
                                                        -proj_todeg(inversa.lp.lam));
                    EXPECT_LT(idaYVuelta, kTolerancia);
                    EXPECT_LT(dInversa, kTolerancia);

                    maximoNorte = std::fmax(maximoNorte, dNorte);
                    maximoEste = std::fmax(maximoEste, dEste);
                    maximoInversa = std::fmax(maximoInversa, dInversa);
                    maximoIdaYVuelta = std::fmax(maximoIdaYVuelta, idaYVuelta);
                    ++puntos;
                }
            }
        }
    }
    std::printf("Mercator transversa exacta: %d puntos en los husos 18 y 19; frente a PROJ: norte %.3g m, este %.3g m, "
                "inversa %.3g m; ida y vuelta %.3g m\n",
                puntos, maximoNorte, maximoEste, maximoInversa, maximoIdaYVuelta);
}

TEST(DiferencialProj, GridInverseUndoesTheProjectionAndAgreesWithProj)
{
    // Latitudes 17 to 56 S, up to 4 degrees either side of the central
    // meridian, on the three ellipsoids, in zones 18 and 19. The grid
    // coordinates are those the core's projection gives the point.
    constexpr double kIdaYVueltaMetros = 1e-4;
    Proj proj;
    double maximoIdaYVuelta = 0.0, maximoProj = 0.0;
    int puntos = 0;
    for (const char* datum : {"PSAD-56", "SAD-69", "SIRGAS"}) {
        SCOPED_TRACE(datum);
        Elipsoide e;
        ASSERT_TRUE(ParametrosElipsoide(datum, e));
        for (const std::int16_t zona : {std::int16_t{18}, std::int16_t{19}}) {
            PJ* utm = proj.Crea("+proj=utm +south +zone=" + std::to_string(zona) + ParametrosProj(e));
            ASSERT_NE(utm, nullptr);
            // The central meridian in degrees west, as ZonaUtm gives it: zone 19 yields (30 - 19)
            // * 6 + 3 = 69, and zone 18 yields 75.
            const double meridiano = (30.0 - zona) * 6.0 + 3.0;
            for (double latitud = 17.0; latitud <= 56.0; latitud += 0.5) {
                // Steps of 0.25, like the 0.5 of the latitudes, are exact in binary, so adding
                // them up reaches both end values without drift. Positive offsets lie west of the
                // meridian.
                for (double desde = -4.0; desde <= 4.0; desde += 0.25) {
                    const CoordenadasUtm rejilla = ProyeccionUtm(e.a, e.e2, zona, latitud, meridiano + desde);
                    const CoordenadasGeograficas g = InversaUtm(e.a, e.e2, zona, rejilla.Norte, rejilla.Este);

                    // Projecting the recovered position again allows a comparison in grid metres,
                    // with no conversion from degrees. This shows that the two core functions undo
                    // each other, but an error common to both would cancel, which is why PROJ's
                    // inverse follows.
                    const CoordenadasUtm vuelta = ProyeccionUtm(e.a, e.e2, zona, g.Latitud, g.Longitud);
                    const double idaYVuelta =
                        std::fmax(std::fabs(vuelta.Norte - rejilla.Norte), std::fabs(vuelta.Este - rejilla.Este));
                    EXPECT_LT(idaYVuelta, kIdaYVueltaMetros) << latitud << " " << desde;

                    const PJ_COORD inversa =
                        proj_trans(utm, PJ_INV, proj_coord(rejilla.Este, rejilla.Norte, 0, 0));
                    const double latitudProj = -proj_todeg(inversa.lp.phi);
                    const double longitudProj = -proj_todeg(inversa.lp.lam);
                    const double diferencia = MetrosEntre(e, g.Latitud, g.Longitud, latitudProj, longitudProj);
                    // Both inverses start from the same grid pair, so a gap between the core's
                    // series and PROJ's shows here. The limit is ten times wider than that of the
                    // round trip, which stays within the core.
                    EXPECT_LT(diferencia, kToleranciaMetros) << latitud << " " << desde;

                    maximoIdaYVuelta = std::fmax(maximoIdaYVuelta, idaYVuelta);
                    maximoProj = std::fmax(maximoProj, diferencia);
                    ++puntos;
                }
            }
        }
    }
    std::printf("Inversa UTM: %d puntos; ida y vuelta por ProyeccionUtm hasta %.3g m; frente a PROJ hasta %.3g m\n",
                puntos, maximoIdaYVuelta, maximoProj);
}

}  // namespace
}  // namespace kestrova
