"""La tabla de puntos en el camino de las rejillas, sin el módulo de Python
kestrova: un CSV leído con el proveedor de texto delimitado de QGIS, y sus
filas transformadas como las transforma kestrova-lote --csv --cabecera, por las
rejillas (rejillas.py).

Las columnas de las coordenadas se buscan por los nombres habituales de
kestrova-lote, y los motivos de una fila rechazada son las plantillas de sus
propios motivos: los dos escritos en tabla_bandas.json al construir el
complemento. Se leen las formas gd (grados decimales, con signo o con la letra
del hemisferio) y utm (zona, norte y este); el texto sexagesimal (gms) necesita
el lector de kestrova-lote, que está en el módulo.
"""

import csv
import io
import math
import os
import re
import unicodedata

from qgis.core import (
    QgsCoordinateReferenceSystem,
    QgsCoordinateTransform,
    QgsCoordinateTransformContext,
    QgsCsException,
    QgsDistanceArea,
    QgsGeometry,
    QgsPointXY,
    QgsProviderRegistry,
    QgsVectorLayer,
)
from qgis.PyQt.QtCore import QUrl, QUrlQuery

from .rejillas import _numero

# The files read again as delimited text: a CSV, or a text of columns.
EXTENSIONES = (".csv", ".txt", ".tsv")
# The separators kestrova-lote looks for in a header, in its order.
SEPARADORES = ("\t", ";", ",")
# The UTM latitude bands of the southern hemisphere, from 80 degrees south,
# each 8 degrees high: the letter a GPS receiver writes after the zone.
BANDAS_UTM = "CDEFGHJKLM"
ANCHO_BANDA_UTM = 8
# A whole part with points between its thousands (6.297.582), as a figure
# with the decimal comma may write it.
MILES = r"\d{1,3}(?:\.\d{3})+"
FORMA_GMS = ("en el camino de las rejillas (sin el módulo de Python «kestrova») el texto sexagesimal no se lee: "
             "la tabla necesita el lector de kestrova-lote, que está en el módulo; si sus coordenadas son grados "
             "decimales o UTM, elija «gd» o «utm» en el parámetro «Forma de las coordenadas»")


def _normal(nombre):
    """A column's name without case or accents, as kestrova-lote compares
    them."""
    return "".join(c for c in unicodedata.normalize("NFD", nombre) if not unicodedata.combining(c)).casefold()


def _codificacion(datos):
    """The encoding kestrova-lote would read `datos` in, and whether it says
    so: a byte-order mark's, UTF-8, or Windows-1252 for bytes that are not."""
    if datos.startswith(b"\xef\xbb\xbf"):
        return "UTF-8", False
    if datos.startswith((b"\xff\xfe", b"\xfe\xff")):
        return "UTF-16", False
    try:
        datos.decode("utf-8")
    except UnicodeDecodeError:
        return "windows-1252", True
    return "UTF-8", False


def _cabecera(texto):
    """The lines before the header (blank, comments, Excel's «sep=;») and
    the header's separator, as kestrova-lote finds them."""
    separador = None
    for numero, linea in enumerate(texto.splitlines()):
        limpia = linea.lstrip("\ufeff").strip()
        if not limpia or limpia.startswith("#"):
            continue
        if separador is None and limpia.lower().startswith("sep=") and len(limpia) == 5:
            separador = limpia[4]
            continue
        if separador is None:
            separador = next((s for s in SEPARADORES if s in linea), ",")
        return numero, separador
    return 0, ","


