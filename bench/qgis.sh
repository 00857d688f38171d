#!/usr/bin/env bash
# The QGIS plugin's "Transformar capa" against QGIS's "Reproject layer" on
# the same memory layers (bench/qgis_banco.py), with the compiled feature
# loop and with the loop in Python.
#   bench/qgis.sh [VÉRTICES]    1000000 vertices when not given
# Builds in build-bench/ (Release, without the window), as bench/python.sh.
set -euo pipefail
raiz="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$raiz/scripts/dependencias.sh"
kestrova_instalar

vertices="${1:-1000000}"
dir="$raiz/build-bench"
mkdir -p "$dir"
echo "== Compilación (Release)"
cmake -S "$raiz" -B "$dir/proyecto" -DCMAKE_BUILD_TYPE=Release -DKESTROVA_GUI=OFF -DBUILD_TESTING=OFF >/dev/null
cmake --build "$dir/proyecto" -j"$(nproc)" >/dev/null
echo "máquina: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//'), $(nproc) núcleos"
echo
# Debian's python3 first on PATH, and a QGIS profile of the benchmark's own.
PATH="/usr/bin:$PATH" QT_QPA_PLATFORM=offscreen PYTHONPATH="$dir/proyecto/python" \
  QGIS_PLUGINPATH="$dir/proyecto/qgis" QGIS_CUSTOM_CONFIG_PATH="$dir/perfil-qgis" \
  /usr/bin/python3 "$raiz/bench/qgis_banco.py" "$vertices"
