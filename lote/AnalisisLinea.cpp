// AnalisisLinea: the pipeline of one line of the batch tool: split into
// fields (one splitter, one set of separator rules), classified by its form,
// read, and handed on for the road of a point.
#include "AnalisisLinea.h"

#include "ClasesBytes.h"
#include "EnLinea.h"
#include "TextosNumericos.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace kestrova {

namespace {

using lineas::Clase;
using lineas::ClaseDe;

constexpr std::size_t kLongitudCita = 40;

void Rechazar(LineaAnalizada& resultado, std::string_view mensaje)
{
    resultado.Clase = ClaseLinea::Rechazada;
    resultado.Mensaje.assign(mensaje);
    resultado.Motivo = MotivoRechazo::Lectura;
    resultado.Parte = ParteRechazada::Ninguna;
    resultado.SinCampos = false;
}

void Rechazar(LineaAnalizada& resultado, const LecturaCoordenada& lectura)
{
    Rechazar(resultado, MensajeDeLectura(lectura));
    resultado.Motivo = lectura.Motivo;
    resultado.Parte = lectura.Parte;
}

// --- Split ----------------------------------------------------------------------

// A field that may be one of the six plain numbers: the plain decimal at its
// start (EscanearDecimal), and whether it is the whole field.
struct CampoNumerico {
    CifrasDecimal Cifras;
    bool Llano;  // the whole field, of 1 to kCifrasDecimalExacto digits
};

// The fields of a line: blanks and tabs around a field are padding, each ";"
// ends a field, and a ";" that ends the line (blanks aside) opens no other.
// Every field is counted; the first kMaximo are kept, the first seven with
// their plain decimal.
struct CamposLinea {
    static constexpr std::size_t kMaximo = 20;
    static constexpr std::size_t kNumericos = 7;
    std::array<std::string_view, kMaximo> Lista;
    std::array<CampoNumerico, kNumericos> Numericos;
    std::size_t Total = 0;
    bool Control = false;  // a control character in a field: a binary file

