"""The calls that bench/python_instrucciones.sh counts under callgrind: one
function of the module on the committed lines of bench/lineas/ (5000 of each
form, band 2 of SIRGAS to PSAD-56, zone 19), repeated to PUNTOS points, on
one thread.

    PYTHONPATH=BUILD/python python3 bench/python_instrucciones_banco.py FORMA PUNTOS

FORMA is gd (transformar_gd), gms (transformar_gms) or utm (transformar_utm).
The arrays are read and built before the call, so that the profile's
function of the call holds the module's work alone.
"""

import os
import sys

import numpy as np

import kestrova

LINEAS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "lineas")
ARCHIVOS = {"gd": "gd.txt", "gms": "seis.txt", "utm": "utm.txt"}


def columnas(forma, puntos):
    with open(os.path.join(LINEAS, ARCHIVOS[forma]), encoding="ascii") as f:
        filas = [[float(campo) for campo in linea.split()] for linea in f if linea.strip()]
    tabla = np.array(filas, dtype=np.float64)
    veces = -(-puntos // len(tabla))
    tabla = np.tile(tabla, (veces, 1))[:puntos]
    return [np.ascontiguousarray(tabla[:, c]) for c in range(tabla.shape[1])]


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ARCHIVOS:
        sys.exit(__doc__)
    forma, puntos = sys.argv[1], int(sys.argv[2])
    arreglos = columnas(forma, puntos)
    funcion = {"gd": kestrova.transformar_gd, "gms": kestrova.transformar_gms, "utm": kestrova.transformar_utm}[forma]
    resultado = funcion("sirgas-psad56", *arreglos, hilos=1)
    # Every point of the lines is transformed: a count of refusals would
    # have measured another road.
    assert int(np.count_nonzero(resultado["estado"] == kestrova.TRANSFORMADO)) == puntos, forma


if __name__ == "__main__":
    main()
