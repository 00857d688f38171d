"""The plugin's algorithms in QGIS without a display, against the layer tool
and the batch tool on the same layers and tables: equal vertices, bands,
warnings and refused features; a layer on another datum; bad rows; Cancel."""

import csv
import math
import os
import re
import tempfile
import unittest

import apoyo_qgis as apoyo
from apoyo_qgis import CAPAS
from osgeo import ogr, osr

apoyo.iniciar_qgis()

import processing  # noqa: E402
from qgis.core import (  # noqa: E402
    QgsFeature,
    QgsGeometry,
    QgsPointXY,
    QgsProcessingException,
    QgsProcessingFeedback,
    QgsVectorLayer,
)

# Per direction: the system of its test layers, and the output form asked
# for (DESTINO, and kestrova-capa's --destino), so that every direction and
# every form is run once.
CASOS = {
    0: (5360, []),  # SIRGAS-Chile 2002, geographic; the same form
    1: (32719, ["--destino", "geograficas"]),  # WGS 84 / UTM 19S
    2: (24879, ["--destino", "utm18"]),  # PSAD-56 / UTM 19S
    3: (4618, ["--destino", "utm19"]),  # SAD-69, geographic
}

class CancelaAlAvanzar(QgsProcessingFeedback):
    """Presses Cancel as soon as the run reports some progress."""

    def __init__(self):
        super().__init__()
        self.progressChanged.connect(lambda avance: self.cancel() if 0 < avance < 100 else None)


class Registro(QgsProcessingFeedback):
    """Keeps the lines of the run's log."""

    def __init__(self):
        super().__init__()
        self.lineas = []

    def pushInfo(self, texto):  # noqa: N802
        self.lineas.append(texto)

    def pushWarning(self, texto):  # noqa: N802
        self.lineas.append(texto)


def capas_con_entidades(ruta):
    """["nombre(entidades)", ...] of the layers in a file."""
    return [f"{capa.GetName()}({capa.GetFeatureCount()})" for capa in ogr.Open(ruta)]


def archivos_con_prefijo(directorio, prefijo):
    return sorted(nombre for nombre in os.listdir(directorio) if nombre.startswith(prefijo))


class EnDirectorio(unittest.TestCase):
    """A test with a temporary directory of its own, self.dir."""

    def setUp(self):
        self.dir = self.enterContext(tempfile.TemporaryDirectory())


