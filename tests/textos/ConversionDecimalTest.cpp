// The C library's road of the decimal conversions, which the WebAssembly
// build takes, held against std::to_chars and std::from_chars on the values
// where they are hardest: powers of two (the shortest form's uneven
// neighbours), halves and near-halves of the fixed decimals, the ends of the
// ranges, and random bit patterns of every magnitude.
#include "ConversionDecimal.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace kestrova {
namespace {

constexpr ViaDecimal kC = ViaDecimal::BibliotecaC;

std::string Texto(char* inicio, std::to_chars_result r)
{
    return r.ec == std::errc() ? std::string(inicio, r.ptr) : "(error)";
}

std::vector<double> Dobles()
{
    std::vector<double> valores = {0.0, -0.0, 1.0, 0.5, 0.125, 7.125, 2.5, 1e23, 9007199254740993.0, 0x1p53,
                                   123456789012345680.0, 4.35, 0.1, 1e-7, 5e-324, 2.2250738585072014e-308,
                                   std::numeric_limits<double>::max(), 6297955.3495, 59.995, 59.99499999999999,
                                   std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                                   std::numeric_limits<double>::quiet_NaN()};
    // Whole numbers, where the shortest form is the number's own digits
    // (the band's limits): around the lengths at which the scientific form
    // becomes the shorter, and up to 2^53.
    for (int n = -10020; n <= 10020; ++n) {
        valores.push_back(n);
    }
    for (double p = 1; p < 1e17; p *= 10) {
        for (const double x : {p - 1, p, p + 1, 2 * p, 9 * p + 9}) {
            valores.push_back(x);
            valores.push_back(-x);
        }
    }
    valores.push_back(0x1p53 - 1);
    valores.push_back(-(0x1p53 - 1));
    for (int e = -1074; e <= 1023; e += 7) {
        valores.push_back(std::ldexp(1.0, e));
        valores.push_back(-std::ldexp(1.0, e));
    }
    std::mt19937_64 azar(20031);
    for (int i = 0; i < 20000; ++i) {
        const double x = std::bit_cast<double>(azar());
        if (std::isfinite(x)) {
            valores.push_back(x);
        }
        // Values of the texts' own ranges: degrees, seconds and metres.
        valores.push_back(std::uniform_real_distribution<double>(-1e7, 1e7)(azar));
        valores.push_back(std::round(std::uniform_real_distribution<double>(0, 1e6)(azar)) / 1000.0);
        valores.push_back(std::round(std::uniform_real_distribution<double>(-0x1p53, 0x1p53)(azar)));
    }
    return valores;
}

TEST(ConversionDecimal, TheCLibraryGivesTheStandardTexts)
{
    char a[1200];
    char b[1200];
    for (const double x : Dobles()) {
        SCOPED_TRACE(Texto(a, std::to_chars(a, a + sizeof a, x, std::chars_format::scientific, 17)));
        ASSERT_EQ(Texto(a, CifrasCortas(a, a + sizeof a, x, kC)), Texto(b, std::to_chars(b, b + sizeof b, x)));
        ASSERT_EQ(Texto(a, CifrasCortasFijas(a, a + sizeof a, x, kC)),
                  Texto(b, std::to_chars(b, b + sizeof b, x, std::chars_format::fixed)));
        for (const int precision : {0, 2, 3, 6, 9}) {
            ASSERT_EQ(Texto(a, CifrasCientificas(a, a + sizeof a, x, precision, kC)),
                      Texto(b, std::to_chars(b, b + sizeof b, x, std::chars_format::scientific, precision)));
            ASSERT_EQ(Texto(a, CifrasFijas(a, a + sizeof a, x, precision, kC)),
                      Texto(b, std::to_chars(b, b + sizeof b, x, std::chars_format::fixed, precision)));
        }
        const auto f = static_cast<float>(x);
        ASSERT_EQ(Texto(a, CifrasCortasCientificas(a, a + sizeof a, f, kC)),
                  Texto(b, std::to_chars(b, b + sizeof b, f, std::chars_format::scientific)));
    }
    // Too little room is refused as the standard refuses it.
    EXPECT_EQ(CifrasCortas(a, a + 3, 1234.5, kC).ec, std::errc::value_too_large);
}

TEST(ConversionDecimal, TheCLibraryReadsAsTheStandard)
{
    std::vector<std::string> textos = {"0",     "0.0",   "12.5",   "1e-310", "1e-330", "2e-324", "3e-324",
                                       "1e309", "1.7976931348623158e308", "1.7976931348623159e308",
                                       "0e999", "9007199254740993", "0.1000000000000000055511151231257827",
                                       "2.4703282292062327e-324", "2.4703282292062328e-324"};
    std::mt19937_64 azar(1956);
    char t[64];
    for (int i = 0; i < 20000; ++i) {
        const double x = std::bit_cast<double>(azar());
        if (std::isfinite(x) && x >= 0) {
            // The shortest digits and those one short of them, which lie
            // near a halfway point.
            textos.emplace_back(t, std::to_chars(t, t + sizeof t, x, std::chars_format::scientific).ptr);
            textos.emplace_back(t, std::to_chars(t, t + sizeof t, x, std::chars_format::scientific, 15).ptr);
            textos.emplace_back(t, std::to_chars(t, t + sizeof t, x, std::chars_format::fixed, 3).ptr);
        }
    }
    for (const std::string& texto : textos) {
        SCOPED_TRACE(texto);
        double a = -1.0;
        double b = -1.0;
        const auto ra = LeerCifras(texto.data(), texto.data() + texto.size(), a, kC);
        const auto rb = std::from_chars(texto.data(), texto.data() + texto.size(), b);
        ASSERT_EQ(ra.ec, rb.ec);
        ASSERT_EQ(ra.ptr, rb.ptr);
        ASSERT_EQ(std::bit_cast<std::uint64_t>(a), std::bit_cast<std::uint64_t>(b));
    }
}

}  // namespace
}  // namespace kestrova
