#include "LectorLineas.h"

#include "EnLinea.h"

#include <algorithm>
#include <cstring>

namespace kestrova {

namespace {

// Blanks and tabs alone, which pad a line and its fields.
bool SoloRelleno(std::string_view texto)
{
    return texto.find_first_not_of(" \t") == std::string_view::npos;
}

// The line end of `n` bytes at `p`, as a text that outlives the buffer.
std::string_view FinDeLinea(const char* p, std::size_t n)
{
    if (n == 0) {
        return {};
    }
    if (*p == '\n') {
        return "\n";
    }
    return n == 2 ? "\r\n" : "\r";
}

}  // namespace

LectorLineas::LectorLineas(FuenteBytes& Fuente, std::size_t LongitudMaxima, std::size_t TamanoBloque)
    : fuente_(Fuente), longitudMaxima_(LongitudMaxima),
      // Room for a whole line of the longest length with its CR and LF, and a
      // block to read after it, and the byte after the last line of the
      // source.
      buffer_(std::max<std::size_t>(TamanoBloque, 1) + LongitudMaxima + 3)
{
}

bool LectorLineas::Rellenar()
{
    if (agotada_) {
        return false;
    }
    // Move the line in progress to the front, then read after it.
    if (inicio_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + inicio_, fin_ - inicio_);
        fin_ -= inicio_;
        lf_ = lf_ > inicio_ ? lf_ - inicio_ : 0;
        cr_ = cr_ > inicio_ ? cr_ - inicio_ : 0;
        inicio_ = 0;
    }
    const std::size_t leidos = fuente_.Leer(buffer_.data() + fin_, buffer_.size() - 1 - fin_);
    if (leidos == 0) {
        agotada_ = true;
        return false;
    }
    fin_ += leidos;
    bytesLeidos_ += leidos;
    return true;
}

std::size_t LectorLineas::BuscarFinLinea(std::size_t desde)
{
    const char* const datos = buffer_.data();
    // No LF lies in [desde, lf_); lf_ is the next LF, or the end of what
    // was searched, from which the search goes on.
    lf_ = std::max(lf_, desde);
    if (lf_ >= fin_ || datos[lf_] != '\n') {
        const void* const salto = lf_ < fin_ ? std::memchr(datos + lf_, '\n', fin_ - lf_) : nullptr;
        lf_ = salto != nullptr ? static_cast<std::size_t>(static_cast<const char*>(salto) - datos) : fin_;
    }
    // The same for CR, searched to the end of the buffer: a source of LF
    // line ends alone is searched for a CR once a read, not once a line.
    cr_ = std::max(cr_, desde);
    if (cr_ < lf_ && datos[cr_] != '\r') {
        const void* const retorno = std::memchr(datos + cr_, '\r', fin_ - cr_);
        cr_ = retorno != nullptr ? static_cast<std::size_t>(static_cast<const char*>(retorno) - datos) : fin_;
    }
    return std::min(cr_, lf_);
}

std::size_t LectorLineas::TrasFinLinea(std::size_t posicion)
{
    if (buffer_[posicion] == '\r') {
        if (posicion + 1 == fin_) {
            // Whether an LF follows is known only with the next read.
            retornoPendiente_ = true;
        } else if (buffer_[posicion + 1] == '\n') {
            return posicion + 2;
        }
    }
    return posicion + 1;
}

KESTROVA_APARTE void LectorLineas::BuscarRetorno()
{
    const char* const datos = buffer_.data();
    const void* const retorno = std::memchr(datos + inicio_, '\r', fin_ - inicio_);
    cr_ = retorno != nullptr ? static_cast<std::size_t>(static_cast<const char*>(retorno) - datos) : fin_;
}

KESTROVA_APARTE bool LectorLineas::SiguienteTras(Linea& Resultado, std::size_t lf)
{
    // A line ended by a CR LF, or one of a source whose records are
    // joined, whole in the buffer, within the limit, and a record of its
    // own (no record is joined, and no quote in it opens one).
    const char* const datos = buffer_.data();
    if (cr_ < inicio_) {
        BuscarRetorno();
    }
    const bool retorno = cr_ + 1 == lf && datos[cr_] == '\r';
    const std::size_t finLinea = retorno ? cr_ : lf;
    if ((retorno || cr_ > lf) && finLinea - inicio_ <= longitudMaxima_ &&
        (!fin_registro_ || (siguienteApartada_ >= apartadas_.size() &&
                            std::memchr(datos + inicio_, '"', finLinea - inicio_) == nullptr))) {
        Resultado.Texto = std::string_view(datos + inicio_, finLinea - inicio_);
        Resultado.Numero = ++numero_;
        Resultado.DemasiadoLarga = false;
        inicio_ = lf + 1;
        return true;
    }
    return SiguienteGeneral(Resultado);
}

