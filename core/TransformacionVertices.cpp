// The transformation request: abridged Molodensky shift, then UTM.
//
// Formulas: the abridged Molodensky transformation (EPSG method 9605) for
// latitude and longitude,
//   dphi" = [-dX sin(phi) cos(lam) - dY sin(phi) sin(lam) + dZ cos(phi)
//            + (a df + f da) sin(2 phi)] / (M sin 1")
//   dlam" = [-dX sin(lam) + dY cos(lam)] / (N cos(phi) sin 1")
// with a, f, M and N of the source ellipsoid, da and df target minus source,
// and phi, lam negative for south and west as in the geodetic sense. The
// calculator's interfaces hold south and west positive; the signs are turned
// on entry and back on exit.
//
// Departures: the band of translations is chosen by the unshifted latitude on
// the source datum, and sin 1" is computed as the sine of one arc second rather
// than taken as the angle itself. A datum name outside the three known ones is
// refused up front instead of running the formulas on zero constants.
//
// One computation serves every entry. TransformacionPreparada holds what
// depends only on the direction and the two datums (the constants, the
// ellipsoids and T); TransformacionVertices, TransformacionGradosDecimales and
// a prepared batch all run its Desplaza on the point, so their arithmetic is
// the same operations in the same order and their results the same bits.
#include "TransformacionVertices.h"

#include "ErrorCalculo.h"
#include "ProyeccionUtmFinita.h"

#include <cmath>
#include <string>

