#!/usr/bin/env bash
# Plays a match of the engine against another engine under the project's match runner
# (torvane-match) and reports the score, every fault count and the engine's reply times against its
# budget. Each opening of the runner's default set is played twice, colours swapped.
#
# Usage: scripts/match.sh GAMES TC OPPONENT [PROTOCOL] [-- RUNNER_OPTIONS...]
#   GAMES (even), TC as the runner takes them (10+0.1, 40/20, ...); OPPONENT an engine of /usr/games with
#   its settings as runner keys, e.g. 'cmd="/usr/games/phalanx -b- -l-" proto=xboard name=phalanx';
#   PROTOCOL of the engine: xboard (default) or uci.
# Fails when the engine has any fault (time, illegal move, crash, stall, false claim, rejected move,
# protocol). Environment: TORVANE (the binary, default build/torvane), TORVANE_OPTIONS (runner keys for the
# engine, e.g. 'option.USE_BOOK=0'), CONCURRENCY (default 8), MATCH (the runner, default
# build/torvane-match beside the engine), KEEP=1.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
engine=${TORVANE:-$root/build/torvane}
games=$1 tc=$2 opponent=$3 protocol=${4:-xboard}
shift $(( $# >= 4 ? 4 : 3 ))
[ "${1:-}" = "--" ] && shift
runner=${MATCH:-$(dirname "$engine")/torvane-match}
[ -x "$runner" ] || runner=$root/build/torvane-match
[ -x "$runner" ] || { echo "match: no runner at $runner (build torvane-match)" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/torvane-match-XXXXXX")
if [ "${KEEP:-0}" = 1 ]; then echo "match: work folder $work"; else trap 'rm -rf "$work"' EXIT; fi
# The engine plays from a folder of its own with its configuration, book and weights files, so its log
# lands there.
mkdir -p "$work/engine"
cp "$engine" "$work/engine/torvane"
for beside in "$(dirname "$engine")"/torvane.cfg "$(dirname "$engine")"/*.bo2 "$(dirname "$engine")"/*.weights; do
  [ -f "$beside" ] && cp "$beside" "$work/engine/"
done

eval "ours=(name=torvane cmd=$work/engine/torvane proto=$protocol dir=$work/engine ${TORVANE_OPTIONS:-})"
eval "theirs=($opponent)"
"$runner" -engine "${ours[@]}" -engine "${theirs[@]}" -each tc="$tc" -rounds $(((games + 1) / 2)) -games 2 \
  -concurrency "${CONCURRENCY:-8}" -log "$work/logs" -pgnout "$work/games.pgn" -json "$work/result.json" \
  -quiet "$@"
python3 "$root/scripts/reply-times.py" "$work/logs" torvane
# Any fault of the engine fails the run.
python3 - "$work/result.json" <<'CHECK'
import json, sys
faults = json.load(open(sys.argv[1]))["faults"]["torvane"]
bad = [f"{kind} {count}" for kind, count in faults.items() if count]
if bad:
    sys.exit("match: faults of the engine: " + ", ".join(bad))
CHECK
