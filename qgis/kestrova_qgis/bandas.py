"""Bandas de traslación: los límites de las bandas de un sentido como líneas
(y las bandas como polígonos), en geográficas del datum de origen."""

from qgis.core import (
    QgsCoordinateReferenceSystem,
    QgsFeature,
    QgsFeatureSink,
    QgsField,
    QgsFields,
    QgsGeometry,
    QgsPointXY,
    QgsProcessing,
    QgsProcessingException,
    QgsProcessingParameterFeatureSink,
    QgsWkbTypes,
)
from qgis.PyQt.QtCore import QVariant

from .modulo import kestrova

from .comun import SENTIDOS, AlgoritmoKestrova, parametro_sentido, sistema_geografico

# Degrees of longitude between the vertices of a parallel, so that it stays a
# parallel when the layer is shown in UTM.
PASO_LONGITUD = 0.25
OESTE_CHILE = -76.0
ESTE_CHILE = -66.0


def _paralelo(latitud, oeste, este):
    pasos = max(1, round((este - oeste) / PASO_LONGITUD))
    return [QgsPointXY(oeste + (este - oeste) * i / pasos, latitud) for i in range(pasos + 1)]


class BandasTraslacion(AlgoritmoKestrova):
    NOMBRE = "bandas"
    TITULO = "Bandas de traslación"
    AYUDA = (
        "Dibuja los límites de las bandas de latitud del sentido como una capa de líneas en geográficas del "
        "datum de origen, para ver dónde una capa cruza un límite: allí las traslaciones cambian de una "
        "banda a la otra y una figura que lo cruza se quiebra varios metros. Con «Bandas como polígonos», "
        "también cada banda como un polígono con su operación EPSG.\n\n"
        "Las líneas van de 76° a 66° de longitud oeste (Chile continental), o más allá donde el área de uso "
        "de una operación EPSG del sentido lo hace; «Reproyectar capa» no tiene bandas: aplica una sola "
        "operación a toda la capa."
    )

    def initAlgorithm(self, config=None):  # noqa: N802
        self.addParameter(parametro_sentido())
        self.addParameter(
            QgsProcessingParameterFeatureSink("OUTPUT", "Límites de banda", QgsProcessing.TypeVectorLine)
        )
        self.addParameter(
            QgsProcessingParameterFeatureSink(
                "POLIGONOS", "Bandas como polígonos", QgsProcessing.TypeVectorPolygon, optional=True,
                createByDefault=False,
            )
        )

    def ejecutar(self, parameters, context, feedback, salidas):
        sentido = self.parameterAsEnum(parameters, "SENTIDO", context)
        bandas = kestrova._kestrova.bandas(sentido)
        crs = QgsCoordinateReferenceSystem(f"EPSG:{sistema_geografico(SENTIDOS[sentido]['datum_origen'])}")
        # From the coast to the eastern border of continental Chile, and over
        # the areas of use of the direction's EPSG operations (which give west
        # longitudes positive).
        oeste = min(OESTE_CHILE, -max(banda["area"][3] for banda in bandas))
        este = max(ESTE_CHILE, -min(banda["area"][2] for banda in bandas))

        campos_lineas = QgsFields()
        for nombre, tipo in (("latitud", QVariant.Double), ("banda_norte", QVariant.String),
                             ("banda_sur", QVariant.String)):
            campos_lineas.append(QgsField(nombre, tipo))
        lineas = salidas.crear("OUTPUT", campos_lineas, QgsWkbTypes.LineString, crs)
        if lineas is None:
            raise QgsProcessingException(self.invalidSinkError(parameters, "OUTPUT"))
        limites = [(bandas[0]["desde"], None, bandas[0])]
        limites += [(banda["hasta"], banda, siguiente) for banda, siguiente in zip(bandas, bandas[1:] + [None])]
        for latitud, norte, sur in limites:
            entidad = QgsFeature(campos_lineas)
            entidad.setGeometry(QgsGeometry.fromPolylineXY(_paralelo(-latitud, oeste, este)))
            entidad.setAttributes([-latitud, norte["texto"] if norte else None, sur["texto"] if sur else None])
            lineas.addFeature(entidad, QgsFeatureSink.FastInsert)

        campos_poligonos = QgsFields()
        for nombre, tipo in (("numero", QVariant.Int), ("banda", QVariant.String), ("desde", QVariant.Double),
                             ("hasta", QVariant.Double), ("operacion_epsg", QVariant.Int)):
            campos_poligonos.append(QgsField(nombre, tipo))
        poligonos = salidas.crear("POLIGONOS", campos_poligonos, QgsWkbTypes.Polygon, crs)
        if poligonos is not None:
            for banda in bandas:
                norte = _paralelo(-banda["desde"], oeste, este)
                sur = _paralelo(-banda["hasta"], oeste, este)
                entidad = QgsFeature(campos_poligonos)
                entidad.setGeometry(QgsGeometry.fromPolygonXY([norte + sur[::-1] + norte[:1]]))
                entidad.setAttributes([banda["numero"], banda["texto"], -banda["desde"], -banda["hasta"],
                                       banda["operacion_epsg"] or None])
                poligonos.addFeature(entidad, QgsFeatureSink.FastInsert)
        feedback.setProgress(100)
        return dict(salidas.destinos)
