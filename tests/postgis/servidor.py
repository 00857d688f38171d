"""A PostgreSQL server of a test's own: a cluster in a temporary folder,
reached only through a Unix socket in that folder (no TCP), run from a copy
of the server's programs whose library and extension folders also hold the
installed tree's extension kestrova (the server finds both folders beside
its program). Started as the `postgres` user when the test runs as root, as
initdb demands. `detener` stops it and removes everything, also after a
failed start."""

import os
import pwd
import shutil
import signal
import subprocess
import tempfile
import time

import psycopg2


def _pg_config(dato):
    return subprocess.run(["pg_config", "--" + dato], check=True, capture_output=True, text=True).stdout.strip()


class Servidor:
    def __init__(self, instalado, proj_data=None):
        # The installed tree: <prefijo>/lib/postgresql/15/lib/kestrova.so and
        # <prefijo>/share/postgresql/15/extension/kestrova.control.
        self.instalado = instalado
        self.proj_data = proj_data
        self.raiz = None
        self.proceso = None
        self.usuario = None
        self.registro = None

    def _previo(self):
        """What a child runs before the server's program: it becomes the
        `postgres` user when the test runs as root; None otherwise."""
        if self.usuario is None:
            return None

        def previo():
            os.setgid(self.usuario.pw_gid)
            os.setgroups([])
            os.setuid(self.usuario.pw_uid)
        return previo

    def _como_postgres(self, orden, **opciones):
        return subprocess.run(orden, preexec_fn=self._previo(), check=True, capture_output=True, text=True,
                              **opciones)

    def _arbol(self):
        """The server's programs, libraries and shared files under self.raiz,
        in pg_config's layout below /usr."""
        binarios = _pg_config("bindir")
        librerias = _pg_config("pkglibdir")
        compartidos = _pg_config("sharedir")
        for origen in (binarios, librerias, compartidos):
            if not origen.startswith("/usr/"):
                raise RuntimeError(f"pg_config da {origen}, fuera de /usr")
        propio = lambda ruta: os.path.join(self.raiz, "usr", os.path.relpath(ruta, "/usr"))
        # The programs are copied: the server finds its folders from its own
        # path, after following links.
        os.makedirs(propio(binarios))
        for programa in ("postgres", "initdb", "pg_ctl"):
            shutil.copy2(os.path.join(binarios, programa), propio(binarios))
        for origen in (librerias, compartidos):
            os.makedirs(propio(origen), exist_ok=True)
            for nombre in os.listdir(origen):
                if nombre != "extension":
                    os.symlink(os.path.join(origen, nombre), os.path.join(propio(origen), nombre))
        extension = os.path.join(compartidos, "extension")
        os.makedirs(propio(extension))
        for nombre in os.listdir(extension):
            os.symlink(os.path.join(extension, nombre), os.path.join(propio(extension), nombre))
        # The installed extension, copied: the build folder need not be
        # readable by the server's user.
        suyo = lambda ruta: os.path.join(self.instalado, os.path.relpath(ruta, "/usr"))
        shutil.copy2(os.path.join(suyo(librerias), "kestrova.so"), propio(librerias))
        for nombre in os.listdir(suyo(extension)):
            if nombre.startswith("kestrova"):
                shutil.copy2(os.path.join(suyo(extension), nombre), propio(extension))
        return propio(binarios)

    def iniciar(self):
        self.raiz = tempfile.mkdtemp(prefix="kestrova-postgis-")
        os.chmod(self.raiz, 0o755)
        if os.geteuid() == 0:
            self.usuario = pwd.getpwnam("postgres")
        binarios = self._arbol()
        datos = os.path.join(self.raiz, "datos")
        self.socket = os.path.join(self.raiz, "socket")
        os.makedirs(self.socket)
        if self.usuario is not None:
            os.chown(self.socket, self.usuario.pw_uid, self.usuario.pw_gid)
            os.makedirs(datos)
            os.chown(datos, self.usuario.pw_uid, self.usuario.pw_gid)
        self._como_postgres([os.path.join(binarios, "initdb"), "-D", datos, "-U", "postgres", "-A", "trust",
                             "-E", "UTF8", "--locale=C.UTF-8"])
        entorno = dict(os.environ)
        if self.proj_data:
            entorno["PROJ_DATA"] = self.proj_data
        self.registro = open(os.path.join(self.raiz, "servidor.log"), "w")
        self.proceso = subprocess.Popen(
            [os.path.join(binarios, "postgres"), "-D", datos, "-c", "listen_addresses=",
             "-c", "unix_socket_directories=" + self.socket, "-c", "fsync=off", "-c", "lc_messages=C.UTF-8"],
            preexec_fn=self._previo(), env=entorno, stdout=self.registro, stderr=subprocess.STDOUT)
        limite = time.monotonic() + 60
        while True:
            try:
                psycopg2.connect(host=self.socket, user="postgres", dbname="postgres").close()
                return
            except psycopg2.OperationalError:
                if self.proceso.poll() is not None or time.monotonic() > limite:
                    raise RuntimeError("el servidor no arrancó:\n" + self.bitacora())
                time.sleep(0.1)

    def bitacora(self):
        with open(os.path.join(self.raiz, "servidor.log")) as archivo:
            return archivo.read()

    def conectar(self, base="postgres", autocommit=False):
        conexion = psycopg2.connect(host=self.socket, user="postgres", dbname=base)
        conexion.autocommit = autocommit
        return conexion

    def ejecutar(self, orden, base="postgres"):
        """Runs one statement outside a transaction (CREATE DATABASE, CREATE
        EXTENSION) on a connection of its own."""
        conexion = self.conectar(base, autocommit=True)
        try:
            conexion.cursor().execute(orden)
        finally:
            conexion.close()

    def detener(self):
        if self.proceso is not None and self.proceso.poll() is None:
            self.proceso.send_signal(signal.SIGINT)  # a fast shutdown: clients are cut off
            try:
                self.proceso.wait(timeout=30)
            except subprocess.TimeoutExpired:
                self.proceso.kill()
                self.proceso.wait()
        if self.registro is not None:
            self.registro.close()
            self.registro = None
        if self.raiz is not None:
            shutil.rmtree(self.raiz, ignore_errors=True)
            self.raiz = None
