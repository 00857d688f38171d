// LectorLineas: the lines of a file of points, read in fixed-size blocks.
//
// The batch tool reads files of any size with flat memory: the reader keeps
// one buffer of a fixed size and hands out each line as a view into it. A
// line longer than the limit is not kept whole: its first bytes are handed
// out, marked as too long, and the rest is skipped up to the next line end.
// Blanks and tabs beyond the limit only pad a line: when nothing else
// follows its first bytes, they are handed out unmarked, so that a long
// blank line is as blank as a short one.
//
// Line ends are LF, CR LF and a CR alone (old spreadsheet exports); a CR LF
// is one line end, also when a read ends between its CR and its LF. A last
// line without a line end counts. The reader knows lines only: its source is
// text already, without a byte-order mark (the batch tool's is the encoding
// step, CodificacionTexto, which drops the mark).
//
// The records of a table may go on past a line end inside a quoted field
// (RFC 4180; a spreadsheet's cell of several lines): once told how to see
// that a record is still open (UnirRegistros), the reader joins such a line
// with those that follow, their line ends kept as they were, into one record
// numbered by its first line. A record that would grow beyond the limit, that
// the source ends or a line too long breaks before its quote closes, or that
// its closing quote leaves malformed (a stray quote joined it with lines of
// their own), is handed out line by line, as if it had not been joined.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kestrova {

// A read that failed; the text says why, in Spanish.
class ErrorLectura : public std::runtime_error {
public:
    explicit ErrorLectura(const std::string& mensaje) : std::runtime_error(mensaje) {}
};

// Where the bytes come from: a file descriptor, or memory in the tests.
class FuenteBytes {
public:
    virtual ~FuenteBytes() = default;
    // Up to `capacidad` bytes into `destino`; 0 at the end of the source.
    // Throws ErrorLectura when the source cannot be read.
    virtual std::size_t Leer(char* destino, std::size_t capacidad) = 0;
    // True when someone types the bytes as they are read (a terminal): each
    // line is then answered before the next is read.
    virtual bool Interactiva() const { return false; }
};

// Bytes held in memory, handed out at most `Trozo` at a time, as a pipe may;
// once `FallaEn` bytes are out, the next read fails with ErrorLectura.
class FuenteMemoria : public FuenteBytes {
public:
    explicit FuenteMemoria(std::string Bytes, std::size_t Trozo = std::string::npos,
                           std::size_t FallaEn = std::string::npos)
        : bytes_(std::move(Bytes)), trozo_(Trozo), fallaEn_(FallaEn)
    {
    }

    std::size_t Leer(char* destino, std::size_t capacidad) override
    {
        if (posicion_ >= fallaEn_) {
            throw ErrorLectura("error de entrada/salida");
        }
        const std::size_t n = std::min({trozo_, capacidad, bytes_.size() - posicion_});
        bytes_.copy(destino, n, posicion_);
        posicion_ += n;
        return n;
    }

private:
    std::string bytes_;
    std::size_t trozo_;
    std::size_t fallaEn_;
    std::size_t posicion_ = 0;
};

// The longest line kept whole, in bytes without its line end. A line of
// points is a few dozen bytes; this leaves room for long identifiers.
inline constexpr std::size_t kLongitudMaximaLinea = 64 * 1024;

// Bytes read from the source at a time.
inline constexpr std::size_t kTamanoBloque = 1024 * 1024;

// Where a record stands at the end of its text so far.
enum class FinRegistro {
    Completo,  // it ends there
    Abierto,   // inside a quoted field: it goes on in the next line
    Roto,      // its quotes do not make fields
};

// The byte after the text of a line that is not DemasiadoLarga may be read,
// and is its line end, a blank or a tab, or a NUL (LineaTerminada): never a
// digit, a sign or a point.
struct Linea {
    std::string_view Texto;     // without its line end; only the first bytes beyond the limit
    std::uint64_t Numero = 0;   // 1 for the first line of the source
    bool DemasiadoLarga = false;
};

class LectorLineas {
public:
    explicit LectorLineas(FuenteBytes& Fuente, std::size_t LongitudMaxima = kLongitudMaximaLinea,
                          std::size_t TamanoBloque = kTamanoBloque);

