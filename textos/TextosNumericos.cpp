// Writing the numbers of the calculator: the display texts of a result and
// fixed decimals for CSV (the readers are in LecturaNumeros.cpp).
//
// Numbers are written digit by digit, never through the C library's
// locale-dependent routines, and every rounding for display is done on the
// exact decimal value, so that halves go away from zero as the display
// patterns require (printf would round the binary value to even, and 7.125
// would read 07.12).
//
// The result texts are written from integer arithmetic for every value a
// transformation yields, and from the decimal digits of ConversionDecimal for
// the rest. Why the integer forms are exact:
// - Seconds. The display rounds the seconds' decimal form of seven
//   significant digits to hundredths, halves away from zero. For |s| from
//   10^-4 to below 10^7 that form is |s| * 10^k rounded to a whole number,
//   with k the decimals that seven digits leave (0 from 10^6 up, 1 from 10^5
//   up, ..., 10 from 10^-4 up). 10^k = 2^k * 5^k and 5^10 has 24 bits, so the
//   product of the 24-bit float and 10^k fits the 53 bits of a double and is
//   exact; its rounding to a whole number is then the exact one, halves to
//   even as the decimal conversion rounds them. A half there never decides
//   the hundredths: a float halfway, |s| * 10^k = N + 1/2, has 2N + 1
//   divisible by 5^k, and for an N just below a hundredths boundary (ending
//   in 4, 49, 499, ...) 2N + 1 ends in 9. Below 10^-4 the hundredths are 00.
//   From 10^7 up a float is a whole number: its seven digits, then zeros,
//   then 00.
// - Grid values: rounded to the whole metre with halves away from zero, and
//   below 10^14 the whole number is exact in 64 bits.
// - Fixed decimals: below 2^52 units of the last place, x * 10^d is the
//   double product plus a remainder that a fused multiply-add gives exactly,
//   and only a product that is itself a half needs the remainder's sign.
#include "TextosNumericos.h"

#include "ConversionDecimal.h"
#include "Conversiones.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

namespace kestrova {

namespace {

constexpr std::array<std::uint64_t, 11> kPotenciasDiezEnteras = {
    1ULL, 10ULL, 100ULL, 1000ULL, 10000ULL, 100000ULL, 1000000ULL, 10000000ULL, 100000000ULL, 1000000000ULL,
    10000000000ULL};

// "00" to "99", two characters each.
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
inline char* EscribirEntero(char* destino, std::uint64_t valor, bool dosCifras)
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
constexpr std::size_t kCifrasEntero16 = 6;
constexpr std::size_t kCifrasFloat = 39;
constexpr std::size_t kCifrasDouble = 309;
constexpr std::size_t kLongitudNoFinito = 9;  // "-Infinito"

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

// A text of at most `maximo` bytes that `escribir` writes, in a string.
template <typename Escritura>
std::string Texto(std::size_t maximo, Escritura escribir)
{
    std::string texto(maximo, '\0');
    texto.resize(static_cast<std::size_t>(escribir(texto.data()) - texto.data()));
    return texto;
}

}  // namespace

std::size_t LongitudSexagesimal(const SeparadoresRegionales& Separadores)
{
    // Degrees, "° ", minutes, "' ", then a sign, the digits of the largest
    // float (whose seven-digit form carries into no further digit), the
    // separator and two decimals.
    return kCifrasEntero16 + 3 + kCifrasEntero16 + 2 + 1 + kCifrasFloat + Separadores.Decimal.size() + 2;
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

std::string TextoSexagesimal(const AnguloSexagesimal& Angulo, const SeparadoresRegionales& Separadores)
{
    return Texto(LongitudSexagesimal(Separadores),
                 [&](char* destino) { return EscribirSexagesimal(destino, Angulo, Separadores); });
}

std::size_t LongitudMetros(const SeparadoresRegionales& Separadores)
{
    // A sign, the digits of the largest double with a separator between every
    // three, and the decimal separator; at least an infinity's text.
    const std::size_t grupos = (kCifrasDouble - 1) / 3;
    return std::max(1 + kCifrasDouble + grupos * Separadores.Grupos.size(), kLongitudNoFinito) +
           Separadores.Decimal.size();
}

char* EscribirNorte(char* Destino, double Norte, const SeparadoresRegionales& Separadores)
{
    return EscribirMetros(Destino, Norte, Separadores);
}

char* EscribirEste(char* Destino, double Este, const SeparadoresRegionales& Separadores)
{
    return EscribirMetros(Destino, Este, Separadores);
}

std::string TextoNorte(double Norte, const SeparadoresRegionales& Separadores)
{
    return Texto(LongitudMetros(Separadores),
                 [&](char* destino) { return EscribirNorte(destino, Norte, Separadores); });
}

std::string TextoEste(double Este, const SeparadoresRegionales& Separadores)
{
    return Texto(LongitudMetros(Separadores), [&](char* destino) { return EscribirEste(destino, Este, Separadores); });
}

char* EscribirZona(char* Destino, std::int16_t Zona)
{
    return EscribirEntero16(Destino, Zona, false);
}

std::string TextoZona(std::int16_t Zona)
{
    return Texto(kLongitudZona, [&](char* destino) { return EscribirZona(destino, Zona); });
}

std::size_t LongitudDecimalFijo(int Decimales)
{
    // A sign, the digits of the largest double, the point and the decimals.
    return 1 + kCifrasDouble + 1 + static_cast<std::size_t>(std::max(Decimales, 0));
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

}  // namespace kestrova
