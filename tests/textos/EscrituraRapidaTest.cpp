// The writers of the result texts and of fixed decimals against the plainer
// ones they replaced (kept here only, in namespace anterior), byte for byte:
// every float of the seconds of a point in steps, every tie and carry of the
// hundredths, the edges of each form, random bit patterns of every magnitude,
// negatives, zeros and the values without digits; grid values and fixed
// decimals alike. Each new text is written into a buffer of exactly its
// bound, so that the sanitizer build catches a write beyond it.
#include "TextosNumericos.h"
#include "TextosResultado.h"

#include "ConversionDecimal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace kestrova {
namespace {
namespace anterior {

// The writers as they were, digit by digit.

constexpr std::array<std::uint64_t, 11> kPotenciasDiezEnteras = {
    1ULL, 10ULL, 100ULL, 1000ULL, 10000ULL, 100000ULL, 1000000ULL, 10000000ULL, 100000000ULL, 1000000000ULL,
    10000000000ULL};
constexpr std::array<char, 200> ParesDeCifras()
{
    std::array<char, 200> pares{};
    for (std::size_t i = 0; i < 100; ++i) {
        pares[2 * i] = static_cast<char>('0' + i / 10);
        pares[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pares;
}

constexpr std::array<char, 200> kPares = ParesDeCifras();

// EscribirEntero from 100 up.
char* EscribirEnteroLargo(char* destino, std::uint64_t valor)
{
    char cifras[20];
    char* p = cifras + sizeof cifras;
    while (valor >= 100) {
        p -= 2;
        std::memcpy(p, &kPares[2 * (valor % 100)], 2);
        valor /= 100;
    }
    if (valor >= 10) {
        p -= 2;
        std::memcpy(p, &kPares[static_cast<std::size_t>(2 * valor)], 2);
    } else {
        *--p = static_cast<char>('0' + valor);
    }
    const std::size_t n = static_cast<std::size_t>(cifras + sizeof cifras - p);
    std::memcpy(destino, p, n);
    return destino + n;
}

// Writes `valor` in decimal, with a leading zero below 10 when `dosCifras`;
// returns the end. Below 100, most of what the texts hold (minutes, seconds,
// groups of a metre value), without a call.
char* EscribirEntero(char* destino, std::uint64_t valor, bool dosCifras)
{
    if (valor < 100) {
        if (valor >= 10 || dosCifras) {
            std::memcpy(destino, &kPares[static_cast<std::size_t>(2 * valor)], 2);
            return destino + 2;
        }
        *destino = static_cast<char>('0' + valor);
        return destino + 1;
    }
    return EscribirEnteroLargo(destino, valor);
}

// A 16-bit whole number with its sign, and when `dosCifras` at least two
// digits after it ("-05").
char* EscribirEntero16(char* destino, std::int16_t valor, bool dosCifras)
{
    if (valor < 0) {
        *destino++ = '-';
    }
    const int magnitud = valor < 0 ? -static_cast<int>(valor) : valor;
    return EscribirEntero(destino, static_cast<std::uint64_t>(magnitud), dosCifras);
}

char* Copiar(char* destino, std::string_view texto)
{
    // The separators are nearly always one byte.
    if (texto.size() == 1) {
        *destino = texto[0];
        return destino + 1;
    }
    if (!texto.empty()) {
        std::memcpy(destino, texto.data(), texto.size());
    }
    return destino + texto.size();
}

// What the display shows for a value without digits.
std::string_view TextoNoFinito(double x)
{
    return std::isnan(x) ? "NaN" : (x < 0 ? "-Infinito" : "Infinito");
}

// The longest text of a 16-bit whole number, and of the digits of a float
// and of a double written without exponent (FLT_MAX and DBL_MAX).
constexpr std::size_t kCifrasDouble = 309;

// The seconds' hundredths as the display rounds them (see the file's
// opening comment), for a magnitude below 10^7.
std::uint64_t Centesimas(double magnitud)
{
    if (!(magnitud >= 1e-4)) {
        return 0;
    }
    // The decimals of the seven-digit form: 5 from 10 to below 100, one fewer
    // for every power of ten above, one more for every power below. Each
    // limit below 1 is the double nearest the power of ten, and no float lies
    // between the two.
    int decimales = 5;
    if (magnitud >= 100.0) {
        while (decimales > 0 && magnitud >= kPotenciasDiez[7 - decimales]) {
            --decimales;
        }
    } else {
        for (const double umbral : {10.0, 1.0, 0.1, 0.01, 0.001}) {
            if (magnitud >= umbral) {
                break;
            }
            ++decimales;
        }
    }
    const double escalado = std::nearbyint(magnitud * kPotenciasDiez[decimales]);
    const auto siete = static_cast<std::uint64_t>(escalado);
    if (decimales <= 2) {
        return siete * kPotenciasDiezEnteras[static_cast<std::size_t>(2 - decimales)];
    }
    const std::uint64_t divisor = kPotenciasDiezEnteras[static_cast<std::size_t>(decimales - 2)];
    const std::uint64_t centesimas = siete / divisor;
    return siete % divisor >= divisor / 2 ? centesimas + 1 : centesimas;
}

// "ss.ss" of seconds of 10^7 or more: the seven significant digits of the
// whole number, zeros up to its units, then the separator and "00".
char* EscribirSegundosGrandes(char* destino, float segundos, std::string_view separador)
{
    char cientifico[32];
    const auto [fin, error] =
        CifrasCientificas(cientifico, cientifico + sizeof cientifico, std::fabs(static_cast<double>(segundos)), 6);
    // "d.dddddde+xx": the digit before the point, six after it, the exponent.
    int exponente = 0;
    if (error == std::errc()) {
        const char* e = cientifico + 8;  // after "d.dddddd"
        std::from_chars(e + (e[1] == '+' ? 2 : 1), fin, exponente);
    }
    if (segundos < 0) {
        *destino++ = '-';
    }
    *destino++ = cientifico[0];
    std::memcpy(destino, cientifico + 2, 6);
    destino += 6;
    for (int i = 6; i < exponente; ++i) {
        *destino++ = '0';
    }
    destino = Copiar(destino, separador);
    *destino++ = '0';
    *destino++ = '0';
    return destino;
}

// Groups the digits `cifras` in threes from the right.
char* EscribirAgrupado(char* destino, std::string_view cifras, std::string_view separador)
{
    const std::size_t n = cifras.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) {
            destino = Copiar(destino, separador);
        }
        *destino++ = cifras[i];
    }
    return destino;
}

// A metre value in the patterns "#,###,###." and "###,###.": rounded to the
// whole metre, halves away from zero; no digit at all for zero, as a "#"
// shows none; the decimal separator always closes the text.
char* EscribirMetros(char* destino, double metros, const SeparadoresRegionales& separadores)
{
    if (!std::isfinite(metros)) {
        return Copiar(destino, TextoNoFinito(metros));
    }
    // Below 10^14 the whole number has at most 14 digits, in five groups.
    constexpr double kLimite = 1e14;
    constexpr std::int64_t kLimiteEntero = 100'000'000'000'000;
    // Rounded as std::round does, halves away from zero, without its call:
    // below 2^52 the truncation is exact in 64 bits and so is the fraction
    // that it leaves.
    const bool corto = std::fabs(metros) < kLimite;
    const std::int64_t truncado = corto ? static_cast<std::int64_t>(metros) : 0;
    const double fraccion = metros - static_cast<double>(truncado);
    const std::int64_t entero = truncado + (fraccion >= 0.5 ? 1 : 0) - (fraccion <= -0.5 ? 1 : 0);
    if (corto && entero < kLimiteEntero && entero > -kLimiteEntero) {
        const auto valor = static_cast<std::uint64_t>(entero < 0 ? -entero : entero);
        if (valor != 0) {
            if (entero < 0) {
                *destino++ = '-';
            }
            // The groups of three from the left; the first may be shorter.
            std::uint64_t grupos[5];
            int n = 0;
            for (std::uint64_t resto = valor; resto != 0; resto /= 1000) {
                grupos[n++] = resto % 1000;
            }
            // The first group, below 1000, its hundreds by hand.
            const std::uint64_t primero = grupos[--n];
            if (primero >= 100) {
                *destino++ = static_cast<char>('0' + primero / 100);
                destino = EscribirEntero(destino, primero % 100, true);
            } else {
                destino = EscribirEntero(destino, primero, false);
            }
            while (n > 0) {
                destino = Copiar(destino, separadores.Grupos);
                const std::uint64_t grupo = grupos[--n];
                *destino++ = static_cast<char>('0' + grupo / 100);
                destino = EscribirEntero(destino, grupo % 100, true);
            }
        }
        return Copiar(destino, separadores.Decimal);
    }
    const double redondeado = std::round(metros);
    char cifras[kCifrasDouble + 1];
    const auto [fin, error] =
        CifrasFijas(cifras, cifras + sizeof cifras, std::fabs(redondeado), 0);
    if (error == std::errc()) {
        if (redondeado < 0) {
            *destino++ = '-';
        }
        destino = EscribirAgrupado(destino, std::string_view(cifras, static_cast<std::size_t>(fin - cifras)),
                                   separadores.Grupos);
    }
    return Copiar(destino, separadores.Decimal);
}

char* EscribirSexagesimal(char* Destino, const AnguloSexagesimal& Angulo, const SeparadoresRegionales& Separadores)
{
    char* p = EscribirEntero16(Destino, Angulo.Grados, false);
    p = Copiar(p, "\xC2\xB0 ");  // degree sign, then a blank
    p = EscribirEntero16(p, Angulo.Minutos, true);
    p = Copiar(p, "' ");

    // "00.00": the seconds' decimal form of seven significant digits, rounded
    // to two decimals with halves away from zero; nothing is carried into the
    // minutes (59.996 reads 60.00). A "-" only before hundredths that are not
    // all zero.
    const float s = Angulo.Segundos;
    const double magnitud = std::fabs(static_cast<double>(s));
    if (!(magnitud < 1e7)) {
        return std::isfinite(magnitud) ? EscribirSegundosGrandes(p, s, Separadores.Decimal)
                                       : Copiar(p, TextoNoFinito(static_cast<double>(s)));
    }
    const std::uint64_t centesimas = Centesimas(magnitud);
    if (s < 0 && centesimas != 0) {
        *p++ = '-';
    }
    p = EscribirEntero(p, centesimas / 100, true);
    p = Copiar(p, Separadores.Decimal);
    return EscribirEntero(p, centesimas % 100, true);
}
char* EscribirDecimalFijo(char* Destino, double Valor, int Decimales)
{
    constexpr int kMaximoDirecto = 10;
    const double escala = kPotenciasDiez[std::clamp(Decimales, 0, kMaximoDirecto)];
    const double y = Valor * escala;
    if (Decimales < 0 || Decimales > kMaximoDirecto || !(std::fabs(y) < 0x1p52)) {
        // Beyond 2^52 units of the last place (or not finite): the general
        // conversion, which the bound always holds.
        return CifrasFijas(Destino, Destino + LongitudDecimalFijo(Decimales), Valor, std::max(Decimales, 0)).ptr;
    }
    // Valor * 10^d is exactly y + resto; below 2^52 every half-integer is a
    // double, so only a y that is itself a half can round otherwise than the
    // exact product, and then the sign of the remainder decides (an exact
    // half goes to the even neighbour, as the decimal conversion does).
    const double resto = std::fma(Valor, escala, -y);
    double entero = std::nearbyint(y);
    const double diferencia = y - entero;  // exact
    if (diferencia == 0.5 && resto > 0.0) {
        entero += 1.0;
    } else if (diferencia == -0.5 && resto < 0.0) {
        entero -= 1.0;
    }
    const auto magnitud = static_cast<std::uint64_t>(std::fabs(entero));
    const std::uint64_t divisor = kPotenciasDiezEnteras[static_cast<std::size_t>(Decimales)];
    char* p = Destino;
    if (std::signbit(Valor)) {
        *p++ = '-';
    }
    p = EscribirEntero(p, magnitud / divisor, false);
    if (Decimales > 0) {
        *p++ = '.';
        std::uint64_t fraccion = magnitud % divisor;
        for (int k = Decimales - 1; k >= 0; --k) {
            p[k] = static_cast<char>('0' + fraccion % 10);
            fraccion /= 10;
        }
        p += Decimales;
    }
    return p;
}

char* EscribirNorte(char* Destino, double Norte, const SeparadoresRegionales& Separadores)
{
    return EscribirMetros(Destino, Norte, Separadores);
}

char* EscribirEste(char* Destino, double Este, const SeparadoresRegionales& Separadores)
{
    return EscribirMetros(Destino, Este, Separadores);
}

char* EscribirZona(char* Destino, std::int16_t Zona)
{
    return EscribirEntero16(Destino, Zona, false);
}

}  // namespace anterior

const std::vector<SeparadoresRegionales> kSeparadores = {
    {".", ","},
    {",", "."},
    {",", "\xE2\x80\xAF"},      // a narrow no-break space between the groups
    {"\xD9\xAB", "\xD9\xAC"},  // the Arabic decimal and thousands separators
    {"", ""},
};

// A heap block of exactly `maximo` bytes, one for each size and kept: the
// sanitizer build catches a write past it.
char* Bloque(std::size_t maximo)
{
    static std::map<std::size_t, std::unique_ptr<char[]>> bloques;
    std::unique_ptr<char[]>& bloque = bloques[maximo];
    if (!bloque) {
        bloque.reset(new char[maximo]);
    }
    return bloque.get();
}

// The old text into a large buffer, the new one into a block of its bound.
// `caso` names the case, only when they differ.
template <typename Anterior, typename Nueva, typename Caso>
void Comparar(std::size_t maximo, Anterior anterior, Nueva nueva, Caso caso)
{
    char esperado[1024];
    const std::string_view referencia(esperado, static_cast<std::size_t>(anterior(esperado) - esperado));
    char* const bloque = Bloque(maximo);
    const std::string_view escrito(bloque, static_cast<std::size_t>(nueva(bloque) - bloque));
    if (escrito != referencia) {
        FAIL() << caso() << ": " << escrito << " != " << referencia;
    }
}

std::string Hex(double x)
{
    char texto[64];
    return std::string(texto, std::to_chars(texto, texto + sizeof texto, x, std::chars_format::hex).ptr);
}

void CompararSegundos(const AnguloSexagesimal& angulo, const SeparadoresRegionales& separadores)
{
    Comparar(
        LongitudSexagesimal(separadores),
        [&](char* d) { return anterior::EscribirSexagesimal(d, angulo, separadores); },
        [&](char* d) { return EscribirSexagesimal(d, angulo, separadores); },
        [&] {
            return std::to_string(angulo.Grados) + " " + std::to_string(angulo.Minutos) + " " +
                   Hex(static_cast<double>(angulo.Segundos)) + " «" + separadores.Decimal + "»";
        });
}

// Seconds `s` and `-s` with degrees and minutes that vary with `i`, with the
// first separators, and with every separator when `todos`.
void CompararSegundos(float s, std::uint32_t i, bool todos)
{
    static constexpr std::array<std::int16_t, 9> kGrados = {0, 5, 27, 99, 100, -1, -27, 32767, -32768};
    static constexpr std::array<std::int16_t, 8> kMinutos = {0, 3, 59, 60, 99, 100, -5, -32768};
    const AnguloSexagesimal angulo{kGrados[i % kGrados.size()], kMinutos[i / 3 % kMinutos.size()], s};
    const AnguloSexagesimal opuesto{angulo.Grados, angulo.Minutos, -s};
    const std::size_t cuantos = todos ? kSeparadores.size() : 1;
    for (std::size_t k = 0; k < cuantos; ++k) {
        CompararSegundos(angulo, kSeparadores[k]);
        CompararSegundos(opuesto, kSeparadores[k]);
    }
}

TEST(EscrituraRapida, SecondsAreThoseOfTheFormerWriter)
{
    // Every 17th float from 1 to 128, the seconds of every point and the
    // binades either side of 10 and 100 where the seven-digit form changes.
    const auto desde = std::bit_cast<std::uint32_t>(1.0f);
    const auto hasta = std::bit_cast<std::uint32_t>(128.0f);
    for (std::uint32_t b = desde; b < hasta; b += 17) {
        CompararSegundos(std::bit_cast<float>(b), b, b % 7 == 0);
    }
    // Every float around 60 (59.995 carries into 60.00) and around the edges
    // of the short road, 1, 10 and 100.
    for (const float centro : {60.0f, 59.995f, 1.0f, 10.0f, 100.0f, 9.995f, 99.995f, 0.995f}) {
        const auto medio = std::bit_cast<std::uint32_t>(centro);
        for (std::uint32_t b = medio - 10000; b < medio + 10000; ++b) {
            CompararSegundos(std::bit_cast<float>(b), b, b % 5 == 0);
        }
    }
    // A few floats either side of each halfway point between two hundredths
    // up to 128 seconds, and of the halfway points of the seven-digit form
    // (ties of the float's exact value, decided by the first rounding).
    for (int centesima = 0; centesima <= 12800; ++centesima) {
        for (const double mitad : {(centesima + 0.5) / 100.0, (centesima + 0.5) / 100.0 + 0.000005,
                                   (centesima + 0.5) / 100.0 - 0.000005}) {
            float s = static_cast<float>(mitad);
            for (int k = 0; k < 4; ++k) {
                s = std::nextafter(s, 0.0f);
            }
            for (int k = 0; k < 9; ++k) {
                CompararSegundos(s, static_cast<std::uint32_t>(centesima + k), k == 4);
                s = std::nextafter(s, std::numeric_limits<float>::infinity());
            }
        }
    }
    // Random bit patterns: every magnitude, both signs, subnormals, huge
    // seconds and NaNs among them.
    std::mt19937 azar(24);
    std::uniform_int_distribution<std::uint32_t> patron;
    for (int i = 0; i < 400000; ++i) {
        const std::uint32_t b = patron(azar);
        CompararSegundos(std::bit_cast<float>(b), b, i % 8 == 0);
    }
    const float inf = std::numeric_limits<float>::infinity();
    for (const float s : {0.0f, 1e-4f, 9.9999e-5f, 0.5f, 0.999999f, 9.99999f, 99.99999f, 99.999999f, 1e7f, 3e38f,
                          std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min(), inf,
                          std::nanf("")}) {
        CompararSegundos(s, 0, true);
    }
}

void CompararMetros(double x)
{
    for (const SeparadoresRegionales& separadores : kSeparadores) {
        Comparar(
            LongitudMetros(separadores), [&](char* d) { return anterior::EscribirNorte(d, x, separadores); },
            [&](char* d) { return EscribirNorte(d, x, separadores); },
            [&] { return Hex(x) + " «" + separadores.Grupos + "»"; });
    }
}

// `x`, its neighbours and their negatives.
void CompararMetrosCerca(double x)
{
    double y = x;
    for (int k = 0; k < 3; ++k) {
        y = std::nextafter(y, -std::numeric_limits<double>::infinity());
    }
    for (int k = 0; k < 7; ++k) {
        CompararMetros(y);
        CompararMetros(-y);
        y = std::nextafter(y, std::numeric_limits<double>::infinity());
    }
}

TEST(EscrituraRapida, GridValuesAreThoseOfTheFormerWriter)
{
    // The halves and the whole numbers at the edge of every count of digits
    // and of groups, and at the edges of the short road (10^8) and of the
    // integer one (10^14).
    for (double potencia = 1.0; potencia <= 1e16; potencia *= 10.0) {
        for (const double x : {potencia, potencia - 0.5, potencia + 0.5, potencia - 1.0, potencia - 1.5}) {
            CompararMetrosCerca(x);
        }
    }
    for (const double x : {0.0, 0.5, 0.49999999999999994, 1.5, 2.5, 0x1p31, 0x1p31 - 0.5, 0x1p52, 0x1p53, 0x1p63,
                           0x1p64, 1e300, std::numeric_limits<double>::max(),
                           std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::infinity(),
                           std::nan("")}) {
        CompararMetrosCerca(x);
    }
    std::mt19937_64 azar(24);
    std::uniform_real_distribution<double> norte(-1.2e8, 1.2e8);
    std::uniform_int_distribution<std::uint64_t> patron;
    for (int i = 0; i < 60000; ++i) {
        const double x = norte(azar);
        CompararMetros(x);
        CompararMetrosCerca(std::floor(x) + 0.5);
        CompararMetros(std::bit_cast<double>(patron(azar)));
    }
    // The easting is written as the northing.
    for (const double x : {0.0, 494199.5, -612132.4, 7002958.5, 1e300}) {
        Comparar(
            LongitudMetros(kSeparadores[0]), [&](char* d) { return anterior::EscribirEste(d, x, kSeparadores[0]); },
            [&](char* d) { return EscribirEste(d, x, kSeparadores[0]); }, [&] { return Hex(x); });
    }
}

void CompararDecimalFijo(double x)
{
    for (const int decimales : {3, 9}) {
        Comparar(
            LongitudDecimalFijo(decimales), [&](char* d) { return anterior::EscribirDecimalFijo(d, x, decimales); },
            [&](char* d) { return EscribirDecimalFijo(d, x, decimales); },
            [&] { return Hex(x) + " " + std::to_string(decimales); });
    }
}

TEST(EscrituraRapida, FixedDecimalsAreThoseOfTheFormerWriter)
{
    std::vector<double> valores = {0.0, 0.5, 0.0005, 0.0015, 0.0025, 5e-10, 1.5e-9, 2.5e-9, 1e-10, 0x1p52 / 1e3,
                                   0x1p52 / 1e9, 0x1p52, 1e9, 1e12, 4.5e12, 1e300, std::numeric_limits<double>::max(),
                                   std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::infinity(),
                                   std::nan("")};
    for (double potencia = 1.0; potencia <= 1e16; potencia *= 10.0) {
        valores.push_back(potencia);
        valores.push_back(potencia - 0.0005);
    }
    std::mt19937_64 azar(24);
    std::uniform_real_distribution<double> grados(-180.0, 180.0);
    std::uniform_real_distribution<double> metros(-1e7, 1e7);
    std::uniform_int_distribution<std::uint64_t> patron;
    for (int i = 0; i < 100000; ++i) {
        valores.push_back(grados(azar));
        valores.push_back(metros(azar));
        // Ties of the last decimal and values next to them, which the
        // remainder decides.
        valores.push_back((std::floor(metros(azar) * 1000.0) + 0.5) / 1000.0);
        valores.push_back((std::floor(grados(azar) * 1e9) + 0.5) / 1e9);
        valores.push_back(std::ldexp(static_cast<double>(patron(azar) >> 40), -static_cast<int>(i % 30)));
        valores.push_back(std::bit_cast<double>(patron(azar)));
    }
    for (const double x : valores) {
        for (const double y : {x, std::nextafter(x, 0.0), std::nextafter(x, 2 * x + 1)}) {
            CompararDecimalFijo(y);
            CompararDecimalFijo(-y);
        }
    }
}

TEST(EscrituraRapida, AResultsRowIsItsFiveTextsJoined)
{
    std::mt19937_64 azar(24);
    std::uniform_real_distribution<float> segundos(-61.0f, 61.0f);
    std::uniform_real_distribution<double> metros(-1e8, 1e8);
    std::uniform_int_distribution<int> entero(-200, 200);
    for (int i = 0; i < 20000; ++i) {
        const auto corto = [&] { return static_cast<std::int16_t>(entero(azar)); };
        ResultadoTransformacion resultado;
        resultado.LatitudDestino = {corto(), corto(), segundos(azar)};
        resultado.LongitudDestino = {corto(), corto(), segundos(azar)};
        resultado.Zona = corto();
        resultado.Norte = metros(azar);
        resultado.Este = i % 100 == 0 ? std::numeric_limits<double>::infinity() : metros(azar);
        // The accuracy's text of every length around the short copies; the
        // result only points at it.
        const std::string precision =
            i % 2 == 0 ? " +/-  5.0 m." : std::string(static_cast<std::size_t>(i % 80), 'x');
        resultado.Precision = precision;
        for (const SeparadoresRegionales& separadores : kSeparadores) {
            Comparar(
                LongitudFilaResultado(separadores) + resultado.Precision.size(),
                [&](char* d) {
                    d = anterior::EscribirSexagesimal(d, resultado.LatitudDestino, separadores);
                    *d++ = '\t';
                    d = anterior::EscribirSexagesimal(d, resultado.LongitudDestino, separadores);
                    *d++ = '\t';
                    d = anterior::EscribirZona(d, resultado.Zona);
                    *d++ = '\t';
                    d = anterior::EscribirNorte(d, resultado.Norte, separadores);
                    *d++ = '\t';
                    d = anterior::EscribirEste(d, resultado.Este, separadores);
                    *d++ = '\t';
                    std::memcpy(d, resultado.Precision.data(), resultado.Precision.size());
                    return d + resultado.Precision.size();
                },
                [&](char* d) { return EscribirFilaResultado(d, resultado, separadores, '\t'); },
                [&] { return std::to_string(i); });
        }
        // The CSV's numbers, with the batch tool's decimals and with others.
        const double latitud = -segundos(azar) * 1.5;
        const double longitud = i % 97 == 0 ? std::nan("") : -segundos(azar) * 3.0;
        for (const auto& decimales : {std::pair{9, 3}, std::pair{4, 2}, std::pair{9, 9}}) {
            const int grados = decimales.first;
            const int enMetros = decimales.second;
            Comparar(
                2 * LongitudDecimalFijo(grados) + kLongitudZona + 2 * LongitudDecimalFijo(enMetros) + 5,
                [&](char* d) {
                    for (const double x : {latitud, longitud}) {
                        *d++ = ';';
                        d = anterior::EscribirDecimalFijo(d, x, grados);
                    }
                    *d++ = ';';
                    d = anterior::EscribirZona(d, resultado.Zona);
                    for (const double x : {resultado.Norte, resultado.Este}) {
                        *d++ = ';';
                        d = anterior::EscribirDecimalFijo(d, x, enMetros);
                    }
                    return d;
                },
                [&](char* d) {
                    return EscribirNumerosFijos(d, latitud, longitud, resultado.Zona, resultado.Norte, resultado.Este,
                                                grados, enMetros, ';');
                },
                [&] { return std::to_string(i); });
        }
    }
}

// The line of a result as the former writers make it: the five texts and
// the accuracy's, each number followed by a tab.
char* LineaAnterior(char* d, const ResultadoTransformacion& resultado, const SeparadoresRegionales& separadores)
{
    d = anterior::EscribirSexagesimal(d, resultado.LatitudDestino, separadores);
    *d++ = '\t';
    d = anterior::EscribirSexagesimal(d, resultado.LongitudDestino, separadores);
    *d++ = '\t';
    d = anterior::EscribirZona(d, resultado.Zona);
    *d++ = '\t';
    d = anterior::EscribirNorte(d, resultado.Norte, separadores);
    *d++ = '\t';
    d = anterior::EscribirEste(d, resultado.Este, separadores);
    *d++ = '\t';
    std::memcpy(d, resultado.Precision.data(), resultado.Precision.size());
    return d + resultado.Precision.size();
}

// The line through both entries of the new writer (the regional separators
// and their single bytes), with every separator of one byte when `todos`.
void CompararLinea(const ResultadoTransformacion& resultado, bool todos)
{
    const std::size_t cuantos = todos ? 2 : 1;
    for (std::size_t k = 0; k < cuantos; ++k) {
        const SeparadoresRegionales& separadores = kSeparadores[k];
        const auto caso = [&] {
            const auto angulo = [](const AnguloSexagesimal& a) {
                return std::to_string(a.Grados) + " " + std::to_string(a.Minutos) + " " +
                       Hex(static_cast<double>(a.Segundos)) + " ";
            };
            return angulo(resultado.LatitudDestino) + angulo(resultado.LongitudDestino) +
                   std::to_string(resultado.Zona) + " " + Hex(resultado.Norte) + " " + Hex(resultado.Este) + " «" +
                   separadores.Decimal + "»";
        };
        const std::size_t maximo = LongitudFilaResultado(separadores) + resultado.Precision.size();
        const auto antes = [&](char* d) { return LineaAnterior(d, resultado, separadores); };
        Comparar(
            maximo, antes, [&](char* d) { return EscribirFilaResultado(d, resultado, separadores, '\t'); }, caso);
        Comparar(
            maximo, antes,
            [&](char* d) {
                return EscribirFilaResultado(d, resultado, separadores.Decimal[0], separadores.Grupos[0], '\t');
            },
            caso);
    }
}

// A point of continental Chile with the given seconds in both angles.
ResultadoTransformacion ResultadoComun(float segundos)
{
    ResultadoTransformacion resultado;
    resultado.LatitudDestino = {33, 27, segundos};
    resultado.LongitudDestino = {70, 39, segundos};
    resultado.Zona = 19;
    resultado.Norte = 6297582.4;
    resultado.Este = 345093.6;
    resultado.Precision = kPrecisionTraslacion;
    return resultado;
}

TEST(EscrituraRapida, APointsLineIsThatOfTheFormerWriters)
{
    // The seconds of the line's fixed places (0.1 to below 99.99): every
    // 61st float from 0.05 to 128, every float around the edges of its three
    // forms and of the places (0.1, 1, 10, 99.99), and a few floats around
    // every halfway point of the hundredths.
    for (std::uint32_t b = std::bit_cast<std::uint32_t>(0.05f); b < std::bit_cast<std::uint32_t>(128.0f); b += 61) {
        CompararLinea(ResultadoComun(std::bit_cast<float>(b)), b % 11 == 0);
    }
    for (const float centro : {0.1f, 1.0f, 10.0f, 99.99f, 99.995f, 59.995f}) {
        const auto medio = std::bit_cast<std::uint32_t>(centro);
        for (std::uint32_t b = medio - 3000; b < medio + 3000; ++b) {
            CompararLinea(ResultadoComun(std::bit_cast<float>(b)), b % 5 == 0);
        }
    }
    for (int centesima = 0; centesima <= 10000; ++centesima) {
        float s = static_cast<float>((centesima + 0.5) / 100.0);
        for (int k = 0; k < 3; ++k) {
            s = std::nextafter(s, 0.0f);
        }
        for (int k = 0; k < 7; ++k) {
            CompararLinea(ResultadoComun(s), k == 3);
            s = std::nextafter(s, std::numeric_limits<float>::infinity());
        }
    }
    // Degrees, minutes and zones at the edges of two digits; seconds of the
    // other forms; the grid values at the edges of seven and six digits,
    // their halves and neighbours; each in one field of a common line.
    for (const int corto : {-32768, -10, -1, 0, 9, 10, 59, 60, 99, 100, 999, 32767}) {
        for (int campo = 0; campo < 5; ++campo) {
            ResultadoTransformacion resultado = ResultadoComun(37.25f);
            std::int16_t* const campos[] = {&resultado.LatitudDestino.Grados, &resultado.LatitudDestino.Minutos,
                                            &resultado.LongitudDestino.Grados, &resultado.LongitudDestino.Minutos,
                                            &resultado.Zona};
            *campos[campo] = static_cast<std::int16_t>(corto);
            CompararLinea(resultado, true);
        }
    }
    const float inf = std::numeric_limits<float>::infinity();
    for (const float s : {0.0f, -0.0f, -1.0f, -37.25f, 0.05f, 1e-5f, 99.999f, 100.0f, 1e7f, inf, std::nanf("")}) {
        ResultadoTransformacion resultado = ResultadoComun(37.25f);
        resultado.LongitudDestino.Segundos = s;
        CompararLinea(resultado, true);
    }
    for (const double centro : {0.0, 1e5, 1e6, 1e7, 999999.5, 9999999.5, 99999.5, 6297582.5, 345093.5}) {
        for (const double x : {centro - 1.0, centro - 0.5, centro, centro + 0.5}) {
            double y = x;
            for (int k = 0; k < 2; ++k) {
                y = std::nextafter(y, 0.0);
            }
            for (int k = 0; k < 5; ++k) {
                for (const double metros : {y, -y}) {
                    ResultadoTransformacion norte = ResultadoComun(37.25f);
                    norte.Norte = metros;
                    CompararLinea(norte, true);
                    ResultadoTransformacion este = ResultadoComun(37.25f);
                    este.Este = metros;
                    CompararLinea(este, true);
                }
                y = std::nextafter(y, std::numeric_limits<double>::infinity());
            }
        }
    }
    for (const double metros : {std::numeric_limits<double>::infinity(), std::nan(""), 1e300}) {
        ResultadoTransformacion resultado = ResultadoComun(37.25f);
        resultado.Norte = metros;
        resultado.Este = -metros;
        CompararLinea(resultado, true);
    }
    // Random common lines, and the accuracy's text of every length around
    // its fixed copy of 8 to 16 bytes.
    std::mt19937_64 azar(19);
    std::uniform_real_distribution<float> segundos(0.0f, 60.0f);
    std::uniform_real_distribution<double> norte(1.0e6, 1.0e7);
    std::uniform_real_distribution<double> este(1.0e5, 1.0e6);
    std::uniform_int_distribution<int> grados(10, 99);
    std::uniform_int_distribution<int> minutos(0, 99);
    for (int i = 0; i < 100000; ++i) {
        const std::string precision(static_cast<std::size_t>(i % 40), static_cast<char>('a' + i % 26));
        ResultadoTransformacion resultado;
        resultado.LatitudDestino = {static_cast<std::int16_t>(grados(azar)), static_cast<std::int16_t>(minutos(azar)),
                                    segundos(azar)};
        resultado.LongitudDestino = {static_cast<std::int16_t>(grados(azar)),
                                     static_cast<std::int16_t>(minutos(azar)), segundos(azar)};
        resultado.Zona = static_cast<std::int16_t>(grados(azar));
        // Whole metres and their halves too, the ties of the rounding.
        resultado.Norte = i % 3 == 0 ? std::floor(norte(azar)) + 0.5 : norte(azar);
        resultado.Este = i % 5 == 0 ? std::floor(este(azar)) + 0.5 : este(azar);
        resultado.Precision = i % 2 == 0 ? kPrecisionTraslacion : std::string_view(precision);
        CompararLinea(resultado, i % 4 == 0);
    }
}

}  // namespace
}  // namespace kestrova
