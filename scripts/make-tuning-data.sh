#!/usr/bin/env bash
# Makes the tuner's data set: games played by the project's match runner, then a few quiet positions
# of each game labelled with its result (torvane-tune extract). Self-play searches by nodes alone and
# every engine plays each game fresh (restart=on), so the same settings make the same games. A search
# by nodes plays the same game from the same opening again, so the games come in blocks, each of every
# opening of the project's set once (300), block b with the two sides at NODES + 100 (b mod 10) and
# NODES + 100 (b div 10) nodes a move (the search looks at its node limit every 64 nodes: smaller steps
# would replay the same games). Then pairs of games, colours swapped, against Debian's engines in
# /usr/games that are installed: Glaurung by nodes (4 times as many, and at least 4000, as below that
# it sometimes answers with no move), and
# Phalanx, GNU Chess (over xboard) and Fairy-Max (without address randomisation) on a short clock, as
# they keep no node or depth limit; those games depend on the machine's speed.
#
# Usage: scripts/make-tuning-data.sh [OUT_DIR]     (default tuning-data; not committed)
# Environment: SELF_BLOCKS (blocks of self-play games, default 66), OPPONENT_ROUNDS (pairs of games
# against each of Debian's engines, default 50, 0 for none), NODES (default 600), OPPONENT_TC
# (default 1+0.01), CONCURRENCY (default 6), SEED (the openings' order and the positions' choice,
# default 1), PER_GAME (positions a game, default 60), BUILD (the build folder with torvane,
# torvane-match and torvane-tune, default build). Writes OUT_DIR/games-*.pgn and OUT_DIR/positions.txt
# ("FEN | result | castled").
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-tuning-data}
build=$(cd "${BUILD:-$root/build}" && pwd)
self_blocks=${SELF_BLOCKS:-66} opponent_rounds=${OPPONENT_ROUNDS:-50} opponent_tc=${OPPONENT_TC:-1+0.01}
nodes=${NODES:-600} concurrency=${CONCURRENCY:-6} seed=${SEED:-1} per_game=${PER_GAME:-60}
for tool in torvane torvane-match torvane-tune; do
  [ -x "$build/$tool" ] || { echo "make-tuning-data: no $build/$tool (build it first)" >&2; exit 2; }
done
openings=$root/data/openings/torvane-openings.pgn
count=$(grep -c '^\[Event ' "$openings")
mkdir -p "$out/engine"
out=$(cd "$out" && pwd)
rm -f "$out"/games-*.pgn
# The engine plays from a folder of its own, so that whatever it writes lands there; a small hash
# table is plenty at these node counts and quick to clear for every game.
engine="cmd=$build/torvane dir=$out/engine proto=uci option.OwnBook=false restart=on hash=1"
common=(-each tc=600+10 -openings "file=$openings" order=random "seed=$seed" -concurrency "$concurrency"
  -resign movecount=4 score=1500 -quiet)

start=$(date +%s)
for ((block = 0; block < self_blocks; ++block)); do
  a=$((nodes + 100 * (block % 10))) b=$((nodes + 100 * (block / 10)))
  "$build/torvane-match" -engine $engine nodes=$a name=torvane-a -engine $engine nodes=$b name=torvane-b \
    "${common[@]}" -games 1 -rounds "$count" -pgnout "$out/games-self-$a-$b.pgn" | sed -n 1p
done
opponents=()
[ -x /usr/games/glaurung ] &&
  opponents+=("glaurung cmd=/usr/games/glaurung proto=uci threads=1 hash=1 option.OwnBook=false nodes=$((4 * nodes > 4000 ? 4 * nodes : 4000))")
[ -x /usr/games/phalanx ] && opponents+=("phalanx cmd=/usr/games/phalanx arg=-b- arg=-l- proto=xboard tc=$opponent_tc")
[ -x /usr/games/gnuchess ] && opponents+=("gnuchess cmd=/usr/games/gnuchess arg=--xboard proto=xboard tc=$opponent_tc")
[ -x /usr/games/fairymax ] &&
  opponents+=("fairymax cmd=/usr/bin/setarch arg=-R arg=/usr/games/fairymax proto=xboard tc=$opponent_tc")
if ((opponent_rounds > 0)); then
  for opponent in "${opponents[@]}"; do
    name=${opponent%% *}
    # shellcheck disable=SC2086 # the settings are words
    "$build/torvane-match" -engine $engine nodes=$nodes name=torvane -engine dir=$out/engine restart=on \
      name=$name ${opponent#* } "${common[@]}" -games 2 -rounds "$opponent_rounds" \
      -pgnout "$out/games-$name.pgn" | sed -n 1p
  done
fi
"$build/torvane-tune" extract --per-game "$per_game" --seed "$seed" "$out"/games-*.pgn >"$out/positions.txt"
echo "make-tuning-data: $(wc -l <"$out/positions.txt") positions in $out/positions.txt, $(($(date +%s) - start)) s"
