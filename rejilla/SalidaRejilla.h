// SalidaRejilla: the format of a grid file, and its writing under a
// temporary name in the output's own directory, renamed to the output's name
// only when whole, so that no partial grid is ever left under that name.
#pragma once

#include "Rejilla.h"

#include <filesystem>
#include <optional>
#include <string>

namespace kestrova {

enum class FormatoRejilla { GeoTiff, Ntv2 };

// `Pedido` ("gtiff", "tif", "ntv2", "gsb", in any case) when given, otherwise
// the extension of `Salida` (.tif, .tiff, .gsb). Throws ErrorRejilla when
// neither names a format, and when both do and disagree.
FormatoRejilla FormatoDeSalida(const std::filesystem::path& Salida, const std::optional<std::string>& Pedido);

// The dates of the file, from SOURCE_DATE_EPOCH when set (the same grid, the
// same bytes), otherwise from the clock: "20261220" for NTv2 and
// "2026:12:20 00:00:00" for TIFF.
struct FechasRejilla {
    std::string Ntv2;
    std::string Tiff;
};
FechasRejilla FechasActuales();

// The output of one grid: made before the grid is computed, so that a name
// that exists (without `Sobrescribir`) or a directory that cannot be written
// is refused at once; the temporary file is removed when the object goes,
// and when the program is interrupted (Ctrl-C, SIGTERM, SIGHUP), unless
// Escribir gave it the output's name. Throws ErrorRejilla.
class SalidaRejilla {
public:
    SalidaRejilla(std::filesystem::path Salida, bool Sobrescribir);
    ~SalidaRejilla();
    SalidaRejilla(const SalidaRejilla&) = delete;
    SalidaRejilla& operator=(const SalidaRejilla&) = delete;

    // Writes `Grilla` in `Formato` under the temporary name, then renames it;
    // without `Sobrescribir`, never over a file of the output's name that
    // appeared meanwhile ("ya existe").
    void Escribir(const Rejilla& Grilla, FormatoRejilla Formato);

private:
    std::filesystem::path salida_;
    std::filesystem::path temporal_;
    bool sobrescribir_;
};

}  // namespace kestrova
