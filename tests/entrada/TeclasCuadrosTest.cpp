// The window's keystroke filter and the rewriting of a seconds box, plain C++
// under formulario/.
#include "TeclasCuadros.h"

#include "TextosNumericos.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace kestrova {
namespace {

// Each text makes the full trip through LeerSegundos and TextoSegundosEntrada, so a failure can
// lie in either one.
TEST(TextoSegundosEntrada, RewritesTheTypedSeconds)
{
    struct Caso {
        const char* tecleado;
        const char* reescrito;
    };
    // Reading stops at the first character that cannot continue the number: "1.2.3" gives 1.2 and
    // "1,5" gives 1. The last rows sit at the limits of a float: 9E99 is too large and comes out
    // as 1E39, 1E-50 vanishes to 0, while 3E-40 still fits as a subnormal and survives.
    const Caso casos[] = {
        {"", "0"},         {".5", "0.5"},       {"5.", "5"},         {"07.5", "7.5"},   {"1.2.3", "1.2"},
        {"12.3", "12.3"},  {"60", "60"},        {"75.5", "75.5"},    {"1,5", "1"},      {"59.99", "59.99"},
        {".0001", "0.0001"}, {"99999", "99999"}, {"0.001", "0.001"}, {"-1", "-1"},      {"-.5", "-0.5"},
        {"00000", "0"},    {"1.000", "1"},      {"10.10", "10.1"},   {"1E-10", "1E-10"}, {"9E9", "9E9"},
        {"1E38", "1E38"},  {"9E99", "1E39"},    {"-9E99", "-1E39"},  {"1E-50", "0"},    {"3E-40", "3E-40"},
    };
    for (const Caso& caso : casos) {
        EXPECT_EQ(TextoSegundosEntrada(LeerSegundos(caso.tecleado)), caso.reescrito) << caso.tecleado;
    }
}

TEST(TextoSegundosEntrada, EveryTypedValueIsWrittenPlainAndReadsBackExactly)
{
    // Every text of up to five characters that the seconds filter lets through.
    const std::string alfabeto = "0123456789.";
    std::string texto;
    long comprobados = 0;
    const auto comprueba = [&](const std::string& t) {
        // LeerNumero reads the typed text as a double, so the rewritten text has to return the
        // typed decimal itself. For "0.1", a text spelling out the float's own expansion,
        // 0.10000000149, would fail.
        const double leido = LeerNumero(t);
        const std::string reescrito = TextoSegundosEntrada(LeerSegundos(t));
        ASSERT_EQ(reescrito.find('E'), std::string::npos) << t << " -> " << reescrito;
        ASSERT_EQ(LeerNumero(reescrito), leido) << t << " -> " << reescrito;
        // The number must span the whole rewritten text, which rules out trailing characters that
        // LeerNumero alone would not reveal.
        ASSERT_EQ(LeerNumeroInicial(reescrito).Longitud, reescrito.size()) << reescrito;
        ++comprobados;
    };
    std::function<void(int)> recorre = [&](int restantes) {
        // Checking before the depth test covers the shorter texts too, the empty one included: 1 +
        // 11 + 121 + 1331 + 14641 + 161051 = 177156 texts.
        comprueba(texto);
        if (restantes == 0) {
            return;
        }
        for (char c : alfabeto) {
            texto.push_back(c);
            recorre(restantes - 1);
            // All levels of the recursion share texto, so each one must take back its character
            // before trying the next.
            texto.pop_back();
        }
    };
    recorre(5);
    EXPECT_GT(comprobados, 100000);
}

TEST(TextoSegundosEntrada, OtherFloatsReadBackAsTheSameValue)
{
    // Values whose shortest exact text is hard to get right: a repeating fraction, integers at and
    // beyond 24 bits, both ends of the float range, and the last float below 60, which too few
    // digits would round up to 60.
    for (float s : {1.0f / 3.0f, 16777215.0f, 123456789.0f, FLT_MIN, FLT_TRUE_MIN, FLT_MAX, -FLT_MAX, 0.1f,
                    59.99999f, std::nextafter(60.0f, 0.0f)}) {
        const std::string texto = TextoSegundosEntrada(s);
        EXPECT_EQ(LeerSegundos(texto), s) << texto;
    }
}

TEST(Numerico, FiltersEachKindOfBox)
{
    struct Caso {
        std::int16_t index;
        char tecla;
        bool pasa;
        char resultado;
    };
    // In a seconds box the comma is accepted and turned into a point, while a refused key keeps
    // its code. '/' and ':' are the characters just before '0' and just after '9', so they catch a
    // digit range that is off by one.
    const Caso casos[] = {
        {0, '0', true, '0'}, {0, '9', true, '9'},  {1, '5', true, '5'},   {2, '7', true, '7'},
        {0, '\b', true, '\b'}, {1, '\b', true, '\b'}, {2, '\b', true, '\b'},
        {0, '.', false, '.'}, {1, '.', false, '.'}, {2, '.', true, '.'},
        {0, ',', false, ','}, {1, ',', false, ','}, {2, ',', true, '.'},
        {0, 'a', false, 'a'}, {2, 'E', false, 'E'}, {2, '-', false, '-'}, {2, '+', false, '+'},
        {1, ' ', false, ' '}, {2, '\r', false, '\r'}, {2, 27, false, 27}, {0, '\t', false, '\t'},
        {2, '/', false, '/'}, {2, ':', false, ':'},
        {5, ',', true, '.'},  // any index but 0 and 1 counts as a seconds box
    };
    for (const Caso& caso : casos) {
        // Numerico may rewrite the key through its argument, so each case passes its own copy and
        // checks it afterwards.
        std::int16_t tecla = caso.tecla;
        EXPECT_EQ(Numerico(caso.index, tecla), caso.pasa) << caso.index << " '" << caso.tecla << "'";
        EXPECT_EQ(tecla, caso.resultado);
    }
}

}  // namespace
}  // namespace kestrova
