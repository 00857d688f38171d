// Decimal degrees: "-33.4521", "33.4521 S", "70.6683°W".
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

// --- Decimal degrees -----------------------------------------------------------

// The hemisphere and the sign of a decimal coordinate, turned into degrees
// south or west.
LecturaCoordenada SentidoDecimal(std::string_view texto, double valor, bool signo, Hemisferio letra,
                                 std::string_view textoLetra, Coordenada cual, double& grados)
{
    const bool latitud = cual == Coordenada::Latitud;
    // North and east are refused before the letter is compared with the coordinate being read, so
    // an "N" on a longitude gets this message too. The checks after this one then deal only with
    // south, west or no letter.
    if (letra == Hemisferio::Norte || letra == Hemisferio::Este) {
        return Rechazo(Cita(textoLetra) + ": " + std::string(kSurYOeste));
    }
    if (latitud && letra == Hemisferio::Oeste) {
        return Rechazo(Cita(texto) + " es una longitud: la latitud va primero");
    }
    if (!latitud && letra == Hemisferio::Sur) {
        return Rechazo(Cita(texto) + " es una latitud: la longitud va tras la latitud");
    }
    if (letra != Hemisferio::Ninguno) {
        // A letter already gives the direction, so a written sign is refused and never weighed
        // against it. "33.4521 S" yields 33.4521, while "-33.4521 S" is rejected.
        if (signo) {
            return Rechazo(Cita(texto) + " lleva signo y letra de hemisferio: escriba solo uno de los dos");
        }
        grados = valor;
        return Aceptacion();
    }
    // Without a letter only the sign tells the direction. The second condition catches a written
    // plus on zero: "+0" is refused, although its value is not above zero, while "0" passes.
    if (valor > 0.0 || (signo && !std::signbit(valor))) {
        std::string mensaje = Cita(texto);
        mensaje += latitud ? " sin letra de hemisferio es una latitud norte"
                           : " sin letra de hemisferio es una longitud este";
        mensaje += ": Chile continental está al sur y al oeste; escriba el número negativo o con ";
        mensaje += latitud ? "S" : "O";
        return Rechazo(mensaje);
    }
    // Negative input means south or west, and the result counts degrees in that direction:
    // "-33.4521" gives 33.4521.
    grados = -valor;
    return Aceptacion();
}

// One decimal coordinate from the fields at `i`, which it moves past its
// number, its "°" and its hemisphere letter.
LecturaCoordenada GradosEnCampos(std::span<const std::string_view> campos, std::size_t& i, Coordenada cual,
                                 SeparadorDecimal separador, double& grados)
{
    const std::size_t desde = i;
    // The caller must ensure that `i` is below the field count, because the field is read without
    // a check.
    const std::string_view campo = campos[i++];
    // A plain number, with no "°" or letter after it in its field or the next.
    double llano = 0.0;
    bool signo = false;
    // The look at the next field keeps "33.4521" followed by "S" off this short road, so that the
    // letter is consumed below and not left over.
    if (DecimalLlano(campo, CaracterSeparador(separador), llano, signo) &&
        (i == campos.size() || EmpiezaComoNumero(campos[i]))) {
        return SentidoDecimal(campo, llano, signo, Hemisferio::Ninguno, {}, cual, grados);
    }
    // The number: the longest start of the field made of the characters of numbers.
    std::size_t fin = 0;
    while (fin < campo.size() && (EsDigito(campo[fin]) || campo[fin] == '.' || campo[fin] == ',' ||
                                  campo[fin] == '+' || campo[fin] == '-')) {
        ++fin;
    }
    double valor = 0.0;
    bool porComa = false;
    // An empty prefix is refused without calling LeerDecimal. From here on `fin` is above zero,
    // which makes the later reading of `campo[0]` valid.
    if (fin == 0 || !LeerDecimal(campo.substr(0, fin), separador, false, valor, porComa)) {
        return RechazoNumero(Cita(campo) + " no es un número de grados decimales", porComa, separador,
                             campo.substr(0, fin));
    }
    // Then a "°" and a hemisphere letter, each attached or in a field of its own.
    std::string_view resto = campo.substr(fin);
    // Gives the length in bytes of a degree mark at the start of the text, or zero when there is
    // none.
    const auto esGrado = [](std::string_view texto) {
        const auto [marca, largo] = MarcaEn(texto);
        return marca == Unidad::Grados ? largo : std::size_t{0};
    };
    if (const std::size_t largo = esGrado(resto); largo > 0) {
        // A separate field counts only if the mark fills it completely. The test for an empty
        // field is needed because its length, zero, would equal the zero that means no mark.
        resto.remove_prefix(largo);
    } else if (resto.empty() && i < campos.size() && esGrado(campos[i]) == campos[i].size() && !campos[i].empty()) {
        ++i;
    }
    Hemisferio letra = Hemisferio::Ninguno;
    std::string_view textoLetra;
    if (!resto.empty()) {
        letra = HemisferioDe(resto);
        if (letra == Hemisferio::Ninguno) {
            // The field is already refused at this point; the search from every byte only chooses
            // the message that names minutes or seconds.
            for (std::size_t k = 0; k < resto.size(); ++k) {
                const Unidad marca = MarcaEn(resto.substr(k)).first;
                if (marca == Unidad::Minutos || marca == Unidad::Segundos) {
                    return Rechazo(Cita(campo) + " tiene minutos o segundos: no es un número de grados decimales");
                }
            }
            return Rechazo(Cita(campo) + " no es un número de grados decimales");
        }
        textoLetra = resto;
    } else if (i < campos.size() && HemisferioDe(campos[i]) != Hemisferio::Ninguno) {
        textoLetra = campos[i];
        letra = HemisferioDe(campos[i++]);
    }
    // The fields consumed since `desde` are joined so that a message quotes the whole coordinate,
    // not just its number.
    return SentidoDecimal(Unidos(campos.subspan(desde, i - desde)), valor, campo[0] == '+' || campo[0] == '-', letra,
                          textoLetra, cual, grados);
}

}  // namespace

