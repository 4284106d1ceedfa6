#!/usr/bin/env bash
# Builds the libFuzzer harnesses (fuzz/fuzz_*.cpp) with clang++ against the engine's sources, with
# AddressSanitizer and UndefinedBehaviorSanitizer, into build/fuzz/, then writes the seed corpora
# into build/fuzz/seeds/<harness>/ with the engine's own encoders and savers.
# Usage: fuzz/build.sh [JOBS]    Needs clang and libclang-rt-14-dev (Debian).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/build/fuzz"
jobs="${1:-6}"
cxx="${CXX:-clang++}"
flags=(-std=c++20 -g -O1 -fno-omit-frame-pointer -fsanitize=address,undefined
       -fno-sanitize-recover=undefined -I"$root/src/core" -DTESSELLATRIX_VERSION='"fuzz"')
libs=(-lpng -ljpeg -lgif -ltiff -pthread)
mkdir -p "$out/obj"

# The engine, instrumented for coverage; an object is rebuilt when its source or a header is newer.
newest_header="$(find "$root/src/core" -name '*.h' -printf '%T@\n' | sort -n | tail -1)"
compile_one() {
    local src="$1" obj="$2"
    shift 2
    if [ -f "$obj" ] && [ "$(stat -c %Y "$obj")" -ge "$(stat -c %Y "$src")" ] &&
        [ "$(stat -c %Y "$obj")" -ge "${NEWEST_HEADER%.*}" ]; then
        return 0
    fi
    mkdir -p "$(dirname "$obj")"
    "$@" -c "$src" -o "$obj"
}
export -f compile_one
export NEWEST_HEADER="$newest_header"
(cd "$root/src/core" && find . -name '*.cpp' | sort) | sed 's|^\./||' |
    xargs -P "$jobs" -I{} bash -c 'compile_one "$0/src/core/{}" "$1/obj/{}.o" "${@:2}"' \
        "$root" "$out" "$cxx" "${flags[@]}" -fsanitize=fuzzer-no-link
objects=()
while IFS= read -r o; do objects+=("$o"); done < <(find "$out/obj" -name '*.o' | sort)

# The seed maker is a plain program (no fuzzer main).
"$cxx" "${flags[@]}" "$root/fuzz/make_seeds.cpp" "$root/fuzz/fuzz_support.cpp" "${objects[@]}" \
    "${libs[@]}" -o "$out/make_seeds"
pids=()
for harness in "$root"/fuzz/fuzz_*.cpp; do
    name="$(basename "$harness" .cpp)"
    [ "$name" = fuzz_support ] && continue
    "$cxx" "${flags[@]}" -fsanitize=fuzzer "$harness" "$root/fuzz/fuzz_support.cpp" \
        "${objects[@]}" "${libs[@]}" -o "$out/$name" &
    pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid"; done
rm -rf "$out/seeds"
ASAN_OPTIONS=detect_leaks=0 "$out/make_seeds" "$out/seeds"
echo "fuzzers in $out; seeds in $out/seeds"
