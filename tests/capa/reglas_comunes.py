#!/usr/bin/python3
"""The table of shared rules (reglas_comunes.yaml) against kestrova-capa,
kestrova-lote, kestrova-rejilla and the Python module: the naming of a field
that clashes with a user's, a direction's names and their refusal, a
system's refusal. The QGIS plugin is checked against the same table in
tests/qgis/prueba_reglas_comunes.py."""

import csv
import io
import json
import os
import subprocess
import tempfile
import unittest
import warnings

import numpy as np
import yaml

with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "reglas_comunes.yaml"), encoding="utf-8") as f:
    REGLAS = yaml.safe_load(f)

# The batch tool's result columns of --csv, in their order.
RESULTADO_LOTE = ("latitud", "longitud", "zona", "norte", "este", "mensaje", "banda", "operacion_epsg",
                  "limite_banda_km")
CAMPOS_CAPA = ("kv_bandas", "kv_aviso")
# A point of each direction's source datum: (EPSG code, longitude, latitude).
PUNTO_DE_SENTIDO = {0: (4326, -70.6, -33.45), 1: (4326, -70.6, -33.45), 2: (4248, -70.6, -33.45),
                    3: (4618, -70.6, -33.45)}


def ejecutar(orden, directorio, entrada=""):
    entorno = {k: v for k, v in os.environ.items() if not k.startswith("LC_") and k != "LANG"}
    entorno["LC_ALL"] = "C.UTF-8"
    return subprocess.run(orden, cwd=directorio, input=entrada, capture_output=True, text=True, env=entorno)


def geojson(ruta, propiedades, crs, punto=(-70.6, -33.45), nombre="predios"):
    coleccion = {"type": "FeatureCollection", "name": nombre, "features": [
        {"type": "Feature", "properties": propiedades, "geometry": {"type": "Point", "coordinates": list(punto)}}]}
    if crs is not None:
        coleccion["crs"] = {"type": "name", "properties": {"name": f"urn:ogc:def:crs:EPSG::{crs}"}}
    with open(ruta, "w", encoding="utf-8") as archivo:
        json.dump(coleccion, archivo, ensure_ascii=False)


def tabla(campos):
    """A table of one point in decimal degrees, with the user's `campos`."""
    cabecera = ["id", "lat", "lon", *campos]
    return cabecera, ",".join(cabecera) + "\n" + ",".join(["P1", "-33.45", "-70.66", *["x"] * len(campos)]) + "\n"


def nombres_de_tabla(cabecera, salida):
    """The names of the result columns in the first line of `salida`, by
    their base name."""
    leida = next(csv.reader(io.StringIO(salida)))
    return dict(zip(RESULTADO_LOTE, leida[len(cabecera):]))


class EnDirectorio(unittest.TestCase):
    def setUp(self):
        self.dir = self.enterContext(tempfile.TemporaryDirectory())


