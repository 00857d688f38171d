#!/usr/bin/env bash
# Instructions a line of kestrova-lote, counted by callgrind (a count that the
# machine's load does not move), for each input form and each stage of a
# line, on the committed lines of bench/lineas/, for one build or two side by
# side; and cct's instructions a point for the same operations.
#
#   bench/instrucciones.sh BUILD_A [BUILD_B]
#
# A build is a build folder (its lote/kestrova-lote), or git:REVISION, which
# exports that revision of this repository and builds kestrova-lote alone in
# Release, in build-instrucciones/REVISION; the working tree's own sources
# are "git:." (uncommitted changes included), built the same way. Compare
# git:main with git:. before and after any change to the reading or writing
# path of a line:
#   bash bench/instrucciones.sh git:main git:.
# Not run by CI: run it and read the figures.
set -euo pipefail
raiz="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$raiz/scripts/dependencias.sh"
source "$raiz/bench/medidas.sh"
kestrova_instalar banco

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "uso: $0 BUILD_A [BUILD_B]   (carpeta de compilación, git:REVISIÓN o git:.)" >&2
  exit 2
fi
trabajo="$raiz/build-instrucciones"
mkdir -p "$trabajo"

# The kestrova-lote of a build, built first when it is a revision.
programa() {
  local build="$1" carpeta
  carpeta="$(carpeta_de_revision "$build" "$trabajo")"
  if [ -z "$carpeta" ]; then
    echo "$(cd "$build" && pwd)/lote/kestrova-lote"
    return
  fi
  cmake -S "$carpeta/fuentes" -B "$carpeta/obj" -DCMAKE_BUILD_TYPE=Release -DKESTROVA_GUI=OFF \
    -DKESTROVA_CAPA=OFF -DKESTROVA_PYTHON=OFF -DBUILD_TESTING=OFF >/dev/null
  cmake --build "$carpeta/obj" -j4 --target kestrova-lote >/dev/null
  echo "$carpeta/obj/lote/kestrova-lote"
}

lotes=()
nombres=()
for build in "$@"; do
  echo "== Compilación de $build" >&2
  lotes+=("$(programa "$build")")
  nombres+=("$build")
done

lineas="$raiz/bench/lineas"
export LC_ALL=C
: >"$trabajo/ninguno.txt"
# Each form: its name, its options, its input, cct's input.
formas=(
  "seis||seis.txt|seis.cct"
  "marcadas||marcadas.txt|seis.cct"
  "gd|--entrada gd|gd.txt|gd.cct"
  "utm|--entrada utm|utm.txt|utm.cct"
  "tabla|--cabecera --csv --entrada gd|tabla.csv|gd.cct"
)

# One callgrind run on processor 0 (one thread, no scheduling in the count);
# its profile into $2.
perfil() {
  local salida="$1"
  shift
  taskset -c 0 valgrind --tool=callgrind --callgrind-out-file="$salida" "$@" >/dev/null 2>&1
}

for k in "${!lotes[@]}"; do
  for forma in "${formas[@]}"; do
    IFS='|' read -r nombre opciones entrada _ <<<"$forma"
    # shellcheck disable=SC2086
    perfil "$trabajo/cg-$k-$nombre.out" "${lotes[$k]}" $opciones 0 "$lineas/$entrada"
    # shellcheck disable=SC2086
    perfil "$trabajo/cg-$k-$nombre-vacio.out" "${lotes[$k]}" $opciones 0 "$trabajo/ninguno.txt"
  done
done
tuberia="$(cat "$lineas/tuberia.txt")"
tuberia_utm="$(cat "$lineas/tuberia-utm.txt")"
# shellcheck disable=SC2086
perfil "$trabajo/cg-cct-seis.out" cct -d 3 -z 0 -t 0 $tuberia "$lineas/seis.cct"
# shellcheck disable=SC2086
perfil "$trabajo/cg-cct-gd.out" cct -d 3 -z 0 -t 0 $tuberia "$lineas/gd.cct"
# shellcheck disable=SC2086
perfil "$trabajo/cg-cct-utm.out" cct -d 3 -z 0 -t 0 $tuberia_utm "$lineas/utm.cct"
# shellcheck disable=SC2086
perfil "$trabajo/cg-cct-vacio.out" cct -d 3 -z 0 -t 0 $tuberia "$trabajo/ninguno.txt"

echo "máquina: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')"
echo "líneas: $(wc -l <"$lineas/seis.txt") por forma (bench/lineas/), banda 2 de SIRGAS -> PSAD-56, huso 19"
/usr/bin/python3 "$raiz/bench/instrucciones.py" "$trabajo" "$(wc -l <"$lineas/seis.txt")" "${nombres[@]}" \
  -- "${formas[@]}"
