#include "TeclasCuadros.h"

#include "ConversionDecimal.h"
#include "TextosNumericos.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

namespace kestrova {

namespace {

bool EsDigito(char c)
{
    return c >= '0' && c <= '9';
}

// The rewrite of a seconds box works on the decimal digits of std::to_chars:
// a finite decimal as its digits and the position of its point, the value
// being 0.Digitos x 10^Punto (Digitos without a sign).
struct Decimal {
    bool Negativo = false;
    std::string Digitos;
    int Punto = 0;
};

// Splits "-d.ddde+xx", the scientific form of std::to_chars.
Decimal DescomponerCientifico(std::string_view texto)
{
    Decimal decimal;
    std::size_t i = 0;
    if (i < texto.size() && texto[i] == '-') {
        decimal.Negativo = true;
        ++i;
    }
    for (; i < texto.size() && texto[i] != 'e'; ++i) {
        if (EsDigito(texto[i])) {
            decimal.Digitos += texto[i];
        }
    }
    // The exponent follows the "e"; from_chars takes no "+".
    std::size_t inicioExponente = i + 1;
    if (inicioExponente < texto.size() && texto[inicioExponente] == '+') {
        ++inicioExponente;
    }
    int exponente = 0;
    if (inicioExponente < texto.size()) {
        std::from_chars(texto.data() + inicioExponente, texto.data() + texto.size(), exponente);
    }
    decimal.Punto = exponente + 1;
    return decimal;
}

// The decimal form of `x` with `cifras` significant digits, rounded to the
// nearest (the exact binary value rounded correctly).
Decimal DecimalConCifras(double x, int cifras)
{
    char buffer[64];
    const auto [fin, error] = CifrasCientificas(buffer, buffer + sizeof buffer, x, cifras - 1);
    return error == std::errc() ? DescomponerCientifico(std::string_view(buffer, static_cast<std::size_t>(fin - buffer)))
                                : Decimal{};
}

// The shortest decimal form that reads back as the float `x`.
Decimal DecimalMasCorto(float x)
{
    char buffer[64];
    const auto [fin, error] = CifrasCortasCientificas(buffer, buffer + sizeof buffer, x);
    return error == std::errc() ? DescomponerCientifico(std::string_view(buffer, static_cast<std::size_t>(fin - buffer)))
                                : Decimal{};
}

// Plain decimal text of a Decimal, with trailing fraction zeros and a
// trailing point dropped and one "0" before the point below 1.
std::string TextoLlano(const Decimal& d)
{
    std::string digitos = d.Digitos;
    while (digitos.size() > 1 && digitos.back() == '0' && static_cast<int>(digitos.size()) > d.Punto) {
        digitos.pop_back();
    }
    std::string texto = d.Negativo ? "-" : "";
    if (d.Punto <= 0) {
        texto += "0.";
        texto.append(static_cast<std::size_t>(-d.Punto), '0');
        texto += digitos;
    } else if (d.Punto >= static_cast<int>(digitos.size())) {
        texto += digitos;
        texto.append(static_cast<std::size_t>(d.Punto) - digitos.size(), '0');
    } else {
        texto += digitos.substr(0, static_cast<std::size_t>(d.Punto));
        texto += '.';
        texto += digitos.substr(static_cast<std::size_t>(d.Punto));
    }
    return texto;
}

// Exponent form "d.dddE-x" for values no typed text gives.
std::string TextoExponencial(const Decimal& d)
{
    std::string digitos = d.Digitos;
    while (digitos.size() > 1 && digitos.back() == '0') {
        digitos.pop_back();
    }
    std::string texto = d.Negativo ? "-" : "";
    texto += digitos[0];
    if (digitos.size() > 1) {
        texto += '.';
        texto += digitos.substr(1);
    }
    texto += 'E';
    texto += std::to_string(d.Punto - 1);
    return texto;
}

}  // namespace

std::string TextoSegundosEntrada(float Segundos)
{
    if (std::isnan(Segundos) || std::isinf(Segundos)) {
        // Beyond single precision: a text that reads back beyond it too.
        return Segundos < 0 ? "-1E39" : "1E39";
    }
    if (Segundos == 0.0f) {
        return "0";
    }
    // Plain from 0.0001 to below 10 000 000; an exponent outside, where the
    // plain form would not fit the box.
    const auto llano = [](const Decimal& d) { return d.Punto >= -3 && d.Punto <= 7; };
    // Seven significant digits, rounded to the nearest, written plain: this
    // gives back every value that typed text can hold.
    const Decimal siete = DecimalConCifras(static_cast<double>(Segundos), 7);
    if (llano(siete) && LeerSegundos(TextoLlano(siete)) == Segundos) {
        return TextoLlano(siete);
    }
    // A float that no typed text gives: its shortest form that reads back.
    const Decimal corto = DecimalMasCorto(Segundos);
    return llano(corto) ? TextoLlano(corto) : TextoExponencial(corto);
}

bool Numerico(std::int16_t Index, std::int16_t& KeyAscii)
{
    constexpr std::int16_t kRetroceso = 8;
    constexpr std::int16_t kPunto = '.';
    constexpr std::int16_t kComa = ',';
    const bool digito = KeyAscii >= '0' && KeyAscii <= '9';
    if (digito || KeyAscii == kRetroceso) {
        return true;
    }
    if (Index == 0 || Index == 1) {
        return false;
    }
    if (KeyAscii == kComa) {
        KeyAscii = kPunto;
        return true;
    }
    return KeyAscii == kPunto;
}

}  // namespace kestrova
