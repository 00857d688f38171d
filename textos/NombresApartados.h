// NombresApartados: the one rule for the name of a field of the tool's own
// beside a user's field of the same name, for every front end that adds
// fields to a user's layer or columns to a user's table: the layer tool's
// kv_bandas and kv_aviso, and the batch tool's result columns.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

// The name the tool's field `Propio` takes beside the fields `Campos` of a
// user's layer or table: `Propio` itself, or with the prefix "kv_" again
// (kv_kv_bandas, kv_kv_kv_bandas, ...) while one of `Campos` has that name,
// in any case (ASCII letters, as GDAL compares field names).
std::string NombreApartado(std::string_view Propio, const std::vector<std::string>& Campos);

// The field of `Campos` named `Nombre` in any case; nullptr when none is.
const std::string* CampoDeNombre(std::string_view Nombre, const std::vector<std::string>& Campos);

}  // namespace kestrova
