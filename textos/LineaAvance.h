// LineaAvance: the line of a terminal that tells how far a long piece of
// work has come (a layer's features, a file's bytes), shared by the tools
// that show one.
//
// The line is rewritten in place ("\r") only after the work has taken a
// second, and then at most five times a second; it is cleared before any
// other message, so that a message starts on a clean line. The caller
// writes the texts it is given, and shows the line only on a terminal.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kestrova {

// "N de M UNIDAD (P %)", or "N UNIDAD" when `Total` is 0 (unknown).
std::string TextoAvance(std::uint64_t Hecho, std::uint64_t Total, std::string_view Unidad);

class LineaAvance {
public:
    explicit LineaAvance(std::string_view Programa) : programa_(Programa) {}

    // The work begins: the first line waits a second from now.
    void Empezar();
    // The text that rewrites the line as "PROGRAMA: TEXTO", or empty when it
    // is not yet time to. `Texto` is built only when it is.
    template <typename Texto>
    std::string Linea(Texto&& Componer)
    {
        return Toca() ? Fija(Componer()) : std::string();
    }
    // The text that shows `Texto` now, to stay until the line is cleared.
    std::string Fija(std::string_view Texto);
    // The text that clears the line; empty when none is shown.
    std::string Borrado();

private:
    bool Toca();

    std::string_view programa_;
    std::chrono::steady_clock::time_point inicio_;
    std::chrono::steady_clock::time_point ultima_;
    std::size_t ancho_ = 0;
};

}  // namespace kestrova