namespace kestrova {

namespace {

Elipsoide ElipsoideDe(std::string_view Datum, const char* papel)
{
    Elipsoide elipsoide;
    if (!ParametrosElipsoide(Datum, elipsoide)) {
        throw ErrorCalculo(std::string("Datum ") + papel + " desconocido: \"" + std::string(Datum) + "\"");
    }
    return elipsoide;
}

}  // namespace

TransformacionPreparada::TransformacionPreparada(std::optional<SentidoTransformacion> Sentido,
                                                 std::string_view DatumOrigen, std::string_view DatumDestino)
    : sentido_(Sentido)
{
    if (Sentido) {
        bandas_ = BandasTraslacion(*Sentido);
        traslaciones_ = TraslacionesBandas(*Sentido);
    }
    // Constants: sin 1" is the sine of one arc second.
    const double pi = 4.0 * std::atan(1.0);
    const double rad = pi / 180.0;
    const double s1 = std::sin((1.0 / 3600.0) * rad);

    // Ellipsoids: index 0 the source, index 1 the target.
    const Elipsoide origen = ElipsoideDe(DatumOrigen, "de origen");
    const Elipsoide destino = ElipsoideDe(DatumDestino, "de destino");
    const double a0 = origen.a, e20 = origen.e2, f0 = origen.f;
    const double a1 = destino.a, e21 = destino.e2, f1 = destino.f;

    // Ellipsoid differences, target minus source.
    const double deltaA = a1 - a0;
    const double deltaF = f1 - f0;
    const double T = deltaF * a0 + deltaA * f0;

    rad_ = rad;
    s1_ = s1;
    a0_ = a0;
    e20_ = e20;
    T_ = T;
    // The target ellipsoid as every point's projection takes it.
    destinoUtm_ = PrepararElipsoideUtm(a1, e21);
}

ResultadoTransformacion TransformacionPreparada::Transforma(const AnguloSexagesimal& LatitudOrigen,
                                                            const AnguloSexagesimal& LongitudOrigen) const
{
    ResultadoTransformacion resultado;
    Transforma(LatitudOrigen, LongitudOrigen, resultado);
    return resultado;
}

ResultadoTransformacion TransformacionPreparada::Transforma(double Latitud, double Longitud,
                                                            std::optional<std::int16_t> Zona) const
{
    ResultadoTransformacion resultado;
    Transforma(Latitud, Longitud, Zona, resultado);
    return resultado;
}

namespace {

// A result that holds only its outcome.
void SoloEstado(ResultadoTransformacion& resultado, EstadoTransformacion estado)
{
    resultado = {};
    resultado.Estado = estado;
}

}  // namespace

void TransformacionPreparada::Transforma(const AnguloSexagesimal& LatitudOrigen,
                                         const AnguloSexagesimal& LongitudOrigen,
                                         ResultadoTransformacion& Resultado) const
{
    // The point, south and west turned negative.
    if (LatitudOrigen.Grados == 0) {
        SoloEstado(Resultado, EstadoTransformacion::SinGrados);
        return;
    }
    const double phi = -GradosDecimales(LatitudOrigen);
    if (LongitudOrigen.Grados == 0) {
        SoloEstado(Resultado, EstadoTransformacion::SinGrados);
        return;
    }
    const double lambda = -GradosDecimales(LongitudOrigen);
    Desplaza(phi, lambda, std::nullopt, Resultado);
}

void TransformacionPreparada::Transforma(double Latitud, double Longitud, std::optional<std::int16_t> Zona,
                                         ResultadoTransformacion& Resultado) const
{
    if (Zona && (*Zona < 1 || *Zona > 60)) {
        throw ErrorCalculo("Zona UTM fuera de 1 a 60: " + std::to_string(*Zona));
    }
    // A value without whole degrees stands for a degrees box holding 0.
    ExigeFinito(Latitud, "la latitud");
    if (std::fabs(Latitud) < 1.0) {
        SoloEstado(Resultado, EstadoTransformacion::SinGrados);
        return;
    }
    const double phi = -Latitud;
    ExigeFinito(Longitud, "la longitud");
    if (std::fabs(Longitud) < 1.0) {
        SoloEstado(Resultado, EstadoTransformacion::SinGrados);
        return;
    }
    const double lambda = -Longitud;
    Desplaza(phi, lambda, Zona, Resultado);
}

void TransformacionPreparada::Desplaza(double phi, double lambda, std::optional<std::int16_t> Zona,
                                       ResultadoTransformacion& resultado) const
{
    const double rad = rad_;
    const double s1 = s1_;
    const double a0 = a0_, e20 = e20_;
    const double T = T_;

    const double senPhi = std::sin(phi * rad);
    const double sen2Phi = std::sin((phi + phi) * rad);
    const double sen2dePhi = std::sin(phi * rad) * std::sin(phi * rad);
    const double cosPhi = std::cos(phi * rad);
    const double senLambda = std::sin(lambda * rad);
    const double cosLambda = std::cos(lambda * rad);

    // Radii of curvature of the source ellipsoid: N in the prime vertical,
    // M in the meridian.
    const double W = 1.0 - sen2dePhi * e20;
    if (!(W > 0.0)) {
        throw ErrorCalculo("Operación no válida: raíz de un número no positivo en los radios de curvatura");
    }
    const double N = a0 / std::sqrt(W);
    const double M = (1.0 - e20) * a0 / std::pow(W, 1.5);

    // Direction factors of the latitude shift.
    const double P1 = (-senPhi) * cosLambda;
    const double P2 = (-senPhi) * senLambda;

    // Reciprocals of the arc-second lengths along the meridian and the parallel.
    // A denominator of 0 is a fault that comes before the band; it leaves
    // its shift, and so the shifted position, not finite, so a point that
    // has a band pays for it in the test of its shifted position below.
    const double denominadorM = s1 * M;
    const double denominadorN = (N * cosPhi) * s1;
    const auto exigeDenominadores = [&] {
        if (denominadorM == 0.0 || denominadorN == 0.0) {
            throw ErrorCalculo("División por cero en los radios de curvatura");
        }
    };
    const double QM = 1.0 / denominadorM;
    const double QN = 1.0 / denominadorN;

    // The translations that ParametrosTransformacion(sentido_, phi) gives.
    const std::optional<std::size_t> banda = IndiceBanda(bandas_, phi);
    if (!banda) {
        exigeDenominadores();
        SoloEstado(resultado, EstadoTransformacion::SinParametros);
        return;
    }
    const Traslacion& traslacion = traslaciones_[*banda];
    const double dX = traslacion.DeltaX;
    const double dY = traslacion.DeltaY;
    const double dZ = traslacion.deltaZ;

    // Shift in arc seconds.
    const double deltaPhi = (P2 * dY + P1 * dX + cosPhi * dZ + sen2Phi * T) * QM;
    const double deltaLambda = (cosLambda * dY - senLambda * dX) * QN;

    // Shifted position, south and west positive again.
    const double phiDestino = std::fabs(phi + deltaPhi / 3600.0);
    const double lambdaDestino = std::fabs(lambda + deltaLambda / 3600.0);
    resultado.LatitudDecimal = phiDestino;
    resultado.LongitudDecimal = lambdaDestino;

    CoordenadasUtm utm;
    if (phiDestino < 32768.0 && lambdaDestino < 32768.0) [[likely]] {
        // Two magnitudes below 32768: finite, and so are both shifts and
        // their denominators other than 0, and every floor to 16 bits of
        // the angles holds without a test.
        resultado.LatitudDestino = GradosSexagesimalesEnRango(phiDestino);
        resultado.LongitudDestino = GradosSexagesimalesEnRango(lambdaDestino);
        // The zone of the shifted longitude, unless the caller names one.
        resultado.Zona = Zona ? *Zona : ZonaUtmEnRango(lambdaDestino);
        utm = ProyeccionUtmFinita(destinoUtm_, resultado.Zona, phiDestino, lambdaDestino);
    } else {
        // Every check in its order, the first fault's message.
        exigeDenominadores();
        ExigeFinito(deltaPhi, "el desplazamiento en latitud");
        ExigeFinito(deltaLambda, "el desplazamiento en longitud");
        resultado.LatitudDestino = GradosSexagesimales(phiDestino);
        resultado.LongitudDestino = GradosSexagesimales(lambdaDestino);
        resultado.Zona = Zona ? *Zona : ZonaUtm(lambdaDestino).Zona;
        utm = ProyeccionUtm(destinoUtm_, resultado.Zona, phiDestino, lambdaDestino);
    }
    resultado.Norte = utm.Norte;
    resultado.Este = utm.Este;
    resultado.Precision = traslacion.Precision;
    resultado.Banda = traslacion.Banda;
    resultado.Estado = EstadoTransformacion::Calculado;
}

ResultadoTransformacion TransformacionVertices(std::optional<SentidoTransformacion> Sentido,
                                               std::string_view DatumOrigen, std::string_view DatumDestino,
                                               const AnguloSexagesimal& LatitudOrigen,
                                               const AnguloSexagesimal& LongitudOrigen)
{
    return TransformacionPreparada(Sentido, DatumOrigen, DatumDestino).Transforma(LatitudOrigen, LongitudOrigen);
}

ResultadoTransformacion TransformacionGradosDecimales(std::optional<SentidoTransformacion> Sentido,
                                                      std::string_view DatumOrigen, std::string_view DatumDestino,
                                                      double Latitud, double Longitud,
                                                      std::optional<std::int16_t> Zona)
{
    return TransformacionPreparada(Sentido, DatumOrigen, DatumDestino).Transforma(Latitud, Longitud, Zona);
}

}  // namespace kestrova
