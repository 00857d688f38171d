#!/usr/bin/env bash
# Draws the artwork of Kestrova from scratch with ImageMagick (convert):
#   kestrova.ico      the program's icon: a pocket calculator, 32 x 32 pixels, 16 colours
#   kestrova.png      the same icon as a PNG, for the window's icon
#   kestrova-48.png   the same drawing at 48 x 48, for the desktop entry
#   kestrova-128.png  the same drawing at 128 x 128, for the desktop entry
#   morvenza.jpg      the title banner, 439 x 47: "Morvenza" on a dark band
#                     between a compass rose and a graticule globe
# Run it as   bash resources/dibujar.sh   ; it writes next to itself. The build
# only reads the files it leaves; ImageMagick is needed to draw them again.
# Every run gives the same bytes: no dates or other metadata are written.
set -euo pipefail
aqui="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

# The title's face, DejaVu Sans Bold (Debian's fonts-dejavu-core), by the
# file that fontconfig finds for it.
fuente_titulo="$(fc-match -f '%{file}' 'DejaVu Sans:bold')"
case "$(basename "$fuente_titulo")" in
  DejaVuSans-Bold.ttf) ;;
  *) echo "dibujar.sh: DejaVu Sans Bold is missing (fonts-dejavu-core)" >&2; exit 1 ;;
esac

# Same bytes on every run and in every locale: no metadata, no dates, one
# thread, and numbers written with a decimal point.
export LC_ALL=C MAGICK_THREAD_LIMIT=1
sin_metadatos=(-strip +set date:create +set date:modify)
png_sin_fechas=(-define 'png:exclude-chunks=date,time')

# ---------------------------------------------------------------------------
# The calculator. Every part is a box on a 32 x 32 grid: colour, left, top,
# right and bottom edges (right and bottom excluded) and corner radius, all in
# grid units. One grid unit is one pixel of the 32 x 32 icon; the larger
# sizes scale the same boxes and round their corners smoothly.
# The icon's 16 colours: the 15 below and the transparent surround.
contorno='#141b26'      # the body's outline and the display's bezel
cuerpo='#2f3c4f'        # the body
brillo='#4c5d76'        # the light falling on the body's top and left edge
sombra_cuerpo='#253042' # the body's shaded bottom and right edge
pantalla='#a9c69a'      # the liquid-crystal display
sombra_pantalla='#8aa97c' # the bezel's shadow on the display
cifras='#24331f'        # the figures on the display
tecla='#e6e9ed'         # figure keys
tecla_borde='#a3aab5'   # their lower edge
funcion='#8290a8'       # the top row of function keys
funcion_borde='#56637a'
operacion='#f0a23a'     # the column of operation keys
operacion_borde='#b06a14'
igual='#d8462f'         # the equals key
igual_borde='#942a1b'

