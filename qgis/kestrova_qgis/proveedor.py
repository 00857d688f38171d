"""El proveedor de Processing "Kestrova" y sus tres algoritmos."""

from qgis.core import QgsProcessingProvider

from .bandas import BandasTraslacion
from .capa import TransformarCapa
from .tabla import TransformarTabla


class ProveedorKestrova(QgsProcessingProvider):
    def id(self):
        return "kestrova"

    def name(self):
        return "Kestrova"

    def longName(self):
        from .modulo import kestrova

        return f"Kestrova {kestrova.__version__}"

    def loadAlgorithms(self):  # noqa: N802
        for algoritmo in (TransformarCapa(), TransformarTabla(), BandasTraslacion()):
            self.addAlgorithm(algoritmo)