    // The next line, valid until the next call; false at the end of the source.
    // Throws ErrorLectura when the source cannot be read.
    bool Siguiente(Linea& Resultado)
    {
        // The commonest line, in the loop that asks for it: whole in the
        // buffer, ended by an LF with no CR before it (cr_ beyond it tells),
        // within the limit, of a source whose records are not joined. Its
        // line end is not kept: only Unir asks for it, of the line with a
        // quote, which comes the general way.
        if (!retornoPendiente_) {
            const char* const datos = buffer_.data();
            const void* const salto = std::memchr(datos + inicio_, '\n', fin_ - inicio_);
            if (salto != nullptr) {
                const auto lf = static_cast<std::size_t>(static_cast<const char*>(salto) - datos);
                if (cr_ > lf && !unir_ && lf - inicio_ <= longitudMaxima_) {
                    Resultado.Texto = std::string_view(datos + inicio_, lf - inicio_);
                    Resultado.Numero = ++numero_;
                    Resultado.DemasiadoLarga = false;
                    inicio_ = lf + 1;
                    return true;
                }
                return SiguienteTras(Resultado, lf);
            }
        }
        return SiguienteGeneral(Resultado);
    }

    // From now on a line that `Fin` finds FinRegistro::Abierto is joined
    // with the next ones into one record, until `Fin` finds the record
    // Completo. Only lines with a quote are asked.
    void UnirRegistros(std::function<FinRegistro(std::string_view)> Fin)
    {
        unir_ = static_cast<bool>(Fin);
        fin_registro_ = std::move(Fin);
    }

    // Bytes read from the source so far.
    std::uint64_t BytesLeidos() const { return bytesLeidos_; }

private:
    // Siguiente for the line whose LF is at `lf` that is not the commonest:
    // ended by a CR LF, or of a source whose records are joined.
    bool SiguienteTras(Linea& Resultado, std::size_t lf);
    // Siguiente for any line, a record's among them.
    bool SiguienteGeneral(Linea& Resultado);
    // The next line of the source, whatever its record.
    bool SiguienteLinea(Linea& Resultado);
    // Line `Primera` and those after it into one record in `registro_`;
    // false when they stay apart, to be handed out from `apartadas_`.
    bool Unir(Linea& Primera);
    bool Rellenar();  // false at the end of the source
    // The first line end at or after `desde`, or fin_ when the buffer holds none.
    std::size_t BuscarFinLinea(std::size_t desde);
    // cr_ from inicio_ on: the next CR, or fin_ when the buffer holds none.
    void BuscarRetorno();
    // Past the line end at `posicion`, a CR LF's LF included.
    std::size_t TrasFinLinea(std::size_t posicion);
    // A line longer than the limit, whose end is not in the buffer.
    bool EntregarLarga(Linea& Resultado);

    FuenteBytes& fuente_;
    std::size_t longitudMaxima_;
    std::vector<char> buffer_;
    std::size_t inicio_ = 0;  // first byte not yet handed out
    std::size_t fin_ = 0;     // one past the last byte read
    bool agotada_ = false;    // the source has reached its end
    std::size_t lf_ = 0;  // the next LF at or after the search start, or the end searched
    std::size_t cr_ = 0;  // the next CR at or after the search start, or the end searched
    bool retornoPendiente_ = false;  // the last line ended in a CR that ended a read
    std::uint64_t numero_ = 0;
    std::uint64_t bytesLeidos_ = 0;
    std::string_view finLinea_;  // the line end of the last line, as it was
    bool lfTrasRetorno_ = false;  // an LF taken after a pending CR, ending the last line
    std::function<FinRegistro(std::string_view)> fin_registro_;
    bool unir_ = false;  // fin_registro_ is set
    std::string registro_;  // the lines of a record, with their line ends
    // Lines taken for a record that stayed apart: their place in registro_.
    struct Apartada {
        std::size_t Inicio;
        std::size_t Longitud;
        std::uint64_t Numero;
        bool DemasiadoLarga;
    };
    std::vector<Apartada> apartadas_;
    std::size_t siguienteApartada_ = 0;
};

}  // namespace kestrova
