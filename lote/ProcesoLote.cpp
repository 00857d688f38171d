#include "ProcesoLote.h"

#include "ErrorCalculo.h"

#include <string>

namespace kestrova {

namespace {

// A line that starts, after any blanks, with "#" is a comment whatever its
// length.
bool EsComentario(std::string_view texto)
{
    const std::size_t primero = texto.find_first_not_of(" \t");
    return primero != std::string_view::npos && texto[primero] == '#';
}

}  // namespace

ProcesoLote::ProcesoLote(const OpcionesLote& Opciones, SalidaBuffer& Salida, SalidaBuffer& Diagnosticos)
    : opciones_(Opciones), datumOrigen_(DatosDeSentido(Opciones.Sentido).DatumOrigen),
      datumDestino_(DatosDeSentido(Opciones.Sentido).DatumDestino), salida_(Salida), diagnosticos_(Diagnosticos),
      escritor_(Salida, Opciones.Formato, Opciones.Separadores)
{
    escritor_.Cabecera();
}

void ProcesoLote::Diagnostico(std::string_view Nombre, std::uint64_t Numero, std::string_view Mensaje)
{
    diagnosticos_.Agregar(Nombre);
    diagnosticos_.Agregar(':');
    if (Numero > 0) {
        diagnosticos_.Agregar(std::to_string(Numero));
        diagnosticos_.Agregar(':');
    }
    // The window's messages begin with a blank of their own.
    if (Mensaje.empty() || Mensaje.front() != ' ') {
        diagnosticos_.Agregar(' ');
    }
    diagnosticos_.Agregar(Mensaje);
    diagnosticos_.FinLinea();
}

void ProcesoLote::Rechazar(std::string_view Nombre, std::uint64_t Numero, bool TieneIdentificador,
                           std::string_view Identificador, std::string_view Mensaje)
{
    ++rechazados_;
    escritor_.Rechazo(TieneIdentificador, Identificador, Mensaje);
    Diagnostico(Nombre, Numero, Mensaje);
}

void ProcesoLote::Transformar(std::string_view Nombre, std::uint64_t Numero, const LineaAnalizada& Linea)
{
    try {
        const ResultadoTransformacion resultado =
            TransformacionVertices(opciones_.Sentido, datumOrigen_, datumDestino_, Linea.Latitud, Linea.Longitud);
        switch (resultado.Estado) {
        case EstadoTransformacion::Calculado:
            ++transformados_;
            escritor_.Punto(Linea.TieneIdentificador, Linea.Identificador, resultado);
            return;
        case EstadoTransformacion::SinParametros:
            Rechazar(Nombre, Numero, Linea.TieneIdentificador, Linea.Identificador,
                     "No hay parámetros de transformación en esa área");
            return;
        case EstadoTransformacion::SinGrados:
            // The range checks admit no degrees of 0; kept for completeness.
            Rechazar(Nombre, Numero, Linea.TieneIdentificador, Linea.Identificador,
                     "los grados de la latitud y de la longitud no pueden ser 0");
            return;
        }
    } catch (const ErrorCalculo& error) {
        // None arises within the checked ranges; should one, it refuses the
        // point and not the file.
        Rechazar(Nombre, Numero, Linea.TieneIdentificador, Linea.Identificador, error.what());
    }
}

void ProcesoLote::ProcesarFuente(FuenteBytes& Fuente, std::string_view Nombre)
{
    LectorLineas lector(Fuente, opciones_.LongitudMaxima, opciones_.TamanoBloque);
    std::uint64_t lineasConPunto = 0;
    try {
        Linea linea;
        while (lector.Siguiente(linea)) {
            if (linea.DemasiadoLarga) {
                if (EsComentario(linea.Texto)) {
                    continue;
                }
                ++lineasConPunto;
                Rechazar(Nombre, linea.Numero, false, {},
                         "la línea es demasiado larga (más de " + std::to_string(opciones_.LongitudMaxima) +
                             " bytes)");
                continue;
            }
            AnalizarLinea(linea.Texto, linea_);
            switch (linea_.Clase) {
            case ClaseLinea::SinPunto:
                break;
            case ClaseLinea::Rechazada:
                ++lineasConPunto;
                Rechazar(Nombre, linea.Numero, linea_.TieneIdentificador, linea_.Identificador, linea_.Mensaje);
                break;
            case ClaseLinea::Punto:
                ++lineasConPunto;
                Transformar(Nombre, linea.Numero, linea_);
                break;
            }
        }
    } catch (const ErrorLectura& error) {
        errorFuente_ = true;
        Diagnostico(Nombre, 0, std::string("error de lectura: ") + error.what());
        return;
    }
    if (lector.EsUtf16()) {
        errorFuente_ = true;
        Diagnostico(Nombre, 0, "está codificado en UTF-16; se espera texto en UTF-8 (o ASCII)");
    } else if (lector.BytesLeidos() == 0) {
        Diagnostico(Nombre, 0, "está vacío");
    } else if (lineasConPunto == 0) {
        Diagnostico(Nombre, 0, "no contiene ningún punto");
    }
}

void ProcesoLote::FuenteIlegible(std::string_view Nombre, std::string_view Motivo)
{
    errorFuente_ = true;
    Diagnostico(Nombre, 0, Motivo);
}

int ProcesoLote::EstadoSalida() const
{
    if (errorFuente_) {
        return kSalidaErrorUsoOArchivo;
    }
    return rechazados_ > 0 ? kSalidaPuntosRechazados : kSalidaTodoTransformado;
}

}  // namespace kestrova
