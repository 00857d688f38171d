// Fuzz target of the batch tool: arbitrary bytes through the line reader, the
// field checks and both output formats, with a small buffer and line limit
// so that every refill and cut is reached.
//
// The first byte chooses the size of the pieces the source hands out (1 to
// 64), the output format and the separators; the second the direction and the
// line limit (8 to 260 bytes). Beyond crashes and sanitizer reports, the run
// checks that output lines still pair with points: one per transformed or
// refused point (and the CSV header), and one diagnostic per refused point
// besides at most one about the source as a whole.
#include "ProcesoLote.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

using namespace kestrova;

class FuenteMemoria : public FuenteBytes {
public:
    FuenteMemoria(const std::uint8_t* datos, std::size_t tamano, std::size_t trozo)
        : datos_(datos), tamano_(tamano), trozo_(trozo)
    {
    }

    std::size_t Leer(char* destino, std::size_t capacidad) override
    {
        const std::size_t n = std::min({trozo_, capacidad, tamano_ - posicion_});
        if (n > 0) {
            std::memcpy(destino, datos_ + posicion_, n);
        }
        posicion_ += n;
        return n;
    }

private:
    const std::uint8_t* datos_;
    std::size_t tamano_;
    std::size_t trozo_;
    std::size_t posicion_ = 0;
};

class DestinoContador : public DestinoBytes {
public:
    void Escribir(std::string_view bytes) override
    {
        lineas += static_cast<std::uint64_t>(std::count(bytes.begin(), bytes.end(), '\n'));
    }
    std::uint64_t lineas = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tamano)
{
    if (tamano < 2) {
        return 0;
    }
    OpcionesLote opciones;
    opciones.Formato = (datos[0] & 0x40) != 0 ? FormatoSalida::Csv : FormatoSalida::Ventana;
    opciones.Separadores = (datos[0] & 0x80) != 0 ? SeparadoresRegionales{",", "\xE2\x80\xAF"}
                                                  : SeparadoresRegionales{".", ","};
    opciones.Sentido = *SentidoDeIndice(datos[1] & 3);
    opciones.LongitudMaxima = 8 + 4 * static_cast<std::size_t>(datos[1] >> 2);
    opciones.TamanoBloque = 16;
    const std::size_t trozo = 1 + (datos[0] & 0x3F);

    FuenteMemoria fuente(datos + 2, tamano - 2, trozo);
    DestinoContador destinoSalida;
    DestinoContador destinoErrores;
    SalidaBuffer salida(destinoSalida, (datos[0] & 1) != 0);
    SalidaBuffer diagnosticos(destinoErrores, false);
    ProcesoLote proceso(opciones, salida, diagnosticos);
    proceso.ProcesarFuente(fuente, "fuzz");
    salida.Vaciar();
    diagnosticos.Vaciar();

    const std::uint64_t cabecera = opciones.Formato == FormatoSalida::Csv ? 1 : 0;
    if (destinoSalida.lineas != proceso.Transformados() + proceso.Rechazados() + cabecera) {
        std::abort();
    }
    if (destinoErrores.lineas < proceso.Rechazados() || destinoErrores.lineas > proceso.Rechazados() + 1) {
        std::abort();
    }
    return 0;
}
