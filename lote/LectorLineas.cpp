#include "LectorLineas.h"

#include <algorithm>
#include <cstring>

namespace kestrova {

namespace {

constexpr std::string_view kMarcaUtf8 = "\xEF\xBB\xBF";
constexpr std::string_view kMarcaUtf16Le = "\xFF\xFE";
constexpr std::string_view kMarcaUtf16Be = "\xFE\xFF";

// True when `inicio` is the start of `marca` but shorter than it: a few more
// bytes are needed to tell whether the mark is there.
bool FaltaParaDecidir(std::string_view inicio, std::string_view marca)
{
    return inicio.size() < marca.size() && marca.substr(0, inicio.size()) == inicio;
}

bool EmpiezaCon(std::string_view texto, std::string_view marca)
{
    return texto.substr(0, marca.size()) == marca;
}

}  // namespace

LectorLineas::LectorLineas(FuenteBytes& Fuente, std::size_t LongitudMaxima, std::size_t TamanoBloque)
    : fuente_(Fuente), longitudMaxima_(LongitudMaxima),
      // Room for a whole line of the longest length with its CR and LF, and a
      // block to read after it.
      buffer_(std::max<std::size_t>(TamanoBloque, 1) + LongitudMaxima + 2)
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
        inicio_ = 0;
    }
    const std::size_t leidos = fuente_.Leer(buffer_.data() + fin_, buffer_.size() - fin_);
    if (leidos == 0) {
        agotada_ = true;
        return false;
    }
    fin_ += leidos;
    bytesLeidos_ += leidos;
    return true;
}

void LectorLineas::ExaminarInicio()
{
    inicioExaminado_ = true;
    const auto pendiente = [this] { return std::string_view(buffer_.data() + inicio_, fin_ - inicio_); };
    // Read only as far as a mark could reach, so that a line typed at a
    // terminal is not held back.
    while (FaltaParaDecidir(pendiente(), kMarcaUtf8) || FaltaParaDecidir(pendiente(), kMarcaUtf16Le) ||
           FaltaParaDecidir(pendiente(), kMarcaUtf16Be)) {
        if (!Rellenar()) {
            break;
        }
    }
    if (EmpiezaCon(pendiente(), kMarcaUtf8)) {
        inicio_ += kMarcaUtf8.size();
    } else if (EmpiezaCon(pendiente(), kMarcaUtf16Le) || EmpiezaCon(pendiente(), kMarcaUtf16Be)) {
        utf16_ = true;
    }
}

bool LectorLineas::Siguiente(Linea& Resultado)
{
    if (!inicioExaminado_) {
        ExaminarInicio();
    }
    if (utf16_) {
        return false;
    }
    const auto entregar = [this, &Resultado](std::string_view texto) {
        if (!texto.empty() && texto.back() == '\r') {
            texto.remove_suffix(1);
        }
        Resultado.Numero = ++numero_;
        Resultado.DemasiadoLarga = texto.size() > longitudMaxima_;
        Resultado.Texto = texto.substr(0, longitudMaxima_);
        return true;
    };
    for (;;) {
        char* const datos = buffer_.data();
        const void* const salto = std::memchr(datos + inicio_, '\n', fin_ - inicio_);
        if (descartando_) {
            // The rest of a line that was too long: drop it up to its line end.
            if (salto == nullptr) {
                inicio_ = fin_;
                if (!Rellenar()) {
                    descartando_ = false;
                    return false;
                }
                continue;
            }
            inicio_ = static_cast<std::size_t>(static_cast<const char*>(salto) - datos) + 1;
            descartando_ = false;
            continue;
        }
        if (salto != nullptr) {
            const std::size_t finLinea = static_cast<std::size_t>(static_cast<const char*>(salto) - datos);
            const std::string_view texto(datos + inicio_, finLinea - inicio_);
            inicio_ = finLinea + 1;
            return entregar(texto);
        }
        const std::size_t pendiente = fin_ - inicio_;
        // Longer than the limit even if a CR ends it: hand out its start and
        // skip the rest without keeping it.
        if (pendiente > longitudMaxima_ + 1) {
            Resultado.Numero = ++numero_;
            Resultado.DemasiadoLarga = true;
            Resultado.Texto = std::string_view(datos + inicio_, longitudMaxima_);
            inicio_ = fin_;
            descartando_ = true;
            return true;
        }
        if (!Rellenar()) {
            // The end of the source: a last line without a line end counts.
            if (pendiente == 0) {
                return false;
            }
            const std::string_view texto(buffer_.data() + inicio_, pendiente);
            inicio_ = fin_;
            return entregar(texto);
        }
    }
}

}  // namespace kestrova
