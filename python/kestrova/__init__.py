"""Kestrova: cambio de datum entre PSAD-56, SAD-69 y SIRGAS en Chile continental.

Las mismas transformaciones que la calculadora y que kestrova-lote, sobre
arreglos de numpy (una función por forma de entrada), sobre un DataFrame de
pandas (transformar_dataframe), sobre un GeoDataFrame de GeoPandas como
kestrova-capa sobre una capa (transformar_geodataframe) y, con Dask, sobre un
DataFrame repartido entre varias máquinas (kestrova.dask.transformar).

    >>> import numpy as np, kestrova
    >>> r = kestrova.transformar_gd("psad56-sirgas", np.array([-33.45]), np.array([-70.667]))
    >>> r["norte"], r["estado"]

El resultado es un dict de arreglos con los nombres de las columnas del CSV de
kestrova-lote: latitud, longitud, zona, norte, este, mensaje, banda,
operacion_epsg y estado (TRANSFORMADO, SIN_GRADOS o RECHAZADO).
"""

from __future__ import annotations

import importlib
from typing import TYPE_CHECKING, Any, Callable, Mapping, Optional, TypeVar, Union

import functools
import inspect

import numpy as np

from . import _kestrova
from ._kestrova import (
    ESTADOS,
    HUSOS,
    RECHAZADO,
    SENTIDOS,
    SIN_GRADOS,
    TRANSFORMADO,
    __version__,
)
from .capas import transformar_geodataframe

if TYPE_CHECKING:
    import pandas

__all__ = [
    "ESTADOS",
    "FORMAS",
    "HUSOS",
    "RECHAZADO",
    "SENTIDOS",
    "SIN_GRADOS",
    "TRANSFORMADO",
    "COLUMNAS_RESULTADO",
    "__version__",
    "transformar_dataframe",
    "transformar_geodataframe",
    "transformar_gd",
    "transformar_gms",
    "transformar_utm",
]

# The identifier of a point, by its key of kestrova-lote --columnas:
# accepted as a key, and carried with every other column of the DataFrame.
_CLAVE_IDENTIFICADOR = _kestrova.CLAVE_IDENTIFICADOR_LOTE


def _claves_de_arreglos(claves: tuple[str, ...]) -> tuple[str, ...]:
    """The keys of a form's arrays: its keys but the identifier's, and of a
    coordinate read whole or in parts (gms: lat, or lat_grados, lat_minutos,
    lat_segundos) the parts, which arrays of numbers hold."""
    return tuple(
        c for c in claves if c != _CLAVE_IDENTIFICADOR and not any(otra.startswith(c + "_") for otra in claves)
    )


# The input columns of each form, by the keys of kestrova-lote --columnas,
# from the batch tool's table of forms (in alphabetical order); a key that is
# not given names a column of its own name.
FORMAS: Mapping[str, tuple[str, ...]] = {
    forma["nombre"]: _claves_de_arreglos(forma["claves"])
    for forma in sorted(_kestrova.FORMAS_LOTE, key=lambda forma: forma["nombre"])
}

# The columns that the transformation adds, in their order: those of the
# compiled functions' dict.
COLUMNAS_RESULTADO: tuple[str, ...] = tuple(_kestrova.transformar_gd(0, np.empty(0), np.empty(0)))

# The result columns of the coordinates (numbers in the batch tool's CSV and
# shown by the window), which carry the mask of a masked input; the others
# tell the outcome of every element, masked or not.
_TIPOS_RESULTADO = {c["nombre"]: c["tipo"] for c in _kestrova.COLUMNAS_RESULTADO_LOTE}
_COLUMNAS_COORDENADAS = tuple(
    c["nombre"] for c in _kestrova.COLUMNAS_RESULTADO_LOTE if c["ventana"] and c["tipo"] != "texto"
)


_Funcion = TypeVar("_Funcion", bound=Callable[..., Any])

_DOC_MASCARAS = """
Un arreglo enmascarado de numpy (numpy.ma) se admite en cada entrada: un
elemento enmascarado no se transforma, sale RECHAZADO con un mensaje que nombra
la entrada enmascarada, y latitud, longitud, zona, norte y este salen como
arreglos enmascarados con la máscara de las entradas."""


