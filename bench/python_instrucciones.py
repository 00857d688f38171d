#!/usr/bin/python3
"""The table of bench/python_instrucciones.sh, from the callgrind profiles it
wrote.

    python_instrucciones.py CARPETA PUNTOS NOMBRE_A [NOMBRE_B]

Each part is the instructions of the calls into its functions from outside
them (whatever the compiler inlined counts in its caller): the module's call
(the function of the form, from the arrays' checks to the dict of results),
the loop over the elements within it (TransformarColumnas: the parts, the
road of every element and its results written into the arrays), the road
within the loop (CaminoPunto::Transformar) and the core within the road
(the prepared transformation, and the grid inverse of UTM input). Every
figure is the run on PUNTOS points less the run on none, divided by PUNTOS.
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from instrucciones import leer_perfil  # noqa: E402

FORMAS = [
    ("gd", "transformar_gd", r"\(anonymous namespace\)::TransformarGd\("),
    ("gms", "transformar_gms", r"\(anonymous namespace\)::TransformarGms\("),
    ("utm", "transformar_utm", r"\(anonymous namespace\)::TransformarUtmPy\("),
]
# The loop over the elements: the first of these that the profile names, from
# the innermost (the loop of one part, TransformarParte) to the builds before
# it (the function of a thread, or TransformarColumnas where the compiler kept
# it out of line).
BUCLES = [
    [r"(void )?kestrova::\(anonymous namespace\)::TransformarParte<"],
    [r"kestrova::\(anonymous namespace\)::EnPartes<.*::\{lambda"],
    [r"kestrova::TransformarColumnas\("],
]
# The road: its entries out of line. Where its accept path is inline in the
# loop (a point kept from element to element), the profile names no call of
# it, and the road counts with the writing.
CAMINO = [r"kestrova::CaminoPunto::Transformar\(kestrova::PuntoLeido const&",
          r"kestrova::CaminoPunto::TransformarEnGuardado\("]
NUCLEO = [r"kestrova::TransformacionPreparada::", r"kestrova::InversaUtm", r"kestrova::ProyeccionUtmExacta"]


def entradas(llamadas, patrones):
    """The instructions of every call into the functions of `patrones` from a function outside them."""
    cache = {}

    def dentro(funcion):
        if funcion not in cache:
            cache[funcion] = any(re.match(p, funcion) for p in patrones)
        return cache[funcion]

    return sum(coste for (quien, a_quien), coste in llamadas.items() if dentro(a_quien) and not dentro(quien))


def partes(ruta, llamada):
    _, llamadas, _ = leer_perfil(ruta)
    return {
        "llamada": entradas(llamadas, [llamada]),
        "bucle": next((c for c in (entradas(llamadas, b) for b in BUCLES) if c), 0),
        "camino": entradas(llamadas, CAMINO),
        "núcleo": entradas(llamadas, NUCLEO),
    }


def por_punto(carpeta, k, forma, llamada, n):
    con = partes(f"{carpeta}/cg-python-{k}-{forma}.out", llamada)
    sin = partes(f"{carpeta}/cg-python-{k}-{forma}-vacio.out", llamada)
    if not con["llamada"]:
        sys.exit("el perfil no nombra las funciones del módulo (una compilación Release se despoja de sus "
                 "símbolos): use git:REVISIÓN, que compila el módulo sin despojarlo")
    return {parte: (con[parte] - sin[parte]) / n for parte in con}


def sobre(valor, nucleo):
    return f"{valor:7,.0f} ({100.0 * (valor - nucleo) / nucleo:+5.1f} %)"


def main():
    carpeta, n = sys.argv[1], int(sys.argv[2])
    nombres = sys.argv[3:]
    print(f"instrucciones por punto ({n} puntos, un hilo); entre paréntesis, lo que añaden sobre el núcleo")
    for forma, funcion, llamada in FORMAS:
        print(f"\n{funcion}")
        cifras = [por_punto(carpeta, k, forma, llamada, n) for k in range(len(nombres))]
        ancho = max(len(nombre) for nombre in nombres)
        print(f"  {'':<{ancho}}  {'llamada':>17}  {'bucle':>17}  {'camino':>17}  {'núcleo':>7}")
        for nombre, c in zip(nombres, cifras):
            nucleo = c["núcleo"]
            camino = sobre(c["camino"], nucleo) if c["camino"] >= nucleo else f"{'en el bucle':>17}"
            print(f"  {nombre:<{ancho}}  {sobre(c['llamada'], nucleo)}  {sobre(c['bucle'], nucleo)}  "
                  f"{camino}  {nucleo:7,.0f}")
        for nombre, c in zip(nombres, cifras):
            if c["camino"] >= c["núcleo"]:
                partes_bucle = (f"escritura {c['bucle'] - c['camino']:,.0f}, "
                                f"camino {c['camino'] - c['núcleo']:,.0f}")
            else:
                partes_bucle = f"escritura y camino {c['bucle'] - c['núcleo']:,.0f}"
            print(f"  {nombre:<{ancho}}  arreglos {c['llamada'] - c['bucle']:,.0f}, {partes_bucle}, "
                  f"núcleo {c['núcleo']:,.0f}")


if __name__ == "__main__":
    main()
