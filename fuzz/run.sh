#!/usr/bin/env bash
# Runs one harness built by build.sh: fuzz/run.sh NAME SECONDS [FORKS]. The corpus grows in
# build/fuzz/corpus/NAME (started from the seeds), crashes land in build/fuzz/artifacts/NAME/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/build/fuzz"
name="$1"
mkdir -p "$out/corpus/$name" "$out/artifacts/$name"
cp -n "$out/seeds/$name"/* "$out/corpus/$name/" 2>/dev/null || true
ASAN_OPTIONS="detect_leaks=0:${ASAN_OPTIONS:-}" exec "$out/$name" "$out/corpus/$name" \
    -fork="${3:-2}" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
    -max_total_time="$2" -rss_limit_mb=4096 -timeout=10 -artifact_prefix="$out/artifacts/$name/"
