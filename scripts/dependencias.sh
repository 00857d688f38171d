#!/usr/bin/env bash
# Installs the Debian packages that building and testing Kestrova need, and
# only those that are missing. Sourced by the other scripts; runs apt-get
# through sudo when not root (kestrova_apt_get). A script that needs more
# passes its own list:
#   kestrova_instalar "${kestrova_paquetes_paquete[@]}"
set -euo pipefail

kestrova_paquetes=(
  g++ make cmake pkg-config python3
  googletest libgtest-dev libgmock-dev
  libproj-dev proj-bin
  libgdal-dev gdal-bin
  qt6-base-dev qt6-qpa-plugins libgl-dev
  fonts-dejavu-core
  xvfb xauth openbox x11-utils
  pybind11-dev python3-pybind11 python3-dev python3-numpy python3-pandas python3-distributed
  python3-geopandas python3-yaml
  # QGIS's "Reproject layer" with the grid tool's pipeline (tests/rejilla).
  qgis
  # The QGIS plugin: its tests in PyQGIS and by qgis_process, its compiled loop.
  python3-qgis qgis-providers libqgis-dev
  # The web page (web/): its build with emscripten, its tests under Node and in Chromium.
  emscripten nodejs chromium chromium-driver python3-selenium
  # The extension for PostgreSQL (postgis/): its build, and its tests in a
  # server of their own with PostGIS, from Python through psycopg2 and GDAL.
  postgresql-15 postgresql-15-postgis-3 postgresql-server-dev-15 python3-psycopg2 python3-gdal
)

# Making and checking the Debian package (scripts/paquete.sh): cpack's
# dependency list (dpkg-shlibdeps, file), Debian's build flags, the package
# and metadata checkers, and wmctrl to close the installed window.
kestrova_paquetes_paquete=(
  dpkg-dev file lintian desktop-file-utils appstream man-db wmctrl
)

# apt-get through sudo when not root, waiting up to ten minutes for another
# package manager (unattended upgrades, a second apt) to let go of its lock
# rather than failing at once. apt waits for dpkg's lock itself
# (DPkg::Lock::Timeout); the lock of the package lists, which `update`
# takes, it does not wait for, so that refusal is retried here.
kestrova_apt_get() {
  local sudo=() registro espera=600 inicio=$SECONDS estado
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  registro="$(mktemp)"
  while :; do
    estado=0
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive LC_ALL=C apt-get -o DPkg::Lock::Timeout=$espera "$@" \
      2>"$registro" || estado=$?
    if [ "$estado" -ne 0 ] && grep -q '^E: Could not get lock' "$registro" &&
       [ $((SECONDS - inicio)) -lt "$espera" ]; then
      echo "Esperando a que otro gestor de paquetes termine..." >&2
      sleep 5
      continue
    fi
    cat "$registro" >&2
    rm -f "$registro"
    return "$estado"
  done
}

kestrova_instalar() {
  local faltan=() paquete
  for paquete in "${kestrova_paquetes[@]}" "$@"; do
    if ! dpkg-query -W -f='${Status}' "$paquete" 2>/dev/null | grep -q 'install ok installed'; then
      faltan+=("$paquete")
    fi
  done
  [ ${#faltan[@]} -eq 0 ] && return 0
  echo "Instalando: ${faltan[*]}"
  kestrova_apt_get update -qq
  kestrova_apt_get install -y -qq --no-install-recommends "${faltan[@]}"
}
