#!/usr/bin/env bash
# Runs the engine as PyChess's hint analyser (xboard protocol) on a new game, under a virtual
# display, and checks PyChess's own debug log for what the engine said: PyChess shows every
# tellusererror it does not recognise as an error dialog, and ends each analysis spin with "exit"
# and a set-up of an empty board, whose refusal it hides only when the answer names that board.
# Leaves a screenshot of the window beside the log.
#
# Usage: scripts/pychess-check.sh [SECONDS]   (how long PyChess runs; default 40)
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
mkdir -p "$work/engine" "$work/home/.config/pychess"
cp "$engine" "$work/engine/torvane"
md5=$(md5sum "$work/engine/torvane" | cut -d' ' -f1)

# PyChess finds engines in its own list; the analyser is named by its binary's md5.
cat >"$work/home/.config/pychess/engines.json" <<EOF
[{"name": "torvane", "command": "$work/engine/torvane", "protocol": "xboard", "recheck": true,
  "country": "unknown", "md5": "$md5"}]
EOF
cat >"$work/home/.config/pychess/config" <<EOF
[General]
hint_mode = True
spy_mode = False
ana_combobox = $md5
inv_ana_combobox = $md5
show_tip_at_startup = False
dont_show_externals_at_startup = True
max_analysis_spin = 3
EOF

# PyChess runs until the timeout ends it; the screenshot is taken just before.
(
  cd "$work"
  HOME=$work/home timeout "$((seconds + 20))" xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    pychess --log-debug --no-version-check >pychess.out 2>&1 &
    # A new game between two people: the hint analyser follows it from the start.
    sleep 12
    xdotool key ctrl+n || true
    sleep 3
    xdotool key Return || true
    sleep "$1"
    import -window root shot.png || true
    kill %1 2>/dev/null || true
    wait' _ "$seconds"
) || true

log=$(ls "$work"/home/.local/share/pychess/*.log 2>/dev/null | head -n 1 || true)
[ -n "$log" ] || { echo "pychess-check: PyChess wrote no log" >&2; exit 1; }
cp "$work/shot.png" "$root/build/pychess-check.png" 2>/dev/null || true
cp "$log" "$root/build/pychess-check.log" 2>/dev/null || true

analyses=$(grep -c "('Torvane'.*DEBUG: analyze$" "$log" || true)
echo "pychess-check: the engine was asked to analyse $analyses times"
failed=0
[ "$analyses" -gt 0 ] || { echo "pychess-check: the engine never analysed" >&2; failed=1; }
# What the engine said that PyChess shows as a dialog: a tellusererror not naming the empty board,
# and any error line.
if grep "('Torvane'" "$log" | grep -E 'DEBUG: (tellusererror|Error|Illegal move)' | grep -v '8/8/8/8/8/8/8/8'; then
  echo "pychess-check: the engine reported errors that PyChess shows (above)" >&2
  failed=1
fi
[ "$failed" = 0 ] && echo "pychess-check: no error shown"
exit $failed
