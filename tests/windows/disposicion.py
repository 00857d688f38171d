#!/usr/bin/python3
"""The Win32 window is laid out as the layout table of formulario/ says, read
here from its source (not from the program): every control in its container,
at its place and size in pixels at 96 DPI (twips / 15), with its caption; a
label that follows its caption keeps its place, is one line high and as wide
as its caption needs; the tab order is the table's.

    disposicion.py GUION-VENTANA DisposicionVentana.cpp DisposicionVentana.h
"""
import re
import subprocess
import sys

CLASES = {"Marco": "frame", "Imagen": "image", "Opcion": "option", "Rotulo": "label", "Cuadro": "textbox",
          "Boton": "button"}


def tabla(fuente):
    filas = []
    patron = re.compile(r'\{Tipo::(\w+), "([^"]+)", "([^"]*)", ([^,]+), (\d+), (\d+), (\d+), (\d+), ([^,]+), (\d+), (-?\d+),')
    for m in patron.finditer(fuente):
        clase, nombre, contenedor, texto, left, top, width, height, ajustes, _, tab = m.groups()
        filas.append({"clase": CLASES[clase], "nombre": nombre, "contenedor": contenedor or "FmCalculadora",
                      "texto": texto.strip('"') if texto.startswith('"') else None,
                      "caja": [int(v) // 15 for v in (left, top, width, height)],
                      "automatico": "Automatico" in ajustes, "tab": int(tab)})
    return filas


def main():
    programa, fuente, cabecera = sys.argv[1:4]
    with open(fuente, encoding="utf-8") as f:
        filas = tabla(f.read())
    with open(cabecera, encoding="utf-8") as f:
        texto = f.read()
    ancho = int(re.search(r"kAnchoCliente = (\d+)", texto).group(1)) // 15
    alto = int(re.search(r"kAltoCliente = (\d+)", texto).group(1)) // 15
    titulo = re.search(r'kTituloVentana = "([^"]*)"', texto).group(1)
    fallos = []
    salida = subprocess.run([programa, "--disposicion"], capture_output=True, timeout=120).stdout.decode("utf-8")
    lineas = [l.split("\t") for l in salida.splitlines()]
    if not lineas or lineas[0] != ["FmCalculadora", "window", "", "0", "0", str(ancho), str(alto), titulo]:
        fallos.append(f"la ventana: {lineas[:1]}, se esperaba {ancho} x {alto}, «{titulo}»")
    vistas = {l[0]: l for l in lineas[1:]}
    if [l[0] for l in lineas[1:]] != [f["nombre"] for f in filas]:
        fallos.append("los controles no son los de la tabla, en su orden")
    for fila in filas:
        linea = vistas.get(fila["nombre"])
        if linea is None:
            continue
        nombre, clase, contenedor, x, y, w, h, rotulo = linea
        caja = [int(x), int(y), int(w), int(h)]
        if (clase, contenedor) != (fila["clase"], fila["contenedor"]):
            fallos.append(f"{nombre}: {clase} en {contenedor}, se esperaba {fila['clase']} en {fila['contenedor']}")
        if fila["automatico"]:
            # Its place is the table's; its size follows its caption.
            if caja[:2] != fila["caja"][:2] or not (8 <= caja[3] <= 20) or caja[2] < 4 * len(rotulo):
                fallos.append(f"{nombre}: {caja}, se esperaba la posición {fila['caja'][:2]} y un tamaño a su texto")
        elif caja != fila["caja"]:
            fallos.append(f"{nombre}: {caja}, se esperaba {fila['caja']}")
        if fila["texto"] is not None and rotulo != fila["texto"]:
            fallos.append(f"{nombre}: «{rotulo}», se esperaba «{fila['texto']}»")
    # The focus: at start on the first control of the tab order, then each
    # Tab and Shift+Tab goes along the table's tab indexes among the
    # controls that take the focus (of the option buttons, the selected one).
    orden = [f["nombre"] for f in sorted(filas, key=lambda f: f["tab"])
             if f["clase"] in ("textbox", "button") or f["nombre"] == "OptDatum(0)"]
    adelante = [orden[i % len(orden)] for i in range(11)]
    esperado = adelante + [orden[(10 - i) % len(orden)] for i in range(1, 11)]
    tabulador = subprocess.run([programa, "--tabulador"], capture_output=True, timeout=120).stdout.decode("utf-8")
    if tabulador.splitlines() != esperado:
        fallos.append(f"el orden del tabulador: {tabulador.splitlines()}, se esperaba {esperado}")
    for fallo in fallos:
        print("FALLA " + fallo)
    print(f"{len(filas)} controles y el tabulador: {len(fallos)} fallos")
    return 1 if fallos else 0


if __name__ == "__main__":
    sys.exit(main())
