#!/usr/bin/env bash
# The benchmark of the grid tool, in one run: the time to write the grid of
# each direction at the default spacing and its size, as GeoTIFF and NTv2;
# cct applying the GeoTIFF grid against cct with the abridged Molodensky
# pipeline that it replaces, on the same PUNTOS points of band 2 of SIRGAS ->
# PSAD-56, both to UTM 19S on one processor; the same grid at finer spacings,
# where PROJ's cache of a dozen blocks no longer holds the blocks the points
# reach (on a tenth of the points: it is that much slower); and the largest
# error against the road by spacing (rejilla_error.py).
#   bench/rejilla.sh [PUNTOS]    1000000 points when not given
# Builds in build-bench/ (Release, without the window) and leaves the grids
# and outputs in build-bench/rejillas/. Not run by CI: run it and read the figures.
set -euo pipefail
raiz="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$raiz/scripts/dependencias.sh"
source "$raiz/bench/medidas.sh"
kestrova_instalar banco

puntos="${1:-1000000}"
dir="$raiz/build-bench"
datos="$dir/rejillas"
mkdir -p "$datos"

echo "== Compilación (Release)"
cmake -S "$raiz" -B "$dir/proyecto" -DCMAKE_BUILD_TYPE=Release -DKESTROVA_GUI=OFF -DBUILD_TESTING=OFF >/dev/null
cmake --build "$dir/proyecto" -j3 >/dev/null
cmake --install "$dir/proyecto" --prefix "$dir/instalado" >/dev/null
cmake -S "$raiz/bench" -B "$dir/banco" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$dir/banco" -j3 --target kestrova_banco_puntos >/dev/null
rejilla="$dir/instalado/bin/kestrova-rejilla"
"$dir/banco/kestrova_banco_puntos" "$puntos" "$datos"
# The installed grids by name, then PROJ's own files.
export PROJ_DATA="$dir/instalado/share/proj:$(pkg-config --variable=datadir proj)"
export LC_ALL=C
echo "máquina: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//'), $(nproc) núcleos"
echo "PROJ $(pkg-config --modversion proj); puntos: $puntos, banda 2 de SIRGAS -> PSAD-56 (26 a 36 grados S), huso 19"

echo
echo "== Escritura de cada rejilla con el paso por omisión (mejor de tres vueltas)"
for sentido in sirgas-psad56 sirgas-sad69 psad56-sirgas sad69-sirgas; do
  for extension in tif gsb; do
    salida="$datos/$sentido.$extension"
    escribir() { "$rejilla" --sobrescribir "$sentido" "$salida"; }
    t=$(mejor_de_tres escribir)
    awk -v s="$sentido.$extension" -v t="$t" -v b="$(stat -c %s "$salida")" \
      'BEGIN { printf "%-20s %6.3f s  %8.0f KB\n", s, t / 1e9, b / 1024 }'
  done
done

echo
echo "== cct con la rejilla frente a cct con Molodensky, en el procesador 0 (mejor de tres vueltas)"
molodensky="$(cat "$datos/tuberia.txt")"
tubo="$("$rejilla" --tubo --destino utm19 sirgas-psad56)"
echo "Molodensky: $molodensky"
echo "rejilla:    $tubo"
# shellcheck disable=SC2086
correr_molodensky() { taskset -c 0 cct -d 3 -z 0 -t 0 $molodensky "$datos/puntos.cct" >"$datos/salida-molodensky.txt"; }
# shellcheck disable=SC2086
correr_rejilla() { taskset -c 0 cct -d 3 -z 0 -t 0 $tubo "$datos/puntos.cct" >"$datos/salida-rejilla.txt"; }
t_m=$(mejor_de_tres correr_molodensky)
t_r=$(mejor_de_tres correr_rejilla)
awk -v n="$puntos" -v m="$t_m" -v r="$t_r" 'BEGIN {
  printf "cct, Molodensky:  %7.3f s  %10.0f puntos/s\n", m / 1e9, n / (m / 1e9)
  printf "cct, rejilla:     %7.3f s  %10.0f puntos/s\n", r / 1e9, n / (r / 1e9)
  printf "razón rejilla / Molodensky: %.2f\n", m / r
}'
paste "$datos/salida-molodensky.txt" "$datos/salida-rejilla.txt" | awk '
  { d = sqrt(($1 - $5) ^ 2 + ($2 - $6) ^ 2); if (d > m) m = d }
  END { printf "mayor diferencia entre ambas: %.4f m (la de los metros de cct con -d 3)\n", m }'

echo
echo "== Pasos más finos, en el procesador 0 (una vuelta)"
for paso in 3 1 0.5; do
  "$rejilla" --sobrescribir --paso "$paso" --area 36,26,76,66 sirgas-psad56 "$datos/paso-$paso.tif"
  fina="${tubo/kestrova_sirgas_psad56.tif/$datos/paso-$paso.tif}"
  # shellcheck disable=SC2086
  correr_fina() { taskset -c 0 cct -d 3 -z 0 -t 0 $fina "$datos/puntos.cct" >/dev/null; }
  inicio=$(date +%s%N)
  correr_fina
  fin=$(date +%s%N)
  # shellcheck disable=SC2086
  awk -v p="$paso" -v n="$puntos" -v t=$((fin - inicio)) -v b="$(stat -c %s "$datos/paso-$paso.tif")" \
      -v r="$(residente taskset -c 0 cct -d 3 -z 0 -t 0 $fina "$datos/puntos.cct")" \
    'BEGIN { printf "paso %4s min: %7.0f KB  %7.3f s  %10.0f puntos/s  %7.0f KB residentes\n", p, b / 1024, t / 1e9, n / (t / 1e9), r }'
done

echo
echo "== Error de la interpolación frente al camino, por paso (100000 puntos al azar por sentido)"
PYTHONPATH="$dir/proyecto/python" /usr/bin/python3 "$raiz/bench/rejilla_error.py" "$rejilla" "$datos/error" \
  1 2 3 5 10 15 30 2>/dev/null
