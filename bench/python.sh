#!/usr/bin/env bash
# The benchmark of the Python module (bench/python_banco.py): kestrova against
# pyproj on the same arrays, and kestrova.dask with one and two local workers.
#   bench/python.sh [PUNTOS]    1000000 points when not given
# Builds in build-bench/ (Release, without the window), as bench/comparar.sh.
set -euo pipefail
raiz="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$raiz/scripts/dependencias.sh"
kestrova_instalar banco

puntos="${1:-1000000}"
dir="$raiz/build-bench"
datos="$dir/datos"
mkdir -p "$datos"

echo "== Compilación (Release)"
cmake -S "$raiz" -B "$dir/proyecto" -DCMAKE_BUILD_TYPE=Release -DKESTROVA_GUI=OFF -DBUILD_TESTING=OFF >/dev/null
cmake --build "$dir/proyecto" -j"$(nproc)" >/dev/null
cmake -S "$raiz/bench" -B "$dir/banco" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$dir/banco" -j"$(nproc)" --target kestrova_banco_puntos >/dev/null
# One point is enough: the pipeline text is what is needed.
"$dir/banco/kestrova_banco_puntos" 1 "$datos"
echo "máquina: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//'), $(nproc) núcleos"
echo
PYTHONPATH="$dir/proyecto/python" /usr/bin/python3 "$raiz/bench/python_banco.py" "$datos/tuberia.txt" "$puntos"
