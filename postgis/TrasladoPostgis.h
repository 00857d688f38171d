// TrasladoPostgis: the extension's work on one PostGIS geometry, given as
// the extended WKB of ST_AsEWKB, with nothing of PostgreSQL in it: the
// direction read by its number or name, the geometry's SRID recognised as a
// system the way kestrova-capa recognises a layer's (IdentificarSistema on
// the definition of its spatial_ref_sys row), the target system chosen as
// kestrova-capa's --destino chooses it, and every vertex walked by the layer
// tool's own walk of a geometry (TrasladoGeometrias: GDAL reads the WKB and
// walks it through TransformacionKestrova). Kept apart from the functions of
// PostgreSQL so that no exception and no object with a destructor of this
// side is alive when PostgreSQL raises an error (a longjmp).
//
// Every function here is noexcept: what it throws inside is caught and told
// in its Respuesta. The texts and bytes it hands back live in buffers of this
// side, valid until the next call; a backend runs one call at a time.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kestrova::postgis {

enum class Desenlace : std::uint8_t {
    Hecho,     // Respuesta holds the result (bytes or text)
    Nulo,      // no result: a geometry that is transformed has no reason of refusal
    Rechazo,   // the geometry is refused; Respuesta holds the layer tool's reason
    Error,     // an argument that no geometry could meet (a direction, a target form)
    SinFila,   // the geometry's SRID is not registered yet (RegistrarSrid)
};

// What a call gave: the bytes of a geometry (Texto null) or a NUL-terminated
// text (Bytes its length).
struct Respuesta {
    const unsigned char* Datos = nullptr;
    std::size_t Bytes = 0;
};

// The SRID of the extended WKB of `Bytes` bytes at `Ewkb` (0 when it carries
// none). False when the bytes are too few to hold a geometry's header.
bool SridDeEwkb(const unsigned char* Ewkb, std::size_t Bytes, std::int32_t& Srid) noexcept;

// The row of spatial_ref_sys of `Srid`, as the caller read it (`Existe`
// false when there is none; any text may be null): its system identified
// once and kept, again whenever the row's text changes.
void RegistrarSrid(std::int32_t Srid, bool Existe, const char* Autoridad, std::int32_t CodigoAutoridad,
                   const char* Srtext, const char* Proj4text) noexcept;

// Whether the row of `Srid` was registered in this backend.
bool SridRegistrado(std::int32_t Srid) noexcept;

// The geometry shifted in direction `Sentido` (its number or name), to the
// target of `Destino` ("geograficas", "utm18", "utm19"; empty: the source's
// form), as extended WKB with the target system's SRID. Hecho, or Rechazo
// or Error with the reason.
Desenlace Transformar(const unsigned char* Ewkb, std::size_t Bytes, const char* Sentido, std::size_t LargoSentido,
                      const char* Destino, std::size_t LargoDestino, Respuesta& Salida) noexcept;

// Why Transformar would refuse the geometry (Rechazo, with the reason), or
// Nulo when it would transform it; Error for an argument.
Desenlace Rechazo(const unsigned char* Ewkb, std::size_t Bytes, const char* Sentido, std::size_t LargoSentido,
                  const char* Destino, std::size_t LargoDestino, Respuesta& Salida) noexcept;

// The bands the geometry's vertices take, as kv_bandas writes them ("2",
// "2,3"; empty for an empty geometry): Hecho; Nulo when the geometry is
// refused; Error for an argument or a system that is not the direction's.
Desenlace Bandas(const unsigned char* Ewkb, std::size_t Bytes, const char* Sentido, std::size_t LargoSentido,
                 Respuesta& Salida) noexcept;

}  // namespace kestrova::postgis
