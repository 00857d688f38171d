"""The extension kestrova in a real PostgreSQL server with PostGIS: its
functions held against kestrova-capa reading the very same tables (through
GDAL's PostgreSQL driver), feature by feature: the same vertices bit for bit,
the same target system, kv_bandas, the same refused features with the same
reason; the points also against PROJ applying the installed grids
(kestrova-rejilla --tubo), within a millimetre. Then what a user meets at the
edges: NULL, empty geometries, Z and M, a foreign SRID, an unknown direction
or form, an UPDATE that meets one bad row, a parallel query.

Run with KESTROVA_INSTALADO (the installed tree, with the extension under
lib/postgresql and share/postgresql), KESTROVA_CAPA, KESTROVA_REJILLA and
KESTROVA_REJILLAS (the folder of the grids the build made)."""

import os
import random
import subprocess
import sys
import tempfile
import unittest
from contextlib import closing

import psycopg2
import pyproj
from osgeo import gdal, ogr

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from servidor import Servidor  # noqa: E402

gdal.UseExceptions()
# PROJ's own data, then the build's grids, for PROJ here and in the server.
PROJ_PROPIO = pyproj.datadir.get_data_dir()
PROJ_DATA = PROJ_PROPIO + ":" + os.environ["KESTROVA_REJILLAS"]
pyproj.datadir.append_data_dir(os.environ["KESTROVA_REJILLAS"])
pyproj.network.set_network_enabled(False)

SENTIDOS = ["sirgas-psad56", "sirgas-sad69", "psad56-sirgas", "sad69-sirgas"]
# The systems each datum's layers may be on: (EPSG code, UTM zone or 0).
SISTEMAS = {
    "PSAD-56": [(4248, 0), (24878, 18), (24879, 19)],
    "SAD-69": [(4618, 0), (29188, 18), (29189, 19), (4291, 0), (29178, 18), (29179, 19)],
    "SIRGAS": [(5360, 0), (5362, 18), (5361, 19), (8949, 0), (8950, 18), (8951, 19), (9148, 0), (9149, 18),
               (9150, 19), (9153, 0), (9154, 18), (9155, 19), (20041, 0), (20048, 18), (20049, 19), (4674, 0),
               (31978, 18), (31979, 19), (4170, 0), (31993, 18), (31994, 19), (4326, 0), (32718, 18), (32719, 19)],
}
ORIGEN = {"sirgas-psad56": "SIRGAS", "sirgas-sad69": "SIRGAS", "psad56-sirgas": "PSAD-56", "sad69-sirgas": "SAD-69"}
# The latitudes (south) that bound the bands of each direction.
LIMITES = {"sirgas-psad56": [17, 26, 36, 49], "psad56-sirgas": [17, 26, 36, 49],
           "sirgas-sad69": [17, 32, 36, 49, 56], "sad69-sirgas": [17, 32, 36, 49, 56]}
DESTINOS = [None, "geograficas", "utm18", "utm19"]
# A millimetre, in metres and in degrees of latitude.
MILIMETRO = 1e-3
MILIMETRO_GRADOS = 1e-3 / 111000.0


def tubo(sentido, destino):
    """The PROJ pipeline of the installed grid, from signed degrees."""
    orden = [os.environ["KESTROVA_REJILLA"], "--tubo", sentido] + (["--destino", destino] if destino else [])
    return subprocess.run(orden, check=True, capture_output=True, text=True).stdout.strip()


def paso_utm_inverso(datum, zona):
    """The step that takes a UTM point of `datum` to radians: the target step
    of a pipeline that ends on that datum, inverted."""
    hacia = {"PSAD-56": "sirgas-psad56", "SAD-69": "sirgas-sad69", "SIRGAS": "psad56-sirgas"}[datum]
    ultimo = tubo(hacia, f"utm{zona}").split("+step ")[-1].replace("+zone=19", f"+zone={zona}")
    return "+step +inv " + ultimo


def tubo_desde(sentido, zona, destino):
    """The pipeline from the source form (zona 0: degrees) to the target's."""
    linea = tubo(sentido, destino)
    if zona == 0:
        return linea
    primero = "+step +proj=unitconvert +xy_in=deg +xy_out=rad "
    assert primero in linea, linea
    return linea.replace(primero, paso_utm_inverso(ORIGEN[sentido], zona) + " ", 1)