class Apartados(EnDirectorio):
    def casos(self, propios):
        for caso in REGLAS["apartados"]:
            esperados = {k: v for k, v in caso["nombres"].items() if k in propios}
            if esperados:
                yield caso["campos"], esperados

    def test_kestrova_capa(self):
        from osgeo import ogr

        for i, (campos, esperados) in enumerate(self.casos(CAMPOS_CAPA)):
            with self.subTest(campos=campos):
                geojson(os.path.join(self.dir, f"p{i}.geojson"), {c: "x" for c in campos}, 4248)
                corrida = ejecutar([os.environ["KESTROVA_CAPA"], "2", f"p{i}.geojson", f"p{i}.gpkg"], self.dir)
                self.assertEqual(corrida.returncode, 0, corrida.stderr)
                datos = ogr.Open(os.path.join(self.dir, f"p{i}.gpkg"))
                definicion = datos.GetLayer(0).GetLayerDefn()
                nombres = [definicion.GetFieldDefn(j).GetName() for j in range(definicion.GetFieldCount())]
                self.assertEqual(nombres[: len(campos)], campos)
                self.assertEqual(dict(zip(CAMPOS_CAPA, nombres[len(campos):])),
                                 {c: esperados.get(c, c) for c in CAMPOS_CAPA} | esperados)

    def test_kestrova_lote(self):
        for i, (campos, esperados) in enumerate(self.casos(RESULTADO_LOTE)):
            with self.subTest(campos=campos):
                cabecera, texto = tabla(campos)
                corrida = ejecutar([os.environ["KESTROVA_LOTE"], "--cabecera", "--csv", "--entrada", "gd", "2"],
                                   self.dir, texto)
                self.assertEqual(corrida.returncode, 0, corrida.stderr)
                nombres = nombres_de_tabla(cabecera, corrida.stdout)
                self.assertEqual({k: nombres[k] for k in esperados}, esperados)

    def test_modulo_python(self):
        import geopandas as gpd
        from shapely.geometry import Point

        import kestrova

        for campos, esperados in self.casos(CAMPOS_CAPA):
            with self.subTest("transformar_geodataframe", campos=campos):
                gdf = gpd.GeoDataFrame({c: ["x"] for c in campos}, geometry=[Point(-70.6, -33.45)], crs=4248)
                with warnings.catch_warnings():
                    warnings.simplefilter("ignore")
                    resultado = kestrova.transformar_geodataframe(gdf, 2)
                nombres = list(resultado.columns)[len(campos) + 1:]
                self.assertEqual(dict(zip(CAMPOS_CAPA, nombres)),
                                 {c: esperados.get(c, c) for c in CAMPOS_CAPA} | esperados)
        for campos, esperados in self.casos(RESULTADO_LOTE):
            with self.subTest("transformar_tabla", campos=campos):
                cabecera, texto = tabla(campos)
                lineas, diagnosticos, estado = kestrova._kestrova.transformar_tabla(2, texto, ["--entrada", "gd"])
                self.assertEqual(estado, 0, diagnosticos)
                nombres = nombres_de_tabla(cabecera, lineas)
                self.assertEqual({k: nombres[k] for k in esperados}, esperados)


