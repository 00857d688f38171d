#include "TrabajoLineas.h"

#include "EnLinea.h"
#include "FormasTecleadas.h"

#include <string>

namespace kestrova {

namespace {

// A line that starts, after any blanks, with "#" is a comment whatever its
// length.
bool EsComentario(std::string_view texto)
{
    // For "  # nota" this finds index 2, the "#". A text of blanks alone gives npos, which must be
    // tested before indexing, and does not count as a comment.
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
    Diagnosticos.Agregar(' ');
    Diagnosticos.Agregar(Mensaje);
    Diagnosticos.FinLinea();
}

// A null disposicion_ marks plain lines for the rest of the class, so a layout is kept only when a
// header was asked for. The flag given to camino_ asks for the source latitude, which Informe
// needs for the CSV columns.
TrabajoLineas::TrabajoLineas(const OpcionesLote& Opciones, SalidaBuffer& Salida, SalidaBuffer& Diagnosticos)
    : sentido_(Opciones.Sentido), longitudMaxima_(Opciones.LongitudMaxima), diagnosticos_(Diagnosticos),
      escritor_(Salida, Opciones.Formato, Opciones.Separadores),
      camino_(Opciones.Sentido, Opciones.Formato == FormatoSalida::Csv),
      entrada_(Opciones.Entrada), huso_(Opciones.Huso), csv_(Opciones.Formato == FormatoSalida::Csv),
      disposicion_(Opciones.Tabla.Cabecera ? Opciones.Disposicion : nullptr)
{
}

template <TrabajoLineas::Destino D>
KESTROVA_EN_LINEA void TrabajoLineas::Escribir(const PuntoTransformado& punto, std::string_view Nombre,
                                               std::uint64_t Numero)
{
    if (punto.Desenlace == DesenlacePunto::Transformado) {
        ++Cuentas.Transformados;
        if constexpr (D == Destino::Fila) {
            escritor_.PuntoFila(fila_, CamposQueFaltan(*disposicion_, filas_), punto.Resultado, Informe(punto),
                                disposicion_->Separador);
        } else if constexpr (D == Destino::Csv) {
            escritor_.Punto(linea_.TieneIdentificador, linea_.Identificador, punto.Resultado, Informe(punto));
        } else {
            escritor_.Punto(linea_.TieneIdentificador, linea_.Identificador, punto.Resultado);
        }
        return;
    }
    // The point is refused, not the file; in a table the message names the
    // columns.
    Rechazar(Nombre, Numero, linea_.TieneIdentificador, linea_.Identificador,
             disposicion_ ? MensajeDeColumnas(*disposicion_, entrada_.Forma, punto) : punto.Mensaje,
             EsRechazoDeCuadro(punto.Motivo, punto.Parte));
}

template <TrabajoLineas::Destino D>
KESTROVA_EN_LINEA void TrabajoLineas::Transformar(std::string_view Nombre, std::uint64_t Numero)
{
    if (linea_.Punto.Forma == FormaPunto::Cuadricula) {
        // The band of a line read again (ReleerTecleada), for this line alone.
        linea_.Punto.BandaLatitud = banda_;
        banda_ = 0;
        // A grid point's outcome as the road returns it, which costs it less
        // than the kept one.
        const PuntoTransformado punto = camino_.Transformar(linea_.Punto, huso_);
        Escribir<D>(punto, Nombre, Numero);
        return;
    }
    // Angles and decimal degrees into the outcome kept from point to point.
    camino_.Transformar(linea_.Punto, huso_, punto_);
    Escribir<D>(punto_, Nombre, Numero);
}

template <TrabajoLineas::Destino D>
KESTROVA_EN_LINEA void TrabajoLineas::ProcesarUna(const Linea& Linea, std::string_view Nombre)
{
    const std::string_view Texto = Linea.Texto;
    const std::uint64_t Numero = Linea.Numero;
    if (Linea.DemasiadoLarga) {
        ProcesarLarga(Texto, Numero, Nombre);
        return;
    }
    if constexpr (D == Destino::Fila) {
        AnalizarFilaTabla(Texto);
    } else {
        AnalizarLinea(LineaTerminada{Texto}, linea_, entrada_);
    }
    // The commonest line: a point read as it stands.
    if (linea_.Clase == ClaseLinea::Punto) {
        ++Cuentas.LineasConPunto;
        Transformar<D>(Nombre, Numero);
        return;
    }
    ProcesarOtra(Texto, Numero, Nombre);
}

TrabajoLineas::Destino TrabajoLineas::DestinoLineas() const
{
    return disposicion_ ? Destino::Fila : csv_ ? Destino::Csv : Destino::Ventana;
}

void TrabajoLineas::Procesar(const Linea& Linea, std::string_view Nombre)
{
    switch (DestinoLineas()) {
    case Destino::Fila:
        ProcesarUna<Destino::Fila>(Linea, Nombre);
        return;
    case Destino::Csv:
        ProcesarUna<Destino::Csv>(Linea, Nombre);
        return;
    case Destino::Ventana:
        ProcesarUna<Destino::Ventana>(Linea, Nombre);
        return;
    }
}

template <TrabajoLineas::Destino D>
void TrabajoLineas::ProcesarTodas(LectorLineas& Lector, std::string_view Nombre)
{
    Linea linea;
    while (Lector.Siguiente(linea)) {
        ProcesarUna<D>(linea, Nombre);
    }
}

void TrabajoLineas::ProcesarLector(LectorLineas& Lector, std::string_view Nombre)
{
    // The output's form is the same for every line: chosen once.
    switch (DestinoLineas()) {
    case Destino::Fila:
        ProcesarTodas<Destino::Fila>(Lector, Nombre);
        return;
    case Destino::Csv:
        ProcesarTodas<Destino::Csv>(Lector, Nombre);
        return;
    case Destino::Ventana:
        ProcesarTodas<Destino::Ventana>(Lector, Nombre);
        return;
    }
}

KESTROVA_APARTE void TrabajoLineas::ProcesarLarga(std::string_view Texto, std::uint64_t Numero,
                                                  std::string_view Nombre)
{
    fila_ = Texto;
    filas_.Campos.clear();
    if (EsComentario(Texto)) {
        return;
    }
    ++Cuentas.LineasConPunto;
    Rechazar(Nombre, Numero, false, {},
             "la línea es demasiado larga (más de " + std::to_string(longitudMaxima_) + " bytes)", false);
}

KESTROVA_APARTE void TrabajoLineas::AnalizarFilaTabla(std::string_view Texto)
{
    fila_ = Texto;
    AnalizarFila(Texto, *disposicion_, entrada_, filas_, linea_);
    if (filas_.ComillaAbierta) {
        // Written back with its quote closed, so that the output stays a
        // table that can be read.
        filaCerrada_.assign(Texto);
        filaCerrada_ += '"';
        fila_ = filaCerrada_;
    }
}

KESTROVA_APARTE void TrabajoLineas::ProcesarOtra(std::string_view Texto, std::uint64_t Numero,
                                                 std::string_view Nombre)
{
    banda_ = 0;
    if (linea_.Clase == ClaseLinea::Rechazada && !filas_.ComillaAbierta) {
        ReleerTecleada(Texto);
    }
    switch (linea_.Clase) {
    case ClaseLinea::SinPunto:
        return;
    case ClaseLinea::Rechazada:
        ++Cuentas.LineasConPunto;
        Rechazar(Nombre, Numero, linea_.TieneIdentificador, linea_.Identificador, linea_.Mensaje,
                 EsRechazoDeCuadro(linea_.Motivo, linea_.Parte));
        return;
    case ClaseLinea::Punto:
        ++Cuentas.LineasConPunto;
        switch (DestinoLineas()) {
        case Destino::Fila:
            Transformar<Destino::Fila>(Nombre, Numero);
            return;
        case Destino::Csv:
            Transformar<Destino::Csv>(Nombre, Numero);
            return;
        case Destino::Ventana:
            Transformar<Destino::Ventana>(Nombre, Numero);
            return;
        }
        return;
    }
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
        } else {
            // A receiver's zone with its band gives the easting first,
            // whatever --orden says; the check of a swapped pair still
            // guards it.
            LecturaEntrada entrada = entrada_;
            entrada.EsteNorte = entrada.EsteNorte || (banda != 0 && entrada.Forma == FormaEntrada::Utm);
            AnalizarLinea(tecleada, linea_, entrada);
        }
        if (linea_.Clase == ClaseLinea::Punto) {
            banda_ = linea_.Punto.Forma == FormaPunto::Cuadricula ? banda : 0;
            return;
        }
        if (banda == 0 || disposicion_ || entrada_.Forma != FormaEntrada::Utm) {
            linea_ = std::move(primera);
        } else if (linea_.Mensaje.ends_with(kPistaOrdenEsteNorte)) {
            // Its order is the receiver's, which no option changes.
            linea_.Mensaje.resize(linea_.Mensaje.size() - kPistaOrdenEsteNorte.size());
            linea_.Mensaje += "; tras la zona con su banda (18H), un receptor GPS da primero el este y después el norte";
        }
    } else if (!disposicion_ && entrada_.Forma == FormaEntrada::Utm) {
        // A zone with a letter that is no band: the letter is the fault.
        if (std::string letra = LetraDeZona(Texto); !letra.empty()) {
            linea_.Mensaje = std::move(letra);
        }
    }
    // A line whose fields were not made out says what was not understood.
    if (!disposicion_ && entrada_.Forma == FormaEntrada::Gms && linea_.SinCampos) {
        if (const std::string desconocido = NoEntendido(Texto); !desconocido.empty()) {
            linea_.Mensaje = desconocido + "; " + linea_.Mensaje;
        }
    }
}

