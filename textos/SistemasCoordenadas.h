// SistemasCoordenadas: the EPSG coordinate systems that the datums of the
// calculator are held on, as data for every front end that reads or writes
// layers (the layer tool on GDAL, the Python module on GeoPandas), and the
// texts that the layer front ends give a feature.
//
// Each datum of the calculator is held in geographic coordinates or in the
// UTM grid of zones 18 and 19 south, the zones of continental Chile: PSAD-56
// (EPSG 4248, 24878, 24879), SAD-69 (4618, 29188, 29189, and the deprecated
// 4291, 29178, 29179 of the same datum), and SIRGAS, which also stands for
// the realizations whose coordinates differ from it by centimetres: the
// SIRGAS-Chile realizations, SIRGAS 1995, SIRGAS 2000 and WGS 84. The translations of the
// calculator are registered in EPSG as operations between the older datums
// and SIRGAS-Chile 2002 (EPSG 5360), which is therefore the system a layer
// shifted to SIRGAS is given unless the user picks another realization.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kestrova {

enum class FormaCoordenadas : std::uint8_t {
    Geograficas,  // longitude and latitude in degrees, west and south negative
    Utm,          // easting and northing in metres, southern hemisphere
};

// One coordinate system that the layer front ends know.
struct SistemaCoordenadas {
    int CodigoEpsg;
    std::string_view Datum;  // the core's datum name: "PSAD-56", "SAD-69" or "SIRGAS"
    FormaCoordenadas Forma;
    std::int16_t Zona;        // UTM zone (south); 0 for geographic coordinates
    int CodigoGeograficas;    // EPSG code of the geographic system of the same realization
    bool Vigente;             // false for the deprecated EPSG codes
};

// Every system known, the current ones of each realization first, so that a
// definition that matches both (SAD-69 on the same ellipsoid) is taken for
// the current.
std::span<const SistemaCoordenadas> SistemasConocidos();

// The system of EPSG code `CodigoEpsg`, or nullptr when it is not known.
const SistemaCoordenadas* SistemaDeCodigo(int CodigoEpsg);

// "EPSG:4248, EPSG:24878 o EPSG:24879": the current systems of `Datum`.
std::string SistemasDeDatum(std::string_view Datum);

// The current system of datum `Datum` in form `Forma` (zone `Zona` for UTM),
// of the realization whose geographic system is `CodigoGeograficas` (0: the
// datum's own; for SIRGAS, SIRGAS-Chile 2002). nullptr when there is none.
const SistemaCoordenadas* SistemaDe(std::string_view Datum, FormaCoordenadas Forma, std::int16_t Zona,
                                    int CodigoGeograficas = 0);

// The geographic system that a layer shifted to SIRGAS is given by default.
inline constexpr int kSirgasDestino = 5360;  // SIRGAS-Chile 2002

// The warning of a feature whose vertices took the translations of different
// bands, `Bandas` their numbers in ascending order ("2,3").
std::string AvisoBandasDistintas(std::string_view Bandas);

// The reason a feature is refused: its vertex number `Orden` (from 1, in the
// order the geometry holds them), the vertex as given (longitude or easting,
// latitude or northing, in their shortest exact decimals without an
// exponent: 4400000, not 4.4e+06) and the road's message.
std::string MotivoVertice(std::uint64_t Orden, double Primera, double Segunda, std::string_view Mensaje);

// The reason a row of a CSV of points is refused when its coordinate columns
// `ColumnaX` and `ColumnaY` do not give one number each (LeerNumeroCelda),
// with their values as written; a value that holds a line break tells of an
// unclosed quote that joined the following lines into the row.
std::string MotivoColumnasSinNumero(std::string_view ColumnaX, std::string_view ColumnaY, std::string_view ValorX,
                                    std::string_view ValorY);

}  // namespace kestrova
