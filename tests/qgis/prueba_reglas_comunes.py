"""The table of shared rules (tests/capa/reglas_comunes.yaml) against the QGIS
plugin: the names its layer and table algorithms give their own fields beside
a user's, and a system's refusal. (Its direction is a choice of a list: a
direction's names do not apply.)"""

import os
import unittest

import apoyo_qgis as apoyo
import yaml

apoyo.iniciar_qgis()

import processing  # noqa: E402
from qgis.core import (  # noqa: E402
    QgsCoordinateReferenceSystem,
    QgsFeature,
    QgsField,
    QgsGeometry,
    QgsPointXY,
    QgsProcessingException,
    QgsVectorLayer,
)
from qgis.PyQt.QtCore import QVariant  # noqa: E402

RAIZ = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
with open(os.path.join(RAIZ, "tests", "capa", "reglas_comunes.yaml"), encoding="utf-8") as archivo:
    REGLAS = yaml.safe_load(archivo)

RESULTADO_LOTE = ("latitud", "longitud", "zona", "norte", "este", "mensaje", "banda", "operacion_epsg",
                  "limite_banda_km")
CAMPOS_CAPA = ("kv_bandas", "kv_aviso")


def capa(uri, nombre, campos, valores, geometria=None):
    """A memory layer with the text fields `campos` and one feature."""
    memoria = QgsVectorLayer(uri, nombre, "memory")
    memoria.dataProvider().addAttributes([QgsField(c, QVariant.String) for c in campos])
    memoria.updateFields()
    entidad = QgsFeature(memoria.fields())
    entidad.setAttributes(valores)
    if geometria is not None:
        entidad.setGeometry(geometria)
    memoria.dataProvider().addFeatures([entidad])
    return memoria


def casos(propios):
    for caso in REGLAS["apartados"]:
        esperados = {k: v for k, v in caso["nombres"].items() if k in propios}
        if esperados:
            yield caso["campos"], esperados


class ReglasComunes(unittest.TestCase):
    def test_los_campos_propios_junto_a_los_del_usuario(self):
        punto = QgsGeometry.fromPointXY(QgsPointXY(-70.6, -33.45))
        for campos, esperados in casos(CAMPOS_CAPA):
            with self.subTest("transformarcapa", campos=campos):
                entrada = capa("Point?crs=EPSG:4248", "predios", campos, ["x"] * len(campos), punto)
                salida = processing.run("kestrova:transformarcapa", {
                    "INPUT": entrada, "SENTIDO": 2, "DESTINO": 0, "OUTPUT": "memory:", "RECHAZADOS": "memory:",
                })["OUTPUT"]
                nombres = salida.fields().names()
                self.assertEqual(nombres[: len(campos)], campos)
                self.assertEqual(dict(zip(CAMPOS_CAPA, nombres[len(campos):])),
                                 {c: esperados.get(c, c) for c in CAMPOS_CAPA} | esperados)

    def test_los_campos_propios_de_la_tabla_junto_a_los_del_usuario(self):
        for campos, esperados in casos(RESULTADO_LOTE):
            with self.subTest("transformartabla", campos=campos):
                entrada = capa("None", "tabla", ["id", "lat", "lon", *campos],
                               ["P1", "-33.45", "-70.66", *["x"] * len(campos)])
                salida = processing.run("kestrova:transformartabla", {
                    "INPUT": entrada, "SENTIDO": 2, "DESTINO": 0, "ENTRADA": 1, "OUTPUT": "memory:",
                    "RECHAZADOS": "memory:",
                })["OUTPUT"]
                nombres = dict(zip(RESULTADO_LOTE, salida.fields().names()[3 + len(campos):]))
                self.assertEqual({k: nombres[k] for k in esperados}, esperados)
                self.assertEqual(salida.featureCount(), 1)

    def test_el_rechazo_de_un_sistema(self):
        punto = QgsGeometry.fromPointXY(QgsPointXY(-70.6, -33.45))
        for caso in REGLAS["sistemas"]:
            with self.subTest(**caso):
                uri = f"Point?crs=EPSG:{caso['crs']}" if caso["crs"] is not None else "Point"
                entrada = capa(uri, "ajena", ["rol"], ["1"], punto)
                if caso["crs"] is None:
                    entrada.setCrs(QgsCoordinateReferenceSystem())
                with self.assertRaises(QgsProcessingException) as error:
                    processing.run("kestrova:transformarcapa", {
                        "INPUT": entrada, "SENTIDO": ("sirgas-psad56", "sirgas-sad69", "psad56-sirgas",
                                                      "sad69-sirgas").index(caso["sentido"]),
                        "DESTINO": 0, "OUTPUT": "memory:", "RECHAZADOS": "memory:",
                    })
                self.assertIn("la capa «ajena»" + caso["motivo"], str(error.exception))


if __name__ == "__main__":
    unittest.main()
