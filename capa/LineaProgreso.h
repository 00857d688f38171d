// LineaProgreso: the line of a terminal that tells how far the writing of a
// layer has come, for a layer that takes more than a second.
//
// The line is rewritten in place ("\r") at most five times a second, and
// cleared before any other message, so that a fault's message starts on a
// clean line. Off (nothing written) when the standard error is no terminal.
#pragma once

#include <cpl_port.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace kestrova {

class LineaProgreso {
public:
    LineaProgreso(std::ostream& Errores, bool Activa) : errores_(Errores), activa_(Activa) {}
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
    std::chrono::steady_clock::time_point inicio_;
    std::chrono::steady_clock::time_point ultima_;
    std::size_t ancho_ = 0;
};

}  // namespace kestrova
