"""Writes the QGIS plugin's band table (tabla_bandas.json), at build time, from
the module kestrova and the grid tool: what the plugin's grid road needs from
the core where the compiled module is missing.

    tabla_bandas.py KESTROVA_REJILLA SALIDA

The table holds the directions and their bands, the known coordinate systems
and the system each one receives, the PROJ pipeline kestrova-rejilla prints for
each direction and output form, and the texts of the layer tool's log and
fields, each as a template made from the module's own words. Nothing in it is
typed by hand: a change of the core's table or wording reaches it at the next
build. Run with PYTHONPATH on the module of the build tree.
"""

import json
import re
import subprocess
import sys

import numpy as np

import kestrova
from kestrova import _kestrova

# Marks that the module's texts cannot hold, replaced by each template's
# placeholders.
CAPA = "\x01capa\x01"
OTRO = "\x02otro\x02"


def plantilla(texto, reemplazos):
    """`texto` with each mark of `reemplazos` ({mark: field}) replaced by
    {field}, the rest of its braces doubled, for str.format."""
    texto = texto.replace("{", "{{").replace("}", "}}")
    for marca, campo in reemplazos.items():
        if marca not in texto:
            raise SystemExit(f"tabla_bandas.py: {marca!r} no aparece en {texto!r}")
        texto = texto.replace(marca, "{" + campo + "}")
    return texto


def motivo_sistema(sentido, definicion):
    try:
        _kestrova.sistema_de_capa(sentido, CAPA, definicion)
    except ValueError as error:
        return str(error)
    return None


def linea_banda(numero, banda, vertices):
    """The log line of a band with `vertices` vertices, the count (the last
    figure of the line) as {n}."""
    texto = _kestrova.lineas_bandas(numero, {banda: vertices})[0]
    antes, cuenta, despues = texto.rpartition(str(vertices))
    return plantilla(antes, {}) + "{n}" + plantilla(despues, {}) if cuenta else plantilla(texto, {})


def sentido(numero, rejilla):
    datos = _kestrova.datos_sentido(numero)
    bandas = _kestrova.bandas(numero)
    sistemas = {}
    for codigo, *_ in _kestrova.SISTEMAS:
        motivo = motivo_sistema(numero, f"EPSG:{codigo}")
        if motivo is None:
            sistemas[str(codigo)] = {"destinos": [_kestrova.sistema_destino(numero, codigo, d) for d in range(4)]}
        else:
            sistemas[str(codigo)] = {"motivo": plantilla(motivo, {CAPA: "capa"})}
    # A system that is none of the known ones: WGS 84 / Pseudo-Mercator.
    ajeno = motivo_sistema(numero, "EPSG:3857")
    tuberias = {}
    for forma in ("geograficas", "utm18", "utm19"):
        corrida = subprocess.run([rejilla, "--tubo", "--para", "qgis", "--destino", forma, datos["nombre"]],
                                 capture_output=True, text=True, check=True)
        tuberias[forma] = corrida.stdout.strip()
    # What the road says of a point north and south of every band.
    primera, ultima = bandas[0], bandas[-1]
    fuera = _kestrova.transformar_gd(numero, np.array([-(primera["desde"] - 1.0), -(ultima["hasta"] + 1.0)]),
                                     np.array([-70.0, -70.0]))
    # A witness point in the middle of each band, at 70 degrees west, and
    # the road's figures for it in each output form: the plugin checks its
    # grid against them before a run.
    latitudes = np.array([-(b["desde"] + b["hasta"]) / 2 for b in bandas])
    longitudes = np.full(len(bandas), -70.0)
    geograficas = _kestrova.transformar_gd(numero, latitudes, longitudes)
    testigos = []
    for i in range(len(bandas)):
        testigo = {"longitud": float(longitudes[i]), "latitud": float(latitudes[i]),
                   "geograficas": [float(geograficas["longitud"][i]), float(geograficas["latitud"][i])]}
        for huso in (18, 19):
            utm = _kestrova.transformar_gd(numero, latitudes[i:i + 1], longitudes[i:i + 1], huso=huso)
            testigo[f"utm{huso}"] = [float(utm["este"][0]), float(utm["norte"][0])]
        testigos.append(testigo)
    return {
        "testigos": testigos,
        "datos": {**datos, "bandas": [list(b) for b in datos["bandas"]]},
        "bandas": [{**b, "area": list(b["area"])} for b in bandas],
        "sistemas": sistemas,
        "motivo_ajeno": plantilla(ajeno, {CAPA: "capa", _kestrova.describir_sistema("EPSG:3857"): "sistema"}),
        "motivo_sin_sistema": plantilla(motivo_sistema(numero, ""), {CAPA: "capa"}),
        "tuberias": tuberias,
        "mensaje_norte": str(fuera["mensaje"][0]),
        "mensaje_sur": str(fuera["mensaje"][1]),
        "lineas_bandas": {str(b["numero"]): [linea_banda(numero, b["numero"], c) for c in (1, 7777)] for b in bandas},
    }


