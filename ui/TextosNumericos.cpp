// Reading and writing the numbers of the calculator.
//
// Numbers are read and written digit by digit, never through the C library's
// locale-dependent routines: the conversions use std::from_chars and
// std::to_chars, and every rounding for display is done on the decimal digits
// themselves, so halves go away from zero as the display patterns require
// (printf would round the binary value, and 7.125 would read 07.12).
#include "TextosNumericos.h"

#include "Conversiones.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace kestrova {

namespace {

bool EsDigito(char c)
{
    return c >= '0' && c <= '9';
}

// A finite decimal as its digits and the position of its point: the value is
// 0.Digitos x 10^Punto (Digitos without a sign, possibly with leading zeros).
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
// nearest (std::to_chars rounds the exact binary value correctly).
Decimal DecimalConCifras(double x, int cifras)
{
    char buffer[64];
    const auto [fin, error] = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific,
                                            cifras - 1);
    return error == std::errc() ? DescomponerCientifico(std::string_view(buffer, static_cast<std::size_t>(fin - buffer)))
                                : Decimal{};
}

// The shortest decimal form that reads back as the float `x`.
Decimal DecimalMasCorto(float x)
{
    char buffer[64];
    const auto [fin, error] = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific);
    return error == std::errc() ? DescomponerCientifico(std::string_view(buffer, static_cast<std::size_t>(fin - buffer)))
                                : Decimal{};
}

// The integer part and exactly `decimales` fraction digits of `d`, rounded
// with halves away from zero on the decimal digits. Returns the digits with
// the point implied `decimales` places from the right; at least one integer
// digit.
std::string RedondeoAlejado(const Decimal& d, int decimales)
{
    // Digits up to the wanted place, then the first dropped digit.
    const int conservar = d.Punto + decimales;  // digits of Digitos kept, may be <= 0
    std::string cifras;
    int siguiente = 0;
    if (conservar > 0) {
        for (int i = 0; i < conservar; ++i) {
            cifras += i < static_cast<int>(d.Digitos.size()) ? d.Digitos[static_cast<std::size_t>(i)] : '0';
        }
        if (conservar < static_cast<int>(d.Digitos.size())) {
            siguiente = d.Digitos[static_cast<std::size_t>(conservar)] - '0';
        }
    } else if (conservar == 0 && !d.Digitos.empty()) {
        siguiente = d.Digitos[0] - '0';
    }
    // Every dropped digit is exact, so a first dropped digit of 5 or more is
    // at least a half: round the magnitude up.
    if (siguiente >= 5) {
        int i = static_cast<int>(cifras.size()) - 1;
        for (; i >= 0; --i) {
            char& c = cifras[static_cast<std::size_t>(i)];
            if (c == '9') {
                c = '0';
            } else {
                ++c;
                break;
            }
        }
        if (i < 0) {
            cifras.insert(cifras.begin(), '1');
        }
    }
    // At least one integer digit, then drop surplus leading zeros.
    while (static_cast<int>(cifras.size()) < decimales + 1) {
        cifras.insert(cifras.begin(), '0');
    }
    std::size_t ceros = 0;
    while (ceros + 1 + static_cast<std::size_t>(decimales) < cifras.size() && cifras[ceros] == '0') {
        ++ceros;
    }
    return cifras.substr(ceros);
}

bool EsCero(const std::string& cifras)
{
    return cifras.find_first_not_of('0') == std::string::npos;
}

// Groups the whole number `cifras` in threes from the right.
std::string Agrupado(const std::string& cifras, const std::string& separador)
{
    std::string texto;
    const std::size_t n = cifras.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) {
            texto += separador;
        }
        texto += cifras[i];
    }
    return texto;
}

// A metre value in the patterns "#,###,###." and "###,###.": rounded to the
// whole metre, halves away from zero; no digit at all for zero, as a "#"
// shows none; the decimal separator always closes the text.
std::string TextoMetros(double metros, const SeparadoresRegionales& separadores)
{
    if (!std::isfinite(metros)) {
        return std::isnan(metros) ? "NaN" : (metros < 0 ? "-Infinito" : "Infinito");
    }
    const double redondeado = std::round(metros);  // halves away from zero
    char buffer[400];
    const auto [fin, error] =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(redondeado), std::chars_format::fixed, 0);
    std::string cifras = error == std::errc() ? std::string(buffer, fin) : std::string("0");
    if (cifras == "0") {
        cifras.clear();
    }
    std::string texto = redondeado < 0 && !cifras.empty() ? "-" : "";
    texto += Agrupado(cifras, separadores.Grupos);
    texto += separadores.Decimal;
    return texto;
}

