"""La transformación de Kestrova sobre un GeoDataFrame de GeoPandas, como kestrova-capa.

Cada vértice toma las traslaciones de su propia banda de latitud. Los vértices
de todas las geometrías se juntan en arreglos y se transforman en una sola
llamada al módulo compilado; las geometrías se rehacen después con los
vértices transformados, su altura (Z) intacta. Se añaden las columnas de
kestrova-capa, kv_bandas y kv_aviso, con sus mismos textos.
"""

from __future__ import annotations

import warnings
from typing import TYPE_CHECKING, Any, Optional, Union

import numpy as np

from . import _kestrova

if TYPE_CHECKING:
    import geopandas
    import pyproj

__all__ = ["transformar_geodataframe"]

# The geometries that hold a sequence of coordinates.
_SIMPLES = ("Point", "LineString", "LinearRing")

_CAMPO_BANDAS = "kv_bandas"
_CAMPO_AVISO = "kv_aviso"
# The forms of `destino`, as kestrova-capa --destino names them: (form, zone).
_DESTINOS = {
    "geograficas": ("geograficas", 0),
    "geográficas": ("geograficas", 0),
    "utm18": ("utm", 18),
    "utm19": ("utm", 19),
}


def _sistema_de_codigo(codigo: int) -> Optional[tuple[Any, ...]]:
    for sistema in _kestrova.SISTEMAS:
        if sistema[0] == codigo:
            return sistema
    return None


def _codigo_epsg(valor: Union[int, str], argumento: str) -> int:
    """An EPSG code given as a number or as "EPSG:N"."""
    if isinstance(valor, (int, np.integer)) and not isinstance(valor, bool):
        return int(valor)
    if isinstance(valor, str) and valor.upper().startswith("EPSG:") and valor[5:].isdigit():
        return int(valor[5:])
    raise TypeError(f"{argumento} es un código EPSG: un número entero o \"EPSG:N\"; es {valor!r}")


def _horizontal(crs: "pyproj.CRS") -> "pyproj.CRS":
    """The horizontal part of a system in two dimensions."""
    if crs.is_compound and crs.sub_crs_list:
        crs = crs.sub_crs_list[0]
    if len(crs.axis_info) == 3:
        crs = crs.to_2d()
    return crs


def _id_epsg(crs: "pyproj.CRS") -> Optional[int]:
    """The EPSG code that the definition itself carries."""
    ident = crs.to_json_dict().get("id") or {}
    if ident.get("authority") == "EPSG":
        try:
            return int(ident.get("code"))
        except (TypeError, ValueError):
            return None
    return None


def _indefinido(crs: "pyproj.CRS") -> bool:
    """A system that says nothing of where the data lies: a local system or an
    unknown datum without a code (it counts as no system)."""
    if crs.to_json_dict().get("id"):
        return False
    datum = crs.datum.name if crs.datum is not None else ""
    return crs.is_engineering or datum.lower() == "unknown"


def _identificar(crs: "pyproj.CRS") -> Optional[tuple[Any, ...]]:
    """The known system that `crs` is: by the EPSG code it carries, by the
    equivalence of its definition (axis order aside), and last by PROJ's
    identification of the definition in its database (confidence 90 %)."""
    import pyproj

    horizontal = _horizontal(crs)
    codigo = _id_epsg(horizontal)
    if codigo is not None:
        return _sistema_de_codigo(codigo)
    for sistema in _kestrova.SISTEMAS:
        if horizontal.equals(pyproj.CRS.from_epsg(sistema[0]), ignore_axis_order=True):
            return sistema
    codigo = horizontal.to_epsg(min_confidence=90)
    return _sistema_de_codigo(codigo) if codigo is not None else None


def _describir(crs: "pyproj.CRS") -> str:
    """A system as a message names it: "PSAD56 / UTM zone 20S (EPSG:24880)"."""
    ident = crs.to_json_dict().get("id") or {}
    # PROJ names a system built from parameters "unknown".
    texto = crs.name if crs.name and crs.name.lower() != "unknown" else "un sistema sin nombre"
    if ident.get("authority") and ident.get("code") is not None:
        texto += f" ({ident['authority']}:{ident['code']})"
    return texto


