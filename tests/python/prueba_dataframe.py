"""transformar_dataframe: a DataFrame of PSAD-56 points to SIRGAS, its
columns named as the batch tool's --columnas keys, the results added to a
copy with the batch tool's column names."""

import unittest

import numpy as np
import pandas as pd

import apoyo
import kestrova


class DataFrame(unittest.TestCase):
    def setUp(self):
        latitud, longitud = apoyo.puntos_decimales(500, 11)
        self.df = pd.DataFrame(
            {"vertice": [f"V{i}" for i in range(500)], "y": latitud, "x": longitud},
            index=pd.RangeIndex(1000, 1500, name="fila"),
        )

    def test_columnas_de_resultado_sobre_una_copia(self):
        original = self.df.copy()
        resultado = kestrova.transformar_dataframe(
            self.df, "psad56-sirgas", columnas={"id": "vertice", "lat": "y", "lon": "x"}
        )
        pd.testing.assert_frame_equal(self.df, original)
        self.assertEqual(list(resultado.columns), ["vertice", "y", "x", *kestrova.COLUMNAS_RESULTADO])
        pd.testing.assert_index_equal(resultado.index, self.df.index)
        esperado = kestrova.transformar_gd("psad56-sirgas", self.df["y"].to_numpy(), self.df["x"].to_numpy())
        for nombre, columna in esperado.items():
            self.assertEqual(resultado[nombre].dtype, columna.dtype, nombre)
            np.testing.assert_array_equal(resultado[nombre].to_numpy(), columna, err_msg=nombre)
        self.assertIn(kestrova.RECHAZADO, resultado["estado"].to_numpy())

    def test_formas_por_sus_claves(self):
        campos = apoyo.puntos_sexagesimales(300, 12)
        claves = kestrova.FORMAS["gms"]
        df = pd.DataFrame({f"c{i}": c for i, c in enumerate(campos)})
        columnas = {clave: f"c{i}" for i, clave in enumerate(claves)}
        esperado = kestrova.transformar_gms(2, *campos)
        for forma in (None, "gms"):
            with self.subTest(forma=forma):
                resultado = kestrova.transformar_dataframe(df, 2, columnas=columnas, forma=forma)
                np.testing.assert_array_equal(resultado["norte"].to_numpy(), esperado["norte"])
        # Grid coordinates, whose input names are those of the results: a
        # prefix names the results apart.
        zona, norte, este = apoyo.puntos_utm(300, 13)
        df = pd.DataFrame({"zona": zona, "norte": norte, "este": este})
        with self.assertRaisesRegex(ValueError, "ya tiene columnas de resultado: «zona», «norte», «este»"):
            kestrova.transformar_dataframe(df, 2, forma="utm")
        resultado = kestrova.transformar_dataframe(df, 2, forma="utm", prefijo="sirgas_")
        esperado = kestrova.transformar_utm(2, zona, norte, este)
        np.testing.assert_array_equal(resultado["sirgas_este"].to_numpy(), esperado["este"])
        np.testing.assert_array_equal(resultado["este"].to_numpy(), este)

    def test_columnas_faltantes_desconocidas_o_no_numericas(self):
        casos = [
            ({"lat": "y"}, None, ValueError, "faltan columnas en el DataFrame: «lon»"),
            ({"lat": "y", "lon": "x", "id": "nombre"}, None, ValueError, "faltan columnas.*«nombre»"),
            ({"lat": "y", "lon": "x", "altura": "h"}, None, ValueError, "claves desconocidas en «columnas» .*altura"),
            ({"lat": "y", "norte": "x"}, None, ValueError, "mezclan formas de entrada: gd, utm"),
            ({"lat": "y", "lon": "x"}, "gps", ValueError, "^forma desconocida: «gps»; use gd, gms, utm$"),
            # A sexagesimal frame takes the six parts; lat is the batch tool's
            # whole text, no array of numbers.
            ({"lat": "y"}, "gms", ValueError,
             "^claves desconocidas en «columnas» para la forma gms: lat; use lat_grados, lat_minutos, "
             "lat_segundos, lon_grados, lon_minutos, lon_segundos o id$"),
            ({"lat": "vertice", "lon": "x"}, None, TypeError, "la columna «vertice» debe ser numérica"),
        ]
        for columnas, forma, error, texto in casos:
            with self.subTest(columnas=columnas, forma=forma):
                with self.assertRaisesRegex(error, texto):
                    kestrova.transformar_dataframe(self.df, 0, columnas=columnas, forma=forma)

    def test_columnas_de_nombre_repetido(self):
        # Two sheets of a workbook joined side by side: the coordinate's name
        # twice is refused by name; another name twice goes through.
        df = pd.DataFrame([[-33.45, -33.0, -70.66, 1, 2]], columns=["lat", "lat", "lon", "cota", "cota"])
        with self.assertRaisesRegex(ValueError, r"varias columnas de nombre «lat» \(2\): renombre"):
            kestrova.transformar_dataframe(df, 0)
        resultado = kestrova.transformar_dataframe(df.iloc[:, 1:], 0)
        self.assertEqual(list(resultado.columns[:4]), ["lat", "lon", "cota", "cota"])
        self.assertEqual(resultado["estado"].tolist(), [kestrova.TRANSFORMADO])

    def test_valores_ausentes_de_los_tipos_con_nulos(self):
        df = pd.DataFrame(
            {
                "lat": pd.array([-33.45, None, -33.45], dtype="Float64"),
                "lon": pd.array([-70, -70, None], dtype="Int64"),
            }
        )
        resultado = kestrova.transformar_dataframe(df, 0)
        np.testing.assert_array_equal(
            resultado["estado"].to_numpy(), [kestrova.TRANSFORMADO, kestrova.RECHAZADO, kestrova.RECHAZADO]
        )


if __name__ == "__main__":
    unittest.main()
