"""The module's numbers are the batch tool's and the road of a point's.

Each input form against the texts layer's routines in C++, bit for bit, with
and without a forced zone, in the four directions; the same points through
kestrova-lote --csv, compared after rounding as its CSV rounds; and the same
results whatever the number of threads.
"""

import subprocess
import sys
import unittest

import numpy as np

import apoyo
import kestrova


class CaminoDeUnPunto(unittest.TestCase):
    """Bit for bit the texts layer's road, element by element."""

    CUANTOS = 3000

    def comparar(self, forma, funcion, columnas):
        for sentido in range(4):
            for huso in (None, 18):
                with self.subTest(forma=forma, sentido=sentido, huso=huso):
                    obtenido = funcion(sentido, *columnas, huso=huso)
                    esperado = apoyo.referencia(forma, sentido, huso, columnas)
                    for nombre in esperado:
                        np.testing.assert_array_equal(obtenido[nombre], esperado[nombre], err_msg=nombre)
                    self.assertTrue(apoyo.iguales(obtenido, esperado))
                    # The points are mostly inside: most are transformed.
                    self.assertGreater(np.mean(obtenido["estado"] == kestrova.TRANSFORMADO), 0.5)
                    # ... with their bands and, over land, their EPSG operations.
                    self.assertGreater(len(set(obtenido["banda"])), 2)
                    self.assertGreater(np.count_nonzero(obtenido["operacion_epsg"]), 0)

    def test_grados_decimales(self):
        self.comparar("gd", kestrova.transformar_gd, apoyo.puntos_decimales(self.CUANTOS, 1))

    def test_sexagesimal(self):
        # Within the window's ranges: the module checks them as the batch tool
        # does before the road of a point (ComoElLote compares the refusals).
        self.comparar("gms", kestrova.transformar_gms, apoyo.puntos_sexagesimales(self.CUANTOS, 2, dentro=1.0))

    def test_utm(self):
        self.comparar("utm", kestrova.transformar_utm, apoyo.puntos_utm(self.CUANTOS, 3))

    def test_grados_decimales_de_un_angulo_sexagesimal(self):
        # The decimal degrees of the window's angles, (minutes/60 + degrees) +
        # seconds/3600 with the seconds in single precision, give the same
        # point as the angles themselves, to the last bit.
        g1, m1, s1, g2, m2, s2 = apoyo.puntos_sexagesimales(self.CUANTOS, 9, dentro=1.0)

        def decimales(g, m, s):
            return (m / 60.0 + g) + s.astype(np.float32).astype(np.float64) / 3600.0

        for sentido in range(4):
            with self.subTest(sentido=sentido):
                self.assertTrue(
                    apoyo.iguales(
                        kestrova.transformar_gd(sentido, -decimales(g1, m1, s1), -decimales(g2, m2, s2)),
                        kestrova.transformar_gms(sentido, g1, m1, s1, g2, m2, s2),
                    )
                )


class ComoElLote(unittest.TestCase):
    """The same points through kestrova-lote --csv."""

    CUANTOS = 5000

    def test_sexagesimal_en_seis_campos(self):
        columnas = apoyo.puntos_sexagesimales(self.CUANTOS, 4, dentro=0.8)
        lineas = [
            f"p{i} {int(a)} {int(b)} {c:.3f} {int(d)} {int(e)} {f:.3f}"
            for i, (a, b, c, d, e, f) in enumerate(zip(*columnas))
        ]
        for sentido in kestrova.SENTIDOS:
            with self.subTest(sentido=sentido):
                resultado = kestrova.transformar_gms(sentido, *columnas)
                filas = apoyo.lote_csv([sentido], lineas)
                apoyo.comparar_con_csv(self, resultado, filas)
                self.assertIn(kestrova.RECHAZADO, resultado["estado"])


class Hilos(unittest.TestCase):
    def test_los_hilos_no_cambian_los_resultados(self):
        # Enough points for several parts, some refused in each.
        latitud, longitud = apoyo.puntos_decimales(200_000, 5)
        uno = kestrova.transformar_gd(0, latitud, longitud, hilos=1)
        for hilos in (2, 7, None, 10_000):
            with self.subTest(hilos=hilos):
                self.assertTrue(apoyo.iguales(uno, kestrova.transformar_gd(0, latitud, longitud, hilos=hilos)))

    def test_sentido_por_numero_o_nombre(self):
        latitud, longitud = apoyo.puntos_decimales(100, 6)
        for numero, nombre in enumerate(kestrova.SENTIDOS):
            with self.subTest(nombre=nombre):
                self.assertTrue(
                    apoyo.iguales(
                        kestrova.transformar_gd(numero, latitud, longitud),
                        kestrova.transformar_gd(nombre, latitud, longitud),
                    )
                )
                self.assertTrue(
                    apoyo.iguales(
                        kestrova.transformar_gd(np.int64(numero), latitud, longitud),
                        kestrova.transformar_gd(nombre, latitud, longitud),
                    )
                )


class Importacion(unittest.TestCase):
    def test_import_kestrova_no_carga_pandas_ni_dask(self):
        # numpy alone: pandas comes with transformar_dataframe, GeoPandas and
        # shapely with transformar_geodataframe, Dask with kestrova.dask.
        programa = (
            "import sys, kestrova\n"
            "ajenos = ('pandas', 'geopandas', 'shapely', 'pyproj', 'dask', 'distributed')\n"
            "cargados = [m for m in ajenos if m in sys.modules]\n"
            "assert not cargados, cargados\n"
            "assert kestrova.dask.transformar and 'dask' not in sys.modules\n"
        )
        subprocess.run([sys.executable, "-c", programa], check=True)


if __name__ == "__main__":
    unittest.main()