    std::size_t Cuantos() const { return std::min(Total, kMaximo); }
    bool Demasiados() const { return Total > kMaximo; }
    std::span<const std::string_view> Vista() const { return {Lista.data(), Cuantos()}; }
};

// False for a line that holds no point: blanks only, or a comment.
bool Partir(std::string_view linea, CamposLinea& campos)
{
    const std::size_t n = linea.size();
    std::size_t i = 0;
    while (i < n && ClaseDe(linea[i]) == Clase::Blanco) {
        ++i;
    }
    if (i == n || linea[i] == '#') {
        return false;
    }
    for (;;) {
        const std::size_t comienzo = i;
        CifrasDecimal cifras;
        if (campos.Total < CamposLinea::kNumericos) {
            cifras = EscanearDecimal(linea.substr(i), '.');
            i += cifras.Longitud;
        }
        const std::size_t finNumero = i;
        for (; i < n; ++i) {
            const Clase clase = ClaseDe(linea[i]);
            if (clase == Clase::Blanco || clase == Clase::PuntoYComa) {
                break;
            }
            campos.Control = campos.Control || clase == Clase::Control;
        }
        if (campos.Total < CamposLinea::kNumericos) {
            campos.Numericos[campos.Total] = {
                cifras, i == finNumero && cifras.Digitos > 0 && cifras.Digitos <= kCifrasDecimalExacto};
        }
        if (campos.Total < CamposLinea::kMaximo) {
            campos.Lista[campos.Total] = linea.substr(comienzo, i - comienzo);
        }
        ++campos.Total;
        while (i < n && ClaseDe(linea[i]) == Clase::Blanco) {
            ++i;
        }
        if (i == n) {
            break;
        }
        if (linea[i] == ';') {
            ++i;
            while (i < n && ClaseDe(linea[i]) == Clase::Blanco) {
                ++i;
            }
            if (i == n) {
                break;
            }
        }
    }
    return true;
}

// --- Six plain fields -------------------------------------------------------------

// The six numeric fields in the order they stand on the line.
enum class Forma { Entero, Decimal };

struct NombreCampo {
    std::string_view Nombre;
    Forma Tipo;
};

constexpr std::array<NombreCampo, 6> kCampos{{
    {"grados de la latitud", Forma::Entero},
    {"minutos de la latitud", Forma::Entero},
    {"segundos de la latitud", Forma::Decimal},
    {"grados de la longitud", Forma::Entero},
    {"minutos de la longitud", Forma::Entero},
    {"segundos de la longitud", Forma::Decimal},
}};

// "campo 3 (segundos de la latitud) " and then what is wrong with it.
void RechazarCampo(LineaAnalizada& resultado, std::size_t posicion, std::size_t indice, std::string_view falta,
                   std::string_view campo, std::string_view nota)
{
    std::string mensaje = "campo ";
    mensaje += std::to_string(posicion);
    mensaje += " (";
    mensaje += kCampos[indice].Nombre;
    mensaje += ") ";
    mensaje += falta;
    if (!campo.empty()) {
        mensaje += ": \xC2\xAB";  // «
        mensaje += CampoCitado(campo);
        mensaje += "\xC2\xBB";  // »
    }
    mensaje += nota;
    resultado.Clase = ClaseLinea::Rechazada;
    resultado.Mensaje = std::move(mensaje);
    resultado.Motivo = MotivoRechazo::Lectura;
}

bool Contiene(std::string_view texto, char c)
{
    return texto.find(c) != std::string_view::npos;
}

// The form of one numeric field: a whole plain decimal, and for degrees and
// minutes a whole number. Yields its value read as the window reads a box.
bool FormaValida(LineaAnalizada& resultado, std::string_view texto, const CampoNumerico& campo,
                 std::size_t posicion, std::size_t indice, double& valor)
{
    bool tienePunto = campo.Cifras.Separador;
    if (campo.Llano) {
        valor = ValorDecimalExacto(campo.Cifras.Entero, campo.Cifras.Decimales, campo.Cifras.Negativo);
    } else if (texto.empty()) {
        RechazarCampo(resultado, posicion, indice, "está vacío", texto, "");
        return false;
    } else if (!LeerDecimalCompleto(texto, valor, tienePunto)) {
        std::string_view nota;
        if (Contiene(texto, ',')) {
            nota = " (el separador decimal es el punto)";
        } else if (LeerNumeroInicial(texto).Longitud == texto.size()) {
            // A whole number that is not plain: it has an exponent.
            nota = " (no se admite la notación exponencial)";
        }
        RechazarCampo(resultado, posicion, indice, "no es un número", texto, nota);
        return false;
    }
    if (kCampos[indice].Tipo == Forma::Entero && tienePunto) {
        RechazarCampo(resultado, posicion, indice, "debe ser un número entero", texto, "");
        resultado.Motivo = MotivoRechazo::NoEsEntero;
        resultado.Parte = static_cast<ParteRechazada>(static_cast<int>(ParteRechazada::LatitudGrados) +
                                                      static_cast<int>(indice));
        return false;
    }
    return true;
}

// Six plain fields, or an identifier and six: true with the point read,
// false with the message of the first field at fault.
bool LeerSeisCampos(const CamposLinea& campos, LineaAnalizada& resultado)
{
    const std::size_t primero = campos.Total - 6;
    if (primero == 1) {
        resultado.TieneIdentificador = true;
        resultado.Identificador = campos.Lista[0];
    }
    resultado.Punto.Forma = FormaPunto::Sexagesimal;
    for (std::size_t k = 0; k < 6; ++k) {
        if (!FormaValida(resultado, campos.Lista[primero + k], campos.Numericos[primero + k], primero + k + 1, k,
                         resultado.Punto.Sexagesimal[k])) {
            return false;
        }
    }
    resultado.Clase = ClaseLinea::Punto;
    return true;
}

void RechazarCuenta(LineaAnalizada& resultado, std::size_t cuenta)
{
    std::string mensaje = "la línea tiene ";
    mensaje += std::to_string(cuenta);
    mensaje += cuenta == 1 ? " campo" : " campos";
    mensaje +=
        "; se esperan 6 (grados, minutos y segundos de la latitud y de la longitud) o 7 con un identificador "
        "delante";
    Rechazar(resultado, mensaje);
    resultado.SinCampos = true;
}

// --- The plain line in one pass ---------------------------------------------------------

// The commonest lines, plain numbers only (six, or an identifier and six, of
// degrees, minutes and seconds; two negative decimal degrees; a zone, a
// northing and an easting), split and read
// in one pass over their bytes straight into the point, with nothing
// allocated: the outcome that the split and the readings above give such a
// line. Any other line (a comment, an empty field, a mark or a letter, a
// number that is not plain or has more than kCifrasDecimalExacto digits, a
// control character, degrees or minutes with a point) takes the general road.

// The fields of a plain line: up to seven, the first of them perhaps an
// identifier, every other a plain number with "." (EscanearDecimal's, the
// whole field), its value with its sign (a "-0" negative).
struct LineaLlana {
    static constexpr std::size_t kMaximo = 7;
    std::array<double, kMaximo> Valores;
    // A decimal point in each field, the last field's in the lowest bit
    // (so that a field's bit counts from the end of the line).
    // PartirLlana sets every member of a line that it splits, and nothing
    // is read of one that it does not.
    unsigned ConPunto;
    std::string_view Primero;
    bool PrimeroLlano;
    std::size_t Total;
};

KESTROVA_EN_LINEA bool EsBlanco(char c)
{
    return c == ' ' || c == '\t';
}

// The digits at `p`, `p` past them, into `valor` (valor * 10 + each).
// Beyond 19 digits `valor` wraps, which no plain number is. `Terminada`: the
// byte at `fin` may be read and is no part of a number (LineaTerminada), so
// that it ends the digits without a comparison with `fin` each.
//
// Terminated, two digits a turn: a digit at `p` is not the byte at `fin`, so
// the byte after it may be read too; valor * 100 + (d0 * 10 + d1) is
// (valor * 10 + d0) * 10 + d1, wrapping or not.
template <bool Terminada>
KESTROVA_EN_LINEA void TomarCifras(const char*& p, const char* fin, std::uint64_t& valor)
{
    if constexpr (Terminada) {
        for (;;) {
            const unsigned d0 = static_cast<unsigned>(static_cast<unsigned char>(p[0])) - '0';
            if (d0 > 9) {
                return;
            }
            const unsigned d1 = static_cast<unsigned>(static_cast<unsigned char>(p[1])) - '0';
            if (d1 > 9) {
                valor = valor * 10 + d0;
                ++p;
                return;
            }
            valor = valor * 100 + (d0 * 10 + d1);
            p += 2;
        }
    } else {
        for (; p != fin; ++p) {
            const unsigned digito = static_cast<unsigned>(static_cast<unsigned char>(*p)) - '0';
            if (digito > 9) {
                break;
            }
            valor = valor * 10 + digito;
        }
    }
}

// NumeroLlano's digits, from `p` at the first (a digit, or a point with a
// digit after it) to the number's end, with the sign before them.
template <bool Terminada>
KESTROVA_EN_LINEA bool CifrasLlanas(const char*& p, const char* fin, bool negativo, double& valor, bool& punto,
                                    std::size_t& digitos)
{
    const char* const cifras = p;
    std::uint64_t entero = 0;
    TomarCifras<Terminada>(p, fin, entero);
    if ((!Terminada && p == fin) || *p != '.') {
        punto = false;
        if (p - cifras > kCifrasDecimalExacto) {
            digitos = static_cast<std::size_t>(p - cifras);
            return false;
        }
        valor = ValorDecimalExacto(entero, 0, negativo);
        return true;
    }
    punto = true;
    const char* const fraccion = ++p;
    TomarCifras<Terminada>(p, fin, entero);
    if (p - cifras - 1 > kCifrasDecimalExacto) {
        digitos = static_cast<std::size_t>(p - cifras) - 1;
        return false;
    }
    valor = ValorDecimalExacto(entero, static_cast<int>(p - fraccion), negativo);
    return true;
}

KESTROVA_EN_LINEA bool EsCifra(char c)
{
    return static_cast<unsigned>(static_cast<unsigned char>(c)) - '0' <= 9;
}

// A plain number at `p`: an optional sign, digits with at most one point,
// 1 to kCifrasDecimalExacto digits. True with its value, `p` past it (where
// the field should end: TrasCampo tells) and `punto` telling whether it has
// one; false for any other start of a field, with `p` within it (past no
// blank, ";" or control character) and `digitos` the digits it begins with,
// which tell a name from a number that is not plain.
template <bool Terminada>
KESTROVA_EN_LINEA bool NumeroLlanoGeneral(const char*& p, const char* fin, double& valor, bool& punto,
                                          std::size_t& digitos)
{
    bool negativo = false;
    if ((Terminada || p != fin) && (*p == '-' || *p == '+')) {
        negativo = *p == '-';
        ++p;
    }
    // A digit, before the point or right after it (".5"); a terminated
    // line's point is no line end, so the byte after it can be read.
    const bool cifra = (Terminada || p != fin) &&
                       (EsCifra(*p) || (*p == '.' && (Terminada || p + 1 != fin) && EsCifra(p[1])));
    if (!cifra) {
        digitos = 0;
        return false;
    }
    return CifrasLlanas<Terminada>(p, fin, negativo, valor, punto, digitos);
}

// NumeroLlanoGeneral, with the few instructions of the commonest start of
// a field of the line's form first: a digit, or with `Negativos` (decimal
// degrees, south and west) a "-" and a digit.
template <bool Terminada, bool Negativos>
KESTROVA_EN_LINEA bool NumeroLlano(const char*& p, const char* fin, double& valor, bool& punto,
                                   std::size_t& digitos)
{
    if constexpr (Negativos) {
        if ((Terminada || (p != fin && p + 1 != fin)) && *p == '-' && EsCifra(p[1])) [[likely]] {
            ++p;
            return CifrasLlanas<Terminada>(p, fin, true, valor, punto, digitos);
        }
    } else {
        if ((Terminada || p != fin) && EsCifra(*p)) [[likely]] {
            return CifrasLlanas<Terminada>(p, fin, false, valor, punto, digitos);
        }
    }
    return NumeroLlanoGeneral<Terminada>(p, fin, valor, punto, digitos);
}

// What comes where a field should end.
enum class Tras {
    Fin,    // the end of the line
    Campo,  // blanks or a ";", and another field, where `p` now stands
    Otro,   // anything else: the field goes on, and is no plain number
};

// From where a field's number or name stops, past the blanks, a ";" and the
// blanks after it that end it.
KESTROVA_EN_LINEA Tras TrasCampo(const char*& p, const char* fin)
{
    if (p == fin) {
        return Tras::Fin;
    }
    const char c = *p;
    // The commonest: one blank, then the next field.
    if (c == ' ' && p + 1 != fin && static_cast<unsigned char>(p[1]) > ' ' && p[1] != ';') {
        ++p;
        return Tras::Campo;
    }
    if (!EsBlanco(c) && c != ';') {
        return Tras::Otro;
    }
    while (p != fin && EsBlanco(*p)) {
        ++p;
    }
    if (p != fin && *p == ';') {
        ++p;
        while (p != fin && EsBlanco(*p)) {
            ++p;
        }
    }
    return p != fin ? Tras::Campo : Tras::Fin;
}

// False for a line that is not such fields. `Negativos`: the line's numbers
// are mostly negative (NumeroLlano).
template <bool Terminada, bool Negativos>
KESTROVA_EN_LINEA bool PartirLlana(std::string_view linea, LineaLlana& llana)
{
    const char* p = linea.data();
    const char* const fin = p + linea.size();
    // The commonest: no padding before the first field.
    if (p == fin || static_cast<unsigned char>(*p) <= ' ') {
        while (p != fin && EsBlanco(*p)) {
            ++p;
        }
        if (p == fin) {
            return false;
        }
    }
    if (*p == '#') {
        return false;
    }
    // The first field may be a name ("P-1", "Cerro") rather than a number;
    // one that begins with digits ("33°27'", "1,5") is left to the general
    // road at once.
    const char* const comienzo = p;
    std::size_t digitos = 0;
    bool punto = false;
    llana.PrimeroLlano = true;
    if (!NumeroLlano<Terminada, Negativos>(p, fin, llana.Valores[0], punto, digitos)) {
        if (digitos > 0) {
            return false;
        }
        for (; p != fin && !EsBlanco(*p) && *p != ';'; ++p) {
            if (lineas::ClaseDe(*p) == Clase::Control) {
                return false;
            }
        }
        if (p == comienzo) {
            return false;
        }
        llana.PrimeroLlano = false;
        punto = false;
    }
    llana.Primero = std::string_view(comienzo, static_cast<std::size_t>(p - comienzo));
    unsigned puntos = punto ? 1U : 0U;
    std::size_t total = 1;
    while (p != fin) {
        // The commonest: one blank, and the next field's number at once;
        // more padding is found when no number stands after the blank.
        if (*p == ' ') {
            ++p;
        } else {
            const Tras tras = TrasCampo(p, fin);
            if (tras == Tras::Otro) {
                return false;
            }
            if (tras == Tras::Fin) {
                break;
            }
        }
        // Past one blank alone after the field, where more padding may
        // stand: past it, once.
        const auto trasUnBlanco = [&p] { return p[-1] == ' ' && !EsBlanco(p[-2]) && p[-2] != ';'; };
        if (total == LineaLlana::kMaximo) {
            // Seven fields: only padding may follow.
            if (!trasUnBlanco() || TrasCampo(p, fin) != Tras::Fin) {
                return false;
            }
            break;
        }
        if (!NumeroLlano<Terminada, Negativos>(p, fin, llana.Valores[total], punto, digitos)) {
            // Where the number did not begin (`p` where it stood).
            if (!trasUnBlanco()) {
                return false;
            }
            const Tras tras = TrasCampo(p, fin);
            if (tras == Tras::Fin) {
                break;
            }
            if (tras == Tras::Otro ||
                !NumeroLlano<Terminada, Negativos>(p, fin, llana.Valores[total], punto, digitos)) {
                return false;
            }
        }
        puntos = puntos * 2 + (punto ? 1U : 0U);
        ++total;
    }
    llana.ConPunto = puntos;
    llana.Total = total;
    return true;
}

// Six plain fields, or an identifier and six.
KESTROVA_EN_LINEA bool LeerSexagesimalLlana(const LineaLlana& llana, LineaAnalizada& resultado)
{
    if (llana.Total != 7 && !(llana.Total == 6 && llana.PrimeroLlano)) {
        return false;
    }
    const std::size_t desde = llana.Total - 6;
    // Degrees and minutes whole: with a point, the six-field reading's refusal.
    if ((llana.ConPunto & 0b110110U) != 0) {
        return false;
    }
    if (desde == 1) {
        resultado.TieneIdentificador = true;
        resultado.Identificador = llana.Primero;
    }
    resultado.Punto.Forma = FormaPunto::Sexagesimal;
    std::copy_n(llana.Valores.begin() + static_cast<std::ptrdiff_t>(desde), 6, resultado.Punto.Sexagesimal.begin());
    resultado.Clase = ClaseLinea::Punto;
    return true;
}

// Two negative decimal degrees with the decimal point, south and west: the
// latitude and the longitude.
KESTROVA_EN_LINEA bool LeerGradosLlanos(const LineaLlana& llana, const LecturaEntrada& entrada,
                                        LineaAnalizada& resultado)
{
    if (entrada.Separador != SeparadorDecimal::Punto || llana.Total != 2 || !llana.PrimeroLlano ||
        !std::signbit(llana.Valores[0]) || !std::signbit(llana.Valores[1])) {
        return false;
    }
    resultado.Punto.Forma = FormaPunto::GradosDecimales;
    resultado.Punto.Latitud = -llana.Valores[0];
    resultado.Punto.Longitud = -llana.Valores[1];
    resultado.Clase = ClaseLinea::Punto;
    return true;
}

// A zone of digits alone and two metres with the decimal point, that the
// grid reading takes as they stand (the zone from 1 to 60, a northing and an
// easting that ComprobarCuadricula accepts).
KESTROVA_EN_LINEA bool LeerCuadriculaLlana(const LineaLlana& llana, const LecturaEntrada& entrada,
                                           LineaAnalizada& resultado)
{
    if (entrada.Separador != SeparadorDecimal::Punto || llana.Total != 3 || !llana.PrimeroLlano ||
        llana.Primero.front() == '-' || llana.Primero.front() == '+' || (llana.ConPunto & 0b100U) != 0 ||
        !(llana.Valores[0] >= 1.0 && llana.Valores[0] <= 60.0)) {
        return false;
    }
    const double norte = entrada.EsteNorte ? llana.Valores[2] : llana.Valores[1];
    const double este = entrada.EsteNorte ? llana.Valores[1] : llana.Valores[2];
    // The grid reading's check, without the words of a refusal, which the
    // general road gives.
    if (!CuadriculaAdmitida(norte, este)) {
        return false;
    }
    resultado.Punto.Forma = FormaPunto::Cuadricula;
    resultado.Punto.Zona = llana.Valores[0];
    resultado.Punto.Norte = norte;
    resultado.Punto.Este = este;
    resultado.Punto.BandaLatitud = 0;
    resultado.Clase = ClaseLinea::Punto;
    return true;
}

// --- Marked coordinates, decimal degrees, grid --------------------------------------

void Identificar(LineaAnalizada& resultado, std::string_view identificador)
{
    resultado.TieneIdentificador = true;
    resultado.Identificador = identificador;
}

// A reading of the point in the fields after the identifier, if any, into
// `resultado`; returns the outcome without touching the line's class.
using Lectura = LecturaCoordenada (*)(std::span<const std::string_view>, const LecturaEntrada&, LineaAnalizada&);

// The identifier rule of every form: a first field that does not begin as a
// number is the identifier; one that does is the identifier only when the
// rest holds a point and the whole line does not. The message of a refused
// line is that of the reading the rule chose.
void LeerConIdentificador(const CamposLinea& campos, const LecturaEntrada& entrada, Lectura leer,
                          LineaAnalizada& resultado)
{
    const std::span<const std::string_view> todos = campos.Vista();
    LecturaCoordenada lectura;
    if (!EmpiezaComoNumero(todos[0])) {
        Identificar(resultado, todos[0]);
        lectura = leer(todos.subspan(1), entrada, resultado);
    } else {
        lectura = leer(todos, entrada, resultado);
        if (!lectura.Aceptada && todos.size() > 1) {
            const LecturaCoordenada resto = leer(todos.subspan(1), entrada, resultado);
            if (resto.Aceptada) {
                Identificar(resultado, todos[0]);
                lectura = resto;
            }
        }
    }
    if (lectura.Aceptada) {
        resultado.Clase = ClaseLinea::Punto;
    } else {
        Rechazar(resultado, lectura);
    }
}

LecturaCoordenada LeerSexagesimal(std::span<const std::string_view> campos, const LecturaEntrada&,
                                  LineaAnalizada& resultado)
{
    PosicionLeida posicion;
    LecturaCoordenada lectura = LeerPosicionSexagesimal(campos, posicion);
    if (!lectura.Aceptada) {
        return lectura;
    }
    resultado.Punto = PuntoDe(posicion.Latitud, posicion.Longitud);
    return lectura;
}

LecturaCoordenada LeerDecimales(std::span<const std::string_view> campos, const LecturaEntrada& entrada,
                                LineaAnalizada& resultado)
{
    resultado.Punto.Forma = FormaPunto::GradosDecimales;
    return LeerPosicionDecimal(campos, entrada.Separador, resultado.Punto.Latitud, resultado.Punto.Longitud);
}

LecturaCoordenada LeerCuadricula(std::span<const std::string_view> campos, const LecturaEntrada& entrada,
                                 LineaAnalizada& resultado)
{
    CuadriculaLeida cuadricula;
    const LecturaCoordenada lectura = LeerPosicionUtm(campos, entrada.Separador, entrada.EsteNorte, cuadricula);
    if (lectura.Aceptada) {
        resultado.Punto = PuntoLeido::DeCuadricula(cuadricula.Zona, cuadricula.Norte, cuadricula.Este);
    }
    return lectura;
}

bool ContieneComa(std::span<const std::string_view> campos)
{
    for (const std::string_view campo : campos) {
        if (campo.find(',') != std::string_view::npos) {
            return true;
        }
    }
    return false;
}


// A line that is not six plain numbers read as marked coordinates (or bare
// numbers with the decimal comma): true when the line's outcome is set,
// false to leave it to the six-field reading (the first field, when no
// number, may have been taken for the identifier).
bool OtraFormaSexagesimal(const CamposLinea& campos, const LecturaEntrada& Entrada, LineaAnalizada& Resultado)
{
    if (campos.Demasiados()) {
        return false;
    }
    const std::span<const std::string_view> todos = campos.Vista();
    const std::span<const std::string_view> resto = todos.subspan(1);
    // Marks or hemisphere letters where the point should be; with the
    // decimal comma, bare numbers too.
    const auto esOtraForma = [&Entrada](std::span<const std::string_view> parte) {
        return TieneMarcasSexagesimales(parte) || (Entrada.Separador == SeparadorDecimal::Coma && ContieneComa(parte));
    };
    const auto aceptar = [&Resultado](const LecturaCoordenada& lectura) {
        if (lectura.Aceptada) {
            Resultado.Clase = ClaseLinea::Punto;
        } else {
            Rechazar(Resultado, lectura);
        }
        return true;
    };
    const bool identificador = !EmpiezaComoNumero(todos[0]);
    // A first field that is a hemisphere letter may lead the latitude
    // ("S 33 27 08 O 70 40"); one that is a number may be the identifier
    // ("7 33°27'S 70°40'W").
    const bool letraDelante = identificador && std::all_of(todos[0].begin(), todos[0].end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    }) && TieneMarcasSexagesimales(todos.first(1));
    LecturaCoordenada lectura;
    if ((!identificador || letraDelante) && esOtraForma(todos)) {
        ReiniciarLinea(Resultado);
        lectura = LeerSexagesimal(todos, Entrada, Resultado);
        if (lectura.Aceptada || !identificador) {
            if (!lectura.Aceptada && esOtraForma(resto)) {
                const LecturaCoordenada sinPrimero = LeerSexagesimal(resto, Entrada, Resultado);
                if (sinPrimero.Aceptada) {
                    Identificar(Resultado, todos[0]);
                    return aceptar(sinPrimero);
                }
            }
            return aceptar(lectura);
        }
    }
    if (identificador && esOtraForma(resto)) {
        ReiniciarLinea(Resultado);
        Identificar(Resultado, todos[0]);
        return aceptar(LeerSexagesimal(resto, Entrada, Resultado));
    }
    if (!identificador || todos[0].empty()) {
        return false;
    }
    // Not a point of another form: the first field names it, and the count
    // of the rest says what is missing.
    Identificar(Resultado, todos[0]);
    if (campos.Total == 6) {
        Rechazar(Resultado, "tras el identificador \xC2\xAB" + CampoCitado(todos[0]) +
                                "\xC2\xBB hay 5 campos; se esperan 6 (grados, minutos y segundos de la latitud y de "
                                "la longitud)");
        return true;
    }
    return false;
}

