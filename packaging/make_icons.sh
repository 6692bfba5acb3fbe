#!/usr/bin/env bash
# Draws the program's icon at each size of the icon theme from packaging/icons/: the
# light behind the structure in silhouette, its shafts streaming past, on a tile of the
# scene's dusk sky with transparent corners. quorvel.svg is the drawing (installed as
# the scalable icon too); quorvel-small.svg is the same on the 16-pixel grid with
# thicker shapes, for 16 and 32 pixels, where the lattice and the thin shafts would
# blur. Rewrites packaging/icons/quorvel-N.png; look at the images and commit them.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/lib/packages.sh
ensure_packages librsvg2-bin
for size in 16 32 48 64 128 256; do
    drawing=packaging/icons/quorvel.svg
    [ "$size" -gt 32 ] || drawing=packaging/icons/quorvel-small.svg
    rsvg-convert -w "$size" -h "$size" "$drawing" -o "packaging/icons/quorvel-$size.png"
done
echo "Wrote:"
ls -l packaging/icons/
