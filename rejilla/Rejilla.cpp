#include "Rejilla.h"

#include "CaminoNodos.h"
#include "ComprobacionEntrada.h"
#include "PuntoTransformado.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace kestrova {

namespace {

// The window's longitudes, degrees west: from 66 up to, not including, 76.
constexpr double kLongitudEste = kGradosLongitud.Minimo;
constexpr double kLongitudOeste = kGradosLongitud.Maximo + 1;

constexpr double kSegundo = 1.0 / 3600.0;  // degrees
// An edge of the asked area this close to a limit (degrees, 0.1 mm) is the limit.
constexpr double kAjusteLimite = 1e-9;
// The thinnest part of a band that the grid holds, degrees.
constexpr double kGrosorMinimo = 3 * kSegundo;

// The node spacings of an edge strip, degrees: across the edge and along it.
struct PasoBorde {
    double Traves;
    double Largo;
};
// The western strip: what proj4js reads past its last column, (0.5" + 2.5")
// * 1e-4 * 9 = 0.27 mas, stays within 1 cm of 76 W at every latitude.
constexpr PasoBorde kBordeOeste{0.5 * kSegundo, 2.5 * kSegundo};
// The other strips: their widening, (3" + 12") * 1e-5 = 4.6 mm, is where a
// strict reader may take the other band at a limit.
constexpr PasoBorde kBordeComun{3 * kSegundo, 12 * kSegundo};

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

// One side of a sub-grid, degrees north and east positive: where PROJ's
// widened extent is to end (`Ensancha`), the node row or column standing
// that widening inside it; or where the outer nodes themselves stand.
struct Borde {
    double Posicion = 0.0;
    bool Ensancha = true;
};

struct Caja {
    Borde Sur;
    Borde Norte;
    Borde Oeste;
    Borde Este;
};

// PROJ's widening of a sub-grid, degrees.
double Ensanche(const Subrejilla& sub)
{
    return (sub.PasoLatitud + sub.PasoLongitud) * kEnsancheProj;
}

// The sub-grid of `banda` over `caja`, nodes at most `pasoLongitud` and
// `pasoLatitud` apart and neither spacing more than kProporcionMaxima times
// the other.
Subrejilla Malla(const CaminoNodos& camino, const BandaTraslacion& banda, const Caja& caja, double pasoLongitud,
                 double pasoLatitud, std::string nombre)
{
    const double ancho = caja.Este.Posicion - caja.Oeste.Posicion;
    const double alto = caja.Norte.Posicion - caja.Sur.Posicion;
    Subrejilla sub;
    sub.Banda = banda;
    sub.Nombre = std::move(nombre);
    sub.Columnas = Nodos(0, ancho, pasoLongitud);
    sub.Filas = Nodos(0, alto, pasoLatitud);
    if (ancho / (sub.Columnas - 1) > kProporcionMaxima * alto / (sub.Filas - 1)) {
        sub.Columnas = Nodos(0, ancho, kProporcionMaxima * alto / (sub.Filas - 1));
    } else if (alto / (sub.Filas - 1) > kProporcionMaxima * ancho / (sub.Columnas - 1)) {
        sub.Filas = Nodos(0, alto, kProporcionMaxima * ancho / (sub.Columnas - 1));
    }
    // With e = (rx + ry) * kEnsancheProj standing inside each widening side:
    // rx (columnas - 1) + cx e = ancho and ry (filas - 1) + cy e = alto.
    const double k = kEnsancheProj;
    const double cx = (caja.Oeste.Ensancha ? 1 : 0) + (caja.Este.Ensancha ? 1 : 0);
    const double cy = (caja.Sur.Ensancha ? 1 : 0) + (caja.Norte.Ensancha ? 1 : 0);
    const double a11 = sub.Columnas - 1 + cx * k;
    const double a12 = cx * k;
    const double a21 = cy * k;
    const double a22 = sub.Filas - 1 + cy * k;
    const double determinante = a11 * a22 - a12 * a21;
    sub.PasoLongitud = (ancho * a22 - a12 * alto) / determinante;
    sub.PasoLatitud = (a11 * alto - a21 * ancho) / determinante;
    const double e = Ensanche(sub);
    sub.Sur = caja.Sur.Posicion + (caja.Sur.Ensancha ? e : 0);
    sub.Norte = caja.Norte.Posicion - (caja.Norte.Ensancha ? e : 0);
    sub.Oeste = caja.Oeste.Posicion + (caja.Oeste.Ensancha ? e : 0);
    sub.Este = caja.Este.Posicion - (caja.Este.Ensancha ? e : 0);

    const auto nodos = static_cast<std::size_t>(sub.Filas) * static_cast<std::size_t>(sub.Columnas);
    sub.Latitud.resize(nodos);
    sub.Longitud.resize(nodos);
    for (int fila = 0; fila < sub.Filas; ++fila) {
        const double latitud = fila + 1 == sub.Filas ? sub.Norte : sub.Sur + fila * sub.PasoLatitud;
        for (int columna = 0; columna < sub.Columnas; ++columna) {
            const double longitud =
                columna + 1 == sub.Columnas ? sub.Este : sub.Oeste + columna * sub.PasoLongitud;
            const DesplazamientoNodo d = camino.DesplazamientoDeBanda(-latitud, -longitud, banda);
            const std::size_t i = static_cast<std::size_t>(fila) * static_cast<std::size_t>(sub.Columnas) +
                                  static_cast<std::size_t>(columna);
            sub.Latitud[i] = static_cast<float>(d.Latitud);
            sub.Longitud[i] = static_cast<float>(d.Longitud);
        }
    }
    return sub;
}

// How deep a strip of spacing `traves` across is: whole cells, at least one,
// and three times the widest reader's widening of the inside (`paso` apart
// at most), so that the inside's widening lies well within the strip.
double Profundidad(double traves, double paso)
{
    const double minima = 3 * kEnsancheAmplio * 2 * paso;
    return std::max(1.0, std::ceil(minima / traves - 1e-9)) * traves;
}

// The part of a band in the grid, degrees north and east positive.
struct Parte {
    double Sur = 0.0;
    double Norte = 0.0;
    double Oeste = 0.0;
    double Este = 0.0;
};

// The sub-grids of `banda` over `parte`, appended to `salida` in file order.
// `norteNodos`, when given, is where its northern nodes stand (past its
// northern limit, as far as the nodes of the band to the north begin).
// Returns where its own nodes begin along its southern side: the northernmost
// southern node row of its sub-grids on that side, each standing its
// widening inside it.
double Banda(const CaminoNodos& camino, const BandaTraslacion& banda, const Parte& parte,
             std::optional<double> norteNodos, double paso, std::vector<Subrejilla>& salida)
{
    const double medioLatitud = (parte.Norte + parte.Sur) / 2;
    const double medioLongitud = (parte.Este + parte.Oeste) / 2;
    const auto tieneBanda = [&](double latitud, double longitud) {
        const std::optional<DesplazamientoNodo> d = camino.Desplazamiento(-latitud, -longitud);
        return d && d->Banda == banda.Numero;
    };
    // A side the road holds for this band is reached kHolgura past, another
    // one stops kHolgura short of it.
    const auto lado = [&](double posicion, bool tiene, double haciaFuera) {
        return Borde{posicion + (tiene ? haciaFuera : -haciaFuera) * kHolgura, true};
    };
    const Borde norte = norteNodos ? Borde{*norteNodos, false}
                                   : lado(parte.Norte, tieneBanda(parte.Norte, medioLongitud), 1);
    const Borde sur = lado(parte.Sur, tieneBanda(parte.Sur, medioLongitud), -1);
    const Borde este = lado(parte.Este, tieneBanda(medioLatitud, parte.Este), 1);
    const Borde oeste = lado(parte.Oeste, tieneBanda(medioLatitud, parte.Oeste), -1);

    const double dOeste = Profundidad(kBordeOeste.Traves, paso);
    const double dComun = Profundidad(kBordeComun.Traves, paso);
    // The northern strip, where no band of the grid lies north of it, is
    // read past by proj4js as the western one is: at the western spacing.
    const PasoBorde pasoNorte = norteNodos ? kBordeComun : kBordeOeste;
    const double dNorte = Profundidad(pasoNorte.Traves, paso);
    const std::string texto = TextoBanda(banda);
    const std::size_t primera = salida.size();
    const auto dentro = [](double posicion) { return Borde{posicion, false}; };

    if (este.Posicion - oeste.Posicion <= dOeste + dComun) {
        // Too narrow for an inside: one strip across, at the western spacing.
        salida.push_back(Malla(camino, banda, {sur, norte, oeste, este}, kBordeOeste.Traves, kBordeOeste.Largo,
                               texto + " O"));
    } else {
        salida.push_back(Malla(camino, banda, {sur, norte, oeste, dentro(oeste.Posicion + dOeste)},
                               kBordeOeste.Traves, kBordeOeste.Largo, texto + " O"));
        const Borde oesteInterior = dentro(oeste.Posicion + dOeste / 2);
        if (norte.Posicion - sur.Posicion <= dNorte + dComun) {
            // Too low for an inside: one strip from the southern side to the
            // northern one.
            salida.push_back(Malla(camino, banda, {sur, norte, oesteInterior, este}, pasoNorte.Largo,
                                   pasoNorte.Traves, texto + " N"));
        } else {
            salida.push_back(Malla(camino, banda, {dentro(norte.Posicion - dNorte), norte, oesteInterior, este},
                                   pasoNorte.Largo, pasoNorte.Traves, texto + " N"));
            const Caja interior{dentro(sur.Posicion + dComun / 2), dentro(norte.Posicion - dNorte / 2), oesteInterior,
                                dentro(este.Posicion - dComun / 2)};
            salida.push_back(Malla(camino, banda, interior, paso, paso, texto));
            salida.push_back(Malla(camino, banda, {sur, dentro(sur.Posicion + dComun), oesteInterior,
                                                   dentro(este.Posicion - dComun / 2)},
                                   kBordeComun.Largo, kBordeComun.Traves, texto + " S"));
            // Its northern end within the northern strip, which comes first.
            salida.push_back(Malla(camino, banda,
                                   {sur, dentro(norte.Posicion - dNorte / 2), dentro(este.Posicion - dComun), este},
                                   kBordeComun.Traves, kBordeComun.Largo, texto + " E"));
        }
    }
    double surNodos = sur.Posicion;
    for (std::size_t i = primera; i < salida.size(); ++i) {
        if (std::fabs(salida[i].Sur - Ensanche(salida[i]) - sur.Posicion) < 1e-9) {
            surNodos = std::max(surNodos, salida[i].Sur);
        }
    }
    return surNodos;
}

// `valor` taken as `limite` when within kAjusteLimite of it.
double Ajustar(double valor, double limite)
{
    return std::fabs(valor - limite) <= kAjusteLimite ? limite : valor;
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
    AreaRejilla pedida = Area.value_or(completa);
    if (!(pedida.Sur > pedida.Norte && pedida.Oeste > pedida.Este)) {
        throw ErrorRejilla("el área debe tener el sur más al sur que el norte y el oeste más al oeste que el este");
    }
    const auto bandas = BandasTraslacion(Sentido);
    for (const BandaTraslacion& banda : bandas) {
        pedida.Sur = Ajustar(Ajustar(pedida.Sur, banda.Desde), banda.Hasta);
        pedida.Norte = Ajustar(Ajustar(pedida.Norte, banda.Desde), banda.Hasta);
    }
    for (const double meridiano : {kLongitudEste, kLongitudOeste}) {
        pedida.Oeste = Ajustar(pedida.Oeste, meridiano);
        pedida.Este = Ajustar(pedida.Este, meridiano);
    }
    const AreaRejilla area{std::min(pedida.Sur, completa.Sur), std::max(pedida.Norte, completa.Norte),
                           std::min(pedida.Oeste, completa.Oeste), std::max(pedida.Este, completa.Este)};
    const std::string nombre(DatosDeSentido(Sentido).Nombre);
    if (!(area.Sur > area.Norte && area.Oeste > area.Este)) {
        throw ErrorRejilla("el área no toca ninguna banda del sentido " + nombre + ": las bandas van de " +
                           Grados(completa.Norte) + " a " + Grados(completa.Sur) + " grados S, de " +
                           Grados(completa.Este) + " a " + Grados(completa.Oeste) + " grados O");
    }
    // Too narrow an area is widened westwards, or eastwards at 76 W.
    double oeste = area.Oeste;
    double este = area.Este;
    if (oeste - este < kGrosorMinimo) {
        if (este + kGrosorMinimo <= kLongitudOeste) {
            oeste = este + kGrosorMinimo;
        } else {
            este = oeste - kGrosorMinimo;
        }
    }

    const CaminoNodos camino(Sentido);
    const double paso = PasoMinutos / 60.0;
    Rejilla rejilla{Sentido, {}};
    // The southern edge of the band before, NaN when it is not in the grid,
    // and where its nodes begin along it.
    double surAnterior = std::nan("");
    double surNodosAnterior = 0.0;
    for (const BandaTraslacion& banda : bandas) {
        // Degrees south and west, as the bands count.
        double sur = std::min(area.Sur, banda.Hasta);
        double norte = std::max(area.Norte, banda.Desde);
        if (!(sur > norte)) {
            surAnterior = std::nan("");
            continue;
        }
        if (sur - norte < kGrosorMinimo) {
            // Widened into the band, from the edge that is not its limit.
            if (norte != banda.Desde) {
                norte = std::max(banda.Desde, sur - kGrosorMinimo);
            } else {
                sur = std::min(banda.Hasta, norte + kGrosorMinimo);
            }
        }
        const Parte parte{-sur, -norte, -oeste, -este};
        std::optional<double> norteNodos;
        if (surAnterior == norte) {
            norteNodos = surNodosAnterior;
        }
        surNodosAnterior = Banda(camino, banda, parte, norteNodos, paso, rejilla.Subrejillas);
        surAnterior = sur;
    }
    return rejilla;
}

}  // namespace kestrova
