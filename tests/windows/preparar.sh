#!/bin/sh
# Makes the Wine prefix of the Windows tests and the locales its programs run
# under, once, before any test starts Wine (a fresh prefix's first start takes
# a while, and two at once would race):
#   preparar.sh WINE PREFIJO REGIONALES
set -eu
wine=$1 prefijo=$2 regionales=$3
mkdir -p "$regionales"
for regional in es_CL en_US de_DE; do
  [ -d "$regionales/$regional.UTF-8" ] || localedef -i "$regional" -f UTF-8 "$regionales/$regional.UTF-8"
done
export WINEPREFIX="$prefijo" WINEDEBUG=-all
if [ ! -f "$prefijo/system.reg" ]; then
  "$wine" wineboot --init
fi
"$(dirname "$wine")/wineserver" -w
