// The page's window: what its script asks of the texts layer and of the
// layout table, as C functions of the WebAssembly module. The script only
// gathers the controls' texts and writes what these give back; every answer
// is a JSON text in UTF-8, valid until the next call.
#include "ComprobacionEntrada.h"
#include "CuadroDejado.h"
#include "DisposicionVentana.h"
#include "JsonWeb.h"
#include "ParametrosTransformacion.h"
#include "PuntoTransformado.h"
#include "TeclasCuadros.h"
#include "TextosNumericos.h"
#include "VersionKestrova.h"

#include <emscripten/emscripten.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

using namespace kestrova;
using kestrova::web::Json;

std::string& Respuesta()
{
    static std::string respuesta;
    return respuesta;
}

const char* Responder(std::string texto)
{
    Respuesta() = std::move(texto);
    return Respuesta().c_str();
}

std::string_view NombreTipo(ventana::Tipo tipo)
{
    switch (tipo) {
    case ventana::Tipo::Marco:
        return "marco";
    case ventana::Tipo::Imagen:
        return "imagen";
    case ventana::Tipo::Opcion:
        return "opcion";
    case ventana::Tipo::Rotulo:
        return "rotulo";
    case ventana::Tipo::Cuadro:
        return "cuadro";
    case ventana::Tipo::Boton:
        return "boton";
    }
    return "";
}

}  // namespace

extern "C" {

// The layout table, the window's and the message boxes' captions, the About
// box and the datum names of every direction.
EMSCRIPTEN_KEEPALIVE const char* kv_disposicion()
{
    Json json;
    json.Abrir('{');
    json.Clave("ancho").Numero(ventana::kAnchoCliente);
    json.Clave("alto").Numero(ventana::kAltoCliente);
    json.Clave("twipsPorPixel").Numero(ventana::kTwipsPorPixel);
    json.Clave("titulo").Texto(ventana::kTituloVentana);
    json.Clave("tituloAplicacion").Texto(ventana::kTituloAplicacion);
    json.Clave("tituloAcerca").Texto(ventana::kTituloAcerca);
    json.Clave("lineasAcerca").Abrir('[');
    for (const char* linea : ventana::kLineasAcerca) {
        json.Texto(linea);
    }
    json.Cerrar(']');
    json.Clave("version").Texto(kVersionKestrova);
    json.Clave("sentidos").Abrir('[');
    for (const DatosSentido& datos : kSentidos) {
        json.Abrir('{');
        json.Clave("origen").Texto(datos.DatumOrigen);
        json.Clave("destino").Texto(datos.DatumDestino);
        json.Clave("nombre").Texto(datos.Nombre);
        json.Clave("rotulo").Texto(datos.Rotulo);
        json.Cerrar('}');
    }
    json.Cerrar(']');
    json.Clave("controles").Abrir('[');
    for (const ventana::Control& control : ventana::ControlesVentana()) {
        json.Abrir('{');
        json.Clave("tipo").Texto(NombreTipo(control.Clase));
        json.Clave("nombre").Texto(control.Nombre);
        json.Clave("contenedor").Texto(control.Contenedor);
        json.Clave("texto").Texto(control.Texto);
        json.Clave("left").Numero(control.Left);
        json.Clave("top").Numero(control.Top);
        json.Clave("width").Numero(control.Width);
        json.Clave("height").Numero(control.Height);
        json.Clave("centrado").Logico((control.Ajustes & ventana::Centrado) != 0);
        json.Clave("automatico").Logico((control.Ajustes & ventana::Automatico) != 0);
        json.Clave("borde").Logico((control.Ajustes & ventana::Borde) != 0);
        json.Clave("seleccionado").Logico((control.Ajustes & ventana::Seleccionado) != 0);
        json.Clave("longitudMaxima").Numero(control.LongitudMaxima);
        json.Clave("tabIndex").Numero(control.TabIndex);
        json.Clave("nombreAccesible").Texto(control.NombreAccesible);
        json.Cerrar('}');
    }
    json.Cerrar(']');
    json.Cerrar('}');
    return Responder(json.Tomar());
}

// The keystroke filter of box `Index`: the character code that the box
// receives, 0 when the key is discarded.
EMSCRIPTEN_KEEPALIVE int kv_numerico(int Index, int KeyAscii)
{
    if (KeyAscii < 0 || KeyAscii > 0x7FFF) {
        return 0;
    }
    auto codigo = static_cast<std::int16_t>(KeyAscii);
    return Numerico(static_cast<std::int16_t>(Index), codigo) ? codigo : 0;
}

// The check of box `Index` of the latitude (`Latitud` 1) or the longitude
// when the focus leaves it: {"aceptado", "mensaje", "texto"}, the last the
// text that a seconds box is rewritten to (that of the box otherwise).
EMSCRIPTEN_KEEPALIVE const char* kv_comprobar(int Latitud, int Index, const char* Texto)
{
    const CuadroComprobado comprobado = ComprobarCuadroDejado(
        Latitud != 0 ? Coordenada::Latitud : Coordenada::Longitud, static_cast<std::int16_t>(Index), Texto);
    Json json;
    json.Abrir('{');
    json.Clave("aceptado").Logico(comprobado.Aceptado);
    json.Clave("mensaje").Texto(comprobado.Mensaje);
    json.Clave("texto").Texto(comprobado.Texto);
    json.Cerrar('}');
    return Responder(json.Tomar());
}

// "Transformar": direction `Indice` (-1 when no button is selected), the two
// datum labels, the six boxes in their order joined by "\n", the regional
// separators. {"desenlace": "transformado"|"sinGrados"|"rechazado",
// "mensaje", "textos": [the six result labels]}.
EMSCRIPTEN_KEEPALIVE const char* kv_transformar(int Indice, const char* DatumOrigen, const char* DatumDestino,
                                                const char* Cuadros, const char* Decimal, const char* Grupos)
{
    std::array<std::string_view, 6> cuadros{};
    std::string_view resto(Cuadros);
    for (std::string_view& cuadro : cuadros) {
        const std::size_t fin = resto.find('\n');
        cuadro = resto.substr(0, fin);
        resto = fin == std::string_view::npos ? std::string_view() : resto.substr(fin + 1);
    }
    const PuntoTransformado punto = TransformarCuadros(SentidoDeIndice(Indice), DatumOrigen, DatumDestino, cuadros);
    Json json;
    json.Abrir('{');
    switch (punto.Desenlace) {
    case DesenlacePunto::Transformado: {
        json.Clave("desenlace").Texto("transformado");
        json.Clave("textos").Abrir('[');
        for (const std::string& texto :
             ventana::TextosEnRotulos(TextosDeResultado(punto.Resultado, SeparadoresRegionales{Decimal, Grupos}))) {
            json.Texto(texto);
        }
        json.Cerrar(']');
        break;
    }
    case DesenlacePunto::SinGrados:
        json.Clave("desenlace").Texto("sinGrados");
        break;
    case DesenlacePunto::Rechazado:
        json.Clave("desenlace").Texto("rechazado");
        json.Clave("mensaje").Texto(punto.Mensaje);
        break;
    }
    json.Cerrar('}');
    return Responder(json.Tomar());
}

}  // extern "C"
