#include "LineaAvance.h"

#include <algorithm>

namespace kestrova {

std::string TextoAvance(std::uint64_t Hecho, std::uint64_t Total, std::string_view Unidad)
{
    std::string texto = std::to_string(Hecho);
    if (Total > 0) {
        texto += " de " + std::to_string(Total) + " " + std::string(Unidad) + " (" +
                 std::to_string(std::min<std::uint64_t>(100, Hecho * 100 / Total)) + " %)";
    } else {
        texto += " " + std::string(Unidad);
    }
    return texto;
}

void LineaAvance::Empezar()
{
    inicio_ = std::chrono::steady_clock::now();
    ultima_ = inicio_;
}

bool LineaAvance::Toca()
{
    const auto ahora = std::chrono::steady_clock::now();
    if (ahora - inicio_ < std::chrono::seconds(1) || ahora - ultima_ < std::chrono::milliseconds(200)) {
        return false;
    }
    ultima_ = ahora;
    return true;
}

std::string LineaAvance::Fija(std::string_view Texto)
{
    std::string linea(1, '\r');
    linea += programa_;
    linea += ": ";
    linea += Texto;
    ancho_ = std::max(ancho_, linea.size());
    return linea;
}

std::string LineaAvance::Borrado()
{
    if (ancho_ == 0) {
        return {};
    }
    std::string borrado = '\r' + std::string(ancho_, ' ') + '\r';
    ancho_ = 0;
    return borrado;
}

}  // namespace kestrova
