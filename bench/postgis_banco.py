"""The benchmark of the extension kestrova in PostgreSQL: PUNTOS PSAD-56 points
(EPSG:4248) over one connection, kestrova_transformar(geom, 'psad56-sirgas')
against PostGIS's ST_Transform(geom, 5360), one backend without parallel
workers nor JIT compiler, each query run three times and its best time kept; then where the
time of kestrova_transformar goes: the same query taken apart (the table's
scan, the WKB round trip through ST_AsEWKB and ST_GeomFromEWKB, the module's
call with GDAL's reading and writing of the WKB and the road) and perf's
samples of the backend by library.

    /usr/bin/python3 bench/postgis_banco.py BUILD [PUNTOS]

BUILD is a configured and built build folder (cmake --build BUILD); the
extension is installed from it into a temporary tree, and the server is one
of the tests' own (tests/postgis/servidor.py). PUNTOS is 1000000 unless
given."""

import os
import shutil
import subprocess
import sys
import tempfile
import time

raiz = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(raiz, "tests", "postgis"))
from servidor import Servidor  # noqa: E402

CONSULTAS = [
    ("recorrido de la tabla", "SELECT sum(ST_X(geom)) FROM puntos"),
    ("ST_Transform(geom, 5360)", "SELECT sum(ST_X(ST_Transform(geom, 5360))) FROM puntos"),
    ("kestrova_transformar(geom, 'psad56-sirgas')", "SELECT sum(ST_X(kestrova_transformar(geom, 'psad56-sirgas'))) FROM puntos"),
    ("  ida y vuelta del WKB (ST_AsEWKB, ST_GeomFromEWKB)", "SELECT sum(ST_X(ST_GeomFromEWKB(ST_AsEWKB(geom)))) FROM puntos"),
    ("  ST_AsEWKB y el módulo (GDAL lee y escribe el WKB, el camino)",
     "SELECT sum(length(_kestrova_transformar(ST_AsEWKB(geom), 'psad56-sirgas', ''))) FROM puntos"),
    ("  solo ST_AsEWKB", "SELECT sum(length(ST_AsEWKB(geom))) FROM puntos"),
]


def mejor_de_tres(cursor, consulta):
    tiempos = []
    for _ in range(3):
        inicio = time.perf_counter()
        cursor.execute(consulta)
        cursor.fetchall()
        tiempos.append(time.perf_counter() - inicio)
    return min(tiempos)


def perfil(servidor, consulta, directorio):
    """perf's samples of one backend running `consulta`, by library."""
    if shutil.which("perf") is None:
        return "perf no está instalado"
    conexion = servidor.conectar("banco")
    cursor = conexion.cursor()
    cursor.execute("SET max_parallel_workers_per_gather = 0")
    cursor.execute("SET jit = off")
    cursor.execute(consulta)  # the road prepared, the row of 4248 read
    cursor.execute("SELECT pg_backend_pid()")
    pid = cursor.fetchone()[0]
    datos = os.path.join(directorio, "perf.data")
    grabacion = subprocess.Popen(["perf", "record", "-F", "4000", "-g", "-p", str(pid), "-o", datos],
                                 stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    time.sleep(0.5)
    cursor.execute(consulta)
    cursor.fetchall()
    grabacion.send_signal(2)
    _, errores = grabacion.communicate()
    conexion.close()
    if grabacion.returncode not in (0, -2) or not os.path.exists(datos):
        return "perf no pudo grabar: " + errores.decode(errors="replace").strip()
    informe = []
    for orden in (["--sort", "dso"], ["--sort", "dso,symbol", "--percent-limit", "1.5"],
                  ["--dsos", "kestrova.so", "--sort", "symbol", "--percent-limit", "0.3"]):
        salida = subprocess.run(["perf", "report", "-i", datos, "--stdio", "--no-children", "-g", "none", *orden],
                                capture_output=True, text=True).stdout
        informe += [linea.rstrip(" -") for linea in salida.splitlines() if linea.strip() and not linea.startswith("#")]
        informe.append("")
    return "\n".join(informe)


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    construccion = sys.argv[1]
    puntos = int(sys.argv[2]) if len(sys.argv) > 2 else 1000000
    with tempfile.TemporaryDirectory(prefix="kestrova-banco-") as directorio:
        instalado = os.path.join(directorio, "instalado")
        subprocess.run(["cmake", "--install", construccion, "--prefix", instalado], check=True,
                       stdout=subprocess.DEVNULL)
        servidor = Servidor(instalado)
        try:
            servidor.iniciar()
            servidor.ejecutar("CREATE DATABASE banco")
            conexion = servidor.conectar("banco", autocommit=True)
            cursor = conexion.cursor()
            cursor.execute("CREATE EXTENSION kestrova CASCADE")
            # Points over the three bands, as a cadastre holds them.
            cursor.execute(
                "CREATE TABLE puntos AS SELECT i, ST_SetSRID(ST_MakePoint(-69.5 - random() * 3, -18 - random() * 25),"
                " 4248) AS geom FROM generate_series(1, %s) AS i", (puntos,))
            cursor.execute("VACUUM ANALYZE puntos")
            # One process, and no time of the JIT compiler in either figure.
            cursor.execute("SET max_parallel_workers_per_gather = 0")
            cursor.execute("SET jit = off")
            for _, consulta in CONSULTAS[1:3]:
                cursor.execute(consulta.replace("FROM puntos", "FROM puntos LIMIT 10"))
            print(f"{puntos} puntos de EPSG:4248 a SIRGAS-Chile (EPSG:5360), una conexión, un proceso:")
            tiempos = {}
            for nombre, consulta in CONSULTAS:
                tiempos[nombre] = mejor_de_tres(cursor, consulta)
                print(f"  {nombre:<68} {tiempos[nombre]:8.3f} s  {tiempos[nombre] / puntos * 1e9:8.0f} ns/punto")
            kestrova = tiempos[CONSULTAS[2][0]]
            proj = tiempos[CONSULTAS[1][0]]
            print(f"kestrova_transformar / ST_Transform: {kestrova / proj:.2f}"
                  f" ({'más rápido' if kestrova < proj else 'más lento'} que ST_Transform)")
            conexion.close()
            print()
            print("perf, kestrova_transformar: por biblioteca, por función (≥ 1,5 %) y en kestrova.so (≥ 0,3 %):")
            print(perfil(servidor, CONSULTAS[2][1], directorio))
        finally:
            servidor.detener()


if __name__ == "__main__":
    main()
