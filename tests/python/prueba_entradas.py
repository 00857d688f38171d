"""Hostile input: a fault of the call raises a clear TypeError or ValueError,
a fault of an element's values only refuses that element, nothing crashes.

The sanitizer build runs this file with the address and undefined-behaviour
sanitizers' runtime loaded into the interpreter.
"""

import unittest

import numpy as np

import apoyo
import kestrova

# Values that no point holds: not numbers, infinities, beyond every range and
# beyond 16 and 64 bits, the smallest magnitudes, a negative zero.
HOSTILES = np.array(
    [np.nan, -np.nan, np.inf, -np.inf, 1e308, -1e308, 5e-324, -0.0, 0.0, 1e19, -1e19, 32768.0, -32769.0, 65536.5,
     2.0**63, 1e-300, 0.5, -0.5, 60.0, 59.99999999999, 16.999999999, 61.0, 75.99999999999999, 76.0],
    dtype=np.float64,
)


class ErroresDeLlamada(unittest.TestCase):
    def test_forma_y_longitud_de_los_arreglos(self):
        uno = np.array([-33.0])
        casos = [
            ("dos dimensiones", np.zeros((2, 2)), np.zeros((2, 2)), "una dimensión"),
            ("sin dimensión", np.float64(-33.0), np.float64(-70.0), "una dimensión"),
            ("un escalar de Python", -33.0, -70.0, "una dimensión"),
            ("longitudes distintas", np.zeros(3), np.zeros(4), "misma longitud"),
            ("una vacía y otra no", np.zeros(0), uno, "misma longitud"),
        ]
        for nombre, latitud, longitud, texto in casos:
            with self.subTest(nombre):
                with self.assertRaisesRegex(ValueError, texto):
                    kestrova.transformar_gd(0, latitud, longitud)
        with self.assertRaisesRegex(ValueError, "«lon_segundos» tiene 2"):
            kestrova.transformar_gms(0, [33], [0], [0], [70], [0], [0, 1])
        with self.assertRaisesRegex(ValueError, "«este» .*una dimensión"):
            kestrova.transformar_utm(0, [19], [6e6], [[3e5]])

    def test_tipos_que_no_son_numeros(self):
        casos = [
            ("textos", np.array(["-33", "-34"])),
            ("bytes", np.array([b"-33", b"-34"])),
            ("objetos", np.array([-33.0, None], dtype=object)),
            ("objetos numéricos", np.array([-33.0, -34.0], dtype=object)),
            ("complejos", np.array([-33.0 + 1j, -34.0])),
            ("booleanos", np.array([True, False])),
            ("fechas", np.array(["2024-01-01", "2024-01-02"], dtype="datetime64[D]")),
            ("registros", np.zeros(2, dtype=[("a", "f8")])),
            ("lista de textos", ["a", "b"]),
            ("lista irregular", [[1.0], [1.0, 2.0]]),
            ("None", None),
        ]
        for nombre, malo in casos:
            with self.subTest(nombre):
                with self.assertRaisesRegex(TypeError, "«latitud» debe ser un arreglo de números"):
                    kestrova.transformar_gd(0, malo, np.array([-70.0, -71.0]))

    def test_sentido_huso_e_hilos(self):
        latitud, longitud = np.array([-33.0]), np.array([-70.0])
        casos = [
            ({"sentido": 4}, ValueError, "sentido desconocido: «4»; use 0, 1, 2, 3, sirgas-psad56"),
            ({"sentido": -1}, ValueError, "sentido desconocido"),
            ({"sentido": 2**80}, ValueError, "sentido desconocido"),
            ({"sentido": "SIRGAS-PSAD56"}, ValueError, "sentido desconocido: «SIRGAS-PSAD56»"),
            ({"sentido": "0"}, ValueError, "sentido desconocido"),
            ({"sentido": 1.0}, TypeError, "el sentido es un número o un nombre"),
            ({"sentido": True}, TypeError, "el sentido"),
            ({"sentido": None}, TypeError, "el sentido"),
            # The zones of the batch tool's --huso alone.
            ({"huso": 21}, ValueError, r"el huso debe ser 18 o 19 \(las zonas de Chile continental\), o None; es 21"),
            ({"huso": 17}, ValueError, "el huso debe ser 18 o 19.*; es 17"),
            ({"huso": 20}, ValueError, "; es 20"),
            ({"huso": 5}, ValueError, "; es 5"),
            ({"huso": 1}, ValueError, "; es 1"),
            ({"huso": 60}, ValueError, "; es 60"),
            ({"huso": 0}, ValueError, "; es 0"),
            ({"huso": -(2**70)}, ValueError, "el huso debe ser 18 o 19"),
            ({"huso": 19.0}, TypeError, "el huso es un número entero, 18 o 19"),
            ({"huso": "19"}, TypeError, "el huso"),
            ({"hilos": 0}, ValueError, "hilos debe ser mayor que cero; es 0"),
            ({"hilos": -3}, ValueError, "hilos"),
            ({"hilos": 2.0}, TypeError, "hilos es un número entero"),
        ]
        for argumentos, error, texto in casos:
            with self.subTest(argumentos):
                llamada = {"sentido": 0, **argumentos}
                sentido = llamada.pop("sentido")
                with self.assertRaisesRegex(error, texto):
                    kestrova.transformar_gd(sentido, latitud, longitud, **llamada)