class TransformarCapaTest(EnDirectorio):
    def ruta(self, nombre):
        return os.path.join(self.dir, nombre)

    def test_igual_que_kestrova_capa_en_cada_sentido(self):
        for sentido, (codigo, opciones) in CASOS.items():
            with self.subTest(sentido=sentido, epsg=codigo):
                entrada = self.ruta(f"entrada{sentido}.gpkg")
                apoyo.escribir_capas(entrada, codigo, CAPAS)
                salida_capa = self.ruta(f"capa{sentido}.gpkg")
                corrida = apoyo.kestrova_capa(*opciones, str(sentido), entrada, salida_capa)
                self.assertEqual(corrida.returncode, 1, corrida.stderr)
                for nombre in CAPAS:
                    salida = self.ruta(f"qgis{sentido}-{nombre}.gpkg")
                    rechazos = self.ruta(f"qgis{sentido}-{nombre}-rechazados.gpkg")
                    resultado = processing.run("kestrova:transformarcapa", {
                        "INPUT": f"{entrada}|layername={nombre}", "SENTIDO": sentido, "DESTINO": sentido,
                        "OUTPUT": salida, "RECHAZADOS": rechazos,
                    })
                    esperadas, sistema = apoyo.leer_capa(salida_capa, nombre)
                    obtenidas, sistema_qgis = apoyo.leer_capa(salida)
                    self.assertEqual(sistema_qgis, sistema, nombre)
                    apoyo.comparar_capas(self, obtenidas, esperadas, sistema, (sentido, nombre),
                                         desde_utm=apoyo.srs(codigo).IsProjected())
                    try:
                        rechazadas, _ = apoyo.leer_capa(self.ruta(f"capa{sentido}-rechazados.gpkg"), nombre)
                    except (FileNotFoundError, AttributeError):
                        rechazadas = {}
                    self.assertEqual(apoyo.leer_capa(rechazos)[0], rechazadas, nombre)
                    self.assertEqual(resultado["RECHAZADAS"], len(rechazadas))

    def test_una_capa_a_caballo_de_un_limite_toma_las_dos_bandas(self):
        entrada = self.ruta("predios.gpkg")
        apoyo.escribir_capas(entrada, 24879, {"predios": CAPAS["lineas"]})
        salida = processing.run("kestrova:transformarcapa", {
            "INPUT": entrada, "SENTIDO": 2, "DESTINO": 0, "OUTPUT": "memory:", "RECHAZADOS": "memory:",
        })["OUTPUT"]
        por_nombre = {f["nombre"]: f for f in salida.getFeatures()}
        self.assertEqual(por_nombre["cruza"]["kv_bandas"], "2,3")
        self.assertIn("bandas distintas (2,3)", por_nombre["cruza"]["kv_aviso"])
        self.assertEqual(por_nombre["norte"]["kv_bandas"], "1,2")
        self.assertEqual(salida.crs().authid(), "EPSG:5361")
        # Each vertex took its own band's translations: the part south of
        # the limit is not shifted as the part north of it.
        entrada_geometria = apoyo.leer_capa(entrada)[0]["cruza"][0]
        antes = ogr.CreateGeometryFromWkb(entrada_geometria)
        despues = por_nombre["cruza"].geometry().asPolyline()
        saltos = [(despues[i].x() - antes.GetX(i), despues[i].y() - antes.GetY(i)) for i in range(3)]
        self.assertGreater(abs(saltos[1][1] - saltos[2][1]) + abs(saltos[1][0] - saltos[2][0]), 1.0)

    def test_una_capa_en_otro_datum_se_rechaza_sin_escribir_nada(self):
        entrada = self.ruta("wgs84.gpkg")
        apoyo.escribir_capas(entrada, 4326, {"vertices": CAPAS["puntos"]})
        corrida = apoyo.kestrova_capa("psad56-sirgas", entrada, self.ruta("capa.gpkg"))
        self.assertEqual(corrida.returncode, 2)
        motivo = corrida.stderr.strip().removeprefix("kestrova-capa: ")
        with self.assertRaises(QgsProcessingException) as error:
            processing.run("kestrova:transformarcapa", {
                "INPUT": f"{entrada}|layername=vertices", "SENTIDO": 2, "DESTINO": 0,
                "OUTPUT": self.ruta("salida.gpkg"), "RECHAZADOS": self.ruta("rechazados.gpkg"),
            })
        self.assertIn(motivo, str(error.exception))
        self.assertEqual(archivos_con_prefijo(self.dir, "salida") + archivos_con_prefijo(self.dir, "rechazados"), [])

    def test_los_motivos_de_los_vertices_rechazados_y_el_camino_en_el_registro(self):
        # North of every band (and of the equator), south of them, and west
        # and east of the calculator's longitudes with a latitude inside a
        # band.
        entrada = self.ruta("fuera.gpkg")
        apoyo.escribir_capas(entrada, 4248, {"fuera": (ogr.wkbPoint, [
            ("norte", "POINT (-70 -10)"), ("sur", "POINT (-70 -57.5)"), ("oeste", "POINT (-80 -33)"),
            ("hemisferio", "POINT (-70 33)"), ("este", "POINT (-65.5 -33)"), ("dentro", "POINT (-70 -33)"),
        ])})
        corrida = apoyo.kestrova_capa("psad56-sirgas", entrada, self.ruta("capa.gpkg"))
        self.assertEqual(corrida.returncode, 1, corrida.stderr)
        esperadas = apoyo.leer_capa(self.ruta("capa-rechazados.gpkg"))[0]
        registro = Registro()
        resultado = processing.run("kestrova:transformarcapa", {
            "INPUT": entrada, "SENTIDO": 2, "DESTINO": 0, "OUTPUT": "memory:", "RECHAZADOS": self.ruta("r.gpkg"),
        }, feedback=registro)
        obtenidas = apoyo.leer_capa(self.ruta("r.gpkg"))[0]
        self.assertEqual(resultado["RECHAZADAS"], 5)
        self.assertEqual(sorted(obtenidas), ["este", "hemisferio", "norte", "oeste", "sur"])
        for nombre in obtenidas:
            with self.subTest(nombre=nombre):
                # Untouched: the input's own geometry.
                self.assertEqual(obtenidas[nombre][0], esperadas[nombre][0])
                if apoyo.CAMINO_REJILLAS and nombre in ("oeste", "este"):
                    # PROJ refuses it, but the band table cannot tell the
                    # road's reason (a longitude out of range): QGIS's words.
                    self.assertRegex(obtenidas[nombre][2], r"^vértice 1 \(-(80|65\.5) -33\): fuera de la rejilla de "
                                                           r"Kestrova \(transformación de QGIS: .+\)$")
                    self.assertNotEqual(obtenidas[nombre][2], esperadas[nombre][2])
                else:
                    self.assertEqual(obtenidas[nombre][2], esperadas[nombre][2])
        lineas_capa = [linea.removeprefix("kestrova-capa: ") for linea in corrida.stderr.splitlines()]
        self.assertIn(lineas_capa[-2] if "total" not in lineas_capa[-2] else lineas_capa[-1], registro.lineas)
        camino = [linea for linea in registro.lineas if linea.startswith("camino de las rejillas")]
        self.assertEqual(len(camino), 1 if apoyo.CAMINO_REJILLAS else 0, registro.lineas)

    def test_cancelar_quita_las_salidas(self):
        capa = QgsVectorLayer("Point?crs=EPSG:24879&field=nombre:string", "muchos", "memory")
        entidades = []
        for i in range(20000):
            entidad = QgsFeature(capa.fields())
            entidad.setAttributes([f"p{i}"])
            entidad.setGeometry(QgsGeometry.fromPointXY(QgsPointXY(300000 + i, 6300000 + i)))
            entidades.append(entidad)
        capa.dataProvider().addFeatures(entidades)
        for salida in ("salida.gpkg", "salida.shp"):
            with self.subTest(salida=salida):
                with self.assertRaises(QgsProcessingException) as error:
                    processing.run("kestrova:transformarcapa", {
                        "INPUT": capa, "SENTIDO": 2, "DESTINO": 0, "OUTPUT": self.ruta(salida),
                        "RECHAZADOS": self.ruta("rechazados.gpkg"),
                    }, feedback=CancelaAlAvanzar())
                self.assertIn("cancelado", str(error.exception))
                self.assertEqual(archivos_con_prefijo(self.dir, "salida") + archivos_con_prefijo(self.dir, "rechazados"), [])

    def test_una_salida_que_no_termina_quita_solo_la_capa_de_un_geopackage_que_ya_estaba(self):
        # "Save to GeoPackage…" into a file of the user's, and the input's
        # own GeoPackage: Cancel, or a run refused once its output exists,
        # takes away the layer it added and nothing of the user's.
        muchos = [(f"p{i}", f"POINT (-70.{i % 90 + 10} -33.45)") for i in range(20000)]
        casos = (
            ("cancelado, en otro GeoPackage", "otro.gpkg", False, "memory:"),
            ("cancelado, en el de la entrada", "mio.gpkg", False, "memory:"),
            ("rechazado, en otro GeoPackage", "otro.gpkg", True, "/sin/esta/carpeta/rechazados.gpkg"),
        )
        for caso, archivo, rechazado, rechazos in casos:
            with self.subTest(caso=caso):
                mio, otro = self.ruta("mio.gpkg"), self.ruta("otro.gpkg")
                apoyo.escribir_capas(mio, 24879, {"importante": (ogr.wkbPoint, muchos)})
                apoyo.escribir_capas(otro, 24879, {"importante": (ogr.wkbPoint, muchos[:9])})
                antes = {ruta: capas_con_entidades(ruta) for ruta in (mio, otro)}
                with self.assertRaises(QgsProcessingException) as error:
                    processing.run("kestrova:transformarcapa", {
                        "INPUT": f"{mio}|layername=importante", "SENTIDO": 2, "DESTINO": 0,
                        "OUTPUT": f"ogr:dbname='{self.ruta(archivo)}' table=\"salida\" (geom)",
                        "RECHAZADOS": rechazos,
                    }, feedback=QgsProcessingFeedback() if rechazado else CancelaAlAvanzar())
                if not rechazado:
                    self.assertIn("cancelado", str(error.exception))
                self.assertEqual({ruta: capas_con_entidades(ruta) for ruta in (mio, otro)}, antes)
                self.assertEqual(sorted(os.listdir(self.dir)), ["mio.gpkg", "otro.gpkg"])
                os.remove(mio)
                os.remove(otro)

        # The input's own file named as a whole output (QGIS would empty it
        # before reading it), with its extension or without it.
        mio = self.ruta("mio.gpkg")
        apoyo.escribir_capas(mio, 24879, {"importante": (ogr.wkbPoint, muchos[:9])})
        for salida in (mio, self.ruta("mio")):
            with self.subTest(salida=salida):
                with self.assertRaises(QgsProcessingException) as error:
                    processing.run("kestrova:transformarcapa", {
                        "INPUT": f"{mio}|layername=importante", "SENTIDO": 2, "DESTINO": 0, "OUTPUT": salida,
                        "RECHAZADOS": "memory:",
                    })
                self.assertIn("es el archivo de la entrada, que se reemplazaría entero", str(error.exception))
                self.assertEqual(capas_con_entidades(mio), ["importante(9)"])

    def test_el_registro_nombra_la_capa_tomada_de_un_geopackage_de_varias(self):
        entrada = self.ruta("predios.gpkg")
        apoyo.escribir_capas(entrada, 24879, {"deslindes": CAPAS["lineas"], "vertices": CAPAS["puntos"]})
        registro = Registro()
        processing.run("kestrova:transformarcapa", {
            "INPUT": entrada, "SENTIDO": 2, "DESTINO": 0, "OUTPUT": "memory:", "RECHAZADOS": "memory:",
        }, feedback=registro)
        self.assertIn("«predios.gpkg» tiene 2 capas: se transforma «deslindes»; otra se elige como "
                      "«predios.gpkg|layername=NOMBRE»", registro.lineas)
        self.assertIn("capa «deslindes»: 3 entidades, 5 vértices, 1 rechazada", registro.lineas)

    @unittest.skipIf(apoyo.CAMINO_REJILLAS, "sin el módulo, solo se toma un sistema de código EPSG conocido")
    def test_la_nota_de_un_sistema_reconocido_por_sus_traslaciones_como_kestrova_capa(self):
        # The .prj GDAL writes for "+ellps=intl +towgs84=-288,175,-376": a
        # datum without a name.
        entrada = self.ruta("predios.shp")
        sistema = osr.SpatialReference()
        sistema.ImportFromProj4("+proj=utm +zone=19 +south +ellps=intl +towgs84=-288,175,-376 +units=m")
        datos = ogr.GetDriverByName("ESRI Shapefile").CreateDataSource(entrada)
        capa = datos.CreateLayer("predios", sistema, ogr.wkbPoint)
        entidad = ogr.Feature(capa.GetLayerDefn())
        entidad.SetGeometry(ogr.CreateGeometryFromWkt("POINT (350000 6300000)"))
        capa.CreateFeature(entidad)
        datos = None
        corrida = apoyo.kestrova_capa("psad56-sirgas", entrada, self.ruta("capa.gpkg"))
        self.assertEqual(corrida.returncode, 0, corrida.stderr)
        notas = [linea.removeprefix("kestrova-capa: ") for linea in corrida.stderr.splitlines() if "se toma por" in linea]
        self.assertEqual(len(notas), 1, corrida.stderr)
        registro = Registro()
        processing.run("kestrova:transformarcapa", {
            "INPUT": entrada, "SENTIDO": 2, "DESTINO": 0, "OUTPUT": "memory:", "RECHAZADOS": "memory:",
        }, feedback=registro)
        self.assertIn(notas[0], registro.lineas)

    def test_un_dbf_sin_codificacion_se_lee_como_windows_1252(self):
        # A municipal Shapefile of Latin-1 texts: no .cpg, language id 0.
        entrada = self.ruta("predios.shp")
        datos = ogr.GetDriverByName("ESRI Shapefile").CreateDataSource(entrada)
        capa = datos.CreateLayer("predios", apoyo.srs(24879), ogr.wkbPoint)
        capa.CreateField(ogr.FieldDefn("comuna", ogr.OFTString))
        entidad = ogr.Feature(capa.GetLayerDefn())
        entidad.SetField("comuna", "Pe#alol#n")
        entidad.SetGeometry(ogr.CreateGeometryFromWkt("POINT (350000 6300000)"))
        capa.CreateFeature(entidad)
        datos = None
        if os.path.exists(self.ruta("predios.cpg")):
            os.remove(self.ruta("predios.cpg"))
        with open(self.ruta("predios.dbf"), "rb") as archivo:
            tabla = archivo.read()
        tabla = (tabla[:29] + b"\0" + tabla[30:]).replace(b"Pe#alol#n", "Peñalolén".encode("cp1252"))
        with open(self.ruta("predios.dbf"), "wb") as archivo:
            archivo.write(tabla)
        registro = Registro()
        salida = processing.run("kestrova:transformarcapa", {
            "INPUT": entrada, "SENTIDO": 2, "DESTINO": 0, "OUTPUT": "memory:", "RECHAZADOS": "memory:",
        }, feedback=registro)["OUTPUT"]
        self.assertEqual([f["comuna"] for f in salida.getFeatures()], ["Peñalolén"])
        self.assertTrue(any("no dice en qué codificación están sus textos (no hay .cpg) y no son UTF-8: se leen como "
                            "Windows-1252" in linea for linea in registro.lineas), registro.lineas)

    def test_las_bandas_dibujadas_son_las_que_toman_los_vertices(self):
        for sentido in range(4):
            with self.subTest(sentido=sentido):
                resultado = processing.run("kestrova:bandas", {
                    "SENTIDO": sentido, "OUTPUT": "memory:", "POLIGONOS": "memory:",
                })
                poligonos = list(resultado["POLIGONOS"].getFeatures())
                limites = sorted(f["latitud"] for f in resultado["OUTPUT"].getFeatures())
                self.assertEqual(limites, sorted({p["desde"] for p in poligonos} | {p["hasta"] for p in poligonos}))
                # A point inside each band polygon, on the source datum, takes that band.
                capa = QgsVectorLayer(f"Point?crs={resultado['POLIGONOS'].crs().authid()}&field=numero:integer",
                                      "centros", "memory")
                centros = []
                for poligono in poligonos:
                    entidad = QgsFeature(capa.fields())
                    entidad.setAttributes([poligono["numero"]])
                    centro = poligono.geometry().centroid().asPoint()
                    entidad.setGeometry(QgsGeometry.fromPointXY(QgsPointXY(-70.5, centro.y())))
                    centros.append(entidad)
                capa.dataProvider().addFeatures(centros)
                salida = processing.run("kestrova:transformarcapa", {
                    "INPUT": capa, "SENTIDO": sentido, "DESTINO": 0, "OUTPUT": "memory:", "RECHAZADOS": "memory:",
                })["OUTPUT"]
                self.assertEqual([(f["numero"], f["kv_bandas"]) for f in salida.getFeatures()],
                                 [(p["numero"], str(p["numero"])) for p in poligonos])


