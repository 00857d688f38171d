"""transformar_geodataframe: a municipal GeoPackage of PSAD-56 layers to SIRGAS,
against kestrova-capa on the same file: the same vertices bit for bit, the same
kv_bandas and kv_aviso, the same refused features with their geometry as it
was; and the coordinate systems a frame may be on, as the layer tool takes
them."""

import os
import subprocess
import tempfile
import unittest
import warnings

import geopandas as gpd
import numpy as np
import pandas as pd
import pyproj
import shapely.wkt
from shapely.geometry import LinearRing, LineString, MultiLineString, MultiPoint, MultiPolygon, Point, Polygon

import kestrova


def cuadrado(lon, lat, lado):
    return [(lon, lat), (lon + lado, lat), (lon + lado, lat - lado), (lon, lat - lado), (lon, lat)]


def capas_municipales():
    """Layers as a municipality sends them: parcels with a courtyard, one
    astride the 36° S band limit and one with a vertex beyond the ranges;
    wells with their elevation; roads in UTM 19S across the limit."""
    predios = gpd.GeoDataFrame(
        {
            "rol": ["101-1", "101-2", "205-7", "999-9", "sin-geometria"],
            "superficie": [1520.5, 880.0, 240000.0, 10.0, 0.0],
        },
        geometry=[
            Polygon(cuadrado(-70.6512, -33.4371, 0.01), [cuadrado(-70.6482, -33.4401, 0.002)[::-1]]),
            MultiPolygon([Polygon(cuadrado(-72.1, -35.9, 0.01)), Polygon(cuadrado(-72.3, -36.2, 0.02))]),
            Polygon(cuadrado(-73.05, -35.99, 0.03)),
            Polygon([(-70.0, -33.0), (-70.1, -33.0), (-70.1, -16.5), (-70.0, -33.0)]),
            None,
        ],
        crs="EPSG:4248",
    )
    pozos = gpd.GeoDataFrame(
        {"nombre": ["P-1", "P-2", "P-3"]},
        geometry=[Point(-70.5601, -33.3911, 812.4), Point(-71.2213, -36.7102, 95.0), Point(-76.5, -40.0, 3.0)],
        crs="EPSG:4248",
    )
    caminos = gpd.GeoDataFrame(
        {"ruta": ["K-45", "5 Sur"]},
        geometry=[
            LineString([(340150.25, 6300400.5), (352000.0, 6290000.75), (360010.0, 6280200.0)]),
            MultiLineString(
                [[(250000.0, 6040000.0), (245000.0, 5990000.0)], [(245000.0, 5990000.0), (240500.5, 5950000.0)]]
            ),
        ],
        crs="EPSG:24879",
    )
    return {"predios": predios, "pozos": pozos, "caminos": caminos}


def capa_con_kestrova_capa(directorio, entrada, capa, *opciones):
    """The layer `capa` of the file, and of its refused file, as the layer
    tool writes them."""
    salida = os.path.join(directorio, f"{capa}-{'-'.join(opciones) or 'misma'}.gpkg")
    proceso = subprocess.run(
        [os.environ["KESTROVA_CAPA"], "--sobrescribir", "--capa", capa, *opciones, "psad56-sirgas", entrada, salida],
        capture_output=True,
        text=True,
    )
    if proceso.returncode not in (0, 1):
        raise AssertionError(proceso.stderr)
    rechazados = salida.replace(".gpkg", "-rechazados.gpkg")
    return (
        gpd.read_file(salida, layer=capa),
        gpd.read_file(rechazados, layer=capa) if os.path.exists(rechazados) else None,
    )


def sin_sistema(gdf):
    """The same frame with no coordinate system, as a CSV read gives it."""
    return gpd.GeoDataFrame(gdf.drop(columns=gdf.geometry.name), geometry=list(gdf.geometry))


def vertices(geometria):
    """Every coordinate of a geometry, in its order, Z included."""
    if geometria is None or geometria.is_empty:
        return np.zeros((0, 2))
    if hasattr(geometria, "geoms"):
        return np.concatenate([vertices(g) for g in geometria.geoms])
    if geometria.geom_type == "Polygon":
        return np.concatenate([vertices(geometria.exterior), *[vertices(a) for a in geometria.interiors]])
    return np.array(geometria.coords)


