#!/usr/bin/env bash
# Speed check: nodes per second of the engine and of Glaurung 2.2 on the same five middle-game
# positions (one thread, 64 MiB, SECONDS each, 2 unless given), in one run, RUNS times over (3 unless
# given) with the medians at the end. The engine's figures come from `torvane-bench --speed`; Glaurung
# is asked over UCI with `go movetime` and its last reported node count is taken. With BASELINE set to
# another build directory, its bench runs in each round too (before and after a change, side by side).
# The load average is printed before and after, with a warning when it is above 1: on a busy machine
# the engines share the processors with others, and the ratio is not the idle machine's.
# Usage: [BASELINE=DIR] scripts/speed-check.sh [BUILD_DIR] [SECONDS] [RUNS]
set -uo pipefail
cd "$(dirname "$0")/.."
bench="${1:-build}/torvane-bench"
seconds="${2:-2}"
runs="${3:-3}"
glaurung="${GLAURUNG:-/usr/games/glaurung}"
[ -x "$bench" ] || { echo "no $bench: build the release first" >&2; exit 2; }

# The positions of torvane-bench --speed, in its order.
positions=(
    "r1bq1rk1/2pnbppp/p2p1n2/1p2p3/3PP3/1BP2N1P/PP3PP1/RNBQR1K1 w - - 1 11"
    "r1bq1rk1/pp1nbppp/2p1p3/3n2B1/2BP4/2N1PN2/PP3PPP/2RQK2R w K - 1 10"
    "r2q1rk1/1p1nbppp/p2pbn2/4p3/4P3/1NN1BP2/PPPQ2PP/2KR1B1R w - - 5 11"
    "r1bq1rk1/pppnn1bp/3p2p1/3Ppp2/2P1P3/2NN4/PP2BPPP/R1BQ1RK1 w - - 0 11"
    "r1b2rk1/pp1nqppp/2n1p3/3pP3/2pP1P2/2N2N2/PPPQ2PP/2KR1B1R w - - 0 11"
)

# Glaurung's nodes per second over the five positions: total nodes over total search time.
glaurung_nps() {
    local ms=$((seconds * 1000)) nodes=0 line last
    local start end
    coproc GL { "$glaurung" 2>/dev/null; }
    echo "uci" >&"${GL[1]}"
    echo "setoption name Threads value 1" >&"${GL[1]}"
    echo "setoption name OwnBook value false" >&"${GL[1]}"
    echo "setoption name Hash value 64" >&"${GL[1]}"
    echo "isready" >&"${GL[1]}"
    while read -r line <&"${GL[0]}"; do [ "$line" = readyok ] && break; done
    local elapsed=0
    for fen in "${positions[@]}"; do
        echo "ucinewgame" >&"${GL[1]}"
        echo "position fen $fen" >&"${GL[1]}"
        echo "isready" >&"${GL[1]}"
        while read -r line <&"${GL[0]}"; do [ "$line" = readyok ] && break; done
        start=$(date +%s%N)
        echo "go movetime $ms" >&"${GL[1]}"
        last=0
        while read -r line <&"${GL[0]}"; do
            case "$line" in
            bestmove*) break ;;
            *" nodes "*) last=$(sed -n 's/.* nodes \([0-9]*\).*/\1/p' <<<"$line") ;;
            esac
        done
        end=$(date +%s%N)
        nodes=$((nodes + ${last:-0}))
        elapsed=$((elapsed + (end - start) / 1000000))
    done
    echo "quit" >&"${GL[1]}"
    wait "$GL_PID" 2>/dev/null
    echo $((elapsed > 0 ? nodes * 1000 / elapsed : 0))
}

# The load averages over 1, 5 and 15 minutes, with a warning when the first is above 1.
show_load() {
    local load five fifteen
    read -r load five fifteen _ </proc/loadavg
    echo "load average $1: $load, $five, $fifteen"
    if awk -v l="$load" 'BEGIN { exit !(l > 1) }'; then
        echo "warning: load average $load is above 1; other work shares the processors and the figures are not an idle machine's"
    fi
}

median() { sort -n | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : int((a[NR / 2] + a[NR / 2 + 1]) / 2) }'; }

baseline="${BASELINE:+$BASELINE/torvane-bench}"
[ -z "$baseline" ] || [ -x "$baseline" ] || { echo "no $baseline" >&2; exit 2; }
show_load before
ours=() theirs=() before=() ratios=()
for ((run = 1; run <= runs; ++run)); do
    o=$("$bench" --speed "$seconds" | sed -n 's/^Nodes\/second: //p')
    if [ -x "$glaurung" ]; then t=$(glaurung_nps); else t=0; fi
    r=$(awk -v a="$o" -v b="$t" 'BEGIN { printf("%.3f", (b > 0) ? a / b : 0) }')
    ratios+=("$r")
    line="run $run: torvane $o nodes/s, glaurung $t nodes/s (ratio $r)"
    if [ -n "$baseline" ]; then
        b=$("$baseline" --speed "$seconds" | sed -n 's/^Nodes\/second: //p')
        before+=("$b")
        line="$line, baseline $b nodes/s"
    fi
    echo "$line"
    ours+=("$o")
    theirs+=("$t")
done
o=$(printf '%s\n' "${ours[@]}" | median)
t=$(printf '%s\n' "${theirs[@]}" | median)
line="median: torvane $o nodes/s, glaurung $t nodes/s, ratio $(awk -v a="$o" -v b="$t" 'BEGIN { printf("%.2f", (b > 0) ? a / b : 0) }')"
if [ -n "$baseline" ]; then
    b=$(printf '%s\n' "${before[@]}" | median)
    line="$line; baseline $b nodes/s, speed-up $(awk -v a="$o" -v b="$b" 'BEGIN { printf("%.2f", (b > 0) ? a / b : 0) }')"
fi
echo "$line"
# The machine's speed drifts between runs: each run's own ratio, the engines searched one after the
# other, says more than the ratio of the medians.
echo "median of the runs' ratios: $(printf '%s\n' "${ratios[@]}" | sort -n | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }')"
show_load after
