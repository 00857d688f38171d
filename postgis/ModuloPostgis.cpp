// kestrova.so: the functions of the extension kestrova for PostgreSQL. Each
// takes a geometry as the extended WKB of ST_AsEWKB (the SQL functions of
// kestrova--1.0.sql wrap them) and hands it to TrasladoPostgis, whose C++
// never reaches this file: here only plain values live on the stack, so that
// PostgreSQL's errors (ereport, a longjmp) skip no destructor, and what
// TrasladoPostgis tells is copied into PostgreSQL's memory before anything is
// raised.
//
// The system of a geometry's SRID is read from spatial_ref_sys once per
// statement and SRID (an SRID's row may change between statements) and
// identified once per backend while its row stays the same.
extern "C" {
#include "postgres.h"

#include "catalog/pg_type.h"
#include "executor/spi.h"
#include "fmgr.h"
#include "utils/builtins.h"
}

#include "TrasladoPostgis.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

namespace kp = kestrova::postgis;

// The SRIDs whose rows this call site already read in its statement.
constexpr int kSridsPorSentencia = 8;
struct SridsLeidos {
    int Cuantos;
    std::int32_t Srids[kSridsPorSentencia];
};

// The row of `Srid` in spatial_ref_sys, handed to TrasladoPostgis.
void LeerFila(std::int32_t Srid)
{
    if (SPI_connect() != SPI_OK_CONNECT) {
        ereport(ERROR, (errmsg("kestrova: no se pudo leer spatial_ref_sys (SPI_connect)")));
    }
    Oid tipos[1] = {INT4OID};
    Datum valores[1] = {Int32GetDatum(Srid)};
    const int resultado = SPI_execute_with_args(
        "SELECT auth_name, auth_srid, srtext, proj4text FROM spatial_ref_sys WHERE srid = $1", 1, tipos, valores,
        nullptr, true, 1);
    if (resultado != SPI_OK_SELECT) {
        SPI_finish();
        ereport(ERROR, (errmsg("kestrova: no se pudo leer spatial_ref_sys")));
    }
    if (SPI_processed == 0) {
        kp::RegistrarSrid(Srid, false, nullptr, 0, nullptr, nullptr);
    } else {
        HeapTuple fila = SPI_tuptable->vals[0];
        TupleDesc descripcion = SPI_tuptable->tupdesc;
        const char* codigo = SPI_getvalue(fila, descripcion, 2);
        kp::RegistrarSrid(Srid, true, SPI_getvalue(fila, descripcion, 1),
                          codigo != nullptr ? static_cast<std::int32_t>(std::strtol(codigo, nullptr, 10)) : 0,
                          SPI_getvalue(fila, descripcion, 3), SPI_getvalue(fila, descripcion, 4));
    }
    SPI_finish();
}

// The row of the geometry's SRID read for this statement.
void PrepararSrid(FunctionCallInfo fcinfo, const bytea* Ewkb)
{
    std::int32_t srid = 0;
    if (!kp::SridDeEwkb(reinterpret_cast<const unsigned char*>(VARDATA_ANY(Ewkb)), VARSIZE_ANY_EXHDR(Ewkb), srid)) {
        return;  // refused as unreadable by the walk
    }
    auto* leidos = static_cast<SridsLeidos*>(fcinfo->flinfo->fn_extra);
    if (leidos == nullptr) {
        leidos = static_cast<SridsLeidos*>(MemoryContextAllocZero(fcinfo->flinfo->fn_mcxt, sizeof(SridsLeidos)));
        fcinfo->flinfo->fn_extra = leidos;
    }
    for (int i = 0; i < leidos->Cuantos; ++i) {
        if (leidos->Srids[i] == srid && kp::SridRegistrado(srid)) {
            return;
        }
    }
    LeerFila(srid);
    if (leidos->Cuantos < kSridsPorSentencia) {
        leidos->Srids[leidos->Cuantos++] = srid;
    }
}

// A refusal or an error of TrasladoPostgis, raised with its text.
[[noreturn]] void Elevar(const kp::Respuesta& Respuesta)
{
    char* mensaje = pnstrdup(reinterpret_cast<const char*>(Respuesta.Datos), Respuesta.Bytes);
    ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE), errmsg("%s", mensaje)));
    pg_unreachable();
}

