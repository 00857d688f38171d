"""Transformar tabla de puntos: una tabla con las coordenadas en campos, leída
como la lee kestrova-lote --csv --cabecera, a una capa de puntos."""

import csv
import io

from qgis.core import (
    NULL,
    QgsCoordinateReferenceSystem,
    QgsFeature,
    QgsFeatureSink,
    QgsField,
    QgsFields,
    QgsGeometry,
    QgsPointXY,
    QgsProcessing,
    QgsProcessingException,
    QgsProcessingOutputNumber,
    QgsProcessingParameterEnum,
    QgsProcessingParameterFeatureSink,
    QgsProcessingParameterFeatureSource,
    QgsProcessingParameterField,
    QgsWkbTypes,
)
from qgis.PyQt.QtCore import QVariant

from .modulo import CAMINO, kestrova

from .comun import (
    ENTIDADES_POR_LOTE,
    SENTIDOS,
    AlgoritmoKestrova,
    parametro_destino,
    parametro_sentido,
    plural,
    sistema_geografico,
)

ENTRADAS = ("gms", "gd", "utm")
ROTULOS_ENTRADAS = ("gms: 33°27'08\"S", "gd: -33.4521", "utm: zona, norte, este")
DESTINOS_TABLA = ("Geográficas (la de la tabla)", "Geográficas", "UTM 18S", "UTM 19S")
# The fields of the coordinates, by the keys of kestrova-lote --columnas.
CAMPOS = (
    ("CAMPO_ID", "id", "Campo del identificador"),
    ("CAMPO_LAT", "lat", "Campo de la latitud (gms, gd)"),
    ("CAMPO_LON", "lon", "Campo de la longitud (gms, gd)"),
    ("CAMPO_ZONA", "zona", "Campo de la zona UTM (utm)"),
    ("CAMPO_NORTE", "norte", "Campo del norte (utm)"),
    ("CAMPO_ESTE", "este", "Campo del este (utm)"),
)
# The result columns of kestrova-lote --csv, in their order, and their types.
RESULTADO = (
    ("latitud", QVariant.Double),
    ("longitud", QVariant.Double),
    ("zona", QVariant.Int),
    ("norte", QVariant.Double),
    ("este", QVariant.Double),
    ("mensaje", QVariant.String),
    ("banda", QVariant.String),
    ("operacion_epsg", QVariant.Int),
    ("limite_banda_km", QVariant.Double),
)
TIPOS_RESULTADO = tuple(tipo for _, tipo in RESULTADO)
# A row's place in its list of results.
MENSAJE, LATITUD, LONGITUD, NORTE, ESTE = (
    [nombre for nombre, _ in RESULTADO].index(n) for n in ("mensaje", "latitud", "longitud", "norte", "este")
)
# The first column of the text handed to the batch tool: the feature's place,
# so that no row is ever blank.
COLUMNA_FILA = "kestrova_fila"
SEPARADOR = "\t"
RECHAZOS_NOMBRADOS = 50


def _nombre_seguro(nombre, indice):
    """El nombre de un campo en la cabecera de la tabla y en --columnas."""
    if not nombre or any(c in nombre for c in "\t\r\n\",="):
        return f"campo_{indice + 1}"
    return nombre


def _texto(valor):
    if valor is None or valor == NULL:
        return ""
    if isinstance(valor, float):
        texto = repr(valor)
    else:
        texto = str(valor)
    # The batch tool reads one line a row; a field's line breaks and
    # delimiters are not coordinates.
    for otro in "\t\r\n":
        texto = texto.replace(otro, " ")
    if '"' in texto:
        texto = '"' + texto.replace('"', '""') + '"'
    return texto


def _valor(texto, tipo):
    if texto == "":
        return None
    if tipo == QVariant.Int:
        return int(texto)
    if tipo == QVariant.Double:
        return float(texto)
    return texto


