// CorridaLote: one run of the batch pipeline (ProcesoLote) over sources that
// a front end hands it, with its output and diagnostics collected in buffers
// made once and passed on to destinations of the front end's: the page's
// script, or memory (CorridaMemoria) for the Python module, the tests and the
// fuzz targets. The program, which writes to file descriptors and refuses a
// source that is its own output, drives ProcesoLote itself.
#pragma once

#include "LectorLineas.h"
#include "ProcesoLote.h"
#include "SalidaLote.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

struct CuentasCorrida {
    std::uint64_t Transformados = 0;
    std::uint64_t Rechazados = 0;
    int Estado = 0;
};

class CorridaLote {
public:
    // `Salida` takes the output lines and `Diagnosticos` the messages meant
    // for standard error; with `SalidaInteractiva` every output line is
    // passed on as it ends, as to a terminal. Both outlive the runs.
    CorridaLote(DestinoBytes& Salida, DestinoBytes& Diagnosticos, bool SalidaInteractiva = false);

    // Starts a run with `Opciones`; the CSV header, when the format has one,
    // goes into the output. A run not ended is dropped (Descartar).
    void Iniciar(const OpcionesLote& Opciones);
    // Every line of `Fuente`, called `Nombre` in the diagnostics.
    void Procesar(FuenteBytes& Fuente, std::string_view Nombre);
    // Ends the run: what is collected is passed on, and the worker threads
    // stop. Its counts, with the exit status of kestrova-lote for the same
    // run (kSalidaErrorUsoOArchivo when none was started).
    CuentasCorrida Terminar();

    // Drops the run not ended, with what it has collected and not passed on.
    void Descartar();

    bool Iniciada() const { return proceso_.has_value(); }

private:
    DestinoBytes& destinoSalida_;
    DestinoBytes& destinoDiagnosticos_;
    bool salidaInteractiva_;
    std::optional<SalidaBuffer> salida_;
    std::optional<SalidaBuffer> diagnosticos_;
    std::optional<ProcesoLote> proceso_;
};

// A source held in memory, handed out at most `Trozo` bytes at a time, whose
// read fails once `FallaEn` bytes are out (FuenteMemoria).
struct FuenteEnMemoria {
    std::string_view Bytes;
    std::string_view Nombre;
    std::size_t Trozo = std::string::npos;
    std::size_t FallaEn = std::string::npos;
};

struct ResultadoCorrida : CuentasCorrida {
    std::string Salida;
    std::string Diagnosticos;
};

// Runs of the batch pipeline whose sources and results are held in memory.
// One object serves many runs with the same buffers.
class CorridaMemoria {
public:
    explicit CorridaMemoria(bool SalidaInteractiva = false);
    CorridaMemoria(const CorridaMemoria&) = delete;
    CorridaMemoria& operator=(const CorridaMemoria&) = delete;

    // Every source of `Fuentes`, in order, through one run of `Opciones`, as
    // kestrova-lote runs over the files it is given. The result stays until
    // the next run.
    const ResultadoCorrida& Correr(const OpcionesLote& Opciones, const std::vector<FuenteEnMemoria>& Fuentes);

private:
    ResultadoCorrida resultado_;
    DestinoCadena destinoSalida_{resultado_.Salida};
    DestinoCadena destinoDiagnosticos_{resultado_.Diagnosticos};
    CorridaLote corrida_;
};

}  // namespace kestrova
