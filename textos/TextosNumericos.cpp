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
//
// The seconds, metres and fixed decimals of a point take a shorter road to
// the same bytes:
// - Seconds from 1 to below 100 (every point's): k is 5 from 10 up and 6
//   below, the forms above with that k written out. The seven-digit whole
//   number N is never negative, so rounding it at its k - 2 last digits with
//   halves up is (N + 10^(k-2) / 2) / 10^(k-2) in whole numbers, which is
//   what the general form's quotient and remainder give.
// - A whole number by rounding to the nearest: for 0 <= x < 2^52, x + 2^52
//   lies in [2^52, 2^53), where the doubles are the whole numbers, so the
//   sum is 2^52 plus x rounded to a whole number in the current rounding
//   mode, as std::nearbyint rounds it, and taking 2^52 away again is exact.
//   (Where the compiler evaluates doubles in a wider format, std::nearbyint
//   itself runs.)
// - Fixed decimals from the magnitude: rounding to the nearest is the same
//   for x and -x, so |x| * 10^d, its remainder and its rounding are those of
//   x with the sign dropped, and the sign is written apart, as before.
// - Digits: three at a time from a table of "000" to "999", each stored as
//   four bytes whose fourth the next character overwrites (a separator, a
//   point, more digits) or, at the end of a text, lies past its end but
//   within the room the Longitud... bound gives; division by a constant
//   power of ten, which the compiler turns into a multiplication.
// - Separators of one byte (nearly always) are told apart once a call, and
//   the numbers are then written with a byte where a text would be copied.
// - A point's line (EscribirNumerosResultado) whose numbers all have texts
//   of fixed lengths is written at fixed places. Its seconds lie from 0.1 to
//   below 99.99: k is 5 from 10 up, 6 from 1 up and 7 from 0.1 up, each
//   written out as above (the whole number below 10^7 fits 32 bits); 0.1f
//   is the least float from the double 0.1 up, and a positive float's bits
//   order it as its value, so the limits are comparisons of bits. Below
//   99.99 the seven-digit number is at most 9999000, so the hundredths stay
//   below 10^4: two digits, the separator, two digits. The rounding to a
//   whole number there is the processor's conversion in the current
//   rounding mode, the very rounding of std::nearbyint and of the sum with
//   2^52. The grid values are those of 10^6 to below 9999999.5 and of 10^5
//   to below 999999.5, which round to seven and six digits.
// tests/textos/EscrituraRapidaTest.cpp holds the previous, plainer writers
// against these over every float from 1 to 128 in steps, every tie and
// carry, and random bit patterns of every magnitude.
#include "TextosNumericos.h"

#include "ConversionDecimal.h"
#include "Conversiones.h"
#include "TransformacionVertices.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace kestrova {

