# What the benchmark scripts measure with, sourced by them:
#   source "$raiz/bench/medidas.sh"

# The best of three runs of "$@", in nanoseconds.
mejor_de_tres() {
  local mejor="" inicio fin vuelta
  for vuelta in 1 2 3; do
    inicio=$(date +%s%N)
    "$@"
    fin=$(date +%s%N)
    if [ -z "$mejor" ] || [ $((fin - inicio)) -lt "$mejor" ]; then mejor=$((fin - inicio)); fi
  done
  echo "$mejor"
}

residente() {  # peak resident size in KB of the command
  /usr/bin/time -v "$@" 2>&1 >/dev/null | awk -F: '/Maximum resident set size/ { print $2 + 0 }'
}

# The folder of a build given as a revision, its sources in fuentes/ and its
# objects to go in obj/: git:REVISION exports that revision once, git:. copies
# the working tree's tracked and new files as they are now (uncommitted
# changes included). Nothing for a build folder. `prefijo` keeps apart the
# builds of different benchmarks of the same revision.
#   carpeta_de_revision BUILD TRABAJO [PREFIJO]
carpeta_de_revision() {
  local build="$1" trabajo="$2" prefijo="${3:-}" nombre fuentes
  case "$build" in
  git:.)
    nombre="${prefijo}arbol"
    fuentes="$trabajo/$nombre/fuentes"
    rm -rf "$fuentes"
    mkdir -p "$fuentes"
    (cd "$raiz" && git ls-files -z --cached --others --exclude-standard | xargs -0 cp --parents -t "$fuentes")
    ;;
  git:*)
    nombre="${prefijo}$(cd "$raiz" && git rev-parse --short "${build#git:}")"
    fuentes="$trabajo/$nombre/fuentes"
    if [ ! -d "$fuentes" ]; then
      mkdir -p "$fuentes"
      (cd "$raiz" && git archive "${build#git:}") | tar -x -C "$fuentes"
    fi
    ;;
  *)
    return
    ;;
  esac
  echo "$trabajo/$nombre"
}
