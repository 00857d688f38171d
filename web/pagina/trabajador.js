// The worker that transforms a whole file, as kestrova-lote does: the page
// starts it from a blob of the module's source and this function's, so that
// it runs from a folder on the disk as from a server. It reads the file in
// slices (FileReaderSync), hands them to the module's line pipeline, and
// sends back the progress, then the output and the diagnostics as blobs.
"use strict";

function TrabajoArchivos() {
  const kTrozo = 4 << 20;  // bytes read from the file at a time
  const kParte = 8 << 20;  // bytes of the output gathered before they become a blob
  const kLineasMostradas = 1000;
  const kIntervaloAvance = 100;  // milliseconds between two progress messages
  const listo = KestrovaModulo();

  // The bytes of an output gathered into one part of kParte bytes, which
  // becomes a blob whenever it fills: the worker holds one part however
  // large the output, the browser the blobs (which it keeps on the disk when
  // they are many).
  function Partes() {
    const blobs = [];
    const parte = new Uint8Array(kParte);
    let usado = 0;
    return {
      agregar(bytes) {
        while (bytes.length > 0) {
          const cuantos = Math.min(bytes.length, kParte - usado);
          parte.set(bytes.subarray(0, cuantos), usado);
          usado += cuantos;
          bytes = bytes.subarray(cuantos);
          if (usado === kParte) {
            blobs.push(new Blob([parte]));  // a copy: the part is written again
            usado = 0;
          }
        }
      },
      blob() {
        blobs.push(new Blob([parte.subarray(0, usado)]));
        usado = 0;
        return new Blob(blobs, { type: "text/plain;charset=utf-8" });
      },
    };
  }

  self.onmessage = async (evento) => {
    const { archivo, argumentos, decimal, grupos } = evento.data;
    const m = await listo;
    const lector = new FileReaderSync();
    let posicion = 0;       // of the file, read so far
    let reserva = new Uint8Array(0);  // read and not yet handed to the module
    let ultimoAvance = 0;
    const salida = Partes();
    const diagnosticos = Partes();
    let mostrados = "";
    let lineasDiagnostico = 0;
    const decodificador = new TextDecoder();

    m.leerFuente = (destino, capacidad) => {
      if (reserva.length === 0) {
        if (posicion >= archivo.size) {
          return 0;
        }
        try {
          reserva = new Uint8Array(lector.readAsArrayBuffer(archivo.slice(posicion, posicion + kTrozo)));
        } catch (error) {
          return -1;
        }
        posicion += reserva.length;
        const ahora = Date.now();
        if (ahora - ultimoAvance >= kIntervaloAvance) {
          ultimoAvance = ahora;
          self.postMessage({ tipo: "avance", leidos: posicion, total: archivo.size });
        }
      }
      const bytes = reserva.subarray(0, capacidad);
      m.HEAPU8.set(bytes, destino);
      reserva = reserva.subarray(bytes.length);
      return bytes.length;
    };
    m.escribirSalida = (canal, datos, cuantos) => {
      const bytes = m.HEAPU8.subarray(datos, datos + cuantos);
      if (canal === 1) {
        salida.agregar(bytes);
        return;
      }
      diagnosticos.agregar(bytes);
      // The first lines are shown on the page; all of them can be downloaded.
      // The writes end at line ends.
      for (let fin = bytes.indexOf(10), inicio = 0; fin !== -1; inicio = fin + 1, fin = bytes.indexOf(10, inicio)) {
        if (lineasDiagnostico++ < kLineasMostradas) {
          mostrados += decodificador.decode(bytes.subarray(inicio, fin + 1));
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
    const { estado, transformados, rechazados } = JSON.parse(m.ccall("kv_lote_terminar", "string", [], []));
    self.postMessage({
      tipo: "fin",
      estado,
      transformados,
      rechazados,
      salida: salida.blob(),
      diagnosticos: diagnosticos.blob(),
      mostrados,
      lineasDiagnostico,
    });
  };
}
