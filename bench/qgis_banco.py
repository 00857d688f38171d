"""The QGIS plugin's "Transformar capa" against QGIS's own "Reproject layer"
(native:reprojectlayer), on the same memory layers of a million vertices:
points (one vertex each) and lines (a hundred vertices each), PSAD-56 / UTM
19S to SIRGAS-Chile 2002 / UTM 19S, both writing to memory layers, one run
each.

    bench/qgis_banco.py [VÉRTICES]

PYTHONPATH names the module and QGIS_PLUGINPATH the plugin's folder
(bench/qgis.sh sets both).
"""

import os
import sys
import time

os.environ.setdefault("QT_QPA_PLATFORM", "offscreen")

from qgis.core import QgsApplication, QgsFeature, QgsGeometry, QgsPoint, QgsPointXY, QgsVectorLayer  # noqa: E402

VERTICES_POR_LINEA = 100


def capa_puntos(vertices):
    capa = QgsVectorLayer("Point?crs=EPSG:24879&field=id:integer", "puntos", "memory")
    entidades = []
    for i in range(vertices):
        entidad = QgsFeature(capa.fields())
        entidad.setAttributes([i])
        # From 20 to 45 degrees south, across the limits of 26 and 36.
        entidad.setGeometry(QgsGeometry.fromPointXY(QgsPointXY(250000 + (i % 1000) * 300, 7800000 - (i * 2.7) % 2800000)))
        entidades.append(entidad)
    capa.dataProvider().addFeatures(entidades)
    return capa


def capa_lineas(vertices):
    capa = QgsVectorLayer("LineString?crs=EPSG:24879&field=id:integer", "lineas", "memory")
    entidades = []
    for i in range(vertices // VERTICES_POR_LINEA):
        entidad = QgsFeature(capa.fields())
        entidad.setAttributes([i])
        este = 250000 + (i % 100) * 3000
        norte = 7800000 - (i * 281.0) % 2800000
        entidad.setGeometry(QgsGeometry.fromPolyline(
            [QgsPoint(este + j * 10.0, norte - j * 10.0) for j in range(VERTICES_POR_LINEA)]))
        entidades.append(entidad)
    capa.dataProvider().addFeatures(entidades)
    return capa


def medir(nombre, algoritmo, parametros):
    import processing

    del nombre
    inicio = time.perf_counter()
    resultado = processing.run(algoritmo, parametros)
    segundos = time.perf_counter() - inicio
    return segundos, resultado["OUTPUT"].featureCount()


def main():
    vertices = int(sys.argv[1]) if len(sys.argv) > 1 else 1_000_000
    app = QgsApplication([], False)
    app.initQgis()
    sys.path.insert(0, "/usr/share/qgis/python/plugins")
    from processing.core.Processing import Processing

    Processing.initialize()
    sys.path[:0] = [d for d in os.environ.get("QGIS_PLUGINPATH", "").split(os.pathsep) if d]
    import kestrova_qgis

    complemento = kestrova_qgis.classFactory(None)
    complemento.initProcessing()
    from qgis.core import Qgis

    print(f"QGIS {Qgis.QGIS_VERSION}, {vertices} vértices, {os.cpu_count()} procesadores")
    for nombre, crear in (("puntos", capa_puntos), ("líneas", capa_lineas)):
        capa = crear(vertices)
        nativo, n_nativo = medir(nombre, "native:reprojectlayer",
                                 {"INPUT": capa, "TARGET_CRS": "EPSG:5361", "OUTPUT": "memory:"})
        print(f"{nombre} ({capa.featureCount()} entidades):")
        print(f"  native:reprojectlayer                 {nativo:6.2f} s  {vertices / nativo / 1e6:5.2f} M vértices/s"
              f"  ({n_nativo} entidades)")
        # The compiled feature loop, then the plugin's loop in Python.
        for recorrido, solo_python in (("compilado", ""), ("en Python", "1")):
            os.environ["KESTROVA_QGIS_SOLO_PYTHON"] = solo_python
            propio, n_propio = medir(nombre, "kestrova:transformarcapa",
                                     {"INPUT": capa, "SENTIDO": 2, "DESTINO": 0, "OUTPUT": "memory:",
                                      "RECHAZADOS": "memory:"})
            print(f"  kestrova:transformarcapa, {recorrido:9s}   {propio:6.2f} s  "
                  f"{vertices / propio / 1e6:5.2f} M vértices/s  ({n_propio} entidades; "
                  f"{propio / nativo:.2f} veces el tiempo de native:reprojectlayer)")
        os.environ.pop("KESTROVA_QGIS_SOLO_PYTHON")
    del complemento


if __name__ == "__main__":
    main()
