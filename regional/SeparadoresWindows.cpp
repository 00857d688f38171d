// The user's regional separators on Windows, from the settings of the
// "Region" panel (GetLocaleInfoEx), as a Windows program shows its numbers.
#include "SeparadoresSistema.h"

#include <windows.h>

namespace kestrova {

namespace {

std::string Valor(LCTYPE Clase, const char* PorOmision)
{
    wchar_t ancho[16] = {};
    if (::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, Clase, ancho, 16) <= 0) {
        return PorOmision;
    }
    char texto[64] = {};
    const int cuantos = ::WideCharToMultiByte(CP_UTF8, 0, ancho, -1, texto, sizeof texto, nullptr, nullptr);
    return cuantos > 0 ? std::string(texto) : std::string(PorOmision);
}

}  // namespace

SeparadoresRegionales SeparadoresDelSistema()
{
    SeparadoresRegionales separadores;
    separadores.Decimal = Valor(LOCALE_SDECIMAL, ".");
    separadores.Grupos = Valor(LOCALE_STHOUSAND, ",");
    return separadores;
}

}  // namespace kestrova
