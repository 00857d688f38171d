#!/usr/bin/env bash
# The benchmark of the layer tool: kestrova-capa against GDAL's ogr2ogr with
# the equivalent PROJ pipeline, on the same GeoPackages (one run, both timed):
# a layer of points and a layer of lines (100 vertices each), VERTICES
# vertices in each, on WGS 84 inside one band and one UTM zone, shifted to
# PSAD-56 UTM 19S. Vertices per second (best of three runs of each), the
# largest difference between the two outputs, and the peak resident size of
# both at a tenth of VERTICES, at VERTICES and at twice as many: what grows
# stops growing at the caches' sizes.
#   bench/capa.sh [VERTICES]    1000000 vertices when not given
# Builds in build-bench/ (Release, without the window) and leaves the layers
# and outputs in build-bench/capas/. Not run by CI: run it and read the figures.
set -euo pipefail
raiz="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$raiz/scripts/dependencias.sh"
source "$raiz/bench/medidas.sh"
kestrova_instalar banco

vertices="${1:-1000000}"
decimo=$((vertices / 10))
doble=$((vertices * 2))
dir="$raiz/build-bench"
datos="$dir/capas"
mkdir -p "$datos/completo" "$datos/decimo" "$datos/doble"

echo "== Compilación (Release)"
cmake -S "$raiz" -B "$dir/proyecto" -DCMAKE_BUILD_TYPE=Release -DKESTROVA_GUI=OFF -DBUILD_TESTING=OFF >/dev/null
cmake --build "$dir/proyecto" -j"$(nproc)" >/dev/null
cmake --install "$dir/proyecto" --prefix "$dir/instalado" >/dev/null
cmake -S "$raiz/bench" -B "$dir/banco" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$dir/banco" -j"$(nproc)" --target kestrova_banco_capas >/dev/null
capa="$dir/instalado/bin/kestrova-capa"
banco="$dir/banco/kestrova_banco_capas"
"$banco" generar "$vertices" "$datos/completo"
"$banco" generar "$decimo" "$datos/decimo"
"$banco" generar "$doble" "$datos/doble"
tuberia="$(cat "$datos/completo/tuberia-capa.txt")"
echo "máquina: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//'), $(nproc) núcleos"
echo "GDAL $(gdal-config --version); vértices: $vertices por capa, banda 2 de SIRGAS -> PSAD-56, huso 19"
echo "tubería de ogr2ogr -ct: $tuberia"

export LC_ALL=C
# One run of each program on capa (puntos or lineas) of directory $2,
# writing $3: the output is removed first, as neither replaces it unasked.
correr_capa() { rm -f "$3"; "$capa" --destino utm19 sirgas-psad56 "$2/$1.gpkg" "$3" 2>/dev/null; }
correr_ogr2ogr() {
  rm -f "$3"
  ogr2ogr -s_srs EPSG:4326 -t_srs EPSG:24879 -ct "$tuberia" "$3" "$2/$1.gpkg"
}

for tipo in puntos lineas; do
  echo
  echo "== $tipo: kestrova-capa frente a ogr2ogr (mejor de tres vueltas de cada uno)"
  t_capa=$(mejor_de_tres correr_capa "$tipo" "$datos/completo" "$datos/$tipo-capa.gpkg")
  t_ogr=$(mejor_de_tres correr_ogr2ogr "$tipo" "$datos/completo" "$datos/$tipo-ogr2ogr.gpkg")
  awk -v n="$vertices" -v c="$t_capa" -v o="$t_ogr" 'BEGIN {
    printf "kestrova-capa: %7.3f s  %10.0f vértices/s\n", c / 1e9, n / (c / 1e9)
    printf "ogr2ogr:       %7.3f s  %10.0f vértices/s\n", o / 1e9, n / (o / 1e9)
    printf "razón kestrova-capa / ogr2ogr: %.2f\n", o / c
  }'
  echo "las dos salidas: $("$banco" comparar "$datos/$tipo-capa.gpkg" "$datos/$tipo-ogr2ogr.gpkg")"
  for tamano in decimo completo doble; do
    case $tamano in decimo) n=$decimo ;; completo) n=$vertices ;; doble) n=$doble ;; esac
    m_capa=$(residente "$capa" --destino utm19 sirgas-psad56 "$datos/$tamano/$tipo.gpkg" "$datos/$tipo-m.gpkg")
    rm -f "$datos/$tipo-m.gpkg"
    m_ogr=$(residente ogr2ogr -s_srs EPSG:4326 -t_srs EPSG:24879 -ct "$tuberia" "$datos/$tipo-m.gpkg" \
      "$datos/$tamano/$tipo.gpkg")
    rm -f "$datos/$tipo-m.gpkg"
    printf 'máximo residente con %8d vértices: kestrova-capa %7d KB, ogr2ogr %7d KB\n' "$n" "$m_capa" "$m_ogr"
  done
done
echo
echo "(kestrova-capa da a la GeoPackage que escribe 32 MB de caché de SQLite; ogr2ogr usa los 2 MB de SQLite)"
