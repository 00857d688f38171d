#!/usr/bin/env bash
# The one list of the Debian packages that building, testing and measuring
# Kestrova need, by the build option that needs them; installs those that are
# missing, and runs apt-get only when any is (dpkg-query tells). Sourced by
# the other scripts; runs apt-get through sudo when not root
# (kestrova_apt_get).
#   kestrova_instalar_opciones -DKESTROVA_WEB=OFF ...
#       what a build with those options needs (scripts/test.sh)
#   kestrova_instalar [GRUPO|PAQUETE...]
#       what a build with the default options needs, and each group named
#       (KESTROVA_FUZZ, paquete, banco, windows) or package
#
# An option of the top CMakeLists.txt that needs packages gets its array here,
# kestrova_paquetes_<OPTION>, and, when it is on by default, its name in
# kestrova_opciones_omision; nothing else changes.
set -euo pipefail

# Every build: the compiler, CMake, the tests' frameworks, PROJ (the tests'
# oracle), Debian's Python with YAML (the end-to-end cases' runner) and the
# fonts of the window's screenshots.
kestrova_paquetes_base=(
  g++ make cmake pkg-config python3 python3-yaml
  googletest libgtest-dev libgmock-dev
  libproj-dev proj-bin
  fonts-dejavu-core
)
# The window, and the X server its tests run on (scripts/servidor-x.sh).
kestrova_paquetes_KESTROVA_GUI=(qt6-base-dev qt6-qpa-plugins libgl-dev xvfb xauth openbox x11-utils)
# The layer tool and the grid tool, and GDAL's programs, their tests' oracle.
kestrova_paquetes_KESTROVA_CAPA=(libgdal-dev gdal-bin)
# The Python module, pandas, GeoPandas and Dask's distributed for its functions.
kestrova_paquetes_KESTROVA_PYTHON=(
  pybind11-dev python3-pybind11 python3-dev python3-numpy python3-pandas python3-distributed python3-geopandas
)
# The QGIS plugin's compiled loop (libqgis-dev), its tests in PyQGIS and by
# qgis_process, and QGIS's "Reproject layer" with the grid tool's pipeline
# (tests/rejilla).
kestrova_paquetes_KESTROVA_QGIS=(qgis python3-qgis qgis-providers libqgis-dev)
# The web page: its build with emscripten, its tests under Node and in Chromium.
kestrova_paquetes_KESTROVA_WEB=(emscripten nodejs chromium chromium-driver python3-selenium)
# The fuzz targets: clang and its libFuzzer (scripts/fuzz.sh).
kestrova_paquetes_KESTROVA_FUZZ=(clang libclang-rt-14-dev)
# The extension for PostgreSQL (postgis/): its build, and its tests in a
# server of their own with PostGIS, from Python through psycopg2 and GDAL.
kestrova_paquetes_KESTROVA_POSTGIS=(
  postgresql-15 postgresql-15-postgis-3 postgresql-server-dev-15 python3-psycopg2 python3-gdal
)

# The options on in a build that names none.
kestrova_opciones_omision=(KESTROVA_GUI KESTROVA_CAPA KESTROVA_PYTHON KESTROVA_QGIS KESTROVA_WEB KESTROVA_POSTGIS)

# Not options of the build. Making and checking the Debian package
# (scripts/paquete.sh): cpack's dependency list (dpkg-shlibdeps, file),
# Debian's build flags, the package and metadata checkers, and wmctrl to close
# the installed window.
kestrova_paquetes_paquete=(
  dpkg-dev file lintian desktop-file-utils appstream man-db wmctrl
)
# The benchmarks (bench/): Google Benchmark, callgrind, GNU time, pyproj to
# compare the Python module with, util-linux's taskset, and psutil for the
# page's peak memory (web_memoria.py).
kestrova_paquetes_banco=(libbenchmark-dev valgrind time python3-pyproj util-linux python3-psutil)
# The Windows programs (scripts/windows.sh): the mingw-w64 compilers of the
# posix thread model, windres and objdump, NSIS, Wine, the X server of the
# window's tests, the locale sources that the tests compile into the build
# folder, and Pillow for the screenshots.
kestrova_paquetes_windows=(
  python3-yaml g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 nsis wine64 fonts-wine
  xvfb xauth openbox x11-utils locales python3-pil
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

# The packages of a group (an option, paquete, banco), one to a line; a name
# that is no group is a package.
kestrova_paquetes_de() {
  local grupo="kestrova_paquetes_$1"
  if declare -p "$grupo" >/dev/null 2>&1; then
    local -n lista="$grupo"
    printf '%s\n' "${lista[@]}"
  else
    printf '%s\n' "$1"
  fi
}

# Installs the packages of the groups or names given, those that are missing.
kestrova_instalar_paquetes() {
  local -a pedidos faltan=()
  mapfile -t pedidos < <(for grupo in base "$@"; do kestrova_paquetes_de "$grupo"; done | sort -u)
  # One query for all of them: the names that dpkg reports installed (it
  # fails when it knows some name not at all).
  local instalados
  instalados=" $({ dpkg-query -W -f='${db:Status-Status} ${Package}\n' "${pedidos[@]}" 2>/dev/null || true; } |
                 awk '$1 == "installed" { printf "%s ", $2 }')"
  local paquete
  for paquete in "${pedidos[@]}"; do
    [[ "$instalados" == *" $paquete "* ]] || faltan+=("$paquete")
  done
  [ ${#faltan[@]} -eq 0 ] && return 0
  echo "Instalando: ${faltan[*]}"
  kestrova_apt_get update -qq
  kestrova_apt_get install -y -qq --no-install-recommends "${faltan[@]}"
}

# What a build with the default options needs, and the groups or packages given.
kestrova_instalar() {
  kestrova_instalar_paquetes "${kestrova_opciones_omision[@]}" "$@"
}

# What a build configured with the CMake arguments given needs: the default
# options, as -DKESTROVA_...=ON|OFF changes them. (An option that CMake turns
# off by itself, KESTROVA_WEB under the sanitizers, keeps its packages here:
# the ordinary build needs them anyway.)
kestrova_instalar_opciones() {
  local -A encendidas=()
  local opcion argumento
  for opcion in "${kestrova_opciones_omision[@]}"; do
    encendidas[$opcion]=1
  done
  for argumento in "$@"; do
    # Only the options that need packages (not KESTROVA_WERROR, ...).
    if [[ "$argumento" =~ ^-D(KESTROVA_[A-Z0-9_]+)(:BOOL)?=(.*)$ ]] &&
       declare -p "kestrova_paquetes_${BASH_REMATCH[1]}" >/dev/null 2>&1; then
      case "${BASH_REMATCH[3]^^}" in
        ON | 1 | TRUE | YES | Y) encendidas[${BASH_REMATCH[1]}]=1 ;;
        *) unset "encendidas[${BASH_REMATCH[1]}]" ;;
      esac
    fi
  done
  kestrova_instalar_paquetes "${!encendidas[@]}"
}
