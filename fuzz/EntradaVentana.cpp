// Fuzz target of the window's coordinate entry: the keystroke filter, the
// reading of a box, the rewrite of a seconds box and the range checks, on
// typed keys and on arbitrary text (a paste). Beyond crashes and sanitizer
// reports it checks the properties the window relies on:
// - Numerico lets through exactly the digits and backspace, and in a seconds
//   box "." and "," (rewritten to "."), changing no other key;
// - LeerNumeroInicial takes a prefix that reads again to itself, the value
//   being the correctly rounded one (the C library's strtod as the
//   reference), an infinity beyond the double range and 0 below it;
// - LeerDecimalCompleto takes exactly the plain decimals, as LeerNumero reads
//   them;
// - LeerGradosMinutos is the nearest 16-bit whole number, halves to even, and
//   throws exactly outside that range; LeerSegundos is the nearest float;
// - the rewrite of a seconds box reads back to the same float, an infinity
//   to an infinity, and for any text that can be typed into the box it is a
//   plain decimal that reads as the typed text does;
// - a value that ComprobarEntrada accepts lies within its box's range, and
//   one within the range is accepted.
//
// Byte 0 chooses the coordinate (bit 0), the box (bits 1 and 2: degrees,
// minutes, seconds, or an index from byte 1 that is none of them) and
// whether the rest of the input is typed keys, two bytes each, or the text
// of the box (bit 3). The first four bytes of the rest are also a float, to
// rewrite whatever its bits.
#include "ComprobacionEntrada.h"
#include "Conversiones.h"
#include "ErrorCalculo.h"
#include "TeclasCuadros.h"
#include "TextosNumericos.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

