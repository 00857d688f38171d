#!/usr/bin/python3
"""The end-to-end cases of kestrova-lote, read from YAML files and run one by one.

    casos_lote.py --programa RUTA --directorio DIR [-k TEXTO] CASOS.yaml...

Each case is a mapping under `casos:`; it runs the installed command in a
directory of its own under LC_ALL=C, the other regional variables removed,
and compares what it gives. Keys (all but `nombre` optional):

  nombre        what the case shows; unique
  orden         the arguments, or `ordenes`: several lists, each run with the
                same input and expectations
  regional      LC_ALL (default C)
  archivos      {NOMBRE: TEXTO}: files written in the directory first
  serie         {nombre: "f{:03d}.txt", cuantos: N, lineas: [...]}: N files,
                file i holding line i mod len(lineas); "{serie}" in `orden`
                stands for their names, and `entrada: {serie: true}` for
                their concatenation
  carpetas      directories made in it; `enlaces` {NUEVO: EXISTENTE}, hard links
  entrada       TEXTO on standard input (default empty); `entrada_de: NOMBRE`
                opens a file of the directory instead
  salida_a      where standard output goes instead of a file: "cerrada",
                "/dev/full", "tuberia-cerrada" or {anadir: NOMBRE}; and
                `errores_a` {anadir: NOMBRE} for the diagnostics
  sigpipe       "ignorada": the command starts with SIGPIPE ignored
  plazo         seconds before the command is killed and the case fails (60)
  salida, errores, estado, senal (a signal's name)
                what the command must give; `salida_empieza` a prefix of it
  misma_salida_que  {orden: [...], entrada: TEXTO}: the same output and status
                as this other run
  despues       {NOMBRE: TEXTO}: the files as they must be after the run
  lineas        {errores_minimo: N, errores_de_mas: K}: counts of lines (standard
                error has K lines more than standard output)
  cabecera_unica  SEPARADOR: the first line of standard output, cut at it, names
                no column twice (capitals and small letters alike)
  windows       why the case cannot hold for the Windows program (kestrova-lote.exe
                under Wine, run with --windows), which skips it saying so
  modo          "terminal": standard input is a pseudo-terminal; `tecleado`
                lists [LINEA, RESPUESTA or null], each answer read from a pipe
                before the next line is typed, then Ctrl-D;
                "hilos": a named pipe `tubo` {nombre, contenido} read while a
                pseudo-terminal sits on standard input or output
                (`terminal_en`), the command's threads counted (`hilos_minimo`);
                "ejemplos-ayuda": every example in --help is run and gives the
                output printed under it; `formas` must each appear among
                them, at least `minimo` examples

TEXTO is a string (its UTF-8 bytes), or a list whose strings are lines (each
followed by "\\n"), whose lists are TEXTOs of their own (an anchored text
reused inside another) and whose mappings are pieces without a line end:
{texto: TEXTO}, {hex: "ff fe"}, {repetir: S, veces: N}, {aleatorio: BYTES,
semilla: N}, {fichero: RUTA} (beside the YAML file). {texto: TEXTO,
codificacion: C} is that text in the encoding C, one of Python's codecs
("cp1252", "utf-16-le", "utf-16-be"; a byte order mark is a {hex: ...} of
its own), so that a table from another system is written as it is read.

A failing case is named with a diff of what differs; the exit status is 1
when any failed.
"""

import argparse
import difflib
import fcntl
import os
import pty
import random
import select
import shutil
import signal
import subprocess
import sys
import termios
import time

import yaml


class Fallo(Exception):
    pass


def bytes_de(texto, base, serie=None):
    """The bytes that a TEXTO of the cases stands for."""
    if texto is None:
        return b""
    if isinstance(texto, str):
        return texto.encode("utf-8")
    if isinstance(texto, dict):
        return pieza(texto, base, serie)
    partes = []
    for elemento in texto:
        if isinstance(elemento, dict):
            partes.append(pieza(elemento, base, serie))
        elif isinstance(elemento, list):
            partes.append(bytes_de(elemento, base, serie))
        else:
            partes.append(str(elemento).encode("utf-8") + b"\n")
    return b"".join(partes)


