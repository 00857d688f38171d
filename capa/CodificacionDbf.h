// CodificacionDbf: the code page of a Shapefile's attribute table, when the
// file does not say it.
//
// A .dbf declares its code page by a .cpg beside it or by its language
// driver id (byte 29); GDAL then recodes its texts to UTF-8. A .dbf with
// neither (id 0) is passed through byte for byte, and the Latin-1 tables of
// older programs then come out as text that is not UTF-8. The usual code
// page of such a file here is Windows-1252.
#pragma once

#include <filesystem>

namespace kestrova {

// The code page a file of the tool's input needs to be read with when it is
// a .dbf that declares none (no .cpg, language driver id 0) and whose bytes
// are not UTF-8: "CP1252". Empty otherwise (the file declares its code page,
// its texts are UTF-8 or plain ASCII, or it is no .dbf).
const char* CodificacionSupuesta(const std::filesystem::path& Archivo);

}  // namespace kestrova