calculadora() {
  # Body: outline, then the face with its lit and its shaded edge.
  echo "$contorno 5 1 28 31 2.5"
  echo "$brillo 6 2 27 30 1.5"
  echo "$sombra_cuerpo 7 3 27 30 1"
  echo "$cuerpo 7 3 26 29 1"
  # Display: bezel, shadow along its top and left, the glass.
  echo "$contorno 8 4 25 13 0.5"
  echo "$sombra_pantalla 9 5 24 12 0"
  echo "$pantalla 10 6 24 12 0"
  # The figures "3.14", right-aligned on the glass, one grid unit a dot. At
  # 48 pixels the dots of even columns and rows are two pixels wide and the
  # others one: the strokes of the figures sit on even columns, so that all
  # of them come out two pixels wide.
  local -a figuras=(
    '###...#.#.#'
    '..#..##.#.#'
    '###...#.###'
    '..#...#...#'
    '###.#.#...#'
  )
  local fila col
  for fila in "${!figuras[@]}"; do
    for ((col = 0; col < ${#figuras[fila]}; col++)); do
      if [ "${figuras[fila]:col:1}" = '#' ]; then
        echo "$cifras $((12 + col)) $((6 + fila)) $((13 + col)) $((7 + fila)) 0"
      fi
    done
  done
  # Keys: four rows of four, 3 x 3 with a gap of one, each with a lower edge.
  local fila_tecla col_tecla izquierda arriba cara borde
  for fila_tecla in 0 1 2 3; do
    for col_tecla in 0 1 2 3; do
      izquierda=$((9 + 4 * col_tecla))
      arriba=$((14 + 4 * fila_tecla))
      if [ "$col_tecla" -eq 3 ] && [ "$fila_tecla" -eq 3 ]; then
        cara=$igual borde=$igual_borde
      elif [ "$col_tecla" -eq 3 ]; then
        cara=$operacion borde=$operacion_borde
      elif [ "$fila_tecla" -eq 0 ]; then
        cara=$funcion borde=$funcion_borde
      else
        cara=$tecla borde=$tecla_borde
      fi
      echo "$borde $izquierda $arriba $((izquierda + 3)) $((arriba + 3)) 0.5"
      echo "$cara $izquierda $arriba $((izquierda + 3)) $((arriba + 2)) 0.5"
    done
  done
}

# Turns the boxes into ImageMagick drawing primitives at a size in pixels.
# Edges fall on whole pixels (rounded at 48, where a grid unit is 1.5 pixels),
# so that every size stays sharp; a box from pixel edge a to b (b excluded)
# is drawn as the rectangle from a to b - 1, which fills exactly those pixels.
primitivas() {
  awk -v k="$(awk -v s="$1" 'BEGIN { print s / 32 }')" '{
    x0 = int($2 * k + 0.5); y0 = int($3 * k + 0.5); x1 = int($4 * k + 0.5) - 1; y1 = int($5 * k + 0.5) - 1; r = $6 * k
    printf "fill %s ", $1
    if (r >= 1) printf "roundrectangle %g,%g %g,%g %g,%g\n", x0, y0, x1, y1, r, r
    else        printf "rectangle %g,%g %g,%g\n", x0, y0, x1, y1
  }'
}

# 32 x 32: drawn pixel for pixel without smoothing, so that it keeps the 16
# colours; the icon file holds it at 4 bits per pixel.
convert -size 32x32 xc:none +antialias -draw "$(calculadora | primitivas 32)" \
  "${sin_metadatos[@]}" "${png_sin_fechas[@]}" "PNG32:$aqui/kestrova.png"
convert "$aqui/kestrova.png" -type PaletteAlpha "${sin_metadatos[@]}" "$aqui/kestrova.ico"

# 48 and 128: the same boxes, smoothed.
for lado in 48 128; do
  convert -size "${lado}x${lado}" xc:none -draw "$(calculadora | primitivas "$lado")" \
    "${sin_metadatos[@]}" "${png_sin_fechas[@]}" "PNG32:$aqui/kestrova-$lado.png"
done

# ---------------------------------------------------------------------------
# The banner, 439 x 47 pixels, shown unscaled at the top of the window: a
# dark band with a fine gold rule near each edge, the compass rose on the
# left, the graticule globe on the right and "Morvenza" between them, with a
# short rule on each side of the title. Pixel centres are at whole numbers,
# so the middle row is y = 23.
ancho=439 alto=47
banda_alta='#1c314d' banda_baja='#0d192b'   # the band, lighter at the top
oro='#d4b46a' oro_oscuro='#7d6230'         # rules, rings and the rose's shaded halves
letras='#f3f0e6'                           # the title
oceano='#1f4a73'                           # the globe's sphere
titulo=Morvenza
cuerpo_titulo=30

# Where the title's ink falls when centred by its font metrics; it is then
# moved so that the ink itself sits in the middle of the band.
read -r ancho_tinta alto_tinta x_tinta y_tinta < <(
  convert -size "${ancho}x${alto}" xc:black -font "$fuente_titulo" -pointsize "$cuerpo_titulo" \
    -kerning 2 -fill white -gravity center -annotate +0+0 "$titulo" -trim \
    -format '%w %h %X %Y\n' info: | tr -d '+')
desvio_y=$(( (alto - alto_tinta) / 2 - y_tinta ))
desvio_x=$(( (ancho - ancho_tinta) / 2 - x_tinta ))

# The compass rose: two rings, four long points to the cardinal directions
# and four short ones between them, each point split into a lit and a
# shaded half.
rosa() {
  awk -v cx="$1" -v cy="$2" -v lit="$oro" -v shade="$oro_oscuro" -v ring="$oro" 'BEGIN {
    pi = atan2(0, -1)
    printf "fill none stroke %s stroke-width 1.2 circle %g,%g %g,%g\n", ring, cx, cy, cx + 16.5, cy
    printf "stroke-width 0.8 circle %g,%g %g,%g\n", cx, cy, cx + 13.5, cy
    printf "stroke none\n"
    for (i = 0; i < 8; i++) {
      largo = (i % 2 == 0) ? 16 : 9.5; medio = (i % 2 == 0) ? 3.8 : 2.6
      a = i * pi / 4 - pi / 2
      px = cx + largo * cos(a); py = cy + largo * sin(a)
      lx = cx + medio * cos(a - pi / 4); ly = cy + medio * sin(a - pi / 4)
      rx = cx + medio * cos(a + pi / 4); ry = cy + medio * sin(a + pi / 4)
      printf "fill %s polygon %g,%g %g,%g %g,%g\n", shade, cx, cy, lx, ly, px, py
      printf "fill %s polygon %g,%g %g,%g %g,%g\n", lit, cx, cy, px, py, rx, ry
    }
    printf "fill %s circle %g,%g %g,%g\n", shade, cx, cy, cx + 1.8, cy
  }'
}

# The graticule globe, seen from above the equator: the central meridian and
# those 45 degrees east and west of it (ellipses of half-width r sin 45), the
# equator and the parallels of 30 degrees north and south (at r sin 30 from
# it, half-width r cos 30).
globo() {
  awk -v cx="$1" -v cy="$2" -v sea="$oceano" -v line="$oro" 'BEGIN {
    r = 16
    printf "fill %s stroke none circle %g,%g %g,%g\n", sea, cx, cy, cx + r, cy
    printf "fill none stroke %s stroke-width 0.8\n", line
    printf "line %g,%g %g,%g\n", cx, cy - r, cx, cy + r
    printf "ellipse %g,%g %g,%g 0,360\n", cx, cy, r * sqrt(0.5), r
    printf "line %g,%g %g,%g\n", cx - r, cy, cx + r, cy
    for (s = -1; s <= 1; s += 2) {
      y = cy + s * r / 2; m = r * sqrt(3) / 2
      printf "line %g,%g %g,%g\n", cx - m, y, cx + m, y
    }
    printf "stroke-width 1.2 circle %g,%g %g,%g\n", cx, cy, cx + r + 0.5, cy
  }'
}

