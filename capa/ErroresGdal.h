// ErroresGdal: what GDAL reports while the layer tool works, caught instead
// of printed.
//
// GDAL reports its failures and warnings through the current CPLErrorHandler
// (and prints them in English on the standard error when none is installed).
// A CapturaErroresGdal installs the tool's own handler for its lifetime and
// keeps each report, so that the caller can tell what went wrong and say it
// in its own words; GDAL's text goes along as the detail.
#pragma once

#include <cpl_error.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

// The name each of the tool's messages begins with.
inline constexpr std::string_view kPrograma = "kestrova-capa";

// A name as the messages quote it: «red.gpkg».
inline std::string Comillas(std::string_view Texto)
{
    return "«" + std::string(Texto) + "»";
}

// A fault that stops the run with nothing written (exit status 2). The
// message is the whole sentence that the user reads.
class ErrorCapa : public std::runtime_error {
public:
    explicit ErrorCapa(const std::string& mensaje) : std::runtime_error(mensaje) {}
};

// GDAL's warning `Texto` in Spanish where the tool knows its English (a
// value cut to a field's width, a number too large for its field, a value
// not of its column's type); otherwise as it is.
std::string AdvertenciaEnCastellano(const std::string& Texto);

// One report of GDAL.
struct AvisoGdal {
    CPLErr Clase = CE_None;  // CE_Warning, CE_Failure or CE_Fatal
    CPLErrorNum Numero = CPLE_None;
    std::string Texto;
};

// Installs the handler on construction and removes it on destruction
// (CPLPushErrorHandlerEx / CPLPopErrorHandler). Not copyable; nest them as
// the handlers nest. Debug messages stay GDAL's and are not kept.
class CapturaErroresGdal {
public:
    CapturaErroresGdal();
    ~CapturaErroresGdal();
    CapturaErroresGdal(const CapturaErroresGdal&) = delete;
    CapturaErroresGdal& operator=(const CapturaErroresGdal&) = delete;

    // Whether a failure (CE_Failure or CE_Fatal) came since the last Vaciar.
    bool HayFallo() const { return fallos_ > 0; }
    // The text of the last failure since the last Vaciar, empty when none.
    std::string UltimoFallo() const;
    // The warnings since the last Vaciar, in order.
    std::vector<std::string> Advertencias() const;
    // Forgets what came so far.
    void Vaciar();

    // The cause of the failures since the last Vaciar in the user's words,
    // when GDAL's or SQLite's English text names one that the system gave (a
    // full disk, a read-only one, a missing directory...); empty otherwise.
    std::string Causa() const;

    // `Contexto`, then the cause ("...: no queda espacio en el dispositivo"),
    // or else GDAL's last failure as its detail ("... (GDAL: ...)").
    std::string ConDetalle(const std::string& Contexto) const;

private:
    static void CPL_STDCALL Manejador(CPLErr Clase, CPLErrorNum Numero, const char* Texto);

    std::vector<AvisoGdal> avisos_;
    int fallos_ = 0;
};

}  // namespace kestrova
