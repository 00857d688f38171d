#!/usr/bin/env bash
# The benchmark of the batch tool: kestrova-lote against PROJ's cct on the same
# random points (one run, both timed), also given as decimal degrees and as
# grid coordinates against the equivalent pipelines, the transformation core against
# proj_trans_generic (Google Benchmark), the peak resident size of the tool,
# and the instructions that callgrind counts per point.
#   bench/comparar.sh [PUNTOS]    1000000 points when not given
# Builds in build-bench/ (Release, without the window) and leaves the point
# files and outputs there. Not run by CI: run it and read the figures.
set -euo pipefail
raiz="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$raiz/scripts/dependencias.sh"
source "$raiz/bench/medidas.sh"
kestrova_instalar banco

puntos="${1:-1000000}"
dir="$raiz/build-bench"
datos="$dir/datos"
mkdir -p "$datos"

echo "== Compilación (Release)"
cmake -S "$raiz" -B "$dir/proyecto" -DCMAKE_BUILD_TYPE=Release -DKESTROVA_GUI=OFF -DBUILD_TESTING=OFF >/dev/null
cmake --build "$dir/proyecto" -j"$(nproc)" >/dev/null
cmake --install "$dir/proyecto" --prefix "$dir/instalado" >/dev/null
cmake -S "$raiz/bench" -B "$dir/banco" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$dir/banco" -j"$(nproc)" >/dev/null
lote="$dir/instalado/bin/kestrova-lote"
"$dir/banco/kestrova_banco_puntos" "$puntos" "$datos"
tuberia="$(cat "$datos/tuberia.txt")"
echo "máquina: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//'), $(nproc) núcleos"
echo "puntos: $puntos, banda 2 de SIRGAS -> PSAD-56 (26 a 36 grados S), huso 19"
echo "tubería de cct: $tuberia"

# Both programs write their results to a file of the build tree; the default
# regional settings, so that the run does not depend on the user's.
export LC_ALL=C
correr_lote() { "$lote" 0 "$datos/puntos.txt" >"$datos/salida-lote.txt"; }
# On one processor the tool transforms on one thread, as cct does.
correr_lote_un_nucleo() { taskset -c 0 "$lote" 0 "$datos/puntos.txt" >"$datos/salida-lote-1.txt"; }
correr_lote_csv() { "$lote" --csv 0 "$datos/puntos.txt" >"$datos/salida-lote.csv"; }
# shellcheck disable=SC2086
correr_cct() { cct -d 3 -z 0 -t 0 $tuberia "$datos/puntos.cct" >"$datos/salida-cct.txt"; }
# The one-processor figures put both programs on the same processor, so that
# whatever else runs there weighs on both alike.
# shellcheck disable=SC2086
correr_cct_un_nucleo() { taskset -c 0 cct -d 3 -z 0 -t 0 $tuberia "$datos/puntos.cct" >"$datos/salida-cct.txt"; }

echo
echo "== kestrova-lote frente a cct (mejor de tres vueltas de cada uno)"
t_lote=$(mejor_de_tres correr_lote)
t_uno=$(mejor_de_tres correr_lote_un_nucleo)
t_csv=$(mejor_de_tres correr_lote_csv)
t_cct=$(mejor_de_tres correr_cct)
t_cct_uno=$(mejor_de_tres correr_cct_un_nucleo)
cmp -s "$datos/salida-lote.txt" "$datos/salida-lote-1.txt" || echo "¡la salida con un núcleo difiere!"
hilos=$(( $(nproc) < 8 ? $(nproc) : 8 ))
awk -v n="$puntos" -v l="$t_lote" -v u="$t_uno" -v c="$t_csv" -v p="$t_cct" -v q="$t_cct_uno" -v h="$hilos" 'BEGIN {
  printf "kestrova-lote (%d hilos):               %7.3f s  %10.0f puntos/s\n", h, l / 1e9, n / (l / 1e9)
  printf "kestrova-lote --csv (%d hilos):         %7.3f s  %10.0f puntos/s\n", h, c / 1e9, n / (c / 1e9)
  printf "cct:                                   %7.3f s  %10.0f puntos/s\n", p / 1e9, n / (p / 1e9)
  printf "kestrova-lote en el procesador 0:      %7.3f s  %10.0f puntos/s\n", u / 1e9, n / (u / 1e9)
  printf "cct en el procesador 0:                %7.3f s  %10.0f puntos/s\n", q / 1e9, n / (q / 1e9)
  printf "razón kestrova-lote / cct: %.2f (--csv: %.2f); en un solo procesador: %.2f\n", p / l, p / c, q / u
}'
# The same computation: northing and easting of both, point by point.
diferencia() {  # CSV of kestrova-lote, output of cct
  tail -n +2 "$1" | tr -d '\r' | paste - "$2" | awk -F'\t' '
    { split($1, l, ","); split($2, c, " ")
      dn = l[5] - c[2]; if (dn < 0) dn = -dn; if (dn > mn) mn = dn
      de = l[6] - c[1]; if (de < 0) de = -de; if (de > me) me = de }
    END { printf "mayor diferencia con cct: norte %.4f m, este %.4f m\n", mn, me }'
}
diferencia "$datos/salida-lote.csv" "$datos/salida-cct.txt"

