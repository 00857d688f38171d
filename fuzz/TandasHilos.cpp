// Fuzz target of the batch tool's worker threads: the bytes of an input
// (after the two bytes of options, see EntradaFuzz.h) cut into one to three
// sources, run through one ProcesoLote on one thread and then in batches on
// two or three threads, which must give the same output and diagnostics byte
// for byte. Bit 5 of byte 0 chooses the threads, bits 0 to 2 of byte 1 the
// lines per batch (1 to 8), the length of the input the number of sources
// and the form of the points (ElegirForma).
#include "EntradaFuzz.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tamano)
{
    using namespace kestrova;
    EntradaFuzz entrada;
    if (!LeerEntradaFuzz(datos, tamano, entrada)) {
        return 0;
    }
    const std::size_t cuantas = 1 + tamano % 3;
    std::vector<std::string_view> fuentes;
    for (std::size_t i = 0; i < cuantas; ++i) {
        const std::size_t desde = entrada.Bytes.size() * i / cuantas;
        const std::size_t hasta = entrada.Bytes.size() * (i + 1) / cuantas;
        fuentes.push_back(entrada.Bytes.substr(desde, hasta - desde));
    }
    OpcionesLote opciones = entrada.Opciones;
    ElegirForma(datos, tamano, opciones);
    const ResultadoCorrida enOrden = CorrerLote(opciones, fuentes, entrada.Trozo, false);
    ComprobarPares(enOrden, opciones.Formato, cuantas, opciones.Tabla.Cabecera);
    opciones.Hilos = 2 + ((datos[0] >> 5) & 1);
    opciones.LineasPorTanda = 1 + (datos[1] & 7);
    const ResultadoCorrida& enTandas = CorrerLote(opciones, fuentes, entrada.Trozo, (datos[0] & 1) != 0);
    if (enTandas.Salida != enOrden.Salida || enTandas.Diagnosticos != enOrden.Diagnosticos ||
        enTandas.Estado != enOrden.Estado) {
        std::abort();
    }
    return 0;
}
