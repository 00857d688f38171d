// The pieces that every reader of coordinate texts shares: quoting, the
// classes of characters, the fields of a text, the number lexer, the marks
// and the hemisphere words.
#include "LecturaComun.h"

#include "TextosNumericos.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <utility>

namespace kestrova {

namespace lectura {

namespace {

constexpr std::size_t kLongitudCita = 40;

}  // namespace

// «Texto», cut at a character boundary and marked with "…" when long.
std::string Cita(std::string_view texto)
{
    std::string cita = "\xC2\xAB";  // «
    if (texto.size() <= kLongitudCita) {
        cita += texto;
    } else {
        std::size_t corte = kLongitudCita;
        while (corte > 0 && (static_cast<unsigned char>(texto[corte]) & 0xC0) == 0x80) {
            --corte;
        }
        cita += texto.substr(0, corte);
        cita += "\xE2\x80\xA6";  // …
    }
    cita += "\xC2\xBB";  // »
    return cita;
}

LecturaCoordenada Rechazo(const ComprobacionEntrada& comprobacion)
{
    LecturaCoordenada lectura;
    lectura.Mensaje = TextoSinVentana(comprobacion.Mensaje);
    lectura.Motivo = comprobacion.Motivo;
    lectura.Parte = comprobacion.Parte;
    return lectura;
}

LecturaCoordenada Rechazo(std::string mensaje, bool porComa)
{
    return {false, std::move(mensaje), porComa ? PistaLectura::ComaDecimal : PistaLectura::Ninguna,
            MotivoRechazo::Lectura, ParteRechazada::Ninguna};
}

namespace {

// `texto` without its commas when they stand between thousands, as en-US
// writes them ("6,297,582.109" gives "6297582.109"); empty otherwise, and
// for one comma without a point after it ("345,093"), which may as well be
// a decimal comma.
std::string SinComasDeMiles(std::string_view texto)
{
    const std::size_t inicio = !texto.empty() && (texto[0] == '+' || texto[0] == '-') ? 1 : 0;
    const std::size_t punto = std::min(texto.find('.'), texto.size());
    std::string sinMiles(texto.substr(0, inicio));
    std::size_t grupo = 0;
    std::size_t comas = 0;
    bool primero = true;
    for (std::size_t i = inicio; i < punto; ++i) {
        if (texto[i] == ',') {
            if (grupo == 0 || grupo > 3 || (!primero && grupo != 3)) {
                return {};
            }
            primero = false;
            grupo = 0;
            ++comas;
            continue;
        }
        if (!EsDigito(texto[i])) {
            return {};
        }
        sinMiles += texto[i];
        ++grupo;
    }
    if (primero || grupo != 3 || (comas == 1 && punto == texto.size())) {
        return {};
    }
    for (std::size_t i = punto + 1; i < texto.size(); ++i) {
        if (!EsDigito(texto[i])) {
            return {};
        }
    }
    sinMiles += texto.substr(punto);
    return sinMiles;
}

}  // namespace

LecturaCoordenada RechazoNumero(std::string mensaje, bool porComa, SeparadorDecimal separador, std::string_view texto,
                                std::string_view notaComa)
{
    if (const std::string miles = separador == SeparadorDecimal::Punto ? PistaSinMiles(texto) : std::string();
        !miles.empty()) {
        // Not a decimal comma: thousands, which the point's numbers do not take.
        mensaje += miles;
        porComa = false;
    } else if (porComa) {
        mensaje += " (el separador decimal es el punto)";
    } else if (separador == SeparadorDecimal::Coma && texto.find('.') != std::string_view::npos) {
        mensaje += notaComa;
    }
    return Rechazo(std::move(mensaje), porComa);
}

LecturaCoordenada RechazoNoEntero(std::string mensaje, ParteRechazada parte)
{
    LecturaCoordenada rechazo = Rechazo(std::move(mensaje));
    rechazo.Motivo = MotivoRechazo::NoEsEntero;
    rechazo.Parte = parte;
    return rechazo;
}

LecturaCoordenada Aceptacion()
{
    return {true, {}, PistaLectura::Ninguna};
}

bool IgualSinMayusculas(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Minuscula(a[i]) != b[i]) {
            return false;
        }
    }
    return true;
}