KESTROVA_APARTE bool LectorLineas::SiguienteGeneral(Linea& Resultado)
{
    if (siguienteApartada_ < apartadas_.size()) {
        const Apartada& apartada = apartadas_[siguienteApartada_++];
        Resultado.Texto = std::string_view(registro_).substr(apartada.Inicio, apartada.Longitud);
        Resultado.Numero = apartada.Numero;
        Resultado.DemasiadoLarga = apartada.DemasiadoLarga;
        return true;
    }
    if (!SiguienteLinea(Resultado)) {
        return false;
    }
    if (!fin_registro_ || Resultado.DemasiadoLarga ||
        std::memchr(Resultado.Texto.data(), '"', Resultado.Texto.size()) == nullptr ||
        fin_registro_(Resultado.Texto) != FinRegistro::Abierto) {
        return true;
    }
    if (Unir(Resultado)) {
        return true;
    }
    return Siguiente(Resultado);
}

bool LectorLineas::Unir(Linea& Primera)
{
    apartadas_.clear();
    siguienteApartada_ = 0;
    registro_.assign(Primera.Texto);
    apartadas_.push_back({0, registro_.size(), Primera.Numero, false});
    std::string_view finAnterior = finLinea_;
    Linea linea;
    for (;;) {
        if (!SiguienteLinea(linea)) {
            return false;
        }
        // A CR that ended a read, and the LF that came with the next one.
        registro_ += finAnterior;
        if (lfTrasRetorno_) {
            registro_ += '\n';
        }
        apartadas_.push_back({registro_.size(), linea.Texto.size(), linea.Numero, linea.DemasiadoLarga});
        registro_ += linea.Texto;
        finAnterior = finLinea_;
        if (linea.DemasiadoLarga || registro_.size() > longitudMaxima_) {
            return false;
        }
        switch (fin_registro_(registro_)) {
        case FinRegistro::Abierto:
            break;
        case FinRegistro::Completo:
            apartadas_.clear();
            Primera.Texto = registro_;
            Primera.DemasiadoLarga = false;
            return true;
        case FinRegistro::Roto:
            return false;
        }
    }
}

bool LectorLineas::SiguienteLinea(Linea& Resultado)
{
    lfTrasRetorno_ = false;
    if (retornoPendiente_) {
        // The last line ended in a CR at the end of a read: an LF that
        // comes first in the next one belongs to it.
        retornoPendiente_ = false;
        if ((inicio_ < fin_ || Rellenar()) && buffer_[inicio_] == '\n') {
            ++inicio_;
            lfTrasRetorno_ = true;
        }
    }
    for (;;) {
        const std::size_t finLinea = BuscarFinLinea(inicio_);
        if (finLinea < fin_) {
            const std::string_view texto(buffer_.data() + inicio_, finLinea - inicio_);
            Resultado.Numero = ++numero_;
            Resultado.DemasiadoLarga = texto.size() > longitudMaxima_ && !SoloRelleno(texto.substr(longitudMaxima_));
            Resultado.Texto = texto.substr(0, longitudMaxima_);
            inicio_ = TrasFinLinea(finLinea);
            finLinea_ = FinDeLinea(buffer_.data() + finLinea, inicio_ - finLinea);
            return true;
        }
        const std::size_t pendiente = fin_ - inicio_;
        if (pendiente > longitudMaxima_) {
            return EntregarLarga(Resultado);
        }
        if (!Rellenar()) {
            // The end of the source: a last line without a line end counts.
            if (pendiente == 0) {
                return false;
            }
            Resultado.Numero = ++numero_;
            Resultado.DemasiadoLarga = false;
            Resultado.Texto = std::string_view(buffer_.data() + inicio_, pendiente);
            // What comes after the line, as after any other.
            buffer_[fin_] = '\n';
            inicio_ = fin_;
            finLinea_ = {};
            return true;
        }
    }
}

bool LectorLineas::EntregarLarga(Linea& Resultado)
{
    // The line's first bytes stay where they are; what follows them is read
    // in the room after them and dropped, up to the line end, noting whether
    // any of it is more than padding.
    bool relleno = true;
    std::size_t finLinea = fin_;
    for (;;) {
        const std::size_t resto = inicio_ + longitudMaxima_;
        finLinea = BuscarFinLinea(resto);
        relleno = relleno && SoloRelleno(std::string_view(buffer_.data() + resto, finLinea - resto));
        if (finLinea < fin_) {
            break;
        }
        fin_ = resto;
        lf_ = fin_;
        cr_ = std::min(cr_, fin_);
        if (!Rellenar()) {
            finLinea = fin_;
            break;
        }
    }
    Resultado.Numero = ++numero_;
    Resultado.DemasiadoLarga = !relleno;
    Resultado.Texto = std::string_view(buffer_.data() + inicio_, longitudMaxima_);
    inicio_ = finLinea < fin_ ? TrasFinLinea(finLinea) : fin_;
    finLinea_ = FinDeLinea(buffer_.data() + finLinea, inicio_ - finLinea);
    return true;
}

}  // namespace kestrova
