"""Lo que comparten los algoritmos de Kestrova: los parámetros del sentido y
del destino, las salidas que se quitan si la ejecución no termina, y los
textos del registro."""

import os

from qgis.core import (
    QgsDataSourceUri,
    QgsProcessingAlgorithm,
    QgsProcessingException,
    QgsProcessingParameterEnum,
    QgsProcessingUtils,
    QgsProviderRegistry,
)

from .modulo import CAMINO, kestrova

SENTIDOS = [kestrova._kestrova.datos_sentido(numero) for numero in range(len(kestrova.SENTIDOS))]
# DESTINO: the form of the output, by its number.
DESTINOS = ("La misma forma", "Geográficas", "UTM 18S", "UTM 19S")
# Features handed to the module at a time: the progress bar and Cancel act
# between batches.
ENTIDADES_POR_LOTE = 4096


def rotulo_sentido(datos):
    # The window's caption, "PSAD-56 -> SIRGAS (WGS-84)".
    return " ".join(datos["rotulo"].split())


def parametro_sentido():
    return QgsProcessingParameterEnum(
        "SENTIDO", "Sentido de la transformación", options=[rotulo_sentido(s) for s in SENTIDOS], defaultValue=2
    )


def parametro_destino(opciones=DESTINOS):
    return QgsProcessingParameterEnum("DESTINO", "Forma de la salida", options=list(opciones), defaultValue=0)


def plural(cuantos, singular, varios):
    return f"{cuantos} {singular if cuantos == 1 else varios}"


def sistema_geografico(datum):
    """El código EPSG de las geográficas vigentes de `datum` (para SIRGAS, las
    que da kestrova-capa)."""
    codigo = kestrova._kestrova.sistema_de(datum, "geograficas", 0)
    if codigo is None:
        raise QgsProcessingException(f"no hay sistema geográfico de {datum}")
    return codigo


# The files a format may write beside the one named (a Shapefile's, SQLite's
# journals).
_ACOMPANANTES = (".shx", ".dbf", ".prj", ".cpg", ".qpj", ".qix", ".sbn", ".sbx", ".qmd")
_DIARIOS = ("-journal", "-wal", "-shm")


def _ruta_y_capa(destino):
    """The file of a sink's destination ("ruta.gpkg|layername=salida", a
    plain path) and the layer it names inside, or None where there is none."""
    ruta, _, opciones = destino.partition("|")
    capa = None
    for opcion in opciones.split("|"):
        clave, _, valor = opcion.partition("=")
        if clave == "layername" and valor:
            capa = valor
    return ruta, capa


def _archivos_de(ruta):
    """The files a format writes for `ruta`: the file, its journals and, for a
    Shapefile, the files beside it."""
    raiz, extension = os.path.splitext(ruta)
    candidatos = [ruta] + [ruta + diario for diario in _DIARIOS]
    if extension.lower() == ".shp":
        candidatos += [raiz + otra for otra in _ACOMPANANTES]
    return candidatos


def _archivo_sobrescrito(destino):
    """The file a destination (as the dialog gives it) replaces whole: a path
    that names no layer inside it; None for a new layer in a file, a memory
    layer, a temporary output."""
    if not isinstance(destino, str) or destino.startswith("ogr:") or "|" in destino:
        return None
    return destino if os.path.isabs(destino) else None


def _archivos_presentes(destino):
    """What is in the folder a destination (as the dialog gives it) points at,
    before the run makes its sink: QGIS may add the extension to the name."""
    if not isinstance(destino, str):
        return None
    if destino.startswith("ogr:"):
        destino = QgsDataSourceUri(destino[len("ogr:"):]).database()
    ruta = destino.split("|", 1)[0]
    if not ruta or not os.path.isabs(ruta):
        return None
    directorio = os.path.dirname(ruta)
    try:
        return {os.path.join(directorio, nombre) for nombre in os.listdir(directorio)}
    except OSError:
        return set()


def _quitar_capa(ruta, capa):
    """Drops the layer `capa` from the file `ruta` that holds others."""
    from osgeo import gdal

    # A file that cannot be opened for it keeps the layer: the user's file
    # is never removed, and the run's own fault is the one told.
    try:
        datos = gdal.OpenEx(ruta, gdal.OF_VECTOR | gdal.OF_UPDATE)
        if datos is None:
            return
        for indice in range(datos.GetLayerCount()):
            if datos.GetLayer(indice).GetName() == capa:
                datos.DeleteLayer(indice)
                break
        datos = None
    except RuntimeError:
        pass


def _quitar_archivos(destino, presentes):
    """Removes what the run wrote at `destino`: the files it created and, in a
    file that was there before (a GeoPackage with the user's layers, the
    input's own), only the layer it added. `presentes` holds the files of the
    folder before the run."""
    ruta, capa = _ruta_y_capa(destino)
    if not ruta or not os.path.isabs(ruta) or presentes is None:
        return
    if ruta in presentes and capa is not None:
        _quitar_capa(ruta, capa)
        return
    # A file the run created, or one it overwrote whole (its former content
    # is gone already): what stands there now is the incomplete output.
    sobrescrito = ruta in presentes
    for candidato in _archivos_de(ruta):
        if sobrescrito or candidato not in presentes:
            try:
                os.remove(candidato)
            except FileNotFoundError:
                pass


