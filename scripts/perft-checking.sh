#!/usr/bin/env bash
# Builds the checking configuration and runs `torvane-perft --search 4` on every perft position of
# the project: each count must equal the file's, and no node's incremental state may differ from a
# full recomputation (the checking build stops at the first difference and names it).
#
#   bash scripts/perft-checking.sh [BUILD_DIR]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-checking}"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTORVANE_CHECKING=ON -DTORVANE_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target torvane-perft >/dev/null
perft="$build/torvane-perft"
checked=0
failed=0
for file in "$root/tests/data/perft-standard.txt" "$root/tests/data/perft-random-public.txt"; do
    while IFS= read -r line; do
        case "$line" in '' | '#'*) continue ;; esac
        head="${line%% ;*}"
        want="$(sed -n 's/.*; D4 \([0-9]*\).*/\1/p' <<<"$line")"
        [ -n "$want" ] || continue
        if [[ $head == moves* ]]; then set -- startpos $head; else set -- fen $head; fi
        if ! got="$("$perft" --search 4 "$@" 2>/tmp/checking-perft.$$ | sed -n 's/Nodes searched: //p')"; then
            got="(failed)"
        fi
        checked=$((checked + 1))
        if [ "$got" != "$want" ]; then
            failed=$((failed + 1))
            echo "difference: $head: $got, expected $want"
            cat /tmp/checking-perft.$$
        fi
    done <"$file"
done
rm -f /tmp/checking-perft.$$
echo "$checked positions checked at depth 4, $failed with differences"
[ "$failed" -eq 0 ]
