"""El camino de las rejillas: los algoritmos de Kestrova sin el módulo de
Python kestrova, sobre las cuatro rejillas GeoTIFF que el complemento trae
(rejillas/, hechas por kestrova-rejilla) y la tabla de bandas escrita al
construirlo (tabla_bandas.json, de la tabla del propio núcleo).

suplente() da un objeto con la parte del módulo que usan los algoritmos
(kestrova.SENTIDOS, kestrova._kestrova.bandas, sistema_de_capa,
TransformadorGeometrias...), con los mismos nombres y resultados: cada vértice
pasa por la transformación de coordenadas de QGIS con la tubería de PROJ que
kestrova-rejilla imprime para el sentido, sin otra operación de reserva, y
toma la banda de la tabla; PROJ interpola entre los nodos de la rejilla, a
menos de 0,1 mm del camino del núcleo (de una capa en UTM se suma lo que la
proyección inversa de QGIS y la del núcleo difieren, hasta 0,05 mm).

Lo que el camino no puede decir con las palabras del núcleo, lo dice con las
de QGIS: un vértice que PROJ no transforma dentro de las bandas (una longitud
fuera de la rejilla) lleva el motivo "fuera de la rejilla de Kestrova" y el
texto de la transformación de QGIS. Uno al norte o al sur de todas las bandas
lleva el motivo del núcleo para esa latitud.
"""

import json
import os
import types
from decimal import Decimal

import numpy as np
from qgis.core import (
    QgsCoordinateReferenceSystem,
    QgsCoordinateTransform,
    QgsCoordinateTransformContext,
    QgsCsException,
    QgsGeometry,
    QgsPointXY,
    QgsProcessingException,
)

DIRECTORIO = os.path.dirname(os.path.abspath(__file__))
TABLA = os.path.join(DIRECTORIO, "tabla_bandas.json")
REJILLAS = os.path.join(DIRECTORIO, "rejillas")
# Degrees north of a band's southern limit (1.1 mm) within which a vertex is
# not handed to PROJ as it is: the sub-grid of the band south of the limit
# reaches a hair north of it (measured: 1e-10 degrees north takes it, 1e-9
# does not), so that a point printed at nine decimals on the limit takes the
# road's band; a vertex that QGIS has turned from UTM into degrees may stand
# in that hair and still be of the northern band.
MARGEN_LIMITE = 1e-8
# How far the grid's pipeline may stand from the road's figures at a witness
# point (about 1 mm).
TOLERANCIA_TESTIGO_GRADOS = 1e-8
TOLERANCIA_TESTIGO_METROS = 1e-3
# What the log says on this road, once a run.
# ASCII letters without their case, as the layer tool compares the names of
# fields.
_MINUSCULAS = str.maketrans("ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrstuvwxyz")
CAMINO = ("camino de las rejillas: sin el módulo de Python «kestrova», cada vértice pasa por las rejillas de "
          "Kestrova con PROJ (a décimas de milímetro del módulo)")


def _numero(valor):
    """A coordinate as the layer tool writes it in a reason: the shortest
    digits that give the double back, in fixed notation."""
    texto = format(Decimal(repr(float(valor))), "f")
    if "." in texto:
        texto = texto.rstrip("0").rstrip(".")
    return "0" if texto == "-0" else texto


def _ruta_en_tuberia(ruta):
    # PROJ takes a value with spaces between double quotes.
    return f'"{ruta}"' if any(c.isspace() for c in ruta) else ruta


