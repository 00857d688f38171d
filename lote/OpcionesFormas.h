// OpcionesFormas: the command-line options of the batch tool that say in
// which form the points come and how a table is laid out.
//
//   --entrada gms|gd|utm        the form of the points (gms when not given)
//   --orden norte-este|este-norte  the order of the grid coordinates (utm)
//   --huso 18|19                projects every point into that zone
//   --cabecera                  the first line names the columns
//   --separador tab|;|,         the delimiter of the columns (with --cabecera)
//   --columnas CLAVE=NOMBRE,... the columns of the coordinates (with --cabecera)
//   --coma-decimal              "," as decimal separator, "." between thousands
//   --huso-entrada 18|19        the zone of every grid point of a table
//   --codificacion NOMBRE       the encoding of the sources (CodificacionTexto)
//   --bom                       a UTF-8 mark at the start of the output
//
// A value follows its option as the next argument or after "=".
#pragma once

#include "TrabajoLineas.h"

#include <string>
#include <string_view>

namespace kestrova {

enum class ResultadoOpcion {
    Ajena,   // not one of these options
    Tomada,  // read into the options
    Error,   // one of these options, with a fault; see the message
};

// Reads the option `Argumento`, whose value may be `Siguiente` (the next
// argument, nullptr when there is none); `UsaSiguiente` tells whether it was
// taken.
ResultadoOpcion LeerOpcionFormas(std::string_view Argumento, const char* Siguiente, OpcionesLote& Opciones,
                                 bool& UsaSiguiente, std::string& Mensaje);

// The checks that need every option read: the table options without
// --cabecera, the order without the grid, the column keys of the form, the
// decimal comma with a "," delimiter. False, with the message, on a fault.
bool ComprobarOpcionesFormas(const OpcionesLote& Opciones, std::string& Mensaje);

}  // namespace kestrova
