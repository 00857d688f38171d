#!/usr/bin/env bash
# The web page against kestrova-lote: the same file of points through the
# page's worker (headless Chromium) and through the native program, both on
# one processor (taskset), one run each, in the window's texts and in CSV,
# and the time the page takes from the disk to a usable window; then the
# page's peak memory on a large file (bench/web_memoria.py).
#   bench/web.sh [LINEAS [MB]]    1000000 lines and a file of 300 MB when not given
# Builds in build-bench-web/ (Release) and leaves the file there.
set -euo pipefail
raiz="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$raiz/scripts/dependencias.sh"
kestrova_instalar banco
lineas="${1:-1000000}"
dir="$raiz/build-bench-web"
cmake -S "$raiz" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DKESTROVA_GUI=OFF -DKESTROVA_CAPA=OFF \
  -DKESTROVA_PYTHON=OFF -DBUILD_TESTING=OFF >/dev/null
cmake --build "$dir" -j"$(nproc)" >/dev/null
echo "máquina: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')"
taskset -c 0 /usr/bin/python3 "$raiz/bench/web_banco.py" "$dir/lote/kestrova-lote" "$dir/web/wasm/pagina" \
  "$dir/datos" "$lineas"

# The page's memory on a large file of valid points, the result written in parts.
mb="${2:-300}"
grande="$dir/datos/grande-$mb.txt"
if [[ ! -f "$grande" ]]; then
  /usr/bin/python3 - "$grande" "$mb" <<'FIN'
import random, sys
azar = random.Random(7)
bloque = "".join("P%d %d %d %.3f %d %d %.3f\n" % (i, azar.randrange(27, 48), azar.randrange(60), azar.uniform(0, 60),
                                                 azar.randrange(69, 73), azar.randrange(60), azar.uniform(0, 60))
                 for i in range(200000)).encode()
with open(sys.argv[1], "wb") as f:
    for _ in range(-(-int(sys.argv[2]) * 1000000 // len(bloque))):
        f.write(bloque)
FIN
fi
# Opened from the disk (the result in blobs), then served (the result in the
# page's private folder on the disk).
for modo in "" --http; do
  /usr/bin/python3 "$raiz/bench/web_memoria.py" $modo "$dir/lote/kestrova-lote" "$dir/web/wasm/pagina" "$grande" sirgas-psad56
done

# How often the two math libraries (glibc natively, musl in WebAssembly) give
# other bits for the core's sines, cosines and powers.
g++ -O2 -std=c++20 "$raiz/bench/LibmWeb.cpp" -o "$dir/libm-nativo"
NODE_PATH=/usr/share/nodejs em++ -O2 -std=c++20 -sSINGLE_FILE "$raiz/bench/LibmWeb.cpp" -o "$dir/libm-wasm.js"
"$dir/libm-nativo" 300000 >"$dir/libm-nativo.txt"
node "$dir/libm-wasm.js" 300000 >"$dir/libm-wasm.txt"
paste -d' ' "$dir/libm-nativo.txt" "$dir/libm-wasm.txt" | awk '
  { n[$1]++; if ($2 != $4) d[$1]++ }
  END { split("sin cos pow", f); for (i = 0; i < 3; i++) printf "%s: %d de %d llamadas con otros bits (%.2f %%)\n", f[i + 1], d[i], n[i], 100 * d[i] / n[i] }'