def _con_mascaras(funcion: _Funcion) -> _Funcion:
    """The compiled function, which also takes numpy masked arrays.

    A masked element of any input column is not transformed: it comes out as
    a refused point (RECHAZADO, NaN coordinates, zone 0) whose message names
    the column, and the coordinate columns of the result are masked arrays
    with the inputs' mask, as numpy's own functions carry it.
    """
    firma = inspect.signature(funcion)
    entradas = [nombre for nombre in firma.parameters if nombre not in ("sentido", "huso", "hilos")]

    @functools.wraps(funcion)
    def transformar(*args: Any, **kwargs: Any) -> Any:
        if not any(isinstance(v, np.ma.MaskedArray) for v in (*args, *kwargs.values())):
            return funcion(*args, **kwargs)
        llamada = firma.bind(*args, **kwargs)
        mascaras = {}
        for nombre in entradas:
            valor = llamada.arguments.get(nombre)
            if isinstance(valor, np.ma.MaskedArray):
                mascaras[nombre] = np.ma.getmaskarray(valor)
                llamada.arguments[nombre] = np.ma.getdata(valor)
        resultado = funcion(*llamada.args, **llamada.kwargs)
        mascara = np.zeros(len(resultado["estado"]), dtype=bool)
        # Each element is named by the first of its columns that is masked.
        for nombre, suya in reversed(mascaras.items()):
            resultado["mensaje"][suya] = f"el punto está enmascarado en «{nombre}»: no se transforma"
            mascara |= suya
        for columna in _COLUMNAS_COORDENADAS:
            resultado[columna][mascara] = np.nan if _TIPOS_RESULTADO[columna] == "real" else 0
        resultado["banda"][mascara] = ""
        resultado["operacion_epsg"][mascara] = 0
        resultado["estado"][mascara] = RECHAZADO
        for columna in _COLUMNAS_COORDENADAS:
            resultado[columna] = np.ma.MaskedArray(resultado[columna], mask=mascara.copy())
        return resultado

    # The signature comes from the compiled function (inspect follows
    # __wrapped__), whose docstring tells the rest.
    transformar.__doc__ = (funcion.__doc__ or "") + "\n" + _DOC_MASCARAS
    return transformar  # type: ignore[return-value]


transformar_gd = _con_mascaras(_kestrova.transformar_gd)
transformar_gms = _con_mascaras(_kestrova.transformar_gms)
transformar_utm = _con_mascaras(_kestrova.transformar_utm)

_FUNCIONES = {"gd": transformar_gd, "gms": transformar_gms, "utm": transformar_utm}


def _forma_de(columnas: Mapping[str, str], forma: Optional[str]) -> str:
    if forma is not None:
        if forma not in FORMAS:
            raise ValueError(f"forma desconocida: «{forma}»; use {', '.join(FORMAS)}")
        return forma
    # Without a form, the keys given tell it; with none, decimal degrees.
    halladas = {nombre for nombre, claves in FORMAS.items() if any(c in columnas for c in claves)}
    if len(halladas) > 1:
        raise ValueError("las claves de «columnas» mezclan formas de entrada: " + ", ".join(sorted(halladas)))
    return halladas.pop() if halladas else "gd"


def _columna_numerica(df: "pandas.DataFrame", nombre: str) -> Any:
    import numpy as np
    import pandas as pd

    serie = df[nombre]
    if not pd.api.types.is_numeric_dtype(serie.dtype) or pd.api.types.is_bool_dtype(serie.dtype):
        raise TypeError(f"la columna «{nombre}» debe ser numérica; su tipo es {serie.dtype}")
    # The nullable dtypes (Int64, Float64) give their missing values as NaN.
    return serie.to_numpy(dtype=np.float64, na_value=np.nan)


