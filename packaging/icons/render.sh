#!/bin/sh
# Renders the hicolor PNG sizes from kiv.svg; the PNGs are committed, so a
# build needs no SVG renderer. Run again after changing kiv.svg (librsvg2-bin).
set -eu
cd "$(dirname "$0")"
for size in 16 32 48 64 128 256; do
    rsvg-convert -w "$size" -h "$size" kiv.svg -o "kiv-$size.png"
done
