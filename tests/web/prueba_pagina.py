"""The page in a real browser, headless Chromium driven through chromedriver:
typing as a user types (keys, Tab, paste, the keys the filter refuses), the
message boxes, the results and messages against the desktop window typed with
the same keys under the same regional settings (KESTROVA_GUION, on an X
server; kestrova-lote's window texts without one), and whole files through
the page's worker against kestrova-lote's output, bad files included.

    KESTROVA_PAGINA=carpeta KESTROVA_LOTE=kestrova-lote [KESTROVA_GUION=kestrova_guion_ventana] \
        python3 prueba_pagina.py
"""
import base64
import functools
import http.server
import os
import random
import shutil
import subprocess
import tempfile
import threading
import time
import unittest

from selenium import webdriver
from selenium.common.exceptions import NoSuchElementException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

PAGINA = os.environ["KESTROVA_PAGINA"]
LOTE = os.path.abspath(os.environ["KESTROVA_LOTE"])
# Each browser language, and the regional settings that give the desktop
# programs the same separators.
LOCALES = {"es-CL": "es_CL.UTF-8", "en-US": "en_US.UTF-8", "de-DE": "de_DE.UTF-8"}
CUADROS = ["txtLat(0)", "txtLat(1)", "txtLat(2)", "txtLon(0)", "txtLon(1)", "txtLon(2)"]
RESULTADOS = ["lblLatitud", "lblLongitud", "lblZona", "LblNorte", "lblEste", "lblError"]


def Navegador(carpeta_perfil):
    opciones = webdriver.ChromeOptions()
    opciones.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    for argumento in ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                      "--disable-component-update", "--disable-sync", "--user-data-dir=" + carpeta_perfil,
                      "--window-size=1100,760"]:
        opciones.add_argument(argumento)
    if os.geteuid() == 0:
        opciones.add_argument("--no-sandbox")
    # A container's small /dev/shm would not hold the files' blobs.
    if os.statvfs("/dev/shm").f_bavail * os.statvfs("/dev/shm").f_frsize < 1 << 30:
        opciones.add_argument("--disable-dev-shm-usage")
    return webdriver.Chrome(service=Service(shutil.which("chromedriver") or "/usr/bin/chromedriver"),
                            options=opciones)


def TextosLote(opciones, contenido, local, nombre="puntos.txt"):
    """kestrova-lote's output and diagnostics for a file `nombre`."""
    with tempfile.TemporaryDirectory() as carpeta:
        with open(os.path.join(carpeta, nombre), "wb") as f:
            f.write(contenido)
        corrida = subprocess.run([LOTE] + opciones + [nombre], cwd=carpeta, capture_output=True,
                                 env=dict(os.environ, LC_ALL=local, LANG=local))
    return corrida.stdout, corrida.stderr, corrida.returncode


