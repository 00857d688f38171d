"""The module's numbers are the batch tool's and the road of a point's.

Each input form against the texts layer's routines in C++, bit for bit, with
and without a forced zone, in the four directions; the same points through
kestrova-lote --csv, compared after rounding as its CSV rounds; the same
results whatever the number of threads; and, projected into a zone other than
a point's own or read from grid coordinates outside their zone, PROJ's UTM.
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


class ContraProj(unittest.TestCase):
    """Outside a point's own zone, PROJ's UTM (its exact transverse Mercator)
    on the datum's ellipsoid, to a tenth of a millimetre."""

    CUANTOS = 20000
    # a and e2 as the core holds them
    ELIPSOIDES = {"PSAD-56": (6378388.0, 0.00672267002233332), "SAD-69": (6378160.0, 0.00669454185458764),
                  "SIRGAS": (6378137.0, 0.00669437999014132)}
    DATUMS = {"sirgas-psad56": ("SIRGAS", "PSAD-56"), "sirgas-sad69": ("SIRGAS", "SAD-69"),
              "psad56-sirgas": ("PSAD-56", "SIRGAS"), "sad69-sirgas": ("SAD-69", "SIRGAS")}

    @classmethod
    def utm(cls, datum, zona):
        import pyproj

        a, e2 = cls.ELIPSOIDES[datum]
        return pyproj.Proj(f"+proj=utm +south +zone={zona} +a={a!r} +es={e2!r}")

    def test_otra_zona_y_cuadricula_fuera_de_su_zona(self):
        azar = np.random.default_rng(19)
        latitud = -azar.uniform(17.5, 55.9, self.CUANTOS)
        for sentido, (origen, destino) in self.DATUMS.items():
            # Into zone 19 at 74 to 75.6 W and into zone 18 at 66.6 to 68 W.
            for huso, desde, hasta in ((19, 74.0, 75.6), (18, 66.6, 68.0)):
                with self.subTest(sentido=sentido, huso=huso):
                    longitud = -azar.uniform(desde, hasta, self.CUANTOS)
                    r = kestrova.transformar_gd(sentido, latitud, longitud, huso=huso)
                    bien = r["estado"] == kestrova.TRANSFORMADO
                    self.assertGreater(np.mean(bien), 0.5)
                    este, norte = self.utm(destino, huso)(r["longitud"][bien], r["latitud"][bien])
                    np.testing.assert_allclose(r["este"][bien], este, rtol=0, atol=1e-4)
                    np.testing.assert_allclose(r["norte"][bien], norte, rtol=0, atol=1e-4)
            # Grid coordinates of zone 18 at 66.1 to 71.9 W, and of zone 19 at
            # 72.1 to 75.9 W, where PROJ's inverse puts them: the same result
            # as the position PROJ gives.
            for zona, desde, hasta in ((18, 66.1, 71.9), (19, 72.1, 75.9)):
                with self.subTest(sentido=sentido, zona=zona):
                    longitud = -azar.uniform(desde, hasta, self.CUANTOS)
                    este, norte = self.utm(origen, zona)(longitud, latitud)
                    r = kestrova.transformar_utm(sentido, np.full(self.CUANTOS, zona), norte, este)
                    g = kestrova.transformar_gd(sentido, latitud, longitud)
                    np.testing.assert_array_equal(r["estado"], g["estado"])
                    bien = r["estado"] == kestrova.TRANSFORMADO
                    self.assertGreater(np.mean(bien), 0.5)
                    np.testing.assert_array_equal(r["zona"][bien], g["zona"][bien])
                    for nombre in ("norte", "este"):
                        np.testing.assert_allclose(r[nombre][bien], g[nombre][bien], rtol=0, atol=1e-4)
                    for nombre in ("latitud", "longitud"):  # 1e-9 degrees, a tenth of a millimetre
                        np.testing.assert_allclose(r[nombre][bien], g[nombre][bien], rtol=0, atol=1e-9)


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


class ColumnasDeTextos(unittest.TestCase):
    def test_cada_texto_lleva_una_referencia_por_elemento(self):
        # Parts with one text throughout (one band, no message: filled at
        # once) and parts with several (refusals among them, element by element).
        n = 3 * 16384
        uniforme = (np.full(n, -33.45), np.full(n, -70.66))
        mezclado = (uniforme[0].copy(), uniforme[1].copy())
        mezclado[0][::7] = -10.0
        mezclado[0][::11] = -40.0
        for nombre, (latitud, longitud) in (("uniforme", uniforme), ("mezclado", mezclado)):
            with self.subTest(nombre):
                resultado = kestrova.transformar_gd(0, latitud, longitud, hilos=3)
                uno = [kestrova.transformar_gd(0, latitud[i : i + 1], longitud[i : i + 1]) for i in (0, 7, 11)]
                for columna in ("banda", "mensaje"):
                    textos = resultado[columna]
                    esperados = {0: uno[0][columna][0], 7: uno[1][columna][0], 11: uno[2][columna][0]}
                    for i, texto in esperados.items():
                        self.assertEqual(textos[i], texto)
                    cuentas = {}
                    for objeto in textos:
                        cuentas[id(objeto)] = (objeto, cuentas.get(id(objeto), (objeto, 0))[1] + 1)
                    for objeto, cuenta in cuentas.values():
                        # Each element holds its own reference (the call's argument one more).
                        self.assertGreaterEqual(sys.getrefcount(objeto), cuenta + 1, (columna, objeto))
                del resultado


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
