// ArreglosPuntos: the transformation of whole columns of points, element by
// element along the one road of a point, on several threads.
//
// The columns are those of the batch tool's three input forms: signed decimal
// degrees (negative south and west, as in its CSV files), degrees, minutes
// and seconds (south and west positive, as in the window), and UTM zone,
// northing and easting on the source ellipsoid. Every element goes to the
// road of a point as it was read, and its outcome is written into the
// result columns at the same position: the numbers that the batch tool's CSV
// writes before rounding them, the band of translations, its EPSG operation,
// and the element's outcome with its message.
//
// Nothing here knows Python: the module hands in the addresses of its arrays
// and reads the texts back through the tables of each part.
#pragma once

#include "ParametrosTransformacion.h"
#include "ProcesadoresDisponibles.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kestrova {

// The outcome of one element, as the module's `estado` column holds it.
enum class EstadoElemento : std::int8_t {
    Transformado = 0,  // the result columns hold the shifted point
    SinGrados = 1,     // the degrees of the latitude or of the longitude are 0
    Rechazado = 2,     // refused: see the message
};

// The input columns, each of the same number of elements.
struct ColumnasGradosDecimales {
    const double* Latitud;   // negative south
    const double* Longitud;  // negative west
};
struct ColumnasSexagesimales {
    // Latitude degrees, minutes and seconds, then the longitude's; south and
    // west positive. Degrees and minutes must be whole numbers.
    const double* Campos[6];
};
struct ColumnasUtm {
    const double* Zona;  // a whole number
    const double* Norte;
    const double* Este;
};

// Where the results go. A refused element gets NaN in the four coordinates,
// zone 0 and its message; its band when the road knows it.
struct ColumnasResultado {
    double* Latitud;             // negative south: -LatitudDecimal
    double* Longitud;            // negative west: -LongitudDecimal
    std::int16_t* Zona;          // 0 when refused
    double* Norte;
    double* Este;
    std::int8_t* Estado;         // EstadoElemento
    std::int32_t* OperacionEpsg; // 0 where no EPSG operation registers the shift there
    std::uint32_t* Mensaje;      // number of the message in its part's table
    std::uint32_t* Banda;        // number of the band's text in its part's table
};

// The texts that one part of the columns refers to by number; number 0 is
// the empty text. A handful of distinct texts serve millions of elements.
class TablaTextos {
public:
    TablaTextos() : textos_(1) {}

    std::uint32_t Numero(std::string_view Texto);
    const std::vector<std::string>& Textos() const { return textos_; }

private:
    std::vector<std::string> textos_;
    std::unordered_map<std::string, std::uint32_t> numeros_;
    std::uint32_t ultimo_ = 0;
};

// One stretch of the columns, transformed by one thread, and its tables.
struct ParteColumnas {
    std::size_t Desde = 0;
    std::size_t Hasta = 0;
    TablaTextos Mensajes;
    TablaTextos Bandas;
    // The text number of each band met, by the band's number (0 where none
    // was met yet), so that TextoBanda runs once a band.
    std::vector<std::uint32_t> NumerosBanda;
};

struct OpcionesColumnas {
    SentidoTransformacion Sentido = SentidoTransformacion::SirgasAPsad56;
    std::optional<std::int16_t> Huso;  // forces the UTM zone of the results
    unsigned Hilos = 1;                // at least 1
};

// Transforms `Elementos` elements of the input columns into `Salida`, in
// parts of at least kElementosMinimosPorHilo elements on up to Opciones.Hilos
// threads, the calling one among them. Never throws for the values of an
// element; passes on a failure to allocate or to start a thread.
inline constexpr std::size_t kElementosMinimosPorHilo = 16384;
std::vector<ParteColumnas> TransformarColumnas(const OpcionesColumnas& Opciones, std::size_t Elementos,
                                               const ColumnasGradosDecimales& Entrada,
                                               const ColumnasResultado& Salida);
std::vector<ParteColumnas> TransformarColumnas(const OpcionesColumnas& Opciones, std::size_t Elementos,
                                               const ColumnasSexagesimales& Entrada,
                                               const ColumnasResultado& Salida);
std::vector<ParteColumnas> TransformarColumnas(const OpcionesColumnas& Opciones, std::size_t Elementos,
                                               const ColumnasUtm& Entrada, const ColumnasResultado& Salida);

}  // namespace kestrova