// "00": at least two digits.
std::string DosCifras(long valor)
{
    std::string cifras = std::to_string(valor < 0 ? -valor : valor);
    if (cifras.size() < 2) {
        cifras.insert(cifras.begin(), '0');
    }
    return (valor < 0 ? "-" : "") + cifras;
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

LecturaNumero LeerNumeroInicial(std::string_view Texto)
{
    const std::size_t n = Texto.size();
    std::size_t i = 0;
    bool negativo = false;
    if (i < n && (Texto[i] == '+' || Texto[i] == '-')) {
        negativo = Texto[i] == '-';
        ++i;
    }
    const std::size_t inicioMantisa = i;
    std::size_t cifras = 0;
    // Decimal exponent of the first significant digit, to tell an overflow
    // from an underflow when the value leaves the double range.
    long long escala = 0;
    bool significativa = false;
    while (i < n && EsDigito(Texto[i])) {
        if (Texto[i] != '0') {
            significativa = true;
        }
        if (significativa) {
            ++escala;
        }
        ++i;
        ++cifras;
    }
    if (i < n && Texto[i] == '.') {
        ++i;
        while (i < n && EsDigito(Texto[i])) {
            if (!significativa) {
                if (Texto[i] != '0') {
                    significativa = true;
                } else {
                    --escala;
                }
            }
            ++i;
            ++cifras;
        }
    }
    if (cifras == 0) {
        return {};
    }
    // An exponent counts only when at least one digit follows the "E" and its sign.
    long long exponente = 0;
    if (i < n && (Texto[i] == 'E' || Texto[i] == 'e')) {
        std::size_t j = i + 1;
        bool exponenteNegativo = false;
        if (j < n && (Texto[j] == '+' || Texto[j] == '-')) {
            exponenteNegativo = Texto[j] == '-';
            ++j;
        }
        if (j < n && EsDigito(Texto[j])) {
            while (j < n && EsDigito(Texto[j])) {
                if (exponente < 1000000000LL) {
                    exponente = exponente * 10 + (Texto[j] - '0');
                }
                ++j;
            }
            if (exponenteNegativo) {
                exponente = -exponente;
            }
            i = j;
        }
    }
    LecturaNumero lectura;
    lectura.Longitud = i;
    if (!significativa) {
        lectura.Valor = negativo ? -0.0 : 0.0;
        return lectura;
    }
    // from_chars takes no leading "+"; it reads the mantissa and exponent.
    const char* inicio = Texto.data() + inicioMantisa;
    const char* fin = Texto.data() + i;
    double valor = 0.0;
    const auto [ptr, error] = std::from_chars(inicio, fin, valor, std::chars_format::general);
    if (error == std::errc::result_out_of_range || ptr != fin) {
        // Beyond the double range: an infinity when the number is large, zero
        // when it is small.
        valor = escala + exponente > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    lectura.Valor = negativo ? -valor : valor;
    return lectura;
}

double LeerNumero(std::string_view Texto)
{
    return LeerNumeroInicial(Texto).Valor;
}

std::int16_t LeerGradosMinutos(std::string_view Texto)
{
    return RedondeoParEntero16(LeerNumero(Texto), "el valor de la casilla");
}

float LeerSegundos(std::string_view Texto)
{
    return SimplePrecision(LeerNumero(Texto));
}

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

std::string TextoSexagesimal(const AnguloSexagesimal& Angulo, const SeparadoresRegionales& Separadores)
{
    std::string texto = std::to_string(Angulo.Grados);
    texto += "\xC2\xB0 ";  // degree sign, then a blank
    texto += DosCifras(Angulo.Minutos);
    texto += "' ";

    const double segundos = static_cast<double>(Angulo.Segundos);
    if (!std::isfinite(segundos)) {
        texto += std::isnan(segundos) ? "NaN" : (segundos < 0 ? "-Infinito" : "Infinito");
        return texto;
    }
    // "00.00": the seconds' decimal form of seven significant digits, rounded
    // to two decimals with halves away from zero; nothing is carried into the
    // minutes.
    const Decimal decimal = DecimalConCifras(segundos, 7);
    std::string cifras = RedondeoAlejado(decimal, 2);
    while (cifras.size() < 4) {
        cifras.insert(cifras.begin(), '0');
    }
    if (decimal.Negativo && !EsCero(cifras)) {
        texto += '-';
    }
    texto += cifras.substr(0, cifras.size() - 2);
    texto += Separadores.Decimal;
    texto += cifras.substr(cifras.size() - 2);
    return texto;
}

std::string TextoNorte(double Norte, const SeparadoresRegionales& Separadores)
{
    return TextoMetros(Norte, Separadores);
}

std::string TextoEste(double Este, const SeparadoresRegionales& Separadores)
{
    return TextoMetros(Este, Separadores);
}

std::string TextoZona(std::int16_t Zona)
{
    return std::to_string(Zona);
}

}  // namespace kestrova
