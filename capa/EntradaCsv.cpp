#include "EntradaCsv.h"

namespace kestrova {

char SeparadorCsv(std::string_view Texto)
{
    const std::string_view cabecera = Texto.substr(0, Texto.find('\n'));
    for (const char separador : {',', ';', '\t'}) {
        if (cabecera.find(separador) != std::string_view::npos) {
            return separador;
        }
    }
    return ',';
}

std::optional<CsvReparado> RepararComillas(std::string_view Texto)
{
    const char separador = SeparadorCsv(Texto);
    const auto finDeCampo = [&](char c) { return c == separador || c == '\n' || c == '\r'; };
    CsvReparado reparado;
    reparado.Texto.reserve(Texto.size() + Texto.size() / 16);
    std::size_t linea = 1;
    std::size_t i = 0;
    while (i < Texto.size()) {
        if (Texto[i] == '"') {
            // A quoted field, to its closing quote ("" is a quote of the
            // text), and whatever follows it to the separator.
            reparado.Texto += '"';
            ++i;
            while (i < Texto.size()) {
                const char c = Texto[i++];
                if (c == '"' && i < Texto.size() && Texto[i] == '"') {
                    reparado.Texto += "\"\"";
                    ++i;
                    continue;
                }
                reparado.Texto += c;
                if (c == '"') {
                    break;
                }
                if (c == '\n') {
                    ++linea;
                }
            }
            while (i < Texto.size() && !finDeCampo(Texto[i])) {
                reparado.Texto += Texto[i++];
            }
        } else {
            std::size_t fin = i;
            while (fin < Texto.size() && !finDeCampo(Texto[fin])) {
                ++fin;
            }
            const std::string_view campo = Texto.substr(i, fin - i);
            if (campo.find('"') == std::string_view::npos) {
                reparado.Texto += campo;
            } else {
                if (reparado.Linea == 0) {
                    reparado.Linea = linea;
                    reparado.Campo = campo;
                }
                reparado.Texto += '"';
                for (const char c : campo) {
                    reparado.Texto += c;
                    if (c == '"') {
                        reparado.Texto += '"';
                    }
                }
                reparado.Texto += '"';
            }
            i = fin;
        }
        if (i < Texto.size()) {
            if (Texto[i] == '\n') {
                ++linea;
            }
            reparado.Texto += Texto[i++];
        }
    }
    if (reparado.Linea == 0) {
        return std::nullopt;
    }
    return reparado;
}

}  // namespace kestrova
