"""El complemento: registra el proveedor "Kestrova" en Processing.

Si el módulo de Python kestrova no se puede importar, el complemento toma el
camino de las rejillas que trae (modulo.py, rejillas.py) y lo dice en el
registro de QGIS; si tampoco las tiene, lo dice en la barra de mensajes y en
el registro y no registra algoritmos. Nunca deja que un error impida cargar
QGIS.
"""

import traceback

from qgis.core import Qgis, QgsApplication, QgsMessageLog

ETIQUETA = "Kestrova"


def _registrar(texto, nivel):
    QgsMessageLog.logMessage(texto, ETIQUETA, nivel)


def modulo_kestrova():
    """El módulo kestrova y None, o None y por qué no se puede usar."""
    try:
        import kestrova
    except Exception as error:  # noqa: BLE001 (any failure to import is reported, never raised)
        return None, (
            f"no se puede importar el módulo de Python «kestrova» ({type(error).__name__}: {error}): "
            "instale el paquete de Kestrova, o ponga el directorio del módulo en PYTHONPATH antes de abrir QGIS. "
            "Los algoritmos de Kestrova no están disponibles."
        )
    if not hasattr(kestrova._kestrova, "TransformadorGeometrias"):
        return None, (
            f"el módulo «kestrova» de {getattr(kestrova, '__file__', '?')} se construyó sin la herramienta de "
            "capas: instale el paquete completo de Kestrova. Los algoritmos de Kestrova no están disponibles."
        )
    return kestrova, None


class ComplementoKestrova:
    def __init__(self, iface):
        self.iface = iface
        self.proveedor = None
        self.motivo = None

    def initProcessing(self):  # noqa: N802
        if self.proveedor is not None or self.motivo is not None:
            return
        try:
            from . import modulo

            if modulo.kestrova is None:
                self.motivo = modulo.MOTIVO
                _registrar(self.motivo, Qgis.Critical)
                return
            if modulo.CAMINO == "rejillas":
                _registrar(f"{modulo.MOTIVO} {modulo.kestrova.CAMINO}.", Qgis.Info)
            from .proveedor import ProveedorKestrova

            self.proveedor = ProveedorKestrova()
            QgsApplication.processingRegistry().addProvider(self.proveedor)
        except Exception:  # noqa: BLE001
            self.proveedor = None
            self.motivo = "no se pudo registrar el proveedor de Processing:\n" + traceback.format_exc()
            _registrar(self.motivo, Qgis.Critical)

    def initGui(self):  # noqa: N802
        self.initProcessing()
        if self.motivo is not None and self.iface is not None:
            try:
                self.iface.messageBar().pushMessage(ETIQUETA, self.motivo.splitlines()[0], Qgis.Critical, 0)
            except Exception:  # noqa: BLE001
                _registrar(traceback.format_exc(), Qgis.Warning)

    def unload(self):
        if self.proveedor is not None:
            try:
                QgsApplication.processingRegistry().removeProvider(self.proveedor)
            except Exception:  # noqa: BLE001
                _registrar(traceback.format_exc(), Qgis.Warning)
            self.proveedor = None
