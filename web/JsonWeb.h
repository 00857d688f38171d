// A small JSON writer for the answers that the page's script reads.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace kestrova::web {

class Json {
public:
    Json& Abrir(char Llave)
    {
        Separar();
        texto_ += Llave;
        primero_ = true;
        return *this;
    }
    Json& Cerrar(char Llave)
    {
        texto_ += Llave;
        primero_ = false;
        return *this;
    }
    Json& Clave(std::string_view Nombre)
    {
        Texto(Nombre);
        texto_ += ':';
        primero_ = true;
        return *this;
    }
    // A UTF-8 text, with the quotes, the backslash and the control
    // characters escaped.
    Json& Texto(std::string_view Valor)
    {
        Separar();
        texto_ += '"';
        for (const char c : Valor) {
            const auto u = static_cast<unsigned char>(c);
            if (c == '"' || c == '\\') {
                texto_ += '\\';
                texto_ += c;
            } else if (u < 0x20) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", u);
                texto_ += escape;
            } else {
                texto_ += c;
            }
        }
        texto_ += '"';
        primero_ = false;
        return *this;
    }
    Json& Numero(long long Valor)
    {
        Separar();
        texto_ += std::to_string(Valor);
        primero_ = false;
        return *this;
    }
    Json& Logico(bool Valor)
    {
        Separar();
        texto_ += Valor ? "true" : "false";
        primero_ = false;
        return *this;
    }
    std::string Tomar() { return std::move(texto_); }

private:
    // A comma before every element but the first of its list and a value
    // right after its key.
    void Separar()
    {
        if (!primero_ && !texto_.empty()) {
            texto_ += ',';
        }
        primero_ = false;
    }

    std::string texto_;
    bool primero_ = true;
};

}  // namespace kestrova::web
