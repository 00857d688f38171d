# Type stubs of the compiled module kestrova._kestrova.
from typing import Any, Optional, Union

import numpy as np
import numpy.typing as npt

__version__: str
TRANSFORMADO: int
SIN_GRADOS: int
RECHAZADO: int
ESTADOS: tuple[str, str, str]
SENTIDOS: tuple[str, ...]
HUSOS: tuple[int, ...]
# The known coordinate systems: (codigo_epsg, datum, forma, zona,
# codigo_geograficas, vigente), forma "geograficas" or "utm".
SISTEMAS: tuple[tuple[int, str, str, int, int, bool], ...]
SIRGAS_DESTINO: int

Sentido = Union[int, str]
Numeros = npt.ArrayLike
# The dict of result columns: latitud, longitud, norte, este (float64), zona
# (int16), mensaje and banda (object, str), operacion_epsg (int32) and estado
# (int8).
Resultado = dict[str, npt.NDArray[np.generic]]

def transformar_gd(
    sentido: Sentido,
    latitud: Numeros,
    longitud: Numeros,
    huso: Optional[int] = None,
    hilos: Optional[int] = None,
) -> Resultado: ...
def transformar_gms(
    sentido: Sentido,
    lat_grados: Numeros,
    lat_minutos: Numeros,
    lat_segundos: Numeros,
    lon_grados: Numeros,
    lon_minutos: Numeros,
    lon_segundos: Numeros,
    huso: Optional[int] = None,
    hilos: Optional[int] = None,
) -> Resultado: ...
def transformar_utm(
    sentido: Sentido,
    zona: Numeros,
    norte: Numeros,
    este: Numeros,
    huso: Optional[int] = None,
    hilos: Optional[int] = None,
) -> Resultado: ...
def datos_sentido(sentido: Sentido) -> dict[str, Any]: ...
def sistemas_de_datum(datum: str) -> str: ...
def sistema_de(datum: str, forma: str, zona: int, codigo_geograficas: int = 0) -> Optional[int]: ...
def aviso_bandas_distintas(bandas: str) -> str: ...
def motivo_vertice(orden: int, primera: float, segunda: float, mensaje: str) -> str: ...
