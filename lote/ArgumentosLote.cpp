#include "ArgumentosLote.h"

#include "NombresSentidos.h"
#include "OpcionesFormas.h"
#include "OpcionesPrograma.h"

#include <optional>
#include <utility>

namespace kestrova {

namespace {

ArgumentosLote Rechazo(std::string Mensaje)
{
    ArgumentosLote rechazo;
    rechazo.Pedido = PedidoLote::Rechazo;
    rechazo.Rechazo = std::move(Mensaje);
    return rechazo;
}

ArgumentosLote Pedido(PedidoLote Pedido)
{
    ArgumentosLote pedido;
    pedido.Pedido = Pedido;
    return pedido;
}

}  // namespace

ArgumentosLote LeerArgumentosLote(const std::vector<std::string_view>& Argumentos, const FrenteLote& Frente)
{
    ArgumentosLote leidos;
    OpcionesLote& opciones = leidos.Opciones;
    std::optional<std::string_view> sentido;
    bool soloArchivos = false;
    // The value of an option may be the next argument: it must outlive the
    // reading of the option, as a C string.
    std::string siguiente;
    for (std::size_t i = 0; i < Argumentos.size(); ++i) {
        const std::string_view argumento = Argumentos[i];
        const bool opcion = !Frente.Posicionales || (!soloArchivos && argumento.size() > 1 && argumento[0] == '-');
        if (!opcion) {
            if (!sentido) {
                sentido = argumento;
            } else {
                leidos.Archivos.emplace_back(argumento);
            }
            continue;
        }
        if (Frente.Posicionales && argumento == "--") {
            soloArchivos = true;
        } else if (Frente.AyudaYVersion && (argumento == "--help" || argumento == "-h")) {
            return Pedido(PedidoLote::Ayuda);
        } else if (Frente.AyudaYVersion && argumento == "--version") {
            return Pedido(PedidoLote::Version);
        } else if (argumento == "--csv") {
            opciones.Formato = FormatoSalida::Csv;
        } else {
            // The form of the points and the layout of a table.
            const bool hay = i + 1 < Argumentos.size();
            if (hay) {
                siguiente.assign(Argumentos[i + 1]);
            }
            bool usaSiguiente = false;
            std::string mensaje;
            switch (LeerOpcionFormas(argumento, hay ? siguiente.c_str() : nullptr, opciones, usaSiguiente, mensaje)) {
            case ResultadoOpcion::Tomada:
                i += usaSiguiente ? 1 : 0;
                break;
            case ResultadoOpcion::Error:
                return Rechazo(std::move(mensaje));
            case ResultadoOpcion::Ajena:
                return Rechazo(RechazoOpcionDesconocida(argumento));
            }
        }
    }
    if (Frente.Posicionales && !sentido) {
        return Rechazo("falta el SENTIDO de la transformación");
    }
    if (std::string mensaje; !ComprobarOpcionesFormas(opciones, mensaje)) {
        return Rechazo(std::move(mensaje));
    }
    if (sentido) {
        const std::optional<SentidoTransformacion> elegido = SentidoDeNombre(*sentido);
        if (!elegido) {
            return Rechazo(RechazoSentido(*sentido));
        }
        opciones.Sentido = *elegido;
    }
    return leidos;
}

}  // namespace kestrova
