"""Transformar capa: una capa vectorial de un datum al otro, cada vértice con
las traslaciones de su propia banda, con las reglas de kestrova-capa."""

import os

import numpy as np
from qgis.core import (
    QgsCoordinateReferenceSystem,
    QgsFeatureSink,
    QgsField,
    QgsFields,
    QgsGeometry,
    QgsProcessing,
    QgsProcessingException,
    QgsProcessingFeatureSource,
    QgsProcessingOutputNumber,
    QgsProcessingParameterFeatureSink,
    QgsProcessingParameterFeatureSource,
    QgsProviderRegistry,
    QgsVectorLayer,
)
from qgis.PyQt import sip
from qgis.PyQt.QtCore import QVariant

from .modulo import CAMINO, kestrova

from .comun import (
    DESTINOS,
    ENTIDADES_POR_LOTE,
    AlgoritmoKestrova,
    parametro_destino,
    parametro_sentido,
    plural,
)

# Refused features named one by one in the log; the rest are counted.
RECHAZOS_NOMBRADOS = 50


def recorrido_compilado():
    """The compiled feature loop (kestrova._qgis, on QGIS's library), or None
    where it is missing or KESTROVA_QGIS_SOLO_PYTHON asks for the loop in
    Python."""
    if os.environ.get("KESTROVA_QGIS_SOLO_PYTHON") or CAMINO != "modulo":
        return None
    try:
        from kestrova import _qgis
    except ImportError:
        return None
    return _qgis


def nombre_capa(capa, fuente):
    """The layer's name as GDAL knows it in its file (that of kestrova-capa's
    messages), or as QGIS shows it; and, for a file of several layers named
    without one, the note that tells which was taken."""
    if capa is not None:
        partes = QgsProviderRegistry.instance().decodeUri(capa.providerType(), capa.source())
        if partes.get("layerName"):
            return partes["layerName"], None
        archivo = partes.get("path")
        if capa.providerType() == "ogr" and archivo:
            from osgeo import gdal

            datos = gdal.OpenEx(archivo, gdal.OF_VECTOR)
            if datos is not None and datos.GetLayerCount() > 1:
                indice = partes.get("layerId") or 0
                elegida = datos.GetLayer(int(indice)).GetName()
                return elegida, (f"«{os.path.basename(archivo)}» tiene {datos.GetLayerCount()} capas: se transforma "
                                 f"«{elegida}»; otra se elige como «{os.path.basename(archivo)}|layername=NOMBRE»")
        return capa.name(), None
    return fuente.sourceName() or "entrada", None


def releida_en_su_codificacion(capa, fuente, context, feedback):
    """`fuente`, or its Shapefile read again as kestrova-capa reads it when
    its .dbf declares no code page and is not UTF-8 (QGIS would read it as
    UTF-8 and write "�"), with kestrova-capa's note."""
    if capa is None or capa.providerType() != "ogr" or capa.dataProvider().encoding().upper() not in ("UTF-8", "UTF8"):
        return fuente
    archivo = QgsProviderRegistry.instance().decodeUri("ogr", capa.source()).get("path") or ""
    dbf = os.path.splitext(archivo)[0] + ".dbf"
    if not archivo.lower().endswith(".shp") or not os.path.exists(dbf):
        return fuente
    codificacion = kestrova._kestrova.codificacion_supuesta(dbf)
    if not codificacion:
        return fuente
    releida = QgsVectorLayer(capa.source(), capa.name(), "ogr")
    releida.setProviderEncoding("windows-1252")
    if not releida.isValid():
        return fuente
    feedback.pushWarning(
        f"aviso: «{dbf}» no dice en qué codificación están sus textos (no hay .cpg) y no son UTF-8: se leen como "
        "Windows-1252; si es otra, elíjala en la codificación de la capa (Propiedades de la capa, Fuente)")
    releida_fuente = QgsProcessingFeatureSource(releida, context, False)
    # The layer lives as long as the source that reads it.
    releida_fuente.capa = releida
    return releida_fuente


