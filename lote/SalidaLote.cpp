#include "SalidaLote.h"

#include "ColumnasLote.h"
#include "CsvLote.h"
#include "PuntoTransformado.h"

#include <charconv>
#include <cmath>

namespace kestrova {

SalidaBuffer::SalidaBuffer(DestinoBytes& Destino, bool Interactiva)
    : destino_(Destino), interactiva_(Interactiva), datos_(new char[2 * kUmbral]), capacidad_(2 * kUmbral)
{
}

void SalidaBuffer::Crecer(std::size_t Cuantos)
{
    // Only a line longer than the margin gets here (a long identifier quoted
    // in a message); the buffer grows to hold it and stays that size.
    std::size_t nueva = capacidad_ * 2;
    while (nueva - tamano_ < Cuantos) {
        nueva *= 2;
    }
    std::unique_ptr<char[]> datos(new char[nueva]);
    std::memcpy(datos.get(), datos_.get(), tamano_);
    datos_ = std::move(datos);
    capacidad_ = nueva;
}

void SalidaBuffer::FinLinea(std::string_view Fin)
{
    // A line end of one byte without a call of memcpy: once for every point.
    if (Fin.size() == 1) {
        Agregar(Fin.front());
    } else {
        Agregar(Fin);
    }
    if (interactiva_ || tamano_ >= kUmbral) {
        Vaciar();
    }
}

void SalidaBuffer::AgregarLineas(std::string_view Lineas)
{
    if (!interactiva_ && tamano_ + Lineas.size() < kUmbral) {
        Agregar(Lineas);
        return;
    }
    Vaciar();
    if (!Lineas.empty()) {
        destino_.Escribir(Lineas);
    }
}

void SalidaBuffer::Vaciar()
{
    if (tamano_ > 0) {
        destino_.Escribir(Contenido());
        tamano_ = 0;
    }
}

EscritorResultados::EscritorResultados(SalidaBuffer& Salida, FormatoSalida Formato, SeparadoresRegionales Separadores)
    : salida_(Salida), formato_(Formato), separadores_(std::move(Separadores))
{
    // The numbers of a point and the five separators between them.
    if (formato_ == FormatoSalida::Csv) {
        longitudNumeros_ = 2 * LongitudDecimalFijo(kDecimalesGrados) + kLongitudZona +
                           2 * LongitudDecimalFijo(kDecimalesMetros) + 6;
    } else {
        longitudNumeros_ = LongitudFilaResultado(separadores_);
    }
}

void EscritorResultados::Cabecera()
{
    if (formato_ == FormatoSalida::Csv) {
        // The identifier, then the result columns of CSV from the table that
        // a table's output and the help take them from.
        salida_.Agregar(kColumnaIdentificadorCsv);
        salida_.Agregar(',');
        salida_.Agregar(NombresColumnasResultado(true, ","));
        salida_.FinLinea("\r\n");
    }
}

void EscritorResultados::CampoCsv(std::string_view Texto, char Separador)
{
    EscribirCampoCsv(salida_, Texto, Separador);
}

void EscritorResultados::ColumnasBanda(const InformeBanda& Banda, char Separador)
{
    // Two whole degrees, a code of at most ten digits and a distance, with
    // their delimiters.
    char* p = salida_.Reservar(64 + LongitudDecimalFijo(kDecimalesMetros));
    *p++ = Separador;
    if (Banda.Banda) {
        const auto bits = [](double x) {
            std::uint64_t b = 0;
            std::memcpy(&b, &x, sizeof b);
            return b;
        };
        const std::uint64_t desde = bits(Banda.Banda->Desde);
        const std::uint64_t hasta = bits(Banda.Banda->Hasta);
        if (largoBanda_ == 0 || desde != bandaDesde_ || hasta != bandaHasta_) {
            largoBanda_ = static_cast<std::size_t>(EscribirBanda(textoBanda_.data(), *Banda.Banda) - textoBanda_.data());
            bandaDesde_ = desde;
            bandaHasta_ = hasta;
        }
        std::memcpy(p, textoBanda_.data(), largoBanda_);
        p += largoBanda_;
    }
    *p++ = Separador;
    if (Banda.Banda && Banda.OperacionEpsg != 0) {
        p = std::to_chars(p, p + 11, Banda.OperacionEpsg).ptr;
    }
    *p++ = Separador;
    if (Banda.Banda && std::isfinite(Banda.DistanciaKm)) {
        p = EscribirDecimalFijo(p, Banda.DistanciaKm, kDecimalesMetros);
    }
    salida_.Confirmar(p);
}

void EscritorResultados::NumerosCsv(const ResultadoTransformacion& Resultado, char Separador)
{
    char* p = salida_.Reservar(longitudNumeros_);
    *p++ = Separador;
    p = EscribirDecimalFijo(p, LatitudConSigno(Resultado), kDecimalesGrados);
    *p++ = Separador;
    p = EscribirDecimalFijo(p, LongitudConSigno(Resultado), kDecimalesGrados);
    *p++ = Separador;
    p = EscribirZona(p, Resultado.Zona);
    *p++ = Separador;
    p = EscribirDecimalFijo(p, Resultado.Norte, kDecimalesMetros);
    *p++ = Separador;
    p = EscribirDecimalFijo(p, Resultado.Este, kDecimalesMetros);
    salida_.Confirmar(p);
}

void EscritorResultados::FinFila()
{
    salida_.FinLinea(formato_ == FormatoSalida::Csv ? "\r\n" : "\n");
}

void EscritorResultados::Punto(bool TieneIdentificador, std::string_view Identificador,
                               const ResultadoTransformacion& Resultado)
{
    EscribirPunto(TieneIdentificador, Identificador, Resultado, nullptr);
}

void EscritorResultados::Punto(bool TieneIdentificador, std::string_view Identificador,
                               const ResultadoTransformacion& Resultado, const InformeBanda& Banda)
{
    EscribirPunto(TieneIdentificador, Identificador, Resultado, &Banda);
}

void EscritorResultados::EscribirPunto(bool TieneIdentificador, std::string_view Identificador,
                                       const ResultadoTransformacion& Resultado, const InformeBanda* Banda)
{
    // The numbers and the separators between them are written in place, in
    // one stretch of the buffer as long as their bounds together.
    if (formato_ == FormatoSalida::Csv) {
        CampoCsv(Identificador);
        NumerosCsv(Resultado, ',');
        salida_.Agregar(',');  // the empty reason
        ColumnasBanda(Banda != nullptr ? *Banda : InformeBanda(), ',');
        salida_.FinLinea("\r\n");
        return;
    }
    if (TieneIdentificador) {
        salida_.Agregar(Identificador);
        salida_.Agregar('\t');
    }
    salida_.Confirmar(EscribirFilaResultado(salida_.Reservar(longitudNumeros_ + Resultado.Precision.size()), Resultado,
                                            separadores_, '\t'));
    salida_.FinLinea();
}

void EscritorResultados::Rechazo(bool TieneIdentificador, std::string_view Identificador, std::string_view Mensaje,
                                 bool DeCuadro)
{
    if (formato_ == FormatoSalida::Csv) {
        CampoCsv(Identificador);
        salida_.Agregar(",,,,,,");
        CampoCsv(Mensaje);
        salida_.Agregar(",,,");
        salida_.FinLinea("\r\n");
        return;
    }
    if (TieneIdentificador) {
        salida_.Agregar(Identificador);
        salida_.Agregar('\t');
    }
    if (DeCuadro) {
        salida_.Agregar(MensajeVentana(Mensaje));
    } else {
        salida_.Agregar(Mensaje);
    }
    salida_.FinLinea();
}

void EscritorResultados::CabeceraTabla(std::string_view Cabecera, const std::vector<std::string>& Nombres,
                                       char Separador)
{
    salida_.Agregar(Cabecera);
    for (const std::string& nombre : Nombres) {
        salida_.Agregar(Separador);
        CampoCsv(nombre, Separador);
    }
    FinFila();
}

void EscritorResultados::PuntoFila(std::string_view Fila, std::size_t Faltan, const ResultadoTransformacion& Resultado,
                                   const InformeBanda& Banda, char Separador)
{
    salida_.Agregar(Fila);
    for (std::size_t k = 0; k < Faltan; ++k) {
        salida_.Agregar(Separador);
    }
    if (formato_ == FormatoSalida::Csv) {
        NumerosCsv(Resultado, Separador);
        salida_.Agregar(Separador);  // the empty reason
        ColumnasBanda(Banda, Separador);
        FinFila();
        return;
    }
    // The window's six texts, which hold no tab, each quoted where it holds
    // the delimiter (a regional separator may be one).
    textos_.resize(longitudNumeros_ + Resultado.Precision.size());
    const char* const fin = EscribirFilaResultado(textos_.data(), Resultado, separadores_, '\t');
    std::string_view textos(textos_.data(), static_cast<std::size_t>(fin - textos_.data()));
    for (;;) {
        const std::size_t tab = textos.find('\t');
        salida_.Agregar(Separador);
        CampoCsv(textos.substr(0, tab), Separador);
        if (tab == std::string_view::npos) {
            break;
        }
        textos.remove_prefix(tab + 1);
    }
    salida_.Agregar(Separador);  // the empty reason
    FinFila();
}

void EscritorResultados::RechazoFila(std::string_view Fila, std::size_t Faltan, std::string_view Mensaje,
                                     char Separador)
{
    salida_.Agregar(Fila);
    for (std::size_t k = 0; k < Faltan; ++k) {
        salida_.Agregar(Separador);
    }
    // Empty results, then the reason: after the five numbers in CSV, after
    // the six texts in the window's format.
    const std::size_t vacias = formato_ == FormatoSalida::Csv ? 6 : 7;
    for (std::size_t k = 0; k < vacias; ++k) {
        salida_.Agregar(Separador);
    }
    CampoCsv(Mensaje, Separador);
    if (formato_ == FormatoSalida::Csv) {
        ColumnasBanda({}, Separador);
    }
    FinFila();
}

}  // namespace kestrova