namespace {

// The pieces of the line's writer, inlined into it whatever the compiler's
// estimate of their size (one call a line instead of one a number); the
// rare forms stay out of line.
#if defined(__GNUC__) || defined(__clang__)
#define KESTROVA_EN_LINEA [[gnu::always_inline]] inline
#define KESTROVA_FUERA_DE_LINEA [[gnu::noinline]]
#elif defined(_MSC_VER)
#define KESTROVA_EN_LINEA __forceinline
#define KESTROVA_FUERA_DE_LINEA __declspec(noinline)
#else
#define KESTROVA_EN_LINEA inline
#define KESTROVA_FUERA_DE_LINEA
#endif

constexpr std::array<std::uint64_t, 20> kPotenciasDiezEnteras = {
    1ULL,
    10ULL,
    100ULL,
    1000ULL,
    10000ULL,
    100000ULL,
    1000000ULL,
    10000000ULL,
    100000000ULL,
    1000000000ULL,
    10000000000ULL,
    100000000000ULL,
    1000000000000ULL,
    10000000000000ULL,
    100000000000000ULL,
    1000000000000000ULL,
    10000000000000000ULL,
    100000000000000000ULL,
    1000000000000000000ULL,
    10000000000000000000ULL};

// The numbers from 0 to Cuantos - 1 with `Cifras` digits each, leading zeros
// included, in `Paso` bytes each (a byte past the digits is never part of a
// text, and holds "0").
template <std::size_t Cifras, std::size_t Paso, std::size_t Cuantos>
constexpr std::array<char, Paso * Cuantos> TablaDeCifras()
{
    std::array<char, Paso * Cuantos> tabla{};
    for (std::size_t i = 0; i < Cuantos; ++i) {
        std::size_t resto = i;
        for (std::size_t k = Cifras; k-- > 0;) {
            tabla[Paso * i + k] = static_cast<char>('0' + resto % 10);
            resto /= 10;
        }
        for (std::size_t k = Cifras; k < Paso; ++k) {
            tabla[Paso * i + k] = '0';
        }
    }
    return tabla;
}

// "00" to "99", two characters each.
constexpr std::array<char, 200> kPares = TablaDeCifras<2, 2, 100>();

// "000" to "999", in four bytes each.
constexpr std::array<char, 4000> kTernas = TablaDeCifras<3, 4, 1000>();

// "0000" to "9999": the seconds and hundredths of a point's seconds, read
// in one load.
constexpr std::array<char, 40000> kCuaternas = TablaDeCifras<4, 4, 10000>();

// The two digits of `valor` (below 100).
KESTROVA_EN_LINEA char* DosCifras(char* destino, std::uint64_t valor)
{
    std::memcpy(destino, &kPares[static_cast<std::size_t>(2 * valor)], 2);
    return destino + 2;
}

// The three digits of `valor` (below 1000); writes a fourth byte after them
// that is not part of the text.
KESTROVA_EN_LINEA char* TresCifras(char* destino, std::uint64_t valor)
{
    std::memcpy(destino, &kTernas[static_cast<std::size_t>(4 * valor)], 4);
    return destino + 3;
}

// EscribirEntero from 100 up, straight into place from its last digit.
char* EscribirEnteroLargo(char* destino, std::uint64_t valor)
{
    std::size_t n = 3;
    while (n < kPotenciasDiezEnteras.size() && valor >= kPotenciasDiezEnteras[n]) {
        ++n;
    }
    char* p = destino + n;
    while (valor >= 100) {
        p -= 2;
        std::memcpy(p, &kPares[static_cast<std::size_t>(2 * (valor % 100))], 2);
        valor /= 100;
    }
    if (valor >= 10) {
        std::memcpy(p - 2, &kPares[static_cast<std::size_t>(2 * valor)], 2);
    } else {
        p[-1] = static_cast<char>('0' + valor);
    }
    return destino + n;
}

// Writes `valor` in decimal, with a leading zero below 10 when `dosCifras`;
// returns the end. Below 100, most of what the texts hold (minutes, seconds,
// groups of a metre value), without a call.
KESTROVA_EN_LINEA char* EscribirEntero(char* destino, std::uint64_t valor, bool dosCifras)
{
    if (valor < 100) {
        if (valor >= 10 || dosCifras) {
            return DosCifras(destino, valor);
        }
        *destino = static_cast<char>('0' + valor);
        return destino + 1;
    }
    return EscribirEnteroLargo(destino, valor);
}

// A 16-bit whole number with its sign, and when `dosCifras` at least two
// digits after it ("-05").
KESTROVA_EN_LINEA char* EscribirEntero16(char* destino, std::int16_t valor, bool dosCifras)
{
    if (valor >= 0 && valor < 100) {
        // Degrees, minutes and zones: one comparison.
        return EscribirEntero(destino, static_cast<std::uint64_t>(valor), dosCifras);
    }
    if (valor < 0) {
        *destino++ = '-';
    }
    const int magnitud = valor < 0 ? -static_cast<int>(valor) : valor;
    return EscribirEntero(destino, static_cast<std::uint64_t>(magnitud), dosCifras);
}

char* Copiar(char* destino, std::string_view texto)
{
    if (!texto.empty()) {
        std::memcpy(destino, texto.data(), texto.size());
    }
    return destino + texto.size();
}

// A separator: one byte, a text, or none (digits written without groups).
struct SinSeparador {};
inline char* Poner(char* destino, char separador)
{
    *destino = separador;
    return destino + 1;
}
inline char* Poner(char* destino, std::string_view separador)
{
    return Copiar(destino, separador);
}
inline char* Poner(char* destino, SinSeparador)
{
    return destino;
}

// Whole numbers from 1 to below 10^9 (every grid value of a point) with
// `grupos` between groups of three: the first group without leading zeros.
// Writes one byte past the end that is not part of the text.
KESTROVA_EN_LINEA char* PrimerGrupo(char* destino, std::uint32_t grupo)
{
    if (grupo >= 100) {
        return TresCifras(destino, grupo);
    }
    if (grupo >= 10) {
        return DosCifras(destino, grupo);
    }
    *destino = static_cast<char>('0' + grupo);
    return destino + 1;
}
template <typename Grupos>
KESTROVA_EN_LINEA char* EnteroAgrupadoCorto(char* destino, std::uint32_t valor, Grupos grupos)
{
    if (valor >= 1000000) {
        // A northing: seven digits, the first alone.
        const std::uint32_t alto = valor / 1000000;
        const std::uint32_t resto = valor - alto * 1000000;
        const std::uint32_t medio = resto / 1000;
        if (alto < 10) {
            *destino++ = static_cast<char>('0' + alto);
        } else {
            destino = PrimerGrupo(destino, alto);
        }
        destino = Poner(destino, grupos);
        destino = Poner(TresCifras(destino, medio), grupos);
        return TresCifras(destino, resto - medio * 1000);
    }
    if (valor >= 1000) {
        // An easting: six digits, two groups of three.
        const std::uint32_t alto = valor / 1000;
        destino = alto >= 100 ? TresCifras(destino, alto) : PrimerGrupo(destino, alto);
        return TresCifras(Poner(destino, grupos), valor - alto * 1000);
    }
    return PrimerGrupo(destino, valor);
}

// std::nearbyint(x) for 0 <= x < 2^52 (see the file's opening comment).
KESTROVA_EN_LINEA double RedondeoEntero(double x)
{
#if FLT_EVAL_METHOD == 0
    constexpr double kDosA52 = 0x1p52;
    return (x + kDosA52) - kDosA52;
#else
    return std::nearbyint(x);
#endif
}

// RedondeoEntero(x) as a whole number, for 0 <= x < 2^31: the processor's
// conversion in the current rounding mode where there is one, the very
// rounding of std::nearbyint.
KESTROVA_EN_LINEA std::uint32_t EnteroCercano(double x)
{
#if defined(__SSE2__) || defined(_M_X64)
    return static_cast<std::uint32_t>(_mm_cvtsd_si32(_mm_set_sd(x)));
#else
    return static_cast<std::uint32_t>(RedondeoEntero(x));
#endif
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
KESTROVA_FUERA_DE_LINEA std::uint64_t Centesimas(double magnitud)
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

// Centesimas from 1 to below 100, the seconds of every point (see the
// file's opening comment).
KESTROVA_EN_LINEA std::uint32_t CentesimasComunes(double magnitud)
{
    // The seven-digit whole number is at most 10^7.
    if (magnitud >= 10.0) {
        return (static_cast<std::uint32_t>(RedondeoEntero(magnitud * 1e5)) + 500) / 1000;
    }
    return (static_cast<std::uint32_t>(RedondeoEntero(magnitud * 1e6)) + 5000) / 10000;
}

// "ss.ss" of seconds of 10^7 or more: the seven significant digits of the
// whole number, zeros up to its units, then the separator and "00".
template <typename Decimal>
KESTROVA_FUERA_DE_LINEA char* EscribirSegundosGrandes(char* destino, float segundos, Decimal separador)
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
    destino = Poner(destino, separador);
    *destino++ = '0';
    *destino++ = '0';
    return destino;
}

// The seconds other than those of 1 to below 100, then the separator and
// the hundredths.
template <typename Decimal>
KESTROVA_FUERA_DE_LINEA char* SegundosRaros(char* p, float s, Decimal decimal)
{
    const double magnitud = std::fabs(static_cast<double>(s));
    if (!(magnitud < 1e7)) {
        return std::isfinite(magnitud) ? EscribirSegundosGrandes(p, s, decimal)
                                       : Copiar(p, TextoNoFinito(static_cast<double>(s)));
    }
    const std::uint64_t centesimas = Centesimas(magnitud);
    if (s < 0 && centesimas != 0) {
        *p++ = '-';
    }
    p = EscribirEntero(p, centesimas / 100, true);
    p = Poner(p, decimal);
    return DosCifras(p, centesimas % 100);
}

// "dd° mm' ss.ss" (see TextoSexagesimal).
template <typename Decimal>
KESTROVA_EN_LINEA char* Sexagesimal(char* p, const AnguloSexagesimal& angulo, Decimal decimal)
{
    p = EscribirEntero16(p, angulo.Grados, false);
    std::memcpy(p, "\xC2\xB0 ", 3);  // degree sign, then a blank
    p = EscribirEntero16(p + 3, angulo.Minutos, true);
    std::memcpy(p, "' ", 2);
    p += 2;

    // "00.00": the seconds' decimal form of seven significant digits, rounded
    // to two decimals with halves away from zero; nothing is carried into the
    // minutes (59.996 reads 60.00). A "-" only before hundredths that are not
    // all zero.
    const float s = angulo.Segundos;
    const double magnitud = std::fabs(static_cast<double>(s));
    if (!(magnitud >= 1.0 && magnitud < 100.0)) {
        return SegundosRaros(p, s, decimal);
    }
    const std::uint32_t centesimas = CentesimasComunes(magnitud);  // at most 10^4
    if (s < 0) {
        *p++ = '-';  // the hundredths are at least 100
    }
    const std::uint32_t enteros = centesimas / 100;
    p = enteros < 100 ? DosCifras(p, enteros) : EscribirEnteroLargo(p, enteros);
    p = Poner(p, decimal);
    return DosCifras(p, centesimas - 100 * enteros);
}

// Groups the digits `cifras` in threes from the right.
template <typename Grupos>
char* EscribirAgrupado(char* destino, std::string_view cifras, Grupos separador)
{
    const std::size_t n = cifras.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) {
            destino = Poner(destino, separador);
        }
        *destino++ = cifras[i];
    }
    return destino;
}