def entidades(sentido, codigo, zona, semilla):
    """The features of one table: (clave, WKT in the system's own form).
    Random points over the bands, points on each band limit, lines and
    polygons across the limits, a curve, a collection, points outside the
    bands and the calculator's ranges, empty geometries and a NULL."""
    azar = random.Random(semilla)
    limites = LIMITES[sentido]
    datum = ORIGEN[sentido]
    if zona:
        geograficas = {"PSAD-56": 4248, "SAD-69": 4618, "SIRGAS": 4326}[datum]
        # Where the features are put, not what they are checked against.
        proyeccion = pyproj.Transformer.from_crs(geograficas, codigo, always_xy=True)
        a_sistema = lambda lon, lat: proyeccion.transform(lon, lat)
    else:
        a_sistema = lambda lon, lat: (lon, lat)

    def texto(puntos):
        return ", ".join("%r %r" % a_sistema(lon, lat) for lon, lat in puntos)

    filas = []
    for _ in range(14):
        lat = -azar.uniform(limites[0] + 0.05, limites[-1] - 0.05)
        lon = azar.uniform(-71.5, -68.5) if lat > -30 else azar.uniform(-74.5, -70.0)
        filas.append("POINT(%s)" % texto([(lon, lat)]))
    for limite in limites[1:-1]:
        filas.append("POINT(%s)" % texto([(-71.25, -float(limite))]))
        filas.append("LINESTRING(%s)" % texto([(-71.3, -limite + 0.2), (-71.2, -float(limite)), (-71.1, -limite - 0.25)]))
        anillo = [(-71.6, -limite + 0.1), (-71.4, -limite + 0.1), (-71.4, -limite - 0.1), (-71.6, -limite - 0.1),
                  (-71.6, -limite + 0.1)]
        filas.append("POLYGON((%s))" % texto(anillo))
    filas.append("MULTIPOLYGON(((%s)),((%s)))" % (
        texto([(-70.7, -33.4), (-70.6, -33.4), (-70.6, -33.5), (-70.7, -33.4)]),
        texto([(-72.5, -37.0), (-72.4, -37.0), (-72.4, -37.1), (-72.5, -37.0)])))
    filas.append("CIRCULARSTRING(%s)" % texto([(-70.9, -30.0), (-70.8, -30.1), (-70.7, -30.0)]))
    filas.append("GEOMETRYCOLLECTION(POINT(%s), LINESTRING(%s))" % (
        texto([(-70.5, -27.0)]), texto([(-70.5, -27.1), (-70.4, -27.2)])))
    # Refused: beyond the calculator's latitudes, south of the last band, and
    # a polygon whose last vertex is out.
    filas.append("POINT(%s)" % texto([(-70.0, -10.0)]))
    filas.append("POINT(%s)" % texto([(-71.0, -limites[-1] - 1.5)]))
    filas.append("POLYGON((%s))" % texto([(-70.0, -33.0), (-70.1, -33.0), (-70.1, -16.0), (-70.0, -33.0)]))
    filas += ["POINT EMPTY", "POLYGON EMPTY", None]
    return list(enumerate(filas, start=1))


def iso_wkb(geometria):
    """A geometry's ISO WKB as GDAL writes it, the same for both sides."""
    return None if geometria is None else bytes(geometria.ExportToIsoWkb(ogr.wkbNDR))


class Servidor_(unittest.TestCase):
    """A server shared by the cases of this file."""

    servidor = None

    @classmethod
    def conexion(cls):
        return cls.servidor.conectar("kestrova", autocommit=True)


