"""La transformación de Kestrova sobre un GeoDataFrame de GeoPandas, como kestrova-capa.

Cada vértice toma las traslaciones de su propia banda de latitud. Las
geometrías pasan en WKB al módulo compilado, que las recorre con el mismo
código de kestrova-capa (GDAL, vértice a vértice, la altura Z intacta) y dice
de cada una sus bandas, su aviso o el motivo de su rechazo; las reglas de los
sistemas, los nombres de las columnas kv_bandas y kv_aviso y sus textos son
los de kestrova-capa, dichos por el módulo.
"""

from __future__ import annotations

import warnings
from typing import TYPE_CHECKING, Any, Optional, Union

import numpy as np

from . import _kestrova

if TYPE_CHECKING:
    import geopandas

__all__ = ["transformar_geodataframe"]

# How the function's own arguments are named in the layer tool's refusals:
# the source system, the target system and the target form.
_OPCIONES = ["crs_origen", "crs_destino", "destino"]
_SUJETO = "el GeoDataFrame"
_REMEDIO = "indique el de sus datos con crs_origen"
# The column of a refused row's geometry as it came, in WKT.
_CAMPO_ORIGEN = "kv_origen"


def _modulo_de_capas() -> Any:
    """The compiled module with the layer tool's rules: ImportError where it
    was built without the layer tool (GDAL)."""
    if not hasattr(_kestrova, "TransformadorGeometrias"):
        raise ImportError(
            "transformar_geodataframe necesita el módulo kestrova compilado con kestrova-capa (GDAL)"
        )
    return _kestrova


def _codigo_epsg(valor: Union[int, str], argumento: str) -> int:
    """An EPSG code given as a number or as "EPSG:N"."""
    if isinstance(valor, (int, np.integer)) and not isinstance(valor, bool):
        return int(valor)
    if isinstance(valor, str) and valor.upper().startswith("EPSG:") and valor[5:].isdigit():
        return int(valor[5:])
    raise TypeError(f"{argumento} es un código EPSG: un número entero o \"EPSG:N\"; es {valor!r}")


def _vacia(geometria: Any) -> Any:
    """An empty geometry of the type of `geometria`; before shapely 2, whose
    empty multi-part geometries GeoPandas cannot hold, an empty collection
    (what shapely 1 makes of every other empty type)."""
    import shapely
    from shapely.geometry import GeometryCollection

    if int(shapely.__version__.split(".")[0]) < 2:
        return GeometryCollection()
    return type(geometria)()


