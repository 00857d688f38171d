/*
 * Finds a field by name whatever its ASCII case, and derives from a wanted name one that no listed
 * field bears.
 */
#include "NombresApartados.h"

namespace kestrova {

namespace {

// Two names alike but for the case of their ASCII letters (GDAL's EQUAL).
bool MismoNombre(std::string_view Uno, std::string_view Otro)
{
    if (Uno.size() != Otro.size()) {
        return false;
    }
    const auto minuscula = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (std::size_t i = 0; i < Uno.size(); ++i) {
        if (minuscula(Uno[i]) != minuscula(Otro[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

const std::string* CampoDeNombre(std::string_view Nombre, const std::vector<std::string>& Campos)
{
    for (const std::string& campo : Campos) {
        if (MismoNombre(campo, Nombre)) {
            // Points into the caller's vector, so it holds only while that vector is unchanged.
            return &campo;
        }
    }
    return nullptr;
}

std::string NombreApartado(std::string_view Propio, const std::vector<std::string>& Campos)
{
    std::string nombre(Propio);
    while (CampoDeNombre(nombre, Campos) != nullptr) {
        // With fields ID and kv_id, id becomes kv_kv_id; each pass lengthens the name, so a finite
        // list ends the loop.
        nombre = "kv_" + nombre;
    }
    return nombre;
}

}  // namespace kestrova
