// The functions of kestrova._kestrova for a GIS's layers and tables
// (ModuloCapas.cpp), registered into the module when it is built with the
// layer tool.
#pragma once

#include <pybind11/pybind11.h>

namespace kestrova {

void RegistrarCapas(pybind11::module_& Modulo);

}  // namespace kestrova