def _nombre_propio(columnas: Any, nombre: str) -> str:
    """The name of one of the tool's columns in a frame that may already have
    a user's column of that name (in any case): the first of kv_, kv2_, ...
    before it that the frame does not have."""
    tomados = {str(c).lower() for c in columnas}
    propuesto, prefijo = nombre, 1
    while propuesto.lower() in tomados:
        propuesto = ("kv_" if prefijo == 1 else f"kv{prefijo}_") + nombre
        prefijo += 1
    return propuesto


class _Vertices:
    """The vertices of a sequence of geometries, gathered into one array, and
    the geometries rebuilt with new ones in the same order.

    The order is that in which GDAL walks a geometry: a polygon's exterior ring
    before its interior rings, the parts of a collection in their order, each
    ring with its closing vertex. Each point, line or ring keeps its array of
    coordinates (Z included), which the rebuilt geometry takes back with its
    new first two coordinates."""

    def __init__(self) -> None:
        from shapely import geometry  # with GeoPandas, on first use: import kestrova needs numpy alone

        self.partes: list[np.ndarray] = []
        self.simples = {tipo: getattr(geometry, tipo) for tipo in _SIMPLES}

    def juntar(self, geometria: Any) -> int:
        """Gathers the vertices of `geometria`; how many they are."""
        tipo = geometria.geom_type
        if tipo in _SIMPLES:
            coordenadas = np.array(geometria.coords, dtype=np.float64).reshape(-1, 3 if geometria.has_z else 2)
            self.partes.append(coordenadas)
            return len(coordenadas)
        if tipo == "Polygon":
            if geometria.is_empty:
                return 0
            return self.juntar(geometria.exterior) + sum(self.juntar(anillo) for anillo in geometria.interiors)
        if hasattr(geometria, "geoms"):
            return sum(self.juntar(parte) for parte in geometria.geoms)
        raise TypeError(f"tipo de geometría desconocido: {tipo}")

    def coordenadas(self) -> np.ndarray:
        if not self.partes:
            return np.zeros((0, 2))
        return np.concatenate([p[:, :2] for p in self.partes])

    def rehacer(self, geometria: Any, xy: np.ndarray, parte: int, desde: int) -> tuple[Any, int, int]:
        """`geometria`, whose first gathered part is number `parte`, with its
        vertices from xy[desde:]; the next part and position."""
        tipo = geometria.geom_type
        if tipo in _SIMPLES:
            coordenadas = self.partes[parte]
            if len(coordenadas) == 0:
                return geometria, parte + 1, desde
            hasta = desde + len(coordenadas)
            coordenadas[:, :2] = xy[desde:hasta]
            return self.simples[tipo](coordenadas[0] if tipo == "Point" else coordenadas), parte + 1, hasta
        if tipo == "Polygon":
            if geometria.is_empty:
                return geometria, parte, desde
            exterior, parte, desde = self.rehacer(geometria.exterior, xy, parte, desde)
            interiores = []
            for anillo in geometria.interiors:
                interior, parte, desde = self.rehacer(anillo, xy, parte, desde)
                interiores.append(interior)
            return type(geometria)(exterior, interiores), parte, desde
        partes = []
        for suya in geometria.geoms:
            nueva, parte, desde = self.rehacer(suya, xy, parte, desde)
            partes.append(nueva)
        return type(geometria)(partes), parte, desde