Campos Partir(std::string_view texto)
{
    Campos campos;
    std::size_t i = 0;
    for (;;) {
        while (i < texto.size() && EsBlanco(texto[i])) {
            ++i;
        }
        if (i == texto.size()) {
            return campos;
        }
        const std::size_t comienzo = i;
        while (i < texto.size() && !EsBlanco(texto[i])) {
            ++i;
        }
        if (campos.Cuantos == Campos::kMaximo) {
            campos.Demasiados = true;
            return campos;
        }
        campos.Lista[campos.Cuantos++] = texto.substr(comienzo, i - comienzo);
    }
}

// The texts joined by single blanks, for a message.
std::string Unidos(std::span<const std::string_view> textos)
{
    std::string unido;
    for (const std::string_view texto : textos) {
        if (!unido.empty()) {
            unido += ' ';
        }
        unido += texto;
    }
    return unido;
}

// --- Numbers ---------------------------------------------------------------------

// A plain decimal at the start of `texto` (EscanearDecimal) that begins with
// a digit after its sign; `separadorDelante` lets the separator stand before
// the first digit (".5"). Longitud 0 when none begins there.
CifrasDecimal EscanearNumero(std::string_view texto, bool punto, bool coma, bool separadorDelante)
{
    std::size_t i = !texto.empty() && (texto[0] == '+' || texto[0] == '-') ? 1 : 0;
    const bool separador = i < texto.size() && ((punto && texto[i] == '.') || (coma && texto[i] == ','));
    i += separador && separadorDelante ? 1 : 0;
    if (i >= texto.size() || !EsDigito(texto[i])) {
        return {};
    }
    return EscanearDecimal(texto, punto ? '.' : ',', punto && coma ? ',' : '\0');
}

// Drops the "." between thousands of `texto` into `sinMiles` when they stand
// where they should: one to three digits, then groups of three, all before
// the decimal comma. False when a "." stands anywhere else.
bool QuitarMiles(std::string_view texto, std::string& sinMiles)
{
    const std::size_t coma = texto.find(',');
    const std::string_view entero = texto.substr(0, coma);
    const std::size_t inicio = entero.empty() || (entero[0] != '+' && entero[0] != '-') ? 0 : 1;
    std::size_t grupo = 0;
    bool primero = true;
    sinMiles.clear();
    if (inicio > 0) {
        sinMiles += entero[0];
    }
    for (std::size_t i = inicio; i < entero.size(); ++i) {
        if (entero[i] == '.') {
            if (grupo == 0 || grupo > 3 || (!primero && grupo != 3)) {
                return false;
            }
            primero = false;
            grupo = 0;
            continue;
        }
        sinMiles += entero[i];
        ++grupo;
    }
    if (!primero && grupo != 3) {
        return false;
    }
    if (coma != std::string_view::npos) {
        sinMiles += texto.substr(coma);
    }
    return true;
}

// The whole of `texto` as a plain decimal of at most kCifrasDecimalExacto
// digits ("-33.4521", "6297582.109") with `separador`: the common case of
// every file, read without the general reading's copies.
bool DecimalLlano(std::string_view texto, char separador, double& valor, bool& signo)
{
    const CifrasDecimal cifras = EscanearDecimal(texto, separador);
    signo = cifras.Signo;
    if (cifras.Longitud != texto.size() || cifras.Digitos == 0 || cifras.Digitos > kCifrasDecimalExacto) {
        return false;
    }
    valor = ValorDecimalExacto(cifras.Entero, cifras.Decimales, cifras.Negativo);
    return true;
}

char CaracterSeparador(SeparadorDecimal separador)
{
    return separador == SeparadorDecimal::Coma ? ',' : '.';
}

