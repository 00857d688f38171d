#include "LineaProgreso.h"

#include "ErroresGdal.h"

#include <algorithm>

namespace kestrova {

void LineaProgreso::Empezar(std::string_view Capa, GIntBig Total)
{
    capa_ = Capa;
    total_ = Total;
    inicio_ = std::chrono::steady_clock::now();
    ultima_ = inicio_;
}

void LineaProgreso::Avanzar(std::uint64_t Entidades)
{
    if (!activa_ || Entidades % 256 != 0) {
        return;
    }
    const auto ahora = std::chrono::steady_clock::now();
    if (ahora - inicio_ < std::chrono::seconds(1) || ahora - ultima_ < std::chrono::milliseconds(200)) {
        return;
    }
    ultima_ = ahora;
    std::string linea = "\r" + std::string(kPrograma) + ": capa " + Comillas(capa_) + ": " +
                        std::to_string(Entidades);
    if (total_ > 0) {
        linea += " de " + std::to_string(total_) + " entidades (" +
                 std::to_string(std::min<std::uint64_t>(100, Entidades * 100 / static_cast<std::uint64_t>(total_))) +
                 " %)";
    } else {
        linea += " entidades";
    }
    ancho_ = std::max(ancho_, linea.size());
    errores_ << linea << std::flush;
}

void LineaProgreso::Mostrar(const std::string& Texto)
{
    if (activa_) {
        const std::string linea = "\r" + std::string(kPrograma) + ": " + Texto;
        ancho_ = std::max(ancho_, linea.size());
        errores_ << linea << std::flush;
    }
}

void LineaProgreso::Terminar()
{
    if (ancho_ > 0) {
        errores_ << '\r' << std::string(ancho_, ' ') << '\r' << std::flush;
        ancho_ = 0;
    }
}

}  // namespace kestrova