# The other forms of the same points, each against cct on the equivalent
# pipeline, both on processor 0: decimal degrees (the same pipeline), and
# grid coordinates of the source datum (an inverse UTM step first).
tuberia_utm="$(cat "$datos/tuberia-utm.txt")"
echo
echo "== Otras formas de la entrada, en el procesador 0 (mejor de tres vueltas)"
echo "tubería de cct para utm: $tuberia_utm"
correr_gd() { taskset -c 0 "$lote" --entrada gd 0 "$datos/puntos-gd.txt" >"$datos/salida-gd.txt"; }
correr_gd_csv() { taskset -c 0 "$lote" --csv --entrada gd 0 "$datos/puntos-gd.txt" >"$datos/salida-gd.csv"; }
# shellcheck disable=SC2086
correr_cct_gd() { taskset -c 0 cct -d 3 -z 0 -t 0 $tuberia "$datos/puntos-gd.cct" >"$datos/salida-cct-gd.txt"; }
correr_utm() { taskset -c 0 "$lote" --entrada utm 0 "$datos/puntos-utm.txt" >"$datos/salida-utm.txt"; }
correr_utm_csv() { taskset -c 0 "$lote" --csv --entrada utm 0 "$datos/puntos-utm.txt" >"$datos/salida-utm.csv"; }
# shellcheck disable=SC2086
correr_cct_utm() { taskset -c 0 cct -d 3 -z 0 -t 0 $tuberia_utm "$datos/puntos-utm.cct" >"$datos/salida-cct-utm.txt"; }
t_gd=$(mejor_de_tres correr_gd)
t_gd_csv=$(mejor_de_tres correr_gd_csv)
t_cct_gd=$(mejor_de_tres correr_cct_gd)
t_utm=$(mejor_de_tres correr_utm)
t_utm_csv=$(mejor_de_tres correr_utm_csv)
t_cct_utm=$(mejor_de_tres correr_cct_utm)
awk -v n="$puntos" -v g="$t_gd" -v gc="$t_gd_csv" -v cg="$t_cct_gd" -v u="$t_utm" -v uc="$t_utm_csv" \
    -v cu="$t_cct_utm" 'BEGIN {
  printf "kestrova-lote --entrada gd:            %7.3f s  %10.0f puntos/s\n", g / 1e9, n / (g / 1e9)
  printf "kestrova-lote --entrada gd --csv:      %7.3f s  %10.0f puntos/s\n", gc / 1e9, n / (gc / 1e9)
  printf "cct, grados decimales:                 %7.3f s  %10.0f puntos/s\n", cg / 1e9, n / (cg / 1e9)
  printf "razón gd / cct: %.2f (--csv: %.2f)\n", cg / g, cg / gc
  printf "kestrova-lote --entrada utm:           %7.3f s  %10.0f puntos/s\n", u / 1e9, n / (u / 1e9)
  printf "kestrova-lote --entrada utm --csv:     %7.3f s  %10.0f puntos/s\n", uc / 1e9, n / (uc / 1e9)
  printf "cct, inversa UTM y tubería:            %7.3f s  %10.0f puntos/s\n", cu / 1e9, n / (cu / 1e9)
  printf "razón utm / cct: %.2f (--csv: %.2f)\n", cu / u, cu / uc
}'
echo -n "gd:  "; diferencia "$datos/salida-gd.csv" "$datos/salida-cct-gd.txt"
echo -n "utm: "; diferencia "$datos/salida-utm.csv" "$datos/salida-cct-utm.txt"

