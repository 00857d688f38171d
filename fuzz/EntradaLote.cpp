// Fuzz target of the batch tool on one thread: arbitrary bytes (after the two
// bytes of options, see EntradaFuzz.h) through the line reader, the field
// checks and the writer of the format that the input chooses. Beyond crashes
// and sanitizer reports it checks that the reader hands out the same lines
// whatever the size of the pieces and of its block, that each line is as the
// reader promises (no line end in it, no longer than the limit, numbered from
// 1), and that output lines pair with points, the input read as it is and
// in another form of the points or as a table (ElegirForma).
#include "EntradaFuzz.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace kestrova;

// A line as the reader promises it: numbered in order, no longer than the
// limit (exactly the limit when too long), without a line end inside.
void ComprobarLinea(const Linea& linea, std::uint64_t numero, std::size_t maxima)
{
    if (linea.Numero != numero || linea.Texto.size() > maxima ||
        (linea.DemasiadoLarga && linea.Texto.size() != maxima) ||
        linea.Texto.find('\n') != std::string_view::npos || linea.Texto.find('\r') != std::string_view::npos) {
        std::abort();
    }
}

// The lines of `bytes` read in pieces of `trozo` bytes through the reader
// with the input's block, and in one piece through a reader with a large
// block, side by side: they must be the same.
void CompararLecturas(std::string_view bytes, std::size_t trozo, std::size_t maxima, std::size_t bloque)
{
    FuenteMemoria enTrozos{std::string(bytes), trozo};
    FuenteMemoria entera{std::string(bytes)};
    LectorLineas lector(enTrozos, maxima, bloque);
    LectorLineas referencia(entera, maxima, 4096);
    Linea linea;
    Linea otra;
    for (std::uint64_t numero = 1;; ++numero) {
        const bool hay = lector.Siguiente(linea);
        if (hay != referencia.Siguiente(otra)) {
            std::abort();
        }
        if (!hay) {
            break;
        }
        ComprobarLinea(linea, numero, maxima);
        if (linea.Texto != otra.Texto || linea.DemasiadoLarga != otra.DemasiadoLarga) {
            std::abort();
        }
    }
    if (lector.BytesLeidos() != bytes.size() || referencia.BytesLeidos() != bytes.size()) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tamano)
{
    EntradaFuzz entrada;
    if (!LeerEntradaFuzz(datos, tamano, entrada)) {
        return 0;
    }
    const OpcionesLote& opciones = entrada.Opciones;
    CompararLecturas(entrada.Bytes, entrada.Trozo, opciones.LongitudMaxima, opciones.TamanoBloque);

    const ResultadoCorrida corrida = CorrerLote(opciones, {entrada.Bytes}, entrada.Trozo, (datos[0] & 1) != 0);
    ComprobarPares(corrida, opciones.Formato, 1);

    // The same bytes in another form of the points, or as a table.
    OpcionesLote otras = opciones;
    ElegirForma(datos, tamano, otras);
    const ResultadoCorrida otra = CorrerLote(otras, {entrada.Bytes}, entrada.Trozo, false);
    ComprobarPares(otra, otras.Formato, 1, otras.Tabla.Cabecera);
    return 0;
}
