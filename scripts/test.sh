#!/usr/bin/env bash
# Installs the packages that are missing (scripts/dependencias.sh), configures,
# builds and runs every test.
#   scripts/test.sh              the ordinary build, in build/, then the Windows
#                                programs cross-built and tested under Wine
#                                (scripts/windows.sh, in build-windows/)
#   scripts/test.sh --sanitize   address and undefined-behaviour sanitizers, in build-asan/
# The window's tests need an X server: without DISPLAY one is started here
# (Xvfb with a small window manager) for the length of the run.
set -euo pipefail
raiz="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$raiz/scripts/dependencias.sh"

directorio="$raiz/build"
opciones=(-DKESTROVA_WERROR=ON -DKESTROVA_GUI=ON)
if [ "${1:-}" = "--sanitize" ]; then
  directorio="$raiz/build-asan"
  opciones+=(-DKESTROVA_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
  export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
fi
# The packages of the options of this build, those that are missing.
kestrova_instalar_opciones "${opciones[@]}"

cmake -S "$raiz" -B "$directorio" "${opciones[@]}"
cmake --build "$directorio" -j"$(nproc)"

source "$raiz/scripts/servidor-x.sh"
kestrova_servidor_x
ctest --test-dir "$directorio" --output-on-failure -j"$(nproc)"

# The Windows programs, whose installer carries this build's grids, page and
# QGIS plugin.
if [ "${1:-}" != "--sanitize" ]; then
  bash "$raiz/scripts/windows.sh"
fi