def pieza(p, base, serie):
    if "texto" in p:
        contenido = bytes_de(p["texto"], base, serie)
        if "codificacion" in p:
            try:
                contenido = contenido.decode("utf-8").encode(p["codificacion"])
            except (LookupError, UnicodeError) as e:
                raise Fallo(f"el texto no se escribe en {p['codificacion']}: {e}")
        return contenido
    if "hex" in p:
        return bytes.fromhex(p["hex"])
    if "repetir" in p:
        return p["repetir"].encode("utf-8") * int(p["veces"])
    if "aleatorio" in p:
        return random.Random(p.get("semilla", 0)).randbytes(int(p["aleatorio"]))
    if "fichero" in p:
        with open(os.path.join(base, p["fichero"]), "rb") as f:
            return f.read()
    if "serie" in p:
        return b"".join(contenido for _, contenido in serie)
    raise Fallo(f"pieza de texto desconocida: {p}")


def legible(datos):
    """Lines of a text for a diff, with the invisible bytes written out."""
    texto = datos.decode("utf-8", errors="backslashreplace")
    lineas = []
    for linea in texto.split("\n"):
        lineas.append("".join(c if c >= " " or c == "\t" else repr(c)[1:-1] for c in linea).replace("\t", "\\t"))
    return lineas


def comparar(que, obtenido, esperado, fallos):
    if obtenido != esperado:
        diferencia = difflib.unified_diff(legible(esperado), legible(obtenido), "esperado", "obtenido", lineterm="", n=2)
        recorte = list(diferencia)
        if len(recorte) > 60:
            recorte = recorte[:60] + [f"... ({len(recorte) - 60} líneas más)"]
        fallos.append(f"{que} difiere:\n  " + "\n  ".join(recorte))


def entorno(regional):
    variables = {k: v for k, v in os.environ.items() if not k.startswith("LC_") and not k.startswith("LANG")}
    variables["LC_ALL"] = regional
    return variables


class Corrida:
    """One run of the command and what it gave."""

    def __init__(self, estado, senal, salida, errores):
        self.estado, self.senal, self.salida, self.errores = estado, senal, salida, errores


def correr(programa, directorio, argumentos, caso, entrada, base):
    regional = caso.get("regional", "C")
    plazo = float(caso.get("plazo", 60))
    ruta_entrada = os.path.join(directorio, ".entrada")
    if "entrada_de" in caso:
        ruta_entrada = os.path.join(directorio, caso["entrada_de"])
    else:
        with open(ruta_entrada, "wb") as f:
            f.write(entrada)
    abiertos = []
    try:
        stdin = open(ruta_entrada, "rb")
        abiertos.append(stdin)
        destino = caso.get("salida_a")
        stdout = None
        if destino is None:
            stdout = open(os.path.join(directorio, ".salida"), "wb")
        elif destino == "cerrada":
            stdout = None
        elif destino == "/dev/full":
            stdout = open("/dev/full", "wb")
        elif destino == "tuberia-cerrada":
            lectura, escritura = os.pipe()
            os.close(lectura)
            stdout = os.fdopen(escritura, "wb")
        elif isinstance(destino, dict) and "anadir" in destino:
            stdout = open(os.path.join(directorio, destino["anadir"]), "ab")
        else:
            raise Fallo(f"salida_a desconocida: {destino}")
        if stdout is not None:
            abiertos.append(stdout)
        errores_a = caso.get("errores_a")
        if errores_a:
            stderr = open(os.path.join(directorio, errores_a["anadir"]), "ab")
        else:
            stderr = open(os.path.join(directorio, ".errores"), "wb")
        abiertos.append(stderr)

        sigpipe = signal.SIG_IGN if caso.get("sigpipe") == "ignorada" else signal.SIG_DFL

        def antes():
            signal.signal(signal.SIGPIPE, sigpipe)
            if destino == "cerrada":
                os.close(1)

        proceso = subprocess.Popen([programa] + argumentos, cwd=directorio, stdin=stdin,
                                   stdout=stdout if stdout is not None else subprocess.DEVNULL, stderr=stderr,
                                   env=entorno(regional), preexec_fn=antes, restore_signals=False)
        for f in abiertos:
            f.close()
        abiertos = []
        try:
            codigo = proceso.wait(timeout=plazo)
        except subprocess.TimeoutExpired:
            proceso.kill()
            proceso.wait()
            raise Fallo(f"la orden no terminó en {plazo:g} s")
    finally:
        for f in abiertos:
            f.close()
    salida = b""
    if destino is None:
        with open(os.path.join(directorio, ".salida"), "rb") as f:
            salida = f.read()
    errores = b""
    if not errores_a:
        with open(os.path.join(directorio, ".errores"), "rb") as f:
            errores = f.read()
    return Corrida(codigo if codigo >= 0 else None, -codigo if codigo < 0 else 0, salida, errores)


