// The NTv2 grid named first on the command line applied by proj4js (npm
// proj4, installed in the directory named second) to each "longitude latitude" line of the standard input, signed
// degrees: one line out for each, the shifted "longitude latitude" at full
// precision, "rechazado" where proj4js finds no sub-grid for the point, or
// "excepcion" where it throws (it reads past a sub-grid's last row).
// proj4js takes the grid's output for WGS 84: with WGS 84 as the target no
// change of ellipsoid follows the shift.
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';

const proj4 = createRequire(path.join(path.resolve(process.argv[3]), 'instalado.js'))('proj4');

// proj4js tells its failures with console.log: to the standard error.
console.log = (...texto) => process.stderr.write(texto.join(' ') + '\n');

const datos = fs.readFileSync(process.argv[2]);
proj4.nadgrid('rejilla', datos.buffer.slice(datos.byteOffset, datos.byteOffset + datos.byteLength));
const cambio = proj4('+proj=longlat +ellps=intl +nadgrids=rejilla +no_defs', 'WGS84');

const salida = [];
for (const linea of fs.readFileSync(0, 'utf8').split('\n')) {
  if (linea.trim() === '') {
    continue;
  }
  const [longitud, latitud] = linea.trim().split(/\s+/).map(Number);
  try {
    const r = cambio.forward([longitud, latitud]);
    if (!r || !Number.isFinite(r[0]) || !Number.isFinite(r[1])) {
      salida.push('rechazado');
    } else {
      salida.push(r[0].toPrecision(17) + ' ' + r[1].toPrecision(17));
    }
  } catch (error) {
    salida.push('excepcion');
  }
}
process.stdout.write(salida.join('\n') + '\n');