// A line in the default form: six plain fields, or marked coordinates.
void LeerLineaSexagesimal(const CamposLinea& campos, const LecturaEntrada& entrada, LineaAnalizada& resultado)
{
    if (campos.Total == 6 || campos.Total == 7) {
        // Not six plain fields nor a marked point: the six fields' message,
        // even where the marked reading began ("S 33 27 x 70 40 0").
        if (!LeerSeisCampos(campos, resultado) && !OtraFormaSexagesimal(campos, entrada, resultado) &&
            resultado.Clase != ClaseLinea::Rechazada) {
            ReiniciarLinea(resultado);
            LeerSeisCampos(campos, resultado);
        }
        return;
    }
    if (!OtraFormaSexagesimal(campos, entrada, resultado)) {
        RechazarCuenta(resultado, campos.Total);
    }
}

// Any line, split, classified and read field by field, into `resultado`
// as ReiniciarLinea leaves it. Kept apart from the plain line's few
// instructions, which it would otherwise burden with its registers.
KESTROVA_APARTE void AnalizarLineaGeneral(std::string_view Linea, LineaAnalizada& Resultado,
                                          const LecturaEntrada& Entrada)
{
    CamposLinea campos;
    if (!Partir(Linea, campos)) {
        return;
    }
    if (campos.Control) {
        Rechazar(Resultado, kMensajeControl);
        return;
    }
    if (Entrada.Forma == FormaEntrada::Gms) {
        LeerLineaSexagesimal(campos, Entrada, Resultado);
        return;
    }
    if (campos.Demasiados()) {
        Rechazar(Resultado, "la línea tiene más de " + std::to_string(CamposLinea::kMaximo) + " campos");
        return;
    }
    LeerConIdentificador(campos, Entrada, Entrada.Forma == FormaEntrada::Gd ? LeerDecimales : LeerCuadricula,
                         Resultado);
}

}  // namespace

