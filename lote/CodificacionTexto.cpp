#include "CodificacionTexto.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace kestrova {

namespace {

// Bytes read from the source at a time.
constexpr std::size_t kBloqueCrudo = 64 * 1024;

constexpr char32_t kSustitucion = 0xFFFD;

// The characters of Windows-1252 at 0x80 to 0x9F; the unassigned five are
// the C1 controls of their own value, as WHATWG reads them.
constexpr std::array<char16_t, 32> kWindows1252{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool PuedeSerMarca(std::string_view inicio, std::string_view marca)
{
    return inicio.size() < marca.size() && marca.substr(0, inicio.size()) == inicio;
}

// The length of the UTF-8 sequence that `b` leads, 0 when no sequence starts
// with it; the range of its second byte, narrower than 80-BF where the
// sequence would be overlong, a surrogate or beyond U+10FFFF.
std::size_t LongitudSecuencia(unsigned char b, unsigned char& segundoMin, unsigned char& segundoMax)
{
    segundoMin = 0x80;
    segundoMax = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
        return 2;
    }
    if (b >= 0xE0 && b <= 0xEF) {
        segundoMin = b == 0xE0 ? 0xA0 : 0x80;
        segundoMax = b == 0xED ? 0x9F : 0xBF;
        return 3;
    }
    if (b >= 0xF0 && b <= 0xF4) {
        segundoMin = b == 0xF0 ? 0x90 : 0x80;
        segundoMax = b == 0xF4 ? 0x8F : 0xBF;
        return 4;
    }
    return 0;
}

// The length of the longest start of the `n` bytes at `p` made of whole
// UTF-8 sequences; `noAscii` set when one is longer than a byte.
std::size_t PrefijoUtf8(const char* p, std::size_t n, bool& noAscii)
{
    std::size_t i = 0;
    for (;;) {
        // ASCII eight bytes at a time.
        while (i + 8 <= n) {
            std::uint64_t ocho;
            std::memcpy(&ocho, p + i, 8);
            if ((ocho & 0x8080808080808080ULL) != 0) {
                break;
            }
            i += 8;
        }
        while (i < n && static_cast<unsigned char>(p[i]) < 0x80) {
            ++i;
        }
        if (i == n) {
            return n;
        }
        unsigned char minimo = 0;
        unsigned char maximo = 0;
        const std::size_t longitud = LongitudSecuencia(static_cast<unsigned char>(p[i]), minimo, maximo);
        if (longitud == 0 || longitud > n - i) {
            return i;
        }
        const auto segundo = static_cast<unsigned char>(p[i + 1]);
        if (segundo < minimo || segundo > maximo) {
            return i;
        }
        for (std::size_t k = 2; k < longitud; ++k) {
            const auto c = static_cast<unsigned char>(p[i + k]);
            if (c < 0x80 || c > 0xBF) {
                return i;
            }
        }
        noAscii = true;
        i += longitud;
    }
}

std::string Minusculas(std::string_view texto)
{
    std::string minusculas;
    for (const char c : texto) {
        if (c != '-' && c != '_') {
            minusculas += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        }
    }
    return minusculas;
}

}  // namespace

std::optional<Codificacion> CodificacionDeNombre(std::string_view Nombre)
{
    const std::string nombre = Minusculas(Nombre);
    if (nombre == "utf8") {
        return Codificacion::Utf8;
    }
    if (nombre == "windows1252" || nombre == "cp1252" || nombre == "latin1" || nombre == "iso88591") {
        return Codificacion::Windows1252;
    }
    return std::nullopt;
}

FuenteUtf8::FuenteUtf8(FuenteBytes& Fuente, Codificacion Pedida) : fuente_(Fuente), pedida_(Pedida) {}

LecturaFuente FuenteUtf8::Lectura() const
{
    switch (modo_) {
    case Modo::Utf16Le:
    case Modo::Utf16Be:
        return LecturaFuente::Utf16;
    case Modo::Windows1252:
        return LecturaFuente::Windows1252;
    case Modo::Utf8:
        break;
    }
    if (!ajenos_) {
        return LecturaFuente::Utf8;
    }
    if (pedida_ == Codificacion::Utf8) {
        return LecturaFuente::Sustituida;
    }
    return noAscii_ ? LecturaFuente::Mezclada : LecturaFuente::Windows1252Hallada;
}