namespace {

using namespace kestrova;

void Exigir(bool condicion)
{
    if (!condicion) {
        std::abort();
    }
}

// The keys through the filter into a box of `longitud` characters at most,
// as the window's box receives them; backspace removes the last one.
std::string Teclear(std::int16_t index, std::string_view teclas, std::size_t longitud)
{
    std::string texto;
    for (std::size_t i = 0; i + 1 < teclas.size(); i += 2) {
        const auto alta = static_cast<unsigned char>(teclas[i]);
        const auto baja = static_cast<unsigned char>(teclas[i + 1]);
        // Mostly the keys of a keyboard, sometimes any 16-bit code.
        const std::int16_t original = (alta & 0x80) != 0 ? static_cast<std::int16_t>((alta << 8) | baja)
                                                           : static_cast<std::int16_t>(baja);
        std::int16_t tecla = original;
        const bool pasa = Numerico(index, tecla);
        const bool digito = original >= '0' && original <= '9';
        const bool separador = original == '.' || original == ',';
        const bool segundos = index != 0 && index != 1;
        Exigir(pasa == (digito || original == 8 || (segundos && separador)));
        Exigir(tecla == (segundos && original == ',' ? '.' : original));
        if (!pasa) {
            continue;
        }
        if (tecla == 8) {
            if (!texto.empty()) {
                texto.pop_back();
            }
        } else if (texto.size() < longitud) {
            texto += static_cast<char>(tecla);
        }
    }
    return texto;
}

void ComprobarLectura(std::string_view texto)
{
    const LecturaNumero lectura = LeerNumeroInicial(texto);
    Exigir(lectura.Longitud <= texto.size());
    Exigir(!std::isnan(lectura.Valor));
    const double valor = LeerNumero(texto);
    Exigir(std::memcmp(&valor, &lectura.Valor, sizeof valor) == 0);
    if (lectura.Longitud == 0) {
        Exigir(lectura.Valor == 0.0 && !std::signbit(lectura.Valor));
        return;
    }
    // The prefix read is a number on its own, read again the same.
    const std::string prefijo(texto.substr(0, lectura.Longitud));
    const LecturaNumero otra = LeerNumeroInicial(prefijo);
    Exigir(otra.Longitud == prefijo.size() && std::memcmp(&otra.Valor, &lectura.Valor, sizeof valor) == 0);
    // The prefix is digits, a point, a sign and an exponent only, which
    // strtod reads in the "C" locale; below the normal range it may keep a
    // subnormal that the reading gives as 0.
    Exigir(prefijo.find_first_not_of("0123456789.+-eE") == std::string::npos);
    const double referencia = std::strtod(prefijo.c_str(), nullptr);
    if (std::fabs(referencia) >= DBL_MIN || referencia == 0.0) {
        Exigir(lectura.Valor == referencia);
    } else {
        Exigir(lectura.Valor == referencia || lectura.Valor == 0.0);
    }
    Exigir(std::signbit(lectura.Valor) == (prefijo[0] == '-'));
}

// A whole field read by the batch tool: exactly a plain decimal.
void ComprobarCampo(std::string_view texto)
{
    double valor = 0.0;
    bool tienePunto = false;
    const bool completo = LeerDecimalCompleto(texto, valor, tienePunto);
    const std::size_t signo = !texto.empty() && (texto[0] == '+' || texto[0] == '-') ? 1 : 0;
    const std::string_view cuerpo = texto.substr(signo);
    const bool llano = cuerpo.find_first_not_of("0123456789.") == std::string_view::npos &&
                       cuerpo.find_first_of("0123456789") != std::string_view::npos &&
                       std::count(cuerpo.begin(), cuerpo.end(), '.') <= 1;
    Exigir(completo == llano);
    if (completo) {
        Exigir(valor == LeerNumero(texto) && tienePunto == (cuerpo.find('.') != std::string_view::npos));
    }
}

void ComprobarGradosMinutos(std::string_view texto)
{
    const double valor = LeerNumero(texto);
    const double entero = std::nearbyint(valor);
    const bool cabe = entero >= -32768.0 && entero <= 32767.0;
    try {
        const std::int16_t leido = LeerGradosMinutos(texto);
        Exigir(cabe && leido == entero);
    } catch (const ErrorCalculo&) {
        Exigir(!cabe);
    }
}

// The nearest float to `valor`, beyond the largest one an infinity from the
// midpoint on (a tie goes to the even neighbour, the infinity).
float FloatMasCercano(double valor)
{
    const double magnitud = std::fabs(valor);
    if (magnitud <= static_cast<double>(FLT_MAX)) {
        return static_cast<float>(valor);
    }
    const float limite = magnitud >= static_cast<double>(FLT_MAX) + 0x1p103 ? std::numeric_limits<float>::infinity()
                                                                            : FLT_MAX;
    return valor < 0 ? -limite : limite;
}

void ComprobarReescritura(float segundos)
{
    const std::string texto = TextoSegundosEntrada(segundos);
    Exigir(!texto.empty() && texto.find_first_not_of("-0123456789.E") == std::string::npos);
    const float leido = LeerSegundos(texto);
    if (std::isnan(segundos)) {
        Exigir(std::isinf(leido));
    } else if (std::isinf(segundos)) {
        Exigir(leido == segundos);
    } else {
        Exigir(leido == segundos);
        // Rewriting again changes nothing.
        Exigir(TextoSegundosEntrada(leido) == texto);
    }
}

void ComprobarRango(Coordenada cual, std::int16_t index, double valor)
{
    const ComprobacionEntrada comprobacion = ComprobarEntrada(cual, index, valor);
    const double entero = std::nearbyint(valor);
    bool enRango = true;
    std::string_view mensaje;
    switch (index) {
    case 0: {
        const RangoGrados grados = cual == Coordenada::Latitud ? RangoGrados{17, 60} : RangoGrados{66, 75};
        enRango = entero >= grados.Minimo && entero <= grados.Maximo;
        mensaje = cual == Coordenada::Latitud ? kMensajeLatitud : kMensajeLongitud;
        break;
    }
    case 1:
        enRango = entero >= 0 && entero <= 59;
        mensaje = kMensajeMinutos;
        break;
    case 2: {
        const float segundos = FloatMasCercano(valor);
        enRango = segundos >= 0.0f && segundos < 60.0f;
        mensaje = kMensajeSegundos;
        break;
    }
    default:
        break;
    }
    Exigir(comprobacion.Aceptado == enRango);
    Exigir(comprobacion.Aceptado ? comprobacion.Mensaje.empty() : comprobacion.Mensaje == mensaje);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tamano)
{
    if (tamano < 2) {
        return 0;
    }
    const Coordenada cual = (datos[0] & 1) != 0 ? Coordenada::Longitud : Coordenada::Latitud;
    const int caja = (datos[0] >> 1) & 3;
    const std::int16_t index = caja < 3 ? static_cast<std::int16_t>(caja)
                                        : static_cast<std::int16_t>(static_cast<std::int8_t>(datos[1]));
    const bool tecleado = (datos[0] & 8) != 0;
    const std::string_view resto(reinterpret_cast<const char*>(datos) + 2, tamano - 2);

    if (resto.size() >= sizeof(float)) {
        float bits = 0.0f;
        std::memcpy(&bits, resto.data(), sizeof bits);
        ComprobarReescritura(bits);
    }
    const std::string texto = tecleado ? Teclear(index, resto, index == 0 || index == 1 ? 2 : 5) : std::string(resto);
    ComprobarLectura(texto);
    ComprobarCampo(texto);
    ComprobarGradosMinutos(texto);
    const double valor = LeerNumero(texto);
    const float segundos = LeerSegundos(texto);
    Exigir(segundos == FloatMasCercano(valor));
    ComprobarReescritura(segundos);
    ComprobarRango(cual, index, valor);
    if (tecleado) {
        if (index == 0 || index == 1) {
            // Two digits at most: a whole number from 0 to 99.
            Exigir(valor >= 0.0 && valor <= 99.0 && valor == std::nearbyint(valor));
        } else {
            // What five typed characters give: the rewrite is plain and reads
            // as the typed text reads.
            const std::string reescrito = TextoSegundosEntrada(segundos);
            Exigir(reescrito.find('E') == std::string::npos && LeerNumero(reescrito) == valor);
        }
    }
    return 0;
}
