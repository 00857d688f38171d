#!/usr/bin/python3
"""The end-to-end cases of kestrova-capa and kestrova-rejilla, read from YAML
files and run one by one.

    casos_programas.py --programa NOMBRE=RUTA... --version V --directorio DIR [-k TEXTO] CASOS.yaml...

Each case is a mapping under `casos:`; it runs one program in a directory of
its own under LC_ALL=C.UTF-8 and compares what it gives. Keys (all but
`nombre`, `programa` and `orden` optional):

  nombre        what the case shows; unique
  programa      the NOMBRE of a --programa
  orden         its arguments
  archivos      {NOMBRE: TEXTO}: files written in the directory first
  interrumpir   {senal: "SIGTERM", tras: SECONDS}: the signal sent that long
                after the start; `senal` (below) is then the signal it must end by
  estado        the exit status it must give; or `senal`, the signal's name
  salida        standard output, exactly; `salida_empieza`, a prefix of it
  errores       standard error, exactly; `errores_dicen`, a list of texts it
                must contain, and `errores_no_dicen`, texts it must not
  archivos_despues  the names of every file in the directory after the run
  despues       {NOMBRE: TEXTO}: files as they must be after the run
  capas         {ARCHIVO: {capa: NOMBRE, campos: [...], entidades: [{CAMPO: VALOR}]}}:
                the vector layer of a file written, read by GDAL (the first
                layer when `capa` is not given): its field names, in order, and
                those fields of each feature (a value given as a string
                compares with the field read as a string)
  rejillas      {ARCHIVO: {controlador: NOMBRE, subconjuntos: N}}: a raster
                written, read by GDAL: its driver and its count of subdataset
                entries (name and description count two)

TEXTO is a string (its UTF-8 bytes) or a list of lines, each followed by
"\\n"; "{version}" in an expected output stands for Kestrova's version. A failing case is named with what differs; the exit status is 1 when
any failed.
"""

import argparse
import difflib
import os
import shutil
import signal
import subprocess
import sys
import time

import yaml


class Fallo(Exception):
    pass


VERSION = ""


def texto_de(valor):
    if isinstance(valor, list):
        valor = "".join(linea + "\n" for linea in valor)
    return valor.replace("{version}", VERSION)


def comparar(que, obtenido, esperado):
    if obtenido != esperado:
        diferencia = "\n".join(difflib.unified_diff(
            esperado.splitlines(), obtenido.splitlines(), "esperado", "obtenido", lineterm=""))
        raise Fallo(f"{que} difiere:\n{diferencia}")


def leer_capa(ruta, esperada):
    from osgeo import ogr

    datos = ogr.Open(ruta)
    if datos is None:
        raise Fallo(f"GDAL no lee «{ruta}»")
    capa = datos.GetLayerByName(esperada["capa"]) if "capa" in esperada else datos.GetLayer(0)
    if capa is None:
        raise Fallo(f"«{ruta}» no tiene la capa «{esperada.get('capa')}»")
    definicion = capa.GetLayerDefn()
    campos = [definicion.GetFieldDefn(i).GetName() for i in range(definicion.GetFieldCount())]
    if "campos" in esperada and campos != esperada["campos"]:
        raise Fallo(f"los campos de «{ruta}» son {campos}; se esperaban {esperada['campos']}")
    if "entidades" in esperada:
        entidades = list(capa)
        if len(entidades) != len(esperada["entidades"]):
            raise Fallo(f"«{ruta}» tiene {len(entidades)} entidades; se esperaban {len(esperada['entidades'])}")
        for i, (entidad, valores) in enumerate(zip(entidades, esperada["entidades"])):
            for campo, valor in valores.items():
                leido = entidad.GetFieldAsString(campo) if isinstance(valor, str) else entidad.GetField(campo)
                if leido != valor:
                    raise Fallo(f"«{ruta}», entidad {i}, campo «{campo}»: {leido!r}; se esperaba {valor!r}")


def leer_rejilla(ruta, esperada):
    from osgeo import gdal

    datos = gdal.Open(ruta)
    if datos is None:
        raise Fallo(f"GDAL no lee la rejilla «{ruta}»")
    controlador = datos.GetDriver().ShortName
    if "controlador" in esperada and controlador != esperada["controlador"]:
        raise Fallo(f"«{ruta}» es {controlador}; se esperaba {esperada['controlador']}")
    subconjuntos = len(datos.GetMetadata("SUBDATASETS") or {})
    if "subconjuntos" in esperada and subconjuntos != esperada["subconjuntos"]:
        raise Fallo(f"«{ruta}» tiene {subconjuntos} entradas de subconjuntos; se esperaban {esperada['subconjuntos']}")


