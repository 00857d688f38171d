// LineaProgreso: the line of a terminal that tells how far the writing of a
// layer has come, for a layer that takes more than a second (LineaAvance).
//
// Off (nothing written) when the standard error is no terminal.
#pragma once

#include "LineaAvance.h"

#include <cpl_port.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace kestrova {

class LineaProgreso {
public:
    LineaProgreso(std::ostream& Errores, bool Activa);
    ~LineaProgreso() { Terminar(); }
    LineaProgreso(const LineaProgreso&) = delete;
    LineaProgreso& operator=(const LineaProgreso&) = delete;

    // A layer of `Total` features begins (0 or less: unknown).
    void Empezar(std::string_view Capa, GIntBig Total);
    // `Entidades` of the layer are written.
    void Avanzar(std::uint64_t Entidades);
    // A line that stays until Terminar, for a step that reports no progress.
    void Mostrar(const std::string& Texto);
    // Clears the line, when there is one.
    void Terminar();

private:
    std::ostream& errores_;
    bool activa_;
    std::string capa_;
    GIntBig total_ = 0;
    LineaAvance linea_;
};

}  // namespace kestrova
