#include "ConversionDecimal.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>
#include <type_traits>

namespace kestrova {

namespace {

std::to_chars_result Copiar(char* inicio, char* fin, const std::string& texto)
{
    if (texto.size() > static_cast<std::size_t>(fin - inicio)) {
        return {fin, std::errc::value_too_large};
    }
    std::memcpy(inicio, texto.data(), texto.size());
    return {inicio + texto.size(), std::errc()};
}

// printf's "%.*e" or "%.*f" of `valor`.
std::string Impreso(const char* formato, int precision, double valor)
{
    const int n = std::snprintf(nullptr, 0, formato, precision, valor);
    std::string texto(static_cast<std::size_t>(n > 0 ? n : 0) + 1, '\0');
    std::snprintf(texto.data(), texto.size(), formato, precision, valor);
    texto.pop_back();
    return texto;
}

// The value that strtod or strtof reads from `texto`.
template <typename T>
T Leido(const std::string& texto)
{
    if constexpr (std::is_same_v<T, float>) {
        return std::strtof(texto.c_str(), nullptr);
    } else {
        return std::strtod(texto.c_str(), nullptr);
    }
}

// "d.ddde+xx" one unit of its last digit larger in magnitude.
std::string UnaUnidadMas(std::string texto)
{
    const std::size_t e = texto.find('e');
    std::size_t i = e;
    while (i-- > 0) {
        if (texto[i] == '.') {
            continue;
        }
        if (texto[i] == '-') {
            break;
        }
        if (texto[i] != '9') {
            ++texto[i];
            return texto;
        }
        texto[i] = '0';
    }
    // All nines: 9.99e+04 became 0.00e+04, that is 1.00e+05.
    const std::size_t primera = texto[0] == '-' ? 1 : 0;
    texto[primera] = '1';
    const int exponente = std::atoi(texto.c_str() + e + 1) + 1;
    char cola[16];
    std::snprintf(cola, sizeof cola, "e%c%02d", exponente < 0 ? '-' : '+', exponente < 0 ? -exponente : exponente);
    return texto.substr(0, e) + cola;
}

// The shortest scientific form, "d.ddde+xx", that reads back as `valor`; of
// two with as many digits, the nearer. The correctly rounded form of each
// length is the nearer of its two neighbours; the farther one can read back
// when it alone does, above a power of two, where the values that read back
// reach twice as far above as below.
template <typename T>
std::string CortoCientifico(T valor)
{
    int exponente = 0;
    const bool potenciaDeDos = std::fabs(std::frexp(valor, &exponente)) == static_cast<T>(0.5);
    for (int precision = 0;; ++precision) {
        const std::string texto = Impreso("%.*e", precision, static_cast<double>(valor));
        if (Leido<T>(texto) == valor || precision > std::numeric_limits<T>::max_digits10) {
            return texto;
        }
        if (potenciaDeDos) {
            const std::string siguiente = UnaUnidadMas(texto);
            if (Leido<T>(siguiente) == valor) {
                return siguiente;
            }
        }
    }
}

// The digits of "d.ddde+xx" written without an exponent.
std::string EnFijo(const std::string& cientifico)
{
    const std::size_t e = cientifico.find('e');
    const bool negativo = cientifico[0] == '-';
    std::string cifras;
    for (std::size_t i = negativo ? 1 : 0; i < e; ++i) {
        if (cientifico[i] != '.') {
            cifras += cientifico[i];
        }
    }
    const int exponente = std::atoi(cientifico.c_str() + e + 1);
    const int n = static_cast<int>(cifras.size());
    std::string texto = negativo ? "-" : "";
    if (exponente >= n - 1) {
        texto += cifras;
        texto.append(static_cast<std::size_t>(exponente - (n - 1)), '0');
    } else if (exponente < 0) {
        texto += "0.";
        texto.append(static_cast<std::size_t>(-exponente - 1), '0');
        texto += cifras;
    } else {
        texto += cifras.substr(0, static_cast<std::size_t>(exponente) + 1);
        texto += '.';
        texto += cifras.substr(static_cast<std::size_t>(exponente) + 1);
    }
    return texto;
}

std::to_chars_result CientificasC(char* Inicio, char* Fin, double Valor, int Precision)
{
    return Copiar(Inicio, Fin, Impreso("%.*e", Precision, Valor));
}

std::to_chars_result FijasC(char* Inicio, char* Fin, double Valor, int Precision)
{
    return Copiar(Inicio, Fin, Impreso("%.*f", Precision, Valor));
}

std::to_chars_result CortasCientificasC(char* Inicio, char* Fin, float Valor)
{
    if (!std::isfinite(Valor)) {
        return Copiar(Inicio, Fin, Impreso("%.*f", 0, static_cast<double>(Valor)));
    }
    return Copiar(Inicio, Fin, CortoCientifico(Valor));
}

// A whole number below 2^53 in magnitude: its own digits are its shortest
// form, since every other whole number of fewer significant digits is another
// double. Written without the C library, whose search of the shortest form
// prints and reads the number again for every length (the band's limits of
// every CSV line are such numbers).
bool EsEnteroExacto(double Valor)
{
    return std::fabs(Valor) < 0x1p53 && Valor == std::trunc(Valor);
}

std::to_chars_result Entero(char* Inicio, char* Fin, double Valor)
{
    char cifras[20];
    char* p = cifras + sizeof cifras;
    auto magnitud = static_cast<std::uint64_t>(std::fabs(Valor));
    do {
        *--p = static_cast<char>('0' + magnitud % 10);
        magnitud /= 10;
    } while (magnitud != 0);
    if (std::signbit(Valor)) {
        *--p = '-';
    }
    const auto longitud = static_cast<std::size_t>(cifras + sizeof cifras - p);
    if (longitud > static_cast<std::size_t>(Fin - Inicio)) {
        return {Fin, std::errc::value_too_large};
    }
    std::memcpy(Inicio, p, longitud);
    return {Inicio + longitud, std::errc()};
}

std::to_chars_result CortasFijasC(char* Inicio, char* Fin, double Valor)
{
    if (EsEnteroExacto(Valor)) {
        return Entero(Inicio, Fin, Valor);
    }
    // From 2^53 up every double is a whole number, which no shorter text
    // than its own digits gives back as nearly.
    if (!std::isfinite(Valor) || std::fabs(Valor) >= 0x1p53) {
        return Copiar(Inicio, Fin, Impreso("%.*f", 0, Valor));
    }
    return Copiar(Inicio, Fin, EnFijo(CortoCientifico(Valor)));
}

std::to_chars_result CortasC(char* Inicio, char* Fin, double Valor)
{
    if (!std::isfinite(Valor)) {
        return Copiar(Inicio, Fin, Impreso("%.*f", 0, Valor));
    }
    // Below 10^4 a whole number's digits are shorter than any scientific
    // form ("1e+04" has five characters).
    if (std::fabs(Valor) < 1e4 && EsEnteroExacto(Valor)) {
        return Entero(Inicio, Fin, Valor);
    }
    // The fixed form has as many characters as the shortest digits written
    // without an exponent; from 2^53 up its digits are the exact ones.
    const std::string cientifico = CortoCientifico(Valor);
    if (EnFijo(cientifico).size() <= cientifico.size()) {
        return CortasFijasC(Inicio, Fin, Valor);
    }
    return Copiar(Inicio, Fin, cientifico);
}

std::from_chars_result LeerC(const char* Inicio, const char* Fin, double& Valor)
{
    const std::string texto(Inicio, Fin);
    char* leido = nullptr;
    const double valor = std::strtod(texto.c_str(), &leido);
    const auto fin = Inicio + (leido - texto.c_str());
    if (fin == Inicio) {
        return {Inicio, std::errc::invalid_argument};
    }
    // Digits other than zeros before the exponent, for a zero read from them.
    const std::size_t mantisa = texto.find_first_of("eE");
    const bool cero = texto.substr(0, mantisa).find_first_of("123456789") == std::string::npos;
    if (std::isinf(valor) || (valor == 0.0 && !cero)) {
        return {fin, std::errc::result_out_of_range};
    }
    Valor = valor;
    return {fin, std::errc()};
}

}  // namespace

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
#define KESTROVA_ESTANDAR(llamada) \
    if (Via == ViaDecimal::Estandar) { \
        return llamada; \
    }
#else
#define KESTROVA_ESTANDAR(llamada) static_cast<void>(Via);
#endif

std::to_chars_result CifrasCientificas(char* Inicio, char* Fin, double Valor, int Precision, ViaDecimal Via)
{
    KESTROVA_ESTANDAR(std::to_chars(Inicio, Fin, Valor, std::chars_format::scientific, Precision))
    return CientificasC(Inicio, Fin, Valor, Precision);
}

std::to_chars_result CifrasFijas(char* Inicio, char* Fin, double Valor, int Precision, ViaDecimal Via)
{
    KESTROVA_ESTANDAR(std::to_chars(Inicio, Fin, Valor, std::chars_format::fixed, Precision))
    return FijasC(Inicio, Fin, Valor, Precision);
}

std::to_chars_result CifrasCortasCientificas(char* Inicio, char* Fin, float Valor, ViaDecimal Via)
{
    KESTROVA_ESTANDAR(std::to_chars(Inicio, Fin, Valor, std::chars_format::scientific))
    return CortasCientificasC(Inicio, Fin, Valor);
}

std::to_chars_result CifrasCortasFijas(char* Inicio, char* Fin, double Valor, ViaDecimal Via)
{
    KESTROVA_ESTANDAR(std::to_chars(Inicio, Fin, Valor, std::chars_format::fixed))
    return CortasFijasC(Inicio, Fin, Valor);
}

std::to_chars_result CifrasCortas(char* Inicio, char* Fin, double Valor, ViaDecimal Via)
{
    KESTROVA_ESTANDAR(std::to_chars(Inicio, Fin, Valor))
    return CortasC(Inicio, Fin, Valor);
}

std::from_chars_result LeerCifras(const char* Inicio, const char* Fin, double& Valor, ViaDecimal Via)
{
    KESTROVA_ESTANDAR(std::from_chars(Inicio, Fin, Valor, std::chars_format::general))
    return LeerC(Inicio, Fin, Valor);
}

#undef KESTROVA_ESTANDAR

}  // namespace kestrova
