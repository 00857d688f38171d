// TextosResultado: the result texts of a transformed point, the window's
// labels and the batch tool's columns, written once for every front end.
#pragma once

#include "ParametrosTransformacion.h"
#include "TextosNumericos.h"
#include "TransformacionVertices.h"

#include <cstddef>
#include <string>

namespace kestrova {

// The six result texts of a transformed point: lblLatitud, lblLongitud,
// lblZona, LblNorte, lblEste and lblError.
struct TextosResultado {
    std::string Latitud;
    std::string Longitud;
    std::string Zona;
    std::string Norte;
    std::string Este;
    std::string Precision;
};

TextosResultado TextosDeResultado(const ResultadoTransformacion& Resultado, const SeparadoresRegionales& Separadores);

// The same six texts in that order, joined by `Separador`, into a caller's
// buffer with room for LongitudFilaResultado(Separadores) plus the size of
// Resultado.Precision; returns the end of what it wrote.
std::size_t LongitudFilaResultado(const SeparadoresRegionales& Separadores);
inline char* EscribirFilaResultado(char* Destino, const ResultadoTransformacion& Resultado,
                                   const SeparadoresRegionales& Separadores, char Separador)
{
    return EscribirNumerosResultado(Destino, Resultado, Separadores, Separador);
}
// The same with one-byte regional separators, `Decimal` and `Grupos`.
inline char* EscribirFilaResultado(char* Destino, const ResultadoTransformacion& Resultado, char Decimal, char Grupos,
                                   char Separador)
{
    return EscribirNumerosResultado(Destino, Resultado, Decimal, Grupos, Separador);
}

// The latitudes of a band, "26-36" (whole degrees south, as in the table),
// in a string or into a caller's buffer with room for kLongitudBanda bytes.
std::string TextoBanda(const BandaTraslacion& Banda);
inline constexpr std::size_t kLongitudBanda = 2 * 24 + 1;
char* EscribirBanda(char* Destino, const BandaTraslacion& Banda);

}  // namespace kestrova
