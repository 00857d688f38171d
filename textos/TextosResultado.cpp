#include "TextosResultado.h"

#include "ConversionDecimal.h"

#include <string_view>

namespace kestrova {

TextosResultado TextosDeResultado(const ResultadoTransformacion& Resultado, const SeparadoresRegionales& Separadores)
{
    return {TextoSexagesimal(Resultado.LatitudDestino, Separadores),
            TextoSexagesimal(Resultado.LongitudDestino, Separadores),
            TextoZona(Resultado.Zona),
            TextoNorte(Resultado.Norte, Separadores),
            TextoEste(Resultado.Este, Separadores),
            std::string(Resultado.Precision)};
}

std::size_t LongitudFilaResultado(const SeparadoresRegionales& Separadores)
{
    // Five numbers and the five separators after them.
    return LongitudNumerosResultado(Separadores);
}

char* EscribirBanda(char* Destino, const BandaTraslacion& Banda)
{
    // The limits are whole degrees; a fraction, should a table ever hold one,
    // is written in full, in the shortest form that reads back the same.
    char* p = CifrasCortas(Destino, Destino + 24, Banda.Desde).ptr;
    *p++ = '-';
    return CifrasCortas(p, p + 24, Banda.Hasta).ptr;
}

std::string TextoBanda(const BandaTraslacion& Banda)
{
    char texto[kLongitudBanda];
    return std::string(texto, EscribirBanda(texto, Banda));
}

}  // namespace kestrova
