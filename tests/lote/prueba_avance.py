"""kestrova-lote's progress line, run as a user runs it: a file of two
gigabytes (sparse: one point, then zeros, which take seconds to read) with
the results to a file and the diagnostics on a terminal shows how far it has
come and clears the line before each diagnostic; with the diagnostics to a
file, or the results on the terminal, it shows none.

    prueba_avance.py PROGRAMA
"""

import os
import pty
import subprocess
import sys
import tempfile
import unittest

PROGRAMA = None


def leer_todo(descriptor):
    datos = b""
    while True:
        try:
            trozo = os.read(descriptor, 65536)
        except OSError:  # the other end closed
            return datos
        if not trozo:
            return datos
        datos += trozo


class LineaDeAvance(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.dir = cls.tmp.name
        with open(os.path.join(cls.dir, "grande.txt"), "wb") as archivo:
            archivo.write(b"P1 33 27 0 70 40 0\n")
            archivo.truncate(2 << 30)

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def correr(self, errores_en_terminal, salida_en_terminal):
        """The status, the diagnostics and the results of one run."""
        maestro, esclavo = pty.openpty()
        salida = open(os.path.join(self.dir, "salida.txt"), "wb")
        errores = open(os.path.join(self.dir, "errores.txt"), "wb")
        proceso = subprocess.Popen([PROGRAMA, "0", "grande.txt"], cwd=self.dir, stdin=subprocess.DEVNULL,
                                   stdout=esclavo if salida_en_terminal else salida,
                                   stderr=esclavo if errores_en_terminal else errores,
                                   env={**os.environ, "LC_ALL": "C"})
        os.close(esclavo)
        salida.close()
        errores.close()
        terminal = leer_todo(maestro)
        os.close(maestro)
        estado = proceso.wait(timeout=120)
        with open(os.path.join(self.dir, "errores.txt"), "rb") as archivo:
            diagnosticos = terminal if errores_en_terminal else archivo.read()
        with open(os.path.join(self.dir, "salida.txt"), "rb") as archivo:
            resultados = terminal if salida_en_terminal else archivo.read()
        return estado, diagnosticos, resultados

    def test_en_una_terminal_dice_cuanto_lleva(self):
        estado, diagnosticos, resultados = self.correr(True, False)
        self.assertEqual(estado, 1)
        self.assertRegex(diagnosticos, rb"\rkestrova-lote: \xc2\xabgrande\.txt\xc2\xbb: \d+ de 2048 MB \(\d+ %\)")
        # Cleared before the diagnostic, which starts on a clean line.
        self.assertRegex(diagnosticos, rb"\r +\rgrande\.txt:2: la l\xc3\xadnea es demasiado larga")
        self.assertTrue(diagnosticos.endswith(b"(m\xc3\xa1s de 65536 bytes)\r\n"), diagnosticos[-200:])
        self.assertTrue(resultados.startswith(b"P1\t"), resultados)

    def test_ni_en_un_archivo_ni_con_los_resultados_en_la_terminal(self):
        for errores_en_terminal, salida_en_terminal in ((False, False), (True, True)):
            with self.subTest(errores_en_terminal=errores_en_terminal, salida_en_terminal=salida_en_terminal):
                estado, diagnosticos, _ = self.correr(errores_en_terminal, salida_en_terminal)
                self.assertEqual(estado, 1)
                self.assertNotIn(b"MB (", diagnosticos)
                self.assertIn(b"grande.txt:2: la l\xc3\xadnea es demasiado larga", diagnosticos)


if __name__ == "__main__":
    PROGRAMA = os.path.abspath(sys.argv.pop(1))
    unittest.main()
