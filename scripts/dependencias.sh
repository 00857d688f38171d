#!/usr/bin/env bash
# Installs the Debian packages that building and testing Kestrova need, and
# only those that are missing. Sourced by the other scripts; runs apt-get
# through sudo when not root. A script that needs more passes its own list:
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
  emscripten nodejs chromium chromium-driver python3-selenium
)

# Making and checking the Debian package (scripts/paquete.sh): cpack's
# dependency list (dpkg-shlibdeps, file), Debian's build flags, the package
# and metadata checkers, and wmctrl to close the installed window.
kestrova_paquetes_paquete=(
  dpkg-dev file lintian desktop-file-utils appstream man-db wmctrl
)

kestrova_instalar() {
  local faltan=() paquete
  for paquete in "${kestrova_paquetes[@]}" "$@"; do
    if ! dpkg-query -W -f='${Status}' "$paquete" 2>/dev/null | grep -q 'install ok installed'; then
      faltan+=("$paquete")
    fi
  done
  [ ${#faltan[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  echo "Instalando: ${faltan[*]}"
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${faltan[@]}"
}
