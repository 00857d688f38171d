"""The plugin without the module kestrova: with the grids of its zip it
registers its grids' road (the layer and the bands, not the table) and says so
in QGIS's log; with neither module nor grids it loads, registers no
algorithm, and says why in QGIS's log and message bar, with no traceback; a
grid QGIS cannot apply stops a run before anything is written.

Each case runs in a process of its own (this file with the case's name), as
QGIS loads a plugin once a process."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

# The module cannot be imported, whatever is installed.
sys.modules["kestrova"] = None

import apoyo_qgis  # noqa: E402  (QGIS, or the test is skipped)
from qgis.core import Qgis, QgsApplication  # noqa: E402


class BarraMensajes:
    def __init__(self):
        self.mensajes = []

    def pushMessage(self, titulo, texto, nivel, duracion):  # noqa: N802
        self.mensajes.append((titulo, texto, nivel))


class Interfaz:
    def __init__(self):
        self.barra = BarraMensajes()

    def messageBar(self):  # noqa: N802
        return self.barra


def cargar(directorios):
    """QGIS, and the plugin from `directorios` started as QGIS starts it:
    (plugin, interface, log)."""
    app = QgsApplication([], False)
    app.initQgis()
    registro = []
    QgsApplication.messageLog().messageReceived.connect(lambda texto, etiqueta, nivel: registro.append(
        (texto, etiqueta, nivel)))
    sys.path[:0] = directorios
    import kestrova_qgis

    interfaz = Interfaz()
    complemento = kestrova_qgis.classFactory(interfaz)
    complemento.initGui()
    return app, complemento, interfaz, registro


def caso_con_rejillas():
    app, complemento, interfaz, registro = cargar(
        [d for d in os.environ.get("QGIS_PLUGINPATH", "").split(os.pathsep) if d])
    proveedor = QgsApplication.processingRegistry().providerById("kestrova")
    assert proveedor is not None and complemento.motivo is None, complemento.motivo
    nombres = sorted(a.name() for a in proveedor.algorithms())
    assert nombres == ["bandas", "transformarcapa", "transformartabla"], nombres
    assert interfaz.barra.mensajes == [], interfaz.barra.mensajes
    [(texto, nivel)] = [(t, n) for t, e, n in registro if e == "Kestrova"]
    assert nivel == Qgis.Info and "no se puede importar el módulo de Python «kestrova»" in texto, texto
    assert "camino de las rejillas" in texto, texto
    complemento.unload()
    del app


def copiar_complemento(destino, **opciones):
    """The built plugin's folder (the one in QGIS_PLUGINPATH) copied into
    `destino`, with shutil.copytree's `opciones`."""
    origen = next(os.path.join(d, "kestrova_qgis") for d in os.environ["QGIS_PLUGINPATH"].split(os.pathsep)
                  if os.path.isdir(os.path.join(d, "kestrova_qgis")))
    shutil.copytree(origen, os.path.join(destino, "kestrova_qgis"), **opciones)


def caso_sin_rejillas():
    with tempfile.TemporaryDirectory() as directorio:
        # The plugin's Python files alone, as a copy of its folder without
        # its grids and band table would hold.
        copiar_complemento(directorio, ignore=shutil.ignore_patterns("rejillas", "tabla_bandas.json"))
        app, complemento, interfaz, registro = cargar([directorio])
        assert complemento.proveedor is None
        assert QgsApplication.processingRegistry().providerById("kestrova") is None
        [(titulo, texto, nivel)] = interfaz.barra.mensajes
        assert (titulo, nivel) == ("Kestrova", Qgis.Critical), (titulo, nivel)
        assert "no se puede importar el módulo de Python «kestrova»" in texto, texto
        assert "rejillas" in texto and "tabla_bandas.json" in texto and texto.endswith("no están disponibles."), texto
        assert texto.count("no están disponibles") == 1, texto
        assert any("«kestrova»" in t and e == "Kestrova" and n == Qgis.Critical for t, e, n in registro)
        assert not any("Traceback" in t for t, _, _ in registro)
        complemento.unload()
        del app


def caso_rejilla_rota():
    # A grid QGIS cannot open: QGIS would take an operation of its own for
    # the whole layer, fallback off or not; the run stops first.
    with tempfile.TemporaryDirectory() as directorio:
        copiar_complemento(os.path.join(directorio, "complementos"))
        with open(os.path.join(directorio, "complementos", "kestrova_qgis", "rejillas", "kestrova_psad56_sirgas.tif"),
                  "wb") as rejilla:
            rejilla.write(b"II*\0 no es una rejilla")
        os.environ["QGIS_PLUGINPATH"] = os.path.join(directorio, "complementos")
        apoyo_qgis.iniciar_qgis()
        import processing
        from qgis.core import QgsProcessingException

        entrada = os.path.join(directorio, "predios.gpkg")
        apoyo_qgis.escribir_capas(entrada, 4248, {"predios": apoyo_qgis.CAPAS["puntos"]})
        salida = os.path.join(directorio, "salida.gpkg")
        try:
            processing.run("kestrova:transformarcapa", {"INPUT": entrada, "SENTIDO": 2, "DESTINO": 0,
                                                        "OUTPUT": salida, "RECHAZADOS": "memory:"})
        except QgsProcessingException as error:
            texto = str(error)
        else:
            raise AssertionError("la capa se transformó con una rejilla rota")
        assert "no aplica la rejilla" in texto and "kestrova_psad56_sirgas.tif" in texto, texto
        assert texto.endswith("no se escribió nada"), texto
        assert not os.path.exists(salida)


class SinModuloTest(unittest.TestCase):
    def correr(self, caso):
        corrida = subprocess.run([sys.executable, __file__, caso], capture_output=True, text=True, timeout=120,
                                 check=False)
        self.assertEqual(corrida.returncode, 0, corrida.stdout + corrida.stderr)

    def test_con_las_rejillas_toma_su_camino(self):
        self.correr("caso_con_rejillas")

    def test_sin_modulo_ni_rejillas_lo_dice_sin_fallar(self):
        self.correr("caso_sin_rejillas")

    def test_una_rejilla_que_qgis_no_aplica_detiene_la_ejecucion(self):
        self.correr("caso_rejilla_rota")


if __name__ == "__main__":
    if len(sys.argv) == 2 and sys.argv[1].startswith("caso_"):
        globals()[sys.argv[1]]()
    else:
        unittest.main()