def transformar_dataframe(
    df: "pandas.DataFrame",
    sentido: Union[int, str],
    columnas: Optional[Mapping[str, str]] = None,
    forma: Optional[str] = None,
    huso: Optional[int] = None,
    hilos: Optional[int] = None,
    prefijo: str = "",
) -> "pandas.DataFrame":
    """Transforma las filas de un DataFrame y devuelve una copia con los resultados.

    sentido: 0 a 3, o el nombre del sentido (SENTIDOS: "sirgas-psad56", ...).
    columnas: las columnas de entrada, con las claves de kestrova-lote
        --columnas: lat y lon (grados decimales con signo, forma "gd");
        zona, norte y este (forma "utm"); lat_grados, lat_minutos,
        lat_segundos, lon_grados, lon_minutos y lon_segundos (forma "gms", sur
        y oeste positivos); id, el identificador, se admite y se conserva como
        toda otra columna. Una clave que falta nombra la columna de su mismo
        nombre.
    forma: "gd", "gms" o "utm"; None la deduce de las claves de columnas (sin
        claves, "gd").
    huso: fuerza la zona UTM de los resultados, 18 o 19; None, la de cada punto.
    hilos: los hilos que transforman; None, todos los procesadores.
    prefijo: se antepone a los nombres de las columnas de resultado (p. ej.
        "sirgas_" cuando la entrada ya tiene columnas zona, norte y este).

    Devuelve una copia de df, con su índice, y las columnas de resultado
    COLUMNAS_RESULTADO añadidas al final (ver transformar_gd). Una columna de
    resultado que ya existe en df da ValueError, como una columna que falta;
    una columna que no es numérica da TypeError.
    """
    columnas = dict(columnas or {})
    elegida = _forma_de(columnas, forma)
    validas = set(FORMAS[elegida]) | {_CLAVE_IDENTIFICADOR}
    desconocidas = sorted(set(columnas) - validas)
    if desconocidas:
        raise ValueError(
            f"claves desconocidas en «columnas» para la forma {elegida}: {', '.join(desconocidas)}; "
            f"use {', '.join(FORMAS[elegida])} o {_CLAVE_IDENTIFICADOR}"
        )
    nombres = [columnas.get(clave, clave) for clave in FORMAS[elegida]]
    if _CLAVE_IDENTIFICADOR in columnas:
        nombres_buscados = nombres + [columnas[_CLAVE_IDENTIFICADOR]]
    else:
        nombres_buscados = nombres
    faltan = [nombre for nombre in nombres_buscados if nombre not in df.columns]
    if faltan:
        raise ValueError("faltan columnas en el DataFrame: " + ", ".join(f"«{n}»" for n in faltan))
    # A label that names several columns gives a frame, not a column: which
    # one holds the coordinate is the user's to say.
    repetidas = [nombre for nombre in dict.fromkeys(nombres) if np.count_nonzero(df.columns == nombre) > 1]
    if repetidas:
        raise ValueError(
            "el DataFrame tiene varias columnas de nombre "
            + ", ".join(f"«{n}» ({np.count_nonzero(df.columns == n)})" for n in repetidas)
            + ": renombre las que no son la coordenada, p. ej. con df.set_axis"
        )
    salida = [prefijo + nombre for nombre in COLUMNAS_RESULTADO]
    repetidas = [nombre for nombre in salida if nombre in df.columns]
    if repetidas:
        raise ValueError(
            "el DataFrame ya tiene columnas de resultado: "
            + ", ".join(f"«{n}»" for n in repetidas)
            + "; use prefijo= para nombrarlas de otro modo"
        )
    arreglos = [_columna_numerica(df, nombre) for nombre in nombres]
    resultado = _FUNCIONES[elegida](sentido, *arreglos, huso=huso, hilos=hilos)
    copia = df.copy()
    for nombre, columna in zip(salida, COLUMNAS_RESULTADO):
        copia[nombre] = resultado[columna]
    return copia


def __getattr__(nombre: str) -> Any:
    # kestrova.dask is imported on first use: Dask is needed for it alone.
    if nombre == "dask":
        return importlib.import_module(".dask", __name__)
    raise AttributeError(f"el módulo «{__name__}» no tiene el atributo «{nombre}»")