class PruebaPagina(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.perfil = tempfile.mkdtemp()
        cls.navegador = Navegador(cls.perfil)
        cls.carpeta = tempfile.mkdtemp()

    @classmethod
    def tearDownClass(cls):
        cls.navegador.quit()
        shutil.rmtree(cls.perfil, ignore_errors=True)
        shutil.rmtree(cls.carpeta, ignore_errors=True)

    def Abrir(self, idioma="es-CL", direccion=None):
        """The page from the disk, or from `direccion`."""
        n = self.navegador
        n.execute_cdp_cmd("Network.setUserAgentOverride",
                          {"userAgent": n.execute_script("return navigator.userAgent"), "acceptLanguage": idioma})
        n.execute_cdp_cmd("Browser.grantPermissions",
                          {"permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
        n.get(direccion or "file://" + os.path.join(os.path.abspath(PAGINA), "index.html"))
        self.Esperar(lambda: n.execute_script("return document.documentElement.dataset.lista") == "si")
        self.assertEqual(n.execute_script("return navigator.language"), idioma)

    def Esperar(self, condicion, segundos=20):
        limite = time.time() + segundos
        while time.time() < limite:
            if condicion():
                return
            time.sleep(0.02)
        self.fail("no llegó a tiempo")

    def Control(self, nombre):
        return self.navegador.find_element(By.CSS_SELECTOR, '[data-control="%s"]' % nombre)

    def Activo(self):
        return self.navegador.switch_to.active_element.get_attribute("data-control")

    def Teclas(self, *teclas):
        self.navegador.switch_to.active_element.send_keys(*teclas)

    def Caja(self):
        """The open message box's caption and text, or None."""
        cajas = self.navegador.find_elements(By.CSS_SELECTOR, '[role="alertdialog"][open]')
        if not cajas:
            return None
        return (cajas[0].find_element(By.ID, "caja-titulo").get_attribute("textContent"),
                cajas[0].find_element(By.ID, "caja-texto").get_attribute("textContent"))

    def CerrarCaja(self, tecla=Keys.ENTER):
        self.assertEqual(self.navegador.switch_to.active_element.text, "OK")
        self.Teclas(tecla)
        self.Esperar(lambda: self.Caja() is None)

    def Resultados(self):
        return [self.Control(nombre).get_attribute("textContent") for nombre in RESULTADOS]

    def Escribir(self, textos):
        """Types the six boxes from txtLat(0) on, a Tab after each."""
        self.Control("txtLat(0)").click()
        teclas = []
        for texto in textos:
            teclas += [Keys.CONTROL, "a", Keys.NULL, Keys.DELETE, texto, Keys.TAB]
        self.Teclas(*teclas)

    # --- The window -----------------------------------------------------------

    def test_inicio_y_orden_del_foco(self):
        self.Abrir()
        self.assertEqual(self.Activo(), "OptDatum(0)")
        self.assertTrue(self.Control("OptDatum(0)").is_selected())
        self.assertEqual(self.Control("lblDatum(0)").text, "SIRGAS")
        self.assertEqual(self.Control("lblDatum(1)").text, "PSAD-56")
        self.assertEqual(self.Resultados(), [""] * 6)
        self.assertEqual(self.navegador.find_element(By.ID, "titulo-ventana").text, "Morvenza")
        # Every control has an accessible name.
        for nombre in CUADROS + ["cmdInfo", "lblLatitud", "LblNorte"]:
            self.assertTrue(self.Control(nombre).get_attribute("aria-label"), nombre)
        # With valid values the Tab key visits the window's order, and Shift+Tab
        # the same backwards.
        self.Escribir(["33", "27", "0", "70", "40", "0"])
        self.Control("OptDatum(0)").click()
        orden = []
        for _ in range(9):
            self.Teclas(Keys.TAB)
            orden.append(self.Activo())
        self.assertEqual(orden, CUADROS + ["cmdTransformar", "cmdSalida", "cmdInfo"])
        for esperado in reversed(["OptDatum(0)"] + CUADROS + ["cmdTransformar", "cmdSalida"]):
            self.Teclas(Keys.SHIFT, Keys.TAB)
            self.assertEqual(self.Activo(), esperado)
        # Enter presses no button.
        self.Control("txtLon(2)").click()
        self.Teclas(Keys.ENTER)
        self.assertEqual(self.Resultados(), [""] * 6)
        self.assertIsNone(self.Caja())

    def test_filtro_de_teclas_y_pegado(self):
        self.Abrir()
        self.Escribir(["33", "27", "0", "70", "40", "0"])
        casos = [
            ("txtLat(0)", "a-+ .,4x5", "45"),  # only digits in a degrees box
            ("txtLat(2)", "12,5", "12.5"),      # the comma becomes a period
            ("txtLon(2)", "1.2.3", "1.2.3"),    # periods are not counted
            ("txtLat(2)", "5.12345", "5.123"),  # at most five characters
            ("txtLon(0)", "705", "70"),
            ("txtLat(1)", "1x2", "12"),
        ]
        for nombre, teclas, esperado in casos:
            cuadro = self.Control(nombre)
            self.navegador.execute_script("arguments[0].value = ''; arguments[0].focus()", cuadro)
            self.Teclas(teclas)
            self.assertEqual(cuadro.get_attribute("value"), esperado, (nombre, teclas))
        self.Teclas(Keys.BACK_SPACE)
        self.assertEqual(self.Control("txtLat(1)").get_attribute("value"), "1")
        # A pasted text goes in unfiltered, cut to the box's length.
        for nombre, pegado, esperado in [("txtLat(1)", ".5", ".5"), ("txtLat(2)", "1,5abc", "1,5ab")]:
            cuadro = self.Control(nombre)
            self.navegador.execute_script("arguments[0].value = ''; arguments[0].focus()", cuadro)
            self.navegador.execute_script("return navigator.clipboard.writeText(arguments[0])", pegado)
            self.Teclas(Keys.CONTROL, "v")
            self.assertEqual(cuadro.get_attribute("value"), esperado)
        # Leaving them: .5 minutes read 0 and pass; 1,5ab seconds read 1.
        self.Teclas(Keys.TAB)
        self.Esperar(lambda: self.Control("txtLat(2)").get_attribute("value") == "1")
        self.assertIsNone(self.Caja())

    def test_comprobaciones_al_dejar_un_cuadro(self):
        self.Abrir()
        casos = [
            ("txtLat(0)", "16", " La latitud debe estar comprendida entre los 17 y 60 grados", "16"),
            ("txtLat(0)", "", " La latitud debe estar comprendida entre los 17 y 60 grados", ""),
            ("txtLon(0)", "76", " La longitud debe estar comprendida entre los 66 y 75 grados", "76"),
            ("txtLat(1)", "60", " Los minutos deben estar comprendida entre los 0 y 59", "60"),
            ("txtLon(2)", "60", " Los segundos deben ser menor de 60", "60"),
            ("txtLat(2)", "75.5", " Los segundos deben ser menor de 60", "75.5"),
            ("txtLat(2)", "05.5", None, "5.5"),
            ("txtLat(2)", "", None, "0"),
            ("txtLat(0)", "60", None, "60"),
        ]
        for nombre, texto, mensaje, despues in casos:
            with self.subTest(cuadro=nombre, texto=texto):
                self.Escribir(["33", "27", "0", "70", "40", "0"])
                self.Control("cmdTransformar").click()
                self.assertNotEqual(self.Resultados(), [""] * 6)
                cuadro = self.Control(nombre)
                cuadro.click()
                self.Teclas(Keys.CONTROL, "a")
                self.Teclas(Keys.DELETE)
                if texto:
                    self.Teclas(texto)
                self.assertEqual(self.Resultados(), [""] * 6)  # every edit empties them
                self.Teclas(Keys.TAB)
                if mensaje is None:
                    time.sleep(0.1)
                    self.assertIsNone(self.Caja())
                else:
                    self.Esperar(lambda: self.Caja() is not None)
                    self.assertEqual(self.Caja(), ("Kestrova", mensaje))
                    self.CerrarCaja(random.choice([Keys.ENTER, Keys.ESCAPE, Keys.SPACE]))
                    self.assertEqual(self.Activo(), nombre)  # the focus back in the refused box
                self.assertEqual(cuadro.get_attribute("value"), despues)
                if mensaje is not None:
                    self.Teclas(Keys.CONTROL, "a")
                    self.Teclas({"txtLat(0)": "33", "txtLon(0)": "70"}.get(nombre, "0"))
        # From one refused box into another: one message, no alternation.
        for nombre in ["txtLat(0)", "txtLon(0)"]:
            self.navegador.execute_script("arguments[0].value = ''", self.Control(nombre))
        self.Control("txtLat(0)").click()
        self.Teclas(Keys.TAB, "5", Keys.TAB)  # the keys after the check go to the box
        self.Esperar(lambda: self.Caja() is not None)
        self.Teclas(Keys.TAB)  # Tab stays in the box
        self.CerrarCaja()
        self.assertEqual(self.Activo(), "txtLat(0)")
        self.Control("txtLon(0)").click()
        self.Esperar(lambda: self.Caja() is not None)
        self.CerrarCaja()
        time.sleep(0.1)
        self.assertIsNone(self.Caja())
        self.assertEqual(self.Activo(), "txtLat(0)")

    def test_resultados_como_el_escritorio(self):
        azar = random.Random(56)
        puntos = [["33", "27", "0", "70", "40", "0"], ["33", "5", "7.5", "70", "", ""],
                  ["36", "49", "59.99", "73", "3", "1.25"], ["45", "0", "", "66", "0", "0"],
                  ["58", "0", "0", "70", "0", "0"], ["17", "0", "0", "66", "0", "0"], ["45", "1.2", "1.2.3", "70", "", ""]]
        puntos += [[str(azar.randrange(17, 57)), str(azar.randrange(60)), "%.2f" % azar.uniform(0, 59.99),
                    str(azar.randrange(66, 76)), str(azar.randrange(60)), "%.1f" % azar.uniform(0, 59.9)]
                   for _ in range(4)]
        if not self.ConVentana():
            # kestrova-lote reads texts, not keys: a period typed into a box
            # of degrees or minutes, which the window's key filter drops,
            # only the window itself can answer.
            puntos = [p for p in puntos if not any("." in p[k] for k in (0, 1, 3, 4))]
        for idioma, local in LOCALES.items():
            # Every point in one language and direction, three in the others.
            casos = [(sentido, punto) for sentido in range(4)
                     for punto in (puntos if (idioma, sentido) == ("es-CL", 0)
                                   else [puntos[2], puntos[4], azar.choice(puntos)])]
            esperados = self.Escritorio(casos, local)
            self.Abrir(idioma)
            for (sentido, punto), (mensajes, resultados) in zip(casos, esperados):
                with self.subTest(idioma=idioma, sentido=sentido, punto=punto):
                    # Boxes whose checks pass: where a refused box sends the
                    # keys that follow is each toolkit's own.
                    self.Control("OptDatum(%d)" % sentido).click()
                    self.Escribir(punto)
                    vistos = []
                    self.Control("cmdTransformar").click()
                    if self.Caja() is not None:
                        vistos.append(self.Caja()[1])
                        self.CerrarCaja()
                    self.assertEqual((vistos, self.Resultados()), (mensajes, resultados))

    @staticmethod
    def ConVentana():
        """Whether the desktop window itself answers (its script driver is
        built and an X server is there)."""
        return bool(os.environ.get("KESTROVA_GUION") and os.environ.get("DISPLAY"))

    def Escritorio(self, casos, local):
        """What the desktop window shows for the same keys: the real window
        driven by GuionVentana where it is built (and an X server is there),
        else kestrova-lote's window texts, which are the window's."""
        guion = os.environ.get("KESTROVA_GUION")
        if self.ConVentana():
            entrada = "".join("%d\t%s\n" % (sentido, "\t".join(punto)) for sentido, punto in casos)
            corrida = subprocess.run([guion], input=entrada.encode(), capture_output=True, check=True,
                                     env=dict(os.environ, LC_ALL=local, LANG=local, QT_QPA_PLATFORM="xcb"))
            esperados = []
            for linea in corrida.stdout.decode().rstrip("\n").split("\n"):
                campos = linea.split("\t")
                esperados.append(([m for m in campos[0].split("|") if m], campos[1:]))
            return esperados
        esperados = []
        for sentido, punto in casos:
            salida, _, _ = TextosLote([str(sentido)], (" ".join(p or "0" for p in punto) + "\n").encode(), local)
            campos = salida.decode().rstrip("\n").split("\t")
            esperados.append(([], campos) if len(campos) == 6 else ([campos[0]], [""] * 6))
        return esperados

    def test_sentidos_y_acerca_del_programa(self):
        self.Abrir()
        self.Escribir(["33", "27", "0", "70", "40", "0"])
        for sentido, origen, destino in [(2, "PSAD-56", "SIRGAS"), (1, "SIRGAS", "SAD-69"), (3, "SAD-69", "SIRGAS"),
                                         (0, "SIRGAS", "PSAD-56")]:
            self.Control("cmdTransformar").click()
            self.Control("OptDatum(%d)" % sentido).click()
            self.assertEqual((self.Control("lblDatum(0)").text, self.Control("lblDatum(1)").text), (origen, destino))
            self.assertEqual(self.Resultados(), [""] * 6)
            self.assertEqual(self.Control("txtLat(0)").get_attribute("value"), "33")
        # The arrow keys move the selection inside the group.
        self.Control("OptDatum(0)").click()
        self.Teclas(Keys.ARROW_DOWN)
        self.assertEqual(self.Activo(), "OptDatum(1)")
        self.assertEqual(self.Control("lblDatum(1)").text, "SAD-69")
        for _ in range(2):
            self.Control("cmdInfo").click()
            titulo, texto = self.Caja()
            self.assertEqual(titulo, "ACERCA  DEL PROGRAMA")
            self.assertEqual(texto.count("\r\n"), 5)
            lineas = texto.split("\r\n")
            self.assertEqual(lineas[1], "· Los parámetros de transformación son válidos sólo para Chile Continental.")
            self.assertEqual(lineas[5], "· Versión 1.01 de fecha agosto de 2003.")
            self.assertTrue(lineas[3].startswith("    "))
            self.CerrarCaja()
            self.assertEqual(self.Activo(), "cmdInfo")

    def test_disposicion_en_pantallas_pequenas(self):
        # A 1366x768 laptop at 125 % (1075 to 1115 CSS pixels around its
        # 1093) and a 390x844 phone: nothing wider than the page, no sideways
        # scroll, the window, the file panel and the About box whole inside.
        n = self.navegador
        pantallas = [(ancho, 614, 1.25, False) for ancho in range(1075, 1116, 8)] + [(390, 844, 3, True)]
        try:
            for ancho, alto, escala, movil in pantallas:
                with self.subTest(ancho=ancho):
                    n.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                        "width": ancho, "height": alto, "deviceScaleFactor": escala, "mobile": movil})
                    self.Abrir()
                    self.Archivo("largo.txt", ("V1 33 27 0 70 40 0\n" + "x" * 300 + "\n").encode(), {}, 20)
                    medidas = n.execute_script("""
                        const caja = (e) => { const r = e.getBoundingClientRect(); return [r.left, r.right]; };
                        return {pagina: document.documentElement.scrollWidth, ancho: document.documentElement.clientWidth,
                                ventana: caja(document.getElementById("ventana")),
                                panel: caja(document.getElementById("archivos")),
                                dentro: [...document.querySelectorAll("#archivos *")].filter((e) => e.offsetParent)
                                          .map((e) => [e.tagName + " " + (e.textContent || "").slice(0, 20), ...caja(e)]),
                                // The text that a select or a text box shows, and the room it has (less the arrow).
                                textos: [...document.querySelectorAll("#archivos select, #archivos input[type=text]")]
                                          .map((e) => { const c = document.createElement("canvas").getContext("2d");
                                                        c.font = getComputedStyle(e).font;
                                                        const t = e.tagName === "SELECT" ? e.selectedOptions[0].text
                                                                                         : e.placeholder;
                                                        return [t, c.measureText(t).width, e.clientWidth - 24]; })};""")
                    self.assertLessEqual(medidas["pagina"], medidas["ancho"])
                    for nombre, izquierda, derecha in [["ventana"] + medidas["ventana"], ["panel"] + medidas["panel"]]:
                        self.assertGreaterEqual(izquierda, 0, nombre)
                        self.assertLessEqual(derecha, medidas["ancho"], nombre)
                    for texto, ancho_texto, sitio in medidas["textos"]:
                        self.assertLessEqual(ancho_texto, sitio, texto)  # shown whole, not clipped
                    for nombre, izquierda, derecha in medidas["dentro"]:
                        self.assertGreaterEqual(izquierda, medidas["panel"][0] - 0.5, nombre)
                        self.assertLessEqual(derecha, medidas["panel"][1] + 0.5, nombre)
                    self.Control("cmdInfo").click()
                    self.Esperar(lambda: self.Caja() is not None)
                    izquierda, derecha = n.execute_script(
                        "const r = document.getElementById('caja').getBoundingClientRect(); return [r.left, r.right]")
                    self.assertGreaterEqual(izquierda, 0)
                    self.assertLessEqual(derecha, medidas["ancho"])
                    self.CerrarCaja()
        finally:
            n.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})

    # --- Whole files ------------------------------------------------------------

    def Archivo(self, nombre, contenido, opciones, segundos=120):
        """Puts the file through the page with the panel's `opciones`; the
        output's bytes (None when none is offered), the diagnostics offered
        and the status text."""
        n = self.navegador
        for clave, valor in opciones.items():
            control = n.find_element(By.CSS_SELECTOR, '[data-opcion="%s"]' % clave)
            n.execute_script("if (arguments[0].type === 'checkbox') arguments[0].checked = arguments[1];"
                             "else arguments[0].value = arguments[1];", control, valor)
        ruta = os.path.join(self.carpeta, nombre)
        with open(ruta, "wb") as f:
            f.write(contenido)
        n.execute_script("delete document.documentElement.dataset.archivo")
        self.Control("archivo").send_keys(ruta)
        self.Esperar(lambda: n.execute_script("return document.documentElement.dataset.archivo") == "listo", segundos)
        descarga = self.Control("descarga")
        diagnosticos = b""
        if n.find_element(By.ID, "descarga-diagnosticos").is_displayed():
            diagnosticos = self.Bytes(n.find_element(By.ID, "descarga-diagnosticos").get_attribute("href"))
        salida = self.Bytes(descarga.get_attribute("href")) if descarga.is_displayed() else None
        return salida, diagnosticos, n.find_element(By.ID, "estado").text

    def Bytes(self, enlace):
        """The bytes of a download link's blob."""
        datos = self.navegador.execute_async_script("""
            const listo = arguments[arguments.length - 1];
            fetch(arguments[0]).then((r) => r.arrayBuffer()).then((b) => {
              let s = ""; for (const x of new Uint8Array(b)) s += String.fromCharCode(x); listo(btoa(s));
            });""", enlace)
        return base64.b64decode(datos)

    def test_archivos_como_kestrova_lote(self):
        azar = random.Random(1969)
        lineas = ["# vértices", "", "V1 33 27 0 70 40 0", "V2 57 0 0 70 0 0", "mal", "33°27'08.003\"S 70°40'W"]
        lineas += ["P%d %d %d %.3f %d %d %.2f" % (i, azar.randrange(15, 62), azar.randrange(62), azar.uniform(0, 61),
                                                 azar.randrange(64, 78), azar.randrange(60), azar.uniform(0, 60))
                   for i in range(3000)]
        puntos = ("\n".join(lineas) + "\n").encode()
        tabla = ("Vértice;Nombre;Huso;Norte;Este;Cota\nPT-1;Cerro Renca;19;6.304.871,220 m;343.118,040 m;905\n"
                 "PT-2;\"Punta; sur\";19S;6.297.582,109;345.093,459;520\nPT-3;x;21;1;2;3\n").encode()
        casos = [
            ("es-CL", "puntos.txt", puntos, {"sentido": "sirgas-psad56"}, ["sirgas-psad56"]),
            ("de-DE", "puntos.txt", puntos, {"sentido": "sad69-sirgas", "csv": True}, ["--csv", "sad69-sirgas"]),
            ("en-US", "levantamiento.csv", tabla,
             {"sentido": "psad56-sirgas", "entrada": "utm", "cabecera": True, "coma-decimal": True, "csv": False},
             ["--entrada", "utm", "--cabecera", "--coma-decimal", "psad56-sirgas"]),
            ("es-CL", "latin1.txt", "V1 33 27 0 70 40 0\nÑuñoa 33 27 0 70 40 0\n".encode("latin-1"),
             {"sentido": "sirgas-psad56", "entrada": "gms", "cabecera": False}, ["sirgas-psad56"]),
            ("es-CL", "latin1-bom.txt", "Ñuñoa 33°27'S 70°40'W\n".encode("latin-1"),
             {"sentido": "psad56-sirgas", "codificacion": "windows-1252", "bom": True, "csv": True},
             ["--codificacion", "windows-1252", "--bom", "--csv", "psad56-sirgas"]),
            ("es-CL", "vacio.txt", b"", {}, ["sirgas-psad56"]),
            ("es-CL", "binario.bin", bytes(azar.randrange(256) for _ in range(300000)), {}, ["sirgas-psad56"]),
        ]
        for idioma, nombre, contenido, opciones, argumentos in casos:
            with self.subTest(archivo=nombre, idioma=idioma):
                self.Abrir(idioma)
                salida, diagnosticos, estado = self.Archivo(nombre, contenido, opciones)
                esperado, errores, codigo = TextosLote(argumentos, contenido, LOCALES[idioma], nombre)
                self.assertEqual(salida, esperado)
                self.assertEqual(diagnosticos, errores)
                mostrados = self.navegador.find_element(By.ID, "diagnosticos").get_attribute("textContent")
                self.assertEqual(mostrados.split("\n")[0], errores.decode(errors="replace").split("\n")[0])
                self.assertIn(nombre, estado)
                # The status says what the exit status and the counts say,
                # whatever notes the run printed (a Windows-1252 file's);
                # nothing looks done when it is not.
                palabras = {0: "todos los puntos se transformaron" if contenido.strip() else "no hay puntos",
                            1: "se rechazaron", 2: "no se pudo leer"}
                self.assertIn(palabras[codigo], estado)
                if codigo == 0 and contenido.strip() and not opciones.get("csv"):
                    self.assertIn("(%d puntos)" % len(esperado.splitlines()), estado)
                self.assertEqual("(ver abajo)" in estado, bool(errores))

    def test_linea_de_ordenes_rechazada(self):
        # Options that kestrova-lote refuses: its message, no result, and the
        # run's end marked as on every other end.
        for opciones, argumentos in [({"columnas": "mal"}, ["--columnas", "mal", "sirgas-psad56"]),
                                     ({"separador": ";"}, ["--separador", ";", "sirgas-psad56"])]:
            with self.subTest(opciones=opciones):
                self.Abrir()
                contenido = b"V1 33 27 0 70 40 0\n"
                salida, diagnosticos, estado = self.Archivo("puntos.txt", contenido, opciones, 20)
                _, errores, codigo = TextosLote(argumentos, contenido, LOCALES["es-CL"])
                self.assertEqual(codigo, 2)
                self.assertEqual(estado, errores.decode().split("\n")[0])
                self.assertEqual((salida, diagnosticos), (None, b""))

    def test_resultado_en_el_disco_de_la_pagina(self):
        # Served over http, the page writes the result into its private folder
        # on the disk as it comes, and offers it from there; the next run
        # removes the last one's files.
        servidor = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(
            type("Silencioso", (http.server.SimpleHTTPRequestHandler,), {"log_message": lambda *a: None}),
            directory=os.path.abspath(PAGINA)))
        hilo = threading.Thread(target=servidor.serve_forever, daemon=True)
        hilo.start()
        try:
            self.Abrir(direccion="http://127.0.0.1:%d/index.html" % servidor.server_address[1])
            listado = """
                const listo = arguments[arguments.length - 1];
                (async () => {
                  const archivos = {};
                  for await (const [nombre, entrada] of (await navigator.storage.getDirectory()).entries()) {
                    archivos[nombre.replace(/-[0-9a-f-]{36}/, "")] = (await entrada.getFile()).size;
                  }
                  return archivos;
                })().then(listo, (e) => listo(String(e)));"""
            for nombre, contenido in [("puntos.txt", b"V1 33 27 0 70 40 0\nV2 36 0 0 72 0 0\nmal\n"),
                                      ("otros.txt", b"V3 45 0 0 70 0 0\n" * 1000)]:
                salida, diagnosticos, estado = self.Archivo(nombre, contenido, {"sentido": "sirgas-psad56"})
                esperado, errores, _ = TextosLote(["sirgas-psad56"], contenido, LOCALES["es-CL"], nombre)
                self.assertEqual((salida, diagnosticos), (esperado, errores))
                self.assertEqual(self.navegador.execute_async_script(listado),
                                 {"resultado.txt": len(esperado), "avisos.txt": len(errores)})
            # A disk that fills during the run: the result whole all the same,
            # from memory, and nothing of it left in the folder.
            origen = "http://127.0.0.1:%d" % servidor.server_address[1]
            self.navegador.execute_cdp_cmd("Storage.overrideQuotaForOrigin", {"origin": origen, "quotaSize": 3 << 20})
            self.Archivo("cabe.txt", b"V4 33 27 0 70 40 0\n", {"sentido": "sirgas-psad56"})
            self.assertIn("resultado.txt", self.navegador.execute_async_script(listado))  # the folder still lent
            contenido = b"V4 33 27 0 70 40 0\n" * 80000
            salida, diagnosticos, estado = self.Archivo("lleno.txt", contenido, {"sentido": "sirgas-psad56"})
            esperado, _, _ = TextosLote(["sirgas-psad56"], contenido, LOCALES["es-CL"], "lleno.txt")
            self.assertGreater(len(esperado), 4 << 20)
            self.assertEqual(salida, esperado)
            self.assertIn("todos los puntos se transformaron", estado)
            self.assertNotIn("resultado.txt", self.navegador.execute_async_script(listado))
            self.navegador.execute_cdp_cmd("Storage.overrideQuotaForOrigin", {"origin": origen})
        finally:
            servidor.shutdown()
            servidor.server_close()

    def test_cancelar_un_archivo_grande(self):
        self.Abrir()
        self.Escribir(["33", "27", "0", "70", "40", "0"])
        ruta = os.path.join(self.carpeta, "grande.txt")
        with open(ruta, "wb") as f:
            f.write(b"V1 33 27 0 70 40 0\n" * 3_000_000)
        self.Control("archivo").send_keys(ruta)
        self.Esperar(lambda: 0 < float(self.navegador.find_element(By.ID, "progreso").get_attribute("value")) < 1)
        # The window still answers while the worker transforms.
        self.Control("cmdTransformar").click()
        self.assertEqual(self.Resultados()[2], "19")
        self.navegador.find_element(By.ID, "cancelar").click()
        self.assertIn("Cancelado", self.navegador.find_element(By.ID, "estado").text)
        self.assertFalse(self.Control("descarga").is_displayed())


if __name__ == "__main__":
    unittest.main()
