// UTM grid texts: the zone ("19", "19S") and metres ("6297348.374",
// "6.297.348,374 m").
#include "ConversionDecimal.h"
#include "LecturaComun.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <string>

namespace kestrova {

using namespace lectura;

namespace {

// --- Grid --------------------------------------------------------------------------

// The shortest text that reads back as `valor`, without an exponent while
// it fits in a short field (a northing of 4400000 as it is, not 4.4e+06);
// a value of sixty or more digits, which no grid holds, with its exponent.
std::string Metros(double valor)
{
    char texto[64];
    auto [fin, error] = CifrasCortasFijas(texto, texto + sizeof texto, valor);
    if (error != std::errc()) {
        fin = CifrasCortas(texto, texto + sizeof texto, valor).ptr;
    }
    // The text is bounded by `fin`, with no need of a terminating null.
    return std::string(texto, fin);
}

bool EsLetraMetros(std::string_view texto)
{
    return texto == "m" || texto == "M";
}

}  // namespace

// Splits the text into leading digits and whatever follows, which may be nothing or one letter S
// or N in either case. `Zona` is written only on acceptance, so a refusal leaves the caller's
// value as it was.
LecturaCoordenada LeerZonaUtm(std::string_view Texto, std::int16_t& Zona)
{
    std::size_t i = 0;
    int zona = 0;
    while (i < Texto.size() && EsDigito(Texto[i])) {
        // The cap keeps a long run of digits from overflowing int and still lies outside 1 to 60:
        // "99999" goes 9, 99, 999, 1000, 1000 and is refused as a zone that does not exist.
        zona = std::min(zona * 10 + (Texto[i] - '0'), 1000);
        ++i;
    }
    const std::string_view letra = Texto.substr(i);
    // With i == 0 there was no leading digit, which covers the empty text and "S19".
    if (i == 0 || (!letra.empty() && !IgualSinMayusculas(letra, "s") && !IgualSinMayusculas(letra, "n"))) {
        return Rechazo(Cita(Texto) + " no es una zona UTM: se espera su número, de 1 a 60, con S o sin ella");
    }
    if (zona < 1 || zona > 60) {
        return Rechazo("la zona " + Cita(Texto) + " no existe: las zonas UTM van de 1 a 60");
    }
    // Tested after the range, so "61N" is told that the zone does not exist, not that it is
    // northern.
    if (IgualSinMayusculas(letra, "n")) {
        return Rechazo("la zona " + Cita(Texto) +
                       " es del hemisferio norte: Chile continental está en el hemisferio sur (18S, 19S)");
    }
    Zona = static_cast<std::int16_t>(zona);
    return Aceptacion();
}

LecturaCoordenada LeerMetros(std::string_view Texto, SeparadorDecimal Separador, double& Metros_)
{
    bool signo = false;
    // A plain decimal is taken at once; the trimming below is for texts with a unit, blanks or
    // thousands separators.
    if (DecimalLlano(Texto, CaracterSeparador(Separador), Metros_, signo)) {
        return Aceptacion();
    }
    std::string_view numero = Texto;
    // An "m" after the number, with a blank before it or without.
    const std::size_t ultimo = numero.find_last_not_of(" \t");
    // The cut at `ultimo` drops the "m" and any blanks after it: "350000 m " becomes "350000 ",
    // and the next loop removes the blank left before the unit.
    if (ultimo != std::string_view::npos && EsLetraMetros(numero.substr(ultimo, 1))) {
        numero = numero.substr(0, ultimo);
    }
    while (!numero.empty() && EsBlanco(numero.back())) {
        numero.remove_suffix(1);
    }
    while (!numero.empty() && EsBlanco(numero.front())) {
        numero.remove_prefix(1);
    }
    // Reached by blanks alone, told as empty, and by a lone "m", which is quoted back as not a
    // number.
    if (numero.empty()) {
        return Rechazo(Texto.find_first_not_of(" \t") == std::string_view::npos ? "está vacía"
                                                                              : Cita(Texto) + " no es un número de metros");
    }
    bool porComa = false;
    if (!LeerDecimal(numero, Separador, true, Metros_, porComa)) {
        return RechazoNumero(Cita(Texto) + " no es un número de metros", porComa, Separador, numero,
                             " (el separador decimal es la coma, y el punto separa los miles de tres en tres)");
    }
    return Aceptacion();
}

LecturaCoordenada ComprobarCuadricula(double Norte, double Este)
{
    if (CuadriculaAdmitida(Norte, Este)) {
        return Aceptacion();
    }
    // Has to come before the range of the northing: a swapped northing such as 350000 lies between
    // 0 and 10000000 and would not be caught there.
    if (ParecenIntercambiados(Norte, Este)) {
        LecturaCoordenada rechazo =
            Rechazo("el norte (" + Metros(Norte) + ") y el este (" + Metros(Este) +
                    ") parecen intercambiados: en Chile continental el norte pasa de 1000000 m y el este no llega");
        // The hint and the reason tell the caller of the swap in fields, without its having to
        // search the message.
        rechazo.Pista = PistaLectura::Intercambiados;
        rechazo.Motivo = MotivoRechazo::NorteEste;
        return rechazo;
    }
    // The negated form also refuses NaN, for which both comparisons are false.
    if (!(Norte > 0.0 && Norte < kNorteMaximo)) {
        return Rechazo("el norte (" + Metros(Norte) +
                       ") debe estar entre 0 y 10000000 m: es del hemisferio sur, contado desde 10000000 m en el "
                       "ecuador");
    }
    return Aceptacion();
}

// Takes the fields from left to right with the one index `i`: zone, optional letter, then two
// values, each with an optional "m" field. "19", "S", "6297348.374", "m", "350000" gives zone 19,
// northing 6297348.374 and easting 350000 when `EsteNorte` is false. `Cuadricula` may be partly
// filled on a refusal, so the result has to be looked at first.
LecturaCoordenada LeerPosicionUtm(std::span<const std::string_view> Campos, SeparadorDecimal Separador, bool EsteNorte,
                                  CuadriculaLeida& Cuadricula)
{
    std::size_t i = 0;
    if (Campos.empty()) {
        return Rechazo("no hay ninguna coordenada");
    }
    // "19 S": the letter in a field of its own joins its zone.
    const std::string_view campoZona = Campos[i++];
    std::string zonaConLetra;
    std::string_view zona = campoZona;
    // The zone must end in a digit to take the letter: in "19S", "S" the second field is left to
    // be read as the first value, and refused there.
    if (i < Campos.size() && (IgualSinMayusculas(Campos[i], "s") || IgualSinMayusculas(Campos[i], "n")) &&
        !campoZona.empty() && EsDigito(campoZona.back())) {
        // `zona` will view this string, which is why it is declared outside the block: it has to
        // outlive the call to LeerZonaUtm.
        zonaConLetra.assign(campoZona);
        zonaConLetra += Campos[i++];
        zona = zonaConLetra;
    }
    LecturaCoordenada lectura = LeerZonaUtm(zona, Cuadricula.Zona);
    if (!lectura.Aceptada) {
        return lectura;
    }
    std::array<double, 2> metros{};
    const std::array<std::string_view, 2> nombres =
        EsteNorte ? std::array<std::string_view, 2>{"el este", "el norte"}
                  : std::array<std::string_view, 2>{"el norte", "el este"};
    for (std::size_t k = 0; k < 2; ++k) {
        if (i == Campos.size()) {
            return Rechazo("falta " + std::string(nombres[k]) + " tras " + Cita(Unidos(Campos)));
        }
        const std::string_view campo = Campos[i++];
        // Only an "m" after a value is skipped; one in the place of a value goes to LeerMetros and
        // is refused.
        if (i < Campos.size() && EsLetraMetros(Campos[i])) {
            ++i;
        }
        lectura = LeerMetros(campo, Separador, metros[k]);
        if (!lectura.Aceptada) {
            // LeerMetros does not know which coordinate it reads, so the name is put before its
            // message here.
            lectura.Mensaje = std::string(nombres[k]) + ": " + lectura.Mensaje;
            return lectura;
        }
    }
    if (i != Campos.size()) {
        return Rechazo("sobra " + Cita(Unidos(Campos.subspan(i))) + " tras la zona, el norte y el este");
    }
    // `metros` holds the values in the order they were written; here they go to their own fields,
    // before the check that needs both.
    Cuadricula.Norte = EsteNorte ? metros[1] : metros[0];
    Cuadricula.Este = EsteNorte ? metros[0] : metros[1];
    return ComprobarCuadricula(Cuadricula.Norte, Cuadricula.Este);
}

}  // namespace kestrova