// A metre value in the patterns "#,###,###." and "###,###.": rounded to the
// whole metre, halves away from zero; no digit at all for zero, as a "#"
// shows none; the decimal separator always closes the text.
template <typename Decimal, typename Grupos>
KESTROVA_FUERA_DE_LINEA char* MetrosGeneral(char* destino, double metros, Decimal decimal, Grupos grupos)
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
        if (entero < 0) {
            *destino++ = '-';
        }
        if (valor == 0) {
            // Nothing: a "#" shows no digit.
        } else if (valor < 1000000000) {
            destino = EnteroAgrupadoCorto(destino, static_cast<std::uint32_t>(valor), grupos);
        } else {
            // The groups of three from the left; the first may be shorter.
            std::uint64_t restos[5];
            int n = 0;
            for (std::uint64_t resto = valor; resto != 0; resto /= 1000) {
                restos[n++] = resto % 1000;
            }
            destino = PrimerGrupo(destino, static_cast<std::uint32_t>(restos[--n]));
            while (n > 0) {
                destino = TresCifras(Poner(destino, grupos), restos[--n]);
            }
        }
        return Poner(destino, decimal);
    }
    const double redondeado = std::round(metros);
    char cifras[kCifrasDouble + 1];
    const auto [fin, error] = CifrasFijas(cifras, cifras + sizeof cifras, std::fabs(redondeado), 0);
    if (error == std::errc()) {
        if (redondeado < 0) {
            *destino++ = '-';
        }
        destino = EscribirAgrupado(destino, std::string_view(cifras, static_cast<std::size_t>(fin - cifras)), grupos);
    }
    return Poner(destino, decimal);
}

