// EntradaCsv: a CSV file's quotes as users type them.
//
// RFC 4180 quotes a whole field ("70°40'00""W"); a quote inside an unquoted
// field (70°40'00"W, the seconds' mark of a typed coordinate) opens, for
// GDAL's reader, a quoted text that runs on over the following lines until
// the next quote, and the rows between become one. Such a quote is part of
// the field's text: the field is given to GDAL quoted as RFC 4180 writes it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kestrova {

// The separator of a CSV text's columns, as GDAL finds it in the header: a
// comma when it has one, else a semicolon, else a tab.
char SeparadorCsv(std::string_view Texto);

// A CSV text with its stray quotes escaped.
struct CsvReparado {
    std::string Texto;
    std::size_t Linea = 0;  // the line (from 1) of the first such field
    std::string Campo;      // that field, as written
};

// `Texto` with each field that holds a quote but does not begin with one
// written quoted, its quotes doubled; nullopt when no field needs it. The
// separator is the header's: a comma when it has one, else a semicolon, else
// a tab, as GDAL finds it.
std::optional<CsvReparado> RepararComillas(std::string_view Texto);

}  // namespace kestrova
