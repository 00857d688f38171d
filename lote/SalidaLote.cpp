#include "SalidaLote.h"

#include "ColumnasLote.h"
#include "CsvLote.h"
#include "PuntoTransformado.h"

#include <charconv>
#include <cmath>

namespace kestrova {

namespace {

// A line's identifier and its tab, apart from Punto, whose common line (no
// identifier) then needs no frame of its own around the numbers' call.
#if defined(__GNUC__) || defined(__clang__)
[[gnu::noinline]]
#endif
char* IdentificadorYTabulador(char* p, std::string_view Identificador)
{
    p = CopiarTexto(p, Identificador);
    *p = '\t';
    return p + 1;
}

// The band's columns of a point without a band's report.
const InformeBanda kSinInforme{};

}  // namespace

SalidaBuffer::SalidaBuffer(DestinoBytes& Destino, bool Interactiva)
    : destino_(Destino),
      interactiva_(Interactiva),
      umbral_(Interactiva ? 1 : kUmbral),
      datos_(new char[2 * kUmbral]),
      capacidad_(2 * kUmbral)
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
    unByte_ = separadores_.Decimal.size() == 1 && separadores_.Grupos.size() == 1;
    if (unByte_) {
        decimal_ = separadores_.Decimal[0];
        grupos_ = separadores_.Grupos[0];
    }
    lineaCorta_ = unByte_ && formato_ == FormatoSalida::Ventana;
    // The numbers of a point and the five separators between them.
    if (formato_ == FormatoSalida::Csv) {
        longitudNumeros_ = 2 * LongitudDecimalFijo(kDecimalesGrados) + kLongitudZona +
                           2 * LongitudDecimalFijo(kDecimalesMetros) + 6;
    } else {
        longitudNumeros_ = LongitudFilaResultado(separadores_);
    }
    // Three delimiters, the band, a code of at most eleven characters and a
    // distance.
    longitudBanda_ = 3 + kLongitudBanda + 11 + LongitudDecimalFijo(kDecimalesMetros);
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

char* EscritorResultados::ColumnasBanda(char* p, const InformeBanda& Banda, char Separador)
{
    *p++ = Separador;
    if (!Banda.Banda) {
        *p++ = Separador;
        *p++ = Separador;
        return p;
    }
    const BandaTraslacion& banda = *Banda.Banda;
    const int operacion = Banda.OperacionEpsg;
    const double distancia = Banda.DistanciaKm;
    const auto bits = [](double x) {
        std::uint64_t b = 0;
        std::memcpy(&b, &x, sizeof b);
        return b;
    };
    const std::uint64_t desde = bits(banda.Desde);
    const std::uint64_t hasta = bits(banda.Hasta);
    if (largoBanda_ == 0 || desde != bandaDesde_ || hasta != bandaHasta_) {
        largoBanda_ = static_cast<std::size_t>(EscribirBanda(textoBanda_.data(), banda) - textoBanda_.data());
        bandaDesde_ = desde;
        bandaHasta_ = hasta;
    }
    p = CopiarTexto(p, std::string_view(textoBanda_.data(), largoBanda_));
    *p++ = Separador;
    if (operacion != 0) {
        if (largoOperacion_ == 0 || operacion != operacion_) {
            char* const inicio = textoOperacion_.data();
            largoOperacion_ = static_cast<std::size_t>(
                std::to_chars(inicio, inicio + textoOperacion_.size(), operacion).ptr - inicio);
            operacion_ = operacion;
        }
        p = CopiarTexto(p, std::string_view(textoOperacion_.data(), largoOperacion_));
    }
    *p++ = Separador;
    if (std::isfinite(distancia)) {
        p = EscribirDecimalFijo(p, distancia, kDecimalesMetros);
    }
    return p;
}

char* EscritorResultados::NumerosCsv(char* p, const ResultadoTransformacion& Resultado, char Separador) const
{
    return EscribirNumerosFijos(p, LatitudConSigno(Resultado), LongitudConSigno(Resultado), Resultado.Zona,
                                Resultado.Norte, Resultado.Este, kDecimalesGrados, kDecimalesMetros, Separador);
}

void EscritorResultados::FinFila()
{
    salida_.FinLinea(FinDeFila());
}

void EscritorResultados::Punto(bool TieneIdentificador, std::string_view Identificador,
                               const ResultadoTransformacion& Resultado)
{
    // The whole line in place, in one stretch of the buffer as long as the
    // bounds of its parts together: one check of the room, and nothing kept
    // across a call but the buffer.
    const std::size_t cuantos = Identificador.size() + 1 + longitudNumeros_ + Resultado.Precision.size() + 1;
    if (!lineaCorta_ || !salida_.Cabe(cuantos)) {
        PuntoGeneral(TieneIdentificador, Identificador, Resultado);
        return;
    }
    char* p = salida_.Final();
    if (TieneIdentificador) {
        p = IdentificadorYTabulador(p, Identificador);
    }
    p = EscribirFilaResultado(p, Resultado, decimal_, grupos_, '\t');
    *p = '\n';
    salida_.ConfirmarLinea(p + 1);
}

void EscritorResultados::PuntoGeneral(bool TieneIdentificador, std::string_view Identificador,
                                      const ResultadoTransformacion& Resultado)
{
    if (formato_ == FormatoSalida::Csv) {
        PuntoCsv(Identificador, Resultado, kSinInforme);
        return;
    }
    char* p = salida_.Reservar(Identificador.size() + 1 + longitudNumeros_ + Resultado.Precision.size() + 1);
    if (TieneIdentificador) {
        p = IdentificadorYTabulador(p, Identificador);
    }
    p = unByte_ ? EscribirFilaResultado(p, Resultado, decimal_, grupos_, '\t')
                : EscribirFilaResultado(p, Resultado, separadores_, '\t');
    *p = '\n';
    salida_.ConfirmarLinea(p + 1);
}

void EscritorResultados::Punto(bool TieneIdentificador, std::string_view Identificador,
                               const ResultadoTransformacion& Resultado, const InformeBanda& Banda)
{
    if (formato_ == FormatoSalida::Csv) {
        PuntoCsv(Identificador, Resultado, Banda);
        return;
    }
    Punto(TieneIdentificador, Identificador, Resultado);
}

void EscritorResultados::PuntoCsv(std::string_view Identificador, const ResultadoTransformacion& Resultado,
                                  const InformeBanda& Banda)
{
    CampoCsv(Identificador);
    // The numbers, the empty reason, the band's columns and the line end in
    // place.
    char* p = salida_.Reservar(longitudNumeros_ + 1 + longitudBanda_ + 2);
    p = NumerosCsv(p, Resultado, ',');
    *p++ = ',';  // the empty reason
    p = ColumnasBanda(p, Banda, ',');
    std::memcpy(p, "\r\n", 2);
    salida_.ConfirmarLinea(p + 2);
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
    if (formato_ == FormatoSalida::Csv) {
        // The row, its missing fields, the numbers, the empty reason, the
        // band's columns and the line end, in place.
        char* p = salida_.Reservar(Fila.size() + Faltan + longitudNumeros_ + 1 + longitudBanda_ + 2);
        p = CopiarTexto(p, Fila);
        for (std::size_t k = 0; k < Faltan; ++k) {
            *p++ = Separador;
        }
        p = NumerosCsv(p, Resultado, Separador);
        *p++ = Separador;  // the empty reason
        p = ColumnasBanda(p, Banda, Separador);
        std::memcpy(p, "\r\n", 2);
        salida_.ConfirmarLinea(p + 2);
        return;
    }
    salida_.Agregar(Fila);
    for (std::size_t k = 0; k < Faltan; ++k) {
        salida_.Agregar(Separador);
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
        salida_.Confirmar(ColumnasBanda(salida_.Reservar(longitudBanda_), {}, Separador));
    }
    FinFila();
}

}  // namespace kestrova