// The same below 10^8 in magnitude, every grid value of a point: the
// general form's truncation and fraction in 32 bits, where they are as
// exact.
template <typename Decimal, typename Grupos>
KESTROVA_EN_LINEA char* Metros(char* destino, double metros, Decimal decimal, Grupos grupos)
{
    if (!(std::fabs(metros) < 1e8)) {
        return MetrosGeneral(destino, metros, decimal, grupos);
    }
    const auto truncado = static_cast<std::int32_t>(metros);
    const double fraccion = metros - static_cast<double>(truncado);
    const std::int32_t entero = truncado + (fraccion >= 0.5 ? 1 : 0) - (fraccion <= -0.5 ? 1 : 0);
    if (entero != 0) {
        if (entero < 0) {
            *destino++ = '-';
        }
        destino = EnteroAgrupadoCorto(destino, static_cast<std::uint32_t>(entero < 0 ? -entero : entero), grupos);
    }
    return Poner(destino, decimal);
}

// The five numbers of a result, each followed by `separador`, then `fin`.
template <typename Decimal, typename Grupos>
KESTROVA_EN_LINEA char* NumerosResultado(char* p, const AnguloSexagesimal& latitud, const AnguloSexagesimal& longitud,
                       std::int16_t zona, double norte, double este, Decimal decimal, Grupos grupos, char separador,
                       std::string_view fin)
{
    p = Sexagesimal(p, latitud, decimal);
    *p++ = separador;
    p = Sexagesimal(p, longitud, decimal);
    *p++ = separador;
    p = EscribirEntero16(p, zona, false);
    *p++ = separador;
    p = Metros(p, norte, decimal, grupos);
    *p++ = separador;
    p = Metros(p, este, decimal, grupos);
    *p++ = separador;
    return CopiarTexto(p, fin);
}