def ejecutar(caso, programas, directorio):
    if os.path.exists(directorio):
        shutil.rmtree(directorio)
    os.makedirs(directorio)
    for nombre, contenido in (caso.get("archivos") or {}).items():
        ruta = os.path.join(directorio, nombre)
        os.makedirs(os.path.dirname(ruta), exist_ok=True)
        with open(ruta, "wb") as archivo:
            archivo.write(texto_de(contenido).encode("utf-8"))
    entorno = {k: v for k, v in os.environ.items() if not k.startswith("LC_") and k != "LANG"}
    entorno["LC_ALL"] = "C.UTF-8"
    orden = [programas[caso["programa"]], *[str(a) for a in caso["orden"]]]
    proceso = subprocess.Popen(orden, cwd=directorio, env=entorno, stdin=subprocess.DEVNULL,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if "interrumpir" in caso:
        time.sleep(caso["interrumpir"].get("tras", 0.5))
        proceso.send_signal(getattr(signal, caso["interrumpir"]["senal"]))
    salida, errores = proceso.communicate(timeout=caso.get("plazo", 120))
    salida, errores = salida.decode("utf-8"), errores.decode("utf-8")
    if "senal" in caso:
        if proceso.returncode != -getattr(signal, caso["senal"]):
            raise Fallo(f"terminó con {proceso.returncode}, no por {caso['senal']}\n{errores}")
    elif "estado" in caso and proceso.returncode != caso["estado"]:
        raise Fallo(f"estado {proceso.returncode}; se esperaba {caso['estado']}\n{errores}")
    if "salida" in caso:
        comparar("la salida", salida, texto_de(caso["salida"]))
    if "salida_empieza" in caso and not salida.startswith(caso["salida_empieza"]):
        raise Fallo(f"la salida no empieza por {caso['salida_empieza']!r}: {salida!r}")
    if "errores" in caso:
        comparar("la salida de errores", errores, texto_de(caso["errores"]))
    for texto in caso.get("errores_dicen", []):
        if texto not in errores:
            raise Fallo(f"la salida de errores no dice {texto!r}:\n{errores}")
    for texto in caso.get("errores_no_dicen", []):
        if texto in errores:
            raise Fallo(f"la salida de errores dice {texto!r}:\n{errores}")
    if "archivos_despues" in caso:
        hay = sorted(os.path.relpath(os.path.join(raiz, nombre), directorio)
                     for raiz, _, nombres in os.walk(directorio) for nombre in nombres)
        if hay != sorted(caso["archivos_despues"]):
            raise Fallo(f"quedan los archivos {hay}; se esperaban {sorted(caso['archivos_despues'])}")
    for nombre, contenido in (caso.get("despues") or {}).items():
        with open(os.path.join(directorio, nombre), "rb") as archivo:
            comparar(f"«{nombre}»", archivo.read().decode("utf-8"), texto_de(contenido))
    for nombre, esperada in (caso.get("capas") or {}).items():
        leer_capa(os.path.join(directorio, nombre), esperada)
    for nombre, esperada in (caso.get("rejillas") or {}).items():
        leer_rejilla(os.path.join(directorio, nombre), esperada)


def main():
    argumentos = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    argumentos.add_argument("--programa", action="append", required=True, help="NOMBRE=RUTA")
    argumentos.add_argument("--version", required=True)
    argumentos.add_argument("--directorio", required=True)
    argumentos.add_argument("-k", dest="filtro", default="")
    argumentos.add_argument("casos", nargs="+")
    opciones = argumentos.parse_args()
    programas = dict(p.split("=", 1) for p in opciones.programa)
    global VERSION
    VERSION = opciones.version
    fallos = 0
    nombres = set()
    for archivo in opciones.casos:
        with open(archivo, encoding="utf-8") as entrada:
            casos = yaml.safe_load(entrada)["casos"]
        for numero, caso in enumerate(casos):
            nombre = caso["nombre"]
            if nombre in nombres:
                print(f"NOMBRE REPETIDO: {nombre}")
                fallos += 1
                continue
            nombres.add(nombre)
            if opciones.filtro not in nombre:
                continue
            directorio = os.path.join(opciones.directorio, os.path.basename(archivo).split(".")[0], str(numero))
            try:
                ejecutar(caso, programas, directorio)
                print(f"ok    {nombre}")
            except (Fallo, subprocess.TimeoutExpired) as fallo:
                fallos += 1
                print(f"FALLO {nombre}\n{fallo}\n")
    print(f"{len(nombres) - fallos} de {len(nombres)} casos bien")
    return 1 if fallos else 0


if __name__ == "__main__":
    sys.exit(main())
