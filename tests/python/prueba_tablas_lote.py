"""The batch tool's tables as the module hands them to the package and the QGIS
plugin, against what kestrova-lote itself reads and writes: the forms that
--entrada takes, the usual names of a table's columns, and the result columns
of its CSV with the type of each cell."""

import csv
import io
import os
import subprocess
import unittest

import kestrova._kestrova as modulo

LOTE = os.environ["KESTROVA_LOTE"]


def lote(*argumentos, entrada=""):
    hecho = subprocess.run([LOTE, *argumentos], input=entrada.encode(), capture_output=True, check=False)
    return hecho.stdout.decode(), hecho.stderr.decode(), hecho.returncode


# A point of each form, and the values of its columns by key.
PUNTOS = {
    "gms": {"id": "V1", "lat": "33 27 0", "lon": "70 40 0", "lat_grados": "33", "lat_minutos": "27",
            "lat_segundos": "0", "lon_grados": "70", "lon_minutos": "40", "lon_segundos": "0"},
    "gd": {"id": "V1", "lat": "-33.45", "lon": "-70.6666667"},
    "utm": {"id": "V1", "zona": "19", "norte": "6297582.109", "este": "345093.459"},
}
CONVERSORES = {"real": float, "entero": int, "texto": str}


class TablasLote(unittest.TestCase):
    def test_las_formas_son_las_que_lee_entrada(self):
        nombres = [forma["nombre"] for forma in modulo.FORMAS_LOTE]
        for nombre in nombres:
            with self.subTest(forma=nombre):
                _, errores, estado = lote("--entrada", nombre, "0", entrada="# nada\n")
                self.assertNotIn("--entrada", errores)
                self.assertNotEqual(estado, 2)
        _, errores, estado = lote("--entrada", "dms", "0")
        self.assertEqual(estado, 2)
        self.assertIn("use " + ", ".join(nombres[:-1]) + " o " + nombres[-1] + "\n", errores)

    def test_cada_nombre_usual_encuentra_su_columna(self):
        for forma in modulo.FORMAS_LOTE:
            punto = PUNTOS[forma["nombre"]]
            claves = [c for c in forma["claves"] if not c.startswith(("lat_", "lon_"))]
            for clave in claves:
                for nombre in modulo.COLUMNAS_ENTRADA_LOTE[clave]:
                    with self.subTest(forma=forma["nombre"], clave=clave, nombre=nombre):
                        # The other columns by their first name; this one in capitals.
                        cabecera = [nombre.upper() if c == clave else modulo.COLUMNAS_ENTRADA_LOTE[c][0]
                                    for c in claves]
                        tabla = ";".join(cabecera) + "\n" + ";".join(punto[c] for c in claves) + "\n"
                        salida, errores, estado = lote("--cabecera", "--csv", "--entrada", forma["nombre"], "0",
                                                       entrada=tabla)
                        self.assertEqual((errores, estado), ("", 0), tabla)
        # The six columns of a sexagesimal table, by their keys.
        partes = [c for c in PUNTOS["gms"] if c.startswith(("lat_", "lon_"))]
        tabla = ";".join(partes) + "\n" + ";".join(PUNTOS["gms"][c] for c in partes) + "\n"
        self.assertEqual(lote("--cabecera", "0", entrada=tabla)[1:], ("", 0))

    def test_las_columnas_del_resultado_son_las_del_csv_con_sus_tipos(self):
        columnas = [c for c in modulo.COLUMNAS_RESULTADO_LOTE if c["csv"]]
        salida, errores, estado = lote("--csv", "0", entrada="V1 33 27 0 70 40 0\n")
        self.assertEqual((errores, estado), ("", 0))
        filas = list(csv.reader(io.StringIO(salida)))
        self.assertEqual(filas[0], [modulo.COLUMNA_IDENTIFICADOR_LOTE] + [c["nombre"] for c in columnas])
        for columna, celda in zip(columnas, filas[1][1:]):
            if columna["nombre"] != "mensaje":
                CONVERSORES[columna["tipo"]](celda)
        # A table's, after its own columns; without --csv the window's.
        for csv_, banderas in ((True, ["--csv"]), (False, [])):
            salida, _, _ = lote("--cabecera", "--entrada", "gd", *banderas, "0", entrada="P;lat;lon\nV1;-33.45;-70.6\n")
            esperadas = [c["nombre"] for c in modulo.COLUMNAS_RESULTADO_LOTE if c["csv" if csv_ else "ventana"]]
            separador = ";"
            self.assertEqual(salida.splitlines()[0].split(separador)[3:], esperadas)


if __name__ == "__main__":
    unittest.main()
