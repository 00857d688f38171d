"""Shared by the plugin's tests: QGIS without a display, the layers the tests
make (written by GDAL, not by QGIS), and the layer and batch tools to compare
with.

The environment names the programs (CTest sets it): KESTROVA_CAPA and
KESTROVA_LOTE. Without QGIS's Python bindings the tests exit with status 77,
which CTest takes as skipped.
"""

import math
import os
import subprocess
import sys

# The status that CTest reads as a skipped test (SKIP_RETURN_CODE).
OMITIDA = 77

os.environ.setdefault("QT_QPA_PLATFORM", "offscreen")
try:
    from qgis.core import QgsApplication
except ImportError as error:
    print(f"sin QGIS ({error}): omitida")
    sys.exit(OMITIDA)

from osgeo import ogr, osr

ogr.UseExceptions()
osr.UseExceptions()

# Layers of every geometry kind: across the band limits of 26 and 36 degrees
# south, with holes, in several parts, with heights, and with a vertex
# beyond every band (57.5 S: past 49 S for PSAD-56, past 56 S for SAD-69).
CAPAS = {
    "puntos": (ogr.wkbPoint, [
        ("santiago", "POINT (-70.66 -33.45)"),
        ("limite", "POINT (-72.5 -36)"),
        ("casi", "POINT (-72.5 -35.9999999)"),
        ("fuera", "POINT (-70 -57.5)"),
        ("sin_geometria", None),
    ]),
    "lineas": (ogr.wkbLineString, [
        ("cruza", "LINESTRING (-72.0 -35.5, -72.1 -35.95, -72.2 -36.6)"),
        ("norte", "LINESTRING (-70.1 -25.5, -70.2 -26.1)"),
        ("sale", "LINESTRING (-71.0 -48.0, -71.5 -49.5, -71.9 -57.5, -72.0 -58.0)"),
    ]),
    "poligonos": (ogr.wkbPolygon, [
        ("agujero", "POLYGON ((-71 -33, -70 -33, -70 -34, -71 -34, -71 -33),"
                    " (-70.7 -33.3, -70.3 -33.3, -70.3 -33.7, -70.7 -33.7, -70.7 -33.3))"),
        ("a_caballo", "POLYGON ((-70.5 -25.5, -70.0 -25.5, -70.0 -26.5, -70.5 -26.5, -70.5 -25.5))"),
    ]),
    "multipoligonos": (ogr.wkbMultiPolygon, [
        ("dos_bandas", "MULTIPOLYGON (((-70 -30, -69.9 -30, -69.9 -30.1, -70 -30)),"
                       " ((-72 -38, -71.9 -38, -71.9 -38.1, -72 -38)))"),
        ("una_fuera", "MULTIPOLYGON (((-70 -30, -69.9 -30, -69.9 -30.1, -70 -30)),"
                      " ((-72 -57.6, -71.9 -57.6, -71.9 -57.7, -72 -57.6)))"),
    ]),
    "lineas_z": (ogr.wkbMultiLineString25D, [
        ("alturas", "MULTILINESTRING Z ((-70 -30 500, -70.1 -30.1 510), (-69.5 -27 100, -69.6 -25.5 120))"),
    ]),
}


_app = None
# The plugin, held as QGIS holds its plugins: its provider's Python side
# lives as long as it does.
_complemento = None


def iniciar_qgis():
    """QGIS without a display, Processing initialized and the plugin's
    provider registered from the build tree (QGIS_PLUGINPATH)."""
    global _app, _complemento
    if _app is not None:
        return
    _app = QgsApplication([], False)
    _app.initQgis()
    sys.path.insert(0, "/usr/share/qgis/python/plugins")
    from processing.core.Processing import Processing

    Processing.initialize()
    for directorio in os.environ.get("QGIS_PLUGINPATH", "").split(os.pathsep):
        if directorio:
            sys.path.insert(0, directorio)
    import kestrova_qgis

    _complemento = kestrova_qgis.classFactory(None)
    _complemento.initProcessing()
    if _complemento.proveedor is None:
        raise RuntimeError(f"el proveedor no se registró: {_complemento.motivo}")


def srs(codigo):
    sistema = osr.SpatialReference()
    sistema.ImportFromEPSG(codigo)
    sistema.SetAxisMappingStrategy(osr.OAMS_TRADITIONAL_GIS_ORDER)
    return sistema


def escribir_capas(ruta, codigo, capas):
    """A GeoPackage with `capas` ({name: (OGR type, [(nombre, WKT in
    longitude and latitude), ...])}) on EPSG `codigo`, its coordinates
    projected by PROJ when the system is UTM."""
    geograficas = srs(codigo).CloneGeogCS()
    geograficas.SetAxisMappingStrategy(osr.OAMS_TRADITIONAL_GIS_ORDER)
    proyeccion = osr.CoordinateTransformation(geograficas, srs(codigo))
    datos = ogr.GetDriverByName("GPKG").CreateDataSource(ruta)
    for nombre_capa, (tipo, entidades) in capas.items():
        capa = datos.CreateLayer(nombre_capa, srs(codigo), tipo)
        capa.CreateField(ogr.FieldDefn("nombre", ogr.OFTString))
        capa.CreateField(ogr.FieldDefn("valor", ogr.OFTReal))
        for i, (nombre, wkt) in enumerate(entidades):
            entidad = ogr.Feature(capa.GetLayerDefn())
            entidad.SetField("nombre", nombre)
            entidad.SetField("valor", i * 1.5)
            if wkt is not None:
                geometria = ogr.CreateGeometryFromWkt(wkt)
                if srs(codigo).IsProjected():
                    geometria.Transform(proyeccion)
                entidad.SetGeometryDirectly(geometria)
            capa.CreateFeature(entidad)
    datos = None