class ContraCapaYProj(Servidor_):
    """Every direction, every system of its source datum, every target form."""

    @classmethod
    def setUpClass(cls):
        cls.directorio = tempfile.TemporaryDirectory()
        cls.tablas = {}  # sentido -> [(tabla, codigo, zona)]
        with closing(cls.conexion()) as conexion, conexion.cursor() as cursor:
            semilla = 0
            for sentido in SENTIDOS:
                cls.tablas[sentido] = []
                for codigo, zona in SISTEMAS[ORIGEN[sentido]]:
                    semilla += 1
                    tabla = f"capa_{sentido.replace('-', '_')}_{codigo}"
                    cursor.execute(f"CREATE TABLE {tabla} (id serial PRIMARY KEY, clave integer,"
                                   f" geom geometry(Geometry, {codigo}))")
                    for clave, wkt in entidades(sentido, codigo, zona, semilla):
                        cursor.execute(f"INSERT INTO {tabla} (clave, geom) VALUES (%s, ST_GeomFromText(%s, %s))",
                                       (clave, wkt, codigo))
                    cls.tablas[sentido].append((tabla, codigo, zona))

    @classmethod
    def tearDownClass(cls):
        cls.directorio.cleanup()

    def kestrova_capa(self, sentido, destino):
        """Every table of the direction through kestrova-capa: per table,
        {clave: (WKB, kv_bandas)}, {clave: reason} and the target's EPSG code.
        The tool reads files: the tables go to a GeoPackage as GDAL's
        PostgreSQL driver reads them, their systems with them."""
        entrada = os.path.join(self.directorio.name, f"{sentido}.gpkg")
        if not os.path.exists(entrada):
            gdal.VectorTranslate(entrada, f"PG:host={self.servidor.socket} user=postgres dbname=kestrova",
                                 layers=[tabla for tabla, _, _ in self.tablas[sentido]], format="GPKG")
        salida = os.path.join(self.directorio.name, f"{sentido}-{destino}.gpkg")
        orden = [os.environ["KESTROVA_CAPA"], "--sobrescribir"] + (["--destino", destino] if destino else [])
        orden += [sentido, entrada, salida]
        proceso = subprocess.run(orden, capture_output=True, text=True)
        self.assertEqual(proceso.returncode, 1, proceso.stderr)  # some features refused
        resultado = {}
        datos = gdal.OpenEx(salida)
        rechazados = gdal.OpenEx(salida.replace(".gpkg", "-rechazados.gpkg"))
        for tabla, _, _ in self.tablas[sentido]:
            capa = datos.GetLayerByName(tabla)
            hechas = {e.GetField("clave"): (iso_wkb(e.GetGeometryRef()), e.GetField("kv_bandas")) for e in capa}
            motivos = {e.GetField("clave"): e.GetField("kv_aviso") for e in rechazados.GetLayerByName(tabla)}
            resultado[tabla] = (hechas, motivos, int(capa.GetSpatialRef().GetAuthorityCode(None)))
        return resultado

    def test_cada_sentido_sistema_y_destino_como_kestrova_capa(self):
        with closing(self.conexion()) as conexion, conexion.cursor() as cursor:
            for sentido in SENTIDOS:
                for destino in DESTINOS:
                    capa = self.kestrova_capa(sentido, destino)
                    argumentos = (sentido,) if destino is None else (sentido, destino)
                    lista = ", ".join(["%s"] * len(argumentos))
                    for tabla, codigo, _ in self.tablas[sentido]:
                        with self.subTest(sentido=sentido, destino=destino, sistema=codigo):
                            hechas, motivos, srid_capa = capa[tabla]
                            cursor.execute(
                                f"SELECT clave, kestrova_rechazo(geom, {lista}) FROM {tabla} ORDER BY clave",
                                argumentos)
                            propios = {clave: motivo for clave, motivo in cursor.fetchall() if motivo is not None}
                            self.assertEqual(propios, motivos)
                            cursor.execute(
                                f"SELECT clave, ST_AsBinary(t), ST_SRID(t), kestrova_bandas(geom, %s) FROM"
                                f" (SELECT clave, geom, kestrova_transformar(geom, {lista}) AS t FROM {tabla}"
                                f"  WHERE kestrova_rechazo(geom, {lista}) IS NULL) AS hechas ORDER BY clave",
                                (sentido,) + argumentos + argumentos)
                            filas = cursor.fetchall()
                            self.assertEqual(len(filas) + len(motivos), len(entidades(sentido, codigo, 0, 0)))
                            propias = {}
                            for clave, wkb, srid, bandas in filas:
                                geometria = None if wkb is None else ogr.CreateGeometryFromWkb(bytes(wkb))
                                # A NULL stays NULL, where kestrova-capa writes
                                # an empty kv_bandas beside no geometry.
                                propias[clave] = (iso_wkb(geometria), bandas if wkb is not None else "")
                                if wkb is not None:
                                    self.assertEqual(srid, srid_capa)
                            self.assertEqual(propias, hechas)

    def test_los_puntos_contra_las_rejillas_en_proj(self):
        with closing(self.conexion()) as conexion, conexion.cursor() as cursor:
            for sentido in SENTIDOS:
                for destino in DESTINOS:
                    for tabla, codigo, zona in self.tablas[sentido]:
                        forma = destino or (f"utm{zona}" if zona else "geograficas")
                        proj = pyproj.Transformer.from_pipeline(tubo_desde(sentido, zona, forma))
                        cursor.execute(
                            f"SELECT clave, ST_X(geom), ST_Y(geom), ST_X(t), ST_Y(t) FROM"
                            f" (SELECT clave, geom, kestrova_transformar(geom, %s, %s) AS t FROM {tabla}"
                            f"  WHERE GeometryType(geom) = 'POINT' AND NOT ST_IsEmpty(geom)"
                            f"  AND kestrova_rechazo(geom, %s) IS NULL) AS p",
                            (sentido, forma, sentido))
                        filas = cursor.fetchall()
                        self.assertGreater(len(filas), 14)
                        if zona:
                            # A UTM point put on a band limit is a nanometre
                            # off it either way, and PROJ's inverse of the
                            # grid may take the other band than the road's:
                            # kestrova-capa holds those.
                            geograficas = pyproj.Transformer.from_crs(codigo, pyproj.CRS.from_epsg(codigo).geodetic_crs,
                                                                      always_xy=True)
                            filas = [f for f in filas
                                     if min(abs(-geograficas.transform(f[1], f[2])[1] - l) for l in LIMITES[sentido])
                                     > 1e-6]
                        for clave, x, y, xk, yk in filas:
                            xp, yp = proj.transform(x, y)
                            tolerancia = MILIMETRO if forma.startswith("utm") else MILIMETRO_GRADOS
                            with self.subTest(sentido=sentido, sistema=codigo, destino=forma, punto=(x, y)):
                                self.assertLess(abs(xk - xp), tolerancia)
                                self.assertLess(abs(yk - yp), tolerancia)


