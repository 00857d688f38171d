#!/usr/bin/python3
"""The tables of bench/instrucciones.sh, from the callgrind profiles it wrote.

    instrucciones.py CARPETA LINEAS NOMBRE_A [NOMBRE_B] -- FORMA...

A stage of a line is the instructions of its functions and of what they call
outside every other stage (a function of no stage called from two shares its
cost alike); a function of no stage that no stage calls (the
loop over the lines, the program's start) is in "resto", the total less the
stages. A function that the compiler inlined into its caller counts in its
caller's stage. Every figure is the run on the lines less the run on an
empty file, divided by the lines.
"""

import re
import sys

# Stage, and the functions that begin it (regular expressions on the
# demangled name).
ETAPAS = [
    ("codificación", [r"kestrova::FuenteUtf8::"]),
    ("líneas", [r"kestrova::LectorLineas::"]),
    ("partir", [r"kestrova::\(anonymous namespace\)::Partir", r"kestrova::lectura::Partir\(", r"kestrova::PartirLinea\(",
                r"kestrova::PartirFila"]),
    ("clasificar", [r"kestrova::AnalizarLinea\(", r"kestrova::AnalizarFila\(",
                    r"kestrova::\(anonymous namespace\)::LeerLineaSexagesimal",
                    r"kestrova::\(anonymous namespace\)::OtraFormaSexagesimal",
                    r"kestrova::\(anonymous namespace\)::LeerConIdentificador"]),
    ("leer", [r"kestrova::\(anonymous namespace\)::LeerSeisCampos", r"kestrova::\(anonymous namespace\)::FormaValida",
              r"kestrova::\(anonymous namespace\)::LeerSexagesimal\(", r"kestrova::\(anonymous namespace\)::LeerDecimales\(",
              r"kestrova::\(anonymous namespace\)::LeerCuadricula\(", r"kestrova::LeerPosicion",
              r"kestrova::LeerGradosDecimales\(", r"kestrova::lectura::"]),
    ("camino", [r"kestrova::CaminoPunto::"]),
    ("núcleo", [r"kestrova::TransformacionPreparada::", r"kestrova::InversaUtm", r"kestrova::ProyeccionUtmExacta"]),
    # The band's columns of CSV: the band, its operation and the distance to its limit.
    ("banda", [r"kestrova::TrabajoLineas::Informe\(", r"kestrova::DistanciaLimiteBanda\("]),
    ("escribir", [r"kestrova::EscritorResultados::", r"kestrova::SalidaBuffer::", r"kestrova::EscribirFilaResultado"]),
]


def leer_perfil(ruta):
    """Self cost by function name, and the inclusive cost of each call (caller, callee)."""
    nombres = {}
    propio = {}
    llamadas = {}
    actual = None
    llamado = None
    en_llamada = False
    total = 0

    def nombre(texto):
        m = re.match(r"\((\d+)\)(?: (.*))?$", texto)
        if not m:
            return texto
        if m.group(2) is not None:
            nombres[m.group(1)] = m.group(2)
        return nombres[m.group(1)]

    with open(ruta, encoding="utf-8", errors="replace") as f:
        for linea in f:
            linea = linea.rstrip("\n")
            if linea.startswith("fn="):
                actual = nombre(linea[3:])
            elif linea.startswith("cfn="):
                llamado = nombre(linea[4:])
            elif linea.startswith("calls="):
                en_llamada = True
            elif linea and (linea[0].isdigit() or linea[0] in "+-*"):
                partes = linea.split()
                coste = int(partes[-1]) if len(partes) > 1 else 0
                if en_llamada:
                    clave = (actual, llamado)
                    llamadas[clave] = llamadas.get(clave, 0) + coste
                    en_llamada = False
                else:
                    propio[actual] = propio.get(actual, 0) + coste
                    total += coste
            elif linea.startswith("summary:") or linea.startswith("totals:"):
                total = int(linea.split()[-1])
    return propio, llamadas, total


