"""The memory the page takes for one large file: the file of points through
the page's worker in headless Chromium, the resident memory of every process
of the browser sampled every 50 ms, its peak for the tab (the renderer that
runs the worker), for the browser process (which keeps the blobs) and for all
of them together, and the size of the result offered against kestrova-lote's.

    web_memoria.py [--http] KESTROVA_LOTE CARPETA_PAGINA ARCHIVO [OPCIONES...] SENTIDO

With --http the page is served from 127.0.0.1, where the browser lends it a
private folder on the disk for the result; opened from the disk, the result
is kept in blobs.
"""
import functools
import http.server
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

import psutil

servir = sys.argv[1] == "--http"
if servir:
    del sys.argv[1]

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
os.environ.setdefault("KESTROVA_PAGINA", sys.argv[2])
os.environ.setdefault("KESTROVA_LOTE", sys.argv[1])
import prueba_pagina  # noqa: E402  the browser, as the tests start it
from selenium.webdriver.common.by import By  # noqa: E402

lote, pagina, archivo, argumentos = sys.argv[1], sys.argv[2], os.path.abspath(sys.argv[3]), sys.argv[4:]
print("archivo: %.0f MB" % (os.path.getsize(archivo) / 1e6))
corrida = subprocess.run([lote] + argumentos + [archivo], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
print("resultado de kestrova-lote: %.0f MB" % (len(corrida.stdout) / 1e6))
tamano_nativo = len(corrida.stdout)
del corrida

perfil = tempfile.mkdtemp()
navegador = prueba_pagina.Navegador(perfil)
picos = {"pestaña": 0, "navegador": 0, "todos": 0}
midiendo = threading.Event()


def Medir():
    raiz = psutil.Process(navegador.service.process.pid)
    while not midiendo.is_set():
        pestana = principal = todos = 0
        for proceso in raiz.children(recursive=True):
            try:
                rss = proceso.memory_info().rss
                linea = " ".join(proceso.cmdline())
            except psutil.Error:
                continue
            todos += rss
            if "--type=renderer" in linea:
                pestana = max(pestana, rss)
            elif "--type=" not in linea and "chrom" in proceso.name():
                principal = max(principal, rss)
        picos["pestaña"] = max(picos["pestaña"], pestana)
        picos["navegador"] = max(picos["navegador"], principal)
        picos["todos"] = max(picos["todos"], todos)
        time.sleep(0.05)


try:
    if servir:
        servidor = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(
            type("Silencioso", (http.server.SimpleHTTPRequestHandler,), {"log_message": lambda *a: None}),
            directory=os.path.abspath(pagina)))
        threading.Thread(target=servidor.serve_forever, daemon=True).start()
        navegador.get("http://127.0.0.1:%d/index.html" % servidor.server_address[1])
    else:
        navegador.get("file://" + os.path.join(os.path.abspath(pagina), "index.html"))
    while navegador.execute_script("return document.documentElement.dataset.lista") != "si":
        time.sleep(0.05)
    for clave in ("csv", "cabecera", "coma-decimal", "bom"):
        navegador.execute_script("document.querySelector('[data-opcion=\"%s\"]').checked = %s" %
                                 (clave, "true" if "--" + clave in argumentos else "false"))
    navegador.execute_script("document.querySelector('[data-opcion=\"sentido\"]').value = arguments[0]",
                             argumentos[-1])
    time.sleep(2)
    medidor = threading.Thread(target=Medir)
    medidor.start()
    navegador.find_element(By.CSS_SELECTOR, '[data-control="archivo"]').send_keys(archivo)
    while navegador.execute_script("return document.documentElement.dataset.archivo") != "listo":
        time.sleep(0.25)
    time.sleep(1)
    midiendo.set()
    medidor.join()
    tamano = navegador.execute_async_script("""
        const listo = arguments[arguments.length - 1];
        fetch(document.getElementById("descarga").href).then((r) => r.blob()).then((b) => listo(b.size));""")
    print(navegador.find_element(By.ID, "estado").text)
    print("resultado ofrecido: %.0f MB (%s)" % (tamano / 1e6, "el mismo tamaño" if tamano == tamano_nativo
                                               else "OTRO TAMAÑO"))
    for nombre, pico in picos.items():
        print("pico de memoria residente, %s: %.0f MB" % (nombre, pico / 1e6))
finally:
    navegador.quit()
    shutil.rmtree(perfil, ignore_errors=True)
