#!/usr/bin/env bash
# Makes the tuner's data set: games played by the project's match runner at a fixed node count per
# move (self-play, and against Glaurung from /usr/games when it is installed), then a few quiet
# positions of each game labelled with its result (torvane-tune extract). Every engine plays each
# game fresh (restart=on) and searches by nodes alone, so the same settings make the same games.
# A search by nodes plays the same game from the same opening again, so the games come in blocks,
# each of every opening of the project's set once (300), each block at 100 nodes more a move (the
# search looks at its node limit every 64 nodes: smaller steps would replay the same games).
#
# Usage: scripts/make-tuning-data.sh [OUT_DIR]     (default tuning-data; not committed)
# Environment: SELF_BLOCKS (blocks of self-play games, one game an opening, as the same engine with
# the colours swapped would play the same game; default 10), GLAURUNG_BLOCKS (blocks of pairs of
# games against Glaurung, colours swapped; default 2, 0 for none), NODES (per move in the first
# block, default 2000; Glaurung gets twice as many, as below 4000 it sometimes answers with no move),
# CONCURRENCY (default 4), SEED (the openings' order and the positions' choice, default 1), PER_GAME
# (positions a game, default 5), BUILD (the build folder with torvane, torvane-match and
# torvane-tune, default build). Writes OUT_DIR/games-*.pgn and OUT_DIR/positions.txt ("FEN | result").
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-tuning-data}
build=$(cd "${BUILD:-$root/build}" && pwd)
self_blocks=${SELF_BLOCKS:-10} glaurung_blocks=${GLAURUNG_BLOCKS:-2}
nodes=${NODES:-2000} concurrency=${CONCURRENCY:-4} seed=${SEED:-1} per_game=${PER_GAME:-5}
for tool in torvane torvane-match torvane-tune; do
  [ -x "$build/$tool" ] || { echo "make-tuning-data: no $build/$tool (build it first)" >&2; exit 2; }
done
openings=$root/data/openings/torvane-openings.pgn
count=$(grep -c '^\[Event ' "$openings")
mkdir -p "$out/engine"
out=$(cd "$out" && pwd)
rm -f "$out"/games-*.pgn
# The engine plays from a folder of its own, so that whatever it writes lands there.
engine="cmd=$build/torvane dir=$out/engine proto=uci option.OwnBook=false restart=on"
glaurung="cmd=/usr/games/glaurung dir=$out/engine proto=uci threads=1 option.OwnBook=false restart=on"
common=(-each tc=600+10 -openings "file=$openings" order=random "seed=$seed" -concurrency "$concurrency"
  -resign movecount=4 score=1500 -quiet)

start=$(date +%s)
for ((block = 0; block < self_blocks; ++block)); do
  n=$((nodes + 100 * block))
  "$build/torvane-match" -engine $engine nodes=$n name=torvane-a -engine $engine nodes=$n name=torvane-b \
    "${common[@]}" -games 1 -rounds "$count" -pgnout "$out/games-self-$n.pgn" | sed -n 1p
done
if [ -x /usr/games/glaurung ]; then
  for ((block = 0; block < glaurung_blocks; ++block)); do
    n=$((nodes + 100 * block))
    "$build/torvane-match" -engine $engine nodes=$n name=torvane -engine $glaurung nodes=$((2 * n)) name=glaurung \
      "${common[@]}" -games 2 -rounds "$count" -pgnout "$out/games-glaurung-$n.pgn" | sed -n 1p
  done
fi
"$build/torvane-tune" extract --per-game "$per_game" --seed "$seed" "$out"/games-*.pgn >"$out/positions.txt"
echo "make-tuning-data: $(wc -l <"$out/positions.txt") positions in $out/positions.txt, $(($(date +%s) - start)) s"
