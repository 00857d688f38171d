#include "CaminoNodos.h"

namespace kestrova {

namespace {

constexpr double kSegundosGrado = 3600.0;

}  // namespace

CaminoNodos::CaminoNodos(SentidoTransformacion Sentido)
    : camino_(Sentido, DatosDeSentido(Sentido).DatumOrigen, DatosDeSentido(Sentido).DatumDestino)
{
}

std::optional<DesplazamientoNodo> CaminoNodos::Desplazamiento(double Latitud, double Longitud) const
{
    const PuntoTransformado punto = camino_.Transformar(PuntoLeido::DeGrados(Latitud, Longitud));
    if (punto.Desenlace != DesenlacePunto::Transformado || !punto.Banda) {
        return std::nullopt;
    }
    // South and west are positive on the road; the grids count north and east.
    return DesplazamientoNodo{(Latitud - punto.Resultado.LatitudDecimal) * kSegundosGrado,
                              (Longitud - punto.Resultado.LongitudDecimal) * kSegundosGrado, punto.Banda->Numero};
}

}  // namespace kestrova
