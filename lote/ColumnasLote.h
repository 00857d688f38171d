// ColumnasLote: the batch tool's tables, the one place where their names are
// written: the forms of the points (--entrada), the input columns of a table
// with their keys (--columnas) and the usual names they are found by, and the
// result columns of the output. The reading of the options and of a table's
// header, the program's help and the Python module (which hands them to the
// QGIS plugin) take them from here.
#pragma once

#include "AnalisisLinea.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

// An input form: its name on the command line, and the keys of --columnas
// that its tables read, as a refusal lists them.
struct DatosForma {
    FormaEntrada Forma;
    std::string_view Nombre;
    std::string_view Claves;
};

// In the order the help gives them; gms is the default.
inline constexpr std::array<DatosForma, 3> kFormasEntrada{{
    {FormaEntrada::Gms, "gms", "id, lat, lon, o lat_grados, lat_minutos, lat_segundos, lon_grados, lon_minutos, lon_segundos"},
    {FormaEntrada::Gd, "gd", "id, lat, lon"},
    {FormaEntrada::Utm, "utm", "id, zona, norte, este"},
}};

const DatosForma& DatosDeForma(FormaEntrada Forma);
// The form named `Nombre` on the command line, or none.
std::optional<FormaEntrada> FormaDeNombre(std::string_view Nombre);
// "gms, gd o utm", as a refusal offers them.
std::string NombresFormas();

// A column a table's reading needs: its key on the command line, what it
// holds (for a message), and the usual names it is found by, compared without
// case or accents.
struct ColumnaEntrada {
    std::string_view Clave;
    std::string_view Que;
    std::array<std::string_view, 7> Nombres;
};

inline constexpr ColumnaEntrada kColumnaIdentificador{"id", "del identificador", {"id", "punto", "nombre", "identificador"}};
inline constexpr ColumnaEntrada kColumnaLatitud{"lat", "de latitud", {"lat", "latitud"}};
inline constexpr ColumnaEntrada kColumnaLongitud{"lon", "de longitud", {"lon", "long", "longitud"}};
inline constexpr ColumnaEntrada kColumnaZona{"zona", "de zona", {"zona", "huso"}};
inline constexpr ColumnaEntrada kColumnaNorte{"norte", "del norte", {"norte", "n", "northing", "y", "norte_utm", "utm_n", "coord_y"}};
inline constexpr ColumnaEntrada kColumnaEste{"este", "del este", {"este", "e", "easting", "x", "este_utm", "utm_e", "coord_x"}};
// Six columns of a sexagesimal table, found by the keys' own names.
inline constexpr std::array<ColumnaEntrada, 6> kColumnasPartes{{
    {"lat_grados", "de los grados de la latitud", {"lat_grados"}},
    {"lat_minutos", "de los minutos de la latitud", {"lat_minutos"}},
    {"lat_segundos", "de los segundos de la latitud", {"lat_segundos"}},
    {"lon_grados", "de los grados de la longitud", {"lon_grados"}},
    {"lon_minutos", "de los minutos de la longitud", {"lon_minutos"}},
    {"lon_segundos", "de los segundos de la longitud", {"lon_segundos"}},
}};
// The columns found by their usual names, in the order the help lists them.
inline constexpr std::array<const ColumnaEntrada*, 6> kColumnasNombradas{
    &kColumnaLatitud, &kColumnaLongitud, &kColumnaZona, &kColumnaNorte, &kColumnaEste, &kColumnaIdentificador};

// Whether `Clave` is a key of --columnas that form `Forma` reads.
bool ClaveDeForma(std::string_view Clave, FormaEntrada Forma);

// "lat, latitud; lon, long, longitud; ...; id, punto, nombre, identificador":
// the usual names, as the help lists them.
std::string NombresUsuales();

enum class TipoColumna {
    Texto,
    Real,
    Entero,
};

// A result column, in the order it comes after a table's columns: its name,
// what its CSV cell holds, and the outputs that have it.
struct ColumnaResultado {
    std::string_view Nombre;
    TipoColumna Tipo;
    bool EnCsv;
    bool EnVentana;  // the window's texts (without --csv)
};

inline constexpr std::array<ColumnaResultado, 10> kColumnasResultado{{
    {"latitud", TipoColumna::Real, true, true},
    {"longitud", TipoColumna::Real, true, true},
    {"zona", TipoColumna::Entero, true, true},
    {"norte", TipoColumna::Real, true, true},
    {"este", TipoColumna::Real, true, true},
    {"precision", TipoColumna::Texto, false, true},
    {"mensaje", TipoColumna::Texto, true, true},
    {"banda", TipoColumna::Texto, true, false},
    {"operacion_epsg", TipoColumna::Entero, true, false},
    {"limite_banda_km", TipoColumna::Real, true, false},
}};
// The first column of the CSV of plain lines, the point's identifier.
inline constexpr std::string_view kColumnaIdentificadorCsv = "identificador";

// The result columns of one output, in order, joined by `Separador`
// ("latitud,longitud,...") or, with `Ultimo`, as a list in words
// ("latitud, longitud, ... y mensaje").
std::string NombresColumnasResultado(bool Csv, std::string_view Separador, std::string_view Ultimo = {});

}  // namespace kestrova
