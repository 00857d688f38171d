#include "ErroresGdal.h"

#include "ErroresSistema.h"

#include <cerrno>
#include <cstring>
#include <regex>
#include <string_view>

namespace kestrova {

namespace {

// SQLite's texts of the faults of the disk under it (sqlite3_errstr).
struct TextoSqlite {
    std::string_view Ingles;
    std::string_view Castellano;
};
constexpr TextoSqlite kTextosSqlite[] = {
    {"database or disk is full", "el disco está lleno"},
    {"disk I/O error", "error de entrada/salida al escribir en el disco (¿está lleno?)"},
    {"attempt to write a readonly database", "el archivo o el disco son de solo lectura"},
    {"unable to open database file", "no se puede abrir ni crear el archivo"},
};

// The system's errors whose C library text GDAL passes on.
constexpr int kErroresSistema[] = {ENOSPC, EDQUOT, EFBIG, EROFS, EACCES, EPERM, EISDIR, ENOTDIR, ENOENT, EIO};

// Beyond this many kept reports only the count of failures grows: a damaged
// file can make GDAL report once per row.
constexpr std::size_t kAvisosMaximos = 200;

// A value as a message quotes it: its first characters.
std::string Recortado(const std::string& Valor)
{
    constexpr std::size_t kCaracteres = 40;
    if (Valor.size() <= kCaracteres) {
        return Valor;
    }
    std::size_t fin = kCaracteres;
    while (fin > 0 && (static_cast<unsigned char>(Valor[fin]) & 0xC0) == 0x80) {
        --fin;  // not in the middle of a UTF-8 sequence
    }
    return Valor.substr(0, fin) + "…";
}

}  // namespace

std::string AdvertenciaEnCastellano(const std::string& Texto)
{
    static const std::regex cortado(R"(Value '([\s\S]*)' of field (.*) has been truncated to (\d+) characters\.[\s\S]*)");
    static const std::regex desborde(R"(64 bit integer overflow when converting (.*))");
    static const std::regex tipo(R"(Invalid value type found in record (\d+) for field (.*?)\.[\s\S]*)");
    // The .dbf's number cut to the field's width; GDAL calls it not written.
    static const std::regex ancho(R"(Value (.*) of field (.*) of feature -?\d+ not successfully written\.[\s\S]*)");
    std::smatch partes;
    if (std::regex_match(Texto, partes, cortado)) {
        return "el valor «" + Recortado(partes[1]) + "» del campo «" + partes[2].str() + "» se cortó a " +
               partes[3].str() + " caracteres, los que el formato guarda (y así otros que vengan)";
    }
    if (std::regex_match(Texto, partes, desborde)) {
        return "el número " + partes[1].str() + " no cabe en un entero de 64 bits";
    }
    if (std::regex_match(Texto, partes, ancho)) {
        return "el número " + partes[1].str() + " del campo «" + partes[2].str() +
               "» no cabe en el ancho de su columna del .dbf: se escribió cortado a ese ancho, con menos decimales o, "
               "si no cabían sus cifras enteras, con otro valor (y así otros que vengan)";
    }
    if (std::regex_match(Texto, partes, tipo)) {
        return "el valor del campo «" + partes[2].str() + "» del registro " + partes[1].str() +
               " no es del tipo de su columna (y así otros que vengan)";
    }
    return Texto;
}

CapturaErroresGdal::CapturaErroresGdal()
{
    CPLPushErrorHandlerEx(&CapturaErroresGdal::Manejador, this);
    CPLSetCurrentErrorHandlerCatchDebug(FALSE);
}

CapturaErroresGdal::~CapturaErroresGdal()
{
    CPLPopErrorHandler();
}

void CPL_STDCALL CapturaErroresGdal::Manejador(CPLErr Clase, CPLErrorNum Numero, const char* Texto)
{
    auto* captura = static_cast<CapturaErroresGdal*>(CPLGetErrorHandlerUserData());
    if (captura == nullptr || Clase == CE_Debug || Clase == CE_None) {
        return;
    }
    if (Clase == CE_Failure || Clase == CE_Fatal) {
        ++captura->fallos_;
    }
    if (captura->avisos_.size() < kAvisosMaximos) {
        captura->avisos_.push_back({Clase, Numero, Texto != nullptr ? Texto : ""});
    } else if (Clase == CE_Failure || Clase == CE_Fatal) {
        captura->avisos_.back() = {Clase, Numero, Texto != nullptr ? Texto : ""};
    }
}

std::string CapturaErroresGdal::UltimoFallo() const
{
    for (auto aviso = avisos_.rbegin(); aviso != avisos_.rend(); ++aviso) {
        if (aviso->Clase == CE_Failure || aviso->Clase == CE_Fatal) {
            return aviso->Texto;
        }
    }
    return {};
}

std::vector<std::string> CapturaErroresGdal::Advertencias() const
{
    std::vector<std::string> textos;
    for (const AvisoGdal& aviso : avisos_) {
        if (aviso.Clase == CE_Warning) {
            textos.push_back(aviso.Texto);
        }
    }
    return textos;
}

void CapturaErroresGdal::Vaciar()
{
    avisos_.clear();
    fallos_ = 0;
    CPLErrorReset();
}

std::string CapturaErroresGdal::Causa() const
{
    for (const AvisoGdal& aviso : avisos_) {
        if (aviso.Clase != CE_Failure && aviso.Clase != CE_Fatal) {
            continue;
        }
        for (const TextoSqlite& texto : kTextosSqlite) {
            if (aviso.Texto.find(texto.Ingles) != std::string::npos) {
                return std::string(texto.Castellano);
            }
        }
        for (const int numero : kErroresSistema) {
            if (aviso.Texto.find(std::strerror(numero)) != std::string::npos) {
                return Motivo(numero);
            }
        }
    }
    return {};
}

std::string CapturaErroresGdal::ConDetalle(const std::string& Contexto) const
{
    if (const std::string causa = Causa(); !causa.empty()) {
        return Contexto + ": " + causa;
    }
    const std::string detalle = UltimoFallo();
    // What the context already says.
    if (detalle.find("not recognized as a supported file format") != std::string::npos) {
        return Contexto;
    }
    return detalle.empty() ? Contexto : Contexto + " (GDAL: " + detalle + ")";
}

}  // namespace kestrova
