#include "TextosRapidos.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

namespace kestrova {

namespace {

constexpr std::array<double, 16> kPotenciasDiez = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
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

// Writes `valor` in decimal, with a leading zero below 10 when `dosCifras`;
// returns the end.
char* EscribirEntero(char* destino, std::uint64_t valor, bool dosCifras)
{
    if (valor < 100) {
        if (valor >= 10 || dosCifras) {
            std::memcpy(destino, &kPares[2 * valor], 2);
            return destino + 2;
        }
        *destino = static_cast<char>('0' + valor);
        return destino + 1;
    }
    char cifras[20];
    char* p = cifras + sizeof cifras;
    while (valor >= 100) {
        p -= 2;
        std::memcpy(p, &kPares[2 * (valor % 100)], 2);
        valor /= 100;
    }
    if (valor >= 10) {
        p -= 2;
        std::memcpy(p, &kPares[2 * valor], 2);
    } else {
        *--p = static_cast<char>('0' + valor);
    }
    const std::size_t n = static_cast<std::size_t>(cifras + sizeof cifras - p);
    std::memcpy(destino, p, n);
    return destino + n;
}

char* Copiar(char* destino, std::string_view texto)
{
    // The separators are nearly always one byte.
    if (texto.size() == 1) {
        *destino = texto[0];
        return destino + 1;
    }
    std::memcpy(destino, texto.data(), texto.size());
    return destino + texto.size();
}

// The seconds in "00.00" as hundredths, for 0 <= s < 100 (see the header).
std::uint64_t Centesimas(float segundos)
{
    const double s = static_cast<double>(segundos);
    if (!(s >= 1e-4)) {
        return 0;
    }
    // Decimals of the seven-digit form: 5 for 10 <= s, 6 for 1 <= s, ...,
    // 10 for 10^-4 <= s. Each limit is the double nearest the power of ten,
    // and no float lies between the two.
    constexpr std::array<double, 5> kUmbrales = {10.0, 1.0, 0.1, 0.01, 0.001};
    int decimales = 5;
    for (const double umbral : kUmbrales) {
        if (s >= umbral) {
            break;
        }
        ++decimales;
    }
    const double escalado = std::nearbyint(s * kPotenciasDiez[static_cast<std::size_t>(decimales)]);
    const std::uint64_t siete = static_cast<std::uint64_t>(escalado);
    const std::uint64_t divisor = kPotenciasDiezEnteras[static_cast<std::size_t>(decimales - 2)];
    const std::uint64_t centesimas = siete / divisor;
    return siete % divisor >= divisor / 2 ? centesimas + 1 : centesimas;
}

void AgregarMetros(SalidaBuffer& salida, double metros, const SeparadoresRegionales& separadores,
                   std::string (*general)(double, const SeparadoresRegionales&))
{
    // Below 10^14 the rounded value has at most 15 digits.
    constexpr double kLimite = 1e14;
    if (!(std::fabs(metros) < kLimite)) {
        salida.Agregar(general(metros, separadores));
        return;
    }
    const double redondeado = std::round(metros);  // halves away from zero
    const std::uint64_t valor = static_cast<std::uint64_t>(std::fabs(redondeado));
    // At most 15 digits and 4 group separators; "#" shows no digit for zero.
    char* const inicio = salida.Reservar(16 + 4 * separadores.Grupos.size() + separadores.Decimal.size());
    char* p = inicio;
    if (valor != 0) {
        if (redondeado < 0) {
            *p++ = '-';
        }
        // The groups of three from the left; the first may be shorter.
        std::uint64_t grupos[5];
        int n = 0;
        for (std::uint64_t resto = valor; resto != 0; resto /= 1000) {
            grupos[n++] = resto % 1000;
        }
        p = EscribirEntero(p, grupos[--n], false);
        while (n > 0) {
            p = Copiar(p, separadores.Grupos);
            const std::uint64_t grupo = grupos[--n];
            *p++ = static_cast<char>('0' + grupo / 100);
            p = EscribirEntero(p, grupo % 100, true);
        }
    }
    p = Copiar(p, separadores.Decimal);
    salida.Confirmar(p);
}

}  // namespace

void AgregarSexagesimal(SalidaBuffer& Salida, const AnguloSexagesimal& Angulo,
                        const SeparadoresRegionales& Separadores)
{
    const float s = Angulo.Segundos;
    if (Angulo.Grados < 0 || Angulo.Minutos < 0 || !(s >= 0.0f && s < 100.0f)) {
        Salida.Agregar(TextoSexagesimal(Angulo, Separadores));
        return;
    }
    const std::uint64_t centesimas = Centesimas(s);
    // Degrees and minutes of at most five digits, the degree sign, three
    // blanks and the apostrophe, seconds of five digits.
    char* p = Salida.Reservar(5 + 2 + 1 + 5 + 2 + 5 + Separadores.Decimal.size());
    p = EscribirEntero(p, static_cast<std::uint64_t>(Angulo.Grados), false);
    p = Copiar(p, "\xC2\xB0 ");  // degree sign, blank
    p = EscribirEntero(p, static_cast<std::uint64_t>(Angulo.Minutos), true);
    p = Copiar(p, "' ");
    p = EscribirEntero(p, centesimas / 100, true);
    p = Copiar(p, Separadores.Decimal);
    p = EscribirEntero(p, centesimas % 100, true);
    Salida.Confirmar(p);
}

void AgregarNorte(SalidaBuffer& Salida, double Norte, const SeparadoresRegionales& Separadores)
{
    AgregarMetros(Salida, Norte, Separadores, &TextoNorte);
}

void AgregarEste(SalidaBuffer& Salida, double Este, const SeparadoresRegionales& Separadores)
{
    AgregarMetros(Salida, Este, Separadores, &TextoEste);
}

void AgregarZona(SalidaBuffer& Salida, std::int16_t Zona)
{
    char* p = Salida.Reservar(6);
    if (Zona < 0) {
        *p++ = '-';
    }
    p = EscribirEntero(p, static_cast<std::uint64_t>(Zona < 0 ? -static_cast<int>(Zona) : Zona), false);
    Salida.Confirmar(p);
}

void AgregarDecimalFijo(SalidaBuffer& Salida, double Valor, int Decimales)
{
    const double escala = kPotenciasDiez[static_cast<std::size_t>(std::min(Decimales, 10))];
    const double y = Valor * escala;
    if (Decimales > 10 || !(std::fabs(y) < 0x1p52)) {
        // Beyond 2^52 (or not finite): the general conversion.
        constexpr std::size_t kMaximo = 400;
        char* const inicio = Salida.Reservar(kMaximo);
        const auto [fin, error] =
            std::to_chars(inicio, inicio + kMaximo, Valor, std::chars_format::fixed, Decimales);
        Salida.Confirmar(error == std::errc() ? fin : inicio);
        return;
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
    const std::uint64_t magnitud = static_cast<std::uint64_t>(std::fabs(entero));
    const std::uint64_t divisor = kPotenciasDiezEnteras[static_cast<std::size_t>(Decimales)];
    char* p = Salida.Reservar(2 + 16 + 1 + static_cast<std::size_t>(Decimales));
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
    Salida.Confirmar(p);
}

bool LeerDecimalCompleto(std::string_view Campo, double& Valor, bool& TienePunto)
{
    const char* p = Campo.data();
    const char* const fin = p + Campo.size();
    bool negativo = false;
    if (p != fin && (*p == '+' || *p == '-')) {
        negativo = *p == '-';
        ++p;
    }
    std::uint64_t entero = 0;
    int cifras = 0;
    int decimales = 0;
    TienePunto = false;
    for (; p != fin; ++p) {
        const unsigned digito = static_cast<unsigned>(*p) - '0';
        if (digito <= 9) {
            entero = entero * 10 + digito;
            ++cifras;
            decimales += TienePunto ? 1 : 0;
        } else if (*p == '.' && !TienePunto) {
            TienePunto = true;
        } else {
            return false;
        }
        if (cifras > 15) {
            break;
        }
    }
    if (cifras == 0) {
        return false;
    }
    if (p != fin) {
        // More than 15 digits: the general reading, whole field and no exponent.
        const LecturaNumero lectura = LeerNumeroInicial(Campo);
        if (lectura.Longitud != Campo.size() || Campo.find_first_of("eE") != std::string_view::npos) {
            return false;
        }
        TienePunto = Campo.find('.') != std::string_view::npos;
        Valor = lectura.Valor;
        return true;
    }
    const double magnitud =
        static_cast<double>(entero) / kPotenciasDiez[static_cast<std::size_t>(decimales)];
    Valor = negativo ? -magnitud : magnitud;
    return true;
}

}  // namespace kestrova