def transformar_geodataframe(
    gdf: "geopandas.GeoDataFrame",
    sentido: Union[int, str],
    destino: Optional[str] = None,
    crs_origen: Optional[Union[int, str]] = None,
    crs_destino: Optional[Union[int, str]] = None,
    hilos: Optional[int] = None,
) -> "geopandas.GeoDataFrame":
    """Transforma las geometrías de un GeoDataFrame, como kestrova-capa una capa.

    sentido: 0 a 3, o el nombre del sentido (SENTIDOS: "psad56-sirgas", ...).
    destino: "geograficas", "utm18" o "utm19"; None, la forma del origen
        (geográficas, o UTM de la misma zona).
    crs_origen: el sistema (EPSG:N, o el número) de un GeoDataFrame que no
        declara ninguno; uno del datum de origen del sentido.
    crs_destino: otra realización de SIRGAS, o WGS 84, en geográficas o UTM
        18S/19S (solo en los sentidos hacia SIRGAS).
    hilos: los hilos que transforman; None, todos los procesadores.

    El GeoDataFrame debe estar en el datum de origen del sentido, en
    geográficas o UTM 18S/19S (reconocido por su código EPSG o por su
    definición). Cada vértice toma las traslaciones de su banda de latitud.
    Devuelve una copia, con su índice, en el sistema EPSG del datum de destino
    (para SIRGAS, SIRGAS-Chile 2002: EPSG 5360, 5362 o 5361), y dos columnas
    de texto, las de kestrova-capa: kv_bandas, las bandas que tomaron los
    vértices de cada fila ("2" o "2,3"), y kv_aviso, el aviso de una figura
    que se quiebra en el límite entre bandas. Una fila con un vértice fuera de
    toda banda o de los rangos no se transforma: conserva su geometría tal
    cual (en el sistema de origen), kv_bandas vacía y el motivo en kv_aviso
    (las filas rechazadas son las de kv_bandas vacía y kv_aviso no vacía). Las
    geometrías vacías o nulas pasan tal cual; la altura (Z) no se toca. Una
    columna del GeoDataFrame que ya se llama kv_bandas o kv_aviso se conserva
    y la de Kestrova toma el prefijo kv_ (con un aviso). Solo se transforma la
    geometría activa.

    Un GeoDataFrame sin sistema y sin crs_origen, o en otro datum o sistema,
    da ValueError, como una opción desconocida.
    """
    if not hasattr(gdf, "geometry") or not hasattr(gdf, "set_crs"):
        raise TypeError(f"«gdf» debe ser un GeoDataFrame de GeoPandas; es {type(gdf).__name__}")
    datos = _kestrova.datos_sentido(sentido)
    origen_datum, destino_datum = datos["datum_origen"], datos["datum_destino"]

    # The source system: the frame's own, or crs_origen for a frame without one.
    forzado = None
    if crs_origen is not None:
        codigo = _codigo_epsg(crs_origen, "crs_origen")
        forzado = _sistema_de_codigo(codigo)
        if forzado is None or forzado[1] != origen_datum:
            raise ValueError(
                f"crs_origen EPSG:{codigo} no es un sistema de {origen_datum}, el datum de origen del sentido "
                f"{datos['nombre']}: use {_kestrova.sistemas_de_datum(origen_datum)}"
            )
    crs = gdf.crs
    if crs is not None and _indefinido(crs):
        crs = None
    if crs is None:
        if forzado is None:
            raise ValueError(
                "el GeoDataFrame no declara su sistema de coordenadas: indique el de sus datos con crs_origen, "
                f"uno de {_kestrova.sistemas_de_datum(origen_datum)}"
            )
        origen = forzado
    else:
        origen = _identificar(crs)
        if origen is None or origen[1] != origen_datum:
            raise ValueError(
                f"el GeoDataFrame está en {_describir(crs)}"
                + (f", de {origen[1]}" if origen is not None else "")
                + f"; el sentido {datos['nombre']} transforma capas de {origen_datum} "
                f"({_kestrova.sistemas_de_datum(origen_datum)})"
            )
        if forzado is not None and forzado != origen:
            warnings.warn(
                f"el GeoDataFrame declara {_describir(crs)} y se transforma desde ese sistema, "
                "no desde el de crs_origen",
                stacklevel=2,
            )

    # The target system: the same form, or that of destino or crs_destino.
    forma = None
    if destino is not None:
        if destino not in _DESTINOS:
            raise ValueError(f"forma de destino desconocida: «{destino}»; use geograficas, utm18 o utm19")
        forma = _DESTINOS[destino]
    elegido = None
    if crs_destino is not None:
        codigo = _codigo_epsg(crs_destino, "crs_destino")
        if destino_datum != "SIRGAS":
            raise ValueError(
                f"crs_destino elige la realización de SIRGAS de la salida; el sentido {datos['nombre']} "
                f"da {destino_datum}"
            )
        elegido = _sistema_de_codigo(codigo)
        if elegido is None or elegido[1] != "SIRGAS" or not elegido[5]:
            raise ValueError(
                f"crs_destino EPSG:{codigo} no es una realización de SIRGAS (ni WGS 84) en geográficas o "
                f"UTM 18S/19S: use {_kestrova.sistemas_de_datum('SIRGAS')}"
            )
        if forma is not None and forma != (elegido[2], elegido[3]):
            raise ValueError(f"crs_destino EPSG:{codigo} no tiene la forma que pide destino")
    if elegido is None:
        forma = forma or (origen[2], origen[3])
        codigo = _kestrova.sistema_de(destino_datum, forma[0], forma[1])
        elegido = _sistema_de_codigo(codigo) if codigo is not None else None
        if elegido is None:
            raise ValueError(f"no hay sistema de {destino_datum} para esa forma")
    destino_sistema = elegido

    # Every vertex, gathered; then one call of the module for all of them.
    geometrias = gdf.geometry
    vertices = _Vertices()
    cuantos = np.zeros(len(gdf), dtype=np.int64)  # vertices of each row
    primera_parte = np.zeros(len(gdf), dtype=np.int64)
    for i, geometria in enumerate(geometrias):
        if geometria is not None and not geometria.is_empty:
            primera_parte[i] = len(vertices.partes)
            cuantos[i] = vertices.juntar(geometria)
    xy = vertices.coordenadas()
    huso = destino_sistema[3] if destino_sistema[2] == "utm" else None
    if origen[2] == "geograficas":
        resultado = _kestrova.transformar_gd(sentido, xy[:, 1], xy[:, 0], huso=huso, hilos=hilos)
    else:
        zona = np.full(len(xy), float(origen[3]))
        resultado = _kestrova.transformar_utm(sentido, zona, xy[:, 1], xy[:, 0], huso=huso, hilos=hilos)
    if destino_sistema[2] == "geograficas":
        nuevas = np.column_stack((resultado["longitud"], resultado["latitud"]))
    else:
        nuevas = np.column_stack((resultado["este"], resultado["norte"]))
    transformado = resultado["estado"] == _kestrova.TRANSFORMADO
    # The bands of the vertices as bits of each row's set of bands.
    numero_banda = {texto: numero for numero, texto in datos["bandas"]}
    textos, cual = np.unique(resultado["banda"].astype(str), return_inverse=True)
    bits = (np.int64(1) << np.array([numero_banda.get(texto, 0) for texto in textos], dtype=np.int64))[cual]

    # Each row: shifted, with the bands its vertices took, or refused by its
    # first refused vertex and left as it was.
    nuevas_geometrias = list(geometrias)
    texto_bandas = [""] * len(gdf)
    texto_aviso = [""] * len(gdf)
    con_vertices = np.flatnonzero(cuantos)
    inicio = np.concatenate(([0], np.cumsum(cuantos)))[con_vertices]
    posicion = np.arange(len(xy))
    primer_rechazo = np.minimum.reduceat(np.where(transformado, len(xy), posicion), inicio) if len(xy) else inicio
    conjuntos = np.bitwise_or.reduceat(bits, inicio) if len(xy) else inicio
    textos_conjunto: dict[int, str] = {}
    for i, desde, rechazo, conjunto in zip(con_vertices, inicio, primer_rechazo, conjuntos):
        if rechazo < len(xy):
            texto_aviso[i] = _kestrova.motivo_vertice(
                int(rechazo - desde) + 1, float(xy[rechazo, 0]), float(xy[rechazo, 1]), resultado["mensaje"][rechazo]
            )
            continue
        conjunto = int(conjunto)
        if conjunto not in textos_conjunto:
            textos_conjunto[conjunto] = ",".join(str(b) for b in range(conjunto.bit_length()) if conjunto >> b & 1)
        texto_bandas[i] = textos_conjunto[conjunto]
        if conjunto & (conjunto - 1):
            texto_aviso[i] = _kestrova.aviso_bandas_distintas(texto_bandas[i])
        nuevas_geometrias[i], _, _ = vertices.rehacer(nuevas_geometrias[i], nuevas, int(primera_parte[i]), int(desde))

    import geopandas

    # The active geometry column takes the target system with its geometries.
    salida = gdf.copy()
    salida[geometrias.name] = geopandas.GeoSeries(nuevas_geometrias, index=gdf.index, crs=destino_sistema[0])
    propios = {}
    for campo in (_CAMPO_BANDAS, _CAMPO_AVISO):
        propios[campo] = _nombre_propio(list(salida.columns) + list(propios.values()), campo)
    renombrados = [f"«{propio}»" for campo, propio in propios.items() if propio != campo]
    if renombrados:
        warnings.warn(
            "el GeoDataFrame ya tiene columnas kv_bandas o kv_aviso: se conservan, y las de Kestrova se "
            "llaman " + " y ".join(renombrados),
            stacklevel=2,
        )
    salida[propios[_CAMPO_BANDAS]] = texto_bandas
    salida[propios[_CAMPO_AVISO]] = texto_aviso
    return salida