class Salidas:
    """Las salidas de una ejecución. Si no termina (Cancelar, un error), se
    cierran y se quitan sus archivos o sus capas temporales, para que nada
    quede como si estuviera completo."""

    def __init__(self, algoritmo, parameters, context):
        self._algoritmo = algoritmo
        self._parameters = parameters
        self._context = context
        self._sumideros = []
        self.destinos = {}
        # The files beside each destination before its sink was made.
        self._presentes = {}

    def crear(self, nombre, campos, tipo, crs):
        valor = self._algoritmo.parameterAsOutputLayer(self._parameters, nombre, self._context)
        self._no_es_la_entrada(valor, self._algoritmo.parameterDefinition(nombre))
        presentes = _archivos_presentes(valor)
        sumidero, destino = self._algoritmo.parameterAsSink(self._parameters, nombre, self._context, campos, tipo, crs)
        if sumidero is not None:
            self._sumideros.append(sumidero)
            self.destinos[nombre] = destino
            self._presentes[nombre] = presentes
        return sumidero

    def _no_es_la_entrada(self, valor, definicion):
        """Refuses an output that would replace the input's file whole (QGIS
        would empty it before it is read)."""
        archivo = _archivo_sobrescrito(valor)
        if archivo is not None and not os.path.splitext(archivo)[1]:
            # QGIS gives a name without an extension the format's own.
            archivo += "." + definicion.defaultFileExtension()
        entrada = self._algoritmo.parameterAsVectorLayer(self._parameters, "INPUT", self._context)
        if archivo is None or entrada is None:
            return
        origen = QgsProviderRegistry.instance().decodeUri(entrada.providerType(), entrada.source()).get("path")
        if origen and os.path.exists(archivo) and os.path.exists(origen) and os.path.samefile(archivo, origen):
            raise QgsProcessingException(
                f"la salida «{archivo}» es el archivo de la entrada, que se reemplazaría entero: elija otro nombre, "
                "o guárdela como una capa nueva de ese archivo; no se escribió nada")

    def descartar(self):
        # A sink's writer closes its file when the sink goes.
        self._sumideros.clear()
        import gc

        gc.collect()
        for nombre, destino in self.destinos.items():
            capa = QgsProcessingUtils.mapLayerFromString(destino, self._context, False)
            if capa is not None and self._context.temporaryLayerStore().mapLayer(capa.id()) is not None:
                self._context.temporaryLayerStore().removeMapLayer(capa.id())
            _quitar_archivos(destino, self._presentes.get(nombre))
        self.destinos = {}


class AlgoritmoKestrova(QgsProcessingAlgorithm):
    """La base de los algoritmos: su nombre, título y ayuda (NOMBRE, TITULO y
    AYUDA de cada uno), el grupo, y la ejecución que descarta sus salidas si
    no termina."""

    NOMBRE = ""
    TITULO = ""
    AYUDA = ""

    def name(self):
        return self.NOMBRE

    def displayName(self):  # noqa: N802
        return self.TITULO

    def shortHelpString(self):  # noqa: N802
        return self.AYUDA

    def group(self):
        return ""

    def groupId(self):  # noqa: N802
        return ""

    def createInstance(self):  # noqa: N802
        return type(self)()

    def processAlgorithm(self, parameters, context, feedback):  # noqa: N802
        salidas = Salidas(self, parameters, context)
        if CAMINO == "rejillas" and feedback is not None:
            feedback.pushInfo(kestrova.CAMINO)
        try:
            resultado = self.ejecutar(parameters, context, feedback, salidas)
            if feedback is not None and feedback.isCanceled():
                raise QgsProcessingException("cancelado: no se escribió nada")
        except BaseException:
            salidas.descartar()
            raise
        return resultado

    def fuente_sentido_destino(self, parameters, context):
        """INPUT, SENTIDO and DESTINO, the parameters of both transformations."""
        fuente = self.parameterAsSource(parameters, "INPUT", context)
        if fuente is None:
            raise QgsProcessingException(self.invalidSourceError(parameters, "INPUT"))
        return (fuente, self.parameterAsEnum(parameters, "SENTIDO", context),
                self.parameterAsEnum(parameters, "DESTINO", context))

    @staticmethod
    def resultados(salidas, rechazadas):
        """OUTPUT, RECHAZADOS when asked for, and the count of refusals."""
        return {**salidas.destinos, "RECHAZADAS": rechazadas}

    @staticmethod
    def cancelado(feedback):
        if feedback is not None and feedback.isCanceled():
            raise QgsProcessingException("cancelado: no se escribió nada")
