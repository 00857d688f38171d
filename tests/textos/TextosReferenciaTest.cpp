// The result texts against a straightforward reference, byte for byte: the
// routines write from integer arithmetic, the reference from the decimal
// digits of std::to_chars, rounded on the digits. Sweeps cover every rounding
// boundary of the display and every magnitude; each text is written into a
// buffer of exactly its bound, so that the sanitizer build catches a bound
// that is too small.
#include "TextosNumericos.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace kestrova {
namespace {

const std::vector<SeparadoresRegionales> kSeparadores = {
    {".", ","},
    {",", "."},
    {",", "\xE2\x80\xAF"},      // a narrow no-break space between the groups
    {"\xD9\xAB", "\xD9\xAC"},  // the Arabic decimal and thousands separators
};

// What `escribir` writes into a buffer of exactly `maximo` bytes.
template <typename Escritura>
std::string Escrito(std::size_t maximo, Escritura escribir)
{
    const std::unique_ptr<char[]> buffer(new char[maximo]);
    const char* fin = escribir(buffer.get());
    return std::string(buffer.get(), static_cast<std::size_t>(fin - buffer.get()));
}

// The decimal digits of x in fixed notation with no decimals.
std::string CifrasEnteras(double x)
{
    char texto[400];
    char* fin = std::to_chars(texto, texto + sizeof texto, x, std::chars_format::fixed, 0).ptr;
    return std::string(texto, fin);
}

// Adds one to the whole number of the digits `cifras`.
void SumarUno(std::string& cifras)
{
    for (auto c = cifras.rbegin(); c != cifras.rend(); ++c) {
        if (*c != '9') {
            ++*c;
            return;
        }
        *c = '0';
    }
    cifras.insert(cifras.begin(), '1');
}

std::string ReferenciaNoFinito(double x)
{
    return std::isnan(x) ? "NaN" : (x < 0 ? "-Infinito" : "Infinito");
}

// "ss.ss": the seven significant digits of the seconds, then the hundredths
// of that decimal rounded on its digits, halves away from zero.
std::string ReferenciaSegundos(float segundos, const std::string& separador)
{
    const double s = static_cast<double>(segundos);
    if (!std::isfinite(s)) {
        return ReferenciaNoFinito(s);
    }
    char texto[64];
    char* fin = std::to_chars(texto, texto + sizeof texto, std::fabs(s), std::chars_format::scientific, 6).ptr;
    // "d.dddddde+xx" is the whole number ddddddd times 10^(xx - 6), and its
    // hundredths are that number times 10^(xx - 4).
    std::string cifras = std::string(1, texto[0]) + std::string(texto + 2, 6);
    const int escala = std::stoi(std::string(texto + 9, fin)) - 4;
    if (escala >= 0) {
        cifras.append(static_cast<std::size_t>(escala), '0');
    } else {
        const std::size_t quitadas = static_cast<std::size_t>(-escala);
        const bool arriba = quitadas <= cifras.size() && cifras[cifras.size() - quitadas] >= '5';
        cifras.resize(quitadas < cifras.size() ? cifras.size() - quitadas : 0);
        if (arriba) {
            SumarUno(cifras);
        }
    }
    const bool cero = cifras.find_first_not_of('0') == std::string::npos;
    cifras = std::string(cifras.size() < 4 ? 4 - cifras.size() : 0, '0') + cifras;
    while (cifras.size() > 4 && cifras[0] == '0') {
        cifras.erase(0, 1);
    }
    return (s < 0 && !cero ? "-" : "") + cifras.substr(0, cifras.size() - 2) + separador +
           cifras.substr(cifras.size() - 2);
}

std::string ReferenciaSexagesimal(const AnguloSexagesimal& angulo, const SeparadoresRegionales& separadores)
{
    const int minutos = angulo.Minutos;
    const std::string cifrasMinutos = std::to_string(std::abs(minutos));
    return std::to_string(angulo.Grados) + "\xC2\xB0 " + (minutos < 0 ? "-" : "") +
           (cifrasMinutos.size() < 2 ? "0" : "") + cifrasMinutos + "' " +
           ReferenciaSegundos(angulo.Segundos, separadores.Decimal);
}

// The whole metres, halves away from zero, grouped in threes; no digit for 0.
std::string ReferenciaMetros(double metros, const SeparadoresRegionales& separadores)
{
    if (!std::isfinite(metros)) {
        return ReferenciaNoFinito(metros);
    }
    const double redondeado = std::round(metros);
    const std::string cifras = redondeado == 0 ? "" : CifrasEnteras(std::fabs(redondeado));
    std::string texto = redondeado < 0 ? "-" : "";
    for (std::size_t i = 0; i < cifras.size(); ++i) {
        if (i > 0 && (cifras.size() - i) % 3 == 0) {
            texto += separadores.Grupos;
        }
        texto += cifras[i];
    }
    return texto + separadores.Decimal;
}

void CompararSexagesimal(const AnguloSexagesimal& angulo)
{
    for (const SeparadoresRegionales& separadores : kSeparadores) {
        const std::string escrito = Escrito(LongitudSexagesimal(separadores), [&](char* destino) {
            return EscribirSexagesimal(destino, angulo, separadores);
        });
        ASSERT_EQ(escrito, ReferenciaSexagesimal(angulo, separadores))
            << angulo.Grados << " " << angulo.Minutos << " " << std::hexfloat << angulo.Segundos;
    }
}

TEST(TextoSexagesimal, SecondsAroundEveryHundredthAreTheReferences)
{
    // A few floats either side of each halfway point between two hundredths,
    // where the seven-digit form decides the rounding, up to 100 seconds and
    // in every decade above.
    std::vector<double> mitades;
    for (int centesima = 0; centesima <= 10000; ++centesima) {
        mitades.push_back((centesima + 0.5) / 100.0);
    }
    for (double decada = 100.0; decada < 1e8; decada *= 10.0) {
        for (int i = 0; i < 2000; ++i) {
            mitades.push_back(decada * (1.0 + i * 0.0045) + 0.005);
        }
    }
    for (const double mitad : mitades) {
        float s = static_cast<float>(mitad);
        for (int k = 0; k < 3; ++k) {
            s = std::nextafter(s, 0.0f);
        }
        for (int k = 0; k < 7; ++k) {
            CompararSexagesimal({33, 5, s});
            s = std::nextafter(s, std::numeric_limits<float>::infinity());
        }
    }
}

TEST(TextoSexagesimal, SecondsOfEveryMagnitudeAreTheReferences)
{
    // Uniform in value from 0 to 60, and uniform in the bit pattern over every
    // float of either sign (so that tiny and huge seconds come up as often as
    // those of a point).
    std::mt19937 azar(5);
    std::uniform_real_distribution<float> valor(0.0f, 60.0f);
    std::uniform_int_distribution<std::uint32_t> patron;
    for (int i = 0; i < 50000; ++i) {
        CompararSexagesimal({static_cast<std::int16_t>(i % 91), static_cast<std::int16_t>(i % 60), valor(azar)});
        CompararSexagesimal({17, 0, std::bit_cast<float>(patron(azar))});
    }
    // Exact halves of the seven-digit form, the edges of each magnitude, and
    // the values without digits.
    const float inf = std::numeric_limits<float>::infinity();
    for (const float s : {0.0f, -0.0f, 1e-4f, 9.9999e-5f, 1e-3f, 0.01f, 0.1f, 1.0f, 10.0f, 10.015625f, 10.046875f,
                          0.515625f, 0.005f, 0.0049999999f, 59.995f, 59.99499f, 59.999996f, 60.0f, 99.99f, 99.999999f,
                          100.0f, 1234.5f, 99999.99f, 999999.94f, 1000000.5f, 9999999.0f, 1e7f, 16777217.0f,
                          3.4028235e38f, -3.4028235e38f, -0.004f, -0.005f, -1.0f, -59.995f, -1e7f, inf, -inf,
                          std::nanf("")}) {
        CompararSexagesimal({33, 0, s});
    }
    // Degrees and minutes of any sign and length, and the longest text.
    for (const std::int16_t grados : std::initializer_list<std::int16_t>{0, 5, -1, 100, 32767, -32768}) {
        for (const std::int16_t minutos : std::initializer_list<std::int16_t>{0, 5, 59, 60, -5, -12, 32767, -32768}) {
            CompararSexagesimal({grados, minutos, 1.0f});
        }
    }
    CompararSexagesimal({-32768, -32768, -3.4028235e38f});
}

TEST(TextoNorteEste, GridValuesAreTheReferences)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double maximo = std::numeric_limits<double>::max();
    std::vector<double> valores = {0.0,     -0.0,   0.4,       0.5,     -0.4,  -0.5,     -0.6, 999.5,
                                   1000.0,  999999.49, 999999.5, 6297955.5, -12345.5, 1e13, 99999999999999.4,
                                   99999999999999.5, 1e14, 1e15, -1e14, 1e300, -1e300, maximo, -maximo,
                                   inf,     -inf,   std::nan("")};
    std::mt19937_64 azar(7);
    std::uniform_real_distribution<double> norte(-1e7, 1e7);
    std::uniform_int_distribution<int> exponente(-10, 1100);
    for (int i = 0; i < 20000; ++i) {
        const double x = norte(azar);
        valores.push_back(x);
        valores.push_back(std::floor(x) + 0.5);
        valores.push_back(std::nextafter(std::floor(x) + 0.5, 0.0));
        valores.push_back(std::ldexp(x, exponente(azar) - 23));
    }
    for (const double x : valores) {
        for (const SeparadoresRegionales& separadores : kSeparadores) {
            SCOPED_TRACE(x);
            const std::string referencia = ReferenciaMetros(x, separadores);
            const std::size_t maximoMetros = LongitudMetros(separadores);
            ASSERT_EQ(Escrito(maximoMetros, [&](char* d) { return EscribirNorte(d, x, separadores); }), referencia);
            ASSERT_EQ(Escrito(maximoMetros, [&](char* d) { return EscribirEste(d, x, separadores); }), referencia);
        }
    }
    for (int zona = -32768; zona <= 32767; ++zona) {
        const auto z = static_cast<std::int16_t>(zona);
        ASSERT_EQ(Escrito(kLongitudZona, [&](char* d) { return EscribirZona(d, z); }), std::to_string(zona));
    }
}

