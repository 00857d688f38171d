"""The WebAssembly module under Node against the native kestrova-lote: the
same random files (every direction, every input form, tables, CSV, the
regional separators, many refused lines) through both, byte for byte, the
output, the diagnostics and the exit status alike; a point refused in both for
an arithmetic fault (a grid coordinate millions of kilometres off) may have
its fault named at another step, and is counted apart.

    comparar_lote.py KESTROVA_LOTE LOTE_NODE_JS MODULO [LINEAS_POR_CASO]

Prints, for the record, how many lines came out different.
"""
import os
import random
import subprocess
import sys
import tempfile

lote, lote_node, modulo = sys.argv[1:4]
lineas_por_caso = int(sys.argv[4]) if len(sys.argv) > 4 else 6000
azar = random.Random(2003)

SENTIDOS = ["0", "1", "2", "3", "sirgas-psad56", "sirgas-sad69", "psad56-sirgas", "sad69-sirgas"]


def segundos():
    return azar.choice(["%d" % azar.randrange(60), "%.3f" % azar.uniform(0, 60), "%.1f" % azar.uniform(0, 60),
                        "59.999", "59.9951", "0", "60", "75.5", ".5", "5.", "1.2.3", "1e1"])


def grados_lat():
    return str(azar.choice([azar.randrange(17, 57)] * 8 + [azar.randrange(0, 70), 16, 57, 60, 61, 0]))


def grados_lon():
    return str(azar.choice([azar.randrange(66, 76)] * 8 + [azar.randrange(60, 80), 65, 76, 0]))


def minutos():
    return str(azar.choice([azar.randrange(60)] * 8 + [60, 99, -1]))


def basura():
    return azar.choice(["", "# comentario", "mal", "1 2 3", "a b c d e f", "33 27 0 70 40", "\t", "33;27;0;70;40;0",
                        "x" * azar.randrange(1, 300), "33 27 0 70 40 0 9 9", "\xc3\xa9 33 27 0 70 40 0"])


def linea_gms():
    if azar.random() < 0.08:
        return basura()
    campos = [grados_lat(), minutos(), segundos(), grados_lon(), minutos(), segundos()]
    if azar.random() < 0.5:
        campos.insert(0, "P%d" % azar.randrange(100000))
    return azar.choice([" ", "\t", ";"]).join(campos)


def linea_marcada():
    if azar.random() < 0.08:
        return basura()
    lat = "%s°%s'%s\"S" % (grados_lat(), minutos(), segundos())
    lon = azar.choice(["%s°%s'%s\"W", "%s %s %s O", "%sd%sm%ssW"]) % (grados_lon(), minutos(), segundos())
    if azar.random() < 0.3:
        lat = "%s° %s′ %s″ Sur" % (grados_lat(), minutos(), segundos().replace(".", ","))
    return "V%d %s %s" % (azar.randrange(1000), lat, lon)


def linea_gd():
    if azar.random() < 0.08:
        return basura()
    lat = azar.uniform(16, 62)
    lon = azar.uniform(64, 78)
    forma = azar.randrange(4)
    if forma == 0:
        return "%.*f %.*f" % (azar.randrange(0, 12), -lat, azar.randrange(0, 12), -lon)
    if forma == 1:
        return "G%d %.6f S %.6f W" % (azar.randrange(1000), lat, lon)
    if forma == 2:
        return "%.4f %.4f" % (lat, -lon)  # north: refused
    return "%r %r" % (-lat, -lon)


def linea_utm(este_norte=False):
    if azar.random() < 0.08:
        return basura()
    zona = azar.choice(["18", "19", "19S", "18s", "20", "17"])
    norte = "%.*f" % (azar.randrange(0, 4), azar.uniform(3.5e6, 8.2e6))
    este = "%.*f" % (azar.randrange(0, 4), azar.uniform(1e5, 9e5))
    if azar.random() < 0.02:
        norte = "4400000"
    if azar.random() < 0.02:
        este = "9" * azar.randrange(1, 70)
    return "U%d %s %s %s" % (azar.randrange(1000), zona, *((este, norte) if este_norte else (norte, este)))


def tabla_coma():
    filas = ["Vértice;Nombre;Huso;Norte;Este;Cota"]
    for i in range(lineas_por_caso):
        norte = ("%.3f" % azar.uniform(5.5e6, 7.5e6)).replace(".", ",")
        este = ("%.3f" % azar.uniform(2e5, 8e5)).replace(".", ",")
        if azar.random() < 0.5:
            norte = norte[:-11] + "." + norte[-11:-8] + "." + norte[-8:]
        nombre = azar.choice(["Cerro", '"Punta; sur"', '"Dice ""sí"""', "", "Río"])
        filas.append("PT-%d;%s;%s;%s;%s;%d" % (i, nombre, azar.choice(["19", "19S", "18", "x"]), norte, este,
                                               azar.randrange(3000)))
        if azar.random() < 0.03:
            filas.append(basura())
    return filas


def tabla_gd():
    filas = ["id,lat,lon,nota"]
    for i in range(lineas_por_caso):
        filas.append('%d,%.7f,%.7f,"a,b"' % (i, -azar.uniform(16, 60), -azar.uniform(65, 77)))
    return filas