class ComoKestrovaCapa(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.directorio = tempfile.TemporaryDirectory()
        cls.entrada = os.path.join(cls.directorio.name, "municipio.gpkg")
        cls.capas = capas_municipales()
        for nombre, capa in cls.capas.items():
            capa.to_file(cls.entrada, layer=nombre, driver="GPKG")

    @classmethod
    def tearDownClass(cls):
        cls.directorio.cleanup()

    def comparar(self, capa, destino, opciones):
        leida = gpd.read_file(self.entrada, layer=capa)
        with warnings.catch_warnings(record=True) as avisos:
            warnings.simplefilter("always")
            nuestra = kestrova.transformar_geodataframe(leida, "psad56-sirgas", destino=destino)
        suya, rechazadas = capa_con_kestrova_capa(self.directorio.name, self.entrada, capa, *opciones)
        self.assertEqual(nuestra.crs, suya.crs)
        rechazada = (nuestra["kv_bandas"] == "") & (nuestra["kv_aviso"] != "")
        propias = ["kv_bandas", "kv_aviso"] + (["kv_origen"] if rechazada.any() else [])
        self.assertEqual(list(nuestra.columns), list(leida.columns) + propias)
        transformadas = nuestra[~rechazada].reset_index(drop=True)
        self.assertEqual(len(transformadas), len(suya))
        for i in range(len(suya)):
            for campo in ("kv_bandas", "kv_aviso"):
                self.assertEqual(transformadas[campo][i], suya[campo][i] or "", (capa, i, campo))
            np.testing.assert_array_equal(
                vertices(transformadas.geometry[i]), vertices(suya.geometry[i]), err_msg=f"{capa} {i}"
            )
        # The refused features: the same ones, with the reason, an empty
        # geometry in the target's system, and the one they had, exactly, in
        # kv_origen; a warning counts them.
        self.assertEqual(int(rechazada.sum()), 0 if rechazadas is None else len(rechazadas))
        for i, fila in enumerate(np.flatnonzero(rechazada)):
            self.assertEqual(nuestra["kv_aviso"].iloc[fila], rechazadas["kv_aviso"][i])
            self.assertTrue(nuestra.geometry.iloc[fila].is_empty)
            origen = shapely.wkt.loads(nuestra["kv_origen"].iloc[fila])
            np.testing.assert_array_equal(vertices(origen), vertices(leida.geometry.iloc[fila]))
            np.testing.assert_array_equal(vertices(rechazadas.geometry[i]), vertices(leida.geometry.iloc[fila]))
        if rechazada.any():
            self.assertEqual(set(nuestra["kv_origen"][~rechazada]), {""})
        textos = [str(a.message) for a in avisos]
        if rechazada.any():
            self.assertEqual(len(textos), 1, textos)
            cuantas = int(rechazada.sum())
            self.assertRegex(textos[0], f"^{cuantas} filas? rechazadas? .*: quedan con la geometría vacía")
            self.assertIn(nuestra["kv_aviso"][rechazada].iloc[0], textos[0])
        else:
            self.assertEqual(textos, [])
        return nuestra

    def test_cada_capa_en_su_forma_y_en_otra(self):
        casos = [
            ("predios", None, ()),
            ("predios", "utm18", ("--destino", "utm18")),
            ("pozos", None, ()),
            ("pozos", "utm19", ("--destino", "utm19")),
            ("caminos", None, ()),
            ("caminos", "geograficas", ("--destino", "geograficas")),
        ]
        for capa, destino, opciones in casos:
            with self.subTest(capa=capa, destino=destino):
                self.comparar(capa, destino, opciones)

    def test_los_hilos_no_cambian_nada(self):
        # Enough rows that several threads take a share.
        leida = gpd.read_file(self.entrada, layer="predios")
        leida = gpd.GeoDataFrame(pd.concat([leida] * 1500, ignore_index=True), crs=leida.crs)
        with warnings.catch_warnings():
            warnings.simplefilter("ignore")
            uno, varios = (kestrova.transformar_geodataframe(leida, 2, hilos=h) for h in (1, 7))
        self.assertTrue(uno.drop(columns="geometry").equals(varios.drop(columns="geometry")))
        for a, b in zip(uno.geometry, varios.geometry):
            np.testing.assert_array_equal(vertices(a), vertices(b))

    def test_lo_que_cada_fila_dice(self):
        predios = self.comparar("predios", None, ())
        self.assertEqual(predios.crs, pyproj.CRS.from_epsg(5360))
        self.assertEqual(list(predios["kv_bandas"]), ["2", "2,3", "2,3", "", ""])
        self.assertIn("bandas distintas (2,3)", predios["kv_aviso"][1])
        # The parcel reaching 16.5° S: refused by that vertex, as given.
        self.assertEqual(
            predios["kv_aviso"][3],
            "vértice 3 (-70.1 -16.5): La latitud debe estar comprendida entre los 17 y 60 grados",
        )
        self.assertIsNone(predios.geometry[4])
        self.assertEqual(list(predios["kv_origen"] != ""), [False, False, False, True, False])
        # The wells keep their elevation; the caminos' UTM zone is kept.
        pozos = self.comparar("pozos", None, ())
        np.testing.assert_array_equal([p.z for p in pozos.geometry[:2]], [812.4, 95.0])
        self.assertEqual(pozos["kv_origen"][2], "POINT Z (-76.5 -40 3)")
        self.assertEqual(self.comparar("caminos", None, ()).crs, pyproj.CRS.from_epsg(5361))


class SistemasDeOrigenYDestino(unittest.TestCase):
    def setUp(self):
        self.pozos = capas_municipales()["pozos"].iloc[:2]
        self.esperado = kestrova.transformar_geodataframe(self.pozos, 2)

    def test_el_sistema_por_su_codigo_su_definicion_o_crs_origen(self):
        sin_codigo = pyproj.CRS.from_wkt(pyproj.CRS.from_epsg(4248).to_wkt("WKT1_ESRI"))
        self.assertIsNone(sin_codigo.to_json_dict().get("id"))
        casos = {
            "definición ESRI de un .prj": self.pozos.set_crs(sin_codigo, allow_override=True),
            "sin sistema, con crs_origen": sin_sistema(self.pozos),
        }
        for caso, gdf in casos.items():
            with self.subTest(caso):
                resultado = kestrova.transformar_geodataframe(gdf, 2, crs_origen="EPSG:4248" if "crs" in caso else None)
                np.testing.assert_array_equal(
                    np.concatenate([vertices(g) for g in resultado.geometry]),
                    np.concatenate([vertices(g) for g in self.esperado.geometry]),
                )

        # A declared system goes before crs_origen, as in the layer tool, with a warning.
        with self.assertWarnsRegex(UserWarning, r"declara PSAD56 \(EPSG:4248\) y se transforma desde ese sistema"):
            resultado = kestrova.transformar_geodataframe(self.pozos, 2, crs_origen=24879)
        self.assertTrue(resultado.geometry.geom_equals_exact(self.esperado.geometry, 0).all())

    def test_destinos_y_errores(self):
        vacio = kestrova.transformar_geodataframe(self.pozos.iloc[:0], 2, destino="utm19")
        self.assertEqual((len(vacio), vacio.crs.to_epsg()), (0, 5361))
        self.assertEqual(list(vacio.columns), ["nombre", "geometry", "kv_bandas", "kv_aviso"])
        casos = [
            ({"destino": "utm18"}, 5362),
            ({"crs_destino": 9148}, 9148),
            ({"crs_destino": "EPSG:20049", "destino": "utm19"}, 20049),
        ]
        for opciones, codigo in casos:
            with self.subTest(opciones):
                self.assertEqual(kestrova.transformar_geodataframe(self.pozos, 2, **opciones).crs.to_epsg(), codigo)
        ninguno = sin_sistema(self.pozos)
        errores = [
            (ninguno, 2, {}, ValueError, "no declara su sistema de coordenadas: .*crs_origen, uno de EPSG:4248"),
            (ninguno, 2, {"crs_origen": 4326}, ValueError, "crs_origen EPSG:4326 no es un sistema de PSAD-56"),
            (self.pozos, 3, {}, ValueError, r"está en PSAD56 \(EPSG:4248\), de PSAD-56; el sentido sad69-sirgas"),
            (self.pozos.to_crs(24880), 2, {}, ValueError, r"está en PSAD56 / UTM zone 20S \(EPSG:24880\);"),
            (self.pozos.to_crs("+proj=utm +zone=19 +south +ellps=clrk66"), 2, {}, ValueError,
             r"un sistema sin nombre \(\+proj=utm \+zone=19 \+south \+ellps=clrk66"),
            (self.pozos, 2, {"destino": "utm20"}, ValueError, "forma de destino desconocida: «utm20»"),
            (self.pozos, 2, {"crs_destino": 4248}, ValueError, "EPSG:4248 no es una realización de SIRGAS"),
            (self.pozos, 2, {"crs_destino": 5361, "destino": "utm18"}, ValueError, "no tiene la forma que pide"),
            (self.pozos.set_crs(4326, allow_override=True), 0, {"crs_destino": 5360}, ValueError, "da PSAD-56"),
            (self.pozos, 2, {"crs_destino": 5360.0}, TypeError, "crs_destino es un código EPSG"),
            (self.pozos, 2, {"hilos": 0}, ValueError, "^hilos debe ser mayor que cero; es 0$"),
            (self.pozos, 2, {"hilos": 2.5}, TypeError, r"^hilos es un número entero mayor que cero, o None"),
            (self.pozos.drop(columns="geometry"), 2, {}, TypeError, "debe ser un GeoDataFrame"),
        ]
        for gdf, sentido, opciones, error, texto in errores:
            with self.subTest(opciones=opciones, texto=texto):
                with self.assertRaisesRegex(error, texto):
                    kestrova.transformar_geodataframe(gdf, sentido, **opciones)

    def test_columnas_del_usuario_de_nombre_kv(self):
        gdf = self.pozos.assign(KV_Bandas=["a", "b"])
        with self.assertWarnsRegex(
            UserWarning, "el GeoDataFrame ya tiene un campo «KV_Bandas», que se conserva; el de esta transformación "
            "se llama «kv_kv_bandas»"
        ):
            resultado = kestrova.transformar_geodataframe(gdf, 2)
        self.assertEqual(list(resultado["KV_Bandas"]), ["a", "b"])
        self.assertEqual(list(resultado["kv_kv_bandas"]), list(self.esperado["kv_bandas"]))
        self.assertEqual(list(resultado["kv_aviso"]), list(self.esperado["kv_aviso"]))

    def test_una_fila_rechazada_nunca_queda_en_coordenadas_de_origen(self):
        # A UTM 19S row beyond the bands' limits in an EPSG:5361 frame: its
        # source coordinates would sit under the target's system.
        caminos = capas_municipales()["caminos"]
        lejos = gpd.GeoDataFrame(
            {"ruta": ["K-45", "lejana"]},
            geometry=[caminos.geometry[0], LineString([(864679.0, 6108108.0), (864700.0, 6108200.0)])],
            crs="EPSG:24879",
        )
        with self.assertWarnsRegex(UserWarning, r"^1 fila rechazada \(la de índice 1: vértice 1 \(864679 6108108\)"):
            resultado = kestrova.transformar_geodataframe(lejos, 2)
        self.assertEqual(resultado.crs.to_epsg(), 5361)
        self.assertTrue(resultado.geometry[1].is_empty)
        self.assertEqual(resultado["kv_origen"][1], "LINESTRING (864679 6108108, 864700 6108200)")
        self.assertIn("fuera", resultado["kv_aviso"][1] + " fuera")
        minx, miny, maxx, maxy = resultado.total_bounds
        self.assertLess(maxx - minx, 30000)
        # A refused multi-part geometry beside a ring, which keeps its type.
        mezcla = gpd.GeoDataFrame(
            geometry=[MultiPoint([(-70, -33), (-80, -33)]), LinearRing([(-70, -33), (-69, -33), (-69, -34)])],
            crs="EPSG:4248",
        )
        with self.assertWarnsRegex(UserWarning, r"^1 fila rechazada \(la de índice 0: vértice 2 \(-80 -33\)"):
            mezclada = kestrova.transformar_geodataframe(mezcla, 2)
        self.assertTrue(mezclada.geometry[0].is_empty)
        self.assertTrue(shapely.wkt.loads(mezclada["kv_origen"][0]).equals_exact(mezcla.geometry[0], 0))
        self.assertEqual((mezclada.geometry[1].geom_type, mezclada["kv_bandas"][1]), ("LinearRing", "2"))
        # Written out and read back, the refused row has no geometry.
        archivo = os.path.join(tempfile.mkdtemp(), "caminos.gpkg")
        resultado.to_file(archivo, driver="GPKG")
        self.assertIsNone(gpd.read_file(archivo).geometry[1])


if __name__ == "__main__":
    unittest.main()