def leer_capa(ruta, capa=None):
    """{nombre: (ISO WKB or None, kv_bandas, kv_aviso, valor)} of a layer, and
    its EPSG code."""
    datos = ogr.Open(ruta)
    if datos is None:
        raise FileNotFoundError(ruta)
    origen = datos.GetLayerByName(capa) if capa else datos.GetLayer(0)
    sistema = origen.GetSpatialRef()
    codigo = int(sistema.GetAuthorityCode(None)) if sistema is not None and sistema.GetAuthorityCode(None) else None
    definicion = origen.GetLayerDefn()
    campos = [definicion.GetFieldDefn(i).GetName() for i in range(definicion.GetFieldCount())]
    entidades = {}
    for entidad in origen:
        geometria = entidad.GetGeometryRef()
        # QGIS writes a feature without geometry into a GeoPackage as an
        # empty one.
        vacia = geometria is None or geometria.IsEmpty()
        entidades[entidad.GetField("nombre")] = (
            None if vacia else bytes(geometria.ExportToIsoWkb()),
            (entidad.GetField("kv_bandas") or "") if "kv_bandas" in campos else None,
            (entidad.GetField("kv_aviso") or "") if "kv_aviso" in campos else None,
            entidad.GetField("valor"),
        )
    return entidades, codigo


def kestrova_capa(*argumentos):
    return subprocess.run([os.environ["KESTROVA_CAPA"], *argumentos], capture_output=True, text=True, check=False)


def kestrova_lote(*argumentos):
    return subprocess.run([os.environ["KESTROVA_LOTE"], *argumentos], capture_output=True, text=True, check=False)


# The plugin's road: the module's (its figures exactly), or the grids'
# (KESTROVA_QGIS_SIN_MODULO=1: PROJ interpolates, within 0.1 mm).
CAMINO_REJILLAS = os.environ.get("KESTROVA_QGIS_SIN_MODULO") == "1"
TOLERANCIA_REJILLAS_M = 1e-4
# From a layer in UTM: the core's inverse projection and PROJ's part by up
# to 0.05 mm 3 degrees from the central meridian, which adds to the grid's
# interpolation (worst measured 0.126 mm, into UTM 18S from UTM 19S).
TOLERANCIA_REJILLAS_UTM_M = 1.5e-4
# Metres of a degree, enough to turn 0.1 mm into degrees.
METROS_GRADO = 111_320.0


def _puntos(geometria):
    if geometria.GetGeometryCount():
        return [p for i in range(geometria.GetGeometryCount()) for p in _puntos(geometria.GetGeometryRef(i))]
    return list(geometria.GetPoints() or [])


def distancias_m(wkb, otro, geograficas):
    """The distance in metres between each pair of vertices of two geometries
    of the same shape, or None if their shapes differ."""
    una, otra = ogr.CreateGeometryFromWkb(wkb), ogr.CreateGeometryFromWkb(otro)
    if una.GetGeometryType() != otra.GetGeometryType():
        return None
    puntos, otros = _puntos(una), _puntos(otra)
    if len(puntos) != len(otros) or any(len(p) != len(q) or p[2:] != q[2:] for p, q in zip(puntos, otros)):
        return None
    distancias = []
    for p, q in zip(puntos, otros):
        dx, dy = p[0] - q[0], p[1] - q[1]
        if geograficas:
            dx *= METROS_GRADO * math.cos(math.radians(p[1]))
            dy *= METROS_GRADO
        distancias.append(math.hypot(dx, dy))
    return distancias


def comparar_capas(prueba, obtenidas, esperadas, codigo, contexto, desde_utm=False):
    """Layers read by leer_capa (`codigo`, their system): equal on the
    module's road; on the grids', the same features, fields, bands, warnings
    and shapes, each vertex within 0.1 mm (0.15 mm from a layer in UTM,
    `desde_utm`) and heights unchanged. Returns the worst distance."""
    if not CAMINO_REJILLAS:
        prueba.assertEqual(obtenidas, esperadas, contexto)
        return 0.0
    prueba.assertEqual(sorted(obtenidas), sorted(esperadas), contexto)
    geograficas = srs(codigo).IsGeographic() if codigo else False
    peor = 0.0
    for nombre, (wkb, *resto) in esperadas.items():
        suyo, *suyo_resto = obtenidas[nombre]
        prueba.assertEqual(suyo_resto, resto, (contexto, nombre))
        prueba.assertEqual(suyo is None, wkb is None, (contexto, nombre))
        if wkb is not None:
            distancias = distancias_m(suyo, wkb, geograficas)
            prueba.assertIsNotNone(distancias, (contexto, nombre, "otra forma"))
            peor = max([peor, *distancias])
            tolerancia = TOLERANCIA_REJILLAS_UTM_M if desde_utm else TOLERANCIA_REJILLAS_M
            prueba.assertLessEqual(max(distancias, default=0.0), tolerancia, (contexto, nombre))
    return peor
