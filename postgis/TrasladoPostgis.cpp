#include "TrasladoPostgis.h"

#include "ErroresGdal.h"
#include "GeometriasWkb.h"

#include "NombresSentidos.h"
#include "ReglasCapa.h"
#include "ParametrosTransformacion.h"
#include "SistemasCapa.h"

#include <ogr_spatialref.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace kestrova::postgis {

namespace {

// The flags of an extended WKB's type word.
constexpr std::uint32_t kBanderaSrid = 0x20000000;
constexpr std::size_t kCabecera = 5;  // the byte order and the type word
constexpr std::size_t kLargoSrid = 4;

std::uint32_t LeerEntero(const unsigned char* Bytes, bool LittleEndian)
{
    std::uint32_t valor = 0;
    for (int i = 0; i < 4; ++i) {
        const unsigned char byte = Bytes[LittleEndian ? 3 - i : i];
        valor = (valor << 8U) | byte;
    }
    return valor;
}

void EscribirEnteroLittleEndian(unsigned char* Bytes, std::uint32_t Valor)
{
    for (int i = 0; i < 4; ++i) {
        Bytes[i] = static_cast<unsigned char>((Valor >> (8U * static_cast<unsigned>(i))) & 0xFFU);
    }
}

// A refusal of the geometry, not of the arguments.
struct RechazoGeometria {
    std::string Motivo;
};

// The system of one SRID, from its row of spatial_ref_sys.
struct SistemaSrid {
    std::string Fila;                 // the row's text, to see it change
    SrsCompartido Srs;                // null when the row declares no system
    const SistemaCapa* Sistema = nullptr;
};

// What this backend knows: the systems of the SRIDs met, the walks made
// (the road of a direction is prepared once), and the buffers of the answers.
std::unordered_map<std::int32_t, SistemaSrid> sistemas_;
std::map<std::tuple<int, int, int>, std::unique_ptr<TrasladoGeometrias>> traslados_;
std::vector<unsigned char> entrada_;
std::vector<unsigned char> salida_;
std::string texto_;

// How a refusal names the geometries of one SRID, where the layer tool
// names a layer: "la capa «SRID 4248»".
std::string SujetoSrid(std::int32_t Srid)
{
    return "la capa " + Comillas("SRID " + std::to_string(Srid));
}

SentidoTransformacion LeerSentido(std::string_view Texto)
{
    const std::optional<SentidoTransformacion> sentido = SentidoDeNombre(Texto);
    if (!sentido) {
        throw std::invalid_argument(RechazoSentido(Texto));
    }
    return *sentido;
}

// The form of kestrova-capa's --destino, none for an empty text.
std::optional<FormaDestino> LeerDestino(std::string_view Texto)
{
    if (Texto.empty()) {
        return std::nullopt;
    }
    const std::optional<FormaDestino> forma = FormaDestinoDeNombre(Texto);
    if (!forma) {
        throw std::invalid_argument(MotivoFormaDesconocida(Texto));
    }
    return forma;
}

// The source system of SRID `Srid` for direction `Sentido`; a refusal of
// the geometry when it is none of the direction's source datum.
const SistemaCapa& SistemaOrigen(std::int32_t Srid, SentidoTransformacion Sentido)
{
    const auto fila = sistemas_.find(Srid);
    if (fila == sistemas_.end()) {
        throw std::logic_error("el SRID " + std::to_string(Srid) + " no se leyó de spatial_ref_sys");
    }
    const SistemaSrid& sistema = fila->second;
    if (!sistema.Srs) {
        throw RechazoGeometria{MotivoSinSistema(SujetoSrid(Srid), kRemedioAsignar, Sentido)};
    }
    if (!SistemaDeOrigen(sistema.Sistema, Sentido)) {
        throw RechazoGeometria{MotivoSistemaAjeno(SujetoSrid(Srid), *sistema.Srs, sistema.Sistema, Sentido)};
    }
    return *sistema.Sistema;
}

// The walk of direction `Sentido` from `Origen` to `Destino`, prepared once
// per backend.
TrasladoGeometrias& Traslado(SentidoTransformacion Sentido, const SistemaCapa& Origen, const SistemaCapa& Destino)
{
    const int sentido = static_cast<int>(Sentido);
    std::unique_ptr<TrasladoGeometrias>& traslado =
        traslados_[std::tuple{sentido, Origen.CodigoEpsg, Destino.CodigoEpsg}];
    if (!traslado) {
        traslado = std::make_unique<TrasladoGeometrias>(sentido, Origen.CodigoEpsg, Destino.CodigoEpsg);
    }
    return *traslado;
}

// What the rows of a query share: the walk of its direction from the
// source system of one SRID to its target, kept from one call to the next
// while the arguments are the same (RegistrarSrid forgets it when a row of
// spatial_ref_sys changes).
struct Preparado {
    std::string Sentido;
    std::string Destino;
    std::int32_t Srid = 0;
    TrasladoGeometrias* Traslado = nullptr;
    const SistemaCapa* SistemaDestino = nullptr;
};
Preparado preparado_;

const Preparado& Preparar(std::string_view Sentido, std::string_view Destino, std::int32_t Srid)
{
    if (preparado_.Traslado != nullptr && preparado_.Srid == Srid && preparado_.Sentido == Sentido &&
        preparado_.Destino == Destino) {
        return preparado_;
    }
    preparado_.Traslado = nullptr;
    const SentidoTransformacion sentido = LeerSentido(Sentido);
    const std::optional<FormaDestino> forma = LeerDestino(Destino);
    const SistemaCapa& origen = SistemaOrigen(Srid, sentido);
    const SistemaCapa& destino = SistemaDestino(sentido, origen, DestinoElegido{forma, nullptr});
    preparado_.Sentido.assign(Sentido);
    preparado_.Destino.assign(Destino);
    preparado_.Srid = Srid;
    preparado_.SistemaDestino = &destino;
    preparado_.Traslado = &Traslado(sentido, origen, destino);
    return preparado_;
}

// Where the X and Y of a point that is not empty start in the little-endian
// WKB of `Bytes` bytes at `Ewkb` (ISO or extended, after its type word and
// SRID); 0 for any other geometry. A point has one vertex: the layer tool's
// walk takes its X and Y alone (TrasladarPunto), as the QGIS plugin's loop
// hands it a point, and its Z and M stay where they are.
std::size_t PuntoSencillo(const unsigned char* Ewkb, std::size_t Bytes)
{
    if constexpr (std::endian::native != std::endian::little) {
        return 0;
    }
    if (Bytes < kCabecera || Ewkb[0] != 1) {
        return 0;
    }
    const std::uint32_t tipo = LeerEntero(Ewkb + 1, true);
    const std::uint32_t banderas = tipo & 0xC0000000U;
    const std::uint32_t codigo = tipo & 0x0FFFFFFFU;
    if (codigo % 1000 != 1 || codigo > 3001 || (banderas != 0 && codigo != 1)) {
        return 0;
    }
    const bool conZ = (tipo & 0x80000000U) != 0 || codigo / 1000 == 1 || codigo / 1000 == 3;
    const bool conM = (tipo & 0x40000000U) != 0 || codigo / 1000 == 2 || codigo / 1000 == 3;
    const std::size_t dimensiones = 2U + (conZ ? 1U : 0U) + (conM ? 1U : 0U);
    const std::size_t inicio = kCabecera + ((tipo & kBanderaSrid) != 0 ? kLargoSrid : 0);
    if (Bytes != inicio + 8 * dimensiones) {
        return 0;
    }
    double x = 0.0;
    double y = 0.0;
    std::memcpy(&x, Ewkb + inicio, sizeof x);
    std::memcpy(&y, Ewkb + inicio + 8, sizeof y);
    return std::isnan(x) && std::isnan(y) ? 0 : inicio;  // an empty point's are NaN
}

// What the layer tool's walk does to the geometry, and the shifted
// geometry in salida_ as little-endian extended WKB with the target
// system's SRID, unless refused.
DesenlaceGeometria Recorrer(const unsigned char* Ewkb, std::size_t Bytes, std::string_view Sentido,
                   std::string_view Destino)
{
    std::int32_t srid = 0;
    if (!SridDeEwkb(Ewkb, Bytes, srid)) {
        LeerSentido(Sentido);
        LeerDestino(Destino);
        throw RechazoGeometria{"GDAL no pudo leer la geometría"};
    }
    const Preparado& preparado = Preparar(Sentido, Destino, srid);
    const auto destino = static_cast<std::uint32_t>(preparado.SistemaDestino->CodigoEpsg);
    DesenlaceGeometria desenlace;
    salida_.clear();
    if (const std::size_t inicio = PuntoSencillo(Ewkb, Bytes); inicio != 0) {
        double x = 0.0;
        double y = 0.0;
        std::memcpy(&x, Ewkb + inicio, sizeof x);
        std::memcpy(&y, Ewkb + inicio + 8, sizeof y);
        if (preparado.Traslado->TrasladarPunto(x, y, desenlace)) {
            // The point's own type word with the SRID's flag, the target's
            // SRID, the shifted X and Y, its Z and M as they were.
            salida_.resize(kCabecera + kLargoSrid + (Bytes - inicio));
            salida_[0] = 1;
            EscribirEnteroLittleEndian(salida_.data() + 1, LeerEntero(Ewkb + 1, true) | kBanderaSrid);
            EscribirEnteroLittleEndian(salida_.data() + kCabecera, destino);
            std::memcpy(salida_.data() + kCabecera + kLargoSrid, &x, sizeof x);
            std::memcpy(salida_.data() + kCabecera + kLargoSrid + 8, &y, sizeof y);
            std::memcpy(salida_.data() + kCabecera + kLargoSrid + 16, Ewkb + inicio + 16, Bytes - inicio - 16);
        }
        return desenlace;
    }
    // Any other geometry, without its SRID, read and walked by GDAL.
    entrada_.assign(Ewkb, Ewkb + Bytes);
    const bool littleEndian = Ewkb[0] == 1;
    if ((LeerEntero(Ewkb + 1, littleEndian) & kBanderaSrid) != 0) {
        entrada_.erase(entrada_.begin() + kCabecera, entrada_.begin() + kCabecera + kLargoSrid);
        // The type word without the flag, in the geometry's own byte order.
        entrada_[littleEndian ? 4 : 1] = static_cast<unsigned char>(entrada_[littleEndian ? 4 : 1] & ~0x20U);
    }
    const SilencioGdal silencio;
    preparado.Traslado->Trasladar(entrada_.data(), entrada_.size(), desenlace, salida_);
    if (desenlace.Motivo.empty()) {
        // GDAL writes ISO WKB: the target system's SRID after its type word.
        const std::array<unsigned char, kLargoSrid> lugar{};
        salida_.insert(salida_.begin() + kCabecera, lugar.begin(), lugar.end());
        salida_[4] = static_cast<unsigned char>(salida_[4] | 0x20U);
        EscribirEnteroLittleEndian(salida_.data() + kCabecera, destino);
    }
    return desenlace;
}

Desenlace Texto(std::string Texto, Respuesta& Salida)
{
    texto_ = std::move(Texto);
    Salida.Datos = reinterpret_cast<const unsigned char*>(texto_.c_str());
    Salida.Bytes = texto_.size();
    return Desenlace::Hecho;
}

// A text that lives as long as the program, where no memory is to be asked.
void TextoFijo(const char* Texto, Respuesta& Salida) noexcept
{
    Salida.Datos = reinterpret_cast<const unsigned char*>(Texto);
    Salida.Bytes = std::strlen(Texto);
}

// Runs `Obra`, telling what it throws in `Salida`.
template <typename Funcion>
Desenlace Atrapar(Respuesta& Salida, Funcion&& Obra) noexcept
{
    Salida = Respuesta();
    try {
        return Obra();
    } catch (const RechazoGeometria& rechazo) {
        try {
            Texto(rechazo.Motivo, Salida);
        } catch (...) {
            TextoFijo("sin memoria", Salida);
            return Desenlace::Error;
        }
        return Desenlace::Rechazo;
    } catch (const std::exception& error) {
        try {
            Texto(error.what(), Salida);
        } catch (...) {
            TextoFijo("sin memoria", Salida);
        }
        return Desenlace::Error;
    } catch (...) {
        TextoFijo("error desconocido", Salida);
        return Desenlace::Error;
    }
}

// What Transformar and Rechazo share: the geometry walked, and refused when
// the walk refuses it; otherwise the shifted geometry in `Salida` (Hecho)
// when `ConGeometria`, Nulo when not. One instance for each, each called
// once, so that each is the whole of its function.
template <bool ConGeometria>
Desenlace Recorrida(const unsigned char* Ewkb, std::size_t Bytes, std::string_view Sentido, std::string_view Destino,
                    Respuesta& Salida) noexcept
{
    return Atrapar(Salida, [&] {
        const DesenlaceGeometria desenlace = Recorrer(Ewkb, Bytes, Sentido, Destino);
        if (!desenlace.Motivo.empty()) {
            throw RechazoGeometria{desenlace.Motivo};
        }
        if constexpr (ConGeometria) {
            Salida.Datos = salida_.data();
            Salida.Bytes = salida_.size();
            return Desenlace::Hecho;
        } else {
            return Desenlace::Nulo;
        }
    });
}

}  // namespace