centro_izquierdo=23 centro_derecho=$((ancho - 1 - 23)) medio=$(( (alto - 1) / 2 ))
izquierda_titulo=$(( (ancho - ancho_tinta) / 2 )) derecha_titulo=$(( (ancho + ancho_tinta) / 2 ))
adornos="$(
  echo "fill none stroke $oro stroke-width 1"
  echo "line 0,3 $ancho,3 line 0,$((alto - 4)) $ancho,$((alto - 4))"
  echo "line $((centro_izquierdo + 25)),$medio $((izquierda_titulo - 14)),$medio"
  echo "line $((derecha_titulo + 14)),$medio $((centro_derecho - 25)),$medio"
  echo "stroke none fill $oro"
  for x in $((izquierda_titulo - 10)) $((derecha_titulo + 10)); do
    echo "polygon $((x - 3)),$medio $x,$((medio - 3)) $((x + 3)),$medio $x,$((medio + 3))"
  done
  rosa "$centro_izquierdo" "$medio"
  globo "$centro_derecho" "$medio"
)"

convert -size "${ancho}x${alto}" "gradient:$banda_alta-$banda_baja" \
  -draw "$adornos" \
  -font "$fuente_titulo" -pointsize "$cuerpo_titulo" -kerning 2 -fill "$letras" \
  -gravity center -annotate "+${desvio_x}+${desvio_y}" "$titulo" \
  "${sin_metadatos[@]}" -sampling-factor 1x1 -quality 92 "$aqui/morvenza.jpg"
