// Reading the numbers of the calculator: a box's text as the window reads it,
// and the one scanner of plain decimals of the readers of files. Digit by
// digit, never through the C library's locale-dependent routines; up to 15
// digits a plain decimal's value is one correctly rounded division
// (ValorDecimalExacto), beyond that from_chars on the whole text.
#include "TextosNumericos.h"

#include "ConversionDecimal.h"
#include "LecturaCoordenadas.h"
#include "Conversiones.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace kestrova {

namespace {

bool EsDigito(char c)
{
    return c >= '0' && c <= '9';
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
    const auto [ptr, error] = LeerCifras(inicio, fin, valor);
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

CifrasDecimal EscanearDecimal(std::string_view Texto, char Separador, char Otro)
{
    CifrasDecimal cifras;
    const char* const inicio = Texto.data();
    const char* p = inicio;
    const char* const fin = p + Texto.size();
    if (p != fin && (*p == '+' || *p == '-')) {
        cifras.Signo = true;
        cifras.Negativo = *p == '-';
        ++p;
    }
    // The whole part, then after a separator the fraction; the digits are
    // counted from where each part ends.
    const auto digito = [](char c) { return static_cast<unsigned>(static_cast<unsigned char>(c)) - '0'; };
    const char* const entero = p;
    for (; p != fin && digito(*p) <= 9; ++p) {
        if (p - entero < kCifrasDecimalExacto) {
            cifras.Entero = cifras.Entero * 10 + digito(*p);
        }
    }
    const auto digitosEnteros = static_cast<int>(std::min<std::ptrdiff_t>(p - entero, kCifrasDecimalExacto + 1));
    cifras.Digitos = static_cast<int>(p - entero);
    if (p != fin && (*p == Separador || (Otro != '\0' && *p == Otro))) {
        cifras.Separador = true;
        const char* const fraccion = ++p;
        int tomadas = std::min(digitosEnteros, kCifrasDecimalExacto);
        for (; p != fin && digito(*p) <= 9; ++p) {
            if (tomadas < kCifrasDecimalExacto) {
                cifras.Entero = cifras.Entero * 10 + digito(*p);
                ++tomadas;
                ++cifras.Decimales;
            }
            cifras.Fraccion = cifras.Fraccion || *p != '0';
        }
        cifras.Digitos += static_cast<int>(p - fraccion);
    }
    cifras.Longitud = static_cast<std::size_t>(p - inicio);
    return cifras;
}

double ValorDecimal(const CifrasDecimal& Cifras, std::string_view Texto)
{
    if (Cifras.Digitos <= kCifrasDecimalExacto) {
        return ValorDecimalExacto(Cifras.Entero, Cifras.Decimales, Cifras.Negativo);
    }
    std::string normal(Texto.substr(0, Cifras.Longitud));
    for (char& c : normal) {
        if (c != '+' && c != '-' && (c < '0' || c > '9')) {
            c = '.';
        }
    }
    return LeerNumero(normal);
}

bool LeerDecimalCompleto(std::string_view Campo, double& Valor, bool& TienePunto)
{
    const CifrasDecimal cifras = EscanearDecimal(Campo, '.');
    if (cifras.Digitos == 0 || cifras.Longitud != Campo.size()) {
        return false;
    }
    TienePunto = cifras.Separador;
    Valor = ValorDecimal(cifras, Campo);
    return true;
}

namespace {

// A cell without the blanks around it and its leading "+".
std::string_view NumeroDeCelda(std::string_view Celda)
{
    while (!Celda.empty() && (Celda.front() == ' ' || Celda.front() == '\t')) {
        Celda.remove_prefix(1);
    }
    while (!Celda.empty() && (Celda.back() == ' ' || Celda.back() == '\t')) {
        Celda.remove_suffix(1);
    }
    if (Celda.starts_with('+')) {
        Celda.remove_prefix(1);
    }
    return Celda;
}

}  // namespace

std::optional<double> LeerNumeroCeldaComa(std::string_view Celda)
{
    double valor = 0.0;
    bool porComa = false;
    if (!LeerDecimal(NumeroDeCelda(Celda), SeparadorDecimal::Coma, true, valor, porComa) || !std::isfinite(valor)) {
        return std::nullopt;
    }
    return valor;
}

std::string MensajeComaDecimalConComas(std::string_view Opcion)
{
    return "las columnas se separan con «,»: " + std::string(Opcion) + " necesita otro separador (tabulador o «;»)";
}

std::string PistaComaDecimal(std::string_view Opcion)
{
    return "; " + std::string(Opcion) + " lee la coma como separador decimal";
}

bool CeldaConComaDecimal(std::string_view Celda)
{
    return Celda.find(',') != std::string_view::npos && LeerNumeroCeldaComa(Celda).has_value();
}

std::optional<double> LeerNumeroCelda(std::string_view Celda)
{
    Celda = NumeroDeCelda(Celda);
    double valor = 0.0;
    const auto [fin, error] = LeerCifras(Celda.data(), Celda.data() + Celda.size(), valor);
    if (Celda.empty() || error != std::errc() || fin != Celda.data() + Celda.size() || !std::isfinite(valor)) {
        return std::nullopt;
    }
    return valor;
}

}  // namespace kestrova
