#!/usr/bin/python3
"""The installer in a fresh Wine prefix: /S installs every file of the build
under Program Files\\Kestrova with the build's bytes (SHA-256), the Start Menu
shortcut for all users and the uninstaller's entry in Add/Remove Programs;
the installed batch tool runs; /S uninstalls and leaves nothing behind.

    instalador.py WINE INSTALADOR.exe instalados.txt PREFIJO
"""
import hashlib
import os
import shutil
import subprocess
import sys

CLAVE = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kestrova"


def suma(ruta):
    with open(ruta, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def main():
    wine, instalador, lista, prefijo = sys.argv[1:5]
    servidor = os.path.join(os.path.dirname(wine), "wineserver")
    entorno = dict(os.environ, WINEPREFIX=prefijo, WINEDEBUG="-all", LC_ALL="C.UTF-8")
    entorno.pop("DISPLAY", None)

    def wine_(*argumentos, **opciones):
        return subprocess.run([wine, *argumentos], env=entorno, capture_output=True, timeout=600, **opciones)

    def esperar():
        subprocess.run([servidor, "-w"], env=entorno, timeout=600)

    shutil.rmtree(prefijo, ignore_errors=True)
    wine_("wineboot", "--init")
    esperar()
    carpeta = os.path.join(prefijo, "drive_c", "Program Files", "Kestrova")
    menu = os.path.join(prefijo, "drive_c", "ProgramData", "Microsoft", "Windows", "Start Menu", "Programs",
                        "Kestrova.lnk")
    fallos = []
    with open(lista, encoding="utf-8") as f:
        instalados = [linea.rstrip("\n").split("\t") for linea in f if linea.strip()]

    corrida = wine_(instalador, "/S")
    esperar()
    if corrida.returncode != 0:
        fallos.append(f"el instalador terminó con {corrida.returncode}")
    for origen, destino in instalados:
        ruta = os.path.join(carpeta, *destino.split("/"))
        if not os.path.isfile(ruta):
            fallos.append(f"no se instaló {destino}")
        elif suma(ruta) != suma(origen):
            fallos.append(f"{destino} no es el de la compilación (SHA-256)")
    esperados = {d for _, d in instalados} | {"desinstalar.exe"}
    for raiz, _, archivos in os.walk(carpeta):
        for archivo in archivos:
            relativo = os.path.relpath(os.path.join(raiz, archivo), carpeta).replace(os.sep, "/")
            if relativo not in esperados:
                fallos.append(f"se instaló {relativo}, que no es de la compilación")
    if not os.path.isfile(menu):
        fallos.append("no hay acceso directo en el menú Inicio de todos los usuarios")
    registro = wine_("reg", "query", CLAVE).stdout.decode("utf-8", "replace")
    for valor in ("DisplayName", "UninstallString", "QuietUninstallString", "DisplayVersion", "Publisher"):
        if valor not in registro:
            fallos.append(f"Agregar o quitar programas no tiene {valor}: {registro.strip()}")
    # The installed batch tool, from its installed place.
    lote = wine_(os.path.join(carpeta, "kestrova-lote.exe"), "0", input=b"V 33 27 0 70 40 0\n")
    if lote.stdout != "V\t33° 26' 46.14\t70° 39' 52.37\t19\t6,297,955.\t345,277.\t +/-  5.0 m.\n".encode():
        fallos.append(f"el kestrova-lote.exe instalado da {lote.stdout!r} {lote.stderr!r}")

    corrida = wine_(os.path.join(carpeta, "desinstalar.exe"), "/S")
    esperar()
    if os.path.exists(carpeta):
        quedan = [os.path.relpath(os.path.join(r, a), carpeta) for r, _, aa in os.walk(carpeta) for a in aa]
        fallos.append(f"la desinstalación deja {carpeta}: {quedan}")
    if os.path.exists(menu):
        fallos.append("la desinstalación deja el acceso directo")
    if wine_("reg", "query", CLAVE).returncode == 0:
        fallos.append("la desinstalación deja la entrada de Agregar o quitar programas")

    for fallo in fallos:
        print("FALLA " + fallo)
    print(f"{len(instalados)} archivos instalados y desinstalados: {len(fallos)} fallos")
    return 1 if fallos else 0


if __name__ == "__main__":
    sys.exit(main())