def leida_como_texto_delimitado(capa, feedback, coma_decimal=False, codificacion=None):
    """The layer of a CSV file (INPUT) read again with QGIS's delimited-text
    provider, with kestrova-lote's separator, header and encoding, and its
    fields as texts; None if INPUT is no such file (another layer's attribute
    table is read as it is)."""
    if capa is None:
        return None
    if capa.providerType() == "delimitedtext":
        ruta = QUrl(capa.source()).toLocalFile()
    elif capa.providerType() == "ogr":
        ruta = QgsProviderRegistry.instance().decodeUri("ogr", capa.source()).get("path") or ""
    else:
        return None
    if not ruta or os.path.splitext(ruta)[1].lower() not in EXTENSIONES or not os.path.isfile(ruta):
        return None
    with open(ruta, "rb") as archivo:
        datos = archivo.read()
    supuesta = None
    if codificacion is None:
        codificacion, supuesta = _codificacion(datos)
    saltadas, separador = _cabecera(datos.decode(codificacion.replace("UTF-8", "utf-8-sig"), errors="replace"))
    url = QUrl.fromLocalFile(ruta)
    consulta = QUrlQuery()
    for clave, valor in (("type", "csv"), ("delimiter", "\\t" if separador == "\t" else separador),
                         ("quote", '"'), ("escape", '"'), ("useHeader", "yes"), ("detectTypes", "no"),
                         ("trimFields", "no"), ("skipLines", str(saltadas)), ("geomType", "none"),
                         ("encoding", codificacion), ("subsetIndex", "no"), ("spatialIndex", "no"),
                         ("watchFile", "no")):
        consulta.addQueryItem(clave, valor)
    if coma_decimal:
        consulta.addQueryItem("decimalPoint", ",")
    url.setQuery(consulta)
    leida = QgsVectorLayer(url.toString(), capa.name(), "delimitedtext")
    if not leida.isValid():
        return None
    if feedback is not None:
        feedback.pushInfo(f"tabla leída con el proveedor de texto delimitado de QGIS: {url.toString()}")
        if supuesta:
            feedback.pushWarning(f"aviso: «{ruta}» no es UTF-8: se lee como Windows-1252")
    return leida


class _Rechazo(Exception):
    """A row's reason, in the batch tool's words."""


def _con_nombres(texto, nombres):
    """A reason of the batch tool's words with the options that mend it named
    as the caller's dialog names them (`nombres`, as the module's
    transformar_tabla takes them), never by command-line flags."""
    if not nombres:
        return texto
    for clave, nombre in nombres.items():
        if clave.startswith("columna_"):
            texto = texto.replace(f"--columnas {clave[len('columna_'):]}=NOMBRE", nombre)
    texto = texto.replace("--huso-entrada 18|19", nombres.get("huso_entrada", "--huso-entrada 18|19"))
    texto = texto.replace("--coma-decimal", nombres.get("coma_decimal", "--coma-decimal"))
    return texto.replace("--columnas", nombres.get("norte_y_este", "--columnas"))


