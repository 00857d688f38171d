// The batch tool's direct texts against the window's own routines: byte for
// byte, on the values a transformation yields and around every rounding
// boundary of the display.
#include "TextosRapidos.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace kestrova {
namespace {

class DestinoMemoria : public DestinoBytes {
public:
    void Escribir(std::string_view Bytes) override { texto.append(Bytes); }
    std::string texto;
};

const std::vector<SeparadoresRegionales> kSeparadores = {
    {".", ","},
    {",", "."},
    {",", "\xE2\x80\xAF"},  // a narrow no-break space between the groups
    {"\xD9\xAB", "\xD9\xAC"},
};

// What `agregar` appends to an output buffer (one buffer for every call, as
// the tool has).
template <typename Agregar>
std::string Escrito(Agregar agregar)
{
    static DestinoMemoria destino;
    static SalidaBuffer salida(destino, false);
    destino.texto.clear();
    agregar(salida);
    salida.Vaciar();
    return destino.texto;
}

void CompararSexagesimal(const AnguloSexagesimal& angulo)
{
    for (const SeparadoresRegionales& separadores : kSeparadores) {
        const std::string directo =
            Escrito([&](SalidaBuffer& salida) { AgregarSexagesimal(salida, angulo, separadores); });
        ASSERT_EQ(directo, TextoSexagesimal(angulo, separadores))
            << angulo.Grados << " " << angulo.Minutos << " " << std::hexfloat << angulo.Segundos;
    }
}

TEST(TextosRapidos, SecondsAroundEveryHundredthAreTheWindows)
{
    // A few floats either side of each halfway point between two hundredths,
    // where the seven-digit form decides the rounding.
    for (int centesima = 0; centesima <= 6000; ++centesima) {
        float s = static_cast<float>((centesima + 0.5) / 100.0);
        for (int k = 0; k < 3; ++k) {
            s = std::nextafter(s, 0.0f);
        }
        for (int k = 0; k < 7; ++k) {
            CompararSexagesimal({33, 5, s});
            s = std::nextafter(s, 100.0f);
        }
    }
}

TEST(TextosRapidos, SecondsOfEveryMagnitudeAreTheWindows)
{
    std::mt19937 azar(5);
    // Uniform in value from 0 to 60, and uniform in the bit pattern (so that
    // tiny seconds come up as often as large ones).
    std::uniform_real_distribution<float> valor(0.0f, 60.0f);
    std::uniform_int_distribution<std::uint32_t> patron(0, std::bit_cast<std::uint32_t>(100.0f));
    for (int i = 0; i < 50000; ++i) {
        CompararSexagesimal({static_cast<std::int16_t>(i % 91), static_cast<std::int16_t>(i % 60), valor(azar)});
        CompararSexagesimal({17, 0, std::bit_cast<float>(patron(azar))});
    }
    // Exact halves of the seven-digit form, the edges of each magnitude, and
    // the values the window writes in its own way.
    const float inf = std::numeric_limits<float>::infinity();
    for (const float s : {0.0f, -0.0f, 1e-4f, 9.9999e-5f, 1e-3f, 0.01f, 0.1f, 1.0f, 10.0f, 10.015625f, 10.046875f,
                          0.515625f, 0.005f, 0.0049999999f, 59.995f, 59.99499f, 59.999996f, 60.0f, 99.99f, 99.999999f,
                          100.0f, 1234.5f, -0.004f, -1.0f, inf, -inf, std::nanf("")}) {
        CompararSexagesimal({33, 0, s});
    }
    CompararSexagesimal({-1, 5, 1.0f});
    CompararSexagesimal({1, -5, 1.0f});
    CompararSexagesimal({32767, 32767, 1.0f});
}

TEST(TextosRapidos, GridValuesAreTheWindows)
{
    std::vector<double> valores = {0.0,      -0.0,        0.4,          0.5,         -0.4,        -0.5,
                                   -0.6,     999.5,       1000.0,       999999.49,   999999.5,    6297955.5,
                                   -12345.5, 1e13,        99999999999999.4, 1e14,    1e15,        -1e14,
                                   1e300,    -1e300,      std::numeric_limits<double>::infinity(),
                                   -std::numeric_limits<double>::infinity(), std::nan("")};
    std::mt19937_64 azar(7);
    std::uniform_real_distribution<double> norte(-1e7, 1e7);
    for (int i = 0; i < 20000; ++i) {
        const double x = norte(azar);
        valores.push_back(x);
        valores.push_back(std::floor(x) + 0.5);
        valores.push_back(std::nextafter(std::floor(x) + 0.5, 0.0));
    }
    for (const double x : valores) {
        for (const SeparadoresRegionales& separadores : kSeparadores) {
            SCOPED_TRACE(x);
            EXPECT_EQ(Escrito([&](SalidaBuffer& salida) { AgregarNorte(salida, x, separadores); }),
                      TextoNorte(x, separadores));
            EXPECT_EQ(Escrito([&](SalidaBuffer& salida) { AgregarEste(salida, x, separadores); }),
                      TextoEste(x, separadores));
        }
    }
    for (const std::int16_t zona : std::initializer_list<std::int16_t>{0, 1, 18, 19, -3, 32767, -32768}) {
        EXPECT_EQ(Escrito([&](SalidaBuffer& salida) { AgregarZona(salida, zona); }), TextoZona(zona));
    }
}

TEST(TextosRapidos, FixedDecimalsAreTheGeneralConversions)
{
    const auto general = [](double x, int decimales) {
        char texto[400];
        const auto fin = std::to_chars(texto, texto + sizeof texto, x, std::chars_format::fixed, decimales).ptr;
        return std::string(texto, fin);
    };
    std::vector<double> valores = {0.0, -0.0, 1e-10, -1e-10, 0.5, -0.5, 2.5, 1.5, 0.0005, 0.0015, 0.0025,
                                   -33.45, 1e17, -1e300, std::numeric_limits<double>::infinity(),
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
            ASSERT_EQ(Escrito([&](SalidaBuffer& salida) { AgregarDecimalFijo(salida, x, decimales); }),
                      general(x, decimales))
                << std::hexfloat << x << " " << decimales;
        }
    }
}

