// AvanceLote: kestrova-lote's progress line on a terminal, for a source whose
// size is known (a file, or standard input redirected from one), as
// kestrova-capa shows its layers' (LineaAvance): "kestrova-lote:
// «puntos.txt»: 312 de 1024 MB (30 %)".
//
// The caller turns it on only when the standard error is a terminal and the
// standard output is not (where the results themselves do not scroll by):
// never in a pipe, a file or the page's worker. The diagnostics pass
// through it (DestinoConAvance), which clears the line before each.
#pragma once

#include "LectorLineas.h"
#include "LineaAvance.h"
#include "SalidaLote.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

namespace kestrova {

class AvanceLote {
public:
    AvanceLote(DestinoBytes& Errores, bool Activo);
    ~AvanceLote();
    AvanceLote(const AvanceLote&) = delete;
    AvanceLote& operator=(const AvanceLote&) = delete;

    // The source `Nombre` of `Bytes` begins (0: its size is unknown, no line).
    void Empezar(std::string_view Nombre, std::uint64_t Bytes);
    // `Bytes` of the source are read (from whichever thread reads it).
    void Leidos(std::uint64_t Bytes);
    // Clears the line, when there is one.
    void Terminar();
    // Writes `Bytes` of the diagnostics on a clean line.
    void Escribir(DestinoBytes& Destino, std::string_view Bytes);

private:
    DestinoBytes& errores_;
    bool activo_;
    std::mutex cerrojo_;
    std::string nombre_;
    std::uint64_t total_ = 0;
    LineaAvance linea_;
};

// A source whose bytes are counted into `Avance`.
class FuenteConAvance : public FuenteBytes {
public:
    FuenteConAvance(FuenteBytes& Fuente, AvanceLote& Avance) : fuente_(Fuente), avance_(Avance) {}
    std::size_t Leer(char* Destino, std::size_t Capacidad) override;
    bool Interactiva() const override { return fuente_.Interactiva(); }

private:
    FuenteBytes& fuente_;
    AvanceLote& avance_;
    std::uint64_t leidos_ = 0;
};

// The diagnostics' destination, each write on a clean line.
class DestinoConAvance : public DestinoBytes {
public:
    DestinoConAvance(DestinoBytes& Destino, AvanceLote& Avance) : destino_(Destino), avance_(Avance) {}
    void Escribir(std::string_view Bytes) override { avance_.Escribir(destino_, Bytes); }

private:
    DestinoBytes& destino_;
    AvanceLote& avance_;
};

}  // namespace kestrova
