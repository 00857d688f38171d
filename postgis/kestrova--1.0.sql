-- The functions of the extension kestrova: PostGIS geometries through
-- Kestrova's shift, every vertex with the translations of its own latitude
-- band, as kestrova-capa shifts a layer's features.
--
-- A geometry goes to the module as the extended WKB of ST_AsEWKB and comes
-- back through ST_GeomFromEWKB with the target system's SRID; the SQL
-- functions below are single expressions, which PostgreSQL inlines into the
-- query that calls them.

\echo Use "CREATE EXTENSION kestrova" to load this file. \quit

CREATE FUNCTION _kestrova_transformar(ewkb bytea, sentido text, destino text) RETURNS bytea
AS 'MODULE_PATHNAME', 'kestrova_transformar_ewkb'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;

CREATE FUNCTION _kestrova_rechazo(ewkb bytea, sentido text, destino text) RETURNS text
AS 'MODULE_PATHNAME', 'kestrova_rechazo_ewkb'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;

CREATE FUNCTION _kestrova_bandas(ewkb bytea, sentido text) RETURNS text
AS 'MODULE_PATHNAME', 'kestrova_bandas_ewkb'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;

-- The geometry on the direction's target datum, in the form of its own
-- system (geographic, or UTM of the same zone) or in `destino`'s
-- (geograficas, utm18, utm19). A vertex outside every band or the
-- calculator's ranges, an unknown direction or a system that is not the
-- direction's source datum raise SQLSTATE 22023 with the reason.
CREATE FUNCTION kestrova_transformar(geom geometry, sentido text) RETURNS geometry
AS $$ SELECT ST_GeomFromEWKB(@extschema@._kestrova_transformar(ST_AsEWKB(geom), sentido, '')) $$
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE;

CREATE FUNCTION kestrova_transformar(geom geometry, sentido text, destino text) RETURNS geometry
AS $$ SELECT ST_GeomFromEWKB(@extschema@._kestrova_transformar(ST_AsEWKB(geom), sentido, destino)) $$
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE;

-- NULL when kestrova_transformar transforms the geometry, else its reason.
CREATE FUNCTION kestrova_rechazo(geom geometry, sentido text) RETURNS text
AS $$ SELECT @extschema@._kestrova_rechazo(ST_AsEWKB(geom), sentido, '') $$
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE;

CREATE FUNCTION kestrova_rechazo(geom geometry, sentido text, destino text) RETURNS text
AS $$ SELECT @extschema@._kestrova_rechazo(ST_AsEWKB(geom), sentido, destino) $$
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE;

-- The bands the vertices take, as kv_bandas writes them ('2', '2,3'); NULL
-- for a refused geometry.
CREATE FUNCTION kestrova_bandas(geom geometry, sentido text) RETURNS text
AS $$ SELECT @extschema@._kestrova_bandas(ST_AsEWKB(geom), sentido) $$
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE;