text* Texto(const kp::Respuesta& Respuesta)
{
    return cstring_to_text_with_len(reinterpret_cast<const char*>(Respuesta.Datos), static_cast<int>(Respuesta.Bytes));
}

// The arguments of a call as TrasladoPostgis takes them: the geometry (its
// SRID's row read for this statement), the direction and, for the functions
// that take one (`ConDestino`), the target; an empty target otherwise.
struct Argumentos {
    const unsigned char* Ewkb;
    std::size_t Bytes;
    const char* Sentido;
    std::size_t LargoSentido;
    const char* Destino;
    std::size_t LargoDestino;
};

Argumentos LeerArgumentos(FunctionCallInfo fcinfo, bool ConDestino)
{
    const bytea* ewkb = PG_GETARG_BYTEA_PP(0);
    const text* sentido = PG_GETARG_TEXT_PP(1);
    const text* destino = ConDestino ? PG_GETARG_TEXT_PP(2) : nullptr;
    PrepararSrid(fcinfo, ewkb);
    return {reinterpret_cast<const unsigned char*>(VARDATA_ANY(ewkb)),
            VARSIZE_ANY_EXHDR(ewkb),
            VARDATA_ANY(sentido),
            VARSIZE_ANY_EXHDR(sentido),
            destino != nullptr ? VARDATA_ANY(destino) : "",
            destino != nullptr ? VARSIZE_ANY_EXHDR(destino) : 0};
}

}  // namespace

extern "C" {

PG_MODULE_MAGIC;

PG_FUNCTION_INFO_V1(kestrova_transformar_ewkb);
PG_FUNCTION_INFO_V1(kestrova_rechazo_ewkb);
PG_FUNCTION_INFO_V1(kestrova_bandas_ewkb);

// _kestrova_transformar(ewkb bytea, sentido text, destino text) RETURNS bytea;
// destino '' keeps the source's form.
Datum kestrova_transformar_ewkb(PG_FUNCTION_ARGS)
{
    const Argumentos argumentos = LeerArgumentos(fcinfo, true);
    kp::Respuesta respuesta;
    const kp::Desenlace desenlace =
        kp::Transformar(argumentos.Ewkb, argumentos.Bytes, argumentos.Sentido, argumentos.LargoSentido,
                        argumentos.Destino, argumentos.LargoDestino, respuesta);
    if (desenlace != kp::Desenlace::Hecho) {
        Elevar(respuesta);
    }
    auto* resultado = static_cast<bytea*>(palloc(VARHDRSZ + respuesta.Bytes));
    SET_VARSIZE(resultado, VARHDRSZ + respuesta.Bytes);
    std::memcpy(VARDATA(resultado), respuesta.Datos, respuesta.Bytes);
    PG_RETURN_BYTEA_P(resultado);
}

// _kestrova_rechazo(ewkb bytea, sentido text, destino text) RETURNS text:
// NULL when the geometry would be transformed.
Datum kestrova_rechazo_ewkb(PG_FUNCTION_ARGS)
{
    const Argumentos argumentos = LeerArgumentos(fcinfo, true);
    kp::Respuesta respuesta;
    const kp::Desenlace desenlace =
        kp::Rechazo(argumentos.Ewkb, argumentos.Bytes, argumentos.Sentido, argumentos.LargoSentido,
                    argumentos.Destino, argumentos.LargoDestino, respuesta);
    if (desenlace == kp::Desenlace::Nulo) {
        PG_RETURN_NULL();
    }
    if (desenlace != kp::Desenlace::Rechazo) {
        Elevar(respuesta);
    }
    PG_RETURN_TEXT_P(Texto(respuesta));
}

// _kestrova_bandas(ewkb bytea, sentido text) RETURNS text: NULL for a
// refused geometry.
Datum kestrova_bandas_ewkb(PG_FUNCTION_ARGS)
{
    const Argumentos argumentos = LeerArgumentos(fcinfo, false);
    kp::Respuesta respuesta;
    const kp::Desenlace desenlace =
        kp::Bandas(argumentos.Ewkb, argumentos.Bytes, argumentos.Sentido, argumentos.LargoSentido, respuesta);
    if (desenlace == kp::Desenlace::Nulo) {
        PG_RETURN_NULL();
    }
    if (desenlace != kp::Desenlace::Hecho) {
        Elevar(respuesta);
    }
    PG_RETURN_TEXT_P(Texto(respuesta));
}

}  // extern "C"
