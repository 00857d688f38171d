// ProcesoLote: the batch transformation of one or more sources of points.
//
// Each source is read as UTF-8 (CodificacionTexto; a source read otherwise
// is named so once in the diagnostics) line by line, or a table's record by
// record; every line that should hold a point is transformed in the chosen
// direction and gives one output line, its results or the reason it was
// refused (TrabajoLineas). A refused line also gets a
// diagnostic "NOMBRE:LÍNEA: mensaje", and the work goes on with the next
// line. With more than one thread the lines go in batches to worker threads
// that serve the whole run (TandasLote), except those of a source typed at a
// terminal: each of its lines is transformed and written out as it ends.
#pragma once

#include "LectorLineas.h"
#include "SalidaLote.h"
#include "TrabajoLineas.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace kestrova {

class TandasLote;

class ProcesoLote {
public:
    // `Salida` takes the output lines, `Diagnosticos` the messages meant for
    // standard error. The CSV header, when the format has one, is written at
    // once.
    ProcesoLote(const OpcionesLote& Opciones, SalidaBuffer& Salida, SalidaBuffer& Diagnosticos);
    ~ProcesoLote();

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
    void ProcesarEnOrden(LectorLineas& Lector, std::string_view Nombre, CuentasLote& Cuentas, bool Interactiva);
    // The header of a table: read up to it, take the layout of the first
    // and check every later one against it; a refused one is reported.
    enum class Cabecera { Leida, Rechazada, Ninguna /* nothing of the source is left */ };
    Cabecera LeerCabecera(LectorLineas& Lector, std::string_view Nombre, bool Interactiva);

    OpcionesLote opciones_;
    SalidaBuffer& salida_;
    SalidaBuffer& diagnosticos_;
    std::unique_ptr<TandasLote> tandas_;  // with more than one thread, from the first source on
    CuentasLote cuentas_;
    bool errorFuente_ = false;
};

}  // namespace kestrova
