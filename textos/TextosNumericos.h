// Reading and writing the numbers of the calculator, free of any toolkit.
//
// The input boxes are always read with "." as the only decimal separator,
// whatever the user's regional settings; the results are written with the
// regional decimal and digit-group separators, which the caller passes in.
// Other front ends (the batch tool) use these same routines, so that their
// texts are the window's to the last character.
//
// Each result text comes in two forms: Texto... returns it in a string (the
// window's labels), Escribir... writes the same bytes into the caller's
// buffer without allocating (millions of points in a file), after the caller
// has made room for the bound that Longitud... gives.
#pragma once

#include "CalculoVerticesGps.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <optional>
#include <string_view>

namespace kestrova {

struct ResultadoTransformacion;

// The user's regional separators for the display of results. Either may be
// more than one byte of UTF-8 (a no-break space as digit-group separator).
struct SeparadoresRegionales {
    std::string Decimal = ".";
    std::string Grupos = ",";
};

// The leading number of a text and how many of its characters it took.
struct LecturaNumero {
    double Valor = 0.0;
    std::size_t Longitud = 0;  // 0 when the text does not begin with a number
};

// Reads the leading number of `Texto`: an optional sign, decimal digits with
// at most one "." (a second "." ends the number), then optionally an exponent
// ("E" or "e", an optional sign, digits). Reading stops at the first character
// that cannot continue the number: "12,5" reads 12 and "1.2.3" reads 1.2. A
// text that does not begin with a number, the empty text included, reads 0.
// No blank is skipped. A magnitude beyond the double range ("9E999") reads as
// an infinity of its sign; one below the smallest double as 0.
LecturaNumero LeerNumeroInicial(std::string_view Texto);

// The value of LeerNumeroInicial.
double LeerNumero(std::string_view Texto);

// Degrees or minutes of a box: LeerNumero, then the nearest whole number with
// halves to the even neighbour, as a 16-bit integer. Throws ErrorCalculo when
// the value lies outside the 16-bit range (no two-character box can hold one).
std::int16_t LeerGradosMinutos(std::string_view Texto);

// Seconds of a box: LeerNumero, then the nearest 32-bit float; a magnitude
// beyond single precision gives an infinity of its sign.
float LeerSegundos(std::string_view Texto);

// The value of a plain decimal of at most kCifrasDecimalExacto digits, given
// as the whole number `Cifras` that its digits make without the point and
// the count `Decimales` of those after it, with its sign: the value that
// LeerNumeroInicial reads from its text. Both the whole number and the power
// of ten are exact in a double, so one division rounds the quotient once,
// correctly.
inline constexpr int kCifrasDecimalExacto = 15;
// 10^0 to 10^15, each exact in a double.
inline constexpr double kPotenciasDiez[kCifrasDecimalExacto + 1] = {
    1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
inline double ValorDecimalExacto(std::uint64_t Cifras, int Decimales, bool Negativo)
{
    // Below 10^15 the whole number converts as a signed one, in one
    // instruction and to the same double; the sign is the sign bit set,
    // which is what negation does to a quotient that is never a NaN.
    const double magnitud = static_cast<double>(static_cast<std::int64_t>(Cifras)) / kPotenciasDiez[Decimales];
    std::uint64_t bits = 0;
    std::memcpy(&bits, &magnitud, sizeof bits);
    bits |= static_cast<std::uint64_t>(Negativo) << 63U;
    double valor = 0.0;
    std::memcpy(&valor, &bits, sizeof valor);
    return valor;
}

// The plain decimal at the start of a text, the one scanner of every reader
// of files: an optional sign, then digits with at most one decimal separator
// (`Separador`, or also `Otro` when it is not '\0'), no exponent. It stops at
// the first byte that is none of these.
struct CifrasDecimal {
    std::size_t Longitud = 0;  // bytes taken, the sign and the separator among them
    bool Negativo = false;
    bool Signo = false;
    bool Separador = false;    // a separator was taken
    std::uint64_t Entero = 0;  // the first kCifrasDecimalExacto digits, without the separator
    int Digitos = 0;           // every digit
    int Decimales = 0;         // of the digits in Entero, those after the separator
    bool Fraccion = false;     // a digit other than 0 after the separator
};
CifrasDecimal EscanearDecimal(std::string_view Texto, char Separador, char Otro = '\0');

// The value of what EscanearDecimal took from the start of `Texto`: exact up
// to kCifrasDecimalExacto digits (ValorDecimalExacto), the general reading
// beyond, with the separator read as ".".
double ValorDecimal(const CifrasDecimal& Cifras, std::string_view Texto);

// The whole of `Campo` read as LeerNumeroInicial reads it, when the whole of
// it is a decimal in plain notation with "." (EscanearDecimal, at least one
// digit); then `Valor` is the value and `TienePunto` tells whether the field
// holds a ".". Returns false for any other text, "12,5", "1.2.3", "1E5" and
// "" among them. For readers of files, which must not take a field's
// leading number for it.
bool LeerDecimalCompleto(std::string_view Campo, double& Valor, bool& TienePunto);

// A table cell that holds one number: blanks (space, tab) around it and a
// leading "+" allowed, "." as the decimal point, an exponent allowed. Nothing
// for any other text, an empty one, or a value that is not finite.
std::optional<double> LeerNumeroCelda(std::string_view Celda);

// The same cell written with a decimal comma, as kestrova-lote --coma-decimal
// reads a column ("345093,459", "6.297.582,109" with "." between thousands,
// no exponent), blanks and a leading "+" allowed around it.
std::optional<double> LeerNumeroCeldaComa(std::string_view Celda);

// "; OPCION lee la coma como separador decimal": the hint for a number
// refused for its decimal comma, `Opcion` the name of the option that reads
// it in the front end ("--coma-decimal", or a dialog's parameter).
std::string PistaComaDecimal(std::string_view Opcion);

// "las columnas se separan con «,»: OPCION necesita otro separador (tabulador
// o «;»)": a decimal comma asked for (`Opcion`) in a table whose columns the
// comma separates.
std::string MensajeComaDecimalConComas(std::string_view Opcion);

// " (sin separador de miles: 6297582.109)" for a number written with en-US
// thousands ("6,297,582.109"; one comma only with a point after it, as
// "345,093" may be a decimal comma); empty for any other text.
std::string PistaSinMiles(std::string_view Texto);

// Whether a cell that LeerNumeroCelda refuses is a number written with a
// decimal comma (the hint of a decimal comma for a refused row).
bool CeldaConComaDecimal(std::string_view Celda);

// "dd° mm' ss.ss": the degrees as a whole number, the degree sign and a blank,
// the minutes with at least two digits, an apostrophe and a blank, the seconds
// rounded to two decimals with halves away from zero, at least two digits
// before the regional decimal separator. Nothing is carried from the seconds
// into the minutes: 59.996 reads 60.00. UTF-8.
std::string TextoSexagesimal(const AnguloSexagesimal& Angulo, const SeparadoresRegionales& Separadores);

// The northing in the pattern "#,###,###." and the easting in "###,###.": the
// value rounded to a whole metre with halves away from zero, digits grouped in
// threes with the regional group separator, then the regional decimal
// separator with nothing after it.
std::string TextoNorte(double Norte, const SeparadoresRegionales& Separadores);
std::string TextoEste(double Este, const SeparadoresRegionales& Separadores);

// The zone as a whole number: "19".
std::string TextoZona(std::int16_t Zona);

// --- The same texts into a caller's buffer ----------------------------------
//
// Each Escribir... routine writes the text of the Texto... routine of the
// same name at `Destino` and returns the end of what it wrote. `Destino` must
// have room for the bound of the Longitud... routine beside it, which holds
// for every value (the longest degrees, an infinity, the largest double);
// the routine may write anywhere within that room, past the end it returns
// too.

std::size_t LongitudSexagesimal(const SeparadoresRegionales& Separadores);
char* EscribirSexagesimal(char* Destino, const AnguloSexagesimal& Angulo, const SeparadoresRegionales& Separadores);

std::size_t LongitudMetros(const SeparadoresRegionales& Separadores);
char* EscribirNorte(char* Destino, double Norte, const SeparadoresRegionales& Separadores);
char* EscribirEste(char* Destino, double Este, const SeparadoresRegionales& Separadores);

inline constexpr std::size_t kLongitudZona = 6;  // "-32768"
char* EscribirZona(char* Destino, std::int16_t Zona);

// The five numbers of a result in the order of the window's labels, latitude,
// longitude, zone, northing and easting, each followed by `Separador`, then
// its accuracy's text: the bytes of the five routines above, the separators
// and the text, in one call (EscribirFilaResultado, the batch tool's line).
// The bound leaves out the accuracy's text.
std::size_t LongitudNumerosResultado(const SeparadoresRegionales& Separadores);
char* EscribirNumerosResultado(char* Destino, const ResultadoTransformacion& Resultado,
                               const SeparadoresRegionales& Separadores, char Separador);
// The same when both regional separators are one byte, `Decimal` and
// `Grupos` (the caller tells them apart once, not once a line).
char* EscribirNumerosResultado(char* Destino, const ResultadoTransformacion& Resultado, char Decimal, char Grupos,
                               char Separador);

namespace detalle {

// The first N bytes of `n` (N to 2N) and its last N, which may overlap: two
// loads and two stores of a known size.
template <std::size_t N>
inline void CopiarExtremos(char* Destino, const char* Origen, std::size_t n)
{
    char a[N];
    char b[N];
    std::memcpy(a, Origen, N);
    std::memcpy(b, Origen + n - N, N);
    std::memcpy(Destino, a, N);
    std::memcpy(Destino + n - N, b, N);
}

}  // namespace detalle

// Copies `Texto` to `Destino` and returns the end; a short text (an
// identifier, the accuracy's text, a table's row of a point) without a call
// of memcpy.
inline char* CopiarTexto(char* Destino, std::string_view Texto)
{
    const std::size_t n = Texto.size();
    const char* origen = Texto.data();
    if (n >= 8 && n <= 16) {
        detalle::CopiarExtremos<8>(Destino, origen, n);
    } else if (n >= 4 && n < 8) {
        detalle::CopiarExtremos<4>(Destino, origen, n);
    } else if (n > 0 && n < 4) {
        Destino[0] = origen[0];
        Destino[n / 2] = origen[n / 2];
        Destino[n - 1] = origen[n - 1];
    } else if (n > 16 && n <= 32) {
        detalle::CopiarExtremos<16>(Destino, origen, n);
    } else if (n > 32 && n <= 64) {
        detalle::CopiarExtremos<32>(Destino, origen, n);
    } else if (n > 64) {
        std::memcpy(Destino, origen, n);
    }
    return Destino + n;
}

// --- Fixed decimals, apart from the window's texts ---------------------------

// `Valor` with exactly `Decimales` (0 or more) decimals, as std::to_chars
// writes it in fixed notation: correctly rounded, halves to even, "." as the
// separator whatever the regional settings, "-" before a negative value (even
// one that rounds to zero), "inf" and "nan" for the values without digits.
// `Destino` must have room for LongitudDecimalFijo(Decimales) bytes.
std::size_t LongitudDecimalFijo(int Decimales);
char* EscribirDecimalFijo(char* Destino, double Valor, int Decimales);

// The numbers of a result in CSV, each after `Separador`: latitude and
// longitude with `DecimalesGrados`, the zone, northing and easting with
// `DecimalesMetros`, as EscribirDecimalFijo and EscribirZona write them, in
// one call; room for the bounds of the five and the five separators.
char* EscribirNumerosFijos(char* Destino, double Latitud, double Longitud, std::int16_t Zona, double Norte,
                           double Este, int DecimalesGrados, int DecimalesMetros, char Separador);

}  // namespace kestrova