# A survey's table as a user exports it: marked sexagesimal text, plain
# numbers, decimal degrees, a point on a band limit, and bad rows (text, out
# of range, beyond every band, empty).
TABLA_GMS = [
    ["Punto", "Latitud", "Longitud", "Cota"],
    ["V1", "33°27'08.003\"S", "70°40'W", "520"],
    ["V2", "33 27 8.003", "70 40 0", "905"],
    ["V3", "36 0 0 S", "72 0 0 W", "10"],
    ["V4", "texto", "70 40 0", "1"],
    ["V5", "61 0 0", "70 0 0", ""],
    ["V6", "", "", ""],
    ["V7", "57 30 0", "70 0 0", "3"],
]
TABLA_UTM = [
    ["Vértice", "H", "N", "E"],
    ["PT-1", "19", "6304871.220", "343118.040"],
    ["PT-2", "19S", "6297582.109", "345093.459"],
    ["PT-3", "18", "5000000", "650000"],
    ["PT-4", "19", "norte", "345093.459"],
    ["PT-5", "21", "6297582.109", "345093.459"],
]

# The figures compared within 0.1 mm on the grids' road.
FIGURAS = ("latitud", "longitud", "norte", "este")


def metros_de(figura, latitud):
    """The metres of a unit of `figura` at `latitud`."""
    if figura == "latitud":
        return apoyo.METROS_GRADO
    if figura == "longitud":
        return apoyo.METROS_GRADO * math.cos(math.radians(latitud))
    return 1.0