InformeBanda TrabajoLineas::Informe(const PuntoTransformado& Punto) const
{
    // Only CSV writes the band's columns. A transformed point holds the band
    // whose translations the core applied (CaminoPunto with its band): the
    // distance to its limits without a second look.
    if (!csv_ || !Punto.Banda) {
        return {};
    }
    return {Punto.Banda, Punto.OperacionEpsg, DistanciaLimiteBanda(sentido_, *Punto.Banda, Punto.LatitudOrigen)};
}

// All refusals come through here, which keeps the count, the output line and the diagnostic in
// step. In a table the row goes out whole, so the identifier and DeCuadro play no part.
void TrabajoLineas::Rechazar(std::string_view Nombre, std::uint64_t Numero, bool TieneIdentificador,
                             std::string_view Identificador, std::string_view Mensaje, bool DeCuadro)
{
    ++Cuentas.Rechazados;
    if (disposicion_) {
        escritor_.RechazoFila(fila_, CamposQueFaltan(*disposicion_, filas_), Mensaje, disposicion_->Separador);
    } else {
        escritor_.Rechazo(TieneIdentificador, Identificador, Mensaje, DeCuadro);
    }
    Diagnostico(diagnosticos_, Nombre, Numero, Mensaje);
}

}  // namespace kestrova
