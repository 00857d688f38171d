/*
 * Walks a path part by part and gives the reason for the first part that Windows cannot hold, or
 * nothing. MotivoRutaWindows drops the drive and splits at either slash, MotivoParte tests one
 * part, and EsReservado compares its base name with the devices. The answer rests on the text
 * alone: no state is kept and the file system is not asked.
 */
#include "RutasWindows.h"

#include <array>
#include <cctype>

namespace kestrova {

namespace {

bool EsReservado(std::string_view Parte)
{
    // The device name is the part before its first dot, blanks at its end aside.
    std::string_view base = Parte.substr(0, Parte.find('.'));
    // "NUL .txt" has the base "NUL ", which must still match "NUL".
    while (!base.empty() && base.back() == ' ') {
        base.remove_suffix(1);
    }
    std::string mayusculas;
    for (const char c : base) {
        mayusculas += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    constexpr std::array<std::string_view, 4> kDispositivos = {"CON", "PRN", "AUX", "NUL"};
    for (const std::string_view dispositivo : kDispositivos) {
        if (mayusculas == dispositivo) {
            return true;
        }
    }
    // The length is tested first, so index 3 exists; COM10 and COM0 are both ordinary names.
    return mayusculas.size() == 4 && (mayusculas.starts_with("COM") || mayusculas.starts_with("LPT")) &&
           mayusculas[3] >= '1' && mayusculas[3] <= '9';
}

std::optional<std::string> MotivoParte(std::string_view Parte)
{
    const std::string nombrada = "«" + std::string(Parte) + "»";
    for (const char c : Parte) {
        // Where char is signed, the bytes of a UTF-8 "ñ" are negative and would pass for control
        // characters without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20) {
            return nombrada + " tiene un carácter de control, que Windows no admite en un nombre";
        }
        if (std::string_view("<>:\"|?*").find(c) != std::string_view::npos) {
            return nombrada + " tiene «" + std::string(1, c) + "», que Windows no admite en un nombre";
        }
    }
    if (EsReservado(Parte)) {
        return nombrada + " es un nombre reservado de Windows";
    }
    // back() needs a part that is not empty, which the caller ensures.
    if (Parte.back() == '.') {
        return nombrada + " termina en punto, que Windows quita del nombre";
    }
    if (Parte.back() == ' ') {
        return nombrada + " termina en blanco, que Windows quita del nombre";
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> MotivoRutaWindows(std::string_view Ruta)
{
    if (Ruta.starts_with("\\\\?\\")) {
        return std::nullopt;
    }
    // A drive letter and its colon.
    if (Ruta.size() >= 2 && Ruta[1] == ':' && std::isalpha(static_cast<unsigned char>(Ruta[0])) != 0) {
        // The drive's colon has to go before the parts are tested, since a colon inside a part is
        // refused.
        Ruta.remove_prefix(2);
    }
    while (!Ruta.empty()) {
        const std::size_t fin = Ruta.find_first_of("\\/");
        const std::string_view parte = Ruta.substr(0, fin);
        // Leading, doubled or final separators give empty parts, which are skipped.
        if (!parte.empty() && parte != "." && parte != "..") {
            if (std::optional<std::string> motivo = MotivoParte(parte)) {
                return motivo;
            }
        }
        if (fin == std::string_view::npos) {
            break;
        }
        Ruta.remove_prefix(fin + 1);
    }
    return std::nullopt;
}

}  // namespace kestrova
