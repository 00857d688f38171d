#include "Rejilla.h"

#include "CaminoNodos.h"
#include "ComprobacionEntrada.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace kestrova {

namespace {

// The window's longitudes, degrees west: from 66 up to, not including, 76.
constexpr double kLongitudEste = kGradosLongitud.Minimo;
constexpr double kLongitudOeste = kGradosLongitud.Maximo + 1;

std::string Grados(double Valor)
{
    std::string texto = std::to_string(Valor);
    texto.erase(texto.find_last_not_of('0') + 1);
    if (texto.back() == '.') {
        texto.pop_back();
    }
    return texto;
}

// The node rows (or columns) between two edges: enough that no two are more
// than `paso` apart.
int Nodos(double desde, double hasta, double paso)
{
    return std::max(2, static_cast<int>(std::ceil((hasta - desde) / paso - 1e-9)) + 1);
}

// The sub-grid of `banda` over the part of `area` it holds.
Subrejilla Construir(const CaminoNodos& camino, const BandaTraslacion& banda, const AreaRejilla& area,
                     double paso)
{
    const double medioLatitud = (area.Norte + area.Sur) / 2;
    const double medioLongitud = (area.Este + area.Oeste) / 2;
    const auto tieneBanda = [&](double latitud, double longitud) {
        const std::optional<DesplazamientoNodo> d = camino.Desplazamiento(latitud, longitud);
        return d && d->Banda == banda.Numero;
    };
    // +1: the road holds the edge for this band, the widened extent reaches
    // kHolgura past it; -1: it stops kHolgura short of it.
    const double norte = tieneBanda(area.Norte, medioLongitud) ? 1 : -1;
    const double sur = tieneBanda(area.Sur, medioLongitud) ? 1 : -1;
    const double este = tieneBanda(medioLatitud, area.Este) ? 1 : -1;
    const double oeste = tieneBanda(medioLatitud, area.Oeste) ? 1 : -1;
    // The widened extents, north and east positive.
    const double arriba = -area.Norte + norte * kHolgura;
    const double abajo = -area.Sur - sur * kHolgura;
    const double derecha = -area.Este + este * kHolgura;
    const double izquierda = -area.Oeste - oeste * kHolgura;

    Subrejilla sub;
    sub.Banda = banda;
    sub.Filas = Nodos(abajo, arriba, paso);
    sub.Columnas = Nodos(izquierda, derecha, paso);
    // The nodes stand the widening e = (rx + ry) * kEnsancheProj inside each
    // edge: rx (columnas - 1) = ancho - 2e and ry (filas - 1) = alto - 2e.
    const double k = 2 * kEnsancheProj;
    const double ancho = derecha - izquierda;
    const double alto = arriba - abajo;
    const double c = sub.Columnas - 1 + k;
    const double f = sub.Filas - 1 + k;
    const double determinante = c * f - k * k;
    sub.PasoLongitud = (ancho * f - k * alto) / determinante;
    sub.PasoLatitud = (alto * c - k * ancho) / determinante;
    const double ensanche = (sub.PasoLongitud + sub.PasoLatitud) * kEnsancheProj;
    sub.Sur = abajo + ensanche;
    sub.Norte = arriba - ensanche;
    sub.Oeste = izquierda + ensanche;
    sub.Este = derecha - ensanche;

    const auto nodos = static_cast<std::size_t>(sub.Filas) * static_cast<std::size_t>(sub.Columnas);
    sub.Latitud.resize(nodos);
    sub.Longitud.resize(nodos);
    for (int fila = 0; fila < sub.Filas; ++fila) {
        const double latitud = fila + 1 == sub.Filas ? sub.Norte : sub.Sur + fila * sub.PasoLatitud;
        for (int columna = 0; columna < sub.Columnas; ++columna) {
            const double longitud =
                columna + 1 == sub.Columnas ? sub.Este : sub.Oeste + columna * sub.PasoLongitud;
            const std::optional<DesplazamientoNodo> d = camino.Desplazamiento(-latitud, -longitud);
            if (!d || d->Banda != banda.Numero) {
                throw ErrorRejilla("el nodo " + Grados(-latitud) + " S " + Grados(-longitud) +
                                   " O no toma las traslaciones de la banda " + TextoBanda(banda));
            }
            const std::size_t i = static_cast<std::size_t>(fila) * static_cast<std::size_t>(sub.Columnas) +
                                  static_cast<std::size_t>(columna);
            sub.Latitud[i] = static_cast<float>(d->Latitud);
            sub.Longitud[i] = static_cast<float>(d->Longitud);
        }
    }
    return sub;
}

}  // namespace

AreaRejilla AreaCompleta(SentidoTransformacion Sentido)
{
    const auto bandas = BandasTraslacion(Sentido);
    return {bandas.back().Hasta, bandas.front().Desde, kLongitudOeste, kLongitudEste};
}

Rejilla ConstruirRejilla(SentidoTransformacion Sentido, const std::optional<AreaRejilla>& Area, double PasoMinutos)
{
    if (!(PasoMinutos >= kPasoMinimo && PasoMinutos <= kPasoMaximo)) {
        throw ErrorRejilla("el paso debe ser de " + Grados(kPasoMinimo) + " a " + Grados(kPasoMaximo) +
                           " minutos de arco");
    }
    const AreaRejilla completa = AreaCompleta(Sentido);
    const AreaRejilla pedida = Area.value_or(completa);
    if (!(pedida.Sur > pedida.Norte && pedida.Oeste > pedida.Este)) {
        throw ErrorRejilla("el área debe tener el sur más al sur que el norte y el oeste más al oeste que el este");
    }
    const AreaRejilla area{std::min(pedida.Sur, completa.Sur), std::max(pedida.Norte, completa.Norte),
                           std::min(pedida.Oeste, completa.Oeste), std::max(pedida.Este, completa.Este)};
    const std::string nombre(DatosDeSentido(Sentido).Nombre);
    if (!(area.Sur > area.Norte && area.Oeste > area.Este)) {
        throw ErrorRejilla("el área no toca ninguna banda del sentido " + nombre + ": las bandas van de " +
                           Grados(completa.Norte) + " a " + Grados(completa.Sur) + " grados S, de " +
                           Grados(completa.Este) + " a " + Grados(completa.Oeste) + " grados O");
    }

    const CaminoNodos camino(Sentido);
    const double paso = PasoMinutos / 60.0;
    Rejilla rejilla{Sentido, {}};
    const auto bandas = BandasTraslacion(Sentido);
    for (auto banda = bandas.rbegin(); banda != bandas.rend(); ++banda) {
        const AreaRejilla parte{std::min(area.Sur, banda->Hasta), std::max(area.Norte, banda->Desde), area.Oeste,
                                area.Este};
        if (parte.Sur > parte.Norte) {
            rejilla.Subrejillas.push_back(Construir(camino, *banda, parte, paso));
        }
    }
    return rejilla;
}

}  // namespace kestrova