def etapa_de(funcion, cache={}):
    if funcion not in cache:
        cache[funcion] = None
        for etapa, patrones in ETAPAS:
            if any(re.match(p, funcion) for p in patrones):
                cache[funcion] = etapa
                break
    return cache[funcion]


def etapas(ruta):
    propio, llamadas, total = leer_perfil(ruta)
    salientes = {}
    for (quien, a_quien), coste in llamadas.items():
        salientes.setdefault(quien, []).append((a_quien, coste))
    # Of what a function of no stage costs with what it calls, the share
    # spent in functions of a stage, which count there and not again in
    # the stage that called it (alike for every caller).
    parte = {}

    def en_etapas(funcion):
        if funcion in parte:
            return parte[funcion]
        parte[funcion] = 0.0  # a cycle counts nothing twice
        total_f = propio.get(funcion, 0)
        dentro = 0.0
        for a_quien, coste in salientes.get(funcion, []):
            if a_quien == funcion:
                continue
            total_f += coste
            dentro += coste if etapa_de(a_quien) else coste * en_etapas(a_quien)
        parte[funcion] = dentro / total_f if total_f else 0.0
        return parte[funcion]

    costes = {etapa: 0 for etapa, _ in ETAPAS}
    for funcion, coste in propio.items():
        etapa = etapa_de(funcion)
        if etapa:
            costes[etapa] += coste
    for (quien, a_quien), coste in llamadas.items():
        etapa = etapa_de(quien)
        if etapa and etapa_de(a_quien) is None and a_quien != quien:
            costes[etapa] += coste * (1.0 - en_etapas(a_quien))
    return costes, total


def por_linea(carpeta, k, forma, n):
    con, total = etapas(f"{carpeta}/cg-{k}-{forma}.out")
    sin, vacio = etapas(f"{carpeta}/cg-{k}-{forma}-vacio.out")
    filas = {etapa: (con[etapa] - sin[etapa]) / n for etapa in con}
    filas["total"] = (total - vacio) / n
    filas["resto"] = filas["total"] - sum(v for e, v in filas.items() if e != "total")
    return filas


def main():
    carpeta, n = sys.argv[1], int(sys.argv[2])
    corte = sys.argv.index("--")
    builds = sys.argv[3:corte]
    formas = [f.split("|") for f in sys.argv[corte + 1:]]
    cct_vacio = leer_perfil(f"{carpeta}/cg-cct-vacio.out")[2]
    cct = {}
    for nombre in ("seis", "gd", "utm"):
        cct[nombre] = (leer_perfil(f"{carpeta}/cg-cct-{nombre}.out")[2] - cct_vacio) / n
    filas_etapas = [e for e, _ in ETAPAS] + ["resto", "total"]
    resumen = []
    for nombre, opciones, _, entrada_cct in formas:
        datos = [por_linea(carpeta, k, nombre, n) for k in range(len(builds))]
        print()
        print(f"== {nombre} ({opciones or 'sin opciones'}): instrucciones por línea")
        cabecera = f"{'etapa':<14}" + "".join(f"{b[-22:]:>24}" for b in builds)
        if len(builds) == 2:
            cabecera += f"{'B - A':>10}"
        print(cabecera)
        for etapa in filas_etapas:
            fila = f"{etapa:<14}" + "".join(f"{d[etapa]:>24.0f}" for d in datos)
            if len(builds) == 2:
                fila += f"{datos[1][etapa] - datos[0][etapa]:>+10.0f}"
            print(fila)
        punto_cct = cct[entrada_cct.removesuffix(".cct")]
        resumen.append((nombre, punto_cct, [d["total"] for d in datos]))
    print()
    print("== Frente a cct con las mismas operaciones: instrucciones por punto y razón cct / kestrova-lote")
    print(f"{'forma':<10}{'cct':>10}" + "".join(f"{b[-22:]:>24}{'razón':>8}" for b in builds))
    for nombre, punto_cct, totales in resumen:
        print(f"{nombre:<10}{punto_cct:>10.0f}" + "".join(f"{t:>24.0f}{punto_cct / t:>8.2f}" for t in totales))


if __name__ == "__main__":
    main()
