"""El camino de los algoritmos, elegido una vez al cargarlos: el módulo de
Python kestrova, o, donde no se puede importar (QGIS en Windows o macOS) o
KESTROVA_QGIS_SIN_MODULO=1 lo pide, su suplente sobre las rejillas que trae el
complemento (rejillas.py).

kestrova: el módulo o el suplente (None si no hay ninguno); CAMINO: "modulo",
"rejillas" o None; MOTIVO: por qué no se usa el módulo (None si se usa)."""

import os

from .complemento import modulo_kestrova


def _elegir():
    if os.environ.get("KESTROVA_QGIS_SIN_MODULO") == "1":
        motivo = "KESTROVA_QGIS_SIN_MODULO=1 pide no usar el módulo de Python «kestrova»."
    else:
        modulo, motivo = modulo_kestrova()
        if modulo is not None:
            return modulo, "modulo", None
        motivo = motivo.removesuffix(" Los algoritmos de Kestrova no están disponibles.")
    from .rejillas import suplente

    modulo, sin_rejillas = suplente()
    if modulo is None:
        return None, None, f"{motivo} {sin_rejillas}"
    return modulo, "rejillas", motivo


kestrova, CAMINO, MOTIVO = _elegir()
