#include "TextosResultado.h"

#include "ConversionDecimal.h"

#include <cstring>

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
    return 2 * LongitudSexagesimal(Separadores) + kLongitudZona + 2 * LongitudMetros(Separadores) + 5;
}

char* EscribirFilaResultado(char* Destino, const ResultadoTransformacion& Resultado,
                            const SeparadoresRegionales& Separadores, char Separador)
{
    char* p = EscribirSexagesimal(Destino, Resultado.LatitudDestino, Separadores);
    *p++ = Separador;
    p = EscribirSexagesimal(p, Resultado.LongitudDestino, Separadores);
    *p++ = Separador;
    p = EscribirZona(p, Resultado.Zona);
    *p++ = Separador;
    p = EscribirNorte(p, Resultado.Norte, Separadores);
    *p++ = Separador;
    p = EscribirEste(p, Resultado.Este, Separadores);
    *p++ = Separador;
    if (!Resultado.Precision.empty()) {
        std::memcpy(p, Resultado.Precision.data(), Resultado.Precision.size());
        p += Resultado.Precision.size();
    }
    return p;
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