class Bordes(Servidor_):
    """What a user meets outside the common case."""

    def setUp(self):
        self.conexion_ = self.conexion()
        self.cursor = self.conexion_.cursor()

    def tearDown(self):
        self.cursor.close()
        self.conexion_.close()

    def valor(self, consulta, *argumentos):
        self.cursor.execute(consulta, argumentos)
        valor = self.cursor.fetchone()[0]
        return bytes(valor) if isinstance(valor, memoryview) else valor

    def error(self, consulta, *argumentos):
        with self.assertRaises(psycopg2.Error) as error:
            self.cursor.execute(consulta, argumentos)
        return error.exception.pgcode, error.exception.diag.message_primary

    def test_nulos_vacios_y_dimensiones(self):
        self.assertIsNone(self.valor("SELECT kestrova_transformar(NULL::geometry, '2')"))
        self.assertIsNone(self.valor("SELECT kestrova_transformar('SRID=4248;POINT(-70 -33)'::geometry, NULL)"))
        self.assertIsNone(self.valor("SELECT kestrova_rechazo(NULL::geometry, '2')"))
        self.assertIsNone(self.valor("SELECT kestrova_bandas(NULL::geometry, '2')"))
        # Empty in, empty out, with the target system's SRID. (PostGIS 3.3
        # keeps no Z or M on an empty geometry, not even read from its text.)
        for entrada, destino, salida in [
            ("SRID=4248;POINT EMPTY", "geograficas", "SRID=5360;POINT EMPTY"),
            ("SRID=24879;POLYGON EMPTY", None, "SRID=5361;POLYGON EMPTY"),
            ("SRID=4248;MULTILINESTRING EMPTY", "utm18", "SRID=5362;MULTILINESTRING EMPTY"),
            ("SRID=5360;GEOMETRYCOLLECTION EMPTY", None, "SRID=4248;GEOMETRYCOLLECTION EMPTY"),
        ]:
            sentido = "sirgas-psad56" if "5360" in entrada else "psad56-sirgas"
            argumentos = (entrada, sentido) + ((destino,) if destino else ())
            lista = ", ".join(["%s"] * (len(argumentos) - 1))
            with self.subTest(entrada=entrada, destino=destino):
                self.assertEqual(
                    self.valor(f"SELECT ST_AsEWKT(kestrova_transformar(%s::geometry, {lista}))", *argumentos), salida)
                self.assertIsNone(self.valor("SELECT kestrova_rechazo(%s::geometry, %s)", entrada, sentido))
                self.assertEqual(self.valor("SELECT kestrova_bandas(%s::geometry, %s)", entrada, sentido), "")
        # Z and M pass unchanged; the plane is the 2D geometry's, bit for bit,
        # a point's (its one vertex handed to the walk alone) as a line's.
        for tipo, plano, zm in [
            ("LINESTRING", "(350000 6300000{0}, 352000.5 6290000.25{0})", ("Z", " 812.4"), ),
            ("LINESTRING", "(350000 6300000{0}, 352000.5 6290000.25{0})", ("M", " 7")),
            ("LINESTRING", "(350000 6300000{0}, 352000.5 6290000.25{0})", ("ZM", " 812.4 7")),
            ("POINT", "(352000.5 6290000.25{0})", ("Z", " 812.4")),
            ("POINT", "(352000.5 6290000.25{0})", ("M", " 7")),
            ("POINT", "(352000.5 6290000.25{0})", ("ZM", " 812.4 7")),
        ]:
            dimension, valores = zm
            wkt = f"SRID=24879;{tipo} {dimension} " + plano.format(valores)
            dos = f"SRID=24879;{tipo} " + plano.format("")
            with self.subTest(wkt=wkt):
                self.assertEqual(
                    self.valor("SELECT ST_AsEWKB(ST_Force2D(kestrova_transformar(%s::geometry, '2')))", wkt),
                    self.valor("SELECT ST_AsEWKB(kestrova_transformar(%s::geometry, '2'))", dos))
                if tipo == "POINT":
                    self.assertEqual(
                        self.valor("SELECT ST_AsEWKB(ST_Force2D(kestrova_transformar(%s::geometry, '2')))", wkt),
                        self.valor("SELECT ST_AsEWKB(ST_PointN(kestrova_transformar(ST_MakeLine(%s::geometry,"
                                   " %s::geometry), '2'), 2))", dos, dos))
                self.assertEqual(self.valor("SELECT ST_ZMflag(kestrova_transformar(%s::geometry, '2'))", wkt),
                                 self.valor("SELECT ST_ZMflag(%s::geometry)", wkt))
                final = "ST_EndPoint" if tipo == "LINESTRING" else ""
                if "Z" in dimension:
                    self.assertEqual(self.valor(f"SELECT ST_Z({final}(kestrova_transformar(%s::geometry, '2')))",
                                                wkt), 812.4)
                if "M" in dimension:
                    self.assertEqual(self.valor(f"SELECT ST_M({final}(kestrova_transformar(%s::geometry, '2')))",
                                                wkt), 7.0)
        # A point in big-endian WKB, as another client may send it, the same.
        self.assertEqual(
            self.valor("SELECT ST_AsEWKB(ST_GeomFromEWKB(_kestrova_transformar(ST_AsEWKB(%s::geometry, 'XDR'),"
                       " '2', '')))", "SRID=4248;POINT Z (-70.5 -33.25 10)"),
            self.valor("SELECT ST_AsEWKB(kestrova_transformar(%s::geometry, '2'))", "SRID=4248;POINT Z (-70.5 -33.25 10)"))

    def test_sistemas_sentidos_y_formas_que_no_son(self):
        ajeno = ("la capa «SRID 4326» está en WGS 84 (EPSG:4326), de SIRGAS; el sentido psad56-sirgas transforma "
                 "capas de PSAD-56 (EPSG:4248, EPSG:24878 o EPSG:24879)")
        sin_sistema = ("la capa «SRID {}» no declara su sistema de coordenadas: asígnele el de sus datos, uno de "
                       "EPSG:4248, EPSG:24878 o EPSG:24879")
        # (geometry, direction, target, reason, whether it is the geometry's:
        # kestrova_rechazo tells it instead of raising it)
        casos = [
            ("SRID=4326;POINT(-70 -33)", "psad56-sirgas", (), ajeno, True),
            ("POINT(-70 -33)", "2", (), sin_sistema.format(0), True),
            ("SRID=990001;POINT(-70 -33)", "2", (), sin_sistema.format(990001), True),
            ("SRID=4248;POINT(-70 -33)", "psad56-wgs84", (),
             "sentido desconocido: «psad56-wgs84»; use 0, 1, 2, 3, sirgas-psad56, sirgas-sad69, psad56-sirgas o "
             "sad69-sirgas", False),
            ("SRID=4248;POINT(-70 -33)", "2", ("utm20",),
             "forma de destino desconocida: «utm20»; use geograficas, utm18 o utm19", False),
            ("SRID=4248;POINT(-70 -10)", "2", (),
             "vértice 1 (-70 -10): La latitud debe estar comprendida entre los 17 y 60 grados", True),
        ]
        for geometria, sentido, destino, mensaje, suyo in casos:
            lista = ", ".join(["%s"] * (1 + len(destino)))
            with self.subTest(geometria=geometria, sentido=sentido, destino=destino):
                self.assertEqual(
                    self.error(f"SELECT kestrova_transformar(%s::geometry, {lista})", geometria, sentido, *destino),
                    ("22023", mensaje))
                consulta = f"SELECT kestrova_rechazo(%s::geometry, {lista})"
                if suyo:
                    self.assertEqual(self.valor(consulta, geometria, sentido, *destino), mensaje)
                else:
                    self.assertEqual(self.error(consulta, geometria, sentido, *destino), ("22023", mensaje))
        # kestrova-capa gives a layer on that SRID the same reason.
        self.cursor.execute("CREATE TABLE en_wgs84 (id serial PRIMARY KEY, geom geometry(Point, 4326));"
                            "INSERT INTO en_wgs84 (geom) VALUES ('SRID=4326;POINT(-70 -33)')")
        with tempfile.TemporaryDirectory() as directorio:
            entrada = os.path.join(directorio, "entrada.gpkg")
            gdal.VectorTranslate(entrada, f"PG:host={self.servidor.socket} user=postgres dbname=kestrova",
                                 layers=["en_wgs84"], format="GPKG")
            proceso = subprocess.run(
                [os.environ["KESTROVA_CAPA"], "psad56-sirgas", entrada, os.path.join(directorio, "salida.gpkg")],
                capture_output=True, text=True)
        self.assertEqual(proceso.returncode, 2)
        self.assertIn(ajeno.replace("SRID 4326", "en_wgs84"), proceso.stderr)

    def test_un_update_con_una_fila_mala_no_cambia_nada(self):
        self.cursor.execute(
            "CREATE TABLE predios (rol text PRIMARY KEY, geom geometry);"
            "INSERT INTO predios VALUES"
            " ('101-1', 'SRID=4248;POLYGON((-70.65 -33.43, -70.64 -33.43, -70.64 -33.44, -70.65 -33.43))'),"
            " ('999-9', 'SRID=4248;POLYGON((-70 -33, -70.1 -33, -70.1 -16.5, -70 -33))'),"
            " ('205-7', 'SRID=4248;POINT(-73.05 -35.99)')")
        antes = self.valor("SELECT array_agg(ST_AsEWKB(geom) ORDER BY rol) FROM predios")
        self.assertEqual(
            self.error("UPDATE predios SET geom = kestrova_transformar(geom, 'psad56-sirgas')"),
            ("22023", "vértice 3 (-70.1 -16.5): La latitud debe estar comprendida entre los 17 y 60 grados"))
        self.assertEqual(self.valor("SELECT array_agg(ST_AsEWKB(geom) ORDER BY rol) FROM predios"), antes)
        # The refused row found first, the others shifted.
        self.cursor.execute("SELECT rol FROM predios WHERE kestrova_rechazo(geom, '2') IS NOT NULL")
        self.assertEqual(self.cursor.fetchall(), [("999-9",)])
        self.cursor.execute("UPDATE predios SET geom = kestrova_transformar(geom, '2')"
                            " WHERE kestrova_rechazo(geom, '2') IS NULL")
        self.assertEqual(self.cursor.rowcount, 2)
        self.cursor.execute("SELECT rol, ST_SRID(geom) FROM predios ORDER BY rol")
        self.assertEqual(self.cursor.fetchall(), [("101-1", 5360), ("205-7", 5360), ("999-9", 4248)])

    def test_el_alter_table_del_readme(self):
        self.cursor.execute(
            "CREATE TABLE parcelas (rol text PRIMARY KEY, geom geometry(MultiPolygon, 24879));"
            "INSERT INTO parcelas VALUES"
            " ('1', 'SRID=24879;MULTIPOLYGON(((350000 6300000, 350100 6300000, 350100 6299900, 350000 6300000)))'),"
            " ('2', 'SRID=24879;MULTIPOLYGON(((350000 6300000, 350100 6300000, 350100 9000000, 350000 6300000)))')")
        alterar = ("ALTER TABLE parcelas ALTER COLUMN geom TYPE geometry(MultiPolygon, 5361)"
                   " USING kestrova_transformar(geom, 'psad56-sirgas')")
        codigo, mensaje = self.error(alterar)
        self.assertEqual(codigo, "22023")
        self.assertTrue(mensaje.startswith("vértice 3 (350100 9000000): "), mensaje)
        self.assertEqual(self.valor("SELECT Find_SRID('public', 'parcelas', 'geom')"), 24879)
        self.cursor.execute("DELETE FROM parcelas WHERE rol = '2'")
        self.cursor.execute(alterar)
        self.assertEqual(self.valor("SELECT Find_SRID('public', 'parcelas', 'geom')"), 5361)
        self.assertEqual(self.valor("SELECT ST_NPoints(geom) FROM parcelas"), 4)

    def test_en_una_consulta_paralela(self):
        self.cursor.execute(
            "CREATE TABLE muchos AS SELECT i, ST_SetSRID(ST_MakePoint(-70 - (i % 500) / 100.0, -18 - i / 1000.0),"
            " 4248) AS geom FROM generate_series(1, 30000) AS i")
        consulta = ("SELECT md5(string_agg(ST_AsEWKB(kestrova_transformar(geom, '2'))::text"
                    " || kestrova_bandas(geom, '2'), ',' ORDER BY i)) FROM muchos")
        self.cursor.execute("SET max_parallel_workers_per_gather = 0")
        serie = self.valor(consulta)
        self.cursor.execute("SET max_parallel_workers_per_gather = 2; SET parallel_setup_cost = 0;"
                            " SET parallel_tuple_cost = 0; SET min_parallel_table_scan_size = 0")
        self.cursor.execute("EXPLAIN " + consulta)
        self.assertIn("Gather", " ".join(fila[0] for fila in self.cursor.fetchall()))
        self.assertEqual(self.valor(consulta), serie)