bool SridDeEwkb(const unsigned char* Ewkb, std::size_t Bytes, std::int32_t& Srid) noexcept
{
    Srid = 0;
    if (Bytes < kCabecera || (Ewkb[0] != 0 && Ewkb[0] != 1)) {
        return false;
    }
    const bool littleEndian = Ewkb[0] == 1;
    if ((LeerEntero(Ewkb + 1, littleEndian) & kBanderaSrid) == 0) {
        return true;
    }
    if (Bytes < kCabecera + kLargoSrid) {
        return false;
    }
    Srid = static_cast<std::int32_t>(LeerEntero(Ewkb + kCabecera, littleEndian));
    return true;
}

void RegistrarSrid(std::int32_t Srid, bool Existe, const char* Autoridad, std::int32_t CodigoAutoridad,
                   const char* Srtext, const char* Proj4text) noexcept
{
    try {
        const auto texto = [](const char* valor) { return std::string(valor != nullptr ? valor : ""); };
        std::string fila = Existe ? texto(Autoridad) + '\n' + std::to_string(CodigoAutoridad) + '\n' + texto(Srtext) +
                                        '\n' + texto(Proj4text)
                                  : std::string();
        const auto conocida = sistemas_.find(Srid);
        if (conocida != sistemas_.end() && conocida->second.Fila == fila) {
            return;
        }
        preparado_.Traslado = nullptr;
        // The row's system as GDAL's PostgreSQL driver reads it: by its EPSG
        // code when it names one, otherwise by its WKT; a row with neither,
        // by its PROJ definition.
        SistemaSrid sistema;
        sistema.Fila = std::move(fila);
        if (Existe) {
            const SilencioGdal silencio;
            SrsCompartido srs(new OGRSpatialReference());
            bool leida = false;
            if (Autoridad != nullptr && std::string_view(Autoridad) == "EPSG" && CodigoAutoridad > 0) {
                leida = srs->importFromEPSG(CodigoAutoridad) == OGRERR_NONE;
            }
            if (!leida && Srtext != nullptr && Srtext[0] != '\0') {
                leida = srs->importFromWkt(Srtext) == OGRERR_NONE;
            }
            if (!leida && Proj4text != nullptr && Proj4text[0] != '\0') {
                leida = srs->importFromProj4(Proj4text) == OGRERR_NONE;
            }
            if (leida && !SistemaIndefinido(*srs)) {
                srs->SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
                sistema.Sistema = IdentificarSistema(*srs);
                sistema.Srs = std::move(srs);
            }
        }
        sistemas_.insert_or_assign(Srid, std::move(sistema));
    } catch (...) {
        preparado_.Traslado = nullptr;
        // Left unregistered: the call that needs it refuses the geometry.
        sistemas_.erase(Srid);
    }
}

