// LecturaComun: what the readers of coordinate texts share (LecturaCoordenadas
// is their interface): quoting a text in a message, the classes of
// characters, the fields of a text, the number lexer over the one scanner of
// plain decimals (EscanearDecimal), the marks of the units and the
// hemisphere words.
#pragma once

#include "LecturaCoordenadas.h"
#include "TextosNumericos.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace kestrova::lectura {

// «Texto», cut at a character boundary and marked with "…" when long.
std::string Cita(std::string_view texto);

// A refusal with its message (and the decimal comma's hint), or the window's
// range check's refusal with its reason; an acceptance.
LecturaCoordenada Rechazo(const ComprobacionEntrada& comprobacion);
LecturaCoordenada Rechazo(std::string mensaje, bool porComa = false);
LecturaCoordenada Aceptacion();

// Degrees or minutes with a fraction where they must be whole.
LecturaCoordenada RechazoNoEntero(std::string mensaje, ParteRechazada parte);

// A text that is no number: `mensaje`, then the separator that would read
// it: the point when a decimal comma was the fault (`porComa`), the comma
// when the source uses it and `texto` holds a "." (with `notaComa`).
LecturaCoordenada RechazoNumero(std::string mensaje, bool porComa, SeparadorDecimal separador, std::string_view texto,
                                std::string_view notaComa = " (el separador decimal es la coma)");

// The character classes of the readers, inline: every reading asks them of
// each character.
inline bool EsDigito(char c)
{
    return c >= '0' && c <= '9';
}

inline bool EsLetra(char c)  // ASCII
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

inline bool EsBlanco(char c)  // blank or tab
{
    return c == ' ' || c == '\t';
}

inline char Minuscula(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IgualSinMayusculas(std::string_view a, std::string_view b);

// The fields of a text, split at blanks and tabs.
struct Campos {
    static constexpr std::size_t kMaximo = 16;
    std::array<std::string_view, kMaximo> Lista;
    std::size_t Cuantos = 0;
    bool Demasiados = false;

    std::span<const std::string_view> Vista() const { return {Lista.data(), Cuantos}; }
};
Campos Partir(std::string_view texto);

// The texts joined by single blanks, for a message.
std::string Unidos(std::span<const std::string_view> textos);

// --- Numbers ------------------------------------------------------------------

// A plain decimal at the start of `texto` (EscanearDecimal) that begins with
// a digit after its sign; `separadorDelante` lets the separator stand before
// the first digit (".5"). Longitud 0 when none begins there.
CifrasDecimal EscanearNumero(std::string_view texto, bool punto, bool coma, bool separadorDelante = false);

// Drops the "." between thousands of `texto` into `sinMiles` when they stand
// where they should: one to three digits, then groups of three, all before
// the decimal comma. False when a "." stands anywhere else.
bool QuitarMiles(std::string_view texto, std::string& sinMiles);

// The whole of `texto` as a plain decimal of at most kCifrasDecimalExacto
// digits with `separador`: the common case of every file.
bool DecimalLlano(std::string_view texto, char separador, double& valor, bool& signo);

char CaracterSeparador(SeparadorDecimal separador);

// --- Marks and hemispheres ------------------------------------------------------

enum class Unidad : std::uint8_t { Ninguna, Grados, Minutos, Segundos };
enum class Hemisferio : std::uint8_t { Ninguno, Sur, Norte, Oeste, Este };

// The mark at the start of `texto` and its length in bytes; the double
// apostrophe is the seconds' mark.
std::pair<Unidad, std::size_t> MarcaEn(std::string_view texto);

// A hemisphere word, whole: S, Sur, N, Norte, O, W, Oeste, E, Este, in any case.
Hemisferio HemisferioDe(std::string_view palabra);

inline constexpr std::string_view kSurYOeste =
    "Chile continental está al sur del ecuador y al oeste de Greenwich: la latitud lleva S o Sur, "
    "o ninguna letra, y la longitud O, W u Oeste, o ninguna letra";

}  // namespace kestrova::lectura