echo
echo "== Memoria de kestrova-lote con $puntos puntos"
head -n 1000 "$datos/puntos.txt" >"$datos/mil.txt"
echo "máximo residente, $hilos hilos: $(residente "$lote" 0 "$datos/puntos.txt") KB con $puntos puntos," \
  "$(residente "$lote" 0 "$datos/mil.txt") KB con 1000"
echo "máximo residente, un núcleo: $(residente taskset -c 0 "$lote" 0 "$datos/puntos.txt") KB con $puntos puntos," \
  "$(residente taskset -c 0 "$lote" 0 "$datos/mil.txt") KB con 1000"

echo
echo "== Núcleo frente a proj_trans_generic (Google Benchmark, los mismos puntos)"
"$dir/banco/kestrova_banco_nucleo" --benchmark_format=csv --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true 2>/dev/null >"$datos/nucleo.csv"
echo "(medianas de cinco repeticiones)"
awk -F, '
  /^"BM_.*_median"/ { gsub(/"/, "", $1); sub(/_median$/, "", $1); velocidad[$1] = $7 + 0 }
  END {
    printf "TransformacionVertices: %10.0f puntos/s\n", velocidad["BM_TransformacionVertices"]
    printf "proj_trans_generic:     %10.0f puntos/s\n", velocidad["BM_ProjTransGeneric"]
    printf "razón núcleo / PROJ: %.2f\n", velocidad["BM_TransformacionVertices"] / velocidad["BM_ProjTransGeneric"]
    printf "TransformacionGradosDecimales:             %10.0f puntos/s\n", velocidad["BM_TransformacionGradosDecimales"]
    printf "TransformacionPreparada (sexagesimal):     %10.0f puntos/s\n", velocidad["BM_TransformacionPreparada"]
    printf "TransformacionPreparada (grados decimales): %9.0f puntos/s\n", velocidad["BM_TransformacionPreparadaDecimal"]
    printf "InversaUtm:                                %10.0f puntos/s\n", velocidad["BM_InversaUtm"]
    printf "ProyeccionUtm (preparada):                 %10.0f puntos/s\n", velocidad["BM_ProyeccionUtm"]
    printf "ProyeccionUtmExacta:                       %10.0f puntos/s\n", velocidad["BM_MercatorExacta/0"]
    printf "InversaUtmExacta:                          %10.0f puntos/s\n", velocidad["BM_MercatorExacta/1"]
  }' "$datos/nucleo.csv"

echo
echo "== Instrucciones por punto (valgrind --tool=callgrind)"
contar() {  # total Ir of a callgrind run of the given command, on one processor
  taskset -c 0 valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null | awk '/Collected :/ { print $NF }'
}
una=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null --toggle-collect='kestrova::TransformacionVertices*' \
  "$dir/banco/kestrova_banco_una" 10000 2>&1 >/dev/null | awk '/Collected :/ { print $NF }')
head -n 50000 "$datos/puntos.txt" >"$datos/cincuenta-mil.txt"
: >"$datos/ninguno.txt"
# On one processor the tool uses one thread, so no scheduling enters the count.
con=$(contar "$lote" 0 "$datos/cincuenta-mil.txt")
vacio=$(contar "$lote" 0 "$datos/ninguno.txt")
head -n 50000 "$datos/puntos-gd.txt" >"$datos/cincuenta-mil-gd.txt"
head -n 50000 "$datos/puntos-utm.txt" >"$datos/cincuenta-mil-utm.txt"
con_gd=$(contar "$lote" --entrada gd 0 "$datos/cincuenta-mil-gd.txt")
con_utm=$(contar "$lote" --entrada utm 0 "$datos/cincuenta-mil-utm.txt")
con_csv=$(contar "$lote" --csv 0 "$datos/cincuenta-mil.txt")
awk -v una="$una" -v con="$con" -v vacio="$vacio" -v gd="$con_gd" -v utm="$con_utm" -v csv="$con_csv" 'BEGIN {
  printf "una transformación (TransformacionVertices): %.0f instrucciones\n", una / 10000
  printf "kestrova-lote por punto (leer, comprobar, transformar, escribir): %.0f instrucciones\n", (con - vacio) / 50000
  printf "  con --csv: %.0f; --entrada gd: %.0f; --entrada utm: %.0f\n", (csv - vacio) / 50000, (gd - vacio) / 50000,
    (utm - vacio) / 50000
}'
