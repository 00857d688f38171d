// TrabajoLineas: the rules of the batch tool for one line of a source.
//
// A line that should hold a point is read (AnalisisLinea), carried along
// the one road of a point (CaminoPunto) and written as one output line:
// its results, or its identifier and the reason it was refused, which also
// goes to the diagnostics as "NOMBRE:LÍNEA: mensaje".
#pragma once

#include "AnalisisLinea.h"
#include "CodificacionTexto.h"
#include "LectorLineas.h"
#include "ParametrosTransformacion.h"
#include "PuntoTransformado.h"
#include "SalidaLote.h"
#include "TablaLote.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace kestrova {

struct OpcionesLote {
    SentidoTransformacion Sentido = SentidoTransformacion::SirgasAPsad56;
    FormatoSalida Formato = FormatoSalida::Ventana;
    SeparadoresRegionales Separadores;
    std::size_t LongitudMaxima = kLongitudMaximaLinea;
    std::size_t TamanoBloque = kTamanoBloque;
    // Threads that transform; 1 transforms each line as it is read, as a
    // source typed at a terminal always is.
    unsigned Hilos = 1;
    std::size_t LineasPorTanda = 2048;
    // The form of the points, the zone to project every point into, and
    // the tables; the layout of the columns is that of the first header
    // read (ProcesoLote).
    LecturaEntrada Entrada;
    std::optional<std::int16_t> Huso;
    OpcionesTabla Tabla;
    std::shared_ptr<const DisposicionTabla> Disposicion;
    // The encoding of the sources, and a UTF-8 mark at the start of the
    // output (for spreadsheets that need it to see UTF-8).
    Codificacion CodificacionEntrada = Codificacion::Automatica;
    bool MarcaUtf8 = false;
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

// "NOMBRE:LÍNEA: mensaje", or "NOMBRE: mensaje" (`Numero` 0) about the source
// as a whole, as one line of the diagnostics.
void Diagnostico(SalidaBuffer& Diagnosticos, std::string_view Nombre, std::uint64_t Numero, std::string_view Mensaje);

// The work on the lines of one thread, into the buffers it is given.
class TrabajoLineas {
public:
    TrabajoLineas(const OpcionesLote& Opciones, SalidaBuffer& Salida, SalidaBuffer& Diagnosticos);

    // Line `Numero` of the source `Nombre`, without its line end; only its
    // first bytes when `DemasiadoLarga`.
    void Procesar(const Linea& Linea, std::string_view Nombre);

    // Every line that `Lector` hands out, in order, each as Procesar; the
    // loop of a source that nobody types, without a call a line.
    void ProcesarLector(LectorLineas& Lector, std::string_view Nombre);

    CuentasLote Cuentas;

private:
    // Where a point's line goes: a table's row, CSV, the window's texts.
    enum class Destino { Fila, Csv, Ventana };
    Destino DestinoLineas() const;
    // Procesar for lines of that destination, taken into the loops that
    // call it.
    template <Destino D>
    void ProcesarUna(const Linea& Linea, std::string_view Nombre);
    template <Destino D>
    void ProcesarTodas(LectorLineas& Lector, std::string_view Nombre);
    // `DeCuadro`: a refusal of the window's box checks (EsRechazoDeCuadro).
    void Rechazar(std::string_view Nombre, std::uint64_t Numero, bool TieneIdentificador,
                  std::string_view Identificador, std::string_view Mensaje, bool DeCuadro);
    template <Destino D>
    void Transformar(std::string_view Nombre, std::uint64_t Numero);
    // A point's outcome written, or its refusal told.
    template <Destino D>
    void Escribir(const PuntoTransformado& Punto, std::string_view Nombre, std::uint64_t Numero);
    // The lines other than a point read as it stands, apart from it: one
    // too long, a table's row, one refused or blank.
    void ProcesarLarga(std::string_view Texto, std::uint64_t Numero, std::string_view Nombre);
    void AnalizarFilaTabla(std::string_view Texto);
    void ProcesarOtra(std::string_view Texto, std::uint64_t Numero, std::string_view Nombre);
    // A refused line read again with the forms that users type made plain
    // (FormasTecleadas); a line read as it stands is never read so.
    void ReleerTecleada(std::string_view Texto);
    InformeBanda Informe(const PuntoTransformado& Punto) const;

    SentidoTransformacion sentido_;
    std::size_t longitudMaxima_;
    SalidaBuffer& diagnosticos_;
    EscritorResultados escritor_;
    LineaAnalizada linea_;
    CaminoPunto camino_;  // prepared once for the direction
    PuntoTransformado punto_;  // the outcome of a point, kept from one to the next
    LecturaEntrada entrada_;
    std::optional<std::int16_t> huso_;
    bool csv_;
    std::shared_ptr<const DisposicionTabla> disposicion_;
    LecturaFilas filas_;
    std::string_view fila_;  // the table row being written
    std::string filaCerrada_;
    std::string tecleada_;
    char banda_ = 0;  // the latitude band after the zone of a line read so, or 0
};

}  // namespace kestrova