class TransformarTabla(AlgoritmoKestrova):
    NOMBRE = "transformartabla"
    TITULO = "Transformar tabla de puntos"
    AYUDA = (
        "Transforma los puntos de una tabla (un CSV o la tabla de atributos de cualquier capa) con las "
        "coordenadas en campos, en una de las formas de kestrova-lote: gms (texto sexagesimal, como "
        "33°27'08.003\"S o 33 27 8.003), gd (grados decimales, negativos al sur y al oeste o con la letra "
        "del hemisferio) o utm (zona, norte y este del datum de origen). Los campos vacíos se buscan por sus "
        "nombres habituales (lat, latitud, lon, longitud, zona, huso, norte, este...), como kestrova-lote.\n\n"
        "La salida es una capa de puntos en el datum de destino (geográficas, o UTM 18S o 19S) con los "
        "campos de la tabla y los de kestrova-lote --csv: latitud, longitud, zona, norte, este, mensaje, "
        "banda, operacion_epsg y limite_banda_km (la distancia al límite de la banda, donde un pequeño "
        "movimiento cambia las traslaciones en varios metros). A diferencia de «Reproyectar capa», cada "
        "punto toma las traslaciones de su propia banda.\n\n"
        "Una fila que no se puede leer o que cae fuera de toda banda va a la salida de filas rechazadas, sin "
        "geometría, con el motivo en «mensaje». Cancelar quita las salidas."
    )

    def initAlgorithm(self, config=None):  # noqa: N802
        self.addParameter(QgsProcessingParameterFeatureSource("INPUT", "Tabla de puntos", [QgsProcessing.TypeVector]))
        self.addParameter(parametro_sentido())
        self.addParameter(parametro_destino(DESTINOS_TABLA))
        self.addParameter(
            QgsProcessingParameterEnum("ENTRADA", "Forma de las coordenadas", options=list(ROTULOS_ENTRADAS),
                                       defaultValue=0)
        )
        for parametro, _, descripcion in CAMPOS:
            self.addParameter(
                QgsProcessingParameterField(parametro, descripcion, parentLayerParameterName="INPUT", optional=True)
            )
        self.addParameter(QgsProcessingParameterFeatureSink("OUTPUT", "Puntos transformados",
                                                            QgsProcessing.TypeVectorPoint))
        self.addParameter(
            QgsProcessingParameterFeatureSink("RECHAZADOS", "Filas rechazadas", QgsProcessing.TypeVector,
                                              optional=True, createByDefault=True)
        )
        self.addOutput(QgsProcessingOutputNumber("RECHAZADAS", "Número de filas rechazadas"))

    def ejecutar(self, parameters, context, feedback, salidas):
        fuente, sentido, destino = self.fuente_sentido_destino(parameters, context)
        if CAMINO == "rejillas":
            fuente = self._delimitada(parameters, context, feedback, fuente)
        else:
            feedback.pushInfo("tabla leída por el lector de kestrova-lote, en el módulo de Python «kestrova»")
        forma = ENTRADAS[self.parameterAsEnum(parameters, "ENTRADA", context)]
        campos_entrada = fuente.fields()
        nombres = [_nombre_seguro(campo.name(), i) for i, campo in enumerate(campos_entrada)]
        columnas = []
        for parametro, clave, _ in CAMPOS:
            elegido = self.parameterAsString(parameters, parametro, context)
            if elegido:
                indice = campos_entrada.lookupField(elegido)
                if indice < 0:
                    raise QgsProcessingException(f"la tabla no tiene el campo «{elegido}»")
                columnas.append(f"{clave}={nombres[indice]}")
        opciones = ["--entrada", forma]
        if columnas:
            opciones += ["--columnas", ",".join(columnas)]

        # The table as text, a row per feature, with the feature's place first.
        entidades = []
        filas = [SEPARADOR.join([COLUMNA_FILA] + [_texto(n) for n in nombres])]
        total = fuente.featureCount()
        escala = 50.0 / total if total > 0 else 0.0
        for entidad in fuente.getFeatures():
            filas.append(SEPARADOR.join([str(len(entidades))] + [_texto(v) for v in entidad.attributes()]))
            entidades.append(entidad)
            if len(entidades) % ENTIDADES_POR_LOTE == 0:
                self.cancelado(feedback)
                feedback.setProgress(len(entidades) * escala)
        texto = "\n".join(filas) + "\n"
        try:
            columnas_tabla = [COLUMNA_FILA] + nombres
            resultados, nombres_resultado = self._transformar(sentido, texto, opciones, columnas_tabla,
                                                              len(entidades))
            if destino >= 2:
                # The geometry in the zone asked for; the fields keep each
                # point's own zone, as kestrova-lote --csv gives it.
                huso = "18" if destino == 2 else "19"
                geometrias, _ = self._transformar(sentido, texto, opciones + ["--huso", huso], columnas_tabla,
                                                  len(entidades))
                posiciones = (ESTE, NORTE)
            else:
                geometrias = resultados
                posiciones = (LONGITUD, LATITUD)
        except ValueError as error:
            raise QgsProcessingException(f"{error}; no se escribió nada") from None
        self.cancelado(feedback)

        campos = QgsFields(campos_entrada)
        for nombre, tipo in zip(nombres_resultado, TIPOS_RESULTADO):
            campos.append(QgsField(nombre, tipo))
        datum = SENTIDOS[sentido]["datum_origen"]
        codigo = kestrova._kestrova.sistema_destino(sentido, sistema_geografico(datum), max(destino, 1))
        salida = salidas.crear("OUTPUT", campos, QgsWkbTypes.Point, QgsCoordinateReferenceSystem(f"EPSG:{codigo}"))
        if salida is None:
            raise QgsProcessingException(self.invalidSinkError(parameters, "OUTPUT"))
        rechazados = salidas.crear("RECHAZADOS", campos, QgsWkbTypes.NoGeometry, QgsCoordinateReferenceSystem())

        rechazadas = 0
        escala = 50.0 / len(entidades) if entidades else 0.0
        for i, (entidad, resultado, geometria) in enumerate(zip(entidades, resultados, geometrias)):
            nueva = QgsFeature(campos)
            valores = [_valor(t, tipo) for t, tipo in zip(resultado, TIPOS_RESULTADO)]
            nueva.setAttributes(entidad.attributes() + valores)
            x, y = (geometria[p] for p in posiciones)
            if resultado[MENSAJE] or not x or not y:
                rechazadas += 1
                if rechazadas <= RECHAZOS_NOMBRADOS:
                    feedback.pushWarning(f"entidad FID {entidad.id()}: rechazada, {resultado[MENSAJE]}")
                if rechazados is not None:
                    rechazados.addFeature(nueva, QgsFeatureSink.FastInsert)
            else:
                nueva.setGeometry(QgsGeometry.fromPointXY(QgsPointXY(float(x), float(y))))
                salida.addFeature(nueva, QgsFeatureSink.FastInsert)
            if (i + 1) % ENTIDADES_POR_LOTE == 0:
                self.cancelado(feedback)
                feedback.setProgress(50 + (i + 1) * escala)
        self.cancelado(feedback)
        feedback.pushInfo(
            f"{plural(len(entidades), 'fila', 'filas')}: {plural(len(entidades) - rechazadas, 'transformada', 'transformadas')}, "
            f"{plural(rechazadas, 'rechazada', 'rechazadas')}"
        )
        return self.resultados(salidas, rechazadas)

    def _delimitada(self, parameters, context, feedback, fuente):
        """On the grids' road, a CSV file of INPUT read with QGIS's
        delimited-text provider, with the table's options where the dialog has
        them; another layer's attribute table as it is."""
        from .tabla_rejillas import leida_como_texto_delimitado

        coma_decimal = (self.parameterDefinition("COMA_DECIMAL") is not None
                        and self.parameterAsBoolean(parameters, "COMA_DECIMAL", context))
        codificacion = None
        if self.parameterDefinition("CODIFICACION") is not None:
            # The option's caption is the encoding's name, but for the first:
            # the layer's own.
            opcion = self.parameterAsEnum(parameters, "CODIFICACION", context)
            codificacion = self.parameterDefinition("CODIFICACION").options()[opcion] if opcion else None
        leida = leida_como_texto_delimitado(self.parameterAsVectorLayer(parameters, "INPUT", context), feedback,
                                            coma_decimal, codificacion)
        if leida is None:
            feedback.pushInfo("tabla leída de la capa de entrada, con los valores que QGIS da de sus campos")
            return fuente
        return leida

    @staticmethod
    def _transformar(sentido, texto, opciones, columnas, filas):
        """Los nueve campos de resultado de cada fila, en el orden de las
        entidades y de RESULTADO, y sus nombres: cada uno leído de la columna
        de la salida de kestrova-lote que lleva su nombre, con el prefijo que
        toma junto a las columnas de la tabla."""
        lineas, diagnosticos, estado = kestrova._kestrova.transformar_tabla(sentido, texto, opciones)
        lector = csv.reader(io.StringIO(lineas, newline=""), delimiter=SEPARADOR)
        cabecera = next(lector, None)
        if estado == 2 or cabecera is None:
            raise ValueError(diagnosticos.strip() or "la tabla no se pudo leer")
        nombres = [kestrova._kestrova.nombre_apartado(nombre, columnas) for nombre, _ in RESULTADO]
        faltan = [nombre for nombre in nombres if nombre not in cabecera]
        if faltan or cabecera[0] != COLUMNA_FILA:
            raise ValueError("la salida de kestrova-lote no tiene las columnas " + ", ".join(
                f"«{n}»" for n in faltan or [COLUMNA_FILA]))
        posiciones = [cabecera.index(nombre) for nombre in nombres]
        resultados = [None] * filas
        for fila in lector:
            if fila and fila[0].isdigit() and int(fila[0]) < filas and len(fila) == len(cabecera):
                resultados[int(fila[0])] = [fila[p] for p in posiciones]
        vacio = [""] * len(RESULTADO)
        vacio[MENSAJE] = "la fila no se pudo leer"
        return [r if r is not None else vacio for r in resultados], nombres
