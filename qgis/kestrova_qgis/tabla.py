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
    QgsVectorLayer,
    QgsProcessing,
    QgsProcessingException,
    QgsProcessingOutputNumber,
    QgsProcessingParameterBoolean,
    QgsProcessingParameterEnum,
    QgsProcessingParameterFeatureSink,
    QgsProcessingParameterFeatureSource,
    QgsProcessingParameterField,
    QgsWkbTypes,
)
from qgis.PyQt.QtCore import QUrl, QUrlQuery, QVariant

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
# DESTINO: the form of the points; a table's geographic coordinates and any
# other come out the same, so that is one choice.
DESTINOS_TABLA = ("Geográficas", "UTM 18S", "UTM 19S")
# The fields of the coordinates, by the keys of kestrova-lote --columnas.
CAMPOS = (
    ("CAMPO_ID", "id", "Campo del identificador"),
    ("CAMPO_LAT", "lat", "Campo de la latitud (gms, gd)"),
    ("CAMPO_LON", "lon", "Campo de la longitud (gms, gd)"),
    ("CAMPO_ZONA", "zona", "Campo de la zona UTM (utm)"),
    ("CAMPO_NORTE", "norte", "Campo del norte (utm)"),
    ("CAMPO_ESTE", "este", "Campo del este (utm)"),
)
# The batch tool's table options, as the dialog gives them: the decimal
# comma, the zone of a grid table without a zone field, the file's encoding.
COMA_DECIMAL = ("COMA_DECIMAL", "Coma decimal (6.297.582,109, como Excel en español)")
HUSO_ENTRADA = ("HUSO_ENTRADA", "Zona UTM de todos los puntos (utm, sin campo de zona)")
HUSOS_ENTRADA = ("La del campo de zona", "18", "19")
CODIFICACION = ("CODIFICACION", "Codificación del archivo de la tabla")
CODIFICACIONES = (("La de la capa", None), ("UTF-8", "UTF-8"), ("Windows-1252", "windows-1252"))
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


def _parametro(nombre):
    return f"el parámetro «{nombre}»"


def _nombres_opciones():
    """How the batch tool's messages name the options that mend a table:
    by this dialog's parameters, never by command-line flags."""
    nombres = {
        "coma_decimal": _parametro(COMA_DECIMAL[1]),
        "huso_entrada": _parametro(HUSO_ENTRADA[1]),
        "norte_y_este": "los parámetros «{}» y «{}»".format(
            *(descripcion for parametro, _, descripcion in CAMPOS if parametro in ("CAMPO_NORTE", "CAMPO_ESTE"))),
    }
    for _, clave, descripcion in CAMPOS:
        nombres[f"columna_{clave}"] = _parametro(descripcion)
    return nombres


def _texto(valor, coma_decimal=False):
    if valor is None or valor == NULL:
        return ""
    if isinstance(valor, float):
        # As the table writes it: with the decimal comma, the point would be
        # read as a thousands separator.
        texto = repr(valor).replace(".", ",") if coma_decimal else repr(valor)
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
        "Como en kestrova-lote, la coma puede ser el separador decimal (un CSV de Excel en español, con «;» "
        "entre las columnas), una tabla utm sin campo de zona toma la zona de todos sus puntos, y la "
        "codificación del archivo (UTF-8 o Windows-1252) puede elegirse cuando QGIS no la reconoce.\n\n"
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
        self.addParameter(QgsProcessingParameterBoolean(*COMA_DECIMAL, defaultValue=False))
        self.addParameter(QgsProcessingParameterEnum(*HUSO_ENTRADA, options=list(HUSOS_ENTRADA), defaultValue=0))
        self.addParameter(
            QgsProcessingParameterEnum(*CODIFICACION, options=[rotulo for rotulo, _ in CODIFICACIONES], defaultValue=0)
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
        # As kestrova._kestrova.sistema_destino numbers the forms: 1
        # geographic, 2 UTM 18S, 3 UTM 19S.
        destino += 1
        if CAMINO == "rejillas":
            fuente = self._delimitada(parameters, context, feedback, fuente)
        else:
            feedback.pushInfo("tabla leída por el lector de kestrova-lote, en el módulo de Python «kestrova»")
            codificacion = CODIFICACIONES[self.parameterAsEnum(parameters, CODIFICACION[0], context)][1]
            if codificacion is not None:
                fuente = self._releida(parameters, context, codificacion)
        forma = ENTRADAS[self.parameterAsEnum(parameters, "ENTRADA", context)]
        coma_decimal = self.parameterAsBoolean(parameters, COMA_DECIMAL[0], context)
        huso_entrada = HUSOS_ENTRADA[self.parameterAsEnum(parameters, HUSO_ENTRADA[0], context)]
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
        if coma_decimal:
            opciones.append("--coma-decimal")
        if forma == "utm" and huso_entrada != HUSOS_ENTRADA[0]:
            opciones += ["--huso-entrada", huso_entrada]

        # The table as text, a row per feature, with the feature's place first.
        entidades = []
        filas = [SEPARADOR.join([COLUMNA_FILA] + [_texto(n) for n in nombres])]
        total = fuente.featureCount()
        escala = 50.0 / total if total > 0 else 0.0
        for entidad in fuente.getFeatures():
            filas.append(SEPARADOR.join([str(len(entidades))] + [_texto(v, coma_decimal) for v in entidad.attributes()]))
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
        codigo = kestrova._kestrova.sistema_destino(sentido, sistema_geografico(datum), destino)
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

    def _releida(self, parameters, context, codificacion):
        """La tabla de INPUT leída de nuevo de su archivo en `codificacion`."""
        capa = self.parameterAsVectorLayer(parameters, "INPUT", context)
        proveedor = capa.providerType() if capa is not None else ""
        if proveedor == "ogr":
            releida = QgsVectorLayer(capa.source(), capa.name(), "ogr")
            releida.setProviderEncoding(codificacion)
        elif proveedor == "delimitedtext":
            url = QUrl(capa.source())
            consulta = QUrlQuery(url)
            consulta.removeAllQueryItems("encoding")
            consulta.addQueryItem("encoding", codificacion)
            url.setQuery(consulta)
            releida = QgsVectorLayer(url.toString(), capa.name(), "delimitedtext")
        else:
            releida = None
        if releida is None or not releida.isValid():
            raise QgsProcessingException(
                f"{_parametro(CODIFICACION[1])} es para una tabla leída de un archivo (un CSV, un .dbf); "
                "esta tabla ya tiene sus textos: elija «La de la capa»")
        return releida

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
        lineas, diagnosticos, estado = kestrova._kestrova.transformar_tabla(sentido, texto, opciones,
                                                                            _nombres_opciones())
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
