"""The figures of bench/web.sh: kestrova-lote and the page's worker on the
same file (one run each, under the processor affinity the script is given),
the bytes of both outputs compared, and the page's load time from the disk.

    web_banco.py KESTROVA_LOTE CARPETA_PAGINA CARPETA_DATOS LINEAS
"""
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
os.environ.setdefault("KESTROVA_PAGINA", sys.argv[2])
os.environ.setdefault("KESTROVA_LOTE", sys.argv[1])
import prueba_pagina  # noqa: E402  the browser, as the tests start it
from selenium.webdriver.common.by import By  # noqa: E402

lote, pagina, datos, lineas = sys.argv[1], sys.argv[2], os.path.abspath(sys.argv[3]), int(sys.argv[4])
os.makedirs(datos, exist_ok=True)
archivo = os.path.join(datos, "puntos-%d.txt" % lineas)
if not os.path.exists(archivo):
    azar = random.Random(1)
    with open(archivo, "w") as f:
        for i in range(lineas):
            f.write("P%d %d %d %.3f %d %d %.3f\n" % (i, azar.randrange(17, 57), azar.randrange(60),
                                                    azar.uniform(0, 60), azar.randrange(66, 76),
                                                    azar.randrange(60), azar.uniform(0, 60)))
tamano = os.path.getsize(archivo)
print("archivo: %d líneas, %.1f MB" % (lineas, tamano / 1e6))

# Both output formats: the window's texts, and CSV (--csv).
FORMATOS = [("texto", []), ("CSV", ["--csv"])]
nativos = {}
for nombre, opciones in FORMATOS:
    inicio = time.perf_counter()
    nativos[nombre] = subprocess.run([lote] + opciones + ["0", archivo], capture_output=True,
                                     env=dict(os.environ, LC_ALL="C")).stdout
    nativos[nombre + " s"] = time.perf_counter() - inicio
    print("kestrova-lote, %-5s: %6.2f s  %5.2f M líneas/s" % (nombre, nativos[nombre + " s"],
                                                              lineas / nativos[nombre + " s"] / 1e6))

perfil = tempfile.mkdtemp()
navegador = prueba_pagina.Navegador(perfil)
try:
    navegador.execute_cdp_cmd("Network.setUserAgentOverride",
                              {"userAgent": navegador.execute_script("return navigator.userAgent"),
                               "acceptLanguage": "en-US"})
    url = "file://" + os.path.join(os.path.abspath(pagina), "index.html")
    cargas = []
    for vuelta in range(5):
        navegador.get(url)
        while not navegador.execute_script("return performance.getEntriesByName('kestrova-ventana-lista').length"):
            time.sleep(0.01)
        cargas.append(navegador.execute_script(
            "return performance.getEntriesByName('kestrova-ventana-lista')[0].startTime"))
    print("carga de la página hasta la ventana lista: primera %.0f ms, mediana de 5 %.0f ms" %
          (cargas[0], sorted(cargas)[2]))
    time.sleep(2)  # a user takes longer to choose the file than the page to make its worker ready
    # From the file chosen to its output offered, as the page measures it;
    # polled seldom, so as not to take the processor from the worker. The
    # second format runs the same file again with the panel's button.
    prueba = prueba_pagina.PruebaPagina()
    prueba.navegador = navegador
    for vuelta, (nombre, opciones) in enumerate(FORMATOS):
        navegador.execute_script("document.querySelector('[data-opcion=\"csv\"]').checked = arguments[0];"
                                 "delete document.documentElement.dataset.archivo", bool(opciones))
        if vuelta == 0:
            navegador.find_element(By.CSS_SELECTOR, '[data-control="archivo"]').send_keys(archivo)
        else:
            time.sleep(2)  # the next worker made ready
            navegador.find_element(By.ID, "transformar-archivo").click()
        while navegador.execute_script("return document.documentElement.dataset.archivo") != "listo":
            time.sleep(0.25)
        t_pagina = navegador.execute_script(
            "return performance.getEntriesByName('kestrova-archivo')[arguments[0]].duration", vuelta) / 1000
        print("página, %-5s:        %6.2f s  %5.2f M líneas/s, a %.2f de la velocidad de kestrova-lote" %
              (nombre, t_pagina, lineas / t_pagina / 1e6, nativos[nombre + " s"] / t_pagina))
        salida = prueba.Bytes(navegador.find_element(By.CSS_SELECTOR, '[data-control="descarga"]').get_attribute("href"))
        print("  salidas idénticas" if salida == nativos[nombre] else "  LAS SALIDAS DIFIEREN")
finally:
    navegador.quit()
    shutil.rmtree(perfil, ignore_errors=True)