def textos():
    lineas_capa = {}
    for e in (1, 7771):
        for v in (1, 7772):
            for r in (1, 7773):
                clave = "".join("1" if n == 1 else "n" for n in (e, v, r))
                texto = _kestrova.linea_capa(CAPA, e, v, r)
                # The counts stand in their order; a count of one is the
                # only "1" of the text.
                campos = iter(c for n, c in ((e, "entidades"), (v, "vertices"), (r, "rechazadas")) if n == 1)
                texto = re.sub(r"\b1\b", lambda _: "\x03" + next(campos) + "\x03", texto)
                cuentas = (("entidades", e), ("vertices", v), ("rechazadas", r))
                marcas = {CAPA: "capa"}
                marcas |= {f"\x03{c}\x03": c for c, n in cuentas if n == 1}
                marcas |= {str(n): c for c, n in cuentas if n != 1}
                lineas_capa[clave] = plantilla(texto, marcas)
                # The template gives the module's line back for other counts.
                otros = [n if n == 1 else n * 3 + 2 for n in (e, v, r)]
                if lineas_capa[clave].format(capa="X", **dict(zip(("entidades", "vertices", "rechazadas"), otros))) \
                        != _kestrova.linea_capa("X", *otros):
                    raise SystemExit(f"tabla_bandas.py: la plantilla {lineas_capa[clave]!r} no da la línea del módulo")
    bandas, aviso, avisos = _kestrova.campos_propios(CAPA, ["KV_bandas"])
    return {
        "campo_bandas": _kestrova.CAMPO_BANDAS,
        "campo_aviso": _kestrova.CAMPO_AVISO,
        "aviso_apartado": plantilla(avisos[0], {CAPA: "sujeto", "KV_bandas": "suyo", bandas: "elegido"}),
        "linea_capa": lineas_capa,
        "linea_rechazada": plantilla(_kestrova.linea_rechazada(CAPA, 7777, OTRO), {CAPA: "capa", "7777": "fid",
                                                                                  OTRO: "motivo"}),
        "motivo_vertice": plantilla(_kestrova.motivo_vertice(7777, 1.5, 2.5, OTRO),
                                    {"7777": "orden", "1.5": "primera", "2.5": "segunda", OTRO: "mensaje"}),
        "aviso_bandas_distintas": plantilla(_kestrova.aviso_bandas_distintas(OTRO), {OTRO: "bandas"}),
    }


# Marks for a probe table's column names and values: plain ASCII, read as
# neither a number nor a coordinate.
COLUMNA = "qqcolumnaqq"
VALOR = "qqvalorqq"


def _mensaje(forma, cabecera, fila, opciones=()):
    """The reason the batch tool gives for the only row of a probe table (a
    list of columns and one of values), or the table's own if it skips it."""
    texto = "\t".join(cabecera) + "\n" + "\t".join(fila) + "\n"
    lineas, diagnosticos, estado = _kestrova.transformar_tabla(0, texto, ["--entrada", forma, *opciones])
    if estado == 2:
        return re.sub(r"^[^\n]*?:\d+: ", "", diagnosticos.strip())
    filas = [linea.split("\t") for linea in lineas.splitlines()]
    return filas[1][filas[0].index("mensaje")]


