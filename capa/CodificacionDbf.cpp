#include "CodificacionDbf.h"

#include <cctype>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace kestrova {

namespace fs = std::filesystem;

namespace {

constexpr std::streamoff kLargoCabecera = 8;  // the header's length, 16 bits little-endian
constexpr std::streamoff kIdIdioma = 29;      // the language driver id

// Whether `Bytes` continue a valid UTF-8 text; `Pendientes` carries the
// continuation bytes a sequence still needs from one block to the next.
bool SonUtf8(const std::vector<char>& Bytes, std::size_t Cuantos, int& Pendientes)
{
    for (std::size_t i = 0; i < Cuantos; ++i) {
        const auto byte = static_cast<unsigned char>(Bytes[i]);
        if (Pendientes > 0) {
            if ((byte & 0xC0) != 0x80) {
                return false;
            }
            --Pendientes;
        } else if (byte >= 0xC2 && byte <= 0xDF) {
            Pendientes = 1;
        } else if (byte >= 0xE0 && byte <= 0xEF) {
            Pendientes = 2;
        } else if (byte >= 0xF0 && byte <= 0xF4) {
            Pendientes = 3;
        } else if (byte >= 0x80) {
            return false;
        }
    }
    return true;
}

bool ExisteCpg(const fs::path& Dbf)
{
    std::error_code error;
    for (const char* extension : {".cpg", ".CPG", ".Cpg"}) {
        fs::path cpg = Dbf;
        cpg.replace_extension(extension);
        if (fs::exists(cpg, error)) {
            return true;
        }
    }
    return false;
}

}  // namespace

const char* CodificacionSupuesta(const fs::path& Archivo)
{
    std::string extension = Archivo.extension().string();
    for (char& c : extension) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (extension != ".dbf" || ExisteCpg(Archivo)) {
        return "";
    }
    std::ifstream dbf(Archivo, std::ios::binary);
    char id = 0;
    if (!dbf.seekg(kIdIdioma) || !dbf.get(id) || id != 0) {
        return "";
    }
    // The records' bytes, after the header, are read as one text, which is
    // UTF-8 when every text field of every record is.
    char largo[2] = {};
    if (!dbf.seekg(kLargoCabecera) || !dbf.read(largo, 2)) {
        return "";
    }
    const unsigned cabecera =
        static_cast<unsigned>(static_cast<unsigned char>(largo[0])) |
        (static_cast<unsigned>(static_cast<unsigned char>(largo[1])) << 8U);
    dbf.seekg(cabecera);
    std::vector<char> bloque(1 << 16);
    int pendientes = 0;
    while (dbf.read(bloque.data(), static_cast<std::streamsize>(bloque.size())) || dbf.gcount() > 0) {
        if (!SonUtf8(bloque, static_cast<std::size_t>(dbf.gcount()), pendientes)) {
            return "CP1252";
        }
    }
    return "";
}

}  // namespace kestrova