void ReiniciarLinea(LineaAnalizada& Resultado)
{
    Resultado.Clase = ClaseLinea::SinPunto;
    Resultado.Punto.Forma = FormaPunto::Sexagesimal;
    Resultado.TieneIdentificador = false;
    Resultado.Identificador = {};
    Resultado.Mensaje.clear();
    Resultado.Motivo = MotivoRechazo::Ninguno;
    Resultado.SinCampos = false;
}

std::string CampoCitado(std::string_view Campo)
{
    if (Campo.size() <= kLongitudCita) {
        return std::string(Campo);
    }
    // Back up over UTF-8 continuation bytes so that no character is cut.
    std::size_t corte = kLongitudCita;
    while (corte > 0 && (static_cast<unsigned char>(Campo[corte]) & 0xC0) == 0x80) {
        --corte;
    }
    std::string cita(Campo.substr(0, corte));
    cita += "\xE2\x80\xA6";  // …
    return cita;
}

std::string MensajeDeLectura(const LecturaCoordenada& Lectura)
{
    switch (Lectura.Pista) {
    case PistaLectura::ComaDecimal:
        return Lectura.Mensaje + PistaComaDecimal("--coma-decimal");
    case PistaLectura::Intercambiados:
        return Lectura.Mensaje + std::string(kPistaOrdenEsteNorte);
    case PistaLectura::Ninguna:
        break;
    }
    return Lectura.Mensaje;
}