# The rows of kestrova_rejillas.sql: per direction, the source rows by zone
# (0: geographic) and the target rows by form.
FILAS_REJILLAS = {
    "psad56-sirgas": ({0: 924248, 18: 924878, 19: 924879}, {"geograficas": 955360, "utm18": 955362, "utm19": 955361}),
    "sad69-sirgas": ({0: 924618, 18: 929188, 19: 929189}, {"geograficas": 955360, "utm18": 955362, "utm19": 955361}),
    "sirgas-psad56": ({0: 935360, 18: 935362, 19: 935361}, {"geograficas": 954248, "utm18": 954878, "utm19": 954879}),
    "sirgas-sad69": ({0: 945360, 18: 945362, 19: 945361}, {"geograficas": 954618, "utm18": 959188, "utm19": 959189}),
}


def psql(servidor, base, archivo):
    return subprocess.run(["psql", "-X", "-q", "-h", servidor.socket, "-U", "postgres", "-d", base,
                           "-v", "ON_ERROR_STOP=1", "-f", archivo], capture_output=True, text=True)


class Rejillas(Servidor_):
    """kestrova_rejillas.sql: ST_Transform through its rows against the
    extension, and its check when the server's PROJ lacks the grids."""

    ARCHIVO = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "postgis", "kestrova_rejillas.sql")

    def test_cada_sentido_y_forma_por_sus_filas(self):
        proceso = psql(self.servidor, "kestrova", self.ARCHIVO)
        self.assertEqual(proceso.returncode, 0, proceso.stderr)
        # Loaded twice, the same rows.
        self.assertEqual(psql(self.servidor, "kestrova", self.ARCHIVO).returncode, 0)
        with closing(self.conexion()) as conexion, conexion.cursor() as cursor:
            cursor.execute("SELECT count(*) FROM spatial_ref_sys WHERE auth_name = 'kestrova'")
            self.assertEqual(cursor.fetchone()[0], 21)
            semilla = 100
            for sentido, (origenes, destinos) in FILAS_REJILLAS.items():
                for codigo, zona in SISTEMAS[ORIGEN[sentido]][:3]:
                    semilla += 1
                    puntos = [wkt for _, wkt in entidades(sentido, codigo, zona, semilla)[:14]]
                    for forma, destino in destinos.items():
                        with self.subTest(sentido=sentido, origen=codigo, destino=forma):
                            cursor.execute(
                                "SELECT max(greatest(abs(ST_X(a) - ST_X(b)), abs(ST_Y(a) - ST_Y(b)))) FROM"
                                " (SELECT ST_Transform(ST_SetSRID(p, %s), %s) AS a,"
                                "  kestrova_transformar(ST_SetSRID(p, %s), %s, %s) AS b"
                                "  FROM unnest(%s::geometry[]) AS p) AS q",
                                (origenes[zona], destino, codigo, sentido, forma, puntos))
                            diferencia = cursor.fetchone()[0]
                            self.assertLess(diferencia, MILIMETRO if forma != "geograficas" else MILIMETRO_GRADOS)
            # Outside the grid, an error, not a shift by zero.
            for origen, destino, punto in ((924248, 5360, "POINT(-70 -10)"), (935360, 954248, "POINT(-80 -33)"),
                                           (929189, 955361, "POINT(350000 3000000)")):
                with self.subTest(origen=origen, punto=punto):
                    with self.assertRaises(psycopg2.Error):
                        cursor.execute("SELECT ST_Transform(ST_GeomFromText(%s, %s), %s)", (punto, origen, destino))

    def test_sin_las_rejillas_falla_y_no_instala_nada(self):
        sin_rejillas = Servidor(os.environ["KESTROVA_INSTALADO"], PROJ_PROPIO)
        try:
            sin_rejillas.iniciar()
            sin_rejillas.ejecutar("CREATE EXTENSION postgis")
            proceso = psql(sin_rejillas, "postgres", self.ARCHIVO)
            self.assertEqual(proceso.returncode, 3)
            self.assertIn("kestrova_rejillas: el PROJ del servidor no aplica la rejilla kestrova_psad56_sirgas.tif",
                          proceso.stderr)
            with closing(sin_rejillas.conectar()) as conexion, conexion.cursor() as cursor:
                cursor.execute("SELECT count(*) FROM spatial_ref_sys WHERE auth_name = 'kestrova'")
                self.assertEqual(cursor.fetchone()[0], 0)
        finally:
            sin_rejillas.detener()