def archivo(generador):
    return [generador() for _ in range(lineas_por_caso)]


CASOS = [
    ("gms", [], lambda: archivo(linea_gms)),
    ("marcada", [], lambda: archivo(linea_marcada)),
    ("gd", ["--entrada", "gd"], lambda: archivo(linea_gd)),
    ("utm", ["--entrada", "utm"], lambda: archivo(linea_utm)),
    ("utm-este-norte-huso", ["--entrada", "utm", "--orden", "este-norte", "--huso", "18"],
     lambda: archivo(lambda: linea_utm(True))),
    ("tabla-coma", ["--cabecera", "--entrada", "utm", "--coma-decimal"], tabla_coma),
    ("tabla-gd", ["--cabecera", "--entrada", "gd", "--columnas", "lat=lat,lon=lon"], tabla_gd),
]
# Every case in the window's texts and in CSV, each with two regional settings.
LOCALES = [("C", ".", ","), ("es_CL.UTF-8", ",", ".")]

# A point far outside every grid (an easting of a million kilometres) ends in
# an overflow or a NaN; where the two math libraries' last bits differ, the
# core may find it one step earlier or later.
FALLA_ARITMETICA = "Error aritmético: ".encode()
lineas = 0
distintas = 0
fallas = []
fallas_aritmeticas = set()
with tempfile.TemporaryDirectory() as carpeta:
    for nombre, opciones, generador in CASOS:
        ruta = os.path.join(carpeta, nombre + ".txt")
        filas = generador()
        with open(ruta, "w", encoding="utf-8", newline="") as f:
            f.write("\n".join(filas) + azar.choice(["\n", "", "\r\n"]))
        lineas += len(filas)
        for csv in ([], ["--csv"]):
            for local, decimal, grupos in LOCALES:
                argumentos = opciones + csv + [azar.choice(SENTIDOS)]
                entorno = dict(os.environ, LC_ALL=local, LANG=local)
                nativo = subprocess.run([lote] + argumentos + [ruta], capture_output=True, env=entorno)
                wasm = subprocess.run(["node", lote_node, modulo, decimal, grupos, ruta] + argumentos,
                                      capture_output=True)
                caso = "%s %s %s" % (nombre, local, " ".join(argumentos))
                for canal, x, y in [("la salida", nativo.stdout, wasm.stdout),
                                    ("los diagnósticos", nativo.stderr, wasm.stderr)]:
                    a, b = x.split(b"\n"), y.split(b"\n")
                    if len(a) != len(b):
                        fallas.append("%s: %s tiene otro número de líneas" % (caso, canal))
                        continue
                    for p, q in zip(a, b):
                        if p == q:
                            continue
                        # Both refuse the point for an arithmetic fault, named
                        # at another step of the computation.
                        if FALLA_ARITMETICA in p and FALLA_ARITMETICA in q:
                            fallas_aritmeticas.add(p.split(FALLA_ARITMETICA)[0])
                            continue
                        distintas += 1
                        fallas.append("%s: %s difiere:\n  nativo: %s\n  wasm:   %s" %
                                      (caso, canal, p.decode(errors="replace"), q.decode(errors="replace")))
                if nativo.returncode != wasm.returncode:
                    fallas.append("%s: estado %d y %d" % (caso, nativo.returncode, wasm.returncode))
    # Bad files: empty, Latin-1, binary, UTF-16.
    for nombre, contenido in [("vacio", b""), ("latin1", "V1 33 27 0 70 40 0 Ñuñoa\n".encode("latin-1")),
                              ("binario", bytes(azar.randrange(256) for _ in range(200000))),
                              ("utf16", "33 27 0 70 40 0\n".encode("utf-16"))]:
        ruta = os.path.join(carpeta, nombre)
        with open(ruta, "wb") as f:
            f.write(contenido)
        nativo = subprocess.run([lote, "0", ruta], capture_output=True, env=dict(os.environ, LC_ALL="C"))
        wasm = subprocess.run(["node", lote_node, modulo, ".", ",", ruta, "0"], capture_output=True)
        if (nativo.stdout, nativo.stderr, nativo.returncode) != (wasm.stdout, wasm.stderr, wasm.returncode):
            fallas.append(nombre + ": difiere")
    # Refused options.
    for argumentos in (["--entrada", "xyz", "0"], ["--orden", "este-norte", "0"], ["9"], ["--separador", "x", "0"]):
        nativo = subprocess.run([lote] + argumentos + [os.devnull], capture_output=True)
        wasm = subprocess.run(["node", lote_node, modulo, ".", ",", os.devnull] + argumentos, capture_output=True)
        primera = nativo.stderr.split(b"\n")[0]
        if primera != wasm.stderr.rstrip(b"\n") or nativo.returncode != wasm.returncode:
            fallas.append("opciones %s: %r y %r" % (argumentos, primera, wasm.stderr))

print("%d líneas de entrada en %d corridas; %d líneas de salida distintas; %d puntos rechazados en los dos "
      "por una falla aritmética nombrada en otro paso" % (lineas, len(CASOS) * 4, distintas, len(fallas_aritmeticas)))
for falla in fallas:
    print("FALLA:", falla)
sys.exit(1 if fallas else 0)
