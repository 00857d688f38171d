#!/usr/bin/python3
"""Compares two builds of Kestrova byte for byte on random input.

    /usr/bin/python3 bench/comparar_versiones.py BUILD_A BUILD_B [--lineas N] [--semilla S]

Feeds the same random lines (every direction, every input form, tables,
refusals and garbage) to both kestrova-lote programs, the same random arrays
to both Python modules and a few layers to both kestrova-capa programs, and
compares standard output, standard error and exit status (or the arrays,
bit for bit). Prints the counts compared and the first differences; exits 1
when any.
"""

import argparse
import os
import pickle
import random
import subprocess
import sys
import tempfile

SENTIDOS = ["0", "1", "2", "3", "sirgas-psad56", "sirgas-sad69", "psad56-sirgas", "sad69-sirgas"]


# --- Random texts -------------------------------------------------------------

def numero(r, desde, hasta, decimales=None):
    v = r.uniform(desde, hasta)
    if decimales is None:
        decimales = r.choice([0, 0, 1, 2, 3, 6, 9, 17])
    return f"{v:.{decimales}f}"


def raro(r):
    return r.choice(["", "abc", "12,5", "1.2.3", "1e3", "-0", "+5", "0x10", "٣", "NaN", "inf", "--1",
                     ".5", "5.", "9" * 30, "0.00000000000000000001", "1E-400", "12.0", "\u00b0", "#", ";",
                     "\x01", "\x7f", "\xc3\xa9", " ", "\t", "59.9999999", "60", "-0.0", "17", "61", "75.99"])


def componente(r, desde, hasta, entero):
    c = r.random()
    if c < 0.08:
        return raro(r)
    if entero:
        if c < 0.85:
            return str(r.randint(desde, hasta))
        return numero(r, desde - 3, hasta + 3)
    return numero(r, desde, hasta)


def seis(r):
    lat = [componente(r, 15, 62, True), componente(r, -1, 61, True), componente(r, -1, 61, False)]
    lon = [componente(r, 64, 77, True), componente(r, -1, 61, True), componente(r, -1, 61, False)]
    return lat + lon


def marcado(r, lat, cual):
    g, m, s = lat
    grados = r.choice(["°", "º", "d", "° ", ""])
    minutos = r.choice(["'", "′", "’", "m", " ", ""])
    segundos = r.choice(['"', "″", "”", "''", "s", ""])
    letra = r.choice(["S", "Sur", "s", "N", "", " S"] if cual == 0 else ["O", "W", "Oeste", "E", "", " W"])
    forma = r.random()
    if forma < 0.3:
        texto = f"{g}{grados}{m}{minutos}{s}{segundos}{letra}"
    elif forma < 0.5:
        texto = f"{g}{grados}{m}{minutos}{letra}"
    elif forma < 0.6:
        texto = f"{g}{grados}{letra}"
    elif forma < 0.7:
        texto = f"{letra}{g}{grados}{m}{minutos}{s}{segundos}"
    else:
        texto = f"{g} {m} {s} {letra}"
    if r.random() < 0.15:
        texto = texto.replace(".", ",")
    return texto


def decimal(r, cual):
    v = r.uniform(15, 62) if cual == 0 else r.uniform(64, 77)
    texto = numero(r, v, v)
    c = r.random()
    if c < 0.5:
        return "-" + texto
    if c < 0.7:
        return texto + r.choice([" S", "S", "°S", " s"] if cual == 0 else [" W", "O", "°W", " Oeste"])
    if c < 0.8:
        return texto
    if c < 0.9:
        return texto.replace(".", ",")
    return raro(r)


def metros(r, desde, hasta, coma):
    v = r.uniform(desde, hasta)
    texto = f"{v:.{r.choice([0, 1, 3, 6])}f}"
    if coma:
        entero, _, fraccion = texto.partition(".")
        if r.random() < 0.6:
            grupos = []
            while len(entero) > 3:
                grupos.insert(0, entero[-3:])
                entero = entero[:-3]
            grupos.insert(0, entero)
            entero = ".".join(grupos)
        texto = entero + ("," + fraccion if fraccion else "")
    if r.random() < 0.1:
        texto += r.choice(["m", " m", "M"])
    return texto


def cuadricula(r, coma):
    zona = r.choice(["18", "19", "19S", "18s", "19 S", "17", "20", "0", "61", "19N", "x", "19.5"])
    norte = metros(r, 3500000, 8200000, coma) if r.random() < 0.85 else metros(r, -10, 1e7 + 10, coma)
    este = metros(r, 150000, 850000, coma) if r.random() < 0.85 else metros(r, -1e6, 2e7, coma)
    if r.random() < 0.08:
        norte, este = este, norte
    if r.random() < 0.05:
        norte = raro(r)
    return [zona, norte, este]