def preparar(directorio, caso, base):
    shutil.rmtree(directorio, ignore_errors=True)
    os.makedirs(directorio)
    for nombre, contenido in (caso.get("archivos") or {}).items():
        with open(os.path.join(directorio, nombre), "wb") as f:
            f.write(bytes_de(contenido, base))
    serie = []
    if "serie" in caso:
        s = caso["serie"]
        lineas = s["lineas"]
        for i in range(int(s["cuantos"])):
            serie.append((s["nombre"].format(i), (str(lineas[i % len(lineas)]) + "\n").encode("utf-8")))
        for nombre, contenido in serie:
            with open(os.path.join(directorio, nombre), "wb") as f:
                f.write(contenido)
    for carpeta in caso.get("carpetas") or []:
        os.makedirs(os.path.join(directorio, carpeta))
    for nuevo, existente in (caso.get("enlaces") or {}).items():
        os.link(os.path.join(directorio, existente), os.path.join(directorio, nuevo))
    return serie


def argumentos_de(orden, serie):
    resultado = []
    for a in orden:
        if a == "{serie}":
            resultado.extend(nombre for nombre, _ in serie)
        else:
            resultado.append(str(a))
    return resultado


def comprobar_corrida(corrida, caso, base, fallos, directorio):
    if "estado" in caso and corrida.estado != caso["estado"]:
        fallos.append(f"estado {corrida.estado} (señal {corrida.senal}), se esperaba {caso['estado']}")
    if "senal" in caso and corrida.senal != getattr(signal, caso["senal"]):
        fallos.append(f"señal {corrida.senal}, se esperaba {caso['senal']}")
    if "salida" in caso:
        comparar("la salida", corrida.salida, bytes_de(caso["salida"], base), fallos)
    if "salida_empieza" in caso:
        prefijo = bytes_de(caso["salida_empieza"], base)
        comparar("el principio de la salida", corrida.salida[:len(prefijo)], prefijo, fallos)
    if "errores" in caso:
        comparar("la salida de errores", corrida.errores, bytes_de(caso["errores"], base), fallos)
    for nombre, contenido in (caso.get("despues") or {}).items():
        with open(os.path.join(directorio, nombre), "rb") as f:
            comparar(f"el archivo {nombre}", f.read(), bytes_de(contenido, base), fallos)
    if "cabecera_unica" in caso:
        cabecera = corrida.salida.split(b"\n")[0].rstrip(b"\r").decode("utf-8", errors="replace")
        vistas = set()
        for columna in cabecera.split(caso["cabecera_unica"]):
            if columna.lower() in vistas:
                fallos.append(f"la cabecera de la salida nombra dos veces la columna «{columna}»")
            vistas.add(columna.lower())
    lineas = caso.get("lineas") or {}
    de_salida, de_errores = corrida.salida.count(b"\n"), corrida.errores.count(b"\n")
    if "errores_minimo" in lineas and de_errores < lineas["errores_minimo"]:
        fallos.append(f"{de_errores} líneas de errores, se esperaban al menos {lineas['errores_minimo']}")
    if "errores_de_mas" in lineas and de_errores != de_salida + lineas["errores_de_mas"]:
        fallos.append(f"{de_salida} líneas de salida y {de_errores} de errores")