bool SridRegistrado(std::int32_t Srid) noexcept
{
    return sistemas_.find(Srid) != sistemas_.end();
}

Desenlace Transformar(const unsigned char* Ewkb, std::size_t Bytes, const char* Sentido, std::size_t LargoSentido,
                      const char* Destino, std::size_t LargoDestino, Respuesta& Salida) noexcept
{
    return Recorrida<true>(Ewkb, Bytes, std::string_view(Sentido, LargoSentido),
                           std::string_view(Destino, LargoDestino), Salida);
}

Desenlace Rechazo(const unsigned char* Ewkb, std::size_t Bytes, const char* Sentido, std::size_t LargoSentido,
                  const char* Destino, std::size_t LargoDestino, Respuesta& Salida) noexcept
{
    return Recorrida<false>(Ewkb, Bytes, std::string_view(Sentido, LargoSentido),
                            std::string_view(Destino, LargoDestino), Salida);
}

Desenlace Bandas(const unsigned char* Ewkb, std::size_t Bytes, const char* Sentido, std::size_t LargoSentido,
                 Respuesta& Salida) noexcept
{
    return Atrapar(Salida, [&] {
        const std::string_view sentido(Sentido, LargoSentido);
        try {
            const DesenlaceGeometria desenlace = Recorrer(Ewkb, Bytes, sentido, {});
            if (!desenlace.Motivo.empty()) {
                return Desenlace::Nulo;
            }
            return Texto(desenlace.Bandas, Salida);
        } catch (const RechazoGeometria& rechazo) {
            // A system that is not the direction's has no bands to tell.
            throw std::invalid_argument(rechazo.Motivo);
        }
    });
}

}  // namespace kestrova::postgis
