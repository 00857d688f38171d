"""The module as `cmake --install` lays it out: importable from the installed
directory alone, with its type stubs and the marker of a typed package."""

import os
import subprocess
import sys
import unittest

DIRECTORIO = os.environ.get("KESTROVA_PYTHON_INSTALADO", "")


class Instalado(unittest.TestCase):
    def test_importa_desde_el_arbol_instalado(self):
        self.assertTrue(os.path.isdir(os.path.join(DIRECTORIO, "kestrova")), DIRECTORIO)
        for archivo in ("__init__.py", "capas.py", "dask.py", "_kestrova.pyi", "py.typed"):
            self.assertTrue(os.path.isfile(os.path.join(DIRECTORIO, "kestrova", archivo)), archivo)
        programa = (
            "import kestrova, numpy as np\n"
            "r = kestrova.transformar_gms('sirgas-psad56', [33], [27], [0], [70], [40], [0])\n"
            "print(kestrova.__file__)\n"
            "print(f\"{r['latitud'][0]:.9f} {r['longitud'][0]:.9f} {r['zona'][0]} \"\n"
            "      f\"{r['norte'][0]:.3f} {r['este'][0]:.3f}\")\n"
        )
        # Only the installed directory on the path, the build tree's left out.
        entorno = {k: v for k, v in os.environ.items() if k != "PYTHONPATH"}
        entorno["PYTHONPATH"] = DIRECTORIO
        salida = subprocess.run(
            [sys.executable, "-c", programa], env=entorno, capture_output=True, text=True, check=True
        ).stdout.splitlines()
        self.assertTrue(os.path.realpath(salida[0]).startswith(os.path.realpath(DIRECTORIO)), salida[0])
        # The batch tool's own example: kestrova-lote --csv 0 on "33 27 0 70 40 0".
        self.assertEqual(salida[1], "-33.446148626 -70.664548462 19 6297955.349 345276.760")


if __name__ == "__main__":
    unittest.main()
