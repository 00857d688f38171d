// SalidaLote: the output of the batch tool, buffered, in the window's texts
// or in CSV.
//
// One output line per line of input that should hold a point: the results of
// a transformed point, or the reason a point was refused, so that output lines
// pair with input points.
#pragma once

#include "ParametrosTransformacion.h"
#include "TextosNumericos.h"
#include "TextosResultado.h"
#include "TransformacionVertices.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

// A write that failed; the text says why, in Spanish.
class ErrorEscritura : public std::runtime_error {
public:
    explicit ErrorEscritura(const std::string& mensaje) : std::runtime_error(mensaje) {}
};

// Where the bytes go: a file descriptor, or memory in the tests.
class DestinoBytes {
public:
    virtual ~DestinoBytes() = default;
    // Writes all of `Bytes`; throws ErrorEscritura when it cannot.
    virtual void Escribir(std::string_view Bytes) = 0;
};

// Appends every write to a string of the caller's.
class DestinoCadena : public DestinoBytes {
public:
    explicit DestinoCadena(std::string& Texto) : texto_(Texto) {}
    void Escribir(std::string_view Bytes) override { texto_.append(Bytes); }

private:
    std::string& texto_;
};

// Collects output and hands it to its destination in large writes; an
// interactive destination (a terminal) gets every line as it ends.
class SalidaBuffer {
public:
    // Passed on once a line ends beyond this size.
    static constexpr std::size_t kUmbral = 64 * 1024;

    SalidaBuffer(DestinoBytes& Destino, bool Interactiva);

    void Agregar(std::string_view Texto)
    {
        // An empty view may have no storage at all.
        if (!Texto.empty()) {
            std::memcpy(Reservar(Texto.size()), Texto.data(), Texto.size());
            tamano_ += Texto.size();
        }
    }
    void Agregar(char Caracter)
    {
        *Reservar(1) = Caracter;
        ++tamano_;
    }
    // Room for `Cuantos` more bytes at the end, to be written in place and
    // then taken in with Confirmar(end of what was written).
    char* Reservar(std::size_t Cuantos)
    {
        if (capacidad_ - tamano_ < Cuantos) {
            Crecer(Cuantos);
        }
        return datos_.get() + tamano_;
    }
    // Whether `Cuantos` more bytes fit as the buffer is, and where they go:
    // Reservar without its call to grow, for a caller that has another road.
    bool Cabe(std::size_t Cuantos) const { return capacidad_ - tamano_ >= Cuantos; }
    char* Final() { return datos_.get() + tamano_; }
    void Confirmar(const char* Fin) { tamano_ = static_cast<std::size_t>(Fin - datos_.get()); }
    // Confirmar of a whole line written in place, its line end included;
    // then as FinLinea.
    void ConfirmarLinea(const char* Fin)
    {
        Confirmar(Fin);
        if (tamano_ >= umbral_) {
            Vaciar();
        }
    }

    // Whole lines already written elsewhere (a batch's output): appended, or
    // passed on at once after what is collected when they would fill the
    // buffer.
    void AgregarLineas(std::string_view Lineas);

    // Closes a line: passes the buffer on when it is full or the destination
    // is interactive.
    void FinLinea(std::string_view Fin = "\n")
    {
        // Inline, so that the line end of a caller is stored without a call.
        Agregar(Fin);
        if (tamano_ >= umbral_) {
            Vaciar();
        }
    }
    // Passes everything collected on to the destination. Out of line, so
    // that a line's writer keeps no registers for it.
#if defined(__GNUC__) || defined(__clang__)
    [[gnu::noinline]]
#endif
    void Vaciar();

    std::string_view Contenido() const { return {datos_.get(), tamano_}; }

private:
    void Crecer(std::size_t Cuantos);

    DestinoBytes& destino_;
    bool interactiva_;
    // The size at which a line's end passes the buffer on: kUmbral, or 1
    // for an interactive destination (every line), one comparison a line.
    std::size_t umbral_;
    std::unique_ptr<char[]> datos_;
    std::size_t tamano_ = 0;
    std::size_t capacidad_ = 0;
};

enum class FormatoSalida {
    Ventana,  // the texts of the window's result labels, tab-separated
    Csv,      // RFC 4180, independent of the regional settings
};

// What the CSV says of the band of translations of a point: the band, the
// EPSG operation that registers its translations where the point lies (0 for
// none), and the distance from the source latitude to the band's nearer limit.
struct InformeBanda {
    std::optional<BandaTraslacion> Banda;
    int OperacionEpsg = 0;
    double DistanciaKm = std::numeric_limits<double>::quiet_NaN();
};

