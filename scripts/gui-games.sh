#!/usr/bin/env bash
# Plays games of the engine against fairymax under a real xboard (headless, in a virtual display):
# first in the xboard protocol, then in UCI through polyglot. Checks the games and xboard's debug
# log for illegal moves, losses on time and protocol errors, and prints the engine's score.
#
# Usage: scripts/gui-games.sh [GAMES] [BASE] [INCREMENT] [MOVES_PER_CONTROL]
#   GAMES per protocol (default 2), BASE as minutes:seconds (default 0:20), INCREMENT in seconds
#   (default 0.2; 0 for none), MOVES_PER_CONTROL for a repeating control (then no increment).
# The engine is build/torvane unless TORVANE names another binary; KEEP=1 keeps the work folder;
# PROTOCOLS=uci (or xboard) plays only those games; PONDER=0 plays without pondering; NPS=N plays the
# engine's xboard games on a node clock of N nodes a second (xboard's -secondNPS).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
engine=${TORVANE:-$root/build/torvane}
games=${1:-2}
base=${2:-0:20}
increment=${3:-0.2}
mps=${4:-}
export PATH=/usr/games:$PATH

for tool in xboard xvfb-run fairymax polyglot; do
  command -v "$tool" >/dev/null || { echo "gui-games: $tool is not installed" >&2; exit 2; }
