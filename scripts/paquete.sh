#!/usr/bin/env bash
# Makes the Debian package of Kestrova and checks it as a user meets it:
#   - a Release build in build-paquete/ with Debian's build and hardening
#     flags, and `cpack -G DEB`, which packs whatever `cmake --install`
#     installs (the package is left in build-paquete/paquetes/);
#   - what it holds: the programs, the desktop entry, the AppStream
#     description, the icons, the copyright file and the changelog; every
#     command in /usr/bin with a manual page that renders without a warning
#     and, when made from the command's --help, carries all of it;
#   - lintian (no error; its warnings are shown), desktop-file-validate on the
#     desktop entry and appstreamcli on the AppStream description;
#   - apt-get installs it (so that its dependencies resolve), and the programs
#     run from their installed paths: the batch tool's version and a point
#     through it, and the window, under a virtual X server when there is no
#     display, until it shows and until it closes on the window manager's
#     close request;
#   - the package is removed again, unless it was installed before the run.
# Ends with the line "paquete: N passed, M failed"; exits 1 when any failed.
set -euo pipefail
raiz="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$raiz/scripts/dependencias.sh"
kestrova_instalar paquete

directorio="$raiz/build-paquete"
aprobadas=0
fallidas=0

# Runs one check (a function that returns non-zero on failure; errexit does
# not apply inside it) and counts it.
comprobar() {
  local titulo="$1"
  shift
  if "$@"; then
    echo "ok    $titulo"
    aprobadas=$((aprobadas + 1))
  else
    echo "FALLA $titulo"
    fallidas=$((fallidas + 1))
  fi
}

cerrar() {
  echo "paquete: $aprobadas passed, $fallidas failed"
  [ "$fallidas" -eq 0 ] && exit 0
  exit 1
}

