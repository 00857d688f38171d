#!/usr/bin/env bash
# Instructions a point of the Python module's array functions, counted by
# callgrind (a count that the machine's load does not move), against the
# core's inside them: transformar_gd, transformar_gms and transformar_utm on
# the committed lines of bench/lineas/ repeated to PUNTOS points, on one
# thread, for one build or two side by side.
#
#   bench/python_instrucciones.sh [--puntos N] BUILD_A [BUILD_B]
#
# A build is a build folder (its python/, the module built there), or
# git:REVISION, which exports that revision of this repository and builds the
# module alone in Release, in build-instrucciones/python-REVISION; the working
# tree's own sources are "git:." (uncommitted changes included). Compare
# git:main with git:. before and after any change to the module's loop:
#   bash bench/python_instrucciones.sh git:main git:.
# Not run by CI: run it and read the figures.
set -euo pipefail
raiz="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$raiz/scripts/dependencias.sh"
source "$raiz/bench/medidas.sh"
kestrova_instalar banco

puntos=50000
if [ "${1:-}" = "--puntos" ]; then
  puntos="$2"
  shift 2
fi
if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "uso: $0 [--puntos N] BUILD_A [BUILD_B]   (carpeta de compilación, git:REVISIÓN o git:.)" >&2
  exit 2
fi
trabajo="$raiz/build-instrucciones"
mkdir -p "$trabajo"

# The folder to put on PYTHONPATH for a build, built first when it is a revision.
modulo() {
  local build="$1" carpeta
  carpeta="$(carpeta_de_revision "$build" "$trabajo" python-)"
  if [ -z "$carpeta" ]; then
    echo "$(cd "$build" && pwd)/python"
    return
  fi
  # Release, as installed, but not stripped: the profile names the functions.
  cmake -S "$carpeta/fuentes" -B "$carpeta/obj" -DCMAKE_BUILD_TYPE=Release -DKESTROVA_GUI=OFF \
    -DKESTROVA_CAPA=OFF -DKESTROVA_PYTHON=ON -DBUILD_TESTING=OFF -DCMAKE_STRIP=/bin/true >/dev/null
  cmake --build "$carpeta/obj" -j4 --target kestrova_python >/dev/null
  echo "$carpeta/obj/python"
}

rutas=()
nombres=()
for build in "$@"; do
  echo "== Compilación de $build" >&2
  rutas+=("$(modulo "$build")")
  nombres+=("$build")
done

# One callgrind run on processor 0 (one thread, no scheduling in the count)
# of one form on $3 points; its profile into $1.
perfil() {
  local salida="$1" ruta="$2" forma="$3" n="$4"
  PYTHONPATH="$ruta" taskset -c 0 valgrind --tool=callgrind --callgrind-out-file="$salida" \
    /usr/bin/python3 "$raiz/bench/python_instrucciones_banco.py" "$forma" "$n" >/dev/null 2>&1 || {
    echo "falló: PYTHONPATH=$ruta /usr/bin/python3 bench/python_instrucciones_banco.py $forma $n" >&2
    exit 1
  }
}

for k in "${!rutas[@]}"; do
  for forma in gd gms utm; do
    perfil "$trabajo/cg-python-$k-$forma.out" "${rutas[$k]}" "$forma" "$puntos"
    perfil "$trabajo/cg-python-$k-$forma-vacio.out" "${rutas[$k]}" "$forma" 0
  done
done

echo "máquina: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')"
echo "puntos: $puntos por forma (bench/lineas/ repetidas), banda 2 de SIRGAS -> PSAD-56, huso 19"
/usr/bin/python3 "$raiz/bench/python_instrucciones.py" "$trabajo" "$puntos" "${nombres[@]}"
