#include "NombresSentidos.h"

#include <vector>

namespace kestrova {

std::optional<SentidoTransformacion> SentidoDeNombre(std::string_view Texto)
{
    for (const DatosSentido& datos : kSentidos) {
        if (Texto == datos.Nombre || Texto == std::to_string(static_cast<int>(datos.Sentido))) {
            return datos.Sentido;
        }
    }
    return std::nullopt;
}

std::string SentidosAdmitidos()
{
    std::vector<std::string> nombres;
    for (const DatosSentido& datos : kSentidos) {
        nombres.push_back(std::to_string(static_cast<int>(datos.Sentido)));
    }
    for (const DatosSentido& datos : kSentidos) {
        nombres.emplace_back(datos.Nombre);
    }
    std::string texto;
    for (std::size_t i = 0; i < nombres.size(); ++i) {
        texto += i == 0 ? "" : (i + 1 == nombres.size() ? " o " : ", ");
        texto += nombres[i];
    }
    return texto;
}

std::string RechazoSentido(std::string_view Texto)
{
    return "sentido desconocido: «" + std::string(Texto) + "»; use " + SentidosAdmitidos();
}

std::string LineasAyudaSentidos()
{
    std::string lineas;
    for (const DatosSentido& datos : kSentidos) {
        lineas += "  ";
        lineas += std::to_string(static_cast<int>(datos.Sentido));
        lineas += "  ";
        lineas += datos.Nombre;
        lineas.append(datos.Nombre.size() < 16 ? 16 - datos.Nombre.size() : 1, ' ');
        bool blanco = false;
        for (const char c : datos.Rotulo) {
            if (c != ' ' || !blanco) {
                lineas += c;
            }
            blanco = c == ' ';
        }
        lineas += '\n';
    }
    return lineas;
}

}  // namespace kestrova
