/*
 * Splits CSV rows into fields and finds the delimiter, either declared in a line of its own or
 * deduced from the header. PartirFilaCsv does the splitting and tells an unclosed quote from other
 * errors. FinDeRegistro turns that difference into whether a record is complete, still open or
 * broken.
 */
#include "CsvLote.h"

#include "AnalisisLinea.h"

namespace kestrova {

namespace {

bool EsBlanco(char c)
{
    return c == ' ' || c == '\t';
}

std::string Citado(std::string_view texto)
{
    return "\xC2\xAB" + CampoCitado(texto) + "\xC2\xBB";
}

// "sep=" in any case.
bool EsSep(std::string_view texto)
{
    static constexpr std::string_view kSep = "sep=";
    for (std::size_t i = 0; i < kSep.size(); ++i) {
        // Reads four characters without a length test; SeparadorDeclarado calls it only once it
        // knows the line has five.
        const char c = texto[i];
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != kSep[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool PartirFilaCsv(std::string_view fila, char separador, std::vector<CampoFila>& campos, std::string& mensaje,
                   bool& abierta)
{
    campos.clear();
    abierta = false;
    std::size_t i = 0;
    const std::size_t n = fila.size();
    // Each turn takes one field. A delimiter at the very end leads to one more turn, so "a;" gives
    // two fields, the second empty, and an empty row gives one.
    for (;;) {
        const std::size_t inicio = i;
        CampoFila campo;
        std::size_t j = i;
        // A tab is a blank except where it is the delimiter; otherwise empty fields of a
        // tab-separated row would be skipped over.
        while (j < n && EsBlanco(fila[j]) && fila[j] != separador) {
            ++j;
        }
        // A quote opens a field only as its first character after blanks; further on it is plain
        // text.
        if (j < n && fila[j] == '"') {
            // Quoted: up to the quote that is not doubled.
            const std::size_t contenido = j + 1;
            std::size_t k = contenido;
            for (;;) {
                if (k >= n) {
                    // The unfinished field is still added, with the rest of the row as its value,
                    // and `abierta` sets this failure apart from the one below.
                    mensaje = "comillas sin cerrar en el campo " + std::to_string(campos.size() + 1);
                    campo.Crudo = fila.substr(inicio);
                    campo.Valor = fila.substr(contenido);
                    campos.push_back(campo);
                    abierta = true;
                    return false;
                }
                if (fila[k] == '"') {
                    if (k + 1 < n && fila[k + 1] == '"') {
                        // The pair stays doubled in Valor, and Escapado records it: "a""b" leaves
                        // a""b between the outer quotes.
                        campo.Escapado = true;
                        k += 2;
                        continue;
                    }
                    break;
                }
                ++k;
            }
            campo.Valor = fila.substr(contenido, k - contenido);
            i = k + 1;
            while (i < n && EsBlanco(fila[i]) && fila[i] != separador) {
                ++i;
            }
            if (i < n && fila[i] != separador) {
                mensaje = "el campo " + std::to_string(campos.size() + 1) +
                          " sigue tras sus comillas de cierre: " + Citado(fila.substr(inicio, i + 1 - inicio));
                return false;
            }
        } else {
            while (i < n && fila[i] != separador) {
                ++i;
            }
            // Taken from `inicio`, not `j`, so an unquoted value keeps its leading and trailing
            // blanks.
            campo.Valor = fila.substr(inicio, i - inicio);
        }
        campo.Crudo = fila.substr(inicio, i - inicio);
        campos.push_back(campo);
        if (i >= n) {
            return true;
        }
        ++i;  // the delimiter
    }
}

std::optional<char> SeparadorDeCabecera(std::string_view cabecera)
{
    bool comillas = false;
    bool punto = false;
    bool coma = false;
    for (const char c : cabecera) {
        if (c == '"') {
            // A doubled quote flips the state twice and so leaves it as it was.
            comillas = !comillas;
        } else if (!comillas) {
            if (c == '\t') {
                // A tab outside quotes wins at once; a semicolon wins over a comma wherever they
                // stand, so "a,b;c" gives ';'.
                return '\t';
            }
            punto = punto || c == ';';
            coma = coma || c == ',';
        }
    }
    if (punto) {
        return ';';
    }
    if (coma) {
        return ',';
    }
    return std::nullopt;
}

FinRegistro FinDeRegistro(std::string_view Fila, char Separador, std::vector<CampoFila>& Campos)
{
    const std::size_t primero = Fila.find_first_not_of(" \t");
    // Blank lines and those starting with # are not split, so a lone quote in one cannot open a
    // record; Campos is left untouched.
    if (primero == std::string_view::npos || Fila[primero] == '#') {
        return FinRegistro::Completo;
    }
    std::string mensaje;
    bool abierta = false;
    if (PartirFilaCsv(Fila, Separador, Campos, mensaje, abierta)) {
        return FinRegistro::Completo;
    }
    return abierta ? FinRegistro::Abierto : FinRegistro::Roto;
}

std::optional<char> SeparadorDeclarado(std::string_view Linea)
{
    Linea = SinBlancosCsv(Linea, ' ');
    // Some programs write it quoted, as a field.
    if (Linea.size() >= 2 && Linea.front() == '"' && Linea.back() == '"') {
        Linea = Linea.substr(1, Linea.size() - 2);
    }
    // Exactly one character may follow the equals sign: "sep=;" gives ';', while "sep=" and
    // "sep=;;" give nothing.
    if (Linea.size() != 5 || !EsSep(Linea.substr(0, 4))) {
        return std::nullopt;
    }
    return Linea[4];
}

}  // namespace kestrova
