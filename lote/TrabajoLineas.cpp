#include "TrabajoLineas.h"

#include "AnalisisFormas.h"
#include "FormasTecleadas.h"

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

void Diagnostico(SalidaBuffer& Diagnosticos, std::string_view Nombre, std::uint64_t Numero, std::string_view Mensaje)
{
    Diagnosticos.Agregar(Nombre);
    Diagnosticos.Agregar(':');
    if (Numero > 0) {
        Diagnosticos.Agregar(std::to_string(Numero));
        Diagnosticos.Agregar(':');
    }
    // The window's messages begin with a blank of their own.
    if (Mensaje.empty() || Mensaje.front() != ' ') {
        Diagnosticos.Agregar(' ');
    }
    Diagnosticos.Agregar(Mensaje);
    Diagnosticos.FinLinea();
}

TrabajoLineas::TrabajoLineas(const OpcionesLote& Opciones, SalidaBuffer& Salida, SalidaBuffer& Diagnosticos)
    : sentido_(Opciones.Sentido), longitudMaxima_(Opciones.LongitudMaxima), diagnosticos_(Diagnosticos),
      escritor_(Salida, Opciones.Formato, Opciones.Separadores),
      camino_(Opciones.Sentido, DatosDeSentido(Opciones.Sentido).DatumOrigen,
              DatosDeSentido(Opciones.Sentido).DatumDestino, Opciones.Formato == FormatoSalida::Csv),
      entrada_(Opciones.Entrada), huso_(Opciones.Huso), csv_(Opciones.Formato == FormatoSalida::Csv),
      disposicion_(Opciones.Tabla.Cabecera ? Opciones.Disposicion : nullptr)
{
}

void TrabajoLineas::Procesar(std::string_view Texto, std::uint64_t Numero, bool DemasiadoLarga,
                             std::string_view Nombre)
{
    fila_ = Texto;
    if (DemasiadoLarga) {
        filas_.Campos.clear();
        if (EsComentario(Texto)) {
            return;
        }
        ++Cuentas.LineasConPunto;
        Rechazar(Nombre, Numero, false, {},
                 "la línea es demasiado larga (más de " + std::to_string(longitudMaxima_) + " bytes)");
        return;
    }
    if (disposicion_) {
        AnalizarFila(Texto, *disposicion_, entrada_, filas_, linea_);
        if (filas_.ComillaAbierta) {
            // Written back with its quote closed, so that the output stays a
            // table that can be read.
            filaCerrada_.assign(Texto);
            filaCerrada_ += '"';
            fila_ = filaCerrada_;
        }
    } else {
        if (entrada_.Forma == FormaEntrada::Gms) {
            AnalizarLinea(Texto, linea_, entrada_);
        } else {
            AnalizarLineaEnForma(Texto, entrada_, linea_);
        }
    }
    banda_ = 0;
    if (linea_.Clase == ClaseLinea::Rechazada && !filas_.ComillaAbierta) {
        ReleerTecleada(Texto);
    }
    switch (linea_.Clase) {
    case ClaseLinea::SinPunto:
        return;
    case ClaseLinea::Rechazada:
        ++Cuentas.LineasConPunto;
        Rechazar(Nombre, Numero, linea_.TieneIdentificador, linea_.Identificador, linea_.Mensaje);
        return;
    case ClaseLinea::Punto:
        ++Cuentas.LineasConPunto;
        Transformar(Nombre, Numero);
        return;
    }
}

PuntoTransformado TrabajoLineas::PuntoConBanda()
{
    // The same figures as camino_'s, with the source latitude that the
    // band is checked against.
    if (!caminoConBanda_) {
        caminoConBanda_.emplace(sentido_, DatosDeSentido(sentido_).DatumOrigen, DatosDeSentido(sentido_).DatumDestino,
                                true);
    }
    return caminoConBanda_->TransformarUtm(linea_.Cuadricula.Zona, linea_.Cuadricula.Norte, linea_.Cuadricula.Este,
                                           huso_);
}