void FuenteUtf8::ExaminarInicio()
{
    inicioExaminado_ = true;
    // Read until a mark can be told from text: a line typed at a terminal
    // is not held back.
    while (!agotada_ && (PuedeSerMarca(crudo_, kMarcaUtf8) || PuedeSerMarca(crudo_, kMarcaUtf16Le) ||
                         PuedeSerMarca(crudo_, kMarcaUtf16Be))) {
        const std::size_t antes = crudo_.size();
        crudo_.resize(antes + kBloqueCrudo);
        const std::size_t leidos = fuente_.Leer(crudo_.data() + antes, kBloqueCrudo);
        crudo_.resize(antes + leidos);
        bytesLeidos_ += leidos;
        agotada_ = leidos == 0;
    }
    const std::string_view inicio(crudo_);
    if (inicio.starts_with(kMarcaUtf8)) {
        // Declared UTF-8: read as the automatic choice reads it.
        pedida_ = Codificacion::Automatica;
        crudo_.erase(0, kMarcaUtf8.size());
        // The mark is UTF-8 beyond ASCII: bytes outside UTF-8 after it make
        // the source one of both encodings.
        noAscii_ = true;
    } else if (inicio.starts_with(kMarcaUtf16Le) || inicio.starts_with(kMarcaUtf16Be)) {
        modo_ = inicio.starts_with(kMarcaUtf16Le) ? Modo::Utf16Le : Modo::Utf16Be;
        crudo_.erase(0, kMarcaUtf16Le.size());
    } else if (pedida_ == Codificacion::Windows1252) {
        modo_ = Modo::Windows1252;
    }
    // UTF-8 is handed on from crudo_ as it stands (Leer).
    if (!agotada_ && modo_ != Modo::Utf8) {
        Convertir(crudo_, false);
    }
}

std::size_t FuenteUtf8::LeerDirecto(char* destino, std::size_t capacidad)
{
    // The bytes of a sequence that the last read cut, then the source's.
    const std::size_t arrastre = crudo_.size();
    std::memcpy(destino, crudo_.data(), arrastre);
    crudo_.clear();
    const std::size_t leidos = fuente_.Leer(destino + arrastre, capacidad - arrastre);
    bytesLeidos_ += leidos;
    if (leidos == 0) {
        agotada_ = true;
        crudo_.assign(destino, arrastre);
        return 0;
    }
    const std::size_t n = arrastre + leidos;
    const std::size_t validos = PrefijoUtf8(destino, n, noAscii_);
    // What is not whole UTF-8 (a sequence that the next read completes, or
    // bytes outside UTF-8) waits for the next call.
    crudo_.assign(destino + validos, n - validos);
    return validos;
}

std::size_t FuenteUtf8::Leer(char* destino, std::size_t capacidad)
{
    if (!inicioExaminado_) {
        ExaminarInicio();
    }
    // UTF-8 as it stands goes to the caller's buffer without a copy, save the
    // first block, read to look for a mark, which is copied once; the first
    // bytes that are not UTF-8, through the conversion below.
    if (modo_ == Modo::Utf8 && entregados_ == pendiente_.size() && crudo_.size() >= 4) {
        const std::size_t validos = PrefijoUtf8(crudo_.data(), std::min(crudo_.size(), capacidad), noAscii_);
        if (validos > 0) {
            std::memcpy(destino, crudo_.data(), validos);
            crudo_.erase(0, validos);
            return validos;
        }
    }
    while (modo_ == Modo::Utf8 && entregados_ == pendiente_.size() && !agotada_ && crudo_.size() < 4 &&
           capacidad >= crudo_.size() + 4) {
        // Nothing whole yet: a sequence read in pieces goes on with the next
        // read, four bytes that are not UTF-8 go to the conversion.
        if (const std::size_t n = LeerDirecto(destino, capacidad); n > 0) {
            return n;
        }
    }
    while (entregados_ == pendiente_.size()) {
        pendiente_.clear();
        entregados_ = 0;
        if (agotada_) {
            if (crudo_.empty()) {
                return 0;
            }
            Convertir(crudo_, true);
            continue;
        }
        const std::size_t antes = crudo_.size();
        crudo_.resize(antes + std::min(capacidad, kBloqueCrudo));
        const std::size_t leidos = fuente_.Leer(crudo_.data() + antes, crudo_.size() - antes);
        crudo_.resize(antes + leidos);
        bytesLeidos_ += leidos;
        agotada_ = leidos == 0;
        if (!agotada_) {
            Convertir(crudo_, false);
        }
    }
    const std::size_t n = std::min(capacidad, pendiente_.size() - entregados_);
    std::memcpy(destino, pendiente_.data() + entregados_, n);
    entregados_ += n;
    return n;
}