class EscritorResultados {
public:
    EscritorResultados(SalidaBuffer& Salida, FormatoSalida Formato, SeparadoresRegionales Separadores);

    // The CSV header line; nothing in the window's format.
    void Cabecera();

    // A transformed point. Window format: the identifier when given, then
    // lblLatitud, lblLongitud, lblZona, LblNorte, lblEste and lblError. CSV:
    // identifier, latitude and longitude in signed decimal degrees (negative
    // south and west, 9 decimals), zone, northing and easting (3 decimals),
    // an empty reason, the band ("26-36"), the EPSG operation (empty for
    // none) and the distance to the band's nearer limit (km, 3 decimals).
    void Punto(bool TieneIdentificador, std::string_view Identificador, const ResultadoTransformacion& Resultado);
    void Punto(bool TieneIdentificador, std::string_view Identificador, const ResultadoTransformacion& Resultado,
               const InformeBanda& Banda);

    // A refused point: its identifier when given, then the reason (in CSV
    // with the band's columns empty). `DeCuadro`: a message of the window's
    // box checks, which the window's format shows after a blank.
    void Rechazo(bool TieneIdentificador, std::string_view Identificador, std::string_view Mensaje,
                 bool DeCuadro = false);

    // --- Tables: each row as it was written, `Faltan` empty fields for the
    // columns it is short of, then the result columns, with the table's
    // delimiter `Separador` and quoted where they hold it.

    // The header as it was written and the names of the result columns.
    void CabeceraTabla(std::string_view Cabecera, const std::vector<std::string>& Nombres, char Separador);
    // The window's six texts and an empty reason, or in CSV the columns of
    // Punto after the identifier.
    void PuntoFila(std::string_view Fila, std::size_t Faltan, const ResultadoTransformacion& Resultado,
                   const InformeBanda& Banda, char Separador);
    void RechazoFila(std::string_view Fila, std::size_t Faltan, std::string_view Mensaje, char Separador);

private:
    // The decimals of the CSV's degrees and metres.
    static constexpr int kDecimalesGrados = 9;
    static constexpr int kDecimalesMetros = 3;

    void CampoCsv(std::string_view Texto, char Separador = ',');
    // Punto of a line that does not take its short road (CSV, separators
    // of more than a byte, a buffer to grow first).
#if defined(__GNUC__) || defined(__clang__)
    [[gnu::noinline]]
#endif
    void PuntoGeneral(bool TieneIdentificador, std::string_view Identificador, const ResultadoTransformacion& Resultado);
    // Apart from Punto, so that the window's line keeps a short call.
#if defined(__GNUC__) || defined(__clang__)
    [[gnu::noinline]]
#endif
    void PuntoCsv(std::string_view Identificador, const ResultadoTransformacion& Resultado, const InformeBanda& Banda);
    // ",banda,operacion,km" with the given delimiter, at `Destino` with room
    // for longitudBanda_ bytes; returns the end.
    char* ColumnasBanda(char* Destino, const InformeBanda& Banda, char Separador);
    // The CSV's numbers of a point, each after a delimiter, at `Destino` with
    // room for longitudNumeros_ bytes; returns the end.
    char* NumerosCsv(char* Destino, const ResultadoTransformacion& Resultado, char Separador) const;
    // The line end of the format.
    std::string_view FinDeFila() const { return formato_ == FormatoSalida::Csv ? "\r\n" : "\n"; }
    void FinFila();

    std::vector<char> textos_;  // the window's texts of a table row, before they are quoted

    SalidaBuffer& salida_;
    FormatoSalida formato_;
    SeparadoresRegionales separadores_;
    // Both separators of one byte (nearly always): the bytes, told apart once.
    bool unByte_ = false;
    bool lineaCorta_ = false;  // the window's format with unByte_: Punto's short road
    char decimal_ = '.';
    char grupos_ = ',';
    std::size_t longitudNumeros_ = 0;  // the most that the numbers of a point take, with their separators
    std::size_t longitudBanda_ = 0;    // the most that the band's columns take, with their separators
    // The text of the last band written ("26-36"), which the next points of
    // a file nearly always share, and the bits of its limits.
    std::uint64_t bandaDesde_ = 0;
    std::uint64_t bandaHasta_ = 0;
    std::array<char, kLongitudBanda> textoBanda_{};
    std::size_t largoBanda_ = 0;  // 0: none written yet
    // The text of the last EPSG operation written, likewise.
    int operacion_ = 0;
    std::array<char, 16> textoOperacion_{};
    std::size_t largoOperacion_ = 0;
};

}  // namespace kestrova
