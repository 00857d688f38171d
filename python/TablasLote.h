// The batch tool's tables in kestrova._kestrova (TablasLote.cpp): its input
// forms, the input columns of a table and the result columns, as the batch
// tool reads and writes them, for the package and the QGIS plugin to take
// rather than write again. In every build of the module, with the layer tool
// or without it.
#pragma once

#include <pybind11/pybind11.h>

namespace kestrova {

void RegistrarTablasLote(pybind11::module_& Modulo);

}  // namespace kestrova
