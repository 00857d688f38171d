#!/usr/bin/env bash
# Cross-builds the Windows programs with mingw-w64 into build-windows/ (the
# batch tool, the window, the script driver of the window and the installer)
# and runs their tests under Wine, in a Wine prefix of the build folder, with
# no display but Xvfb's. Exits non-zero when a test fails; the last line says
# how many passed and how many failed. Arguments go to CMake's configure.
#   bash scripts/windows.sh [-DOPCION=VALOR...]
set -euo pipefail
raiz="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$raiz/scripts/dependencias.sh"

# What the Windows build needs (dependencias.sh's group windows).
kestrova_instalar_paquetes windows

compilacion="$raiz/build-windows"
cmake -S "$raiz" -B "$compilacion" -DCMAKE_TOOLCHAIN_FILE="$raiz/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DKESTROVA_WERROR=ON "$@"
cmake --build "$compilacion" -j4

# Wine's windows go to Xvfb, never to the user's display.
unset DISPLAY
source "$raiz/scripts/servidor-x.sh"
kestrova_servidor_x

registro="$compilacion/pruebas-windows.log"
estado=0
(cd "$compilacion" && ctest -j4 --output-on-failure) 2>&1 | tee "$registro" || estado=$?
resumen="$(grep -E '^[0-9]+% tests passed' "$registro" | tail -1 || true)"
if [[ $resumen =~ ([0-9]+)\ tests\ failed\ out\ of\ ([0-9]+) ]]; then
  fallidas=${BASH_REMATCH[1]}
  total=${BASH_REMATCH[2]}
else
  fallidas=1
  total=1
fi
[ "$fallidas" -gt 0 ] && estado=1
echo "$((total - fallidas)) passed, $fallidas failed"
exit "$estado"
