// CuadriculaUtm: the constants of the calculator's UTM grid in the southern
// hemisphere, shared by the projection, its inverse and the exact transverse
// Mercator.
#pragma once

#include <cstdint>

namespace kestrova {

inline constexpr double kFactorEscalaUtm = 0.9996;    // scale on the central meridian
inline constexpr double kFalsoNorteUtm = 10000000.0;  // metres; the northing is counted down from it
inline constexpr double kFalsoEsteUtm = 500000.0;     // metres, on the central meridian
inline constexpr int kAnchoZonaUtm = 6;               // degrees of longitude

// The central meridian of zone `Zona`, degrees west: (30 - Zona) 6 + 3.
constexpr double MeridianoCentralUtm(std::int16_t Zona)
{
    return (30.0 - Zona) * kAnchoZonaUtm + 3.0;
}

}  // namespace kestrova