def identificador(r):
    return r.choice(["", "", "V1", "P-7", "Cerro Renca", "7", "12", "#x", "id;x", "Ñuñoa", "-3", "A" * 60])


def separar(r, campos):
    sep = r.choice([" ", "\t", ";", " ; ", "  ", ";"])
    linea = sep.join(campos)
    if r.random() < 0.05:
        linea += r.choice([";", " ", "\t", " ;"])
    if r.random() < 0.05:
        linea = "  " + linea
    return linea


def linea_libre(r, forma, coma):
    c = r.random()
    ident = identificador(r)
    if c < 0.03:
        return r.choice(["", "   ", "# comentario", "  # x", "\x00\x01", "x" * r.randint(0, 300)])
    if c < 0.05:
        return "".join(chr(r.randint(1, 255)) for _ in range(r.randint(1, 40)))
    if forma == "gms":
        lat_lon = seis(r)
        if r.random() < 0.55:
            campos = lat_lon
            if coma and r.random() < 0.5:
                campos = [x.replace(".", ",") for x in campos]
        else:
            campos = [marcado(r, lat_lon[:3], 0), marcado(r, lat_lon[3:], 1)]
            if r.random() < 0.05:
                campos.reverse()
        if r.random() < 0.05:
            del campos[r.randrange(len(campos))]
    elif forma == "gd":
        campos = [decimal(r, 0), decimal(r, 1)]
        if r.random() < 0.05:
            campos.append(decimal(r, 1))
    else:
        campos = cuadricula(r, coma)
        if r.random() < 0.05:
            del campos[-1]
    if ident:
        campos = [ident] + campos
    return separar(r, campos)


def comillas(r, texto, sep):
    if sep in texto or '"' in texto or r.random() < 0.1:
        return '"' + texto.replace('"', '""') + '"'
    return texto


def tabla(r, forma, coma, n):
    sep = r.choice([";", "\t"] if coma else [";", "\t", ","])
    if forma == "utm":
        nombres = r.choice([["Punto", "Huso", "Norte", "Este"], ["id", "zona", "N", "E", "cota"],
                            ["zona", "norte", "este", "kv_norte", "norte2"]])
    elif forma == "gd":
        nombres = r.choice([["id", "lat", "lon"], ["Nombre", "Latitud", "Longitud", "Cota"], ["lat", "lon"]])
    else:
        nombres = r.choice([["id", "lat", "lon"], ["Vértice", "Latitud", "Longitud"],
                            ["id", "lat_grados", "lat_minutos", "lat_segundos", "lon_grados", "lon_minutos",
                             "lon_segundos"]])
    filas = [sep.join(comillas(r, x, sep) for x in nombres)]
    for k in range(n):
        valores = []
        if r.random() < 0.03:
            filas.append(r.choice(["", "# nota", "\x02", '"abierta;', sep * 9]))
            continue
        if forma == "utm":
            zona, norte, este = cuadricula(r, coma)
            mapa = {"huso": zona, "zona": zona, "norte": norte, "n": norte, "este": este, "e": este}
        elif forma == "gd":
            mapa = {"lat": decimal(r, 0), "latitud": decimal(r, 0), "lon": decimal(r, 1),
                    "longitud": decimal(r, 1)}
        else:
            s = seis(r)
            if coma:
                s = [x.replace(".", ",") for x in s]
            if r.random() < 0.5:
                lat, lon = marcado(r, s[:3], 0), marcado(r, s[3:], 1)
            else:
                lat, lon = " ".join(s[:3]), " ".join(s[3:])
            mapa = {"lat": lat, "latitud": lat, "lon": lon, "longitud": lon,
                    "lat_grados": s[0], "lat_minutos": s[1], "lat_segundos": s[2],
                    "lon_grados": s[3], "lon_minutos": s[4], "lon_segundos": s[5]}
        for nombre in nombres:
            clave = nombre.lower()
            valores.append(mapa.get(clave, identificador(r) or f"P{k}"))
        if r.random() < 0.04:
            valores = valores[:-1]
        if r.random() < 0.02:
            valores.append("sobra")
        filas.append(sep.join(comillas(r, v, sep) for v in valores))
    return filas