class TablaRejillas:
    """transformar_tabla on the grids: the batch tool's text of a table, a
    row per point with its nine result columns, from the band table's names
    and texts and the grids' transformation."""

    def __init__(self, suplente):
        self._suplente = suplente
        self._datos = suplente._tabla["tabla"]
        self._motivos = self._datos["motivos"]
        self._transformadores = {}
        self._proyecciones = {}

    def _transformador(self, sentido, destino):
        clave = (sentido, destino)
        if clave not in self._transformadores:
            datum = self._suplente.datos_sentido(sentido)["datum_origen"]
            origen = self._suplente._tabla["geograficas"][datum]
            codigo = self._suplente.sistema_destino(sentido, origen, destino)
            self._transformadores[clave] = (self._suplente.TransformadorGeometrias(sentido, origen, codigo), origen)
        return self._transformadores[clave]

    def _elipsoide(self, sentido):
        """The core's ellipsoid of the source datum, "+a=... +b=..."."""
        return self._datos["elipsoides"][self._suplente.datos_sentido(sentido)["datum_origen"]]

    def _utm(self, sentido, zona, inversa):
        """The UTM projection of `zona` on the core's ellipsoids (QGIS, no
        datum change): inverse on the source datum's, or forward on the
        destination datum's."""
        clave = (sentido, zona, inversa)
        if clave not in self._proyecciones:
            datum = self._suplente.datos_sentido(sentido)["datum_origen" if inversa else "datum_destino"]
            forma = f"{self._datos['elipsoides'][datum]} +no_defs"
            utm = QgsCoordinateReferenceSystem.fromProj(f"+proj=utm +zone={zona} +south {forma} +units=m")
            suyas = QgsCoordinateReferenceSystem.fromProj(f"+proj=longlat {forma}")
            desde, hacia = (utm, suyas) if inversa else (suyas, utm)
            self._proyecciones[clave] = QgsCoordinateTransform(desde, hacia, QgsCoordinateTransformContext())
        return self._proyecciones[clave]

    def _distancia_km(self, sentido, banda, latitud, longitud):
        """The distance along the meridian from the point to the nearer limit
        of its band, on the source datum's ellipsoid, in km."""
        _, origen = self._transformador(sentido, 1)
        medida = QgsDistanceArea()
        medida.setSourceCrs(QgsCoordinateReferenceSystem(f"EPSG:{origen}"), QgsCoordinateTransformContext())
        semiejes = dict(p.lstrip("+").split("=") for p in self._elipsoide(sentido).split())
        medida.setEllipsoid(f"PARAMETER:{semiejes['a']}:{semiejes['b']}")
        punto = QgsPointXY(longitud, latitud)
        distancias = [medida.measureLine(punto, QgsPointXY(longitud, -limite)) for limite in (banda["desde"],
                                                                                              banda["hasta"])]
        return max(0.0, min(distancias)) / 1000.0

    # --- the reading of a row's coordinates ---

    @staticmethod
    def _con_coma(texto):
        """Whether `texto` would be a number with the comma as its decimal
        separator (and points between thousands): the batch tool's hint."""
        return re.fullmatch(rf"[+-]?(?:{MILES}|\d+),\d*", texto.strip()) is not None

    def _leer_numero(self, texto, coma_decimal):
        texto = texto.strip()
        if coma_decimal:
            if re.fullmatch(rf"[+-]?{MILES}(?:,\d*)?", texto):
                texto = texto.replace(".", "")
            if "." in texto:
                return None
            texto = texto.replace(",", ".")
        if not re.fullmatch(r"[+-]?\d+(\.\d*)?", texto):
            return None
        return float(texto)

    def _grados(self, texto, columna, latitud, coma_decimal):
        """Signed decimal degrees of a gd column, or the reason it is none."""
        limpio = texto.strip()
        if not limpio:
            raise _Rechazo(self._motivos["vacia"].format(columna=columna))
        partes = re.fullmatch(r"(.*?\d\.?)\s*([^\W\d_]+)", limpio)
        numero, letra = (partes.group(1), partes.group(2)) if partes else (limpio, "")
        valor = self._leer_numero(numero, coma_decimal)
        if valor is None:
            motivo = "no_grados_coma" if not coma_decimal and self._con_coma(limpio) else "no_grados"
            raise _Rechazo(self._motivos[motivo].format(columna=columna, texto=limpio))
        propias = ("s", "sur") if latitud else ("o", "w", "oeste")
        if letra:
            if letra.casefold() not in propias:
                if letra.casefold() in ("n", "norte", "e", "este", "s", "sur", "o", "w", "oeste"):
                    raise _Rechazo(self._motivos["letra_ajena"].format(columna=columna, texto=letra))
                raise _Rechazo(self._motivos["no_grados"].format(columna=columna, texto=limpio))
            if numero.strip()[0] in "+-":
                raise _Rechazo(self._motivos["signo_y_letra"].format(columna=columna, texto=limpio))
            valor = -valor
        elif numero.strip()[0] != "-":
            motivo = "latitud_norte" if latitud else "longitud_este"
            raise _Rechazo(self._motivos[motivo].format(columna=columna, texto=limpio))
        return valor

    def _en_rango(self, latitud, longitud, plantilla, columnas_latitud, columnas_longitud):
        """The core's ranges of whole degrees; the reason names the columns
        (`columnas_...`, the template's fields) of the figure out of range."""
        for valor, rango, mensaje, columnas in ((latitud, "rango_latitud", "mensaje_latitud", columnas_latitud),
                                                (longitud, "rango_longitud", "mensaje_longitud", columnas_longitud)):
            desde, hasta = self._datos[rango]
            if not desde <= abs(valor) < hasta:
                raise _Rechazo(self._motivos[plantilla].format(mensaje=self._datos[mensaje], **columnas))

    def _zona(self, texto, columna):
        """The zone's number, and the latitude band's letter a GPS receiver
        writes after it ("" for none or S)."""
        limpio = texto.strip()
        partes = re.fullmatch(r"(\d+)([A-Za-z]?)", limpio)
        letra = partes.group(2) if partes else ""
        if letra.upper() == "N":
            raise _Rechazo(self._motivos["zona_norte"].format(columna=columna, texto=limpio))
        if partes is None or letra not in ("", "S", "s") and letra not in BANDAS_UTM:
            raise _Rechazo(self._motivos["no_zona"].format(columna=columna, texto=limpio))
        zona = int(partes.group(1))
        if not 1 <= zona <= 60:
            raise _Rechazo(self._motivos["zona_inexistente"].format(columna=columna, texto=limpio))
        return zona, letra if letra in BANDAS_UTM else ""

    def _metros(self, texto, columna, coma_decimal):
        limpio = texto.strip()
        if not limpio:
            raise _Rechazo(self._motivos["vacia"].format(columna=columna))
        valor = self._leer_numero(limpio, coma_decimal)
        if valor is None:
            motivo = "no_metros_coma" if not coma_decimal and self._con_coma(limpio) else "no_metros"
            raise _Rechazo(self._motivos[motivo].format(columna=columna, texto=limpio))
        return valor

    # --- the table ---

    def _columnas(self, forma, cabecera, elegidas, huso_entrada):
        """The place of each coordinate's column in `cabecera` (its first
        column is the feature's place), chosen or by its usual names."""
        posiciones = {}
        for clave in self._datos["claves"][forma]:
            if clave == "id":
                continue
            if clave in elegidas:
                suyas = [i for i, n in enumerate(cabecera) if i and n == elegidas[clave]]
            else:
                habituales = {_normal(n) for n in self._datos["columnas_entrada"][clave]}
                suyas = [i for i, n in enumerate(cabecera) if i and _normal(n) in habituales]
            if not suyas:
                if clave == "zona" and huso_entrada:
                    continue
                raise ValueError(self._datos["sin_columna"][clave])
            if len(suyas) > 1:
                raise ValueError(self._datos["dos_columnas"][clave].format(una=cabecera[suyas[0]],
                                                                           otra=cabecera[suyas[1]]))
            posiciones[clave] = suyas[0]
        return posiciones

    def _origen(self, sentido, forma, fila, cabecera, posiciones, huso_entrada, coma_decimal):
        """Longitude and latitude of a row on the source datum."""
        if forma == "gd":
            lat = self._grados(fila[posiciones["lat"]], cabecera[posiciones["lat"]], True, coma_decimal)
            lon = self._grados(fila[posiciones["lon"]], cabecera[posiciones["lon"]], False, coma_decimal)
            self._en_rango(lat, lon, "rango_gd", {"columna": cabecera[posiciones["lat"]]},
                           {"columna": cabecera[posiciones["lon"]]})
            return lon, lat
        if "zona" in posiciones:
            zona, letra = self._zona(fila[posiciones["zona"]], cabecera[posiciones["zona"]])
        else:
            zona, letra = int(huso_entrada), ""
        norte = self._metros(fila[posiciones["norte"]], cabecera[posiciones["norte"]], coma_decimal)
        este = self._metros(fila[posiciones["este"]], cabecera[posiciones["este"]], coma_decimal)
        desde, hasta = self._datos["rango_norte"]
        if not desde < norte < hasta:
            raise _Rechazo(self._motivos["norte_fuera"].format(norte=_numero(norte)))
        try:
            punto = self._utm(sentido, zona, True).transform(QgsPointXY(este, norte))
        except QgsCsException as error:
            raise _Rechazo(" ".join(str(error).split())) from None
        columnas = {"norte": cabecera[posiciones["norte"]], "este": cabecera[posiciones["este"]]}
        self._en_rango(punto.y(), punto.x(), "rango_utm", columnas, columnas)
        if letra:
            propia = BANDAS_UTM[min(int((punto.y() + 80) // ANCHO_BANDA_UTM), len(BANDAS_UTM) - 1)]
            if propia != letra:
                sur = 80 - BANDAS_UTM.index(propia) * ANCHO_BANDA_UTM
                raise _Rechazo(self._motivos["banda_ajena"].format(letra=letra, banda=propia, desde=sur,
                                                                   hasta=sur - ANCHO_BANDA_UTM))
        return punto.x(), punto.y()

    def _punto(self, sentido, destino, lon, lat):
        """The point through the grid to `destino` (1 geographic, 2 UTM 18S, 3
        UTM 19S), and its band's number."""
        transformador, _ = self._transformador(sentido, destino)
        wkb, bandas, _, motivo = transformador._geometria(bytes(QgsGeometry.fromPointXY(QgsPointXY(lon, lat)).asWkb()))
        if motivo:
            raise _Rechazo(motivo.removeprefix(self._suplente.motivo_vertice(1, lon, lat, "")))
        geometria = QgsGeometry()
        geometria.fromWkb(wkb)
        punto = geometria.asPoint()
        return punto.x(), punto.y(), int(bandas)

    def _resultado(self, sentido, lon, lat, huso):
        x, y, numero = self._punto(sentido, 1, lon, lat)
        # The zone of the destination longitude, as the core gives it; a
        # multiple of 6 degrees belongs to the zone whose eastern edge it is.
        zona = int(huso) if huso else 30 - math.floor(-x / 6)
        if zona in (18, 19):
            este, norte, _ = self._punto(sentido, 2 if zona == 18 else 3, lon, lat)
        else:
            # A point shifted past 66 degrees west, into zone 20: the
            # destination's degrees projected on its datum's ellipsoid.
            punto = self._utm(sentido, zona, False).transform(QgsPointXY(x, y))
            este, norte = punto.x(), punto.y()
        banda = next(b for b in self._suplente.bandas(sentido) if b["numero"] == numero)
        norte_area, sur_area, este_area, oeste_area = banda["area"]
        dentro = norte_area <= abs(lat) <= sur_area and este_area <= abs(lon) <= oeste_area
        return [repr(y), repr(x), str(zona), repr(norte), repr(este), "", banda["texto"],
                str(banda["operacion_epsg"]) if dentro else "", repr(self._distancia_km(sentido, banda, lat, lon))]

    def transformar_tabla(self, sentido, texto, opciones, nombres=None):
        """(text, diagnostics, status) as kestrova._kestrova.transformar_tabla
        gives them: the table's columns and the result columns, separated by
        tabulators; status 2 when the table is skipped."""
        forma, elegidas, huso, huso_entrada, coma_decimal = "gms", {}, None, None, False
        argumentos = iter(opciones)
        for opcion in argumentos:
            if opcion == "--entrada":
                forma = next(argumentos)
            elif opcion == "--columnas":
                elegidas = dict(par.split("=", 1) for par in next(argumentos).split(","))
            elif opcion == "--huso":
                huso = next(argumentos)
            elif opcion == "--huso-entrada":
                huso_entrada = next(argumentos)
            elif opcion == "--coma-decimal":
                coma_decimal = True
        if forma == "gms":
            raise ValueError(FORMA_GMS)
        filas = list(csv.reader(io.StringIO(texto, newline=""), delimiter="\t"))
        cabecera = filas[0]
        try:
            posiciones = self._columnas(forma, cabecera, elegidas, huso_entrada)
        except ValueError as error:
            raise ValueError(_con_nombres(str(error), nombres)) from None
        salida = io.StringIO()
        escritor = csv.writer(salida, delimiter="\t", lineterminator="\r\n")
        escritor.writerow(cabecera + [self._suplente.nombre_apartado(n, cabecera)
                                      for n in self._datos["columnas_resultado"]])
        rechazadas = 0
        for fila in filas[1:]:
            try:
                lon, lat = self._origen(sentido, forma, fila, cabecera, posiciones, huso_entrada, coma_decimal)
                resultado = self._resultado(sentido, lon, lat, huso)
            except _Rechazo as rechazo:
                rechazadas += 1
                resultado = [""] * 5 + [_con_nombres(str(rechazo), nombres)] + [""] * 3
            escritor.writerow(fila + resultado)
        return salida.getvalue(), "", 1 if rechazadas else 0