done
[ -x "$engine" ] || { echo "gui-games: no engine at $engine" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/torvane-gui-XXXXXX")
if [ "${KEEP:-0}" = 1 ]; then echo "gui-games: work folder $work"; else trap 'rm -rf "$work"' EXIT; fi

# The engine runs from a folder of its own with its configuration and books beside it, so that its
# game log lands there and not in the build folder.
engine_dir=$work/engine
mkdir -p "$engine_dir"
cp "$engine" "$engine_dir/torvane"
for beside in "$(dirname "$engine")"/torvane.cfg "$(dirname "$engine")"/*.bo2; do
  [ -f "$beside" ] && cp "$beside" "$engine_dir/"
done

# Fairy-Max 5.0b crashes at random after "memory" on some address layouts (several games in ten);
# without address randomisation it does not.
opponent=fairymax
command -v setarch >/dev/null && opponent="setarch -R fairymax"

clock=(-tc "$base")
if [ -n "$mps" ]; then clock+=(-mps "$mps"); else clock+=(-inc "$increment"); fi
# Generous: every game may last 150 moves and use both clocks in full, every period and increment.
limit=$(awk -v g="$games" -v b="$base" -v i="$increment" -v m="${mps:-0}" 'BEGIN {
  split(b, t, ":"); s = t[1] * 60 + t[2]; periods = m > 0 ? int((150 + m - 1) / m) : 1
  if (m > 0) i = 0
  printf "%d", g * (2 * (s * periods + 150 * i) + 90) + 60 }')

failed=0
play() {  # protocol name, then the extra xboard options for the engine
  local name=$1; shift
  local dir=$work/$name
  mkdir -p "$dir"
  echo "gui-games: $name: $games games, ${clock[*]}"
  ( cd "$dir" && timeout "$limit" xvfb-run -a xboard -noGUI -saveSettingsOnExit false -soundProgram "" \
      -xexit -autoflag -mg "$games" -fcp "$opponent" -scp "./torvane" -sd "$engine_dir" "$@" \
      -ponderNextMove "$([ "${PONDER:-1}" = 0 ] && echo false || echo true)" \
      "${clock[@]}" -sgf games.pgn -debug -nameOfDebugFile debug.txt >xboard.out 2>&1 ) || {
    echo "gui-games: $name: xboard did not finish (status $?)" >&2; failed=1; }
  [ -f "$dir/games.pgn" ] || { echo "gui-games: $name: no games were saved" >&2; failed=1; return; }

  local played
  played=$(grep -c '^\[Result ' "$dir/games.pgn" || true)
  [ "$played" = "$games" ] || { echo "gui-games: $name: $played of $games games finished" >&2; failed=1; }

  # Game ends that mean a fault of either side's handling of the game.
  if grep -Ei '\{[^}]*(on time|illegal|forfeit|disconnect|crash|exited|not respond)[^}]*\}' "$dir/games.pgn"; then
    echo "gui-games: $name: a game ended by a fault (above)" >&2; failed=1
  fi
  # What the engine printed (xboard marks it "<second"; under UCI polyglot's log has the engine's
  # own lines): no refused moves and no error of any kind, not even an unknown command.
  if grep -E '<second *: *(Illegal move|tellusererror|Error)' "$dir/debug.txt"; then
    echo "gui-games: $name: protocol errors from the engine (above)" >&2; failed=1
  fi
  if [ -f "$dir/polyglot.log" ] && grep -E 'Engine->Adapter: *(info string )?(Illegal move|Error)' "$dir/polyglot.log"; then
    echo "gui-games: $name: protocol errors from the engine (above)" >&2; failed=1
  fi
  # Both engines ponder unless PONDER=0.
  grep -q '>second *: *hard' "$dir/debug.txt" || [ "${PONDER:-1}" = 0 ] ||
    { echo "gui-games: $name: the engine was not asked to ponder" >&2; failed=1; }
  awk -v me="Torvane" '
    /^\[White / { white = $0 } /^\[Black / { black = $0 }
    /^\[Result / {
      r = $2; gsub(/[]"]/, "", r)
      mine = index(white, me) ? "w" : (index(black, me) ? "b" : "")
      if (r == "1/2-1/2") d++
      else if ((r == "1-0" && mine == "w") || (r == "0-1" && mine == "b")) w++
      else if (r == "1-0" || r == "0-1") l++
    }
    END { printf "gui-games: %s: Torvane won %d, lost %d, drew %d\n", proto, w, l, d }' proto="$name" "$dir/games.pgn"
  check_time_use "$name" "$dir/games.pgn" || failed=1
}

# No move of the engine before move 30 may take more than a quarter of what its clock held; the
# times come from xboard's move comments ("{+0.25/9 1.3}": 1.3 seconds).
check_time_use() {
  command -v python3 >/dev/null || { echo "gui-games: $1: python3 missing, time use not checked"; return 0; }
  python3 - "$1" "$2" "$base" "$increment" "${mps:-0}" <<'PY'
import re, sys
name, pgn, base, inc, mps = sys.argv[1], sys.argv[2], sys.argv[3], float(sys.argv[4]), int(sys.argv[5])
minutes, _, seconds = base.partition(":")
base = int(minutes) * 60 + float(seconds or 0)
if mps: inc = 0.0
text = open(pgn, encoding="utf-8", errors="replace").read()
games = re.split(r"\n(?=\[Event )", text)
worst, bad = 0.0, 0
for game in games:
    white = re.search(r'\[White "([^"]*)"', game)
    if not white: continue
    side = 0 if "Torvane" in white.group(1) else 1
    body = game[game.rfind("]") + 1:]
    ply, used, move = -1, 0.0, 0
    for token in re.findall(r"\{[^}]*\}|[^\s{}]+", body):
        if token.startswith("{"):
            t = re.search(r"/-?\d+\s+([\d.]+)\s*\}", token)
            if ply % 2 != side or not t: continue
            spent = float(t.group(1))
            periods = (move - 1) // mps + 1 if mps else 1
            clock = base * periods + (move - 1) * inc - used
            if move < 30 and clock > 0:
                worst = max(worst, spent / clock)
                if spent > clock / 4 + 0.1:
                    bad += 1
                    print(f"gui-games: {name}: move {move} took {spent} s of {clock:.1f} s left")
            used += spent
        elif re.fullmatch(r"\d+\.(\.\.)?|1-0|0-1|1/2-1/2|\*", token):
            continue
        else:
            ply += 1
            if ply % 2 == side: move += 1
print(f"gui-games: {name}: largest share of the clock for one move before move 30: {worst:.2f}")
sys.exit(1 if bad else 0)
PY
}

for protocol in ${PROTOCOLS:-xboard uci}; do
  case $protocol in
    xboard) play xboard ${NPS:+-secondNPS "$NPS"} ;;
    uci) play uci -sUCI -secondOptions "Polyglot Log=1,Polyglot LogFile=$work/uci/polyglot.log" ;;
    *) echo "gui-games: unknown protocol $protocol" >&2; exit 2 ;;
  esac
done

exit $failed