def opciones(r):
    forma = r.choice(["gms", "gms", "gd", "utm"])
    coma = r.random() < 0.25
    args = []
    if forma != "gms" or r.random() < 0.3:
        args += ["--entrada", forma]
    if r.random() < 0.4:
        args.append("--csv")
    if coma:
        args.append("--coma-decimal")
    if r.random() < 0.2:
        args += ["--huso", r.choice(["18", "19"])]
    if forma == "utm" and r.random() < 0.2:
        args += ["--orden", "este-norte"]
    cabecera = r.random() < 0.3
    if cabecera:
        args.append("--cabecera")
    args.append(r.choice(SENTIDOS))
    return args, forma, coma, cabecera


# --- kestrova-lote -------------------------------------------------------------

def correr(programa, args, entrada, carpeta, por_archivo):
    if por_archivo:
        with open(os.path.join(carpeta, "puntos.txt"), "wb") as f:
            f.write(entrada)
        p = subprocess.run([programa] + args + ["puntos.txt"], cwd=carpeta, capture_output=True, timeout=120)
    else:
        p = subprocess.run([programa] + args, cwd=carpeta, input=entrada, capture_output=True, timeout=120)
    return p.returncode, p.stdout, p.stderr


def comparar_lote(a, b, r, corridas, lineas, diferencias):
    programas = [os.path.join(x, "lote", "kestrova-lote") for x in (a, b)]
    total_lineas = 0
    with tempfile.TemporaryDirectory() as carpeta:
        for k in range(corridas):
            args, forma, coma, cabecera = opciones(r)
            n = r.randint(1, lineas)
            if cabecera:
                filas = tabla(r, forma, coma, n)
            else:
                filas = [linea_libre(r, forma, coma) for _ in range(n)]
            fin = r.choice(["\n", "\n", "\r\n", "\r"])
            texto = fin.join(filas) + (fin if r.random() < 0.9 else "")
            entrada = texto.encode("utf-8", "surrogateescape")
            if r.random() < 0.05:
                entrada = b"\xef\xbb\xbf" + entrada
            por_archivo = r.random() < 0.5
            salidas = [correr(p, args, entrada, carpeta, por_archivo) for p in programas]
            total_lineas += len(filas)
            if salidas[0] != salidas[1]:
                diferencias.append(("lote", args, entrada, salidas))
    return total_lineas


# --- The Python module ---------------------------------------------------------

def arreglos(semilla, n):
    import numpy as np
    g = np.random.default_rng(semilla)

    def con_raros(v):
        v = v.copy()
        m = g.random(n)
        v[m < 0.02] = np.nan
        v[(m >= 0.02) & (m < 0.03)] = np.inf
        v[(m >= 0.03) & (m < 0.04)] = -np.inf
        v[(m >= 0.04) & (m < 0.06)] *= -1
        v[(m >= 0.06) & (m < 0.07)] = 0.0
        return v

    gd = (con_raros(-g.uniform(14, 63, n)), con_raros(-g.uniform(63, 78, n)))
    enteros = lambda a, b: con_raros(np.where(g.random(n) < 0.9, g.integers(a, b, n).astype(float),
                                              g.uniform(a, b, n)))
    gms = (enteros(15, 63), enteros(-2, 62), con_raros(g.uniform(-1, 61, n)),
           enteros(64, 78), enteros(-2, 62), con_raros(g.uniform(-1, 61, n)))
    zona = con_raros(g.choice([18.0, 19.0, 17.0, 20.0, 0.0, 61.0, 19.5, 40000.0], n))
    norte = con_raros(g.uniform(3e6, 8.5e6, n))
    este = con_raros(g.uniform(1e5, 9e5, n))
    intercambiar = g.random(n) < 0.05
    norte, este = np.where(intercambiar, este, norte), np.where(intercambiar, norte, este)
    return gd, gms, (zona, norte, este)


def volcar_python(semilla, n, destino):
    import kestrova
    gd, gms, utm = arreglos(semilla, n)
    resultados = []
    for sentido in [int(s) if s.isdigit() else s for s in SENTIDOS]:
        for huso in (None, 18, 19):
            for hilos in (1, 3):
                resultados.append(kestrova.transformar_gd(sentido, *gd, huso=huso, hilos=hilos))
                resultados.append(kestrova.transformar_gms(sentido, *gms, huso=huso, hilos=hilos))
                resultados.append(kestrova.transformar_utm(sentido, *utm, huso=huso, hilos=hilos))
    def crudo(v):
        if not hasattr(v, "tobytes"):
            return repr(v)
        return (v.dtype.str, v.tolist() if v.dtype.kind == "O" else v.tobytes())

    crudos = [{k: crudo(v) for k, v in d.items()} for d in resultados]
    with open(destino, "wb") as f:
        pickle.dump(crudos, f)


