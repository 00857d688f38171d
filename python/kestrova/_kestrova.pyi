# Type stubs of the compiled module kestrova._kestrova.
from typing import Any, Optional, TypedDict, Union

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

# The batch tool's tables: the forms of --entrada (the default first) with
# the keys of --columnas each reads; each key and the usual names of its
# column; the result columns after a table's, in order, with the type of the
# CSV cell ("real", "entero" or "texto") and whether the CSV and the window's
# texts have it; the first column of the CSV of plain lines; the key of the
# identifier.
class _FormaLote(TypedDict):
    nombre: str
    claves: tuple[str, ...]

class _ColumnaResultadoLote(TypedDict):
    nombre: str
    tipo: str
    csv: bool
    ventana: bool

FORMAS_LOTE: tuple[_FormaLote, ...]
COLUMNAS_ENTRADA_LOTE: dict[str, tuple[str, ...]]
COLUMNAS_RESULTADO_LOTE: tuple[_ColumnaResultadoLote, ...]
COLUMNA_IDENTIFICADOR_LOTE: str
CLAVE_IDENTIFICADOR_LOTE: str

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

# For a GIS's layers and tables (present when the module is built with the
# layer tool): the layer tool's bands, systems and shift, the batch tool's
# reading of tables.
def bandas(sentido: int) -> list[dict[str, object]]: ...
def sistema_de_capa(sentido: int, capa: str, definicion: str) -> int: ...
def sistema_destino(sentido: int, origen: int, destino: int) -> int: ...
def nota_sistema_de_capa(capa: str, definicion: str) -> str: ...
def codificacion_supuesta(archivo: str) -> str: ...
def sistema_de_definicion(
    sentido: int, sujeto: str, definicion: str, remedio: str, forzado: int = ...
) -> tuple[int, str]: ...
def sistema_forzado(sentido: int, codigo: int, nombres: list[str]) -> int: ...
def sistema_destino_de(
    sentido: int, origen: int, destino: Optional[str], crs_destino: Optional[int], nombres: list[str]
) -> int: ...
def describir_sistema(definicion: str) -> str: ...
def campos_propios(sujeto: str, campos: list[str]) -> tuple[str, str, list[str]]: ...
def nombre_apartado(nombre: str, campos: list[str]) -> str: ...
def linea_rechazada(capa: str, fid: int, motivo: str) -> str: ...
def linea_capa(capa: str, entidades: int, vertices: int, rechazadas: int) -> str: ...
def lineas_bandas(sentido: int, vertices_por_banda: dict[int, int]) -> list[str]: ...

CAMPO_BANDAS: str
CAMPO_AVISO: str
def transformar_tabla(
    sentido: int, texto: str, opciones: list[str] = ..., nombres: dict[str, str] = ...
) -> tuple[str, str, int]: ...

class TransformadorGeometrias:
    def __init__(self, sentido: int, origen: int, destino: int) -> None: ...
    def transformar(
        self, wkb: bytes, desplazamientos: Numeros, hilos: Optional[int] = ...
    ) -> tuple[bytes, npt.NDArray[np.int64], list[str], list[str], list[str]]: ...
    def vertices_por_banda(self) -> dict[int, int]: ...
