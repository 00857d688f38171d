// What the fuzz targets of the batch tool share: the options an input
// chooses with its first two bytes, and a run over sources held in memory.
//
// Byte 0 chooses the size of the pieces the sources hand out (1 to 64, bits
// 0 to 5), the output format (bit 6) and the separators (bit 7); byte 1 the
// direction (bits 0 and 1) and the line limit (8 to 260 bytes, bits 2 to 7).
// The reader's block is 16 bytes, so that every refill and cut is reached.
// The rest of the input is the bytes of the sources. ElegirForma reads them
// in another form of the points, or as a table.
#pragma once

#include "CorridaLote.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

struct EntradaFuzz {
    OpcionesLote Opciones;
    std::size_t Trozo = 1;
    std::string_view Bytes;
};

// False when the input is too short to choose the options.
inline bool LeerEntradaFuzz(const std::uint8_t* datos, std::size_t tamano, EntradaFuzz& entrada)
{
    if (tamano < 2) {
        return false;
    }
    OpcionesLote& opciones = entrada.Opciones;
    opciones.Formato = (datos[0] & 0x40) != 0 ? FormatoSalida::Csv : FormatoSalida::Ventana;
    opciones.Separadores = (datos[0] & 0x80) != 0 ? SeparadoresRegionales{",", "\xE2\x80\xAF"}
                                                  : SeparadoresRegionales{".", ","};
    opciones.Sentido = *SentidoDeIndice(datos[1] & 3);
    opciones.LongitudMaxima = 8 + 4 * static_cast<std::size_t>(datos[1] >> 2);
    opciones.TamanoBloque = 16;
    entrada.Trozo = 1 + (datos[0] & 0x3F);
    entrada.Bytes = std::string_view(reinterpret_cast<const char*>(datos) + 2, tamano - 2);
    return true;
}

// The form of the points and the tables, chosen by the input's length (so
// that the kept inputs keep their meaning): gms, gd or utm, plain lines or a
// table with its header, the decimal point or comma; bit 7 of byte 1 puts the
// easting first in grid lines, bit 6 a zone of its own (18, or 19 with bit 0
// of byte 0).
inline void ElegirForma(const std::uint8_t* datos, std::size_t tamano, OpcionesLote& opciones)
{
    const std::size_t variante = tamano % 12;
    opciones.Entrada.Forma = static_cast<FormaEntrada>(variante % 3);
    opciones.Tabla.Cabecera = variante / 3 % 2 == 1;
    opciones.Entrada.Separador = variante / 6 == 1 ? SeparadorDecimal::Coma : SeparadorDecimal::Punto;
    opciones.Entrada.EsteNorte = (datos[1] & 0x80) != 0 && opciones.Entrada.Forma == FormaEntrada::Utm;
    if ((datos[1] & 0x40) != 0) {
        opciones.Huso = static_cast<std::int16_t>(18 + (datos[0] & 1));
    }
}

// Every source of `fuentes`, in order, through one run, as the tool runs
// over the files it is given. The runs are made once: each holds large
// buffers of its own, which would cost more to allocate (under the
// sanitizers) than a short input costs to run.
inline const ResultadoCorrida& CorrerLote(const OpcionesLote& opciones, const std::vector<std::string_view>& fuentes,
                                          std::size_t trozo, bool interactiva)
{
    static CorridaMemoria diferida(false);
    static CorridaMemoria terminal(true);
    std::vector<FuenteEnMemoria> enMemoria;
    for (const std::string_view bytes : fuentes) {
        enMemoria.push_back({bytes, "fuzz", trozo});
    }
    return (interactiva ? terminal : diferida).Correr(opciones, enMemoria);
}

// The line ends of `texto`, found with memchr, which the coverage
// instrumentation leaves alone (a loop over every byte would cost more than
// the run).
inline std::uint64_t LineasDe(const std::string& texto)
{
    std::uint64_t lineas = 0;
    const char* p = texto.data();
    const char* const fin = p + texto.size();
    while ((p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(fin - p)))) != nullptr) {
        ++lineas;
        ++p;
    }
    return lineas;
}

// Output lines pair with points: one per transformed or refused point (and
// the CSV header, or a table's, which goes out with the first header
// accepted and before any row); one diagnostic per refused point, and at
// most two about each source as a whole (how its bytes were read, and that
// it held no point).
inline void ComprobarPares(const ResultadoCorrida& corrida, FormatoSalida formato, std::size_t fuentes, bool tabla = false)
{
    const std::uint64_t puntos = corrida.Transformados + corrida.Rechazados;
    const std::uint64_t lineas = LineasDe(corrida.Salida);
    // A table's row may hold line ends in its quoted fields.
    const bool emparejadas = tabla ? lineas == puntos + 1 || (puntos == 0 && lineas == 0) ||
                                         (lineas > puntos + 1 && corrida.Salida.find('"') != std::string::npos)
                                   : lineas == puntos + (formato == FormatoSalida::Csv ? 1 : 0);
    if (!emparejadas) {
        std::abort();
    }
    const std::uint64_t diagnosticos = LineasDe(corrida.Diagnosticos);
    if (diagnosticos < corrida.Rechazados || diagnosticos > corrida.Rechazados + 2 * fuentes) {
        std::abort();
    }
}

}  // namespace kestrova
