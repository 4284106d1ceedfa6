#!/usr/bin/env bash
# The demo batch: run by ./dev run in a copy of this folder (build/demo).
# Usage: run-demo.sh PATH-TO-TESSELLATRIX
set -euo pipefail
tessellatrix="$1"

echo "== script batch: settings through statements"
"$tessellatrix" demo.kpj 'convert.shades 16; system.maxObjects 1; convert.maxPrecision 300'
echo "== done: demo.kpj saved"

# hero.png: a 32 x 32 sprite on the mask colour (magenta), which becomes transparent.
echo "== conversion batch: hero.png to a 4-bit tileset, its 16-colour palette and a map"
"$tessellatrix" demo.kpj -tset src=hero col=16 +16c
echo "== files written:"
for file in hero.til.c hero.pal.c hero.map.c; do
    printf '  %-12s %6d bytes\n' "$file" "$(wc -c <"$file")"
done
echo "== the map:"
sed -n '/{/,$p' hero.map.c
