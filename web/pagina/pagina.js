// The page: the calculator window built from the module's layout table, its
// handlers (the keystroke filter, the results emptied on every edit, the
// checks when a box is left, "Transformar", "?" and "Salida"), and the panel
// that transforms whole files in a worker. What is checked, worded or
// computed comes from the module, the same C++ as the desktop programs; this
// script only gathers the controls' texts and writes the answers.
"use strict";

(async () => {
  const m = await KestrovaModulo();
  const llamar = (nombre, tipos, argumentos) => m.ccall(nombre, "string", tipos, argumentos);
  const disposicion = JSON.parse(llamar("kv_disposicion", [], []));
  const twips = (valor) => valor / disposicion.twipsPorPixel + "px";

  // The regional separators, from the browser's language as the desktop
  // takes them from the regional settings.
  const separadores = (() => {
    const partes = new Intl.NumberFormat(navigator.language).formatToParts(1234567.5);
    const parte = (tipo, otra) => (partes.find((p) => p.type === tipo) || { value: otra }).value;
    return { decimal: parte("decimal", "."), grupos: parte("group", ",") };
  })();

  // --- The message boxes ------------------------------------------------------

  const caja = document.getElementById("caja");
  let alCerrarCaja = null;
  // A modal box with `texto` and one OK button, which takes the focus; then
  // `despues`, once the user has closed it.
  function Mensaje(titulo, texto, informacion, despues) {
    document.getElementById("caja-titulo").textContent = titulo;
    document.getElementById("caja-texto").textContent = texto;
    document.getElementById("caja-icono").hidden = !informacion;
    alCerrarCaja = despues || null;
    caja.showModal();
    document.getElementById("caja-aceptar").focus();
  }
  // Closing the box gives the focus back at once, before any further key.
  function CerrarCaja() {
    caja.close();
    const despues = alCerrarCaja;
    alCerrarCaja = null;
    if (despues) {
      despues();
    }
  }
  document.getElementById("caja-aceptar").addEventListener("click", CerrarCaja);
  caja.addEventListener("cancel", (evento) => {
    evento.preventDefault();
    CerrarCaja();
  });
  // The focus stays in the box until it is closed.
  caja.addEventListener("keydown", (evento) => {
    if (evento.key === "Tab") {
      evento.preventDefault();
    }
  });

  // --- The window, from the layout table ------------------------------------

  document.getElementById("titulo-ventana").textContent = disposicion.titulo;
  const cliente = document.getElementById("cliente");
  cliente.style.width = twips(disposicion.ancho);
  cliente.style.height = twips(disposicion.alto);
  const controles = {};
  const elementos = {};  // the element that holds each control's place
  // The lowest tab index inside a control, frames counting what they hold:
  // the page's focus order is the order of the elements.
  const primerIndice = (control) =>
    disposicion.controles
      .filter((otro) => otro.contenedor === control.nombre)
      .reduce((menor, otro) => Math.min(menor, primerIndice(otro)), control.tabIndex < 0 ? 1e9 : control.tabIndex);
  const ordenados = [...disposicion.controles].sort((a, b) => primerIndice(a) - primerIndice(b));

  for (const control of ordenados) {
    let lugar;
    let activo;
    switch (control.tipo) {
      case "marco":
        lugar = document.createElement("div");
        lugar.className = "marco";
        if (control.texto) {
          const leyenda = document.createElement("span");
          leyenda.className = "leyenda";
          leyenda.textContent = control.texto;
          lugar.append(leyenda);
          lugar.setAttribute("role", "group");
          lugar.setAttribute("aria-label", control.texto);
        }
        break;
      case "imagen":
        lugar = document.createElement("img");
        lugar.src = "morvenza.jpg";
        lugar.alt = control.nombreAccesible;
        break;
      case "opcion": {
        lugar = document.createElement("label");
        lugar.className = "opcion";
        activo = document.createElement("input");
        activo.type = "radio";
        activo.name = "sentido";
        activo.checked = control.seleccionado;
        lugar.append(activo, control.texto);
        break;
      }
      case "rotulo":
        lugar = document.createElement("div");
        lugar.className = "rotulo";
        lugar.textContent = control.texto;
        if (control.nombreAccesible) {
          lugar.setAttribute("role", "status");
          lugar.setAttribute("aria-label", control.nombreAccesible);
        }
        break;
      case "cuadro":
        lugar = activo = document.createElement("input");
        activo.type = "text";
        activo.className = "cuadro";
        activo.maxLength = control.longitudMaxima;
        activo.autocomplete = "off";
        activo.spellcheck = false;
        activo.setAttribute("aria-label", control.nombreAccesible);
        break;
      case "boton":
        lugar = activo = document.createElement("button");
        activo.type = "button";
        activo.textContent = control.texto;
        if (control.nombreAccesible) {
          activo.setAttribute("aria-label", control.nombreAccesible);
        }
        break;
    }
    lugar.classList.add("control");
    lugar.classList.toggle("centrado", control.centrado);
    lugar.classList.toggle("automatico", control.automatico);
    lugar.classList.toggle("borde", control.borde);
    lugar.style.left = twips(control.left);
    lugar.style.top = twips(control.top);
    lugar.style.width = twips(control.width);
    lugar.style.height = twips(control.height);
    (activo || lugar).dataset.control = control.nombre;
    if (activo && activo !== lugar) {
      lugar.dataset.lugar = control.nombre;
    }
    (control.contenedor ? elementos[control.contenedor] : cliente).append(lugar);
    elementos[control.nombre] = lugar;
    controles[control.nombre] = activo || lugar;
  }
  controles.cmdInfo.classList.add("info");
  // A click on a label, a frame or the banner leaves the focus where it is.
  cliente.addEventListener("mousedown", (evento) => {
    if (!evento.target.closest("input, button, label.opcion")) {
      evento.preventDefault();
    }
  });

  const OptDatum = [0, 1, 2, 3].map((i) => controles[`OptDatum(${i})`]);
  const txtLat = [0, 1, 2].map((i) => controles[`txtLat(${i})`]);
  const txtLon = [0, 1, 2].map((i) => controles[`txtLon(${i})`]);
  const lblDatum = [controles["lblDatum(0)"], controles["lblDatum(1)"]];
  const resultados = ["lblLatitud", "lblLongitud", "lblZona", "LblNorte", "lblEste", "lblError"].map(
    (nombre) => controles[nombre]);

  // --- Direction, transform command and results -------------------------------

  function LimpiaDatos() {
    for (const rotulo of resultados) {
      rotulo.textContent = "";
    }
  }

  OptDatum.forEach((boton, Index) => {
    boton.addEventListener("change", () => {
      if (!boton.checked) {
        return;
      }
      const sentido = disposicion.sentidos[Index];
      lblDatum[0].textContent = sentido.origen;
      lblDatum[1].textContent = sentido.destino;
      LimpiaDatos();
    });
  });

  function cmdTransformar_Click() {
    if (!ComprobarCuadrosDejados()) {
      return;
    }
    LimpiaDatos();
    const indice = OptDatum.findIndex((boton) => boton.checked);
    const cuadros = [...txtLat, ...txtLon].map((cuadro) => cuadro.value).join("\n");
    const punto = JSON.parse(llamar("kv_transformar", ["number", "string", "string", "string", "string", "string"],
      [indice, lblDatum[0].textContent, lblDatum[1].textContent, cuadros, separadores.decimal, separadores.grupos]));
    if (punto.desenlace === "transformado") {
      // lblError first, then the others, as the desktop writes them.
      resultados[5].textContent = punto.textos[5];
      for (let i = 0; i < 5; ++i) {
        resultados[i].textContent = punto.textos[i];
      }
    } else if (punto.desenlace === "rechazado") {
      LimpiaDatos();
      Mensaje(disposicion.tituloAplicacion, punto.mensaje, false);
    }
  }

  // --- The input boxes ----------------------------------------------------------

  const cuadros = [...txtLat.map((c, i) => [c, true, i]), ...txtLon.map((c, i) => [c, false, i])];
  let dejados = [];          // boxes that the focus has left, whose check has yet to run
  let devolviendoFoco = false;

  for (const [cuadro, latitud, Index] of cuadros) {
    // The keystroke filter on every typed character; a pasted or dropped
    // text reaches the box unfiltered, cut to its maximum length.
    cuadro.addEventListener("beforeinput", (evento) => {
      if (evento.inputType !== "insertText" || evento.data === null) {
        return;
      }
      let admitido = "";
      for (const caracter of evento.data) {
        const codigo = m.ccall("kv_numerico", "number", ["number", "number"], [Index, caracter.charCodeAt(0)]);
        if (codigo !== 0) {
          admitido += String.fromCharCode(codigo);
        }
      }
      if (admitido === evento.data) {
        return;
      }
      evento.preventDefault();
      const seleccion = cuadro.selectionEnd - cuadro.selectionStart;
      if (admitido && cuadro.value.length - seleccion + admitido.length <= cuadro.maxLength) {
        cuadro.setRangeText(admitido, cuadro.selectionStart, cuadro.selectionEnd, "end");
        LimpiaDatos();
      }
    });
    cuadro.addEventListener("input", LimpiaDatos);
    cuadro.addEventListener("focusout", (evento) => {
      // The focus going into a message box, or the page losing it to
      // another window, has not moved on inside the window: no check. Nor
      // when the program gives a refused box the focus back.
      if (devolviendoFoco || caja.open || caja.contains(evento.relatedTarget)) {
        return;
      }
      if (dejados[dejados.length - 1] !== cuadro) {
        dejados.push(cuadro);
      }
      setTimeout(() => {
        if (!document.hasFocus() && evento.relatedTarget === null) {
          dejados = dejados.filter((otro) => otro !== cuadro);
          return;
        }
        ComprobarCuadrosDejados();
      }, 0);
    });
  }

  // Runs the checks of the boxes that the focus has left, oldest first; false
  // when one refused its value and has the focus back.
  function ComprobarCuadrosDejados() {
    while (dejados.length > 0) {
      const cuadro = dejados.shift();
      const [, latitud, Index] = cuadros.find(([otro]) => otro === cuadro);
      if (!ComprobarCampo(cuadro, latitud, Index)) {
        dejados = [];
        return false;
      }
    }
    return true;
  }

  function ComprobarCampo(cuadro, latitud, Index) {
    const comprobacion = JSON.parse(llamar("kv_comprobar", ["number", "number", "string"],
                                           [latitud ? 1 : 0, Index, cuadro.value]));
    // A seconds box shows its value's text form, before the test.
    if (comprobacion.texto !== cuadro.value) {
      cuadro.value = comprobacion.texto;
      LimpiaDatos();
    }
    if (!comprobacion.aceptado) {
      Mensaje(disposicion.tituloAplicacion, comprobacion.mensaje, false, () => {
        devolviendoFoco = true;
        cuadro.focus();
        devolviendoFoco = false;
      });
    }
    return comprobacion.aceptado;
  }

  // A key or a click that follows a box left comes after its check.
  cliente.addEventListener("keydown", (evento) => {
    if (dejados.length > 0 && !ComprobarCuadrosDejados()) {
      evento.preventDefault();
    }
  }, true);

  // --- Commands -------------------------------------------------------------------

  controles.cmdTransformar.addEventListener("click", cmdTransformar_Click);
  controles.cmdInfo.addEventListener("click", () => {
    if (ComprobarCuadrosDejados()) {
      Mensaje(disposicion.tituloAcerca, disposicion.lineasAcerca.join("\r\n"), true);
    }
  });
  controles.cmdSalida.addEventListener("click", () => {
    if (!ComprobarCuadrosDejados()) {
      return;
    }
    // A page that the user opened cannot close itself: the window is gone.
    window.close();
    document.getElementById("ventana").hidden = true;
    document.getElementById("cerrada").hidden = false;
  });

  // Where the page is narrower than the window (a phone), the window is
  // scaled down to its width as a whole, its layout kept; the user can zoom.
  const ventana = document.getElementById("ventana");
  const anchoVentana = ventana.getBoundingClientRect().width;
  function AjustarVentana() {
    const margen = parseFloat(getComputedStyle(document.body).paddingLeft) +
                   parseFloat(getComputedStyle(document.body).paddingRight);
    const escala = Math.min(1, (document.documentElement.clientWidth - margen) / anchoVentana);
    ventana.style.zoom = escala < 1 ? String(escala) : "";
  }
  AjustarVentana();
  window.addEventListener("resize", AjustarVentana);

  document.getElementById("ventana").removeAttribute("aria-busy");
  OptDatum[0].focus();
  performance.mark("kestrova-ventana-lista");

  // --- Whole files -------------------------------------------------------------------

  const opcion = (nombre) => document.querySelector(`[data-opcion="${nombre}"]`);
  for (const sentido of disposicion.sentidos) {
    const elegible = document.createElement("option");
    elegible.value = sentido.nombre;
    elegible.textContent = sentido.rotulo;
    opcion("sentido").append(elegible);
  }
  const elegirArchivo = document.getElementById("archivo");
  const botonArchivo = document.getElementById("transformar-archivo");
  const cancelar = document.getElementById("cancelar");
  const progreso = document.getElementById("progreso");
  const avance = document.getElementById("avance");
  const estado = document.getElementById("estado");
  const descarga = document.getElementById("descarga");
  const descargaDiagnosticos = document.getElementById("descarga-diagnosticos");
  const diagnosticos = document.getElementById("diagnosticos");
  let archivo = null;
  let trabajador = null;
  // A worker started ahead, its module compiled by the time a file comes.
  const NuevoTrabajador = () => new Worker(URL.createObjectURL(new Blob(
    [kFuenteKestrova, "\n(", TrabajoArchivos.toString(), ")();\n"], { type: "text/javascript" })));
  let preparado = NuevoTrabajador();

  // The options of kestrova-lote's command line that the panel gives.
  function Argumentos() {
    const argumentos = [];
    const valor = (nombre) => opcion(nombre).value;
    for (const nombre of ["entrada", "orden", "huso", "huso-entrada", "separador", "columnas", "codificacion"]) {
      if (valor(nombre) !== "" && !(nombre === "entrada" && valor(nombre) === "gms")) {
        argumentos.push("--" + nombre, valor(nombre));
      }
    }
    for (const nombre of ["cabecera", "coma-decimal", "csv", "bom"]) {
      if (opcion(nombre).checked) {
        argumentos.push("--" + nombre);
      }
    }
    argumentos.push(valor("sentido"));
    return argumentos;
  }

  function Terminar() {
    if (trabajador) {
      trabajador.terminate();
      trabajador = null;
    }
    cancelar.hidden = true;
    progreso.hidden = true;
    botonArchivo.disabled = archivo === null;
  }

  // The files of the last result in the page's private folder on the disk,
  // where the browser lends one: removed when the next run starts or the
  // page goes; those that a closed page left are removed a day later.
  let enDisco = [];
  function QuitarDelDisco(nombres) {
    if (nombres.length > 0) {
      navigator.storage.getDirectory().then((carpeta) => {
        for (const nombre of nombres) {
          carpeta.removeEntry(nombre).catch(() => {});
        }
      }).catch(() => {});
    }
  }
  window.addEventListener("pagehide", () => QuitarDelDisco(enDisco));
  if (navigator.storage && navigator.storage.getDirectory) {
    navigator.storage.getDirectory().then(async (carpeta) => {
      for await (const [nombre, entrada] of carpeta.entries()) {
        if (/^(resultado|avisos)-/.test(nombre) && entrada.kind === "file" &&
            Date.now() - (await entrada.getFile()).lastModified > 24 * 3600 * 1000) {
          carpeta.removeEntry(nombre).catch(() => {});
        }
      }
    }).catch(() => {});
  }

  // The links' former blobs were let go when the run started.
  function Ofrecer(enlace, blob, nombre) {
    enlace.href = URL.createObjectURL(blob);
    enlace.download = nombre;
    enlace.hidden = false;
  }

  function TransformarArchivo() {
    if (archivo === null) {
      return;
    }
    Terminar();
    descarga.hidden = true;
    descargaDiagnosticos.hidden = true;
    for (const enlace of [descarga, descargaDiagnosticos]) {
      if (enlace.href) {
        URL.revokeObjectURL(enlace.href);
        enlace.removeAttribute("href");
      }
    }
    QuitarDelDisco(enDisco);
    enDisco = [];
    diagnosticos.hidden = true;
    const argumentos = Argumentos();
    trabajador = preparado;
    preparado = NuevoTrabajador();
    botonArchivo.disabled = true;
    cancelar.hidden = false;
    progreso.hidden = false;
    progreso.value = 0;
    avance.textContent = "0 %";
    estado.textContent = `Transformando ${archivo.name}…`;
    const inicio = performance.mark("kestrova-archivo-inicio").startTime;
    trabajador.onmessage = ({ data }) => {
      if (data.tipo === "disco") {
        enDisco = data.nombres;
        return;
      }
      if (data.tipo === "avance") {
        progreso.value = data.total > 0 ? data.leidos / data.total : 1;
        avance.textContent = Math.floor(100 * progreso.value) + " %";
        return;
      }
      performance.measure("kestrova-archivo", "kestrova-archivo-inicio");
      Terminar();
      avance.textContent = "";
      if (data.tipo === "error") {
        // A refused command line is an end too.
        estado.textContent = "kestrova-lote: " + data.mensaje;
        document.documentElement.dataset.archivo = "listo";
        return;
      }
      const segundos = ((performance.now() - inicio) / 1000).toFixed(1);
      // kestrova-lote's exit status and the counts, in words; its notes (an
      // encoding taken for the file, an empty file) go below.
      const cifra = (n) => new Intl.NumberFormat(navigator.language).format(n);
      const puntos = (n) => `${cifra(n)} ${n === 1 ? "punto" : "puntos"}`;
      const estados = [
        data.transformados > 0 ? `todos los puntos se transformaron (${puntos(data.transformados)})`
                               : "no hay puntos que transformar",
        `algunas líneas se rechazaron: ${cifra(data.rechazados)} de ${puntos(data.transformados + data.rechazados)}`,
        "el archivo no se pudo leer entero"];
      const abajo = data.lineasDiagnostico > 0 ? " (ver abajo)" : "";
      estado.textContent = `${archivo.name}: ${estados[data.estado] || ""}${abajo}; ${segundos} s.`;
      const base = archivo.name.replace(/\.[^.]*$/, "") || archivo.name;
      Ofrecer(descarga, data.salida, `${base}-${opcion("sentido").value}.${opcion("csv").checked ? "csv" : "txt"}`);
      if (data.lineasDiagnostico > 0) {
        diagnosticos.textContent = data.mostrados +
          (data.lineasDiagnostico > 1000 ? `… y ${data.lineasDiagnostico - 1000} avisos más\n` : "");
        diagnosticos.hidden = false;
        Ofrecer(descargaDiagnosticos, data.diagnosticos, `${base}-avisos.txt`);
      }
      document.documentElement.dataset.archivo = "listo";
    };
    trabajador.onerror = (error) => {
      Terminar();
      estado.textContent = "No se pudo transformar el archivo: " + (error.message || "error del navegador");
      document.documentElement.dataset.archivo = "listo";
    };
    delete document.documentElement.dataset.archivo;
    trabajador.postMessage({ archivo, argumentos, decimal: separadores.decimal, grupos: separadores.grupos });
  }

  function Elegir(elegido) {
    archivo = elegido || null;
    botonArchivo.disabled = archivo === null;
    TransformarArchivo();
  }
  elegirArchivo.addEventListener("change", () => Elegir(elegirArchivo.files[0]));
  botonArchivo.addEventListener("click", TransformarArchivo);
  cancelar.addEventListener("click", () => {
    Terminar();
    // Once the stopped worker has let go of them.
    const nombres = enDisco;
    enDisco = [];
    setTimeout(() => QuitarDelDisco(nombres), 1000);
    avance.textContent = "";
    estado.textContent = "Cancelado: no se escribió ningún resultado.";
    document.documentElement.dataset.archivo = "cancelado";
  });
  const zona = document.getElementById("zona");
  zona.addEventListener("dragover", (evento) => {
    evento.preventDefault();
    zona.classList.add("encima");
  });
  zona.addEventListener("dragleave", () => zona.classList.remove("encima"));
  zona.addEventListener("drop", (evento) => {
    evento.preventDefault();
    zona.classList.remove("encima");
    Elegir(evento.dataTransfer.files[0]);
  });
  document.documentElement.dataset.lista = "si";
})();
