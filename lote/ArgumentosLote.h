// ArgumentosLote: the batch tool's command line, read once for every front
// end that takes it (the program, the page, the Python module).
//
//   [OPCIONES] SENTIDO [ARCHIVO...]
//
// The options are --csv, those of the form of the points and of a table's
// layout (OpcionesFormas) and, for the program, --help (-h) and --version;
// "--" ends them. An argument that starts with "-" and is longer than "-" is
// an option; the first other one is the direction, by its number or name, and
// the rest are the files ("-" is standard input). The first fault found ends
// the reading with its refusal, worded as the program gives it after
// "kestrova-lote: ".
#pragma once

#include "TrabajoLineas.h"

#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

// What a front end's arguments may hold beside the options.
struct FrenteLote {
    // --help, -h and --version: the program's; elsewhere unknown options.
    bool AyudaYVersion = true;
    // The direction and the files, and "--" before them. Without them every
    // argument is an option and the direction is the caller's to set (the
    // Python module takes it apart).
    bool Posicionales = true;
};

enum class PedidoLote {
    Procesar,  // the files, with the options and direction read
    Ayuda,     // --help
    Version,   // --version
    Rechazo,   // a fault of use: see Rechazo
};

struct ArgumentosLote {
    PedidoLote Pedido = PedidoLote::Procesar;
    // The form, the layout, the format and the direction; the threads, the
    // regional separators and the limits are the caller's to set.
    OpcionesLote Opciones;
    // The files in order, as given; none when none is named.
    std::vector<std::string> Archivos;
    std::string Rechazo;
};

ArgumentosLote LeerArgumentosLote(const std::vector<std::string_view>& Argumentos, const FrenteLote& Frente = {});

}  // namespace kestrova
