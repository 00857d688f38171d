// AnalisisLinea: one line of a file of points, split into its fields and
// checked as the calculator window checks its input boxes.
//
// A line holds six fields, the south latitude's degrees, minutes and seconds
// and then the west longitude's, or seven with a point identifier first.
// Fields are separated by blanks, tabs or ";": blanks and tabs around a field
// are padding, and each ";" ends a field, so that two ";" in a row leave an
// empty field between them; a ";" at the end of the line (blanks aside) ends
// the last field and opens no other. A line of blanks only, or whose first
// character after any blanks is "#", holds no point.
//
// Each number must be a complete decimal in plain notation with "." as its
// separator, and degrees and minutes whole numbers; a field that is only
// partly a number ("12,5", "1.2.3") is refused, never read as its leading
// number. The ranges are the road's to check (PuntoTransformado).
#pragma once

#include "LecturaCoordenadas.h"
#include "PuntoTransformado.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kestrova {

enum class ClaseLinea {
    SinPunto,   // blank, or a comment
    Punto,      // a point whose fields passed every check
    Rechazada,  // a line that should hold a point but fails a check; see Mensaje
};

// The form in which the points of a source are given (AnalisisFormas).
enum class FormaEntrada : std::uint8_t {
    Gms,  // degrees, minutes and seconds: six fields, or marked coordinates
    Gd,   // decimal degrees
    Utm,  // zone, northing and easting
};

struct LecturaEntrada {
    FormaEntrada Forma = FormaEntrada::Gms;
    SeparadorDecimal Separador = SeparadorDecimal::Punto;
    bool EsteNorte = false;  // grid coordinates with the easting first
};

struct LineaAnalizada {
    ClaseLinea Clase = ClaseLinea::SinPunto;
    bool TieneIdentificador = false;
    std::string_view Identificador;  // a view into the line
    PuntoLeido Punto;                // Punto: as read, for the road to check
    std::string Mensaje;             // why the line was refused
    // The reason of a refusal by the window's range checks (a marked
    // coordinate is checked as it is read); MotivoRechazo::Lectura otherwise.
    MotivoRechazo Motivo = MotivoRechazo::Ninguno;
    ParteRechazada Parte = ParteRechazada::Ninguna;
};

// Analyses `Linea` (without its line end) into `Resultado`, whose storage is
// reused from call to call. A line that fails several checks gets the
// message of the first: the number of fields, then the form of each field in
// order; the road checks the ranges then. A line that is not six plain numbers may
// still hold marked coordinates, read as `Entrada` says (AnalisisFormas).
void AnalizarLinea(std::string_view Linea, LineaAnalizada& Resultado, const LecturaEntrada& Entrada = {});

// A field as it is quoted in a message: at most a few dozen bytes, cut at a
// character boundary and marked with "…" when longer.
std::string CampoCitado(std::string_view Campo);

}  // namespace kestrova
