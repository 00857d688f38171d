"""The error of the grids against the road, by node spacing.

For each spacing, writes the grid of every direction with kestrova-rejilla,
applies it with PROJ (pyproj, +proj=hgridshift) to random points of every band
and compares with the road (the Python module, the numbers of
kestrova-lote --entrada gd): the largest distance on the ground, in mm.

    rejilla_error.py PROGRAMA DIRECTORIO PASO...
"""
import math
import os
import subprocess
import sys

import numpy as np

programa, directorio, pasos = sys.argv[1], sys.argv[2], [float(p) for p in sys.argv[3:]]
os.makedirs(directorio, exist_ok=True)
os.environ["PROJ_DATA"] = directorio + os.pathsep + os.environ.get("PROJ_DATA", "/usr/share/proj")
import kestrova  # noqa: E402
import pyproj  # noqa: E402

pyproj.network.set_network_enabled(False)
SENTIDOS = ["sirgas-psad56", "sirgas-sad69", "psad56-sirgas", "sad69-sirgas"]
azar = np.random.default_rng(20261220)
N = 100000


def distancia_mm(lat, lon, lat2, lon2):
    return np.hypot((lat2 - lat) * 111320.0, (lon2 - lon) * 111320.0 * np.cos(np.radians(lat))) * 1000.0


print("paso (min)  error mayor (mm) por sentido: " + ", ".join(SENTIDOS))
for paso in pasos:
    errores = []
    for sentido in SENTIDOS:
        ruta = os.path.join(directorio, f"error_{sentido}_{paso:g}.tif")
        subprocess.run([programa, "--sobrescribir", "--paso", f"{paso:g}", sentido, ruta], check=True)
        sur = 49.0 if "psad56" in sentido else 56.0
        lat = -azar.uniform(17.0, sur, N)
        lon = -azar.uniform(66.0, 75.999999, N)
        camino = kestrova.transformar_gd(sentido, lat, lon, hilos=1)
        trans = pyproj.Transformer.from_pipeline(f"+proj=hgridshift +grids={ruta}")
        x, y = trans.transform(lon, lat)
        error = distancia_mm(camino["latitud"], camino["longitud"], y, x)
        errores.append(np.nanmax(error))
        os.remove(ruta)
    print(f"{paso:10g}  " + "  ".join(f"{e:8.4f}" for e in errores))
