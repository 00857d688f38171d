"""The plugin without the module kestrova: it loads, registers no
algorithm, and says why in QGIS's log and message bar, with no traceback."""

import sys
import unittest

# The module cannot be imported, whatever is installed.
sys.modules["kestrova"] = None

import apoyo_qgis  # noqa: E402,F401  (QGIS, or the test is skipped)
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


class SinModuloTest(unittest.TestCase):
    def test_lo_dice_sin_fallar(self):
        app = QgsApplication([], False)
        app.initQgis()
        registro = []
        QgsApplication.messageLog().messageReceived.connect(lambda texto, etiqueta, nivel: registro.append(
            (texto, etiqueta, nivel)))
        sys.path[:0] = [d for d in __import__("os").environ.get("QGIS_PLUGINPATH", "").split(":") if d]
        import kestrova_qgis

        interfaz = Interfaz()
        complemento = kestrova_qgis.classFactory(interfaz)
        complemento.initGui()
        self.assertIsNone(complemento.proveedor)
        self.assertIsNone(QgsApplication.processingRegistry().providerById("kestrova"))
        [(titulo, texto, nivel)] = interfaz.barra.mensajes
        self.assertEqual((titulo, nivel), ("Kestrova", Qgis.Critical))
        self.assertIn("no se puede importar el módulo de Python «kestrova»", texto)
        self.assertTrue(any("«kestrova»" in t and e == "Kestrova" and n == Qgis.Critical for t, e, n in registro))
        self.assertFalse(any("Traceback" in t for t, _, _ in registro))
        complemento.unload()


if __name__ == "__main__":
    unittest.main()