class _Suplente:
    """kestrova._kestrova on the grids: the band table's data and texts."""

    def __init__(self, tabla):
        self._tabla = tabla
        self._textos = tabla["textos"]
        self._sistemas = {s[0]: s for s in tabla["sistemas"]}
        self.SISTEMAS = tuple(tuple(s) for s in tabla["sistemas"])
        self.CAMPO_BANDAS = self._textos["campo_bandas"]
        self.CAMPO_AVISO = self._textos["campo_aviso"]
        suplente = self

        class TransformadorGeometrias(_Transformador):
            def __init__(self, sentido, origen, destino):
                super().__init__(suplente, sentido, origen, destino)

        self.TransformadorGeometrias = TransformadorGeometrias

    def _sentido(self, sentido):
        return self._tabla["sentidos"][sentido]

    def datos_sentido(self, sentido):
        datos = dict(self._sentido(sentido)["datos"])
        datos["bandas"] = tuple(tuple(b) for b in datos["bandas"])
        return datos

    def bandas(self, sentido):
        return [dict(b, area=tuple(b["area"])) for b in self._sentido(sentido)["bandas"]]

    def sistema_de(self, datum, forma, zona, codigo_geograficas=0):
        if forma == "geograficas" and not codigo_geograficas:
            return self._tabla["geograficas"].get(datum)
        raise NotImplementedError("sistema_de: solo las geográficas vigentes de un datum")

    def sistema_de_capa(self, sentido, capa, definicion):
        datos = self._sentido(sentido)
        crs = QgsCoordinateReferenceSystem.fromWkt(definicion) if definicion else QgsCoordinateReferenceSystem()
        if not crs.isValid():
            raise ValueError(datos["motivo_sin_sistema"].format(capa=capa))
        autoridad, _, codigo = crs.authid().partition(":")
        conocido = datos["sistemas"].get(codigo) if autoridad == "EPSG" else None
        if conocido is None:
            sistema = crs.description() + (f" ({crs.authid()})" if crs.authid() else "")
            raise ValueError(datos["motivo_ajeno"].format(capa=capa, sistema=sistema))
        if "motivo" in conocido:
            raise ValueError(conocido["motivo"].format(capa=capa))
        return int(codigo)

    def nota_sistema_de_capa(self, capa, definicion):
        # Only a system of a known EPSG code is taken on this road (see
        # sistema_de_capa): none is recognised by its ellipsoid, so no note.
        return ""

    def codificacion_supuesta(self, archivo):
        # The reading of a .dbf that declares no code page (no .cpg beside it,
        # language byte 0) and whose records are not UTF-8: Windows-1252, as
        # kestrova-capa reads it (capa/CodificacionDbf).
        base, extension = os.path.splitext(archivo)
        if extension.lower() != ".dbf" or any(os.path.exists(base + e) for e in (".cpg", ".CPG")):
            return ""
        try:
            with open(archivo, "rb") as dbf:
                cabecera = dbf.read(32)
                if len(cabecera) < 32 or cabecera[29] != 0:
                    return ""
                dbf.seek(int.from_bytes(cabecera[8:10], "little"))
                datos = dbf.read()
        except OSError:
            return ""
        try:
            datos.decode("utf-8")
        except UnicodeDecodeError:
            return "CP1252"
        return ""

    def sistema_destino(self, sentido, origen, destino):
        return self._sentido(sentido)["sistemas"][str(origen)]["destinos"][destino]

    def nombre_apartado(self, nombre, campos):
        # The name again with kv_ before it while a field bears it, with no
        # regard to the case of ASCII letters, as the layer tool names it.
        ocupados = {c.translate(_MINUSCULAS) for c in campos}
        while nombre.translate(_MINUSCULAS) in ocupados:
            nombre = "kv_" + nombre
        return nombre

    def campos_propios(self, sujeto, campos):
        # The first of the fields that bears a name, for the notice.
        suyos = {}
        for campo in campos:
            suyos.setdefault(campo.translate(_MINUSCULAS), campo)
        nombres = []
        avisos = []
        for propio in (self.CAMPO_BANDAS, self.CAMPO_AVISO):
            elegido = self.nombre_apartado(propio, campos)
            nombres.append(elegido)
            if elegido != propio:
                avisos.append(self._textos["aviso_apartado"].format(
                    sujeto=sujeto, suyo=suyos[propio.translate(_MINUSCULAS)], elegido=elegido))
        return nombres[0], nombres[1], avisos

    def linea_rechazada(self, capa, fid, motivo):
        return self._textos["linea_rechazada"].format(capa=capa, fid=fid, motivo=motivo)

    def linea_capa(self, capa, entidades, vertices, rechazadas):
        clave = "".join("1" if n == 1 else "n" for n in (entidades, vertices, rechazadas))
        return self._textos["linea_capa"][clave].format(capa=capa, entidades=entidades, vertices=vertices,
                                                        rechazadas=rechazadas)

    def lineas_bandas(self, sentido, vertices_por_banda):
        lineas = []
        for banda in self._sentido(sentido)["bandas"]:
            cuantos = vertices_por_banda.get(banda["numero"], 0)
            if cuantos:
                singular, varios = self._sentido(sentido)["lineas_bandas"][str(banda["numero"])]
                lineas.append((singular if cuantos == 1 else varios).format(n=cuantos))
        return lineas

    def motivo_vertice(self, orden, primera, segunda, mensaje):
        return self._textos["motivo_vertice"].format(orden=orden, primera=_numero(primera),
                                                     segunda=_numero(segunda), mensaje=mensaje)

    def aviso_bandas_distintas(self, bandas):
        return self._textos["aviso_bandas_distintas"].format(bandas=bandas)

    def transformar_tabla(self, sentido, texto, opciones, *otros):
        # The table's reading on the grids (tabla_rejillas.py), made once.
        if not hasattr(self, "_tabla_puntos"):
            from .tabla_rejillas import TablaRejillas

            self._tabla_puntos = TablaRejillas(self)
        return self._tabla_puntos.transformar_tabla(sentido, texto, opciones, *otros)


