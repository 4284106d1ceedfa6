#!/usr/bin/env bash
# The demo batch: run by ./dev run in a copy of this folder (build/demo).
# Usage: run-demo.sh PATH-TO-TESSELLATRIX
set -euo pipefail
tessellatrix="$1"

echo "== script batch: settings through statements"
"$tessellatrix" demo.kpj 'convert.shades 16; system.maxObjects 1; convert.maxPrecision 300'
echo "== done: demo.kpj saved"