TEST(DecimalFijo, IsTheGeneralConversion)
{
    const auto general = [](double x, int decimales) {
        char texto[400];
        char* fin = std::to_chars(texto, texto + sizeof texto, x, std::chars_format::fixed, decimales).ptr;
        return std::string(texto, fin);
    };
    std::vector<double> valores = {0.0, -0.0, 1e-10, -1e-10, 0.5, -0.5, 2.5, 1.5, 0.0005, 0.0015, 0.0025,
                                   -33.45, 1e17, -1e300, -std::numeric_limits<double>::max(),
                                   std::numeric_limits<double>::infinity(), std::nan(""),
                                   std::numeric_limits<double>::denorm_min()};
    std::mt19937_64 azar(13);
    std::uniform_real_distribution<double> grados(-90.0, 90.0);
    std::uniform_real_distribution<double> metros(0.0, 1e7);
    for (int i = 0; i < 100000; ++i) {
        valores.push_back(grados(azar));
        valores.push_back(metros(azar));
        // Exact halves of the last place, which only the remainder decides.
        valores.push_back(std::floor(metros(azar) * 1000.0) / 1000.0 + 0.0005);
        valores.push_back((std::floor(metros(azar)) + 0.5) / 1000.0);
    }
    for (int k = 0; k < 1 << 12; ++k) {
        valores.push_back(k / 4096.0);  // binary fractions with exact ties at 3 decimals
    }
    for (const double x : valores) {
        for (const int decimales : {0, 3, 9, 10, 12}) {
            ASSERT_EQ(Escrito(LongitudDecimalFijo(decimales),
                              [&](char* d) { return EscribirDecimalFijo(d, x, decimales); }),
                      general(x, decimales))
                << std::hexfloat << x << " " << decimales;
        }
    }
}

