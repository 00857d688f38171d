#include "CodificacionTexto.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrova {
namespace {

struct Leido {
    std::string Texto;
    LecturaFuente Lectura;
};

// Every byte of `bytes` through FuenteUtf8, handed out by the source `trozo`
// bytes at a time and taken `capacidad` at a time.
Leido Leer(const std::string& bytes, Codificacion pedida, std::size_t trozo, std::size_t capacidad)
{
    FuenteMemoria fuente(bytes, trozo);
    FuenteUtf8 texto(fuente, pedida);
    std::string leido;
    char bloque[64];
    while (const std::size_t n = texto.Leer(bloque, capacidad)) {
        leido.append(bloque, n);
    }
    return {leido, texto.Lectura()};
}

// The same text and reading whatever the pieces, so that a sequence, a
// surrogate pair or a mark falls across every read.
void Esperar(const std::string& bytes, Codificacion pedida, const std::string& texto, LecturaFuente lectura)
{
    for (const std::size_t trozo : std::initializer_list<std::size_t>{1, 2, 3, 5, 1000}) {
        for (const std::size_t capacidad : std::initializer_list<std::size_t>{1, 3, 64}) {
            SCOPED_TRACE("trozo " + std::to_string(trozo) + ", capacidad " + std::to_string(capacidad));
            const Leido leido = Leer(bytes, pedida, trozo, capacidad);
            EXPECT_EQ(leido.Texto, texto);
            EXPECT_EQ(leido.Lectura, lectura);
        }
    }
}

constexpr auto kAuto = Codificacion::Automatica;

TEST(CodificacionTexto, HandsOnUtf8AndAsciiAsTheyAre)
{
    Esperar("", kAuto, "", LecturaFuente::Utf8);
    Esperar("33 27 0 70 40 0\n", kAuto, "33 27 0 70 40 0\n", LecturaFuente::Utf8);
    Esperar("N\xC2\xBA;Pe\xC3\xB1" "alol\xC3\xA9n \xE2\x80\x93 \xF0\x9D\x84\x9E\n", kAuto,
            "N\xC2\xBA;Pe\xC3\xB1" "alol\xC3\xA9n \xE2\x80\x93 \xF0\x9D\x84\x9E\n", LecturaFuente::Utf8);
}

TEST(CodificacionTexto, DropsAByteOrderMarkOnlyAtTheStart)
{
    Esperar("\xEF\xBB\xBFN\xC2\xBA;1\n\xEF\xBB\xBF", kAuto, "N\xC2\xBA;1\n\xEF\xBB\xBF", LecturaFuente::Utf8);
    Esperar("\xEF\xBB\xBF", kAuto, "", LecturaFuente::Utf8);
    // Declared UTF-8 wins over Windows-1252 named, and a stray byte after it
    // makes a source of both encodings.
    Esperar("\xEF\xBB\xBF\xC3\xB1", Codificacion::Windows1252, "\xC3\xB1", LecturaFuente::Utf8);
    Esperar("\xEF\xBB\xBF\xC9\n", kAuto, "\xC3\x89\n", LecturaFuente::Mezclada);
    // The start of a mark that does not go on is text.
    Esperar("\xEF\xBBx\n", kAuto, "\xC3\xAF\xC2\xBBx\n", LecturaFuente::Windows1252Hallada);
}

TEST(CodificacionTexto, ReadsBytesOutsideUtf8AsWindows1252)
{
    // A spreadsheet's export: º ° Ñ é and the en dash, Windows-1252's own.
    Esperar("N\xBA;33\xB0" "27'S;\xD1u\xF1oa \x96 Pe\xF1" "alol\xE9n\x81\n", kAuto,
            "N\xC2\xBA;33\xC2\xB0" "27'S;\xC3\x91u\xC3\xB1oa \xE2\x80\x93 Pe\xC3\xB1" "alol\xC3\xA9n\xC2\x81\n",
            LecturaFuente::Windows1252Hallada);
    // What UTF-8 forbids: an overlong form, a surrogate, beyond U+10FFFF, a
    // sequence cut short by the end.
    Esperar("\xC0\x80\xED\xA0\x80\xF5\xE2\x80", kAuto,
            "\xC3\x80\xE2\x82\xAC\xC3\xAD\xC2\xA0\xE2\x82\xAC\xC3\xB5\xC3\xA2\xE2\x82\xAC",
            LecturaFuente::Windows1252Hallada);
    // UTF-8 with a stray byte keeps its UTF-8.
    Esperar("33\xC2\xB0;\xC9\n", kAuto, "33\xC2\xB0;\xC3\x89\n", LecturaFuente::Mezclada);
    // Named, Windows-1252 reads every byte, UTF-8's too; UTF-8 named takes
    // none as Windows-1252.
    Esperar("\xC3\xB1\xB0", Codificacion::Windows1252, "\xC3\x83\xC2\xB1\xC2\xB0", LecturaFuente::Windows1252);
    Esperar("\xC3\xB1\xB0", Codificacion::Utf8, "\xC3\xB1\xEF\xBF\xBD", LecturaFuente::Sustituida);
}

TEST(CodificacionTexto, TranscodesUtf16AfterItsMark)
{
    // "N°" and U+1D11E (a surrogate pair), then an unpaired surrogate, then
    // half a code unit; the mark is dropped.
    Esperar(std::string("\xFF\xFEN\0\xB0\0\x34\xD8\x1E\xDD\x34\xD8x\0\n", 15), Codificacion::Windows1252,
            "N\xC2\xB0\xF0\x9D\x84\x9E\xEF\xBF\xBDx\xEF\xBF\xBD", LecturaFuente::Utf16);
    Esperar(std::string("\xFE\xFF\0N\0\xB0\xD8\x34\xDD\x1E", 10), kAuto, "N\xC2\xB0\xF0\x9D\x84\x9E",
            LecturaFuente::Utf16);
    // Only a whole mark names UTF-16.
    Esperar("\xFF" "a", kAuto, "\xC3\xBF" "a", LecturaFuente::Windows1252Hallada);
}

TEST(CodificacionTexto, KnowsTheNamesOfTheCommandLine)
{
    EXPECT_EQ(CodificacionDeNombre("UTF-8"), Codificacion::Utf8);
    EXPECT_EQ(CodificacionDeNombre("utf8"), Codificacion::Utf8);
    for (const char* nombre : {"windows-1252", "CP1252", "latin-1", "Latin1", "ISO-8859-1", "iso_8859_1"}) {
        EXPECT_EQ(CodificacionDeNombre(nombre), Codificacion::Windows1252) << nombre;
    }
    EXPECT_EQ(CodificacionDeNombre("utf-16"), std::nullopt);
    EXPECT_EQ(CodificacionDeNombre(""), std::nullopt);
}

}  // namespace
}  // namespace kestrova
