"""The README's qgis_process commands, run as written on the installed
plugin and module (cmake --install into the build tree), on a layer across a
band limit and a table with a bad row, their layer against kestrova-capa's;
and the plugin from its zip, as QGIS installs one, on both of its roads.

The environment also names KESTROVA_PLUGINS_INSTALADOS and
KESTROVA_PYTHON_INSTALADO, README, the file whose commands are run, and
KESTROVA_ZIP, the plugin's zip."""

import os
import re
import shlex
import subprocess
import tempfile
import unittest
import zipfile

import apoyo_qgis as apoyo
from osgeo import ogr

from apoyo_qgis import CAPAS


def ordenes_readme():
    with open(os.environ["README"], encoding="utf-8") as readme:
        texto = readme.read()
    for bloque in re.findall(r"```sh\n(.*?)```", texto, re.S):
        if "qgis_process.bin plugins enable kestrova_qgis" in bloque:
            return [linea for linea in bloque.splitlines() if linea.startswith("qgis_process.bin ")]
    raise AssertionError("el README no tiene los ejemplos de qgis_process")


class QgisProcessTest(unittest.TestCase):
    def test_los_ejemplos_del_readme(self):
        ordenes = ordenes_readme()
        self.assertGreaterEqual(len(ordenes), 4)
        with tempfile.TemporaryDirectory() as directorio:
            apoyo.escribir_capas(os.path.join(directorio, "predios.gpkg"), 24879,
                                 {"predios": CAPAS["poligonos"]})
            with open(os.path.join(directorio, "vertices.csv"), "w", encoding="utf-8") as tabla:
                tabla.write("Vértice,Huso,Norte,Este\nPT-1,19,6304871.220,343118.040\nPT-2,19,norte,345093.459\n")
            entorno = dict(os.environ)
            entorno.update({
                # Debian's python3 first, as the README says.
                "PATH": "/usr/bin:" + os.environ.get("PATH", ""),
                "QT_QPA_PLATFORM": "offscreen",
                "QGIS_PLUGINPATH": os.environ["KESTROVA_PLUGINS_INSTALADOS"],
                "PYTHONPATH": os.environ["KESTROVA_PYTHON_INSTALADO"],
                # A profile of its own: the plugin is enabled there, not in the user's.
                "QGIS_CUSTOM_CONFIG_PATH": os.path.join(directorio, "perfil"),
                "XDG_RUNTIME_DIR": directorio,
            })
            for orden in ordenes:
                with self.subTest(orden=orden):
                    corrida = subprocess.run(shlex.split(orden), cwd=directorio, env=entorno, capture_output=True,
                                             text=True, timeout=120, check=False)
                    self.assertEqual(corrida.returncode, 0, corrida.stdout + corrida.stderr)
                    if " run " in orden:
                        self.assertNotIn("Traceback", corrida.stderr)

            capa = apoyo.kestrova_capa("2", os.path.join(directorio, "predios.gpkg"),
                                       os.path.join(directorio, "capa.gpkg"))
            self.assertEqual(capa.returncode, 0, capa.stderr)
            esperadas = apoyo.leer_capa(os.path.join(directorio, "capa.gpkg"))
            obtenidas = apoyo.leer_capa(os.path.join(directorio, "predios-sirgas.gpkg"))
            self.assertEqual(obtenidas[1], esperadas[1])
            apoyo.comparar_capas(self, obtenidas[0], esperadas[0], esperadas[1], "predios", desde_utm=True)
            # The layer straddles the limit of 26 degrees south.
            self.assertIn("1,2", [e[1] for e in esperadas[0].values()])

            # A layer lives as long as its dataset.
            datos = {nombre: ogr.Open(os.path.join(directorio, nombre))
                     for nombre in ("vertices-sirgas.gpkg", "vertices-rechazados.gpkg", "bandas.gpkg")}
            self.assertEqual(datos["bandas.gpkg"].GetLayer(0).GetFeatureCount(), 4)
            puntos = datos["vertices-sirgas.gpkg"].GetLayer(0)
            self.assertEqual([(f.GetField("Vértice"), f.GetField("zona")) for f in puntos], [("PT-1", 19)])
            self.assertEqual(puntos.GetSpatialRef().GetAuthorityCode(None), "5361")
            rechazadas = datos["vertices-rechazados.gpkg"].GetLayer(0)
            self.assertEqual([f.GetField("Vértice") for f in rechazadas], ["PT-2"])
    def test_el_zip_se_instala_como_complemento(self):
        # As "Instalar a partir de ZIP" does: the zip's folder into a plugins
        # directory of the profile.
        with tempfile.TemporaryDirectory() as directorio:
            complementos = os.path.join(directorio, "complementos")
            with zipfile.ZipFile(os.environ["KESTROVA_ZIP"]) as archivo:
                self.assertTrue(all(n.startswith("kestrova_qgis/") for n in archivo.namelist()))
                archivo.extractall(complementos)
            entorno = dict(os.environ, PATH="/usr/bin:" + os.environ.get("PATH", ""), QT_QPA_PLATFORM="offscreen",
                           QGIS_PLUGINPATH=complementos, QGIS_CUSTOM_CONFIG_PATH=os.path.join(directorio, "perfil"),
                           XDG_RUNTIME_DIR=directorio)
            for orden in (["plugins", "enable", "kestrova_qgis"], ["help", "kestrova:transformartabla"]):
                corrida = subprocess.run(["qgis_process.bin", *orden], env=entorno, capture_output=True, text=True,
                                         timeout=120, check=False)
                self.assertEqual(corrida.returncode, 0, corrida.stdout + corrida.stderr)
            self.assertIn("Transformar tabla de puntos", corrida.stdout)
            self.assertIn("CAMPO_NORTE", corrida.stdout)


if __name__ == "__main__":
    unittest.main()