TEST(LeerDecimalCompleto, ReadsWholePlainDecimalsAsLeerNumeroInicial)
{
    // Random texts over the characters of a number and a few others, up to
    // beyond 15 digits: read whole when LeerNumeroInicial takes the whole
    // text without an exponent, and then to the same double (sign of zero
    // included).
    const std::string alfabeto = "0123456789000000....+-eE,x ";
    std::mt19937 azar(11);
    std::uniform_int_distribution<std::size_t> caracter(0, alfabeto.size() - 1);
    std::uniform_int_distribution<int> longitud(0, 24);
    std::vector<std::string> textos = {"", "+", "-", ".", "-.", "0", "-0", "+.5", "5.", "0.1", "12,5", "1.2.3", "1e5",
                                       "123456789012345", "1234567890123456", "12345678901234.56",
                                       "0.0000000000000001", "-9999999999999999999", "1234567890123456x"};
    for (int i = 0; i < 200000; ++i) {
        std::string texto;
        for (int k = longitud(azar); k > 0; --k) {
            texto += alfabeto[caracter(azar)];
        }
        textos.push_back(texto);
    }
    for (const std::string& texto : textos) {
        SCOPED_TRACE(texto);
        const LecturaNumero lectura = LeerNumeroInicial(texto);
        const bool completo = !texto.empty() && lectura.Longitud == texto.size() &&
                              texto.find_first_of("eE") == std::string::npos;
        double valor = -1.0;
        bool tienePunto = false;
        ASSERT_EQ(LeerDecimalCompleto(texto, valor, tienePunto), completo);
        if (completo) {
            ASSERT_EQ(std::bit_cast<std::uint64_t>(valor), std::bit_cast<std::uint64_t>(lectura.Valor));
            ASSERT_EQ(tienePunto, texto.find('.') != std::string::npos);
        }
    }
}

}  // namespace
}  // namespace kestrova
