#!/bin/sh
# The picture importer's quality report: imports ImageMagick's built-in
# pictures (scaled to 256 x 192) and drawn pixel art, and prints the mean
# CIEDE2000 error per pixel beside the floor (the best per-row choice with no
# limit on characters). Usage: scripts/import-quality.sh BUILD_DIR [OUT_DIR]
set -eu
cli="$1/cli/tavik-cli"
out="${2:-$(mktemp -d)}"
mkdir -p "$out"
for name in logo rose wizard granite; do
    convert "$name:" -resize '256x192!' "PNG24:$out/$name.png"
done
# Pixel art: a sky, a sun, ground and a house, drawn in a few flat colours.
convert -size 256x192 xc:'#5455ED' \
    -fill '#D4C154' -draw 'circle 200,40 220,40' \
    -fill '#21B03B' -draw 'rectangle 0,140 255,191' \
    -fill '#D4524D' -draw 'rectangle 60,90 140,150' \
    -fill '#CCCCCC' -draw 'polygon 50,90 100,50 150,90' \
    -fill '#000000' -draw 'rectangle 90,115 110,150' "PNG24:$out/pixelart.png"
printf '%-10s %-10s %10s %10s\n' picture dither mean floor
for name in logo rose wizard granite pixelart; do
    for dither in none ordered diffusion; do
        report=$("$cli" import "$out/$name.png" "$out/$name-$dither.dat" --dither "$dither" --report 2>&1 >/dev/null)
        "$cli" render "$out/$name-$dither.dat" "$out/$name-$dither.png"
        mean=$(printf '%s\n' "$report" | sed -n 's/.*mean error \([0-9.]*\), floor.*/\1/p')
        floor=$(printf '%s\n' "$report" | sed -n 's/.*floor \([0-9.]*\) .*/\1/p')
        printf '%-10s %-10s %10s %10s\n' "$name" "$dither" "$mean" "$floor"
    done
done
echo "pictures in $out"
