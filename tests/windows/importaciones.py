#!/usr/bin/python3
"""Each Windows program runs alone: it imports only DLLs that every Windows has
(no libstdc++, libgcc or winpthread beside it).

    importaciones.py OBJDUMP PROGRAMA.exe...
"""
import subprocess
import sys

DEL_SISTEMA = {"kernel32.dll", "msvcrt.dll", "shell32.dll", "user32.dll", "gdi32.dll", "comctl32.dll",
               "advapi32.dll", "ole32.dll"}


def main():
    objdump, programas = sys.argv[1], sys.argv[2:]
    fallos = 0
    for programa in programas:
        volcado = subprocess.run([objdump, "-p", programa], capture_output=True, text=True, check=True).stdout
        dlls = [linea.split(":", 1)[1].strip() for linea in volcado.splitlines() if "DLL Name:" in linea]
        ajenas = [d for d in dlls if d.lower() not in DEL_SISTEMA]
        print(f"{programa}: {', '.join(dlls)}")
        if ajenas:
            print(f"  FALLA: importa {', '.join(ajenas)}, que no trae Windows")
            fallos += 1
    return 1 if fallos else 0


if __name__ == "__main__":
    sys.exit(main())