construir() {
  cd "$raiz" || return 1
  # Debian's flags (the file-prefix map of this directory, the stack
  # protector, fortified calls, a read-only relocation table bound at start);
  # the build type's optimization comes after them and wins.
  export DEB_BUILD_MAINT_OPTIONS=hardening=+all
  local compilador enlazador
  compilador="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
  enlazador="$(dpkg-buildflags --get LDFLAGS)"
  cmake -S "$raiz" -B "$directorio" -DCMAKE_BUILD_TYPE=Release -DKESTROVA_WERROR=ON -DKESTROVA_GUI=ON \
    -DKESTROVA_MANUALES=ON -DBUILD_TESTING=OFF -DCMAKE_INSTALL_PREFIX=/usr \
    -DCMAKE_CXX_FLAGS="$compilador" -DCMAKE_EXE_LINKER_FLAGS="$enlazador" \
    -DCMAKE_SHARED_LINKER_FLAGS="$enlazador" -DCMAKE_MODULE_LINKER_FLAGS="$enlazador" >/dev/null || return 1
  cmake --build "$directorio" -j"$(nproc)" || return 1
  rm -rf "$directorio/paquetes"
  (cd "$directorio" && cpack -G DEB -B "$directorio/paquetes") || return 1
  local paquetes=("$directorio"/paquetes/*.deb)
  [ ${#paquetes[@]} -eq 1 ] && [ -f "${paquetes[0]}" ] || { echo "cpack no dejó un único .deb" >&2; return 1; }
  deb="${paquetes[0]}"
}

inicio=$SECONDS
if ! construir; then
  fallidas=$((fallidas + 1))
  echo "FALLA construcción del paquete"
  cerrar
fi
echo "ok    construcción del paquete: ${deb#"$raiz"/} en $((SECONDS - inicio)) s"
aprobadas=$((aprobadas + 1))

nombre="$(dpkg-deb -f "$deb" Package)"
version="$(dpkg-deb -f "$deb" Version)"
contenido="$(mktemp -d)"
trap 'rm -rf "$contenido"' EXIT
dpkg-deb -x "$deb" "$contenido/raiz"
dpkg-deb -I "$deb"
dpkg -c "$deb"

# Every command has its manual page, and the page renders without a warning.
comprobar_manuales() {
  local programa pagina avisos resultado=0
  for programa in "$contenido"/raiz/usr/bin/*; do
    pagina="$contenido/raiz/usr/share/man/man1/$(basename "$programa").1.gz"
    if [ ! -f "$pagina" ]; then
      echo "  $(basename "$programa") no tiene página de manual" >&2
      resultado=1
      continue
    fi
    avisos="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$pagina" 2>&1 >/dev/null)"
    if [ -n "$avisos" ]; then
      echo "  $(basename "$programa").1: $avisos" >&2
      resultado=1
    fi
  done
  return $resultado
}

# A page made from a command's --help carries all of it: every word of the
# help, in its order, is in the rendered page (the headings may change case).
comprobar_ayudas() {
  local programa pagina resultado=0
  for programa in "$contenido"/raiz/usr/bin/*; do
    pagina="$contenido/raiz/usr/share/man/man1/$(basename "$programa").1.gz"
    [ -f "$pagina" ] && zgrep -q '^\.\\" Made from the output of' "$pagina" || continue
    /usr/bin/python3 - <(LC_ALL=C.UTF-8 "$programa" --help) \
        <(LC_ALL=C.UTF-8 MANWIDTH=10000 MANROFFOPT=-rHY=0 man -E UTF-8 -l "$pagina" 2>/dev/null) \
        "$(basename "$programa")" <<'PYTHON' || resultado=1
import sys
def Palabras(ruta):
    with open(ruta, encoding="utf-8") as archivo:
        return [palabra.rstrip(":").casefold() for palabra in archivo.read().split()]
ayuda = [palabra for palabra in Palabras(sys.argv[1]) if palabra != "uso"]
pagina = iter(Palabras(sys.argv[2]))
for numero, palabra in enumerate(ayuda):
    if not any(palabra == otra for otra in pagina):
        sys.exit("  %s: la página pierde la ayuda desde la palabra %d, «%s»" % (sys.argv[3], numero + 1, palabra))
print("  %s: las %d palabras de su --help están en su página" % (sys.argv[3], len(ayuda)))
PYTHON
  done
  return $resultado
}

comprobar_contenido() {
  local archivo resultado=0
  for archivo in usr/bin/kestrova usr/bin/kestrova-lote usr/bin/kestrova-capa \
      usr/bin/kestrova-rejilla usr/share/proj/kestrova_{sirgas_psad56,sirgas_sad69,psad56_sirgas,sad69_sirgas}.tif \
      "usr/share/doc/$nombre/copyright" "usr/share/doc/$nombre/changelog.gz" \
      usr/share/applications/org.example.Kestrova.desktop usr/share/metainfo/org.example.Kestrova.metainfo.xml \
      usr/share/icons/hicolor/{32x32,48x48,128x128}/apps/kestrova.png \
      usr/share/kestrova/web/{index.html,modulo.js,pagina.js}; do
    if [ ! -f "$contenido/raiz/$archivo" ]; then
      echo "  falta /$archivo" >&2
      resultado=1
    fi
  done
  return $resultado
}

comprobar_lintian() {
  # Errors fail; warnings, and the notes of --info, are shown.
  local salida estado
  salida="$(lintian --info --fail-on error "$deb" 2>&1)"
  estado=$?
  printf '%s\n' "$salida" | grep -v -e '^running with root privileges' -e '^$' || true
  return $estado
}

comprobar_escritorio() {
  local entrada resultado=0
  for entrada in "$contenido"/raiz/usr/share/applications/*.desktop; do
    desktop-file-validate "$entrada" || resultado=1
  done
  return $resultado
}

comprobar_appstream() {
  local descripcion resultado=0
  for descripcion in "$contenido"/raiz/usr/share/metainfo/*.metainfo.xml; do
    appstreamcli validate --no-net "$descripcion" || resultado=1
  done
  return $resultado
}

comprobar "contenido del paquete $nombre $version" comprobar_contenido
comprobar "una página de manual por orden" comprobar_manuales
comprobar "las páginas hechas de --help la llevan entera" comprobar_ayudas
comprobar "lintian sin errores" comprobar_lintian
comprobar "entrada de escritorio (desktop-file-validate)" comprobar_escritorio
comprobar "descripción AppStream (appstreamcli validate)" comprobar_appstream

instalado_antes=0
dpkg-query -W -f='${Status}' "$nombre" 2>/dev/null | grep -q 'install ok installed' && instalado_antes=1

instalar() {
  # From a directory that apt's own user can read.
  cp "$deb" "$contenido/" && chmod a+rx "$contenido" && chmod a+r "$contenido/$(basename "$deb")" || return 1
  kestrova_apt_get install -y -qq -o Dpkg::Use-Pty=0 --no-install-recommends "$contenido/$(basename "$deb")" ||
    return 1
  [ "$(dpkg-query -W -f='${Version}' "$nombre")" = "$version" ]
}

comprobar_version() {
  local salida
  salida="$(/usr/bin/kestrova-lote --version)" || return 1
  echo "  $salida"
  [ "$salida" = "kestrova-lote (Kestrova) $version" ]
}

comprobar_capa() {
  local directorio salida
  directorio="$(mktemp -d)"
  printf 'WKT,nombre\n"POINT (-70.666667 -33.45)",Santiago\n' > "$directorio/puntos.csv"
  /usr/bin/kestrova-capa --crs-origen EPSG:4248 --formato GeoJSON psad56-sirgas "$directorio/puntos.csv" \
      "$directorio/puntos.geojson" || { rm -rf "$directorio"; return 1; }
  salida="$(cat "$directorio/puntos.geojson")"
  rm -rf "$directorio"
  echo "  $(echo "$salida" | grep -o '"coordinates": \[[^]]*\]')"
  echo "$salida" | grep -q '"kv_bandas": "2"'
}

# The installed grid, found by PROJ by its name in its own data directory,
# through the pipeline that the installed tool prints.
comprobar_rejilla() {
  local obtenida
  obtenida="$(echo '-70.666667 -33.45 0 0' | cct -d 9 $(/usr/bin/kestrova-rejilla --tubo psad56-sirgas))" || return 1
  echo "  $obtenida"
  echo "$obtenida" | grep -q -- '-70.668785.*-33.453851'
}

comprobar_punto() {
  local esperada obtenida
  esperada="$(printf "V1\t33° 26' 46.14\t70° 39' 52.37\t19\t6,297,955.\t345,277.\t +/-  5.0 m.")"
  obtenida="$(printf 'V1 33 27 0 70 40 0\n' | LC_ALL=C /usr/bin/kestrova-lote sirgas-psad56)" || return 1
  echo "  $obtenida"
  [ "$obtenida" = "$esperada" ]
}

# The QGIS plugin from the installed paths alone, in a QGIS profile of its
# own, through qgis_process.bin (the qgis_process script passes an option
# that QGIS 3.22 rejects) with Debian's python3 first on PATH.
comprobar_qgis() {
  [ -x /usr/bin/qgis_process.bin ] || { echo "  sin QGIS: no se comprueba"; return 0; }
  local directorio estado
  directorio="$(mktemp -d)"
  local entorno=(env -u PYTHONPATH -u QGIS_PLUGINPATH PATH="/usr/bin:$PATH" QT_QPA_PLATFORM=offscreen
                 QGIS_CUSTOM_CONFIG_PATH="$directorio/perfil" XDG_RUNTIME_DIR="$directorio")
  "${entorno[@]}" /usr/bin/qgis_process.bin plugins enable kestrova_qgis >"$directorio/registro.txt" 2>&1 &&
    "${entorno[@]}" /usr/bin/qgis_process.bin run kestrova:bandas -- SENTIDO=2 OUTPUT="$directorio/bandas.gpkg" \
      >>"$directorio/registro.txt" 2>&1 &&
    ogrinfo -so "$directorio/bandas.gpkg" bandas | grep -q "Feature Count: 4"
  estado=$?
  [ "$estado" -eq 0 ] && echo "  kestrova:bandas: 4 límites" || cat "$directorio/registro.txt" >&2
  rm -rf "$directorio"
  return "$estado"
}

# The window of the process, by its title and by the process that owns it.
ventana_de() {
  wmctrl -lp 2>/dev/null | awk -v pid="$1" '$3 == pid && $5 == "Morvenza" && NF == 5 { print $1; exit }'
}

comprobar_ventana() (
  # The X server lives as long as this subshell, whose EXIT trap stops it;
  # the script's own trap (the temporary directory) stays out of it.
  trap - EXIT
  source "$raiz/scripts/servidor-x.sh"
  kestrova_servidor_x || return 1
  local registro="$contenido/ventana.txt" proceso ventana="" intento estado
  /usr/bin/kestrova >"$registro" 2>&1 &
  proceso=$!
  for intento in $(seq 1 150); do
    ventana="$(ventana_de "$proceso")"
    [ -n "$ventana" ] && break
    kill -0 "$proceso" 2>/dev/null || break
    sleep 0.2
  done
  if [ -z "$ventana" ]; then
    echo "  la ventana «Morvenza» no apareció en 30 s" >&2
    cat "$registro" >&2
    kill "$proceso" 2>/dev/null
    wait "$proceso" 2>/dev/null
    return 1
  fi
  echo "  ventana «Morvenza» $ventana del proceso $proceso"
  # The close request of the window manager, as the title bar's close button.
  wmctrl -i -c "$ventana" || return 1
  for intento in $(seq 1 100); do
    kill -0 "$proceso" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$proceso" 2>/dev/null; then
    echo "  el programa sigue abierto 10 s después de cerrar su ventana" >&2
    kill "$proceso" 2>/dev/null
    wait "$proceso" 2>/dev/null
    return 1
  fi
  wait "$proceso"
  estado=$?
  [ "$estado" -eq 0 ] || { echo "  terminó con estado $estado" >&2; cat "$registro" >&2; return 1; }
)

# The installed page, opened from the disk in headless Chromium: the window
# that its script builds from the module's layout table is there.
comprobar_pagina() {
  local perfil dom
  perfil="$(mktemp -d)"
  local sin_caja=()
  [ "$(id -u)" -eq 0 ] && sin_caja=(--no-sandbox)
  dom="$(timeout 60 chromium --headless --disable-gpu --no-first-run --disable-background-networking \
    --disable-component-update --disable-sync --user-data-dir="$perfil" "${sin_caja[@]}" \
    --virtual-time-budget=5000 --dump-dom file:///usr/share/kestrova/web/index.html 2>/dev/null)"
  rm -rf "$perfil"
  grep -q 'data-control="cmdTransformar"' <<<"$dom"
}

quitar() {
  kestrova_apt_get purge -y -qq -o Dpkg::Use-Pty=0 "$nombre" || return 1
  ! dpkg-query -W -f='${Status}' "$nombre" 2>/dev/null | grep -q 'install ok installed' &&
    [ ! -e /usr/bin/kestrova-lote ] && [ ! -e /usr/bin/kestrova-capa ] && [ ! -e /usr/bin/kestrova ] &&
    [ ! -e /usr/bin/kestrova-rejilla ] && [ ! -e /usr/share/proj/kestrova_psad56_sirgas.tif ]
}

comprobar "instalación con apt-get" instalar
comprobar "/usr/bin/kestrova-lote --version" comprobar_version
comprobar "un punto por /usr/bin/kestrova-lote" comprobar_punto
comprobar "una capa por /usr/bin/kestrova-capa" comprobar_capa
comprobar "el complemento de QGIS desde el paquete" comprobar_qgis
comprobar "la rejilla instalada por cct" comprobar_rejilla
comprobar "/usr/bin/kestrova se abre y se cierra" comprobar_ventana
comprobar "la página /usr/share/kestrova/web se abre en Chromium" comprobar_pagina
if [ "$instalado_antes" -eq 0 ]; then
  comprobar "el paquete se quita" quitar
else
  echo "El paquete $nombre ya estaba instalado antes: queda instalado, en la versión $version."
fi

echo "Duración: $((SECONDS - inicio)) s"
cerrar
