#!/usr/bin/env bash
# Plays a match of the engine against another engine under the match runner (shared/tools/match)
# and reports the score, every fault count and the engine's reply times against its budget.
#
# Usage: scripts/match.sh GAMES TC OPPONENT [PROTOCOL] [-- RUNNER_OPTIONS...]
#   GAMES, TC as the runner takes them (10+0.1, 40/20, ...); OPPONENT an engine of /usr/games with
#   its settings as runner keys, e.g. 'cmd="/usr/games/phalanx -b- -l-" proto=xboard name=phalanx';
#   PROTOCOL of the engine: xboard (default) or uci.
# Environment: TORVANE (the binary, default build/torvane), TORVANE_OPTIONS (runner keys for the
# engine, e.g. 'option.USE_BOOK=0'), CONCURRENCY (default 8), MATCH (the runner's folder), KEEP=1.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
engine=${TORVANE:-$root/build/torvane}
games=$1 tc=$2 opponent=$3 protocol=${4:-xboard}
shift $(( $# >= 4 ? 4 : 3 ))
[ "${1:-}" = "--" ] && shift
runner=${MATCH:-$root/../shared/tools/match}
[ -f "$runner/match.js" ] || { echo "match: no runner at $runner" >&2; exit 2; }
[ -d "$runner/node_modules" ] || (cd "$runner" && npm ci --silent)

work=$(mktemp -d "${TMPDIR:-/tmp}/torvane-match-XXXXXX")
if [ "${KEEP:-0}" = 1 ]; then echo "match: work folder $work"; else trap 'rm -rf "$work"' EXIT; fi
# The engine plays from a folder of its own with its configuration and book, so its log lands there.
mkdir -p "$work/engine"
cp "$engine" "$work/engine/torvane"
for beside in "$(dirname "$engine")"/torvane.cfg "$(dirname "$engine")"/*.bo2; do
  [ -f "$beside" ] && cp "$beside" "$work/engine/"
done

eval "ours=(name=torvane cmd=$work/engine/torvane proto=$protocol dir=$work/engine ${TORVANE_OPTIONS:-})"
eval "theirs=($opponent)"
node "$runner/match.js" --engine "${ours[@]}" --engine "${theirs[@]}" --tc "$tc" --games "$games" \
  --concurrency "${CONCURRENCY:-8}" --log "$work/logs" --pgn "$work/games.pgn" --json "$work/result.json" \
  --quiet "$@"
python3 "$root/scripts/reply-times.py" "$work/logs" torvane
