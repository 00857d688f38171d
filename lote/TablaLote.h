// TablaLote: a file of points as a table with a header, as GIS programs and
// spreadsheets export them.
//
// The first line that is not blank or a comment names the columns; its
// delimiter (a tab, ";" or ",", in that order of preference) is that of every
// row, unless the user names one. Fields may be quoted as RFC 4180 says
// ("a ""b"", c" holds «a "b", c»), and a quoted field of a row may hold line
// ends (the line reader joins its lines, FinDeRegistro), not one of the
// header. A first line "sep=;", as a spreadsheet writes it, names the
// delimiter (the fields and records: CsvLote). The columns of the coordinates are those the user names, or
// found by their usual names, compared without case or accents; a
// coordinate that two columns could hold is not guessed. Every row is read
// with the texts layer (LecturaCoordenadas) and is written back as it was,
// with the result columns after it.
#pragma once

#include "AnalisisLinea.h"
#include "CsvLote.h"
#include "LectorLineas.h"
#include "PuntoTransformado.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kestrova {

// How the messages of a table's reading name the options that mend it: the
// batch tool's flags, or the parameters of another front end's dialog (the
// QGIS plugin's), so that a message never names what its reader cannot set.
struct NombresOpcionesTabla {
    std::string ComaDecimal = "--coma-decimal";
    std::string HusoEntrada = "--huso-entrada 18|19";
    // The column of a key ("zona") named by a parameter of the dialog; a key
    // not here is named "--columnas zona=NOMBRE".
    std::vector<std::pair<std::string, std::string>> Columnas;
    // Where the northing's and the easting's columns are chosen.
    std::string NorteYEste = "--columnas";

    // "--columnas zona=NOMBRE", or the dialog's parameter of the key.
    std::string Columna(std::string_view Clave) const;
};

// What the user asked for the tables.
struct OpcionesTabla {
    bool Cabecera = false;
    std::optional<char> Separador;
    // The columns named on the command line: a key (id, lat, lon, zona,
    // norte, este, or lat_grados to lon_segundos) and a header name.
    std::vector<std::pair<std::string, std::string>> Columnas;
    // The zone of every grid point, for a table without a zone column.
    std::optional<std::int16_t> HusoEntrada;
    NombresOpcionesTabla Nombres;
};

// The columns of a table, as its header gives them.
struct DisposicionTabla {
    char Separador = ',';
    std::string Cabecera;              // the header line as it was written
    std::vector<std::string> Nombres;  // each column's name, unquoted, without blanks around it
    // The indices of the columns read; the grid's for the utm form, the
    // latitude's and longitude's otherwise.
    std::optional<std::size_t> Identificador;
    std::size_t Latitud = 0;
    std::size_t Longitud = 0;
    std::size_t Zona = 0;  // unused with HusoEntrada
    std::optional<std::int16_t> HusoEntrada;
    std::size_t Norte = 0;
    std::size_t Este = 0;
    // A sexagesimal table in six columns: latitude degrees, minutes and
    // seconds, then the longitude's; Latitud and Longitud unused then.
    bool SeisColumnas = false;
    std::array<std::size_t, 6> Partes{};
    NombresOpcionesTabla NombresDeOpciones;  // in the rows' messages

    // The same columns, names and delimiter.
    bool Igual(const DisposicionTabla& Otra) const { return Separador == Otra.Separador && Nombres == Otra.Nombres; }
};

// The layout of a table from its header line. False, with the message, when
// the header lacks a column, or when the decimal comma meets a "," delimiter.
bool DisponerTabla(std::string_view Cabecera, const OpcionesTabla& Opciones, const LecturaEntrada& Entrada,
                   DisposicionTabla& Disposicion, std::string& Mensaje);

// The names of the result columns after the input's: the window's texts, or
// the CSV's; a name that the input already has (in any case) takes the
// prefix "kv_", again while the input has that one too (kv_kv_norte): each
// is unique.
std::vector<std::string> NombresResultado(const DisposicionTabla& Disposicion, bool Csv);

// The storage of the reading of rows, kept from row to row.
struct LecturaFilas {
    std::vector<CampoFila> Campos;
    std::string Valor;  // an unquoted value with its "" made single
    // The row ends inside quotes: its last field runs to the end of the
    // line, and is written back with the quote closed.
    bool ComillaAbierta = false;
};

// Row `Fila` of a table of layout `Disposicion` into `Resultado`, as
// AnalizarLinea gives a line; a refused row's message names its column.
void AnalizarFila(std::string_view Fila, const DisposicionTabla& Disposicion, const LecturaEntrada& Entrada,
                  LecturaFilas& Lectura, LineaAnalizada& Resultado);

// How many fields short of the header the row is (it gets empty ones in the
// output, so that the results stand under their names); known after
// AnalizarFila.
std::size_t CamposQueFaltan(const DisposicionTabla& Disposicion, const LecturaFilas& Lectura);

// The message of a point refused on its road, with the columns that hold
// the position when its degrees are outside the window's ranges; any other
// as it is.
std::string MensajeDeColumnas(const DisposicionTabla& Disposicion, FormaEntrada Forma, const PuntoTransformado& Punto);

}  // namespace kestrova