LecturaCoordenada LeerGradosDecimales(std::string_view Texto, Coordenada Cual, SeparadorDecimal Separador,
                                      double& Grados)
{
    // A plain number alone, a table's usual cell: the outcome of its one
    // field below, without the split.
    double llano = 0.0;
    bool signo = false;
    if (DecimalLlano(Texto, CaracterSeparador(Separador), llano, signo)) {
        return SentidoDecimal(Texto, llano, signo, Hemisferio::Ninguno, {}, Cual, Grados);
    }
    const Campos campos = Partir(Texto);
    // Must come before GradosEnCampos, which reads its first field unconditionally.
    if (campos.Cuantos == 0) {
        return Rechazo("está vacía");
    }
    if (campos.Demasiados) {
        return Rechazo(Cita(Texto) + " no es un número de grados decimales");
    }
    std::size_t i = 0;
    LecturaCoordenada lectura = GradosEnCampos(campos.Vista(), i, Cual, Separador, Grados);
    // One coordinate takes at most three fields: number, degree mark and letter. Anything left
    // over refuses the text, though `Grados` has already been written, so its value counts only on
    // acceptance.
    if (lectura.Aceptada && i != campos.Cuantos) {
        return Rechazo(Cita(Texto) + " no es un número de grados decimales");
    }
    return lectura;
}

LecturaCoordenada LeerPosicionDecimal(std::span<const std::string_view> Campos, SeparadorDecimal Separador,
                                      double& Latitud, double& Longitud)
{
    if (Campos.empty()) {
        return Rechazo("no hay ninguna coordenada");
    }
    std::size_t i = 0;
    // Both calls share `i`, so the longitude starts where the latitude stopped. The fields
    // "-33.4521" and "-70.6683" move it from 0 to 1 to 2 and give 33.4521 and 70.6683. `Latitud`
    // stays written even if the longitude is then refused.
    LecturaCoordenada lectura = GradosEnCampos(Campos, i, Coordenada::Latitud, Separador, Latitud);
    if (!lectura.Aceptada) {
        return lectura;
    }
    // Besides giving a clearer message, this guarantees the second call a field to read.
    if (i == Campos.size()) {
        return Rechazo("falta la longitud tras la latitud " + Cita(Unidos(Campos)));
    }
    lectura = GradosEnCampos(Campos, i, Coordenada::Longitud, Separador, Longitud);
    if (!lectura.Aceptada) {
        return lectura;
    }
    if (i != Campos.size()) {
        return Rechazo("sobra " + Cita(Unidos(Campos.subspan(i))) + " tras la latitud y la longitud");
    }
    return Aceptacion();
}

}  // namespace kestrova
