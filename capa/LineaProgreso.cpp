#include "LineaProgreso.h"

#include "ErroresGdal.h"

namespace kestrova {

LineaProgreso::LineaProgreso(std::ostream& Errores, bool Activa) : errores_(Errores), activa_(Activa), linea_(kPrograma)
{
}

void LineaProgreso::Empezar(std::string_view Capa, GIntBig Total)
{
    capa_ = Capa;
    total_ = Total;
    linea_.Empezar();
}

void LineaProgreso::Avanzar(std::uint64_t Entidades)
{
    if (!activa_ || Entidades % 256 != 0) {
        return;
    }
    const std::string linea = linea_.Linea([&] {
        return "capa " + Comillas(capa_) + ": " +
               TextoAvance(Entidades, total_ > 0 ? static_cast<std::uint64_t>(total_) : 0, "entidades");
    });
    if (!linea.empty()) {
        errores_ << linea << std::flush;
    }
}

void LineaProgreso::Mostrar(const std::string& Texto)
{
    if (activa_) {
        errores_ << linea_.Fija(Texto) << std::flush;
    }
}

void LineaProgreso::Terminar()
{
    if (const std::string borrado = linea_.Borrado(); !borrado.empty()) {
        errores_ << borrado << std::flush;
    }
}

}  // namespace kestrova