def figuras_del_modulo(sentido, entrada, filas, campos, huso):
    """{id: {latitud, longitud, norte, este}} of the module for the rows of the
    batch tool's output `filas` (the table's columns first), unrounded: the
    batch tool prints 9 decimals of a degree and millimetres. Only for the
    plain coordinates of these tests: a number, its hemisphere's letter, the
    zone's S."""
    import numpy as np
    from kestrova import _kestrova

    cabecera = filas[0]

    def columna(parametro, clave):
        if parametro in campos:
            return cabecera.index(campos[parametro])
        habituales = _kestrova.COLUMNAS_ENTRADA_LOTE[clave]
        return next(i for i, nombre in enumerate(cabecera) if nombre.lower() in habituales)

    def numero(texto, letras=""):
        # A row the batch tool refuses is not compared: NaN.
        partes = re.fullmatch(r"\s*([+-]?[0-9.]+)\s*([A-Za-z]*)\s*", texto)
        try:
            return -float(partes.group(1)) if partes.group(2) else float(partes.group(1))
        except (AttributeError, ValueError):
            return math.nan

    datos = filas[1:]
    if entrada == "gd":
        latitudes = np.array([numero(f[columna("CAMPO_LAT", "lat")]) for f in datos])
        longitudes = np.array([numero(f[columna("CAMPO_LON", "lon")]) for f in datos])
        figuras = _kestrova.transformar_gd(sentido, latitudes, longitudes, huso=int(huso) if huso else None)
    else:
        # The zone's number, without its letter.
        zonas = [re.match(r"\s*(\d*)", f[columna("CAMPO_ZONA", "zona")]).group(1) or "0" for f in datos]
        figuras = _kestrova.transformar_utm(
            sentido, np.array([int(z) for z in zonas], dtype=np.int64),
            np.array([numero(f[columna("CAMPO_NORTE", "norte")]) for f in datos]),
            np.array([numero(f[columna("CAMPO_ESTE", "este")]) for f in datos]), huso=int(huso) if huso else None)
    return {f[0]: {nombre: float(figuras[nombre][i]) for nombre in FIGURAS} for i, f in enumerate(datos)}