def campos_salida(entrada, nombre):
    """Los campos de la entrada, todos, y los dos de Kestrova al final, con
    los nombres que kestrova-capa les da junto a los de la capa «nombre»; y
    los avisos de kestrova-capa de los que cambiaron de nombre."""
    campos = QgsFields(entrada)
    bandas, aviso, avisos = kestrova._kestrova.campos_propios(f"la capa «{nombre}»", entrada.names())
    campos.append(QgsField(bandas, QVariant.String))
    campos.append(QgsField(aviso, QVariant.String))
    return campos, avisos


class TransformarCapa(AlgoritmoKestrova):
    NOMBRE = "transformarcapa"
    TITULO = "Transformar capa"
    AYUDA = (
        "Transforma una capa vectorial del datum de origen del sentido (PSAD-56, SAD-69 o SIRGAS, en "
        "geográficas o UTM 18S/19S, reconocido por su código EPSG o su definición como lo reconoce "
        "kestrova-capa) al datum de destino, en la misma forma o en geográficas, UTM 18S o UTM 19S.\n\n"
        "A diferencia de «Reproyectar capa», que aplica una sola operación a toda la capa, cada vértice "
        "toma las traslaciones de la banda de latitud en que cae: una capa que cruza el límite entre dos "
        "bandas queda bien en ambas. Los atributos se conservan; kv_bandas dice qué bandas tomaron los "
        "vértices de cada entidad y kv_aviso avisa de una figura que se quiebra en un límite de banda.\n\n"
        "Una entidad con un vértice fuera de toda banda no se traslada (nunca con traslación cero): va "
        "intacta, en su sistema de origen, a la salida de entidades rechazadas, con el motivo en "
        "kv_aviso, y se cuenta en el registro. Las geometrías curvas, Z y M se recorren como en "
        "kestrova-capa; la altura y la medida no cambian.\n\n"
        "Cancelar quita las salidas: nada queda como si estuviera completo."
    )

    def initAlgorithm(self, config=None):  # noqa: N802
        self.addParameter(
            QgsProcessingParameterFeatureSource(
                "INPUT", "Capa de entrada", [QgsProcessing.TypeVectorAnyGeometry]
            )
        )
        self.addParameter(parametro_sentido())
        self.addParameter(parametro_destino(DESTINOS))
        self.addParameter(QgsProcessingParameterFeatureSink("OUTPUT", "Capa transformada"))
        self.addParameter(
            QgsProcessingParameterFeatureSink(
                "RECHAZADOS", "Entidades rechazadas", QgsProcessing.TypeVectorAnyGeometry, optional=True,
                createByDefault=True,
            )
        )
        self.addOutput(QgsProcessingOutputNumber("RECHAZADAS", "Número de entidades rechazadas"))

    def ejecutar(self, parameters, context, feedback, salidas):
        fuente, sentido, destino = self.fuente_sentido_destino(parameters, context)
        capa_entrada = self.parameterAsVectorLayer(parameters, "INPUT", context)
        nombre, elegida = nombre_capa(capa_entrada, fuente)
        if elegida:
            feedback.pushInfo(elegida)
        fuente = releida_en_su_codificacion(capa_entrada, fuente, context, feedback)
        crs = fuente.sourceCrs()
        definicion = crs.toWkt(QgsCoordinateReferenceSystem.WKT2_2019) if crs.isValid() else ""
        # Every check before anything is written.
        try:
            origen = kestrova._kestrova.sistema_de_capa(sentido, nombre, definicion)
            codigo_destino = kestrova._kestrova.sistema_destino(sentido, origen, destino)
        except ValueError as error:
            raise QgsProcessingException(f"{error}; no se escribió nada") from None
        if nota := kestrova._kestrova.nota_sistema_de_capa(nombre, definicion):
            feedback.pushWarning(f"aviso: {nota}")
        transformador = kestrova._kestrova.TransformadorGeometrias(sentido, origen, codigo_destino)
        campos, avisos = campos_salida(fuente.fields(), nombre)
        for aviso in avisos:
            feedback.pushWarning(f"aviso: {aviso}")
        crs_destino = QgsCoordinateReferenceSystem(f"EPSG:{codigo_destino}")
        feedback.pushInfo(f"capa «{nombre}»: EPSG:{origen} a EPSG:{codigo_destino}")
        salida = salidas.crear("OUTPUT", campos, fuente.wkbType(), crs_destino)
        if salida is None:
            raise QgsProcessingException(self.invalidSinkError(parameters, "OUTPUT"))
        rechazados = salidas.crear("RECHAZADOS", campos, fuente.wkbType(), crs)

        compilado = recorrido_compilado()
        if compilado is not None:
            feedback.pushDebugInfo("recorrido compilado (kestrova._qgis)")
            direccion = sip.unwrapinstance
            cuentas = compilado.transformar_capa(
                direccion(fuente), direccion(salida), direccion(rechazados) if rechazados is not None else 0,
                direccion(feedback) if feedback is not None else 0, sentido, origen, codigo_destino, nombre,
            )
            entidades, cuenta_rechazadas = cuentas["entidades"], cuentas["rechazadas"]
            por_banda = cuentas["vertices_por_banda"]
        else:
            feedback.pushDebugInfo("recorrido en Python")
            entidades, cuenta_rechazadas = self._recorrer(fuente, transformador, salida, rechazados, nombre,
                                                          feedback)
            por_banda = transformador.vertices_por_banda()
        self.cancelado(feedback)
        feedback.setProgress(100)

        feedback.pushInfo(kestrova._kestrova.linea_capa(nombre, entidades, sum(por_banda.values()), cuenta_rechazadas))
        for linea in kestrova._kestrova.lineas_bandas(sentido, por_banda):
            feedback.pushInfo(linea)
        if cuenta_rechazadas and rechazados is None:
            feedback.reportError(
                f"{plural(cuenta_rechazadas, 'entidad rechazada', 'entidades rechazadas')} sin salida de rechazados: "
                "no se escribieron", False
            )
        return self.resultados(salidas, cuenta_rechazadas)

    def _recorrer(self, fuente, transformador, salida, rechazados, nombre, feedback):
        total = fuente.featureCount()
        escala = 100.0 / total if total > 0 else 0.0
        entidades = 0
        cuenta_rechazadas = 0
        lote = []
        for entidad in fuente.getFeatures():
            lote.append(entidad)
            if len(lote) == ENTIDADES_POR_LOTE:
                cuenta_rechazadas += self._lote(lote, transformador, salida, rechazados, nombre, feedback,
                                                cuenta_rechazadas)
                entidades += len(lote)
                lote = []
                self.cancelado(feedback)
                feedback.setProgress(entidades * escala)
        if lote:
            cuenta_rechazadas += self._lote(lote, transformador, salida, rechazados, nombre, feedback,
                                            cuenta_rechazadas)
            entidades += len(lote)
        return entidades, cuenta_rechazadas

    @staticmethod
    def _lote(lote, transformador, salida, rechazados, nombre, feedback, antes):
        wkb = [bytes(entidad.geometry().asWkb()) if entidad.hasGeometry() else b"" for entidad in lote]
        limites = np.zeros(len(wkb) + 1, dtype=np.int64)
        np.cumsum([len(w) for w in wkb], out=limites[1:])
        nuevo, desplazamientos, bandas, avisos, motivos = transformador.transformar(b"".join(wkb), limites)
        desplazamientos = desplazamientos.tolist()
        transformadas = []
        refusadas = []
        for i, entidad in enumerate(lote):
            atributos = entidad.attributes()
            motivo = motivos[i]
            if motivo:
                atributos += ["", motivo]
                entidad.setAttributes(atributos)
                refusadas.append(entidad)
                if antes + len(refusadas) <= RECHAZOS_NOMBRADOS:
                    feedback.pushWarning(kestrova._kestrova.linea_rechazada(nombre, entidad.id(), motivo))
                continue
            atributos += [bandas[i], avisos[i]]
            entidad.setAttributes(atributos)
            desde, hasta = desplazamientos[i], desplazamientos[i + 1]
            if hasta > desde:
                geometria = QgsGeometry()
                geometria.fromWkb(nuevo[desde:hasta])
                entidad.setGeometry(geometria)
            transformadas.append(entidad)
        if not salida.addFeatures(transformadas, QgsFeatureSink.FastInsert):
            raise QgsProcessingException(f"no se pueden escribir las entidades de la capa «{nombre}»")
        if refusadas and rechazados is not None:
            if not rechazados.addFeatures(refusadas, QgsFeatureSink.FastInsert):
                raise QgsProcessingException(f"no se pueden escribir las entidades rechazadas de la capa «{nombre}»")
        return len(refusadas)