// The mark at the start of `texto` and its length in bytes; the double
// apostrophe is the seconds' mark.
std::pair<Unidad, std::size_t> MarcaEn(std::string_view texto)
{
    struct Marca {
        std::string_view Texto;
        Unidad Cual;
    };
    static constexpr std::array<Marca, 12> kMarcas{{
        {"''", Unidad::Segundos},
        {"\xE2\x80\xB2\xE2\x80\xB2", Unidad::Segundos},  // ′′
        {"\xE2\x80\x99\xE2\x80\x99", Unidad::Segundos},  // ’’
        {"\"", Unidad::Segundos},
        {"\xE2\x80\xB3", Unidad::Segundos},  // ″
        {"\xE2\x80\x9D", Unidad::Segundos},  // ”
        {"'", Unidad::Minutos},
        {"\xE2\x80\xB2", Unidad::Minutos},  // ′
        {"\xE2\x80\x99", Unidad::Minutos},  // ’
        {"\xC2\xB0", Unidad::Grados},       // °
        {"\xC2\xBA", Unidad::Grados},       // º
        {"\xCB\x9A", Unidad::Grados},       // ˚, the ring above that some fonts give for °
    }};
    // Every mark begins with one of these bytes; most characters a reader
    // asks about begin none.
    if (texto.empty()) {
        return {Unidad::Ninguna, 0};
    }
    switch (static_cast<unsigned char>(texto.front())) {
    case '\'':
    case '"':
    case 0xE2:
    case 0xC2:
    case 0xCB:
        break;
    default:
        return {Unidad::Ninguna, 0};
    }
    for (const Marca& marca : kMarcas) {
        if (marca.Texto.front() == texto.front() && texto.starts_with(marca.Texto)) {
            return {marca.Cual, marca.Texto.size()};
        }
    }
    return {Unidad::Ninguna, 0};
}

// A hemisphere word, whole: S, Sur, N, Norte, O, W, Oeste, E, Este, in any case.
Hemisferio HemisferioDe(std::string_view palabra)
{
    struct Palabra {
        std::string_view Texto;
        Hemisferio Cual;
    };
    static constexpr std::array<Palabra, 9> kPalabras{{
        {"s", Hemisferio::Sur},
        {"sur", Hemisferio::Sur},
        {"n", Hemisferio::Norte},
        {"norte", Hemisferio::Norte},
        {"o", Hemisferio::Oeste},
        {"w", Hemisferio::Oeste},
        {"oeste", Hemisferio::Oeste},
        {"e", Hemisferio::Este},
        {"este", Hemisferio::Este},
    }};
    for (const Palabra& p : kPalabras) {
        if (IgualSinMayusculas(palabra, p.Texto)) {
            return p.Cual;
        }
    }
    return Hemisferio::Ninguno;
}

}  // namespace lectura

using namespace lectura;

std::string PistaSinMiles(std::string_view Texto)
{
    const std::string sinMiles = SinComasDeMiles(Texto);
    return sinMiles.empty() ? std::string() : " (sin separador de miles: " + sinMiles + ")";
}

bool EmpiezaComoNumero(std::string_view Texto)
{
    std::size_t i = 0;
    if (i < Texto.size() && (Texto[i] == '+' || Texto[i] == '-')) {
        ++i;
    }
    if (i < Texto.size() && (Texto[i] == '.' || Texto[i] == ',')) {
        ++i;
    }
    return i < Texto.size() && EsDigito(Texto[i]);
}

bool LeerDecimal(std::string_view Texto, SeparadorDecimal Separador, bool Miles, double& Valor, bool& PorComa)
{
    PorComa = false;
    const bool coma = Separador == SeparadorDecimal::Coma;
    std::string sinMiles;
    std::string_view texto = Texto;
    if (coma && Miles && texto.find('.') != std::string_view::npos) {
        if (!QuitarMiles(texto, sinMiles)) {
            return false;
        }
        texto = sinMiles;
    }
    const CifrasDecimal cifras = EscanearNumero(texto, !coma, coma, true);
    if (cifras.Longitud == 0 || cifras.Longitud != texto.size()) {
        if (!coma && Texto.find(',') != std::string_view::npos) {
            double valor = 0.0;
            bool nada = false;
            PorComa = LeerDecimal(Texto, SeparadorDecimal::Coma, true, valor, nada);
        }
        return false;
    }
    Valor = ValorDecimal(cifras, texto);
    return true;
}

}  // namespace kestrova