def leer_linea(descriptor, plazo=10.0):
    limite = time.monotonic() + plazo
    linea = b""
    while not linea.endswith(b"\n"):
        queda = limite - time.monotonic()
        if queda <= 0 or not select.select([descriptor], [], [], queda)[0]:
            break
        try:
            c = os.read(descriptor, 1)
        except OSError:
            break
        if not c:
            break
        linea += c
    return linea


def terminal_cruda():
    """A pseudo-terminal without echo that passes bytes as they are."""
    maestro, esclavo = pty.openpty()
    modo = termios.tcgetattr(esclavo)
    modo[3] &= ~termios.ECHO
    modo[1] &= ~termios.OPOST
    termios.tcsetattr(esclavo, termios.TCSANOW, modo)
    for d in (maestro, esclavo):
        fcntl.fcntl(d, fcntl.F_SETFD, fcntl.FD_CLOEXEC)
    return maestro, esclavo


def esperar(proceso, plazo=60):
    try:
        return proceso.wait(timeout=plazo)
    except subprocess.TimeoutExpired:
        proceso.kill()
        proceso.wait()
        raise Fallo(f"la orden no terminó en {plazo} s")


def caso_terminal(programa, directorio, caso, base, fallos):
    maestro, esclavo = terminal_cruda()
    lectura, escritura = os.pipe()
    errores = open(os.path.join(directorio, ".errores"), "wb")
    proceso = subprocess.Popen([programa] + [str(a) for a in caso["orden"]], cwd=directorio, stdin=esclavo,
                               stdout=escritura, stderr=errores, env=entorno(caso.get("regional", "C")))
    errores.close()
    os.close(escritura)
    os.close(esclavo)
    try:
        for linea, respuesta in caso["tecleado"]:
            os.write(maestro, linea.encode("utf-8") + b"\n")
            if respuesta is not None:
                comparar(f"la respuesta a «{linea}»", leer_linea(lectura), respuesta.encode("utf-8") + b"\n", fallos)
        os.write(maestro, b"\x04")  # Ctrl-D at the start of a line
        codigo = esperar(proceso)
    finally:
        if proceso.poll() is None:
            proceso.kill()
            proceso.wait()
        os.close(maestro)
        os.close(lectura)
    with open(os.path.join(directorio, ".errores"), "rb") as f:
        comprobar_corrida(Corrida(codigo, 0, b"", f.read()), {k: caso[k] for k in ("estado", "errores") if k in caso},
                          base, fallos, directorio)


def hilos(pid):
    try:
        return len(os.listdir(f"/proc/{pid}/task"))
    except OSError:
        return 0


