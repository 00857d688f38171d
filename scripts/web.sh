#!/usr/bin/env bash
# Builds the web page into build-web/pagina/: one folder that works opened
# from the disk (index.html) and from any static web server.
set -euo pipefail
raiz="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$raiz/scripts/dependencias.sh"
kestrova_instalar
# Debian's em++ finds its JavaScript modules through NODE_PATH.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S "$raiz" -B "$raiz/build-web" -DCMAKE_BUILD_TYPE=Release "$@"
cmake --build "$raiz/build-web" -j"$(nproc)"
echo "La página: $raiz/build-web/pagina/index.html"