def _rango(cual, mensaje):
    """The degrees [from, to) that the core takes for a latitude (cual 0) or
    a longitude (1), south and west: it reads their whole degrees, so that
    the last whole degree is taken up to the next one."""
    def refusa(grados):
        punto = [np.array([-33.0]), np.array([-70.0])]
        punto[cual] = np.array([-grados])
        return str(_kestrova.transformar_gd(0, *punto)["mensaje"][0]) == mensaje

    tomados = [g for g in range(0, 181) if not refusa(float(g))]
    rango = [float(tomados[0]), float(tomados[-1] + 1)]
    if (tomados != list(range(tomados[0], tomados[-1] + 1)) or not refusa(rango[0] - 1e-9)
            or refusa(rango[1] - 1e-9) or not refusa(rango[1])):
        raise SystemExit(f"tabla_bandas.py: el rango {rango} no es el que el núcleo toma para {mensaje!r}")
    return rango


def tabla_puntos():
    """What the table algorithm needs on the grids' road: the batch tool's
    usual column names, its result columns, the core's ranges of degrees, and
    the reasons of a row the batch tool refuses, each as a template made from
    the batch tool's own reason for a probe table."""
    columna = {COLUMNA: "columna"}
    valor = {COLUMNA: "columna", VALOR: "texto"}
    fuera = _kestrova.transformar_gd(0, np.array([-10.0, -33.0]), np.array([-70.0, -60.0]))["mensaje"]
    mensaje_latitud, mensaje_longitud = str(fuera[0]), str(fuera[1])
    gd = ["--columnas", f"lat={COLUMNA}"]
    lon = ["--columnas", f"lon={COLUMNA}"]
    utm_norte = ["--columnas", f"norte={COLUMNA}"]
    utm_zona = ["--columnas", f"zona={COLUMNA}"]

    def en_valor(texto, cambio):
        return plantilla(texto.replace(cambio, VALOR), valor)

    motivos = {
        "vacia": plantilla(_mensaje("gd", [COLUMNA, "lon"], ["", "-70"], gd), columna),
        "no_grados": plantilla(_mensaje("gd", [COLUMNA, "lon"], [VALOR, "-70"], gd), valor),
        "latitud_norte": en_valor(_mensaje("gd", [COLUMNA, "lon"], ["33.5", "-70"], gd), "33.5"),
        "longitud_este": en_valor(_mensaje("gd", ["lat", COLUMNA], ["-33.5", "70.5"], lon), "70.5"),
        "signo_y_letra": en_valor(_mensaje("gd", [COLUMNA, "lon"], ["-33.5S", "-70"], gd), "-33.5S"),
        "letra_ajena": en_valor(_mensaje("gd", [COLUMNA, "lon"], ["-33.5 N", "-70"], gd), "N"),
        "rango_gd": plantilla(_mensaje("gd", [COLUMNA, "lon"], ["-10", "-70"], gd),
                              {COLUMNA: "columna", mensaje_latitud: "mensaje"}),
        "no_metros": plantilla(_mensaje("utm", ["zona", COLUMNA, "este"], ["19", VALOR, "345093"], utm_norte), valor),
        "no_zona": plantilla(_mensaje("utm", [COLUMNA, "norte", "este"], [VALOR, "6297582", "345093"], utm_zona),
                             valor),
        "zona_inexistente": en_valor(_mensaje("utm", [COLUMNA, "norte", "este"], ["61", "6297582", "345093"],
                                              utm_zona), "61"),
        "zona_norte": en_valor(_mensaje("utm", [COLUMNA, "norte", "este"], ["19N", "6297582", "345093"], utm_zona),
                               "19N"),
        "no_grados_coma": en_valor(_mensaje("gd", [COLUMNA, "lon"], ["-33,45", "-70"], gd), "-33,45"),
        "no_metros_coma": en_valor(_mensaje("utm", ["zona", COLUMNA, "este"], ["19", "6297582,109", "345093"],
                                            utm_norte), "6297582,109"),
        "norte_fuera": plantilla(_mensaje("utm", ["zona", "norte", "este"], ["19", "-5.50", "345093"]),
                                 {"-5.5": "norte"}),
        # A GPS receiver's band letter J for a point of band H.
        "banda_ajena": plantilla(
            _mensaje("utm", ["zona", "norte", "este"], ["19J", "6297582", "345093"])
            .replace("«J»", "«\x05»").replace("banda H (de 40° a 32° S)", "banda \x06 (de \x07° a \x08° S)"),
            {"\x05": "letra", "\x06": "banda", "\x07": "desde", "\x08": "hasta"}),
        "rango_utm": plantilla(_mensaje("utm", ["zona", "qqnorteqq", "qqesteqq"], ["21", "6297582", "345093"],
                                        ["--columnas", "norte=qqnorteqq,este=qqesteqq"]),
                               {"qqnorteqq": "norte", "qqesteqq": "este", mensaje_longitud: "mensaje"}),
    }
    # A header without a column of a coordinate, or with two that may hold it.
    sin_columna = {}
    dos_columnas = {}
    for forma in _kestrova.FORMAS_LOTE:
        if forma["nombre"] == "gms":
            continue
        claves = [c for c in forma["claves"] if c != "id"]
        for clave in claves:
            # A column of no coordinate, so that the header has a separator.
            otras = [_kestrova.COLUMNAS_ENTRADA_LOTE[c][0] for c in claves if c != clave] + [VALOR]
            sin_columna[clave] = plantilla(_mensaje(forma["nombre"], otras, ["1"] * len(otras)), {})
            una, otra = _kestrova.COLUMNAS_ENTRADA_LOTE[clave][:2]
            texto = _mensaje(forma["nombre"], otras + [una, otra], ["1"] * (len(otras) + 2))
            texto = texto.replace(f"«{una}»", "«\x04una\x04»").replace(f"«{otra}»", "«\x04otra\x04»")
            dos_columnas[clave] = plantilla(texto, {"\x04una\x04": "una", "\x04otra\x04": "otra"})
    # The northings the core takes, both limits refused.
    norte = [0.0, 10_000_000.0]
    fuera = _mensaje("utm", ["zona", "norte", "este"], ["19", "-5.50", "345093"])
    for valor, refusado in ((norte[0], True), (norte[0] + 0.001, False), (norte[1], True), (norte[1] - 0.001, False)):
        if (_mensaje("utm", ["zona", "norte", "este"], ["19", repr(valor), "345093"]).startswith(fuera[:9])
                != refusado):
            raise SystemExit(f"tabla_bandas.py: el núcleo no toma los nortes de {norte}")
    return {
        "rango_norte": norte,
        "columnas_entrada": {clave: list(nombres) for clave, nombres in _kestrova.COLUMNAS_ENTRADA_LOTE.items()},
        "claves": {forma["nombre"]: list(forma["claves"]) for forma in _kestrova.FORMAS_LOTE},
        "columnas_resultado": [c["nombre"] for c in _kestrova.COLUMNAS_RESULTADO_LOTE if c["csv"]],
        "rango_latitud": _rango(0, mensaje_latitud),
        "rango_longitud": _rango(1, mensaje_longitud),
        "mensaje_latitud": mensaje_latitud,
        "mensaje_longitud": mensaje_longitud,
        "motivos": motivos,
        "sin_columna": sin_columna,
        "dos_columnas": dos_columnas,
    }