def comparar_python(a, b, semilla, n, diferencias):
    volcados = []
    with tempfile.TemporaryDirectory() as carpeta:
        for k, build in enumerate((a, b)):
            destino = os.path.join(carpeta, f"{k}.pickle")
            entorno = dict(os.environ, PYTHONPATH=os.path.join(build, "python"))
            subprocess.run([sys.executable, os.path.abspath(__file__), "--volcar-python", str(semilla), str(n),
                            destino], check=True, env=entorno)
            with open(destino, "rb") as f:
                volcados.append(pickle.load(f))
    if volcados[0] != volcados[1]:
        for i, (x, y) in enumerate(zip(*volcados)):
            if x != y:
                diferencias.append(("python", i, [k for k in x if x[k] != y.get(k)]))
    return len(SENTIDOS) * 3 * 2 * 3 * n


# --- kestrova-capa --------------------------------------------------------------

def comparar_capa(a, b, r, diferencias):
    programas = [os.path.join(x, "capa", "kestrova-capa") for x in (a, b)]
    capas = 0
    with tempfile.TemporaryDirectory() as carpeta:
        for k in range(6):
            filas = ["id,WKT"]
            for i in range(200):
                lat, lon = -r.uniform(16, 62), -r.uniform(65, 77)
                if i % 3 == 0:
                    filas.append(f'{i},"POINT ({lon} {lat})"')
                else:
                    vertices = ", ".join(f"{lon + d / 10} {lat - d / 3}" for d in range(4))
                    filas.append(f'{i},"LINESTRING ({vertices})"')
            csv = os.path.join(carpeta, f"capa{k}.csv")
            with open(csv, "w") as f:
                f.write("\n".join(filas) + "\n")
            fuente = os.path.join(carpeta, f"capa{k}.geojson")
            subprocess.run(["ogr2ogr", "-f", "GeoJSON", "-a_srs", "EPSG:" + ["4248", "4618", "5360"][k % 3],
                            fuente, csv], check=True)
            sentido = ["psad56-sirgas", "sad69-sirgas", "sirgas-psad56"][k % 3]
            destino = r.choice(["geograficas", "utm18", "utm19"])
            salidas = []
            for j, programa in enumerate(programas):
                # Each program in a folder of its own, with the same relative names.
                propia = os.path.join(carpeta, f"{k}-{j}")
                os.mkdir(propia)
                p = subprocess.run([programa, "--destino", destino, sentido, os.path.join("..", f"capa{k}.geojson"),
                                    "salida.geojson"], capture_output=True, cwd=propia)
                textos = []
                for nombre in ("salida.geojson", "salida-rechazados.geojson"):
                    if os.path.exists(os.path.join(propia, nombre)):
                        with open(os.path.join(propia, nombre), "rb") as f:
                            textos.append(f.read())
                salidas.append((p.returncode, p.stdout, p.stderr, textos))
            capas += 1
            if salidas[0] != salidas[1]:
                diferencias.append(("capa", k, [i for i in range(4) if salidas[0][i] != salidas[1][i]],
                                    salidas[0][2][-300:], salidas[1][2][-300:]))
    return capas


def main():
    if len(sys.argv) > 1 and sys.argv[1] == "--volcar-python":
        volcar_python(int(sys.argv[2]), int(sys.argv[3]), sys.argv[4])
        return 0
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("a")
    p.add_argument("b")
    p.add_argument("--corridas", type=int, default=400)
    p.add_argument("--lineas", type=int, default=400)
    p.add_argument("--elementos", type=int, default=50000)
    p.add_argument("--semilla", type=int, default=1)
    p.add_argument("--sin-python", action="store_true")
    p.add_argument("--sin-capa", action="store_true")
    opciones_ = p.parse_args()
    opciones_.a, opciones_.b = os.path.abspath(opciones_.a), os.path.abspath(opciones_.b)
    r = random.Random(opciones_.semilla)
    diferencias = []
    lineas = comparar_lote(opciones_.a, opciones_.b, r, opciones_.corridas, opciones_.lineas, diferencias)
    print(f"kestrova-lote: {opciones_.corridas} corridas, {lineas} líneas")
    if not opciones_.sin_python:
        puntos = comparar_python(opciones_.a, opciones_.b, opciones_.semilla, opciones_.elementos, diferencias)
        print(f"módulo Python: {puntos} elementos")
    if not opciones_.sin_capa:
        capas = comparar_capa(opciones_.a, opciones_.b, r, diferencias)
        print(f"kestrova-capa: {capas} capas")
    for d in diferencias[:5]:
        print("DIFERENCIA:", repr(d)[:3000])
    print(f"{len(diferencias)} diferencias")
    return 1 if diferencias else 0


if __name__ == "__main__":
    sys.exit(main())
