// The window's fixed layout as data: every control with its container, its
// caption at start, its place and size in twips (15 to a pixel), its settings
// and its tab index; the client area, the window's caption and the lines of
// the About box. Nothing here touches a widget: FmCalculadora.cpp builds the
// window from this table.
#pragma once

#include "TextosResultado.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace kestrova::ventana {

// Left and Top are measured from the top-left corner of the container;
// Frame1's from the client area's.
enum class Tipo { Marco, Imagen, Opcion, Rotulo, Cuadro, Boton };

enum Ajuste : unsigned {
    Ninguno = 0,
    Centrado = 1,      // centred text
    Automatico = 2,    // width and height follow the caption, left and top stay put
    Borde = 4,         // a single sunken border
    Seleccionado = 8,  // the option button selected at start
};

struct Control {
    Tipo Clase;
    const char* Nombre;
    const char* Contenedor;  // empty: the window
    std::string_view Texto;  // caption at start
    int Left, Top, Width, Height;
    unsigned Ajustes;
    int LongitudMaxima;          // text boxes only
    int TabIndex;                // -1: takes no tab index (the banner)
    const char* NombreAccesible; // what a screen reader says; empty: the caption
};

inline constexpr int kTwipsPorPixel = 15;

inline constexpr int Pixeles(int Twips)
{
    return Twips / kTwipsPorPixel;
}

// The controls, from the top of the window to the bottom; every container
// comes before the controls that it holds. The captions of OptDatum(0..3) are
// those of the core's direction table, whose numbers are the buttons' indexes.
std::span<const Control> ControlesVentana();

// The six input boxes, in the order of the road's boxes (latitude degrees,
// minutes, seconds, then the longitude's), and the six result labels.
inline constexpr const char* kCuadrosEntrada[] = {"txtLat(0)", "txtLat(1)", "txtLat(2)",
                                                  "txtLon(0)", "txtLon(1)", "txtLon(2)"};
inline constexpr const char* kRotulosResultado[] = {"lblLatitud", "lblLongitud", "lblZona",
                                                    "LblNorte",   "lblEste",     "lblError"};

// A transformed point's texts in the order of kRotulosResultado.
std::array<std::string, 6> TextosEnRotulos(const TextosResultado& Textos);

// The application's title, the caption of every message box without a
// title of its own.
inline constexpr const char* kTituloAplicacion = "Kestrova";

// The client area and the window's caption.
inline constexpr int kAnchoCliente = 6825;
inline constexpr int kAltoCliente = 6045;
inline constexpr const char* kTituloVentana = "Morvenza";

// The About box: its title and its lines, in their order.
inline constexpr const char* kTituloAcerca = "ACERCA  DEL PROGRAMA";
inline constexpr const char* kLineasAcerca[] = {
    "· Kestrova es propiedad de Morvenza.",
    "· Los parámetros de transformación son válidos sólo para Chile Continental.",
    "· Desarrollado por el equipo de Kestrova",
    "    para Morvenza.",
    "· Sus sugerencias puede enviarlas al correo kestrova@example.org",
    "· Versión 1.01 de fecha agosto de 2003.",
};

}  // namespace kestrova::ventana