def caso_hilos(programa, directorio, caso, base, fallos):
    if len(os.sched_getaffinity(0)) == 1:
        return "un solo procesador: un solo hilo"
    tubo = os.path.join(directorio, caso["tubo"]["nombre"])
    os.mkfifo(tubo, 0o644)
    maestro, esclavo = terminal_cruda()
    lado = caso["terminal_en"]
    with open(os.path.join(directorio, ".entrada"), "wb"):
        pass
    flujos = {
        "stdin": open(os.path.join(directorio, ".entrada"), "rb"),
        "stdout": open(os.path.join(directorio, ".salida"), "wb"),
        "stderr": open(os.path.join(directorio, ".errores"), "wb"),
    }
    flujos["stdin" if lado == "entrada" else "stdout"].close()
    flujos["stdin" if lado == "entrada" else "stdout"] = esclavo
    proceso = subprocess.Popen([programa] + [str(a) for a in caso["orden"]], cwd=directorio,
                               env=entorno(caso.get("regional", "C")), **flujos)
    for f in flujos.values():
        if isinstance(f, int):
            os.close(f)
        else:
            f.close()
    try:
        limite = time.monotonic() + 10
        escritura = None
        while escritura is None and time.monotonic() < limite:
            try:
                escritura = os.open(tubo, os.O_WRONLY | os.O_NONBLOCK | os.O_CLOEXEC)
            except OSError:
                time.sleep(0.01)
        if escritura is None:
            raise Fallo("la orden no abrió el tubo")
        os.write(escritura, bytes_de(caso["tubo"]["contenido"], base))
        cuantos = hilos(proceso.pid)
        while cuantos < caso["hilos_minimo"] and time.monotonic() < limite:
            time.sleep(0.01)
            cuantos = hilos(proceso.pid)
        if cuantos < caso["hilos_minimo"]:
            fallos.append(f"{cuantos} hilos, se esperaban al menos {caso['hilos_minimo']}")
        os.close(escritura)
        codigo = esperar(proceso)
        if lado == "salida":
            esperada = bytes_de(caso["salida"], base)
            salida = b""
            while len(salida) < len(esperada):
                linea = leer_linea(maestro)
                if not linea:
                    break
                salida += linea
        else:
            with open(os.path.join(directorio, ".salida"), "rb") as f:
                salida = f.read()
    finally:
        if proceso.poll() is None:
            proceso.kill()
            proceso.wait()
        os.close(maestro)
    with open(os.path.join(directorio, ".errores"), "rb") as f:
        comprobar_corrida(Corrida(codigo, 0, salida, f.read()),
                          {k: caso[k] for k in ("estado", "salida", "errores") if k in caso}, base, fallos, directorio)
    return None


def ejemplos_de_ayuda(ayuda):
    """The examples of --help: "  $ printf 'ENTRADA' | kestrova-lote ARGUMENTOS"
    (which may go on in a line indented further), and the output under it."""
    lineas = ayuda.split("\n")
    i = lineas.index("Ejemplos:") + 1
    ejemplos = []
    cortes = []
    while i < len(lineas) and lineas[i].startswith("  $"):
        orden = lineas[i][2:]
        i += 1
        while i < len(lineas) and lineas[i].startswith("      "):
            # A command continued on the next line must read so in a shell,
            # pasted as it is: its line ends in a pipe or a backslash.
            if not orden.rstrip().endswith(("|", "\\")):
                cortes.append(orden)
            orden += " " + lineas[i][6:]
            i += 1
        salida = ""
        while i < len(lineas) and lineas[i].startswith("  ") and not lineas[i].startswith("  $"):
            salida += lineas[i][2:] + "\n"
            i += 1
        if orden.startswith("$ printf "):
            comilla = orden[len("$ printf ")]
            fin = orden.index(comilla, len("$ printf ") + 1)
            entrada = orden[len("$ printf ") + 1:fin].replace("\\n", "\n")
            argumentos = orden[orden.index("kestrova-lote", fin) + len("kestrova-lote"):].split()
            ejemplos.append((entrada, argumentos, salida))
    return ejemplos, cortes


def caso_ejemplos(programa, directorio, caso, base, fallos):
    ayuda = correr(programa, directorio, ["--help"], {}, b"", base).salida.decode("utf-8")
    ejemplos, cortes = ejemplos_de_ayuda(ayuda)
    for orden in cortes:
        fallos.append(f"el ejemplo «{orden}» sigue en la línea siguiente sin «|» ni «\\» al final: "
                      "pegado en una terminal, se corta")
    formas = " ".join(" ".join(argumentos) for _, argumentos, _ in ejemplos)
    for entrada, argumentos, salida in ejemplos:
        corrida = correr(programa, directorio, argumentos, {}, entrada.encode("utf-8"), base)
        # The CSV's line ends are not in the help.
        comparar(f"el ejemplo «{' '.join(argumentos)}»", corrida.salida.replace(b"\r\n", b"\n"),
                 salida.encode("utf-8"), fallos)
    for forma in caso.get("formas", []):
        if forma not in formas:
            fallos.append(f"ningún ejemplo de --help con «{forma}»")
    if len(ejemplos) < caso.get("minimo", 1):
        fallos.append(f"{len(ejemplos)} ejemplos en --help, se esperaban al menos {caso['minimo']}")


