// The worker that transforms a whole file, as kestrova-lote does: the page
// starts it from a blob of the module's source and this function's, so that
// it runs from a folder on the disk as from a server. It reads the file in
// slices (FileReaderSync), hands them to the module's line pipeline, and
// sends back the progress, then the output and the diagnostics as blobs (or
// files of the page's private folder on the disk).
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
      descartar() {},
      blob() {
        blobs.push(new Blob([parte.subarray(0, usado)]));
        usado = 0;
        return new Blob(blobs, { type: "text/plain;charset=utf-8" });
      },
    };
  }

  // Where the browser lends the page a private folder on the disk (a page
  // served over http or https; not one opened from the disk), an output is
  // written there as it comes and offered from that file: none of it stays
  // in memory. Null where there is none. Should the disk refuse a write (it
  // is full), what it holds goes into parts and the rest after it.
  async function EnDisco(prefijo) {
    let carpeta, nombre, manejador, acceso;
    try {
      carpeta = await navigator.storage.getDirectory();
      nombre = `${prefijo}-${crypto.randomUUID()}.txt`;
      manejador = await carpeta.getFileHandle(nombre, { create: true });
      acceso = await manejador.createSyncAccessHandle();
    } catch (error) {
      return null;
    }
    let escritos = 0;
    let partes = null;
    return {
      nombre,
      agregar(bytes) {
        if (partes === null) {
          try {
            const cuantos = acceso.write(bytes, { at: escritos });
            escritos += cuantos;
            if (cuantos === bytes.length) {
              return;
            }
            bytes = bytes.subarray(cuantos);
          } catch (error) {
            // Nothing of this write is on the disk.
          }
          partes = Partes();
          const trozo = new Uint8Array(kParte);
          for (let en = 0; en < escritos;) {
            const leidos = acceso.read(trozo.subarray(0, Math.min(kParte, escritos - en)), { at: en });
            if (leidos === 0) {
              break;
            }
            partes.agregar(trozo.subarray(0, leidos));
            en += leidos;
          }
          acceso.close();
          carpeta.removeEntry(nombre).catch(() => {});
          this.nombre = null;
        }
        partes.agregar(bytes);
      },
      descartar() {
        if (partes === null) {
          acceso.close();
          carpeta.removeEntry(nombre).catch(() => {});
        }
      },
      async blob() {
        if (partes !== null) {
          return partes.blob();
        }
        acceso.flush();
        acceso.close();
        return manejador.getFile();
      },
    };
  }

  // A fault of the browser's during the run (a read or a write it refuses
  // after the start) reaches the page as the worker's error, which ends the
  // run there as every other end does.
  self.onmessage = (evento) => Trabajar(evento.data).catch((error) => setTimeout(() => {
    throw error;
  }));

  async function Trabajar(datos) {
    const { archivo, argumentos, decimal, grupos } = datos;
    const m = await listo;
    const lector = new FileReaderSync();
    let posicion = 0;       // of the file, read so far
    let reserva = new Uint8Array(0);  // read and not yet handed to the module
    let ultimoAvance = 0;
    const salida = (await EnDisco("resultado")) || Partes();
    const diagnosticos = (await EnDisco("avisos")) || Partes();
    self.postMessage({ tipo: "disco", nombres: [salida.nombre, diagnosticos.nombre].filter(Boolean) });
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
      salida.descartar();
      diagnosticos.descartar();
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
      salida: await salida.blob(),
      diagnosticos: await diagnosticos.blob(),
      mostrados,
      lineasDiagnostico,
    });
  }
}
