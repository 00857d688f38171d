/*
 * Keeps a run as an optional ProcesoLote built on two output buffers. Iniciar creates it, Procesar
 * feeds it one source at a time, and Terminar empties the buffers into the destinations and
 * destroys it. CorridaMemoria goes through that whole sequence in each call, with strings as
 * destinations.
 */
#include "CorridaLote.h"

namespace kestrova {

CorridaLote::CorridaLote(DestinoBytes& Salida, DestinoBytes& Diagnosticos, bool SalidaInteractiva)
    : destinoSalida_(Salida), destinoDiagnosticos_(Diagnosticos), salidaInteractiva_(SalidaInteractiva)
{
    salida_.emplace(destinoSalida_, salidaInteractiva_);
    diagnosticos_.emplace(destinoDiagnosticos_, false);
}

void CorridaLote::Iniciar(const OpcionesLote& Opciones)
{
    Descartar();
    proceso_.emplace(Opciones, *salida_, *diagnosticos_);
}

void CorridaLote::Descartar()
{
    if (proceso_) {
        // The run goes first, since it was built on the buffers replaced below.
        proceso_.reset();
        // Buffers made again: what the run left in them goes with it.
        salida_.emplace(destinoSalida_, salidaInteractiva_);
        diagnosticos_.emplace(destinoDiagnosticos_, false);
    }
}

void CorridaLote::Procesar(FuenteBytes& Fuente, std::string_view Nombre)
{
    // Needs a run begun by Iniciar: proceso_ is dereferenced without a test.
    proceso_->ProcesarFuente(Fuente, Nombre);
}

CuentasCorrida CorridaLote::Terminar()
{
    CuentasCorrida cuentas;
    cuentas.Estado = kSalidaErrorUsoOArchivo;
    if (proceso_) {
        salida_->Vaciar();
        diagnosticos_->Vaciar();
        // Read before the reset destroys the object that holds them.
        cuentas = {proceso_->Transformados(), proceso_->Rechazados(), proceso_->EstadoSalida()};
        proceso_.reset();
    }
    return cuentas;
}

CorridaMemoria::CorridaMemoria(bool SalidaInteractiva)
    : corrida_(destinoSalida_, destinoDiagnosticos_, SalidaInteractiva)
{
}

const ResultadoCorrida& CorridaMemoria::Correr(const OpcionesLote& Opciones, const std::vector<FuenteEnMemoria>& Fuentes)
{
    resultado_.Salida.clear();
    resultado_.Diagnosticos.clear();
    corrida_.Iniciar(Opciones);
    for (const FuenteEnMemoria& datos : Fuentes) {
        FuenteMemoria fuente(std::string(datos.Bytes), datos.Trozo, datos.FallaEn);
        corrida_.Procesar(fuente, datos.Nombre);
    }
    // Assigns the counts alone; the two strings, filled by the time Terminar returns, stay as they
    // are.
    static_cast<CuentasCorrida&>(resultado_) = corrida_.Terminar();
    return resultado_;
}

}  // namespace kestrova