class Sentidos(EnDirectorio):
    reglas = REGLAS["sentidos"]

    def rechazo(self, programa, sentido, texto):
        esperado = self.reglas["rechazo"].format(sentido=sentido)
        if programa in self.reglas["aun_distintos"]:
            self.assertIn("sentido desconocido", texto)
            self.assertIn(f"«{sentido}»", texto)
            self.assertNotIn(esperado, texto, f"{programa} ya dice el rechazo de la tabla: quítelo de aun_distintos")
        else:
            self.assertIn(esperado, texto)

    def test_kestrova_capa(self):
        for numero, nombre in self.reglas["nombres"]:
            crs, lon, lat = PUNTO_DE_SENTIDO[numero]
            geojson(os.path.join(self.dir, f"s{numero}.geojson"), {"rol": "1"}, crs, (lon, lat))
            corridas = []
            for sentido in (numero, nombre):
                os.makedirs(os.path.join(self.dir, str(sentido)))
                corridas.append(ejecutar([os.environ["KESTROVA_CAPA"], str(sentido), f"s{numero}.geojson",
                                          os.path.join(str(sentido), "s.geojson")], self.dir))
            with self.subTest(sentido=nombre):
                self.assertEqual([c.returncode for c in corridas], [0, 0], corridas[1].stderr)
                self.assertEqual(corridas[0].stderr.replace(f"«{numero}/", "«"), corridas[1].stderr.replace(f"«{nombre}/", "«"))
                with open(os.path.join(self.dir, str(numero), "s.geojson")) as uno, \
                        open(os.path.join(self.dir, nombre, "s.geojson")) as otro:
                    self.assertEqual(uno.read(), otro.read())
        for sentido in self.reglas["desconocidos"]:
            with self.subTest(sentido=sentido):
                corrida = ejecutar([os.environ["KESTROVA_CAPA"], "--", sentido, "s2.geojson", "x.gpkg"], self.dir)
                self.assertEqual(corrida.returncode, 2)
                self.rechazo("kestrova-capa", sentido, corrida.stderr)

    def test_kestrova_lote(self):
        for numero, nombre in self.reglas["nombres"]:
            with self.subTest(sentido=nombre):
                corridas = [ejecutar([os.environ["KESTROVA_LOTE"], "--csv", str(s)], self.dir, "P 33 27 0 70 40 0\n")
                            for s in (numero, nombre)]
                self.assertEqual(corridas[0].returncode, 0, corridas[0].stderr)
                self.assertEqual((corridas[0].stdout, corridas[0].returncode), (corridas[1].stdout, corridas[1].returncode))
        for sentido in self.reglas["desconocidos"]:
            with self.subTest(sentido=sentido):
                corrida = ejecutar([os.environ["KESTROVA_LOTE"], "--", sentido], self.dir, "P 33 27 0 70 40 0\n")
                self.assertEqual(corrida.returncode, 2)
                self.rechazo("kestrova-lote", sentido, corrida.stderr)

    def test_kestrova_rejilla(self):
        for numero, nombre in self.reglas["nombres"]:
            with self.subTest(sentido=nombre):
                corridas = [ejecutar([os.environ["KESTROVA_REJILLA"], "--tubo", str(s)], self.dir)
                            for s in (numero, nombre)]
                self.assertEqual(corridas[0].returncode, 0, corridas[0].stderr)
                self.assertEqual(corridas[0].stdout, corridas[1].stdout)
        for sentido in self.reglas["desconocidos"]:
            with self.subTest(sentido=sentido):
                corrida = ejecutar([os.environ["KESTROVA_REJILLA"], "--tubo", "--", sentido], self.dir)
                self.assertEqual(corrida.returncode, 2)
                self.rechazo("kestrova-rejilla", sentido, corrida.stderr)

    def test_modulo_python(self):
        import kestrova

        latitud, longitud = np.array([-33.45]), np.array([-70.6])
        for numero, nombre in self.reglas["nombres"]:
            with self.subTest(sentido=nombre):
                uno = kestrova.transformar_gd(numero, latitud, longitud)
                otro = kestrova.transformar_gd(nombre, latitud, longitud)
                for columna in uno:
                    np.testing.assert_array_equal(uno[columna], otro[columna])
        for sentido in self.reglas["desconocidos"]:
            with self.subTest(sentido=sentido):
                with self.assertRaises(ValueError) as error:
                    kestrova.transformar_gd(sentido, latitud, longitud)
                self.rechazo("python", sentido, str(error.exception))


class Sistemas(EnDirectorio):
    def test_kestrova_capa(self):
        for caso in REGLAS["sistemas"]:
            with self.subTest(**caso):
                if caso["crs"] is None:
                    # A CSV's columns declare no system (a GeoJSON's is WGS 84).
                    entrada = "ajena.csv"
                    with open(os.path.join(self.dir, entrada), "w") as archivo:
                        archivo.write("rol,lon,lat\n1,-70.6,-33.45\n")
                else:
                    entrada = "ajena.geojson"
                    geojson(os.path.join(self.dir, entrada), {"rol": "1"}, caso["crs"], nombre="ajena")
                corrida = ejecutar([os.environ["KESTROVA_CAPA"], caso["sentido"], entrada, "x.gpkg"], self.dir)
                self.assertEqual(corrida.returncode, 2)
                self.assertIn("la capa «ajena»" + caso["motivo"], corrida.stderr)

    def test_modulo_python(self):
        import geopandas as gpd
        from shapely.geometry import Point

        import kestrova

        for caso in REGLAS["sistemas"]:
            with self.subTest(**caso):
                gdf = gpd.GeoDataFrame({"rol": ["1"]}, geometry=[Point(-70.6, -33.45)], crs=caso["crs"])
                with self.assertRaises(ValueError) as error:
                    kestrova.transformar_geodataframe(gdf, caso["sentido"])
                self.assertIn("el GeoDataFrame" + caso["motivo"], str(error.exception))


if __name__ == "__main__":
    unittest.main()
