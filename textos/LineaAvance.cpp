/*
 * Composes progress texts and the strings that draw and erase them on one terminal line, with
 * Empezar setting the times Toca tests and Fija the width Borrado blanks.
 */
#include "LineaAvance.h"

#include <algorithm>

namespace kestrova {

std::string TextoAvance(std::uint64_t Hecho, std::uint64_t Total, std::string_view Unidad)
{
    // Appended piece by piece: GCC 12 misreads a literal joined to a
    // temporary string as an overlapping copy (-Wrestrict).
    std::string texto = std::to_string(Hecho);
    if (Total > 0) {
        texto += " de ";
        texto += std::to_string(Total);
        texto += ' ';
        texto += Unidad;
        texto += " (";
        // Rounds down, so 2 of 3 gives 66; a count past the total stays at 100.
        texto += std::to_string(std::min<std::uint64_t>(100, Hecho * 100 / Total));
        texto += " %)";
    } else {
        texto += ' ';
        texto += Unidad;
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
    // Moves only when a line is due, so refused calls do not delay the next one.
    ultima_ = ahora;
    return true;
}

std::string LineaAvance::Fija(std::string_view Texto)
{
    std::string linea(1, '\r');
    linea += programa_;
    linea += ": ";
    linea += Texto;
    // Keeps the widest line, as a shorter text leaves the longer one's tail on screen.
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