def main():
    rejilla, salida = sys.argv[1:]
    tabla = {
        "version": kestrova.__version__,
        "nombres": list(kestrova.SENTIDOS),
        "sistemas": [list(s) for s in _kestrova.SISTEMAS],
        "geograficas": {d: _kestrova.sistema_de(d, "geograficas", 0)
                        for d in sorted({s[1] for s in _kestrova.SISTEMAS})},
        "sentidos": [sentido(n, rejilla) for n in range(len(kestrova.SENTIDOS))],
        "textos": textos(),
        "tabla": tabla_puntos(),
    }
    # Each datum's ellipsoid, the core's, as kestrova-rejilla writes it in
    # the UTM step of a direction that ends on that datum: the table's UTM
    # coordinates go back to degrees on it.
    elipsoides = {}
    for datos in tabla["sentidos"]:
        paso = re.search(r"\+proj=utm \+zone=\d+ \+south (\+a=\S+ \+b=\S+)$", datos["tuberias"]["utm18"])
        if paso is None:
            raise SystemExit(f"tabla_bandas.py: sin elipsoide en {datos['tuberias']['utm18']!r}")
        elipsoides[datos["datos"]["datum_destino"]] = paso.group(1)
    tabla["tabla"]["elipsoides"] = elipsoides
    with open(salida, "w", encoding="utf-8") as archivo:
        json.dump(tabla, archivo, ensure_ascii=False, indent=1, sort_keys=True)
        archivo.write("\n")


if __name__ == "__main__":
    main()
