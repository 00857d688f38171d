#!/usr/bin/python3
"""A driver of a window (guion-ventana.exe under Wine, or the desktop window's
kestrova_guion_ventana) given a script of keys under a regional setting
prints what the desktop window printed for the same keys:

    comparar_guion.py PROGRAMA GUION ESPERADO REGIONAL

Exit status 1, with a diff, when it differs."""
import difflib
import os
import subprocess
import sys


def main():
    programa, guion, esperado, regional = sys.argv[1:5]
    variables = {k: v for k, v in os.environ.items() if not k.startswith("LC_") and not k.startswith("LANG")}
    variables["LC_ALL"] = regional
    with open(guion, "rb") as entrada:
        corrida = subprocess.run([programa], stdin=entrada, capture_output=True, env=variables, timeout=300)
    with open(esperado, "rb") as f:
        esperada = f.read()
    if corrida.returncode != 0 or corrida.stdout != esperada:
        print(f"{programa} bajo {regional}: estado {corrida.returncode}")
        print(corrida.stderr.decode("utf-8", "replace"))
        for linea in difflib.unified_diff(esperada.decode("utf-8").splitlines(), corrida.stdout.decode("utf-8", "replace").splitlines(),
                                          "esperado", "obtenido", lineterm=""):
            print(linea)
        return 1
    lineas = esperada.count(b"\n")
    print(f"{programa} bajo {regional}: {lineas} líneas como la ventana de escritorio")
    return 0


if __name__ == "__main__":
    sys.exit(main())
