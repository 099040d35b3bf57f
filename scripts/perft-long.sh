#!/usr/bin/env bash
# Long perft check of the release build: every published depth of the standard positions and of the
# Chess960 positions (read as UCI_Chess960 reads them), and depth 4 of the random-game positions,
# through build/torvane-perft. Usage: scripts/perft-long.sh [BUILD_DIR]
set -uo pipefail
cd "$(dirname "$0")/.."
perft="${1:-build}/torvane-perft"
[ -x "$perft" ] || { echo "no $perft: build the release first" >&2; exit 2; }

# One job per line: DEPTH EXPECTED ARGUMENTS...
jobs() {
    grep -v '^#' tests/data/perft-standard.txt | while IFS=';' read -r fen rest; do
        IFS=';' read -ra depths <<<"$rest"
        for d in "${depths[@]}"; do
            read -r label count <<<"$d"
            echo "${label#D} $count fen $fen"
        done
    done
    grep -v '^#' tests/data/perft-chess960-public.txt | while IFS=';' read -r fen rest; do
        IFS=';' read -ra depths <<<"$rest"
        for d in "${depths[@]}"; do
            read -r label count <<<"$d"
            echo "${label#D} $count chess960 fen $fen"
        done
    done
    grep -v '^#' tests/data/perft-random-public.txt | while IFS=';' read -r moves _ _ _ d4; do
        read -r label count <<<"$d4"
        echo "${label#D} $count startpos $moves"
    done
}

check() {
    local depth=$1 expected=$2
    shift 2
    local flags=()
    if [ "$1" = chess960 ]; then
        flags=(--chess960)
        shift
    fi
    local got
    got=$("$perft" "${flags[@]}" "$depth" "$@" 2>/dev/null | sed -n 's/^Nodes searched: //p')
    if [ "$got" = "$expected" ]; then echo ok; else echo "FAIL depth $depth: expected $expected, got ${got:-nothing}: $*"; fi
}
export -f check
export perft

results=$(jobs | xargs -P "$(nproc)" -I{} bash -c 'check {}')
failures=$(grep -c '^FAIL' <<<"$results")
grep '^FAIL' <<<"$results"
echo "$(grep -c '^ok' <<<"$results") passed, $failures failed"
[ "$failures" -eq 0 ]
