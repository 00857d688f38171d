#include "AnalisisLinea.h"

#include "AnalisisFormas.h"
#include "ClasesBytes.h"
#include "TextosNumericos.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace kestrova {

namespace {

using lineas::Clase;
using lineas::ClaseDe;

// The six numeric fields in the order they stand on the line.
enum class Forma { Entero, Decimal };

struct CampoNumerico {
    std::string_view Nombre;
    Forma Tipo;
};

constexpr std::array<CampoNumerico, 6> kCampos{{
    {"grados de la latitud", Forma::Entero},
    {"minutos de la latitud", Forma::Entero},
    {"segundos de la latitud", Forma::Decimal},
    {"grados de la longitud", Forma::Entero},
    {"minutos de la longitud", Forma::Entero},
    {"segundos de la longitud", Forma::Decimal},
}};

constexpr std::size_t kMaximoCampos = 7;
constexpr std::size_t kLongitudCita = 40;

void Rechazar(LineaAnalizada& resultado, std::string_view mensaje)
{
    resultado.Clase = ClaseLinea::Rechazada;
    resultado.Mensaje.assign(mensaje);
    resultado.Motivo = MotivoRechazo::Lectura;
}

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

// A field as the splitter leaves it: its text and, when it is a plain
// decimal of at most kCifrasDecimalExacto digits, the digits that
// EscanearDecimal read on the way, whose value ValorDecimalExacto gives.
//
// The members have no initializers, so that the splitter's array of fields
// costs nothing until a field is read into it; kCampoNuevo is the field
// before its first byte.
struct CampoLeido {
    std::string_view Texto;
    std::uint64_t Entero;
    int Cifras;
    int Decimales;
    bool Negativo;
    bool TienePunto;
    bool Llano;
};

constexpr CampoLeido kCampoNuevo{{}, 0, 0, 0, false, false, true};

// The form of one numeric field: a whole plain decimal, and for degrees and
// minutes a whole number. Yields its value read as the window reads a box.
bool FormaValida(LineaAnalizada& resultado, const CampoLeido& campo, std::size_t posicion, std::size_t indice,
                 double& valor)
{
    bool tienePunto = campo.TienePunto;
    if (campo.Llano) {
        valor = ValorDecimalExacto(campo.Entero, campo.Decimales, campo.Negativo);
    } else if (campo.Texto.empty()) {
        RechazarCampo(resultado, posicion, indice, "está vacío", campo.Texto, "");
        return false;
    } else if (!LeerDecimalCompleto(campo.Texto, valor, tienePunto)) {
        std::string_view nota;
        if (Contiene(campo.Texto, ',')) {
            nota = " (el separador decimal es el punto)";
        } else if (LeerNumeroInicial(campo.Texto).Longitud == campo.Texto.size()) {
            // A whole number that is not plain: it has an exponent.
            nota = " (no se admite la notación exponencial)";
        }
        RechazarCampo(resultado, posicion, indice, "no es un número", campo.Texto, nota);
        return false;
    }
    if (kCampos[indice].Tipo == Forma::Entero && tienePunto) {
        RechazarCampo(resultado, posicion, indice, "debe ser un número entero", campo.Texto, "");
        return false;
    }
    return true;
}

}  // namespace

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

void AnalizarLinea(std::string_view Linea, LineaAnalizada& Resultado, const LecturaEntrada& Entrada)
{
    Resultado.Clase = ClaseLinea::SinPunto;
    Resultado.Punto.Forma = FormaPunto::Sexagesimal;
    Resultado.TieneIdentificador = false;
    Resultado.Identificador = {};
    Resultado.Mensaje.clear();
    Resultado.Motivo = MotivoRechazo::Ninguno;

    const std::size_t n = Linea.size();
    std::size_t i = 0;
    while (i < n && ClaseDe(Linea[i]) == Clase::Blanco) {
        ++i;
    }
    if (i == n || Linea[i] == '#') {
        return;
    }

    // Split into fields, reading the digits of each on the way; beyond seven
    // only the count matters.
    std::array<CampoLeido, kMaximoCampos> campos;
    std::size_t cuenta = 0;
    bool control = false;
    for (;;) {
        const std::size_t comienzo = i;
        CampoLeido campo = kCampoNuevo;
        // The plain decimal at the field's start, then whatever else the
        // field holds up to its end.
        const CifrasDecimal cifras = EscanearDecimal(Linea.substr(i), '.');
        campo.Entero = cifras.Entero;
        campo.Cifras = cifras.Digitos;
        campo.Decimales = cifras.Decimales;
        campo.Negativo = cifras.Negativo;
        campo.TienePunto = cifras.Separador;
        for (i += cifras.Longitud; i < n; ++i) {
            const Clase clase = ClaseDe(Linea[i]);
            if (clase == Clase::Blanco || clase == Clase::PuntoYComa) {
                break;
            }
            control = control || clase == Clase::Control;
            campo.Llano = false;
        }
        // Beyond that many digits the value is left to the general reading.
        campo.Llano = campo.Llano && campo.Cifras > 0 && campo.Cifras <= kCifrasDecimalExacto;
        if (cuenta < kMaximoCampos) {
            campo.Texto = Linea.substr(comienzo, i - comienzo);
            campos[cuenta] = campo;
        }
        ++cuenta;
        while (i < n && ClaseDe(Linea[i]) == Clase::Blanco) {
            ++i;
        }
        if (i == n) {
            break;
        }
        if (Linea[i] == ';') {
            ++i;
            while (i < n && ClaseDe(Linea[i]) == Clase::Blanco) {
                ++i;
            }
            // A ";" that ends the line ends the last field; none follows it.
            if (i == n) {
                break;
            }
        }
    }

    if (control) {
        Rechazar(Resultado, "la línea contiene caracteres de control (¿es un archivo binario?)");
        return;
    }
    if (cuenta != 6 && cuenta != 7) {
        if (AnalizarOtraFormaSexagesimal(Linea, Entrada, Resultado)) {
            return;
        }
        std::string mensaje = "la línea tiene ";
        mensaje += std::to_string(cuenta);
        mensaje += cuenta == 1 ? " campo" : " campos";
        mensaje +=
            "; se esperan 6 (grados, minutos y segundos de la latitud y de la longitud) o 7 con un identificador "
            "delante";
        Rechazar(Resultado, mensaje);
        return;
    }
    const std::size_t primero = cuenta - 6;
    if (primero == 1) {
        Resultado.TieneIdentificador = true;
        Resultado.Identificador = campos[0].Texto;
    }

    Resultado.Punto.Forma = FormaPunto::Sexagesimal;
    for (std::size_t k = 0; k < 6; ++k) {
        if (!FormaValida(Resultado, campos[primero + k], primero + k + 1, k, Resultado.Punto.Sexagesimal[k])) {
            AnalizarOtraFormaSexagesimal(Linea, Entrada, Resultado);
            return;
        }
    }
    Resultado.Clase = ClaseLinea::Punto;
}

}  // namespace kestrova
