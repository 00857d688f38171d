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
// neither names a format.
FormatoRejilla FormatoDeSalida(const std::filesystem::path& Salida, const std::optional<std::string>& Pedido);

// The dates of the file, from SOURCE_DATE_EPOCH when set (the same grid, the
// same bytes), otherwise from the clock: "20261220" for NTv2 and
// "2026:12:20 00:00:00" for TIFF.
struct FechasRejilla {
    std::string Ntv2;
    std::string Tiff;
};
FechasRejilla FechasActuales();

// Writes `Grilla` to `Salida` in `Formato`. Throws ErrorRejilla when `Salida`
// exists and `Sobrescribir` is false, when its directory cannot be written,
// and when the writing fails; nothing is left behind then.
void EscribirRejilla(const Rejilla& Grilla, const std::filesystem::path& Salida, FormatoRejilla Formato,
                     bool Sobrescribir);

}  // namespace kestrova