class ValoresPorElemento(unittest.TestCase):
    def assert_rechazados_o_transformados(self, resultado):
        estado = resultado["estado"]
        transformado = estado == kestrova.TRANSFORMADO
        self.assertTrue(np.all(np.isin(estado, [kestrova.TRANSFORMADO, kestrova.SIN_GRADOS, kestrova.RECHAZADO])))
        # A refused element has its message and no numbers; a transformed one
        # numbers within Chile's grid and no message.
        for i in np.flatnonzero(~transformado):
            self.assertNotEqual(resultado["mensaje"][i], "")
            self.assertFalse(resultado["mensaje"][i].startswith(" "))
            self.assertTrue(np.isnan(resultado["norte"][i]) and np.isnan(resultado["latitud"][i]))
            self.assertEqual(resultado["zona"][i], 0)
        for i in np.flatnonzero(transformado):
            self.assertEqual(resultado["mensaje"][i], "")
            self.assertTrue(np.isfinite(resultado["norte"][i]) and np.isfinite(resultado["este"][i]))
        return transformado

    def test_valores_hostiles_en_cada_columna_de_cada_forma(self):
        n = len(HOSTILES)
        bueno_gd = (np.full(n, -33.45), np.full(n, -70.66))
        bueno_gms = [np.full(n, v) for v in (33.0, 27.0, 0.0, 70.0, 40.0, 0.0)]
        bueno_utm = (np.full(n, 19.0), np.full(n, 6297955.0), np.full(n, 345277.0))
        formas = [
            (kestrova.transformar_gd, bueno_gd),
            (kestrova.transformar_gms, bueno_gms),
            (kestrova.transformar_utm, bueno_utm),
        ]
        for funcion, buenos in formas:
            for columna in range(len(buenos)):
                for signo in (1.0, -1.0):
                    with self.subTest(funcion=funcion.__name__, columna=columna, signo=signo):
                        columnas = list(buenos)
                        columnas[columna] = signo * HOSTILES
                        for huso in (None, 18, 19):
                            resultado = funcion(0, *columnas, huso=huso, hilos=3)
                            self.assert_rechazados_o_transformados(resultado)

    def test_no_finitos_y_fuera_de_rango_se_rechazan(self):
        for valor in (np.nan, np.inf, -np.inf, -1e308, -10.0, -62.0):
            with self.subTest(latitud=valor):
                resultado = kestrova.transformar_gd(0, [valor, -33.45], [-70.66, -70.66])
                np.testing.assert_array_equal(resultado["estado"], [kestrova.RECHAZADO, kestrova.TRANSFORMADO])
        # Degrees and minutes with a fraction, or beyond 16 bits.
        casos = [
            ([33.5, 27, 0, 70, 40, 0], "los grados de la latitud deben ser un número entero"),
            ([33, 27.25, 0, 70, 40, 0], "los minutos de la latitud deben ser un número entero"),
            ([33, 27, 0, 70.001, 40, 0], "los grados de la longitud deben ser un número entero"),
            ([33, 27, 0, 70, 1e-9, 0], "los minutos de la longitud deben ser un número entero"),
            ([1e10, 27, 0, 70, 40, 0], "La latitud debe estar comprendida entre los 17 y 60 grados"),
            # South and west are positive here: a negative value is told so.
            ([33, 27, 0, -70, 40, 0], "La longitud es oeste y se escribe positiva, sin signo: entre los 66 y 75 grados"),
            ([-33, 27, 0, 70, 40, 0], "La latitud es sur y se escribe positiva, sin signo: entre los 17 y 60 grados"),
            ([33, 27, -0.5, 70, 40, 0], "Los segundos no pueden ser negativos: van de 0 a menos de 60"),
            ([33, 2**40, 0, 70, 40, 0], "Los minutos deben estar comprendidos entre los 0 y 59"),
            ([33, 27, 1e39, 70, 40, 0], "Los segundos deben ser menor de 60"),
            ([33, 27, 59.999999999, 70, 40, 0], "Los segundos deben ser menor de 60"),
            ([33, 27, np.nan, 70, 40, 0], "los segundos de la latitud no son un número"),
            ([np.nan, 27, 0, 70, 40, 0], "la latitud no es un número"),
        ]
        for campos, mensaje in casos:
            with self.subTest(campos=campos):
                resultado = kestrova.transformar_gms(0, *[[v] for v in campos])
                self.assertEqual(resultado["estado"][0], kestrova.RECHAZADO)
                self.assertEqual(resultado["mensaje"][0], mensaje)
        resultado = kestrova.transformar_utm(0, [19.5, np.nan, 1e6, 19], [6e6] * 4, [3e5] * 4)
        np.testing.assert_array_equal(resultado["mensaje"][:3] != "", True)
        # Decimal degrees that are no number, and a swapped northing and
        # easting, are told so as kestrova-lote tells them.
        resultado = kestrova.transformar_gd(0, [np.nan, -33.45], [-70.66, np.inf])
        self.assertEqual(list(resultado["mensaje"]), ["la latitud no es un número", "la longitud no es un número"])
        resultado = kestrova.transformar_utm(2, [19], [345093.459], [6297582.109])
        self.assertEqual(resultado["estado"][0], kestrova.RECHAZADO)
        self.assertEqual(resultado["mensaje"][0],
                         "el norte (345093.459) y el este (6297582.109) parecen intercambiados: en Chile continental "
                         "el norte pasa de 1000000 m y el este no llega")

    def test_tipos_anchos_y_arreglos_no_contiguos(self):
        latitud, longitud = apoyo.puntos_decimales(1000, 7)
        esperado = kestrova.transformar_gd(0, latitud, longitud)
        # A strided view, big-endian bytes, a list: the same numbers.
        doble_lat = np.repeat(latitud, 2)[::2]
        doble_lon = np.repeat(longitud, 2)[::2]
        self.assertFalse(doble_lat.flags.c_contiguous)
        for nombre, lat, lon in [
            ("vista con paso", doble_lat, doble_lon),
            ("big-endian", latitud.astype(">f8"), longitud.astype(">f8")),
            ("listas", list(latitud), list(longitud)),
        ]:
            with self.subTest(nombre):
                self.assertTrue(apoyo.iguales(kestrova.transformar_gd(0, lat, lon), esperado))
        # Whole-number dtypes of every width, for degrees and minutes.
        campos = apoyo.puntos_sexagesimales(1000, 8)
        esperado = kestrova.transformar_gms(0, *campos)
        for tipo in (np.int8, np.uint8, np.int16, np.int64, np.uint64, np.float32):
            with self.subTest(tipo=tipo):
                enteros = [c.astype(tipo) if i % 3 != 2 else c for i, c in enumerate(campos)]
                self.assertTrue(apoyo.iguales(kestrova.transformar_gms(0, *enteros), esperado))

    def test_arreglos_enmascarados(self):
        # A receiver's log read with numpy.ma: the masked fixes are not
        # transformed, whatever the values beneath the mask.
        latitud, longitud = apoyo.puntos_decimales(400, 14)
        azar = np.random.default_rng(15)
        mascara_lat = azar.random(400) < 0.2
        mascara_lon = azar.random(400) < 0.2
        sin_mascara = ~(mascara_lat | mascara_lon)
        entradas = {
            "ambas": (np.ma.array(latitud, mask=mascara_lat), np.ma.array(longitud, mask=mascara_lon)),
            "una, por nombre": (latitud, np.ma.array(longitud, mask=mascara_lat | mascara_lon)),
        }
        esperado = kestrova.transformar_gd(1, latitud[sin_mascara], longitud[sin_mascara])
        for caso, (lat, lon) in entradas.items():
            with self.subTest(caso):
                if caso == "ambas":
                    resultado = kestrova.transformar_gd(1, lat, lon, hilos=2)
                else:
                    resultado = kestrova.transformar_gd(sentido=1, latitud=lat, longitud=lon)
                enmascarado = ~sin_mascara
                for nombre in ("latitud", "longitud", "zona", "norte", "este"):
                    self.assertIsInstance(resultado[nombre], np.ma.MaskedArray, nombre)
                    np.testing.assert_array_equal(np.ma.getmaskarray(resultado[nombre]), enmascarado, nombre)
                for nombre, columna in esperado.items():
                    np.testing.assert_array_equal(np.ma.getdata(resultado[nombre])[sin_mascara], columna, nombre)
                self.assertTrue(np.all(resultado["estado"][enmascarado] == kestrova.RECHAZADO))
                self.assertTrue(np.all(np.isnan(np.ma.getdata(resultado["norte"])[enmascarado])))
                self.assertTrue(np.all(resultado["banda"][enmascarado] == ""))
                # The message names the first masked column of the element.
                columna, primera = ("latitud", np.flatnonzero(mascara_lat)[0]) if caso == "ambas" else (
                    "longitud", np.flatnonzero(enmascarado)[0])
                self.assertEqual(
                    resultado["mensaje"][primera], f"el punto está enmascarado en «{columna}»: no se transforma"
                )
        # A masked zone, and a mask that fits no column.
        resultado = kestrova.transformar_utm(0, np.ma.masked_equal([19, 0], 0), [6297955.0] * 2, [345277.0] * 2)
        np.testing.assert_array_equal(resultado["estado"], [kestrova.TRANSFORMADO, kestrova.RECHAZADO])
        self.assertIn("«zona»", resultado["mensaje"][1])
        with self.assertRaisesRegex(ValueError, "los arreglos deben tener la misma longitud"):
            kestrova.transformar_gd(0, np.ma.array([-33.0]), [-70.0, -71.0])

    def test_vacios(self):
        for funcion, columnas in [
            (kestrova.transformar_gd, 2),
            (kestrova.transformar_gms, 6),
            (kestrova.transformar_utm, 3),
        ]:
            with self.subTest(funcion.__name__):
                resultado = funcion(0, *[np.zeros(0)] * columnas)
                self.assertEqual(list(resultado), list(kestrova.COLUMNAS_RESULTADO))
                self.assertTrue(all(len(v) == 0 for v in resultado.values()))
                self.assertEqual(resultado["mensaje"].dtype, object)
                self.assertEqual(resultado["estado"].dtype, np.int8)


if __name__ == "__main__":
    unittest.main()
