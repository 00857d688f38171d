#!/usr/bin/env bash
# Fuzzes the batch tool and the window's coordinate entry: builds the fuzz
# targets (the CMake option KESTROVA_FUZZ) with clang and libFuzzer under the
# address and undefined-behaviour sanitizers, in build-fuzz/, and runs each
# from its seeds and kept regression inputs, one after the other.
#   scripts/fuzz.sh [SEGUNDOS] [OBJETIVO...]
#       each target for SEGUNDOS (60 when not given) in one process
#   scripts/fuzz.sh --campana [-j PROCESOS] [SEGUNDOS] [OBJETIVO...]
#       a long campaign: each target for SEGUNDOS (3600 when not given) on
#       PROCESOS processes at once (every processor when not given), with
#       libFuzzer's -fork; -j alone also starts a campaign
# OBJETIVO is lote (the batch tool on one thread), tandas (its worker
# threads) or ventana (the window's entry); every one when none is named.
# An input that fails is left in build-fuzz/hallazgos/OBJETIVO/; keep it in
# fuzz/regresiones/OBJETIVO/ once the fault is fixed. The last line says
# "fuzz: N passed, M failed" over the targets.
set -euo pipefail
raiz="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

campana=0
procesos=""
argumentos=()
while [ $# -gt 0 ]; do
  case "$1" in
    --campana) campana=1 ;;
    -j) campana=1; procesos="${2:?-j necesita un número de procesos}"; shift ;;
    -j*) campana=1; procesos="${1#-j}" ;;
    -h|--help) sed -n '2,16p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) argumentos+=("$1") ;;
  esac
  shift
done
segundos=$([ "$campana" = 1 ] && echo 3600 || echo 60)
if [ ${#argumentos[@]} -gt 0 ] && [[ "${argumentos[0]}" =~ ^[0-9]+$ ]]; then
  segundos="${argumentos[0]}"
  argumentos=("${argumentos[@]:1}")
fi
objetivos=(lote tandas ventana)
[ ${#argumentos[@]} -gt 0 ] && objetivos=("${argumentos[@]}")
for objetivo in "${objetivos[@]}"; do
  case "$objetivo" in
    lote|tandas|ventana) ;;
    *) echo "fuzz.sh: objetivo desconocido: «$objetivo»; use lote, tandas o ventana" >&2; exit 2 ;;
  esac
done
[ -z "$procesos" ] && procesos="$(nproc)"

source "$raiz/scripts/dependencias.sh"
kestrova_instalar KESTROVA_FUZZ

directorio="$raiz/build-fuzz"
CXX=clang++ cmake -S "$raiz" -B "$directorio" -DKESTROVA_FUZZ=ON -DKESTROVA_SANITIZE=ON -DKESTROVA_GUI=OFF \
  -DBUILD_TESTING=OFF -DKESTROVA_WERROR=ON -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" >/dev/null
cmake --build "$directorio" -j"$(nproc)" --target "${objetivos[@]/#/kestrova_fuzz_}"

# The dictionary and the longest input of each target: files of points, or
# the few characters of a box and its keys. A kilobyte of points holds
# many refills of the reader's 16-byte block and lines of several times its
# longest limit (260 bytes), and keeps the one-thread target above 10,000
# inputs a second once its corpus has grown.
diccionario_lote="$raiz/fuzz/diccionario.txt"
diccionario_tandas="$raiz/fuzz/diccionario.txt"
diccionario_ventana="$raiz/fuzz/diccionario-ventana.txt"
longitud_lote=1024
longitud_tandas=8192
longitud_ventana=256

pasados=0
fallados=0
for objetivo in "${objetivos[@]}"; do
  corpus="$directorio/corpus/$objetivo"
  hallazgos="$directorio/hallazgos/$objetivo"
  registro="$directorio/registro-$objetivo.txt"
  mkdir -p "$corpus" "$hallazgos"
  diccionario="diccionario_$objetivo"
  longitud="longitud_$objetivo"
  opciones=(-max_total_time="$segundos" -timeout=10 -rss_limit_mb=2048 -max_len="${!longitud}"
    -dict="${!diccionario}" -print_final_stats=1 -artifact_prefix="$hallazgos/")
  if [ "$campana" = 1 ]; then
    # A hang or a memory blow-up is a fault too, not something to step over.
    opciones+=(-fork="$procesos" -ignore_timeouts=0 -ignore_ooms=0 -ignore_crashes=0)
  fi
  # libFuzzer's progress goes to a log; its figures, or the report of a
  # failure, are shown.
  inicio=$SECONDS
  if "$directorio/fuzz/kestrova_fuzz_$objetivo" "${opciones[@]}" \
      "$corpus" "$raiz/fuzz/semillas/$objetivo" "$raiz/fuzz/regresiones/$objetivo" 2>"$registro"; then
    pasados=$((pasados + 1))
    resultado="sin fallos"
  else
    fallados=$((fallados + 1))
    resultado="FALLÓ"
    tail -n 60 "$registro" >&2
    echo "El fuzzer de $objetivo encontró una entrada que falla; está en $hallazgos/:" >&2
    ls -l "$hallazgos/" >&2
  fi
  duracion=$((SECONDS - inicio))
  # The executions: libFuzzer's final count, or in a campaign the last
  # progress line of the jobs together.
  ejecuciones="$(sed -n 's/^stat::number_of_executed_units: *//p' "$registro" | tail -n 1)"
  if [ -z "$ejecuciones" ]; then
    ejecuciones="$(sed -n 's/^#\([0-9][0-9]*\):.*/\1/p' "$registro" | tail -n 1)"
  fi
  ejecuciones="${ejecuciones:-0}"
  echo "fuzz $objetivo: $resultado, $ejecuciones ejecuciones en ${duracion} s" \
    "($((ejecuciones / (duracion > 0 ? duracion : 1))) por segundo)"
done
echo "fuzz: $pasados passed, $fallados failed"
[ "$fallados" -eq 0 ]