class _Transformador:
    """TransformadorGeometrias on the grids: each feature's geometry to the
    geographic system of its datum (QGIS, no datum change), its vertices'
    bands from the band table, and then the grid's pipeline to the
    destination system, fallback off."""

    def __init__(self, suplente, sentido, origen, destino):
        self._suplente = suplente
        datos = suplente._sentido(sentido)
        self._sentido = datos
        self._bandas = datos["bandas"]
        self._hasta = {b["numero"]: b["hasta"] for b in self._bandas}
        self._fin = self._bandas[-1]["hasta"]
        self._por_banda = {}
        contexto = QgsCoordinateTransformContext()
        crs_origen = QgsCoordinateReferenceSystem(f"EPSG:{origen}")
        geograficas = suplente._sistemas[origen][4]
        crs_geograficas = QgsCoordinateReferenceSystem(f"EPSG:{geograficas}")
        self._a_geograficas = None
        if geograficas != origen:
            self._a_geograficas = QgsCoordinateTransform(crs_origen, crs_geograficas, contexto)
        _, _, forma, zona, _, _ = suplente._sistemas[destino]
        tuberia = datos["tuberias"]["geograficas" if forma == "geograficas" else f"utm{zona}"]
        nombre = datos["datos"]["nombre"].replace("-", "_")
        # PROJ reads a path with forward slashes on every system.
        ruta = os.path.join(REJILLAS, f"kestrova_{nombre}.tif").replace(os.sep, "/")
        tuberia = tuberia.replace(f"+grids=kestrova_{nombre}.tif", "+grids=" + _ruta_en_tuberia(ruta))
        self._rejilla = QgsCoordinateTransform(crs_geograficas, QgsCoordinateReferenceSystem(f"EPSG:{destino}"),
                                               contexto)
        self._rejilla.setCoordinateOperation(tuberia)
        self._rejilla.setAllowFallbackTransforms(False)
        self._comprobar(datos["testigos"], "geograficas" if forma == "geograficas" else f"utm{zona}", ruta)

    def _comprobar(self, testigos, forma, ruta):
        """The pipeline against the road's figures for a point in the middle
        of each band: where QGIS cannot use it (a grid it cannot open), it
        takes an operation of its own for the whole layer, fallback off or
        not. Said once, before anything is written."""
        tolerancia = TOLERANCIA_TESTIGO_GRADOS if forma == "geograficas" else TOLERANCIA_TESTIGO_METROS
        for testigo in testigos:
            esperado = testigo[forma]
            try:
                punto = self._rejilla.transform(QgsPointXY(testigo["longitud"], testigo["latitud"]))
                obtenido = (punto.x(), punto.y())
            except QgsCsException as error:
                obtenido = " ".join(str(error).split())
            if isinstance(obtenido, str) or max(abs(a - b) for a, b in zip(obtenido, esperado)) > tolerancia:
                raise QgsProcessingException(
                    f"la transformación de QGIS no aplica la rejilla {ruta}: en el punto de control "
                    f"({_numero(testigo['longitud'])} {_numero(testigo['latitud'])}) da "
                    f"{obtenido if isinstance(obtenido, str) else ' '.join(_numero(v) for v in obtenido)} en lugar "
                    f"de {' '.join(_numero(v) for v in esperado)}; reinstale el complemento desde su zip; no se "
                    "escribió nada")

    def _banda(self, latitud):
        # Degrees south: a latitude north of the equator is north of every
        # band.
        phi = -latitud
        for i, banda in enumerate(self._bandas):
            ultima = i + 1 == len(self._bandas)
            if phi >= banda["desde"] and (phi < banda["hasta"] or (ultima and phi <= banda["hasta"])):
                return banda["numero"]
        return None

    def _junto_al_limite(self, x, y, hasta):
        """A vertex a hair north of its band's southern limit, where the next
        band's sub-grid reaches, with its own band's shift: the pipeline at
        two latitudes of the band MARGEN_LIMITE and twice that north of the
        limit, and the line through them at the vertex's latitude (the shift
        is smooth within a band: off by far less than a micrometre)."""
        una = -(hasta - MARGEN_LIMITE)
        otra = -(hasta - 2 * MARGEN_LIMITE)
        p = self._rejilla.transform(QgsPointXY(x, una))
        q = self._rejilla.transform(QgsPointXY(x, otra))
        t = (y - una) / (una - otra)
        return QgsPointXY(p.x() + (p.x() - q.x()) * t, p.y() + (p.y() - q.y()) * t)

    def _fuera(self, latitud):
        """The core's words for a latitude north or south of every band."""
        if -latitud < self._bandas[0]["desde"]:
            return self._sentido["mensaje_norte"]
        return self._sentido["mensaje_sur"]

    def vertices_por_banda(self):
        return dict(self._por_banda)

    def _geometria(self, wkb):
        """(WKB, kv_bandas, kv_aviso, reason) of one feature's geometry."""
        original = QgsGeometry()
        original.fromWkb(wkb)
        geograficas = QgsGeometry(original)
        if self._a_geograficas is not None:
            try:
                geograficas.transform(self._a_geograficas)
            except QgsCsException as error:
                return b"", "", "", self._motivo_proj(original, str(error))
        bandas = {}
        junto_al_limite = []
        transformada = QgsGeometry(geograficas)
        for orden, vertice in enumerate(geograficas.vertices(), 1):
            banda = self._banda(vertice.y())
            if banda is None:
                primero = original.vertexAt(orden - 1)
                return b"", "", "", self._suplente.motivo_vertice(orden, primero.x(), primero.y(),
                                                                   self._fuera(vertice.y()))
            bandas[banda] = bandas.get(banda, 0) + 1
            if self._hasta[banda] + vertice.y() < MARGEN_LIMITE and self._hasta[banda] != self._fin:
                junto_al_limite.append((orden - 1, vertice.x(), vertice.y(), self._hasta[banda]))
        try:
            transformada.transform(self._rejilla)
        except QgsCsException as error:
            return b"", "", "", self._motivo_proj(original, str(error))
        for indice, x, y, hasta in junto_al_limite:
            try:
                punto = self._junto_al_limite(x, y, hasta)
            except QgsCsException as error:
                return b"", "", "", self._motivo_proj(original, str(error))
            nuevo = transformada.vertexAt(indice)
            nuevo.setX(punto.x())
            nuevo.setY(punto.y())
            transformada.get().moveVertex(transformada.vertexIdFromVertexNr(indice)[1], nuevo)
        for banda, cuantos in bandas.items():
            self._por_banda[banda] = self._por_banda.get(banda, 0) + cuantos
        texto = ",".join(str(b) for b in sorted(bandas))
        aviso = self._suplente.aviso_bandas_distintas(texto) if len(bandas) > 1 else ""
        return bytes(transformada.asWkb()), texto, aviso, ""

    def _motivo_proj(self, original, texto):
        """The first vertex PROJ refuses, in the words of QGIS's transform (`texto`, those of
        the whole geometry's refusal, if no vertex alone is refused). Only
        the text is kept of an exception: its frames would hold the run's
        outputs open."""
        orden = 1
        for orden, vertice in enumerate(original.vertices(), 1):
            try:
                punto = QgsPointXY(vertice.x(), vertice.y())
                if self._a_geograficas is not None:
                    punto = self._a_geograficas.transform(punto)
                self._rejilla.transform(punto)
            except QgsCsException as error:
                texto = str(error)
                break
        primero = original.vertexAt(orden - 1)
        texto = " ".join(texto.split()) or "PROJ no transforma el punto"
        return self._suplente.motivo_vertice(orden, primero.x(), primero.y(),
                                             f"fuera de la rejilla de Kestrova (transformación de QGIS: {texto})")

    def transformar(self, wkb, desplazamientos, hilos=None):
        partes = []
        bandas = []
        avisos = []
        motivos = []
        limites = [0]
        for desde, hasta in zip(desplazamientos[:-1], desplazamientos[1:]):
            if hasta > desde:
                nuevo, banda, aviso, motivo = self._geometria(wkb[int(desde):int(hasta)])
            else:
                nuevo, banda, aviso, motivo = b"", "", "", ""
            partes.append(nuevo)
            limites.append(limites[-1] + len(nuevo))
            bandas.append(banda)
            avisos.append(aviso)
            motivos.append(motivo)
        return b"".join(partes), np.array(limites, dtype=np.int64), bandas, avisos, motivos


def suplente():
    """The module's stand-in on the grids, and None; or None and why not (the
    plugin lacks its grids or its band table)."""
    faltan = [ruta for ruta in [TABLA] + [os.path.join(REJILLAS, f"kestrova_{n}.tif") for n in (
        "sirgas_psad56", "sirgas_sad69", "psad56_sirgas", "sad69_sirgas")] if not os.path.isfile(ruta)]
    if faltan:
        return None, (
            "Tampoco tiene las rejillas de Kestrova que trae el complemento (falta "
            + ", ".join(os.path.relpath(r, DIRECTORIO) for r in faltan)
            + "): instale el complemento desde su zip. Los algoritmos de Kestrova no están disponibles."
        )
    with open(TABLA, encoding="utf-8") as archivo:
        tabla = json.load(archivo)
    modulo = types.SimpleNamespace(__version__=tabla["version"], SENTIDOS=tuple(tabla["nombres"]),
                                   _kestrova=_Suplente(tabla), CAMINO=CAMINO)
    return modulo, None
