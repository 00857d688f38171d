#include "LectorLineas.h"

#include "CodificacionTexto.h"
#include "TablaLote.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kestrova {
namespace {

struct LineaLeida {
    std::string Texto;
    std::uint64_t Numero;
    bool DemasiadoLarga;
    bool operator==(const LineaLeida&) const = default;
};

void PrintTo(const LineaLeida& linea, std::ostream* salida)
{
    *salida << linea.Numero << ": \"";
    for (const char c : linea.Texto) {
        if (c == '\r') {
            *salida << "\\r";
        } else {
            *salida << c;
        }
    }
    *salida << "\"" << (linea.DemasiadoLarga ? " (demasiado larga)" : "");
}

std::vector<LineaLeida> LeerTodo(const std::string& bytes, std::size_t trozo, std::size_t maxima = 16,
                                 std::size_t bloque = 8)
{
    FuenteMemoria fuente(bytes, trozo);
    LectorLineas lector(fuente, maxima, bloque);
    std::vector<LineaLeida> lineas;
    Linea linea;
    while (lector.Siguiente(linea)) {
        lineas.push_back({std::string(linea.Texto), linea.Numero, linea.DemasiadoLarga});
        if (!linea.DemasiadoLarga) {
            // The byte after the text, which ends a plain line's digits
            // (LineaTerminada): a line end, padding or a NUL, the last
            // line's of a full buffer too.
            const char siguiente = linea.Texto.data()[linea.Texto.size()];
            EXPECT_TRUE(siguiente == '\n' || siguiente == '\r' || siguiente == ' ' || siguiente == '\t' ||
                        siguiente == '\0')
                << linea.Numero << ": " << static_cast<int>(siguiente);
        }
    }
    EXPECT_EQ(lector.BytesLeidos(), bytes.size());
    return lineas;
}

// Every case is read with pieces of 1, 2, 3 and 5 bytes and with one piece,
// so that a line end, a CR LF or the byte-order mark falls across a refill.
void EsperarLineas(const std::string& bytes, const std::vector<LineaLeida>& esperadas)
{
    for (const std::size_t trozo : std::initializer_list<std::size_t>{1, 2, 3, 5, 1000}) {
        SCOPED_TRACE("trozo " + std::to_string(trozo));
        EXPECT_EQ(LeerTodo(bytes, trozo), esperadas);
    }
}

TEST(LectorLineas, EndsALineAtAnLfACrLfOrALoneCr)
{
    EsperarLineas("uno\ndos\r\n\r\ncuatro", {{"uno", 1, false}, {"dos", 2, false}, {"", 3, false}, {"cuatro", 4, false}});
    EsperarLineas("a\r\n", {{"a", 1, false}});
    EsperarLineas("a\r", {{"a", 1, false}});
    EsperarLineas("\n\n", {{"", 1, false}, {"", 2, false}});
    EsperarLineas("", {});
    // A CR alone ends a line; a CR LF is one line end, wherever a read ends.
    EsperarLineas("a\rb\n", {{"a", 1, false}, {"b", 2, false}});
    EsperarLineas("uno\rdos\r\rcuatro", {{"uno", 1, false}, {"dos", 2, false}, {"", 3, false}, {"cuatro", 4, false}});
    EsperarLineas("\r", {{"", 1, false}});
    EsperarLineas("a\r\r\nb\n\rc", {{"a", 1, false}, {"", 2, false}, {"b", 3, false}, {"", 4, false}, {"c", 5, false}});
    EsperarLineas("\r\n\r\n", {{"", 1, false}, {"", 2, false}});
    // A last line without its line end that fills the buffer to its end.
    EsperarLineas("1234567890123456789012345", {{"1234567890123456", 1, true}});
    EsperarLineas("12345678901234567890123", {{"1234567890123456", 1, true}});
    EsperarLineas("1\n123456789012345678901", {{"1", 1, false}, {"1234567890123456", 2, true}});
    EsperarLineas("1\n1234567890123456", {{"1", 1, false}, {"1234567890123456", 2, false}});
    EsperarLineas("12345678\n12345678901234", {{"12345678", 1, false}, {"12345678901234", 2, false}});
    // A CR found ahead, while LF lines before it are read, still ends its own
    // line, and one past it is searched for again.
    EsperarLineas("uno\ndos\ntres\rcuatro\r\ncinco\nseis\rsiete\n",
                  {{"uno", 1, false},
                   {"dos", 2, false},
                   {"tres", 3, false},
                   {"cuatro", 4, false},
                   {"cinco", 5, false},
                   {"seis", 6, false},
                   {"siete", 7, false}});
}

// The lines of a source with a byte-order mark, through the encoding step
// and the reader as the batch tool reads them, in pieces of every size: the
// mark at the start is no part of the first line, one further on is text.
TEST(LectorLineas, TakesTheLinesAfterAByteOrderMarkFromTheEncodingStep)
{
    const auto lineas = [](const std::string& bytes) {
        std::vector<std::vector<LineaLeida>> todas;
        for (const std::size_t trozo : std::initializer_list<std::size_t>{1, 2, 3, 1000}) {
            FuenteMemoria fuente(bytes, trozo);
            FuenteUtf8 texto(fuente, Codificacion::Automatica);
            LectorLineas lector(texto, 16, 8);
            std::vector<LineaLeida> leidas;
            Linea linea;
            while (lector.Siguiente(linea)) {
                leidas.push_back({std::string(linea.Texto), linea.Numero, linea.DemasiadoLarga});
            }
            EXPECT_EQ(texto.BytesLeidos(), bytes.size());
            todas.push_back(leidas);
        }
        EXPECT_TRUE(std::all_of(todas.begin(), todas.end(), [&](const auto& l) { return l == todas[0]; }));
        return todas[0];
    };
    using Lineas = std::vector<LineaLeida>;
    EXPECT_EQ(lineas("\xEF\xBB\xBFuno\n\xEF\xBB\xBF" "dos\n"), (Lineas{{"uno", 1, false}, {"\xEF\xBB\xBF" "dos", 2, false}}));
    EXPECT_EQ(lineas("\xEF\xBB\xBF"), Lineas{});
    EXPECT_EQ(lineas("\xEF\xBB\xBF" + std::string(20, 'x') + "\n"), (Lineas{{std::string(16, 'x'), 1, true}}));
    for (const std::string marca : {"\xFF\xFE", "\xFE\xFF"}) {
        const std::string utf16 = marca == "\xFF\xFE" ? std::string("3\0003\000\n\000", 6) : std::string("\0003\0003\000\n", 6);
        EXPECT_EQ(lineas(marca + utf16), (Lineas{{"33", 1, false}}));
    }
}

TEST(LectorLineas, CutsALineBeyondTheLimitAndSkipsItsRest)
{
    const std::string justa(16, 'a');
    const std::string larga(17, 'b');
    const std::string enorme(1000, 'c');
    // The limit counts the text, not its line end.
    EsperarLineas(justa + "\r\n" + larga + "\nsigue\n" + enorme + "\r\n" + enorme,
                  {{justa, 1, false},
                   {std::string(16, 'b'), 2, true},
                   {"sigue", 3, false},
                   {std::string(16, 'c'), 4, true},
                   {std::string(16, 'c'), 5, true}});
    EsperarLineas(justa + "\r", {{justa, 1, false}});
    EsperarLineas(enorme + "\n\n", {{std::string(16, 'c'), 1, true}, {"", 2, false}});
    // A CR alone or a CR LF ends a long line too.
    EsperarLineas(larga + "\r" + enorme + "\rx\r\ny",
                  {{std::string(16, 'b'), 1, true}, {std::string(16, 'c'), 2, true}, {"x", 3, false}, {"y", 4, false}});
}

TEST(LectorLineas, TakesBlanksAndTabsBeyondTheLimitForPadding)
{
    const std::string blancos(1000, ' ');
    const std::string mezcla = " \t" + std::string(15, ' ') + "\t ";
    EsperarLineas(blancos + "\n" + mezcla + "\r\n" + blancos, {{std::string(16, ' '), 1, false},
                                                              {mezcla.substr(0, 16), 2, false},
                                                              {std::string(16, ' '), 3, false}});
    EsperarLineas("33 27 0 70 40 0" + blancos + "\r" + "33" + blancos + "x\n",
                  {{"33 27 0 70 40 0 ", 1, false}, {"33" + std::string(14, ' '), 2, true}});
    // Padding that stops just past the limit still makes a line too long.
    EsperarLineas(std::string(16, ' ') + "x", {{std::string(16, ' '), 1, true}});
}

TEST(LectorLineas, JoinsTheLinesOfAQuotedFieldIntoOneRecord)
{
    // The records of a ";" table, up to 32 bytes, in pieces of every size.
    const auto esperar = [](const std::string& bytes, const std::vector<LineaLeida>& esperadas) {
        for (const std::size_t trozo : std::initializer_list<std::size_t>{1, 2, 3, 5, 1000}) {
            SCOPED_TRACE("trozo " + std::to_string(trozo));
            FuenteMemoria fuente(bytes, trozo);
            LectorLineas lector(fuente, 32, 8);
            lector.UnirRegistros([campos = std::vector<CampoFila>()](std::string_view fila) mutable {
                return FinDeRegistro(fila, ';', campos);
            });
            std::vector<LineaLeida> lineas;
            for (Linea linea; lector.Siguiente(linea);) {
                lineas.push_back({std::string(linea.Texto), linea.Numero, linea.DemasiadoLarga});
            }
            EXPECT_EQ(lineas, esperadas);
        }
    };
    // The line ends inside the quotes are kept as they were.
    esperar("a;\"b\nc\";d\ne\n", {{"a;\"b\nc\";d", 1, false}, {"e", 3, false}});
    esperar("a;\"b\r\n\r\nc\"\r\ne", {{"a;\"b\r\n\r\nc\"", 1, false}, {"e", 4, false}});
    esperar("a;\"b\rc\"\"\rd\";e\rf\r", {{"a;\"b\rc\"\"\rd\";e", 1, false}, {"f", 4, false}});
    // A quote inside an unquoted field, or in a comment, opens nothing.
    esperar("a\"b;c\nd\n", {{"a\"b;c", 1, false}, {"d", 2, false}});
    esperar("# a;\"b\nc\n", {{"# a;\"b", 1, false}, {"c", 2, false}});
    // A quote that the source ends before closing, or that a record beyond
    // the limit or a line too long would hold, leaves its lines apart.
    esperar("a;\"b\nc\nd", {{"a;\"b", 1, false}, {"c", 2, false}, {"d", 3, false}});
    // A stray quote, closed by the quote of a later field: the lines apart.
    esperar("a;\"b\nc;\"d\"x\ne\n", {{"a;\"b", 1, false}, {"c;\"d\"x", 2, false}, {"e", 3, false}});
    const std::string veinte(20, 'x');
    esperar("a;\"" + veinte + "\n" + veinte + "\"\nz\n",
            {{"a;\"" + veinte, 1, false}, {veinte + "\"", 2, false}, {"z", 3, false}});
    esperar("a;\"b\n" + std::string(40, 'y') + "\"\nz\n",
            {{"a;\"b", 1, false}, {std::string(32, 'y'), 2, true}, {"z", 3, false}});
}

TEST(LectorLineas, KeepsMemoryFlatOnAnEndlessLine)
{
    // Ten megabytes without a line end pass through a buffer of a few bytes.
    class FuenteInfinita : public FuenteBytes {
    public:
        std::size_t Leer(char* destino, std::size_t capacidad) override
        {
            const std::size_t n = std::min<std::size_t>(capacidad, quedan_);
            std::fill_n(destino, n, 'x');
            quedan_ -= n;
            return n;
        }
        std::size_t quedan_ = 10 * 1024 * 1024;
    } fuente;
    LectorLineas lector(fuente, 64, 4096);
    Linea linea;
    ASSERT_TRUE(lector.Siguiente(linea));
    EXPECT_TRUE(linea.DemasiadoLarga);
    EXPECT_EQ(linea.Texto.size(), 64u);
    EXPECT_FALSE(lector.Siguiente(linea));
    EXPECT_EQ(lector.BytesLeidos(), 10u * 1024 * 1024);
}

}  // namespace
}  // namespace kestrova