TEST(TextosRapidos, PlainDecimalsAreReadAsTheWindowReadsThem)
{
    // Random texts over the characters of a number and a few others: read
    // whole when LeerNumeroInicial takes the whole text without an
    // exponent, and then to the same double (sign of zero included).
    const std::string alfabeto = "0123456789000000....+-eE,x ";
    std::mt19937 azar(11);
    std::uniform_int_distribution<std::size_t> caracter(0, alfabeto.size() - 1);
    std::uniform_int_distribution<int> longitud(0, 24);
    for (int i = 0; i < 200000; ++i) {
        std::string texto;
        for (int k = longitud(azar); k > 0; --k) {
            texto += alfabeto[caracter(azar)];
        }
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

TEST(SalidaBuffer, PassesLinesOnAtOnceOnlyWhenInteractive)
{
    DestinoMemoria destino;
    SalidaBuffer diferida(destino, false);
    diferida.Agregar("uno");
    diferida.FinLinea();
    EXPECT_EQ(destino.texto, "");
    diferida.Vaciar();
    EXPECT_EQ(destino.texto, "uno\n");

    SalidaBuffer interactiva(destino, true);
    interactiva.Agregar("dos");
    interactiva.FinLinea("\r\n");
    EXPECT_EQ(destino.texto, "uno\ndos\r\n");

    // A line far beyond the buffer's size passes whole.
    const std::string larga(1 << 20, 'x');
    diferida.Agregar(larga);
    diferida.FinLinea();
    EXPECT_EQ(destino.texto, "uno\ndos\r\n" + larga + "\n");
}

}  // namespace
}  // namespace kestrova