void FuenteUtf8::Convertir(std::string_view bytes, bool final)
{
    // What is left unconverted stays at the front of crudo_ for the next read.
    switch (modo_) {
    case Modo::Utf8:
        ConvertirUtf8(bytes, final);
        return;
    case Modo::Utf16Le:
    case Modo::Utf16Be:
        ConvertirUtf16(bytes, final);
        return;
    case Modo::Windows1252:
        for (const char c : bytes) {
            AgregarWindows1252(static_cast<unsigned char>(c));
        }
        crudo_.clear();
        return;
    }
}

void FuenteUtf8::ConvertirUtf8(std::string_view bytes, bool final)
{
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            std::size_t fin = i + 1;
            while (fin < n && static_cast<unsigned char>(bytes[fin]) < 0x80) {
                ++fin;
            }
            pendiente_.append(bytes.substr(i, fin - i));
            i = fin;
            continue;
        }
        unsigned char minimo = 0;
        unsigned char maximo = 0;
        const std::size_t longitud = LongitudSecuencia(b, minimo, maximo);
        bool valida = longitud > 0;
        std::size_t k = 1;
        for (; valida && k < longitud && i + k < n; ++k) {
            const auto c = static_cast<unsigned char>(bytes[i + k]);
            valida = k == 1 ? c >= minimo && c <= maximo : c >= 0x80 && c <= 0xBF;
        }
        if (valida && k < longitud) {
            if (!final) {
                break;  // the rest of the sequence comes with the next read
            }
            valida = false;
        }
        if (valida) {
            pendiente_.append(bytes.substr(i, longitud));
            noAscii_ = true;
            i += longitud;
            continue;
        }
        if (pedida_ == Codificacion::Utf8) {
            AgregarCodigo(kSustitucion);
        } else {
            AgregarWindows1252(b);
        }
        ajenos_ = true;
        ++i;
    }
    crudo_.erase(0, i);
}

void FuenteUtf8::ConvertirUtf16(std::string_view bytes, bool final)
{
    const bool le = modo_ == Modo::Utf16Le;
    const auto unidad = [&](std::size_t i) -> char16_t {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<char16_t>(le ? (b << 8) | a : (a << 8) | b);
    };
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i + 1 < n) {
        const char16_t u = unidad(i);
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 3 >= n) {
                if (!final) {
                    break;  // its low surrogate comes with the next read
                }
                AgregarCodigo(kSustitucion);
                i += 2;
                continue;
            }
            const char16_t bajo = unidad(i + 2);
            if (bajo >= 0xDC00 && bajo <= 0xDFFF) {
                AgregarCodigo(0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (bajo - 0xDC00));
                i += 4;
            } else {
                AgregarCodigo(kSustitucion);
                i += 2;
            }
            continue;
        }
        AgregarCodigo(u >= 0xDC00 && u <= 0xDFFF ? kSustitucion : u);
        i += 2;
    }
    if (final && i < n) {
        AgregarCodigo(kSustitucion);  // half a code unit at the end
        i = n;
    }
    crudo_.erase(0, i);
}

void FuenteUtf8::AgregarCodigo(char32_t codigo)
{
    if (codigo < 0x80) {
        pendiente_ += static_cast<char>(codigo);
    } else if (codigo < 0x800) {
        pendiente_ += static_cast<char>(0xC0 | (codigo >> 6));
        pendiente_ += static_cast<char>(0x80 | (codigo & 0x3F));
    } else if (codigo < 0x10000) {
        pendiente_ += static_cast<char>(0xE0 | (codigo >> 12));
        pendiente_ += static_cast<char>(0x80 | ((codigo >> 6) & 0x3F));
        pendiente_ += static_cast<char>(0x80 | (codigo & 0x3F));
    } else {
        pendiente_ += static_cast<char>(0xF0 | (codigo >> 18));
        pendiente_ += static_cast<char>(0x80 | ((codigo >> 12) & 0x3F));
        pendiente_ += static_cast<char>(0x80 | ((codigo >> 6) & 0x3F));
        pendiente_ += static_cast<char>(0x80 | (codigo & 0x3F));
    }
}

void FuenteUtf8::AgregarWindows1252(unsigned char byte)
{
    if (byte < 0x80) {
        pendiente_ += static_cast<char>(byte);
    } else if (byte < 0xA0) {
        AgregarCodigo(kWindows1252[byte - 0x80]);
    } else {
        AgregarCodigo(byte);  // ISO 8859-1 above 0x9F: the code points of the same value
    }
}

}  // namespace kestrova
