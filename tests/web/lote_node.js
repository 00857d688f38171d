// kestrova-lote's work through the WebAssembly module, under Node, for the
// comparison with the native program and for the benchmark:
//   node lote_node.js MODULO DECIMAL GRUPOS ARCHIVO [OPCIONES...] SENTIDO
// writes the output to standard output and the diagnostics to standard
// error, as kestrova-lote does with the same file and options, and ends with
// its exit status.
"use strict";
const fs = require("fs");
const [modulo, decimal, grupos, archivo, ...argumentos] = process.argv.slice(2);
const KestrovaModulo = require(modulo);

KestrovaModulo().then((m) => {
  const descriptor = fs.openSync(archivo, "r");
  m.leerFuente = (destino, capacidad) => fs.readSync(descriptor, m.HEAPU8, destino, capacidad, null);
  m.escribirSalida = (canal, datos, cuantos) => fs.writeSync(canal, m.HEAPU8, datos, cuantos);
  const inicio = JSON.parse(
    m.ccall("kv_lote_iniciar", "string", ["string", "string", "string"], [argumentos.join("\n"), decimal, grupos]));
  if (!inicio.bien) {
    fs.writeSync(2, "kestrova-lote: " + inicio.mensaje + "\n");
    process.exit(2);
  }
  m.ccall("kv_lote_procesar", null, ["string"], [archivo]);
  process.exitCode = JSON.parse(m.ccall("kv_lote_terminar", "string", [], [])).estado;
});
