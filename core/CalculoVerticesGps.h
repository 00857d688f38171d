// CalculoVerticesGps: the geodetic routines of the calculator.
//
// Five pure computations on numbers: the constants of a datum's ellipsoid,
// sexagesimal to decimal degrees and back, the UTM zone of a longitude, and
// the UTM projection of a geographic position in the southern hemisphere.
// None keeps state or calls another; the transformation request chains them.
//
// Sign convention: latitudes are south and longitudes west, both held as
// positive numbers. All angles are in degrees, all lengths in metres.
//
// Faults: a whole-number result outside the 16-bit range, or an overflow, a
// division by zero or an invalid operation in a floating-point step, stops
// the routine with ErrorCalculo instead of a value. Within the ranges that
// the input boxes admit no fault arises.
#pragma once

#include "ArcoMeridiano.h"
#include "Conversiones.h"
#include "CuadriculaUtm.h"
#include "ErrorCalculo.h"

#include <cstdint>
#include <string_view>

namespace kestrova {

// An angle in sexagesimal form. South latitudes and west longitudes are
// positive. Seconds travel in single precision, about seven digits.
struct AnguloSexagesimal {
    std::int16_t Grados = 0;   // whole degrees
    std::int16_t Minutos = 0;  // whole minutes
    float Segundos = 0.0f;     // seconds with their fraction
};

// The constants of one datum's ellipsoid.
struct Elipsoide {
    double a = 0.0;   // semi-major axis, metres
    double b = 0.0;   // semi-minor axis, metres
    double e2 = 0.0;  // first eccentricity squared, as stored with the datum
    double f = 0.0;   // flattening, 1 - b/a
};

// Sets `E` to the ellipsoid of the datum named "PSAD-56" (International 1924),
// "SAD-69" (South American 1969) or "SIRGAS" (WGS 84). The name is compared
// exactly: case matters and no blank is trimmed. For any other name a, b and
// e2 become 0 and f keeps its former value; the result is then false.
bool ParametrosElipsoide(std::string_view Datum, Elipsoide& E);

// (Minutos/60 + Grados) + Segundos/3600, each field with its own sign.
// Throws ErrorCalculo when the seconds are not finite. Inline, with the two
// below: every point of a batch takes them, and a call costs as much as
// their checks.
double GradosDecimales(const AnguloSexagesimal& Angulo);

// Decimal degrees to degrees, minutes and seconds by successive floors.
// Nothing is carried: the value nearest 45 + 1/60 gives 45 deg 0 min 60 s.
// Throws ErrorCalculo when a floor leaves the 16-bit range or x is not finite.
AnguloSexagesimal GradosSexagesimales(double x);

// The UTM zone of a west longitude and its central meridian in whole degrees
// west. A multiple of 6 belongs to the zone whose eastern edge it is.
struct ZonaMeridiano {
    std::int16_t Zona = 0;
    std::int16_t MeridianoCentral = 0;
};

// Zone 30 - k and meridian 6k + 3 with k = floor(Longitud/6). Throws
// ErrorCalculo when k, the zone or the meridian leaves the 16-bit range.
ZonaMeridiano ZonaUtm(double Longitud);

inline double GradosDecimales(const AnguloSexagesimal& Angulo)
{
    const double segundos = static_cast<double>(Angulo.Segundos);  // exact widening
    const double grados = (Angulo.Minutos / 60.0 + Angulo.Grados) + segundos / 3600.0;
    ExigeFinito(grados, "los grados decimales del ángulo");
    return grados;
}

inline AnguloSexagesimal GradosSexagesimales(double x)
{
    AnguloSexagesimal angulo;
    angulo.Grados = PisoEntero16(x, "los grados");
    const double m = (x - angulo.Grados) * 60.0;
    angulo.Minutos = PisoEntero16(m, "los minutos");
    // (m - Minutos) lies in [0, 1), so the seconds fit a float; the nearest
    // float may be 60 itself, and nothing is carried into the minutes.
    angulo.Segundos = static_cast<float>((m - angulo.Minutos) * 60.0);
    return angulo;
}

// GradosSexagesimales(x) for an x that the caller knows to lie from 0 to
// below 32768: there the floor of x is its truncation toward zero, within
// 16 bits, and the minutes (x - Grados) 60 lie from 0 to 60, so that no floor
// needs a test. The same operations on the value, and the same angle.
inline AnguloSexagesimal GradosSexagesimalesEnRango(double x)
{
    AnguloSexagesimal angulo;
    angulo.Grados = static_cast<std::int16_t>(static_cast<int>(x));
    const double m = (x - angulo.Grados) * 60.0;
    angulo.Minutos = static_cast<std::int16_t>(static_cast<int>(m));
    angulo.Segundos = static_cast<float>((m - angulo.Minutos) * 60.0);
    return angulo;
}

inline ZonaMeridiano ZonaUtm(double Longitud)
{
    const std::int16_t k = PisoEntero16(Longitud / kAnchoZonaUtm, "el número de husos al oeste de Greenwich");
    ZonaMeridiano zona;
    zona.Zona = Entero16(30LL - k, "el número de zona");
    zona.MeridianoCentral = Entero16(static_cast<long long>(kAnchoZonaUtm) * k + 3, "el meridiano central");
    return zona;
}

// ZonaUtm(Longitud).Zona for a longitude that the caller knows to lie from 0
// to below 32768, with ZonaUtm's faults: up to 5461 zone widths the floor is
// the truncation and the central meridian fits 16 bits, so a point pays one
// comparison; beyond, ZonaUtm itself.
inline std::int16_t ZonaUtmEnRango(double Longitud)
{
    const double husos = Longitud / kAnchoZonaUtm;
    if (husos < 5461.0) [[likely]] {
        return static_cast<std::int16_t>(30 - static_cast<int>(husos));
    }
    return ZonaUtm(Longitud).Zona;
}

// Whether ZonaUtm(Longitud).Zona is `Zona`, a zone from 1 to 60, in two
// comparisons: floor(Longitud/6) is 30 - Zona exactly when Longitud/6 lies
// from 30 - Zona to below the next whole number. False wherever ZonaUtm
// throws instead (a longitude that is not finite, or whose zone or meridian
// leaves 16 bits: none lies in such a zone).
inline bool EnZonaUtm(double Longitud, std::int16_t Zona)
{
    const double k = 30.0 - Zona;
    const double x = Longitud / kAnchoZonaUtm;
    return x >= k && x < k + 1.0;
}

// UTM grid coordinates, southern hemisphere.
struct CoordenadasUtm {
    double Norte = 0.0;  // northing, metres, false northing 10 000 000
    double Este = 0.0;   // easting, metres, false easting 500 000
};

// Projects a south latitude and west longitude (decimal degrees) on the
// ellipsoid of semi-major axis `a` and first eccentricity squared `e2` into
// zone `Zona` (whose central meridian it derives). Throws ErrorCalculo on an
// arithmetic fault.
CoordenadasUtm ProyeccionUtm(double a, double e2, std::int16_t Zona, double Latitud, double Longitud);

// What the projection takes of the ellipsoid alone, computed once for any
// number of points on it: the same values the routine above computes for
// each point, so that both give the same bits.
struct ElipsoideUtm {
    double a = 0.0;
    double e2 = 0.0;
    double ep2 = 0.0;  // second eccentricity squared, e2 / (1 - e2)
    CoeficientesArco Arco;
};

// Throws ErrorCalculo when `a` or `e2` is not finite or e2 is 1.
ElipsoideUtm PrepararElipsoideUtm(double a, double e2);

// ProyeccionUtm on a prepared ellipsoid. Throws ErrorCalculo on an
// arithmetic fault. Its series is ProyeccionUtmFinita (ProyeccionUtmFinita.h).
CoordenadasUtm ProyeccionUtm(const ElipsoideUtm& Elipsoide, std::int16_t Zona, double Latitud, double Longitud);

}  // namespace kestrova