def correr_caso(programa, raiz, caso, base):
    """Runs one case; a list of failures, or a reason to skip it."""
    directorio = os.path.join(raiz, "".join(c if c.isalnum() else "_" for c in caso["nombre"])[:80])
    serie = preparar(directorio, caso, base)
    fallos = []
    modo = caso.get("modo")
    if modo in ("terminal", "hilos"):
        try:
            for descriptor in os.openpty():
                os.close(descriptor)
        except OSError:
            return fallos, "sin pseudoterminales"
    if modo == "terminal":
        caso_terminal(programa, directorio, caso, base, fallos)
        return fallos, None
    if modo == "hilos":
        return fallos, caso_hilos(programa, directorio, caso, base, fallos)
    if modo == "ejemplos-ayuda":
        caso_ejemplos(programa, directorio, caso, base, fallos)
        return fallos, None
    ordenes = caso["ordenes"] if "ordenes" in caso else [caso.get("orden", [])]
    for n, orden in enumerate(ordenes):
        propios = []
        argumentos = argumentos_de(orden, serie)
        entrada = bytes_de(caso.get("entrada"), base, serie)
        corrida = correr(programa, directorio, argumentos, caso, entrada, base)
        comprobar_corrida(corrida, caso, base, propios, directorio)
        if "misma_salida_que" in caso:
            otra = caso["misma_salida_que"]
            referencia = correr(programa, directorio, argumentos_de(otra["orden"], serie), {},
                                bytes_de(otra.get("entrada"), base, serie), base)
            comparar("la salida frente a la de " + " ".join(otra["orden"]), corrida.salida, referencia.salida, propios)
            if corrida.estado != referencia.estado:
                propios.append(f"estado {corrida.estado}, el de la otra orden {referencia.estado}")
        prefijo = f"[{' '.join(argumentos[:8])}{' ...' if len(argumentos) > 8 else ''}] " if len(ordenes) > 1 else ""
        fallos.extend(prefijo + f for f in propios)
    return fallos, None


def main():
    analizador = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    analizador.add_argument("--programa", required=True)
    analizador.add_argument("--directorio", required=True)
    analizador.add_argument("-k", dest="filtro", default="")
    analizador.add_argument("--windows", action="store_true",
                            help="the program is the Windows one: skip the cases that say why they cannot hold")
    analizador.add_argument("casos", nargs="+")
    opciones = analizador.parse_args()
    opciones.programa = os.path.abspath(opciones.programa)
    if not os.access(opciones.programa, os.X_OK):
        print(f"no se puede ejecutar {opciones.programa}")
        return 1
    aprobados = fallidos = saltados = 0
    for archivo in opciones.casos:
        with open(archivo, encoding="utf-8") as f:
            casos = yaml.safe_load(f)["casos"]
        base = os.path.dirname(os.path.abspath(archivo))
        nombres = [c["nombre"] for c in casos]
        repetidos = {n for n in nombres if nombres.count(n) > 1}
        if repetidos:
            print(f"{archivo}: casos con el mismo nombre: {sorted(repetidos)}")
            return 1
        raiz = os.path.join(opciones.directorio, os.path.splitext(os.path.basename(archivo))[0])
        for caso in casos:
            if opciones.filtro not in caso["nombre"]:
                continue
            if opciones.windows and "windows" in caso:
                print(f"salta {caso['nombre']}: {caso['windows']}")
                saltados += 1
                continue
            try:
                fallos, salto = correr_caso(opciones.programa, raiz, caso, base)
            except Fallo as e:
                fallos, salto = [str(e)], None
            if salto:
                print(f"salta {caso['nombre']}: {salto}")
                saltados += 1
            elif fallos:
                print(f"FALLA {caso['nombre']}")
                for fallo in fallos:
                    print("  " + fallo.replace("\n", "\n  "))
                fallidos += 1
            else:
                print(f"ok    {caso['nombre']}")
                aprobados += 1
    print(f"kestrova-lote: {aprobados} casos aprobados, {fallidos} fallidos, {saltados} saltados")
    return 1 if fallidos or aprobados + saltados == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