namespace {

template <bool Terminada>
KESTROVA_EN_LINEA void AnalizarLineaCon(std::string_view Linea, LineaAnalizada& Resultado,
                                        const LecturaEntrada& Entrada)
{
    ReiniciarLinea(Resultado);
    LineaLlana llana;
    if (Entrada.Forma == FormaEntrada::Gd ? PartirLlana<Terminada, true>(Linea, llana)
                                          : PartirLlana<Terminada, false>(Linea, llana)) {
        const bool leida = Entrada.Forma == FormaEntrada::Gms  ? LeerSexagesimalLlana(llana, Resultado)
                           : Entrada.Forma == FormaEntrada::Gd ? LeerGradosLlanos(llana, Entrada, Resultado)
                                                               : LeerCuadriculaLlana(llana, Entrada, Resultado);
        if (leida) {
            return;
        }
    }
    AnalizarLineaGeneral(Linea, Resultado, Entrada);
}

}  // namespace

void AnalizarLinea(std::string_view Linea, LineaAnalizada& Resultado, const LecturaEntrada& Entrada)
{
    AnalizarLineaCon<false>(Linea, Resultado, Entrada);
}

void AnalizarLinea(LineaTerminada Linea, LineaAnalizada& Resultado, const LecturaEntrada& Entrada)
{
    AnalizarLineaCon<true>(Linea.Texto, Resultado, Entrada);
}

void AnalizarLineaSinAtajo(std::string_view Linea, LineaAnalizada& Resultado, const LecturaEntrada& Entrada)
{
    ReiniciarLinea(Resultado);
    AnalizarLineaGeneral(Linea, Resultado, Entrada);
}

}  // namespace kestrova