def main():
    servidor = Servidor(os.environ["KESTROVA_INSTALADO"], PROJ_DATA)
    try:
        servidor.iniciar()
        servidor.ejecutar("CREATE DATABASE kestrova")
        with closing(servidor.conectar("kestrova", autocommit=True)) as conexion:
            cursor = conexion.cursor()
            cursor.execute("CREATE EXTENSION kestrova CASCADE")
            # The systems this PostGIS does not list yet, as PROJ defines them.
            for sistemas in SISTEMAS.values():
                for codigo, _ in sistemas:
                    cursor.execute("SELECT 1 FROM spatial_ref_sys WHERE srid = %s", (codigo,))
                    if cursor.fetchone() is None:
                        crs = pyproj.CRS.from_epsg(codigo)
                        cursor.execute("INSERT INTO spatial_ref_sys VALUES (%s, 'EPSG', %s, %s, %s)",
                                       (codigo, codigo, crs.to_wkt("WKT1_GDAL"), crs.to_proj4()))
        Servidor_.servidor = servidor
        programa = unittest.main(exit=False, verbosity=2)
        return 0 if programa.result.wasSuccessful() else 1
    except Exception:
        if servidor.raiz is not None:
            print(servidor.bitacora(), file=sys.stderr)
        raise
    finally:
        servidor.detener()


if __name__ == "__main__":
    sys.exit(main())
