// ProcesoLote: the batch transformation of one or more sources of points.
//
// Each source is read line by line; every line that should hold a point is
// transformed in the chosen direction and gives one output line, its results
// or the reason it was refused. A refused line also gets a diagnostic
// "NOMBRE:LÍNEA: mensaje", and the work goes on with the next line.
//
// With more than one thread, lines are gathered in batches that worker
// threads transform while the next batch is read; the batches' output is
// written in the order of the input, so the output is the same byte for byte
// as with one thread. At most two batches per thread are held at a time, so
// memory stays flat whatever the size of the input.
#pragma once

#include "AnalisisLinea.h"
#include "LectorLineas.h"
#include "ParametrosTransformacion.h"
#include "SalidaLote.h"

#include <cstdint>
#include <string_view>

namespace kestrova {

struct OpcionesLote {
    SentidoTransformacion Sentido = SentidoTransformacion::SirgasAPsad56;
    FormatoSalida Formato = FormatoSalida::Ventana;
    SeparadoresRegionales Separadores;
    std::size_t LongitudMaxima = kLongitudMaximaLinea;
    std::size_t TamanoBloque = kTamanoBloque;
    // Threads that transform; 1 transforms each line as it is read, which an
    // interactive session needs.
    unsigned Hilos = 1;
    std::size_t LineasPorTanda = 2048;
};

// The exit status of the tool.
inline constexpr int kSalidaTodoTransformado = 0;
inline constexpr int kSalidaPuntosRechazados = 1;
inline constexpr int kSalidaErrorUsoOArchivo = 2;

// How many lines of each kind a piece of work has seen.
struct CuentasLote {
    std::uint64_t Transformados = 0;
    std::uint64_t Rechazados = 0;
    std::uint64_t LineasConPunto = 0;  // transformed or refused; not blank or comment

    CuentasLote& operator+=(const CuentasLote& otras)
    {
        Transformados += otras.Transformados;
        Rechazados += otras.Rechazados;
        LineasConPunto += otras.LineasConPunto;
        return *this;
    }
};

class ProcesoLote {
public:
    // `Salida` takes the output lines, `Diagnosticos` the messages meant for
    // standard error. The CSV header, when the format has one, is written at
    // once.
    ProcesoLote(const OpcionesLote& Opciones, SalidaBuffer& Salida, SalidaBuffer& Diagnosticos);

    // Every line of `Fuente`, called `Nombre` in the diagnostics. A source
    // that cannot be read is reported and counts as a file error; the lines
    // read before the fault keep their output.
    void ProcesarFuente(FuenteBytes& Fuente, std::string_view Nombre);

    // A source that could not even be opened: reports it as "NOMBRE: motivo".
    void FuenteIlegible(std::string_view Nombre, std::string_view Motivo);

    std::uint64_t Transformados() const { return cuentas_.Transformados; }
    std::uint64_t Rechazados() const { return cuentas_.Rechazados; }

    // 0 when every point was transformed, 1 when any was refused, 2 when a
    // source could not be read.
    int EstadoSalida() const;

private:
    CuentasLote ProcesarEnOrden(LectorLineas& Lector, std::string_view Nombre);
    CuentasLote ProcesarEnTandas(LectorLineas& Lector, std::string_view Nombre);

    OpcionesLote opciones_;
    SalidaBuffer& salida_;
    SalidaBuffer& diagnosticos_;
    CuentasLote cuentas_;
    bool errorFuente_ = false;
};

}  // namespace kestrova
