/*
 * Turns the text of a box into a verdict, a refusal message and the text to put back, rewriting
 * seconds before the range check.
 */
#include "CuadroDejado.h"

#include "TeclasCuadros.h"
#include "TextosNumericos.h"

namespace kestrova {

CuadroComprobado ComprobarCuadroDejado(Coordenada Cual, std::int16_t Index, std::string_view Texto)
{
    CuadroComprobado resultado;
    resultado.Texto = std::string(Texto);
    if (Index < 0 || Index > 2) {
        return resultado;
    }
    // Seconds typed as "07.50" read as 7.5 and come back as "7.5".
    if (Index == 2) {
        resultado.Texto = TextoSegundosEntrada(LeerSegundos(Texto));
    }
    const ComprobacionEntrada comprobacion = ComprobarEntrada(Cual, Index, LeerNumero(Texto));
    resultado.Aceptado = comprobacion.Aceptado;
    if (!comprobacion.Aceptado) {
        resultado.Mensaje = MensajeVentana(comprobacion.Mensaje);
    }
    return resultado;
}

}  // namespace kestrova
