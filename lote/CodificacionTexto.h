// CodificacionTexto: the bytes of a source of points made UTF-8 as they are
// read, whatever the encoding the spreadsheet or the office wrote them in.
//
// A byte-order mark at the very start names the encoding and wins over any
// other choice; it is dropped, so that what follows holds lines only:
// UTF-8's, and UTF-16's (little or big endian), after which the text is
// transcoded. A mark further on is text. Without a mark the source is read
// as UTF-8, unless the user names Windows-1252; a byte that does not belong to a UTF-8 sequence is
// then read as the Windows-1252 character it is. In the Windows-1252 of
// Spanish text two characters make a UTF-8 sequence only where a capital
// letter (É, Ñ, Ó ...) comes right before a sign of 0x80 to 0xBF (°, º, ”,
// –), so that a spreadsheet's export is read as Windows-1252 throughout
// (--codificacion names it for such a file), while a file pieced together
// from both encodings, or UTF-8 with a stray byte, keeps its UTF-8 as it
// was. Windows-1252 is read as the WHATWG encoding
// standard reads it, which also serves for ISO 8859-1 (its five unassigned
// bytes are the C1 controls of the same value). With UTF-8 named by the user
// a byte outside UTF-8 is read as U+FFFD. Every byte handed out is thus valid
// UTF-8, and how the source was read is told afterwards (LecturaFuente).
// UTF-8 as it stands, nearly every file, is read straight into the caller's
// buffer and only validated there.
#pragma once

#include "LectorLineas.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrova {

// The byte-order marks, in the encodings they name.
inline constexpr std::string_view kMarcaUtf8 = "\xEF\xBB\xBF";
inline constexpr std::string_view kMarcaUtf16Le = "\xFF\xFE";
inline constexpr std::string_view kMarcaUtf16Be = "\xFE\xFF";

enum class Codificacion {
    Automatica,   // UTF-8, or Windows-1252 when the bytes are not UTF-8
    Utf8,         // UTF-8 only
    Windows1252,  // Windows-1252 (and ISO 8859-1)
};

// The encoding of a name on the command line: utf-8, windows-1252, cp1252,
// latin-1, iso-8859-1 (any case, with or without the hyphen); nothing for
// another.
std::optional<Codificacion> CodificacionDeNombre(std::string_view Nombre);

// How a source was read, known once it has been read.
enum class LecturaFuente {
    Utf8,                // UTF-8 or ASCII, with or without its mark
    Utf16,               // UTF-16 after its mark
    Windows1252,         // Windows-1252, named by the user
    Windows1252Hallada,  // bytes outside UTF-8, read as Windows-1252, and no UTF-8 beyond ASCII
    Mezclada,            // UTF-8 with some bytes read as Windows-1252
    Sustituida,          // UTF-8 named, with some bytes read as U+FFFD
};

class FuenteUtf8 : public FuenteBytes {
public:
    FuenteUtf8(FuenteBytes& Fuente, Codificacion Pedida);

    std::size_t Leer(char* destino, std::size_t capacidad) override;
    bool Interactiva() const override { return fuente_.Interactiva(); }

    LecturaFuente Lectura() const;

    // Bytes read from the source so far, a byte-order mark included.
    std::uint64_t BytesLeidos() const { return bytesLeidos_; }

private:
    enum class Modo { Utf8, Utf16Le, Utf16Be, Windows1252 };

    void ExaminarInicio();
    // The source's bytes straight into `destino`, after those of a sequence
    // cut by the last read; returns how many of them are whole UTF-8 and
    // keeps the rest in `crudo_`.
    std::size_t LeerDirecto(char* destino, std::size_t capacidad);
    // The bytes read from the source into `pendiente_`; `final` at its end,
    // where a sequence left incomplete is read as it stands.
    void Convertir(std::string_view bytes, bool final);
    void ConvertirUtf8(std::string_view bytes, bool final);
    void ConvertirUtf16(std::string_view bytes, bool final);
    void AgregarCodigo(char32_t codigo);
    void AgregarWindows1252(unsigned char byte);

    FuenteBytes& fuente_;
    Codificacion pedida_;
    Modo modo_ = Modo::Utf8;
    bool inicioExaminado_ = false;
    bool agotada_ = false;
    bool noAscii_ = false;    // a UTF-8 sequence of more than one byte has been read
    bool ajenos_ = false;     // a byte outside UTF-8 has been read
    std::string crudo_;       // bytes read from the source, not yet converted
    std::string pendiente_;   // converted bytes, not yet handed out
    std::size_t entregados_ = 0;  // of pendiente_
    std::uint64_t bytesLeidos_ = 0;
};

}  // namespace kestrova
