#include "AnalisisFormas.h"

#include "ClasesBytes.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace kestrova {

namespace {

constexpr std::string_view kMensajeControl = "la línea contiene caracteres de control (¿es un archivo binario?)";

// The fields of a line as AnalizarLinea splits them, kept up to a number
// that no point needs (more are counted, and refused by the reading).
struct CamposLinea {
    static constexpr std::size_t kMaximo = 20;
    std::array<std::string_view, kMaximo> Lista;
    std::size_t Cuantos = 0;
    bool Control = false;
    bool Demasiados = false;

    std::span<const std::string_view> Vista() const { return {Lista.data(), Cuantos}; }
};

using lineas::Clase;
using lineas::ClaseDe;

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
    bool control = false;
    for (;;) {
        const std::size_t comienzo = i;
        for (;;) {
            while (i < n && ClaseDe(linea[i]) == Clase::Campo) {
                ++i;
            }
            if (i == n || ClaseDe(linea[i]) != Clase::Control) {
                break;
            }
            control = true;
            ++i;
        }
        if (campos.Cuantos < CamposLinea::kMaximo) {
            campos.Lista[campos.Cuantos++] = linea.substr(comienzo, i - comienzo);
        } else {
            campos.Demasiados = true;
        }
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
            // A ";" that ends the line ends the last field; none follows it.
            if (i == n) {
                break;
            }
        }
    }
    campos.Control = control;
    return true;
}

void Rechazar(LineaAnalizada& resultado, std::string_view mensaje)
{
    resultado.Clase = ClaseLinea::Rechazada;
    resultado.Mensaje.assign(mensaje);
    resultado.Motivo = MotivoRechazo::Lectura;
    resultado.Parte = ParteRechazada::Ninguna;
}

void Rechazar(LineaAnalizada& resultado, const LecturaCoordenada& lectura)
{
    Rechazar(resultado, MensajeDeLectura(lectura));
    resultado.Motivo = lectura.Motivo;
    resultado.Parte = lectura.Parte;
}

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

void Reiniciar(LineaAnalizada& resultado)
{
    resultado.Clase = ClaseLinea::SinPunto;
    resultado.Punto.Forma = FormaPunto::Sexagesimal;
    resultado.TieneIdentificador = false;
    resultado.Identificador = {};
    resultado.Mensaje.clear();
    resultado.Motivo = MotivoRechazo::Ninguno;
}

}  // namespace

std::string MensajeDeLectura(const LecturaCoordenada& Lectura, bool Tabla)
{
    switch (Lectura.Pista) {
    case PistaLectura::ComaDecimal:
        return Lectura.Mensaje + "; --coma-decimal lee la coma como separador decimal";
    case PistaLectura::Intercambiados:
        return Lectura.Mensaje + (Tabla ? "; revise las columnas del norte y del este (--columnas)"
                                        : "; si el archivo da primero el este, use --orden este-norte");
    case PistaLectura::Ninguna:
        break;
    }
    return Lectura.Mensaje;
}

bool AnalizarOtraFormaSexagesimal(std::string_view Linea, const LecturaEntrada& Entrada, LineaAnalizada& Resultado)
{
    CamposLinea campos;
    if (!Partir(Linea, campos) || campos.Control || campos.Demasiados || campos.Cuantos == 0) {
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
        Reiniciar(Resultado);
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
        Reiniciar(Resultado);
        Identificar(Resultado, todos[0]);
        return aceptar(LeerSexagesimal(resto, Entrada, Resultado));
    }
    if (!identificador || todos[0].empty()) {
        return false;
    }
    // Not a point of another form: the first field names it, and the count
    // of the rest says what is missing.
    Identificar(Resultado, todos[0]);
    if (campos.Cuantos == 6) {
        Rechazar(Resultado, "tras el identificador \xC2\xAB" + CampoCitado(todos[0]) +
                                "\xC2\xBB hay 5 campos; se esperan 6 (grados, minutos y segundos de la latitud y de "
                                "la longitud)");
        return true;
    }
    return false;
}

void AnalizarLineaEnForma(std::string_view Linea, const LecturaEntrada& Entrada, LineaAnalizada& Resultado)
{
    if (Entrada.Forma == FormaEntrada::Gms) {
        AnalizarLinea(Linea, Resultado, Entrada);
        return;
    }
    Reiniciar(Resultado);
    CamposLinea campos;
    if (!Partir(Linea, campos)) {
        return;
    }
    if (campos.Control) {
        Rechazar(Resultado, kMensajeControl);
        return;
    }
    if (campos.Demasiados) {
        Rechazar(Resultado, "la línea tiene más de " + std::to_string(CamposLinea::kMaximo) + " campos");
        return;
    }
    LeerConIdentificador(campos, Entrada, Entrada.Forma == FormaEntrada::Gd ? LeerDecimales : LeerCuadricula,
                         Resultado);
}

}  // namespace kestrova
