#!/usr/bin/env bash
# The demo: run by ./dev run in a copy of this folder (build/demo).
# Usage: run-demo.sh PATH-TO-TESSELLATRIX
set -euo pipefail
tessellatrix="$1"

# hero.png: a 32 x 32 sprite on the mask colour (magenta), which becomes transparent.
echo "== tessellatrix demo.kpj -tset src=hero +16c col=16"
"$tessellatrix" demo.kpj -tset src=hero +16c col=16
echo "== files written:"
for file in hero.til.c hero.pal.c hero.map.c; do
    printf '  %-12s %6d bytes\n' "$file" "$(wc -c <"$file")"
done
echo "== the map (hero.map.c):"
sed -n '/{/,$p' hero.map.c
echo "== elements of demo.kpj:"
grep -a '^  Element: ' demo.kpj | tr -d '\r'
