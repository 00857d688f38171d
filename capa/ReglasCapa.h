// ReglasCapa: the layer tool's rules, as every front end on layers applies
// them (kestrova-capa, the Python module's GeoDataFrame function and its
// functions for a GIS, the QGIS plugin): the tool's own fields and the name
// one takes beside a user's field of the same name, the system a layer is on
// and the refusal of another, the system a layer is given, the forms of
// --destino, and the log lines of a run. A front end hands in its own names for its options and for what
// it transforms ("--crs-origen" or "crs_origen", "la capa «predios»" or "el
// GeoDataFrame"); every other word is the tool's.
#pragma once

#include "NombresApartados.h"
#include "ParametrosTransformacion.h"
#include "ProcesoCapa.h"
#include "SistemasCapa.h"

#include <ogr_spatialref.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

// The tool's own fields of each feature: the bands its vertices took, and
// the warning of a feature bent at a band limit or the reason of a refusal.
inline constexpr const char* kCampoBandas = "kv_bandas";
inline constexpr const char* kCampoAviso = "kv_aviso";

// The name each takes beside a user's field of the same name: NombreApartado
// (NombresApartados.h), the rule of every front end.

// The note of a field kept beside the tool's: "«Sujeto» ya tiene un campo
// «Suyo», que se conserva; el de esta transformación se llama «Elegido»".
std::string AvisoApartado(std::string_view Sujeto, std::string_view Suyo, std::string_view Elegido);

// The tool's two fields beside the fields `Campos` of `Sujeto`, and the
// notes of those renamed (none when neither clashes).
struct CamposPropios {
    std::string Bandas;
    std::string Aviso;
    std::vector<std::string> Avisos;
};
CamposPropios NombrarCamposPropios(std::string_view Sujeto, const std::vector<std::string>& Campos);

// How a front end names its options in a refusal.
struct NombresOpciones {
    std::string_view CrsOrigen;   // "--crs-origen"
    std::string_view CrsDestino;  // "--crs-destino"
    std::string_view Destino;     // "--destino"
};
inline constexpr NombresOpciones kOpcionesPrograma{"--crs-origen", "--crs-destino", "--destino"};

// The form of a --destino: geograficas (or geográficas), utm18 or utm19;
// none for another text, whose refusal MotivoFormaDesconocida words.
std::optional<FormaDestino> FormaDestinoDeNombre(std::string_view Nombre);
std::string MotivoFormaDesconocida(std::string_view Nombre);

// The system of code `Codigo` that --crs-origen names, when it is one of the
// source datum of `Sentido`. Throws ErrorCapa otherwise.
const SistemaCapa& SistemaForzado(SentidoTransformacion Sentido, int Codigo, const NombresOpciones& Opciones);

// The form every layer is given: that of `Destino`, or of the SIRGAS
// realization of code `CrsDestino` (which must have the form of `Destino`
// when both are given); none when neither is. `CrsDestino`, when given, is
// returned as `Elegido`. Throws ErrorCapa when they do not fit `Sentido`.
struct DestinoElegido {
    std::optional<FormaDestino> Forma;
    const SistemaCapa* Elegido = nullptr;
};
DestinoElegido ElegirDestino(SentidoTransformacion Sentido, std::optional<FormaDestino> Destino,
                             std::optional<int> CrsDestino, const NombresOpciones& Opciones);

// The system a layer on `Origen` is given: the chosen one, or the target
// datum's in the chosen form (the source's form when none). Throws ErrorCapa
// when the datum has none of that form.
const SistemaCapa& SistemaDestino(SentidoTransformacion Sentido, const SistemaCapa& Origen,
                                  const DestinoElegido& Destino);

// Whether `Sistema` (nullptr when a layer's is no known system) is one a
// layer of direction `Sentido` may be on: one of its source datum. Any other
// is refused with MotivoSistemaAjeno.
bool SistemaDeOrigen(const SistemaCapa* Sistema, SentidoTransformacion Sentido);

// The remedy of MotivoSinSistema where no option gives the system: the
// user's data are to declare it ("asígnele el de sus datos").
inline constexpr std::string_view kRemedioAsignar = "asígnele el de sus datos";

// The refusal of `Sujeto` that declares no system: "«Sujeto» no declara su
// sistema de coordenadas: «Remedio», uno de EPSG:4248, ...".
std::string MotivoSinSistema(std::string_view Sujeto, std::string_view Remedio, SentidoTransformacion Sentido);

// The refusal of `Sujeto`, on `Srs` (identified as `Origen`, nullptr when it
// is no known system), which is not on the source datum of `Sentido`.
std::string MotivoSistemaAjeno(std::string_view Sujeto, const OGRSpatialReference& Srs, const SistemaCapa* Origen,
                               SentidoTransformacion Sentido);

// The known system of the source datum of `Sentido` that the definition
// `Definicion` (WKT, PROJ or "EPSG:N") of `Sujeto` is, as the tool takes a
// layer's declared system; `Como` tells, when given, how a system without a
// code was recognised. An empty or undefined definition takes `Forzado`
// (that of --crs-origen) when given. Throws ErrorCapa with MotivoSinSistema
// (an empty or undefined definition and no `Forzado`) or MotivoSistemaAjeno.
const SistemaCapa& SistemaDeDefinicion(SentidoTransformacion Sentido, std::string_view Sujeto,
                                       const std::string& Definicion, std::string_view Remedio,
                                       std::string* Como = nullptr, const SistemaCapa* Forzado = nullptr);

// How a message names the system of definition `Definicion`, as
// DescribirSistema; "" when GDAL cannot read it.
std::string DescribirDefinicion(const std::string& Definicion);

// The log lines of a run, as kestrova-capa writes them after its name and
// the QGIS plugin in its log: a refused feature, "capa «predios», FID 7:
// rechazada, <reason>"; a layer's count, "capa «predios»: 3 entidades, 15
// vértices, 1 rechazada"; the vertices that took band `Banda`, "banda 2
// (26-36): 15 vértices".
std::string LineaRechazada(std::string_view Capa, long long Fid, std::string_view Motivo);
std::string LineaCapa(std::string_view Capa, std::uint64_t Entidades, std::uint64_t Vertices,
                      std::uint64_t Rechazadas);
std::string LineaBanda(const BandaTraslacion& Banda, std::uint64_t Vertices);

// "1 entidad", "2 entidades".
std::string Plural(std::uint64_t Cuantos, std::string_view Singular, std::string_view Varios);

}  // namespace kestrova