def _wkt_exacto(geometria: Any) -> str:
    """A geometry in WKT with every digit of its coordinates."""
    from shapely import wkt

    return wkt.dumps(geometria, rounding_precision=-1, trim=True)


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
    definición, como lo reconoce kestrova-capa). Cada vértice toma las
    traslaciones de su banda de latitud. Devuelve una copia, con su índice, en
    el sistema EPSG del datum de destino (para SIRGAS, SIRGAS-Chile 2002: EPSG
    5360, 5362 o 5361), y dos columnas de texto, las de kestrova-capa:
    kv_bandas, las bandas que tomaron los vértices de cada fila ("2" o "2,3"),
    y kv_aviso, el aviso de una figura que se quiebra en el límite entre
    bandas. Las geometrías vacías o nulas pasan tal cual; la altura (Z) no se
    toca. Solo se transforma la geometría activa.

    Una fila con un vértice fuera de toda banda o de los rangos no se
    transforma, y nunca queda con sus coordenadas de origen bajo el sistema de
    destino: toma una geometría vacía, kv_bandas vacía y el motivo en
    kv_aviso, y su geometría tal como vino (en el sistema de origen) queda en
    WKT, con todas sus cifras, en la columna kv_origen, que se añade solo
    cuando hay filas rechazadas ("" en las demás; shapely.wkt.loads la lee).
    Un aviso (warnings.warn) dice cuántas filas se rechazaron y el motivo de
    la primera. Las filas rechazadas son las de kv_bandas vacía y kv_aviso no
    vacía.

    Una columna del GeoDataFrame que ya se llama kv_bandas, kv_aviso o
    kv_origen (sin distinguir mayúsculas) se conserva, y la de Kestrova toma
    el prefijo kv_ otra vez mientras el GeoDataFrame tenga ese nombre
    (kv_kv_bandas, kv_kv_kv_bandas...), con un aviso, como en kestrova-capa.
    Necesita el módulo compilado con kestrova-capa (GDAL): sin él, ImportError.

    Un GeoDataFrame sin sistema y sin crs_origen, o en otro datum o sistema,
    da ValueError, como una opción desconocida.
    """
    if not hasattr(gdf, "geometry") or not hasattr(gdf, "set_crs"):
        raise TypeError(f"«gdf» debe ser un GeoDataFrame de GeoPandas; es {type(gdf).__name__}")
    capas = _modulo_de_capas()
    datos = _kestrova.datos_sentido(sentido)
    numero = _kestrova.SENTIDOS.index(datos["nombre"])

    # The source system: the frame's own, or crs_origen for a frame without one.
    forzado = None
    if crs_origen is not None:
        forzado = capas.sistema_forzado(numero, _codigo_epsg(crs_origen, "crs_origen"), _OPCIONES)
    definicion = gdf.crs.to_wkt() if gdf.crs is not None else ""
    origen, _ = capas.sistema_de_definicion(numero, _SUJETO, definicion, _REMEDIO, forzado or 0)
    if forzado is not None and forzado != origen:
        warnings.warn(
            f"el GeoDataFrame declara {capas.describir_sistema(definicion)} y se transforma desde ese sistema, "
            "no desde el de crs_origen",
            stacklevel=2,
        )
    # The target system: the same form, or that of destino or crs_destino.
    codigo_destino = capas.sistema_destino_de(
        numero, origen, destino, None if crs_destino is None else _codigo_epsg(crs_destino, "crs_destino"), _OPCIONES
    )

    # Every geometry in one call: GDAL walks each one as kestrova-capa does.
    from shapely import wkb as shapely_wkb

    geometrias = list(gdf.geometry)
    partes = [b"" if g is None or g.is_empty else g.wkb for g in geometrias]
    limites = np.zeros(len(partes) + 1, dtype=np.int64)
    np.cumsum([len(p) for p in partes], out=limites[1:])
    # hilos checked, and refused, in the module's own words.
    _kestrova.transformar_gd(numero, np.zeros(0), np.zeros(0), hilos=hilos)
    transformador = capas.TransformadorGeometrias(numero, origen, codigo_destino)
    nuevo, desplazamientos, texto_bandas, texto_aviso, motivos = transformador.transformar(
        b"".join(partes), limites, hilos
    )

    # Each row: shifted, or refused and given an empty geometry (never its
    # source coordinates under the target's system), the one it had kept in
    # kv_origen; empty or missing geometries pass as they are.
    desplazamientos = desplazamientos.tolist()
    nuevas_geometrias = list(geometrias)
    origenes = [""] * len(geometrias)
    rechazadas = []
    for i, motivo in enumerate(motivos):
        if motivo:
            texto_aviso[i] = motivo
            origenes[i] = _wkt_exacto(geometrias[i])
            nuevas_geometrias[i] = _vacia(geometrias[i])
            rechazadas.append(i)
        elif desplazamientos[i + 1] > desplazamientos[i]:
            nueva = shapely_wkb.loads(nuevo[desplazamientos[i] : desplazamientos[i + 1]])
            # WKB has no ring of its own: a ring comes back as a line.
            nuevas_geometrias[i] = type(geometrias[i])(nueva.coords) if geometrias[i].geom_type == "LinearRing" else nueva

    import geopandas

    # The active geometry column takes the target system with its geometries.
    salida = gdf.copy()
    salida[gdf.geometry.name] = geopandas.GeoSeries(nuevas_geometrias, index=gdf.index, crs=codigo_destino)
    columnas = [str(c) for c in salida.columns]
    campo_bandas, campo_aviso, avisos = capas.campos_propios(_SUJETO, columnas)
    for aviso in avisos:
        warnings.warn(aviso, stacklevel=2)
    salida[campo_bandas] = texto_bandas
    salida[campo_aviso] = texto_aviso
    if rechazadas:
        campo_origen = capas.nombre_apartado(_CAMPO_ORIGEN, columnas)
        salida[campo_origen] = origenes
        primera = rechazadas[0]
        warnings.warn(
            f"{len(rechazadas)} {'fila rechazada' if len(rechazadas) == 1 else 'filas rechazadas'} (la de índice "
            f"{gdf.index[primera]!r}: {motivos[primera]}; el motivo de cada una en «{campo_aviso}»): quedan con "
            f"la geometría vacía, y la que tenían, en el sistema de origen, en WKT en la columna «{campo_origen}»",
            stacklevel=2,
        )
    return salida
