// ProcesoLote: the batch transformation of one or more sources of points.
//
// Each source is read line by line; every line that should hold a point is
// transformed in the chosen direction and gives one output line, its results
// or the reason it was refused. A refused line also gets a diagnostic
// "NOMBRE:LÍNEA: mensaje", and the work goes on with the next line.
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
};

// The exit status of the tool.
inline constexpr int kSalidaTodoTransformado = 0;
inline constexpr int kSalidaPuntosRechazados = 1;
inline constexpr int kSalidaErrorUsoOArchivo = 2;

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

    std::uint64_t Transformados() const { return transformados_; }
    std::uint64_t Rechazados() const { return rechazados_; }

    // 0 when every point was transformed, 1 when any was refused, 2 when a
    // source could not be read.
    int EstadoSalida() const;

private:
    void Diagnostico(std::string_view Nombre, std::uint64_t Numero, std::string_view Mensaje);
    void Rechazar(std::string_view Nombre, std::uint64_t Numero, bool TieneIdentificador,
                  std::string_view Identificador, std::string_view Mensaje);
    void Transformar(std::string_view Nombre, std::uint64_t Numero, const LineaAnalizada& Linea);

    OpcionesLote opciones_;
    std::string_view datumOrigen_;
    std::string_view datumDestino_;
    SalidaBuffer& salida_;
    SalidaBuffer& diagnosticos_;
    EscritorResultados escritor_;
    LineaAnalizada linea_;
    std::uint64_t transformados_ = 0;
    std::uint64_t rechazados_ = 0;
    bool errorFuente_ = false;
};

}  // namespace kestrova
