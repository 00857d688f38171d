// The worker that transforms a whole file, as kestrova-lote does: the page
// starts it from a blob of the module's source and this function's, so that
// it runs from a folder on the disk as from a server. It reads the file in
// slices (FileReaderSync), hands them to the module's line pipeline, and
// sends back the progress, then the output and the diagnostics as blobs.
"use strict";

function TrabajoArchivos() {
  const kTrozo = 1 << 20;
  const kLineasMostradas = 1000;
  const kIntervaloAvance = 100;  // milliseconds between two progress messages
  const listo = KestrovaModulo();

  self.onmessage = async (evento) => {
    const { archivo, argumentos, decimal, grupos } = evento.data;
    const m = await listo;
    const lector = new FileReaderSync();
    let posicion = 0;
    let ultimoAvance = 0;
    const salida = [];
    const diagnosticos = [];
    let mostrados = "";
    let lineasMostradas = 0;
    let lineasDiagnostico = 0;
    const decodificador = new TextDecoder();

    m.leerFuente = (destino, capacidad) => {
      if (posicion >= archivo.size) {
        return 0;
      }
      let bytes;
      try {
        bytes = new Uint8Array(lector.readAsArrayBuffer(archivo.slice(posicion, posicion + Math.min(capacidad, kTrozo))));
      } catch (error) {
        return -1;
      }
      m.HEAPU8.set(bytes, destino);
      posicion += bytes.length;
      const ahora = Date.now();
      if (ahora - ultimoAvance >= kIntervaloAvance) {
        ultimoAvance = ahora;
        self.postMessage({ tipo: "avance", leidos: posicion, total: archivo.size });
      }
      return bytes.length;
    };
    m.escribirSalida = (canal, datos, cuantos) => {
      const bytes = m.HEAPU8.slice(datos, datos + cuantos);
      if (canal === 1) {
        salida.push(bytes);
        return;
      }
      diagnosticos.push(bytes);
      // The first lines are shown on the page; all of them can be downloaded.
      const texto = decodificador.decode(bytes, { stream: true });
      for (const linea of texto.split("\n")) {
        if (linea === "") {
          continue;
        }
        ++lineasDiagnostico;
        if (lineasMostradas < kLineasMostradas) {
          mostrados += linea + "\n";
          ++lineasMostradas;
        }
      }
    };

    const inicio = JSON.parse(m.ccall("kv_lote_iniciar", "string", ["string", "string", "string"],
                                      [argumentos.join("\n"), decimal, grupos]));
    if (!inicio.bien) {
      self.postMessage({ tipo: "error", mensaje: inicio.mensaje });
      return;
    }
    m.ccall("kv_lote_procesar", null, ["string"], [archivo.name]);
    const estado = m.ccall("kv_lote_terminar", "number", [], []);
    self.postMessage({
      tipo: "fin",
      estado,
      salida: new Blob(salida, { type: "text/plain;charset=utf-8" }),
      diagnosticos: new Blob(diagnosticos, { type: "text/plain;charset=utf-8" }),
      mostrados,
      lineasDiagnostico,
    });
  };
}