bool SeparadoresDeUnByte(const SeparadoresRegionales& separadores)
{
    return separadores.Decimal.size() == 1 && separadores.Grupos.size() == 1;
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
    if (Separadores.Decimal.size() == 1) {
        return Sexagesimal(Destino, Angulo, Separadores.Decimal[0]);
    }
    return Sexagesimal(Destino, Angulo, std::string_view(Separadores.Decimal));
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
    if (SeparadoresDeUnByte(Separadores)) {
        return Metros(Destino, Norte, Separadores.Decimal[0], Separadores.Grupos[0]);
    }
    return Metros(Destino, Norte, std::string_view(Separadores.Decimal), std::string_view(Separadores.Grupos));
}

char* EscribirEste(char* Destino, double Este, const SeparadoresRegionales& Separadores)
{
    return EscribirNorte(Destino, Este, Separadores);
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

std::size_t LongitudNumerosResultado(const SeparadoresRegionales& Separadores)
{
    return 2 * LongitudSexagesimal(Separadores) + kLongitudZona + 2 * LongitudMetros(Separadores) + 5;
}

namespace {

// NumerosResultado with one-byte separators, out of line: the line of a
// point whose numbers are not all of the common kinds below.
KESTROVA_FUERA_DE_LINEA char* NumerosResultadoGeneral(char* Destino, const ResultadoTransformacion& Resultado,
                                                      char Decimal, char Grupos, char Separador)
{
    return NumerosResultado(Destino, Resultado.LatitudDestino, Resultado.LongitudDestino, Resultado.Zona,
                            Resultado.Norte, Resultado.Este, Decimal, Grupos, Separador,
                            std::string_view(Resultado.Precision.data(), Resultado.Precision.size()));
}

// The numbers of nearly every point have texts of fixed lengths: degrees
// and zones of two digits, minutes below 100, seconds from 0.1 to below
// 99.99 (their hundredths below 10^4, two digits each side of the
// separator), a northing of seven digits and an easting of six. Such a line
// is written at fixed places, without a length or a carry to follow.
// The bits of a float, as std::bit_cast gives them (which not every
// library of the front ends' compilers has).
constexpr std::uint32_t BitsFloat(float x)
{
    return __builtin_bit_cast(std::uint32_t, x);
}
// 0.1f is the least float from 0.1 up (see Centesimas).
constexpr std::uint32_t kBitsSegundosDecimo = BitsFloat(0.1f);
constexpr std::uint32_t kBitsSegundoUno = BitsFloat(1.0f);
constexpr std::uint32_t kBitsSegundosDiez = BitsFloat(10.0f);
constexpr std::uint32_t kBitsSegundosTope = BitsFloat(99.99f);
static_assert(99.99f < 99.995f, "the hundredths of the common seconds stay below 10^4");
constexpr double kNorteDesde = 1e6;
constexpr double kNorteTope = 9999999.5;  // rounds to 10^7
constexpr double kEsteDesde = 1e5;
constexpr double kEsteTope = 999999.5;  // rounds to 10^6

KESTROVA_EN_LINEA bool AnguloComun(const AnguloSexagesimal& angulo)
{
    // A positive float's bits grow with its value.
    const auto bits = BitsFloat(angulo.Segundos);
    return static_cast<std::uint16_t>(angulo.Grados - 10) < 90 && static_cast<std::uint16_t>(angulo.Minutos) < 100 &&
           bits - kBitsSegundosDecimo < kBitsSegundosTope - kBitsSegundosDecimo;
}

// "dd° mm' ss.ss" of a common angle: 14 bytes at `p`, and up to two more
// past them that the next field overwrites.
KESTROVA_EN_LINEA void AnguloFijo(char* p, const AnguloSexagesimal& angulo, char decimal)
{
    DosCifras(p, static_cast<std::uint64_t>(angulo.Grados));
    std::memcpy(p + 2, "\xC2\xB0 ", 4);  // the degree sign, a blank and a byte that the minutes overwrite
    DosCifras(p + 5, static_cast<std::uint64_t>(angulo.Minutos));
    std::memcpy(p + 7, "' \0", 4);  // two bytes more that the seconds overwrite
    // The hundredths as Centesimas gives them, its seven-digit form with 5, 6
    // or 7 decimals (from 10, from 1, from 0.1) written out as
    // CentesimasComunes writes the first two; then their four digits in one
    // load: at p + 10 first, then the first two again at p + 9 and the
    // separator over the second copy of the second.
    const double segundos = static_cast<double>(angulo.Segundos);
    const std::uint32_t bits = BitsFloat(angulo.Segundos);
    const std::uint32_t centesimas = bits >= kBitsSegundosDiez  ? (EnteroCercano(segundos * 1e5) + 500) / 1000
                                     : bits >= kBitsSegundoUno ? (EnteroCercano(segundos * 1e6) + 5000) / 10000
                                                               : (EnteroCercano(segundos * 1e7) + 50000) / 100000;
    char cifras[4];
    std::memcpy(cifras, &kCuaternas[4 * static_cast<std::size_t>(centesimas)], 4);
    std::memcpy(p + 10, cifras, 4);
    std::memcpy(p + 9, cifras, 2);
    p[11] = decimal;
}

// CopiarTexto out of line.
KESTROVA_FUERA_DE_LINEA char* CopiarFuera(char* destino, std::string_view texto)
{
    return CopiarTexto(destino, texto);
}

// The whole metre of a value from 0 up, as Metros rounds it.
KESTROVA_EN_LINEA std::uint32_t MetroCercano(double metros)
{
    const auto truncado = static_cast<std::int32_t>(metros);
    return static_cast<std::uint32_t>(truncado) + (metros - static_cast<double>(truncado) >= 0.5 ? 1 : 0);
}

}  // namespace

char* EscribirNumerosResultado(char* Destino, const ResultadoTransformacion& Resultado, char Decimal, char Grupos,
                               char Separador)
{
    const double norte = Resultado.Norte;
    const double este = Resultado.Este;
    if (!(AnguloComun(Resultado.LatitudDestino) && AnguloComun(Resultado.LongitudDestino) &&
          static_cast<std::uint16_t>(Resultado.Zona - 10) < 90 && norte >= kNorteDesde && norte < kNorteTope &&
          este >= kEsteDesde && este < kEsteTope)) [[unlikely]] {
        return NumerosResultadoGeneral(Destino, Resultado, Decimal, Grupos, Separador);
    }
    char* const p = Destino;
    AnguloFijo(p, Resultado.LatitudDestino, Decimal);
    p[14] = Separador;
    AnguloFijo(p + 15, Resultado.LongitudDestino, Decimal);
    p[29] = Separador;
    DosCifras(p + 30, static_cast<std::uint64_t>(Resultado.Zona));
    p[32] = Separador;
    // "d,ddd,ddd." then the separator, at p + 33: the four digits of the
    // thousands in one load, at p + 34 and their first again at p + 33,
    // then the group separator over the second copy of the first.
    const std::uint32_t n = MetroCercano(norte);
    const std::uint32_t miles = n / 1000;
    char cifras[4];
    std::memcpy(cifras, &kCuaternas[4 * static_cast<std::size_t>(miles)], 4);
    std::memcpy(p + 34, cifras, 4);
    p[33] = cifras[0];
    p[34] = Grupos;
    p[38] = Grupos;
    TresCifras(p + 39, n - miles * 1000);
    p[42] = Decimal;
    p[43] = Separador;
    // "ddd,ddd." then the separator, at p + 44.
    const std::uint32_t e = MetroCercano(este);
    const std::uint32_t alto = e / 1000;
    TresCifras(p + 44, alto);
    p[47] = Grupos;
    TresCifras(p + 48, e - alto * 1000);
    p[51] = Decimal;
    p[52] = Separador;
    // The accuracy's text, " +/-  5.0 m." or none: from 8 to 16 bytes as its
    // first eight and its last eight, any other length out of line.
    const std::string_view precision(Resultado.Precision.data(), Resultado.Precision.size());
    const std::size_t largo = precision.size();
    if (largo - 8 > 8) {
        return CopiarFuera(p + 53, precision);
    }
    char a[8];
    char b[8];
    std::memcpy(a, precision.data(), 8);
    std::memcpy(b, precision.data() + largo - 8, 8);
    std::memcpy(p + 53, a, 8);
    std::memcpy(p + 45 + largo, b, 8);
    return p + 53 + largo;
}

char* EscribirNumerosResultado(char* Destino, const ResultadoTransformacion& Resultado,
                               const SeparadoresRegionales& Separadores, char Separador)
{
    if (SeparadoresDeUnByte(Separadores)) {
        return EscribirNumerosResultado(Destino, Resultado, Separadores.Decimal[0], Separadores.Grupos[0], Separador);
    }
    return NumerosResultado(Destino, Resultado.LatitudDestino, Resultado.LongitudDestino, Resultado.Zona,
                            Resultado.Norte, Resultado.Este, std::string_view(Separadores.Decimal),
                            std::string_view(Separadores.Grupos), Separador,
                            std::string_view(Resultado.Precision.data(), Resultado.Precision.size()));
}

std::size_t LongitudDecimalFijo(int Decimales)
{
    // A sign, the digits of the largest double, the point and the decimals.
    return 1 + kCifrasDouble + 1 + static_cast<std::size_t>(std::max(Decimales, 0));
}

namespace {

// EscribirDecimalFijo for any count of decimals.
KESTROVA_FUERA_DE_LINEA char* DecimalFijoGeneral(char* Destino, double Valor, int Decimales)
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

// DecimalFijoGeneral for a count of decimals known here (those of the CSV),
// from the magnitude (see the file's opening comment): the same rounding,
// the digits three at a time.
template <int Decimales>
KESTROVA_EN_LINEA char* DecimalFijo(char* destino, double valor)
{
    static_assert(Decimales == 3 || Decimales == 9);
    constexpr double escala = kPotenciasDiez[Decimales];
    const double magnitud = std::fabs(valor);
    const double y = magnitud * escala;
    if (!(y < 0x1p52)) {
        return DecimalFijoGeneral(destino, valor, Decimales);
    }
    double entero = RedondeoEntero(y);
    const double diferencia = y - entero;  // exact
    if (std::fabs(diferencia) == 0.5) {
        const double resto = std::fma(magnitud, escala, -y);
        if (diferencia == 0.5 && resto > 0.0) {
            entero += 1.0;
        } else if (diferencia == -0.5 && resto < 0.0) {
            entero -= 1.0;
        }
    }
    // Below 2^52, and so a 64-bit signed whole number.
    const auto cifras = static_cast<std::uint64_t>(static_cast<std::int64_t>(entero));
    constexpr std::uint64_t divisor = kPotenciasDiezEnteras[Decimales];
    const std::uint64_t enteros = cifras / divisor;
    // Below 10^9: 32-bit arithmetic for its digits.
    auto fraccion = static_cast<std::uint32_t>(cifras - enteros * divisor);
    char* p = destino;
    if (std::signbit(valor)) {
        *p++ = '-';
    }
    if (enteros < 1000000000) {
        p = EnteroAgrupadoCorto(p, static_cast<std::uint32_t>(enteros), SinSeparador{});
    } else {
        p = EscribirEnteroLargo(p, enteros);
    }
    *p++ = '.';
    if constexpr (Decimales == 9) {
        const std::uint32_t alto = fraccion / 1000000;
        fraccion -= alto * 1000000;
        const std::uint32_t medio = fraccion / 1000;
        p = TresCifras(p, alto);
        p = TresCifras(p, medio);
        fraccion -= medio * 1000;
    }
    return TresCifras(p, fraccion);
}

}  // namespace

char* EscribirNumerosFijos(char* Destino, double Latitud, double Longitud, std::int16_t Zona, double Norte,
                           double Este, int DecimalesGrados, int DecimalesMetros, char Separador)
{
    char* p = Destino;
    if (DecimalesGrados == 9 && DecimalesMetros == 3) {
        *p++ = Separador;
        p = DecimalFijo<9>(p, Latitud);
        *p++ = Separador;
        p = DecimalFijo<9>(p, Longitud);
        *p++ = Separador;
        p = EscribirEntero16(p, Zona, false);
        *p++ = Separador;
        p = DecimalFijo<3>(p, Norte);
        *p++ = Separador;
        return DecimalFijo<3>(p, Este);
    }
    *p++ = Separador;
    p = EscribirDecimalFijo(p, Latitud, DecimalesGrados);
    *p++ = Separador;
    p = EscribirDecimalFijo(p, Longitud, DecimalesGrados);
    *p++ = Separador;
    p = EscribirEntero16(p, Zona, false);
    *p++ = Separador;
    p = EscribirDecimalFijo(p, Norte, DecimalesMetros);
    *p++ = Separador;
    return EscribirDecimalFijo(p, Este, DecimalesMetros);
}

char* EscribirDecimalFijo(char* Destino, double Valor, int Decimales)
{
    switch (Decimales) {
    case 3:
        return DecimalFijo<3>(Destino, Valor);
    case 9:
        return DecimalFijo<9>(Destino, Valor);
    default:
        return DecimalFijoGeneral(Destino, Valor, Decimales);
    }
}

}  // namespace kestrova
