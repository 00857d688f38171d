-- kestrova_rejillas.sql: Kestrova's shift in a PostGIS where no extension
-- may be installed (a managed database), through the four GeoTIFF grids of
-- kestrova-rejilla and the server's own PROJ: rows of spatial_ref_sys that
-- ST_Transform takes the right way in each direction.
--
--   psql -v ON_ERROR_STOP=1 -f kestrova_rejillas.sql BASE
--
-- The grids kestrova_psad56_sirgas.tif, kestrova_sad69_sirgas.tif,
-- kestrova_sirgas_psad56.tif and kestrova_sirgas_sad69.tif go where the
-- server's PROJ looks for its data (its PROJ_DATA; /usr/share/proj on
-- Debian, where the kestrova package installs them). The check at the end
-- transforms one point in each direction and stops everything, with nothing
-- inserted, when the server's PROJ does not find a grid or does not apply it.
--
-- Each grid holds the shift from one datum to another, and PROJ applies a
-- row's +nadgrids= only from that row to WGS 84; so every direction has its
-- own source rows, on the source datum through that direction's grid:
--
--   SRID    source          through                      to
--   92xxxx  PSAD-56/SAD-69  kestrova_<datum>_sirgas.tif  EPSG:5360, 5362, 5361 (or 955360...)
--   93xxxx  SIRGAS          kestrova_sirgas_psad56.tif   954248, 954878, 954879 (PSAD-56)
--   94xxxx  SIRGAS          kestrova_sirgas_sad69.tif    954618, 959188, 959189 (SAD-69)
--
-- xxxx is the end of the EPSG code of the same system (924879 is PSAD-56 /
-- UTM 19S, EPSG:24879). The targets take the grid's result as it is: the
-- SIRGAS ones with +towgs84=0,0,0 (GRS 80 and WGS 84 differ by a tenth of a
-- millimetre), the PSAD-56 and SAD-69 ones with +nadgrids=@null. A PSAD-56
-- target with +towgs84=0,0,0 is wrong: PROJ goes through geocentric
-- coordinates and changes the ellipsoid, 80 m off; one without either takes
-- nothing from the grid and shifts by nothing.
--
--   SELECT ST_Transform(ST_SetSRID(ST_MakePoint(-70.666667, -33.45), 924248), 5360);  -- psad56-sirgas
--   SELECT ST_Transform(ST_SetSRID(geom, 935360), 954879) FROM puntos_sirgas;       -- sirgas-psad56, UTM 19S
--
-- The band of a point is the one of its latitude on the source datum, as the
-- calculator takes it, and a point outside the grid (outside every band and
-- the calculator's longitudes, 66° to 76° W) is an error of ST_Transform,
-- never a shift by zero. Between the grid's nodes PROJ interpolates: within
-- 0.1 mm of Kestrova's road.

BEGIN;

DELETE FROM spatial_ref_sys WHERE auth_name = 'kestrova';

INSERT INTO spatial_ref_sys (srid, auth_name, auth_srid, srtext, proj4text) VALUES
  -- PSAD-56 to SIRGAS
  (924248, 'kestrova', 924248, '', '+proj=longlat +ellps=intl +nadgrids=kestrova_psad56_sirgas.tif +no_defs'),
  (924878, 'kestrova', 924878, '', '+proj=utm +zone=18 +south +ellps=intl +nadgrids=kestrova_psad56_sirgas.tif +units=m +no_defs'),
  (924879, 'kestrova', 924879, '', '+proj=utm +zone=19 +south +ellps=intl +nadgrids=kestrova_psad56_sirgas.tif +units=m +no_defs'),
  -- SAD-69 to SIRGAS
  (924618, 'kestrova', 924618, '', '+proj=longlat +ellps=aust_SA +nadgrids=kestrova_sad69_sirgas.tif +no_defs'),
  (929188, 'kestrova', 929188, '', '+proj=utm +zone=18 +south +ellps=aust_SA +nadgrids=kestrova_sad69_sirgas.tif +units=m +no_defs'),
  (929189, 'kestrova', 929189, '', '+proj=utm +zone=19 +south +ellps=aust_SA +nadgrids=kestrova_sad69_sirgas.tif +units=m +no_defs'),
  -- SIRGAS to PSAD-56
  (935360, 'kestrova', 935360, '', '+proj=longlat +ellps=GRS80 +nadgrids=kestrova_sirgas_psad56.tif +no_defs'),
  (935362, 'kestrova', 935362, '', '+proj=utm +zone=18 +south +ellps=GRS80 +nadgrids=kestrova_sirgas_psad56.tif +units=m +no_defs'),
  (935361, 'kestrova', 935361, '', '+proj=utm +zone=19 +south +ellps=GRS80 +nadgrids=kestrova_sirgas_psad56.tif +units=m +no_defs'),
  -- SIRGAS to SAD-69
  (945360, 'kestrova', 945360, '', '+proj=longlat +ellps=GRS80 +nadgrids=kestrova_sirgas_sad69.tif +no_defs'),
  (945362, 'kestrova', 945362, '', '+proj=utm +zone=18 +south +ellps=GRS80 +nadgrids=kestrova_sirgas_sad69.tif +units=m +no_defs'),
  (945361, 'kestrova', 945361, '', '+proj=utm +zone=19 +south +ellps=GRS80 +nadgrids=kestrova_sirgas_sad69.tif +units=m +no_defs'),
  -- The targets: the grid's result taken as it is.
  (955360, 'kestrova', 955360, '', '+proj=longlat +ellps=GRS80 +towgs84=0,0,0 +no_defs'),
  (955362, 'kestrova', 955362, '', '+proj=utm +zone=18 +south +ellps=GRS80 +towgs84=0,0,0 +units=m +no_defs'),
  (955361, 'kestrova', 955361, '', '+proj=utm +zone=19 +south +ellps=GRS80 +towgs84=0,0,0 +units=m +no_defs'),
  (954248, 'kestrova', 954248, '', '+proj=longlat +ellps=intl +nadgrids=@null +no_defs'),
  (954878, 'kestrova', 954878, '', '+proj=utm +zone=18 +south +ellps=intl +nadgrids=@null +units=m +no_defs'),
  (954879, 'kestrova', 954879, '', '+proj=utm +zone=19 +south +ellps=intl +nadgrids=@null +units=m +no_defs'),
  (954618, 'kestrova', 954618, '', '+proj=longlat +ellps=aust_SA +nadgrids=@null +no_defs'),
  (959188, 'kestrova', 959188, '', '+proj=utm +zone=18 +south +ellps=aust_SA +nadgrids=@null +units=m +no_defs'),
  (959189, 'kestrova', 959189, '', '+proj=utm +zone=19 +south +ellps=aust_SA +nadgrids=@null +units=m +no_defs');

-- The check: Santiago (70° 40' W, 33° 27' S) in each direction, against
-- Kestrova's own result (kestrova-lote --entrada gd), to a hundredth of a
-- millimetre.
DO $$
DECLARE
    caso record;
    punto geometry;
BEGIN
    FOR caso IN SELECT * FROM (VALUES
        ('psad56-sirgas', 924248, 5360, 'kestrova_psad56_sirgas.tif', -70.66878511198516, -33.45385122376792),
        ('sad69-sirgas', 924618, 5360, 'kestrova_sad69_sirgas.tif', -70.66731653074453, -33.45034109164962),
        ('sirgas-psad56', 935360, 954248, 'kestrova_sirgas_psad56.tif', -70.66454879553841, -33.446148625520514),
        ('sirgas-sad69', 945360, 954618, 'kestrova_sirgas_sad69.tif', -70.66601746689722, -33.449658907119776)
    ) AS casos (sentido, origen, destino, rejilla, x, y) LOOP
        BEGIN
            punto := ST_Transform(ST_SetSRID(ST_MakePoint(-70.666667, -33.45), caso.origen), caso.destino);
        EXCEPTION WHEN OTHERS THEN
            RAISE EXCEPTION 'kestrova_rejillas: el PROJ del servidor no aplica la rejilla % (sentido %): %',
                caso.rejilla, caso.sentido, SQLERRM
                USING HINT = 'Copie las rejillas de Kestrova al directorio de datos de PROJ del servidor (PROJ_DATA): nada se instaló.';
        END;
        IF abs(ST_X(punto) - caso.x) > 1e-9 OR abs(ST_Y(punto) - caso.y) > 1e-9 THEN
            RAISE EXCEPTION 'kestrova_rejillas: el sentido % da % % en vez de % %: el PROJ del servidor no encuentra la rejilla %',
                caso.sentido, ST_X(punto), ST_Y(punto), caso.x, caso.y, caso.rejilla
                USING HINT = 'Copie las rejillas de Kestrova al directorio de datos de PROJ del servidor (PROJ_DATA): nada se instaló.';
        END IF;
    END LOOP;
END
$$;

COMMIT;