void TrabajoLineas::ReleerTecleada(std::string_view Texto)
{
    char banda = 0;
    const std::string_view tecleada = NormalizarTecleado(Texto, tecleada_, banda);
    if (tecleada.data() != Texto.data()) {
        // Read again; its point if it holds one now, else the first
        // reading's message, about the text as the user wrote it.
        LineaAnalizada primera = linea_;
        if (disposicion_) {
            AnalizarFila(tecleada, *disposicion_, entrada_, filas_, linea_);
        } else if (entrada_.Forma == FormaEntrada::Gms) {
            AnalizarLinea(tecleada, linea_, entrada_);
        } else {
            AnalizarLineaEnForma(tecleada, entrada_, linea_);
        }
        if (linea_.Clase == ClaseLinea::Punto) {
            banda_ = linea_.Forma == FormaPunto::Cuadricula ? banda : 0;
            return;
        }
        linea_ = std::move(primera);
    }
    // A line whose fields were not made out says what was not understood.
    if (!disposicion_ && entrada_.Forma == FormaEntrada::Gms && linea_.Mensaje.starts_with("la línea tiene ")) {
        if (const std::string desconocido = NoEntendido(Texto); !desconocido.empty()) {
            linea_.Mensaje = desconocido + "; " + linea_.Mensaje;
        }
    }
}

InformeBanda TrabajoLineas::Informe(const PuntoTransformado& Punto) const
{
    // Only CSV writes the band's columns.
    if (!csv_) {
        return {};
    }
    return {Punto.Banda, Punto.OperacionEpsg, DistanciaLimiteBanda(sentido_, Punto.LatitudOrigen)};
}

void TrabajoLineas::Rechazar(std::string_view Nombre, std::uint64_t Numero, bool TieneIdentificador,
                             std::string_view Identificador, std::string_view Mensaje)
{
    ++Cuentas.Rechazados;
    if (disposicion_) {
        escritor_.RechazoFila(fila_, CamposQueFaltan(*disposicion_, filas_), Mensaje, disposicion_->Separador);
    } else {
        escritor_.Rechazo(TieneIdentificador, Identificador, Mensaje);
    }
    Diagnostico(diagnosticos_, Nombre, Numero, Mensaje);
}

PuntoTransformado TrabajoLineas::PuntoDeLinea() const
{
    switch (linea_.Forma) {
    case FormaPunto::GradosDecimales:
        return camino_.TransformarGradosDecimales(linea_.LatitudDecimal, linea_.LongitudDecimal, huso_);
    case FormaPunto::Cuadricula:
        return camino_.TransformarUtm(linea_.Cuadricula.Zona, linea_.Cuadricula.Norte, linea_.Cuadricula.Este, huso_);
    case FormaPunto::Sexagesimal:
        break;
    }
    return camino_.Transformar(linea_.Latitud, linea_.Longitud, huso_);
}

void TrabajoLineas::Transformar(std::string_view Nombre, std::uint64_t Numero)
{
    const PuntoTransformado punto = banda_ != 0 ? PuntoConBanda() : PuntoDeLinea();
    if (const std::string banda = banda_ != 0 && punto.Desenlace == DesenlacePunto::Transformado
                                      ? ComprobarBandaLatitud(banda_, punto.LatitudOrigen)
                                      : std::string();
        !banda.empty()) {
        Rechazar(Nombre, Numero, linea_.TieneIdentificador, linea_.Identificador, banda);
        return;
    }
    if (punto.Desenlace == DesenlacePunto::Transformado) {
        ++Cuentas.Transformados;
        if (disposicion_) {
            escritor_.PuntoFila(fila_, CamposQueFaltan(*disposicion_, filas_), punto.Resultado, Informe(punto),
                                disposicion_->Separador);
        } else if (csv_) {
            escritor_.Punto(linea_.TieneIdentificador, linea_.Identificador, punto.Resultado, Informe(punto));
        } else {
            escritor_.Punto(linea_.TieneIdentificador, linea_.Identificador, punto.Resultado);
        }
        return;
    }
    // Decimal degrees and grid positions outside the window's ranges, a
    // latitude that no band holds, or a fault of the computation (which the
    // range checks of the six fields admit none of): the point is refused,
    // not the file; in a table the message names the columns.
    Rechazar(Nombre, Numero, linea_.TieneIdentificador, linea_.Identificador,
             disposicion_ ? MensajeDeColumnas(*disposicion_, entrada_.Forma, punto.Mensaje) : punto.Mensaje);
}

}  // namespace kestrova
