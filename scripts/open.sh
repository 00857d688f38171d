#!/usr/bin/env bash
# Installs what is missing, builds, and opens the calculator window on the
# user's display.
set -euo pipefail
raiz="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$raiz/scripts/dependencias.sh"
kestrova_instalar

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No hay pantalla: la ventana necesita un escritorio (DISPLAY o WAYLAND_DISPLAY)." >&2
  exit 1
fi

directorio="$raiz/build"
cmake -S "$raiz" -B "$directorio" -DKESTROVA_WERROR=ON -DKESTROVA_GUI=ON
cmake --build "$directorio" -j"$(nproc)" --target kestrova
exec "$directorio/app/kestrova"
