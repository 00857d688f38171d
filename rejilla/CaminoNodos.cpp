#include "CaminoNodos.h"

#include "Rejilla.h"

#include <string>

namespace kestrova {

namespace {

constexpr double kSegundosGrado = 3600.0;
// How far north of its band's limit a node may stand: degrees, about 1 cm.
constexpr double kMaximoFuera = 1e-7;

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

DesplazamientoNodo CaminoNodos::DesplazamientoDeBanda(double Latitud, double Longitud,
                                                   const BandaTraslacion& Banda) const
{
    if (const auto d = Desplazamiento(Latitud, Longitud); d && d->Banda == Banda.Numero) {
        return *d;
    }
    const double fuera = Banda.Desde - Latitud;
    if (fuera > 0 && fuera <= kMaximoFuera) {
        const auto enElLimite = Desplazamiento(Banda.Desde, Longitud);
        const auto dentro = Desplazamiento(Banda.Desde + fuera, Longitud);
        if (enElLimite && dentro && enElLimite->Banda == Banda.Numero && dentro->Banda == Banda.Numero) {
            return {2 * enElLimite->Latitud - dentro->Latitud, 2 * enElLimite->Longitud - dentro->Longitud,
                    Banda.Numero};
        }
    }
    throw ErrorRejilla("el nodo " + std::to_string(Latitud) + " S " + std::to_string(Longitud) +
                       " O queda fuera de la banda " + TextoBanda(Banda));
}

}  // namespace kestrova
