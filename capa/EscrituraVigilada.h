// EscrituraVigilada: the local files of an output written through a file
// system of GDAL's own (a VSI plugin) that checks every write, flush and
// close, and keeps the first failure with its error number.
//
// GDAL's drivers of text formats (GeoJSON, KML, CSV, GML...) do not check
// what their writes return: on a full disk they close a truncated file and
// report nothing. The handler forwards each call to the C library and, when
// a call fails, remembers the file and errno, so that the tool can refuse
// the output whatever the driver says. SQLite (GeoPackage) reports its own
// failures and writes its files itself.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace kestrova {

// The prefix of the paths that go through the handler.
inline constexpr const char* kPrefijoVigilado = "/vsikestrova/";

// Installs the handler (once; every later call does nothing).
void PrepararEscrituraVigilada();

// `Ruta` as GDAL must be given it for its writes to be checked.
std::string RutaVigilada(const std::filesystem::path& Ruta);

// A write that failed: the file and the error number.
struct FalloEscritura {
    std::string Archivo;
    int NumeroError = 0;
};

// The first failure of a file whose name begins with `Raiz` (a path, as the
// handler was given it), if any.
std::optional<FalloEscritura> FalloDeEscritura(const std::string& Raiz);

}  // namespace kestrova
