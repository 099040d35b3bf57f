#!/usr/bin/env bash
# Runs the engine under PyChess (xboard protocol) in a virtual display, twice: once as the hint
# analyser of a new game between two people (PyChess ends each analysis spin with "exit" and a
# set-up of an empty board, and hides the refusal only when the answer names that board), and once
# as both players of a new game. Each time PyChess's own debug log is read for what the engine
# said: PyChess shows every tellusererror it does not recognise as an error dialog. A screenshot of
# each run is left in build/ beside the logs.
#
# Usage: scripts/pychess-check.sh [SECONDS]   (how long each game runs; default 40)
# The engine is build/torvane unless TORVANE names another binary; KEEP=1 keeps the work folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
engine=${TORVANE:-$root/build/torvane}
seconds=${1:-40}
export PATH=/usr/games:$PATH

for tool in pychess xvfb-run import xdotool; do
  command -v "$tool" >/dev/null || { echo "pychess-check: $tool is not installed" >&2; exit 2; }
done
[ -x "$engine" ] || { echo "pychess-check: no engine at $engine" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/torvane-pychess-XXXXXX")
if [ "${KEEP:-0}" = 1 ]; then echo "pychess-check: work folder $work"; else trap 'rm -rf "$work"' EXIT; fi
mkdir -p "$work/engine"
cp "$engine" "$work/engine/torvane"
md5=$(md5sum "$work/engine/torvane" | cut -d' ' -f1)
failed=0

# One PyChess session in a home of its own: NAME, then the new-game dialog's two players
# (0 a person; 2 the engine, after the person and PyChess's own engine).
session() {
  local name=$1 white=$2 black=$3 home=$work/$1
  mkdir -p "$home/.config/pychess"
  # PyChess finds engines in its own list; the analyser is named by its binary's md5.
  cat >"$home/.config/pychess/engines.json" <<EOF
[{"name": "torvane", "command": "$work/engine/torvane", "protocol": "xboard", "recheck": true,
  "country": "unknown", "md5": "$md5"}]
EOF
  cat >"$home/.config/pychess/config" <<EOF
[General]
hint_mode = True
spy_mode = False
ana_combobox = $md5
inv_ana_combobox = $md5
show_tip_at_startup = False
dont_show_externals_at_startup = True
max_analysis_spin = 3
whiteplayercombobox = $white
blackplayercombobox = $black
EOF
  # PyChess runs until the game has had its time; the screenshot is taken just before the end.
  (
    cd "$home"
    HOME=$home timeout "$((seconds + 150))" xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
      # PyChess looks for engines on the PATH too: without the games folder there it finds only ours.
      PATH=/usr/local/bin:/usr/bin:/bin /usr/games/pychess --log-debug --no-version-check >pychess.out 2>&1 &
      # The new game once the engines are known.
      for _ in $(seq 120); do
        grep -qs "Engine finished torvane" .local/share/pychess/*.log && break
        sleep 1
      done
      sleep 3
      xdotool key ctrl+n || true
      sleep 3
      xdotool key Return || true
      sleep "$1"
      import -window root shot.png || true
      kill %1 2>/dev/null || true
      wait' _ "$seconds"
  ) || true

  local log
  log=$(ls "$home"/.local/share/pychess/*.log 2>/dev/null | head -n 1 || true)
  [ -n "$log" ] || { echo "pychess-check: $name: PyChess wrote no log" >&2; failed=1; return; }
  mkdir -p "$root/build"
  cp "$home/shot.png" "$root/build/pychess-check-$name.png" 2>/dev/null || true
  cp "$log" "$root/build/pychess-check-$name.log"

  local analyses moves
  analyses=$(grep -c "('Torvane'.*DEBUG: analyze$" "$log" || true)
  moves=$(grep -c "('Torvane'.*DEBUG: move [a-h][1-8][a-h][1-8]" "$log" || true)
  echo "pychess-check: $name: the engine was asked to analyse $analyses times and played $moves moves"
  case $name in
    analysis) [ "$analyses" -gt 0 ] || { echo "pychess-check: $name: the engine never analysed" >&2; failed=1; } ;;
    game) [ "$moves" -gt 0 ] || { echo "pychess-check: $name: the engine never moved" >&2; failed=1; } ;;
  esac
  # What the engine said that PyChess shows as a dialog: a tellusererror not naming the empty
  # board, and any error line.
  if grep "('Torvane'" "$log" | grep -E 'DEBUG: (tellusererror|Error|Illegal move)' | grep -v '8/8/8/8/8/8/8/8'; then
    echo "pychess-check: $name: the engine reported errors that PyChess shows (above)" >&2
    failed=1
  fi
}

session analysis 0 0
session game 2 2
[ "$failed" = 0 ] && echo "pychess-check: no error shown"
exit $failed
