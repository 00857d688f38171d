#include "TextosNumericos.h"

#include "ErrorCalculo.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <functional>
#include <string>

namespace kestrova {
namespace {

const SeparadoresRegionales kPunto{".", ","};
const SeparadoresRegionales kComa{",", "."};

TEST(LeerNumero, ReadsTheLeadingNumberWithThePeriodOnly)
{
    struct Caso {
        const char* texto;
        double valor;
        std::size_t longitud;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Caso casos[] = {
        {"", 0.0, 0},
        {"12", 12.0, 2},
        {"12,5", 12.0, 2},
        {"1.2.3", 1.2, 3},
        {".5", 0.5, 2},
        {"5.", 5.0, 2},
        {"07.5", 7.5, 4},
        {"-1", -1.0, 2},
        {"+.5", 0.5, 3},
        {"-", 0.0, 0},
        {".", 0.0, 0},
        {"abc", 0.0, 0},
        {" 12", 0.0, 0},
        {"12 ", 12.0, 2},
        {"9E99", 9e99, 4},
        {"9e-3x", 0.009, 4},
        {"1E+2", 100.0, 4},
        {"12E", 12.0, 2},
        {"12E+", 12.0, 2},
        {"1.5E-", 1.5, 3},
        {"9E999", inf, 5},
        {"-9E999", -inf, 6},
        {"1E-999", 0.0, 6},
        {"0.000E999", 0.0, 9},
        {"0.01E310", 1e308, 8},
        {"1E99999999999999999999", inf, 22},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.texto);
        const LecturaNumero lectura = LeerNumeroInicial(caso.texto);
        EXPECT_EQ(lectura.Valor, caso.valor);
        EXPECT_EQ(lectura.Longitud, caso.longitud);
        EXPECT_EQ(LeerNumero(caso.texto), caso.valor);
    }
}

TEST(LeerGradosMinutos, RoundsHalvesToEven)
{
    struct Caso {
        const char* texto;
        int valor;
    };
    const Caso casos[] = {{"", 0}, {".5", 0}, {"1.5", 2}, {"2.5", 2}, {"3.5", 4}, {"-1", -1},
                          {"59", 59}, {"9E", 9}, {"1,5", 1}, {"7.", 7}};
    for (const Caso& caso : casos) {
        EXPECT_EQ(LeerGradosMinutos(caso.texto), caso.valor) << caso.texto;
    }
    EXPECT_THROW(LeerGradosMinutos("32767.5"), ErrorCalculo);
    EXPECT_THROW(LeerGradosMinutos("9E999"), ErrorCalculo);
    EXPECT_EQ(LeerGradosMinutos("-32768"), -32768);
}

TEST(LeerSegundos, RoundsToTheNearestFloatAndSaturatesBeyondIt)
{
    EXPECT_EQ(LeerSegundos("12.3"), 12.3f);
    EXPECT_EQ(LeerSegundos("59.996"), 59.996f);
    EXPECT_EQ(LeerSegundos("9E99"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(LeerSegundos("-9E99"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(LeerSegundos("1E38"), 1e38f);
}

TEST(TextoSexagesimal, PadsMinutesAndRoundsSecondsAwayFromZero)
{
    struct Caso {
        AnguloSexagesimal angulo;
        const char* conPunto;
        const char* conComa;
    };
    const Caso casos[] = {
        {{33, 26, 15.0f}, "33\xC2\xB0 26' 15.00", "33\xC2\xB0 26' 15,00"},
        {{33, 5, 7.125f}, "33\xC2\xB0 05' 07.13", "33\xC2\xB0 05' 07,13"},
        {{70, 0, 7.5f}, "70\xC2\xB0 00' 07.50", "70\xC2\xB0 00' 07,50"},
        {{33, 26, 59.996f}, "33\xC2\xB0 26' 60.00", "33\xC2\xB0 26' 60,00"},
        {{33, 26, 60.0f}, "33\xC2\xB0 26' 60.00", "33\xC2\xB0 26' 60,00"},
        {{17, 59, 0.004f}, "17\xC2\xB0 59' 00.00", "17\xC2\xB0 59' 00,00"},
        {{17, 59, 0.005f}, "17\xC2\xB0 59' 00.01", "17\xC2\xB0 59' 00,01"},
        {{17, 9, 9.994999f}, "17\xC2\xB0 09' 09.99", "17\xC2\xB0 09' 09,99"},
        {{5, 0, 0.0f}, "5\xC2\xB0 00' 00.00", "5\xC2\xB0 00' 00,00"},
        {{100, 0, 123.456f}, "100\xC2\xB0 00' 123.46", "100\xC2\xB0 00' 123,46"},
    };
    for (const Caso& caso : casos) {
        EXPECT_EQ(TextoSexagesimal(caso.angulo, kPunto), caso.conPunto);
        EXPECT_EQ(TextoSexagesimal(caso.angulo, kComa), caso.conComa);
    }
}

TEST(TextoNorteEste, GroupsWholeMetresAndEndWithTheDecimalSeparator)
{
    struct Caso {
        double metros;
        const char* conPunto;
        const char* conComa;
    };
    const Caso casos[] = {
        {6297569.4, "6,297,569.", "6.297.569,"},
        {6297569.5, "6,297,570.", "6.297.570,"},   // halves away from zero, unlike printf's even
        {6297568.5, "6,297,569.", "6.297.569,"},
        {345678.49, "345,678.", "345.678,"},
        {500000.0, "500,000.", "500.000,"},
        {999999.5, "1,000,000.", "1.000.000,"},
        {10000000.0, "10,000,000.", "10.000.000,"},
        {999.0, "999.", "999,"},
        {100.0, "100.", "100,"},  // a first group of three digits, and of one and two
        {7100.0, "7,100.", "7.100,"},
        {42007.0, "42,007.", "42.007,"},
        {1000.0, "1,000.", "1.000,"},
        {0.4, ".", ","},  // "#" shows no digit for zero
        {-1234.5, "-1,235.", "-1.235,"},
        {-0.5, "-1.", "-1,"},
        {-0.49999999999999994, ".", ","},
        {0.49999999999999994, ".", ","},  // the double below a half stays below it
        {4503599627370495.5, "4,503,599,627,370,496.", "4.503.599.627.370.496,"},  // 2^52 - 1/2
        {99999999999999.5, "100,000,000,000,000.", "100.000.000.000.000,"},
        {-99999999999999.49, "-99,999,999,999,999.", "-99.999.999.999.999,"},
        {1e20, "100,000,000,000,000,000,000.", "100.000.000.000.000.000.000,"},
    };
    for (const Caso& caso : casos) {
        EXPECT_EQ(TextoNorte(caso.metros, kPunto), caso.conPunto) << caso.metros;
        EXPECT_EQ(TextoNorte(caso.metros, kComa), caso.conComa) << caso.metros;
        EXPECT_EQ(TextoEste(caso.metros, kPunto), caso.conPunto) << caso.metros;
    }
    const SeparadoresRegionales espacio{",", "\xE2\x80\xAF"};  // narrow no-break space
    EXPECT_EQ(TextoNorte(6297569.0, espacio), "6\xE2\x80\xAF" "297\xE2\x80\xAF" "569,");
}

TEST(TextoZona, IsThePlainNumber)
{
    EXPECT_EQ(TextoZona(19), "19");
    EXPECT_EQ(TextoZona(18), "18");
    EXPECT_EQ(TextoZona(-3), "-3");
}

}  // namespace
}  // namespace kestrova