# The options of kestrova-lote's reasons, as the table algorithm's dialog
# names them.
OPCIONES_DEL_DIALOGO = (
    ("--columnas zona=NOMBRE", "el parámetro «Campo de la zona UTM (utm)»"),
    ("--huso-entrada 18|19", "el parámetro «Zona UTM de todos los puntos (utm, sin campo de zona)»"),
    ("--coma-decimal", "el parámetro «Coma decimal (6.297.582,109, como Excel en español)»"),
)


def con_nombres_del_dialogo(texto):
    for opcion, parametro in OPCIONES_DEL_DIALOGO:
        texto = texto.replace(opcion, parametro)
    return texto


class TransformarTablaTest(EnDirectorio):
    def escribir(self, nombre, filas):
        ruta = os.path.join(self.dir, nombre)
        with open(ruta, "w", newline="", encoding="utf-8") as archivo:
            csv.writer(archivo).writerows(filas)
        return ruta

    def comparar(self, ruta, sentido, entrada, destino, opciones_lote, campos, huso=None, separador=","):
        # The batch tool writes its table with the input's separator.
        lote = apoyo.kestrova_lote("--cabecera", "--csv", "--entrada", entrada, *opciones_lote, str(sentido), ruta)
        filas = list(csv.reader(lote.stdout.splitlines(), delimiter=separador))
        nombres = filas[0][-9:]
        esperadas = {fila[0]: fila[-9:] for fila in filas[1:]}
        posiciones = {fila[0]: fila[-9:] for fila in list(csv.reader(apoyo.kestrova_lote(
            "--cabecera", "--csv", "--entrada", entrada, *opciones_lote, *(["--huso", huso] if huso else []),
            str(sentido), ruta).stdout.splitlines(), delimiter=separador))[1:]}
        resultado = processing.run("kestrova:transformartabla", {
            "INPUT": ruta, "SENTIDO": sentido, "DESTINO": destino, "ENTRADA": ("gms", "gd", "utm").index(entrada),
            **campos, "OUTPUT": "memory:", "RECHAZADOS": "memory:",
        })
        obtenidas = {}
        for salida, con_geometria in ((resultado["OUTPUT"], True), (resultado["RECHAZADOS"], False)):
            for entidad in salida.getFeatures():
                campos_salida = entidad.fields().names()
                self.assertEqual(campos_salida[-9:], nombres)
                valores = ["" if entidad[n] is None or entidad[n] == "" or str(entidad[n]) == "NULL"
                           else entidad[n] for n in nombres]
                obtenidas[str(entidad[0])] = (valores, entidad.geometry().asPoint() if con_geometria else None)
        self.assertEqual(sorted(obtenidas), sorted(esperadas))
        if apoyo.CAMINO_REJILLAS:
            exactas = figuras_del_modulo(sentido, entrada, filas, campos, None)
            exactas_huso = figuras_del_modulo(sentido, entrada, filas, campos, huso)
            # From UTM too, for these points near the central meridian: the
            # table's coordinates go back to degrees on the core's own
            # ellipsoid (2 or 3 degrees from it, the core's inverse projection
            # and PROJ's differ by up to 0.05 mm more).
            tolerancia = apoyo.TOLERANCIA_REJILLAS_M
        for clave, fila in esperadas.items():
            valores, punto = obtenidas[clave]
            with self.subTest(punto=clave):
                for nombre, texto, valor in zip(nombres, fila, valores):
                    if nombre in ("mensaje", "kv_mensaje"):
                        # The batch tool's reason, with the options that mend
                        # it named as the dialog names them.
                        self.assertEqual(valor, con_nombres_del_dialogo(texto), nombre)
                    elif nombre in ("banda", "kv_banda"):
                        self.assertEqual(valor, texto, nombre)
                    elif apoyo.CAMINO_REJILLAS and texto and nombre.removeprefix("kv_") in FIGURAS:
                        # PROJ interpolates the grid: within 0.1 mm of the
                        # module's figures before the batch tool rounds them.
                        exacta = exactas[clave]
                        metros = metros_de(nombre.removeprefix("kv_"), exacta["latitud"])
                        self.assertLessEqual(abs(valor - exacta[nombre.removeprefix("kv_")]) * metros, tolerancia,
                                             nombre)
                    elif apoyo.CAMINO_REJILLAS and nombre == "limite_banda_km" and texto:
                        # The batch tool's metres, rounded.
                        self.assertLessEqual(abs(valor - float(texto)), 0.5e-3 + 1e-7, nombre)
                    else:
                        self.assertEqual(valor, float(texto) if texto else "", nombre)
                self.assertEqual(punto is None, bool(fila[5]))
                if punto is not None and apoyo.CAMINO_REJILLAS:
                    esperado = exactas_huso[clave]
                    x, y = ("este", "norte") if huso else ("longitud", "latitud")
                    metros = (metros_de(x, esperado["latitud"]), metros_de(y, esperado["latitud"]))
                    self.assertLessEqual(abs(punto.x() - esperado[x]) * metros[0], tolerancia)
                    self.assertLessEqual(abs(punto.y() - esperado[y]) * metros[1], tolerancia)
                elif punto is not None:
                    esperado = posiciones[clave]
                    x, y = (esperado[4], esperado[3]) if huso else (esperado[1], esperado[0])
                    self.assertEqual((punto.x(), punto.y()), (float(x), float(y)))
        self.assertEqual(resultado["RECHAZADAS"], sum(1 for fila in esperadas.values() if fila[5]))
        return resultado

    def test_sus_formas_y_columnas_son_las_de_kestrova_lote(self):
        # The plugin keeps its own lists, which it loads without the module
        # too; they are the batch tool's tables, which the module hands out.
        import kestrova
        from kestrova_qgis import tabla
        from qgis.PyQt.QtCore import QVariant

        tablas = kestrova._kestrova
        self.assertEqual(tabla.ENTRADAS, tuple(forma["nombre"] for forma in tablas.FORMAS_LOTE))
        tipos = {"real": QVariant.Double, "entero": QVariant.Int, "texto": QVariant.String}
        self.assertEqual(tabla.RESULTADO, tuple((c["nombre"], tipos[c["tipo"]])
                                                for c in tablas.COLUMNAS_RESULTADO_LOTE if c["csv"]))
        for _, clave, _ in tabla.CAMPOS:
            self.assertIn(clave, tablas.COLUMNAS_ENTRADA_LOTE)

    def test_texto_sexagesimal_con_filas_malas_como_kestrova_lote(self):
        ruta = self.escribir("levantamiento.csv", TABLA_GMS)
        if apoyo.CAMINO_REJILLAS:
            # The sexagesimal reader is the batch tool's, in the module: the
            # run says so, names the dialog's parameter and writes nothing.
            salida = os.path.join(self.dir, "salida.gpkg")
            with self.assertRaises(QgsProcessingException) as error:
                processing.run("kestrova:transformartabla", {
                    "INPUT": ruta, "SENTIDO": 2, "DESTINO": 0, "ENTRADA": 0, "OUTPUT": salida,
                    "RECHAZADOS": os.path.join(self.dir, "rechazados.gpkg"),
                })
            self.assertIn("texto sexagesimal", str(error.exception))
            self.assertIn("«Forma de las coordenadas»", str(error.exception))
            self.assertEqual(archivos_con_prefijo(self.dir, "salida") + archivos_con_prefijo(self.dir, "rechazados"),
                             [])
            return
        resultado = self.comparar(ruta, 2, "gms", 0, [], {})
        self.assertEqual(resultado["OUTPUT"].crs().authid(), "EPSG:5360")
        self.assertEqual(resultado["RECHAZADAS"], 4)

    def test_cuadricula_con_campos_nombrados_en_utm_19s(self):
        ruta = self.escribir("vertices.csv", TABLA_UTM)
        campos = {"CAMPO_ID": "Vértice", "CAMPO_ZONA": "H", "CAMPO_NORTE": "N", "CAMPO_ESTE": "E"}
        for sentido in range(4):
            with self.subTest(sentido=sentido):
                self.comparar(ruta, sentido, "utm", 2, ["--columnas", "id=Vértice,zona=H,norte=N,este=E"], campos,
                              huso="19")

    def test_grados_decimales_de_una_capa_de_puntos(self):
        ruta = self.escribir("gd.csv", [["id", "lat", "lon"], ["a", "-33.4521", "-70.6683"],
                                        ["b", "33.4521 S", "70.6683 W"], ["c", "-10", "-70"]])
        self.comparar(ruta, 3, "gd", 1, [], {}, huso="18")

    def test_un_csv_de_excel_en_espanol_como_kestrova_lote(self):
        # ";" between the columns, decimal commas, Windows-1252, no zone
        # column: the batch tool's table options, as the dialog's parameters.
        ruta = os.path.join(self.dir, "levantamiento.csv")
        with open(ruta, "w", newline="", encoding="cp1252") as archivo:
            archivo.write("Vértice;Norte;Este\r\nPT-1;6304871,22;343118,04\r\nPT-2;6.297.582,109;345.093,459\r\n"
                          "Peñón;6.300.000;350000,5\r\n")
        lote = apoyo.kestrova_lote("--cabecera", "--csv", "--entrada", "utm", "--huso-entrada", "19", "--coma-decimal",
                                   "--codificacion", "windows-1252", "psad56-sirgas", ruta)
        self.assertEqual(lote.returncode, 0, lote.stderr)
        esperadas = {fila[0]: (float(fila[-5]), float(fila[-6])) for fila in
                     list(csv.reader(lote.stdout.splitlines(), delimiter=";"))[1:]}
        parametros = {"INPUT": ruta, "SENTIDO": 2, "DESTINO": 2, "ENTRADA": 2, "OUTPUT": "memory:",
                      "RECHAZADOS": "memory:"}
        resultado = processing.run("kestrova:transformartabla", {
            **parametros, "COMA_DECIMAL": True, "HUSO_ENTRADA": 2, "CODIFICACION": 2})
        self.assertEqual(resultado["RECHAZADAS"], 0)
        obtenidas = {f["Vértice"]: (f.geometry().asPoint().x(), f.geometry().asPoint().y())
                     for f in resultado["OUTPUT"].getFeatures()}
        if apoyo.CAMINO_REJILLAS:
            # PROJ interpolates the grid, and the batch tool rounds to the
            # millimetre.
            self.assertEqual(sorted(obtenidas), sorted(esperadas))
            for clave, (x, y) in esperadas.items():
                for obtenida, esperada in zip(obtenidas[clave], (x, y)):
                    self.assertLessEqual(abs(obtenida - esperada), apoyo.TOLERANCIA_REJILLAS_M + 0.5e-3, clave)
        else:
            self.assertEqual(obtenidas, esperadas)
        self.assertIn("Peñón", obtenidas)

        # Without them, the messages name the dialog's parameters.
        with self.assertRaises(QgsProcessingException) as error:
            processing.run("kestrova:transformartabla", {**parametros, "COMA_DECIMAL": True, "CODIFICACION": 2})
        self.assertIn("nómbrela con el parámetro «Campo de la zona UTM (utm)», o dé la zona de todos los puntos con "
                      "el parámetro «Zona UTM de todos los puntos (utm, sin campo de zona)»", str(error.exception))
        sin_coma = processing.run("kestrova:transformartabla", {**parametros, "HUSO_ENTRADA": 2, "CODIFICACION": 2})
        self.assertEqual(sin_coma["RECHAZADAS"], 3)
        for entidad in sin_coma["RECHAZADOS"].getFeatures():
            if entidad["Vértice"] == "Peñón":
                continue  # "6.300.000" has no comma to tell of
            self.assertIn("; el parámetro «Coma decimal (6.297.582,109, como Excel en español)» lee la coma como "
                          "separador decimal", entidad["mensaje"])
        for texto in [str(error.exception)] + [f["mensaje"] for f in sin_coma["RECHAZADOS"].getFeatures()]:
            self.assertNotIn("--", texto)

    def test_grados_decimales_con_filas_malas_como_kestrova_lote(self):
        # Each of the batch tool's reasons for a decimal-degree cell, and the
        # hemisphere's letters it takes, in any case.
        ruta = self.escribir("gd_malas.csv", [
            ["Punto", "Latitud", "Longitud"],
            ["letras", "33.5 s", "70.5 o"], ["palabras", "33.5 Sur", "70.5 Oeste"], ["w", "33.5S", "70.5W"],
            ["espacios", " -33.5 ", "-70.5"], ["punto_final", "-33.", "-70.5"],
            ["norte", "33.4521", "-70.6683"], ["mas", "+33.5", "-70.5"], ["este", "-33.5", "70.5"],
            ["signo_y_letra", "-33.5S", "-70.5"], ["letra_norte", "-33.5 N", "-70"], ["letra_este", "-33.5", "-70 E"],
            ["exponente", "-1e1", "-70"], ["otra_letra", "-33.5 X", "-70"], ["vacia", "", "-70"],
            ["sin_longitud", "-33.5", ""], ["latitud_fuera", "-16.9", "-70"], ["longitud_fuera", "-33.5", "-80"],
            ["ultimo_grado", "-60.5", "-70"], ["al_sur", "-57.5", "-70"],
            ["coma", "-33,45", "-70"],
            # Shifted past 66 degrees west: its figures in zone 20.
            ["zona_20", "-47.2317550053424", "-66.00150929129704"],
        ])
        for sentido in range(4):
            with self.subTest(sentido=sentido):
                self.comparar(ruta, sentido, "gd", 0, [], {})

    def test_cuadricula_con_filas_malas_como_kestrova_lote(self):
        # The batch tool's reasons for a zone, a northing or an easting, and
        # the zone with a GPS receiver's band letter, its own or another.
        ruta = self.escribir("utm_malas.csv", [["id", "zona", "norte", "este"]] + [
            [f"f{i}", zona, norte, este] for i, (zona, norte, este) in enumerate([
                ("19H", "6297582", "345093"), ("19J", "6297582", "345093"), ("19C", "6297582", "345093"),
                ("19h", "6297582", "345093"), ("19 S", "6297582", "345093"), ("19s", "6297582", "345093"),
                (" 19 ", " 6297582 ", "345093"), ("019", "6297582.", "345093"), ("19.0", "6297582", "345093"),
                ("0", "6297582", "345093"), ("61", "6297582", "345093"), ("19N", "6297582", "345093"),
                ("19Sur", "6297582", "345093"), ("18H", "6297582", "345093"), ("", "6297582", "345093"),
                ("19", "6297582,109", "345093"), ("19", "6.297.582", "345093"), ("19", "1e6", "345093"),
                ("19", "-5.50", "345093"), ("19", "10000000", "345093"), ("19", "6297582", "-5"),
                ("19", "6297582", "1000000"), ("19", "8297582", "345093"), ("19", "", "345093"),
                ("19", "6297582", ""),
            ])])
        for sentido in range(4):
            with self.subTest(sentido=sentido):
                self.comparar(ruta, sentido, "utm", 1, [], {}, huso="18")

    def test_un_csv_de_excel_en_windows_1252_y_el_camino_en_el_registro(self):
        # Excel's CSV in Spanish: «;» between the columns, Windows-1252.
        ruta = os.path.join(self.dir, "excel.csv")
        with open(ruta, "w", newline="", encoding="windows-1252") as archivo:
            archivo.write("Punto;Descripción;Latitud;Longitud\r\n"
                          "P1;Ñuñoa;-33.45;-70.6\r\nP2;Maipú;-33.5;-70.75\r\n")
        self.comparar(ruta, 2, "gd", 0, [], {}, separador=";")
        registro = Registro()
        salida = processing.run("kestrova:transformartabla", {
            "INPUT": ruta, "SENTIDO": 2, "DESTINO": 0, "ENTRADA": 1, "OUTPUT": "memory:", "RECHAZADOS": "memory:",
        }, feedback=registro)["OUTPUT"]
        leidas = [linea for linea in registro.lineas if linea.startswith("tabla leída")]
        self.assertEqual(len(leidas), 1, registro.lineas)
        if apoyo.CAMINO_REJILLAS:
            # QGIS's delimited-text provider, as the batch tool reads the
            # file: its separator, its encoding, told once.
            self.assertIn("proveedor de texto delimitado de QGIS", leidas[0])
            self.assertIn("delimiter=;", leidas[0])
            self.assertIn("encoding=windows-1252", leidas[0])
            self.assertEqual([f["Descripción"] for f in salida.getFeatures()], ["Ñuñoa", "Maipú"])
            self.assertEqual(sum("Windows-1252" in linea for linea in registro.lineas), 1, registro.lineas)
            # Excel's line «sep=;» before the header, as the batch tool
            # takes it.
            with open(ruta, "w", newline="", encoding="windows-1252") as archivo:
                archivo.write("sep=;\r\nPunto;Latitud;Longitud\r\nP1;-33.45;-70.6\r\n")
            self.comparar(ruta, 2, "gd", 0, [], {}, separador=";")
        else:
            self.assertIn("lector de kestrova-lote", leidas[0])

    def test_cancelar_quita_las_salidas(self):
        ruta = self.escribir("grande.csv", [["id", "lat", "lon"]] + [[f"p{i}", "-33.45", "-70.66"] for i in range(20000)])
        salida = os.path.join(self.dir, "salida.gpkg")
        with self.assertRaises(QgsProcessingException):
            processing.run("kestrova:transformartabla", {
                "INPUT": ruta, "SENTIDO": 2, "DESTINO": 0, "ENTRADA": 1, "OUTPUT": salida,
                "RECHAZADOS": os.path.join(self.dir, "rechazados.gpkg"),
            }, feedback=CancelaAlAvanzar())
        self.assertEqual(archivos_con_prefijo(self.dir, "salida") + archivos_con_prefijo(self.dir, "rechazados"), [])


if __name__ == "__main__":
    unittest.main()
