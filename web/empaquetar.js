// Writes the module as a script that defines KestrovaModulo and keeps its own
// source in kFuenteKestrova, for the worker that the page starts from a blob.
const fs = require("fs");
const [entrada, salida] = process.argv.slice(2);
const fuente = fs.readFileSync(entrada, "utf8");
fs.writeFileSync(salida, "var kFuenteKestrova = " + JSON.stringify(fuente) + ";\n(0, eval)(kFuenteKestrova);\n");
