// CsvLote: the fields of a table's rows as RFC 4180 writes them and as
// spreadsheets export them, for the batch tool's tables (TablaLote), the
// reading of their records across lines (LectorLineas) and the writing of
// its CSV (SalidaLote): a row split at its delimiter, quoted fields with
// their doubled quotes, a quoted field that goes on in the next line, the
// delimiter a header uses or a line "sep=;" declares, and a field written
// so that this reading gives it back.
#pragma once

#include "LectorLineas.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

// A field of a row: its text as it was written, and its value (unquoted).
struct CampoFila {
    std::string_view Crudo;
    std::string_view Valor;  // between the quotes; with "" for each quote when Escapado
    bool Escapado = false;
};

// Splits `Fila` at `Separador` into `Campos`. False for a quote that no quote
// closes on the line (`Abierta`: its field runs to the end of the line), or
// one closed and followed by more than blanks, with the message.
bool PartirFilaCsv(std::string_view Fila, char Separador, std::vector<CampoFila>& Campos, std::string& Mensaje,
                   bool& Abierta);

// `texto` without the blanks around it, a tab being none when it delimits.
inline std::string_view SinBlancosCsv(std::string_view texto, char separador)
{
    // A tab delimits, so it is no blank around a value.
    const auto blanco = [separador](char c) { return c == ' ' || (c == '\t' && separador != '\t'); };
    while (!texto.empty() && blanco(texto.front())) {
        texto.remove_prefix(1);
    }
    while (!texto.empty() && blanco(texto.back())) {
        texto.remove_suffix(1);
    }
    return texto;
}

// The value of a field without blanks around it, its doubled quotes made
// single in `almacen`.
inline std::string_view ValorCampoCsv(const CampoFila& campo, std::string& almacen, char separador)
{
    if (!campo.Escapado) {
        return SinBlancosCsv(campo.Valor, separador);
    }
    almacen.clear();
    for (std::size_t i = 0; i < campo.Valor.size(); ++i) {
        almacen += campo.Valor[i];
        if (campo.Valor[i] == '"') {
            ++i;
        }
    }
    return SinBlancosCsv(almacen, separador);
}

// Writes `Texto` to `Destino` (anything with Agregar of a char and of a
// text) as a field of a row delimited by `Separador`: as it is, or quoted
// with its quotes doubled when it holds the delimiter, a quote or a line
// break, as RFC 4180 writes it.
template <class Salida>
void EscribirCampoCsv(Salida& Destino, std::string_view Texto, char Separador)
{
    // Quoted only when it must be.
    const char especiales[] = {Separador, '"', '\r', '\n'};
    if (Texto.find_first_of(std::string_view(especiales, sizeof especiales)) == std::string_view::npos) {
        Destino.Agregar(Texto);
        return;
    }
    Destino.Agregar('"');
    for (const char c : Texto) {
        if (c == '"') {
            Destino.Agregar('"');
        }
        Destino.Agregar(c);
    }
    Destino.Agregar('"');
}

// The delimiter of a header: a tab, then ";", then "," outside quotes.
std::optional<char> SeparadorDeCabecera(std::string_view Cabecera);

// Where the record of row `Fila` stands: Abierto when the row (not blank or
// a comment) ends inside a quoted field, so that it goes on in the next
// line, Roto when a closing quote is followed by more than blanks. `Campos`
// is storage.
FinRegistro FinDeRegistro(std::string_view Fila, char Separador, std::vector<CampoFila>& Campos);

// The delimiter that a line "sep=X" (any case, or quoted) declares.
std::optional<char> SeparadorDeclarado(std::string_view Linea);

}  // namespace kestrova
