#!/usr/bin/env bash
# Soak test: plays GAMES games (default 200) of the engine against a Debian engine at fast time
# controls (10 s + 0.1 s per move, and 40 moves in 20 s), in batches that alternate xboard and UCI,
# with pondering on in half of the xboard games. Each batch is one match of the project's runner
# (torvane-match) and one engine process, in a directory of its own with its own copy of the engine
# and its game log.
#
# Fails unless, for our engine, every batch shows: no crash, no hang (stall, or a batch past its
# time limit), no illegal or rejected move, no false result claim, no loss on time, no protocol
# fault; a well-formed game log; and a flat memory: the peak resident size at the end of the
# process within 10% of what it was after its tenth game.
#
#   bash scripts/soak.sh [GAMES]
# Settings (environment):
#   MATCH          the match runner (default torvane-match beside the engine; built when missing)
#   ENGINE         the engine binary (default build/torvane; built in Release when missing)
#   OPPONENT       the opponent's command (default /usr/games/fairymax), OPPONENT_PROTO xboard|uci
#   PARALLEL       batches at once (default 4); each batch plays one game at a time
#   SOAK_DIR       where batches, logs and results go (default build-soak)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
games=${1:-200}
engine=${ENGINE:-$root/build/torvane}
opponent=${OPPONENT:-/usr/games/fairymax}
opponent_proto=${OPPONENT_PROTO:-xboard}
parallel=${PARALLEL:-4}
soak=${SOAK_DIR:-$root/build-soak}
case $soak in /*) ;; *) soak=$root/$soak ;; esac

if [ ! -x "$engine" ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build -j"$(nproc)" --target torvane >/dev/null
fi
runner=${MATCH:-$(dirname "$engine")/torvane-match}
if [ ! -x "$runner" ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build -j"$(nproc)" --target torvane-match >/dev/null
  runner=$root/build/torvane-match
fi
opponent_bin=${opponent%% *}
if ! command -v "$opponent_bin" >/dev/null 2>&1; then
  echo "soak: opponent $opponent_bin not found (apt-get install fairymax, or set OPPONENT)" >&2
  exit 2
fi

rm -rf "$soak"
mkdir -p "$soak"

# The engine runs behind a relay that passes every line on, turns pondering on after each "easy"
# when asked to, and notes the engine's peak resident size when its eleventh game starts (the tenth
# is over) and when it is told to quit.
cat > "$soak/relay.sh" <<'RELAY'
#!/usr/bin/env bash
here=$(cd "$(dirname "$0")" && pwd)
ponder=${1:-0}
pidfile=$(mktemp)
peak() {
  local pid
  pid=$(cat "$pidfile" 2>/dev/null)
  [ -n "$pid" ] && awk -v what="$1" -v pid="$pid" '/^VmHWM:/ { print what, pid, $2 }' "/proc/$pid/status" \
    >> "$here/memory.txt" 2>/dev/null
}
relay() {
  local games=0 line
  while IFS= read -r line; do
    case $line in
      new|ucinewgame)
        games=$((games + 1))
        [ $games -eq 11 ] && peak after10 ;;
      quit) peak end ;;
    esac
    printf '%s\n' "$line"
    [ "$ponder" = 1 ] && [ "$line" = easy ] && printf 'hard\n'
  done
}
relay | { echo "$BASHPID" > "$pidfile"; exec "$here/torvane"; }
status=${PIPESTATUS[1]}
rm -f "$pidfile"
exit "$status"
RELAY
chmod +x "$soak/relay.sh"

# protocol, pondering, time control
batches=(
  "xboard 1 10+0.1"
  "uci 0 10+0.1"
  "xboard 0 10+0.1"
  "uci 0 40/20"
  "xboard 1 40/20"
  "uci 0 10+0.1"
  "xboard 0 40/20"
  "uci 0 40/20"
)
per_batch=$(( (games + ${#batches[@]} - 1) / ${#batches[@]} ))
per_batch=$(( (per_batch + 1) / 2 * 2 ))  # each opening is played with both colours

play_batch() {
  local i=$1 proto=$2 ponder=$3 tc=$4
  local dir=$soak/batch-$i
  mkdir -p "$dir"
  cp "$engine" "$dir/torvane"
  for f in "$(dirname "$engine")"/torvane.cfg "$(dirname "$engine")"/*.bo2; do
    [ -f "$f" ] && cp "$f" "$dir/"
  done
  cp "$soak/relay.sh" "$dir/relay.sh"
  # a game of 40/20 lasts at most some 3 minutes; allow 5 per game before calling it a hang
  local limit=$((per_batch * 300 + 120))
  local start=$SECONDS
  local rc=0
  timeout "$limit" "$runner" \
      -engine name=torvane cmd="$dir/relay.sh $ponder" proto="$proto" dir="$dir" \
      -engine name=opponent cmd="$opponent" proto="$opponent_proto" \
      -each tc="$tc" -rounds $((per_batch / 2)) -games 2 -concurrency 1 -openings order=random seed="$i" \
      -pgnout "$dir/games.pgn" -json "$dir/result.json" -log "$dir/protocol" \
      > "$dir/runner.out" 2> "$dir/runner.err" || rc=$?
  echo "$rc $((SECONDS - start))" > "$dir/exit"
}

echo "soak: $((per_batch * ${#batches[@]})) games in ${#batches[@]} batches of $per_batch, $parallel at a time, in $soak"
for i in "${!batches[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do sleep 2; done
  read -r proto ponder tc <<<"${batches[$i]}"
  play_batch "$i" "$proto" "$ponder" "$tc" &
done
wait

status=0
fail() { echo "soak: FAIL: $*"; status=1; }
total_games=0
for i in "${!batches[@]}"; do
  dir=$soak/batch-$i
  read -r proto ponder tc <<<"${batches[$i]}"
  label="batch $i ($proto, ponder $ponder, $tc)"
  read -r rc seconds < "$dir/exit"
  if [ "$rc" = 124 ]; then fail "$label: hung, stopped after ${seconds}s"; fi
  if [ ! -f "$dir/result.json" ]; then
    fail "$label: runner ended with status $rc and no result"
    tail -5 "$dir/runner.err" | sed 's/^/    /'
    continue
  fi
  summary=$(python3 -c '
import json, sys
r = json.load(open(sys.argv[1]))
f, o = r["faults"]["torvane"], r["faults"]["opponent"]
bad = ", ".join(f"{k} {n}" for k, n in f.items() if n > 0) or "-"
score = "W %d D %d L %d" % (r["wins"], r["draws"], r["losses"])
print("|".join(str(x) for x in [r["games"], score, bad, r["warnings"]["torvane"], sum(o.values())]))
' "$dir/result.json")
  IFS='|' read -r played score faults warnings opponent_faults <<<"$summary"
  total_games=$((total_games + played))
  echo "soak: $label: $played games, $score (for torvane), ${seconds}s, faults: $faults, warnings: $warnings," \
       "opponent faults: $opponent_faults"
  [ "$faults" = "-" ] || fail "$label: engine faults: $faults (see $dir/protocol)"
  [ "$played" -eq "$per_batch" ] || fail "$label: only $played of $per_batch games were played"
  if [ "$warnings" != 0 ]; then
    grep -h '^[^ ]* *! \|Error' "$dir"/protocol/*torvane* 2>/dev/null | sort | uniq -c | sort -rn | head -5 | sed 's/^/    warning: /'
  fi

  # The game log: headers, move lines, result texts; nothing else, and whole lines.
  log=$dir/torvane.log
  if [ ! -s "$log" ]; then
    fail "$label: no game log"
  else
    bad=$(LC_ALL=C grep -vcE '^(\[Event "Computer chess game"\]|\[Date "[0-9]{4}\.[0-9]{2}\.[0-9]{2}"\]|[0-9]+(\.   |\.\.\. )([KQRBN]?[a-h]?[1-8]?x?[a-h][1-8](=[QRBN])? |O-O |O-O-O )?\(\{( |[+-]([0-9]+\.[0-9]{2}|MAT[0-9]+|INF) )?([a-h][1-8][a-h][1-8][QRBN]? )*\}\)|(1-0|0-1|1/2-1/2|\*)( \{[^}]*\})?)$' "$log" || true)
    moves=$(LC_ALL=C grep -cE '^[0-9]+(\.   |\.\.\. )' "$log" || true)
    [ "$bad" = 0 ] || { fail "$label: $bad malformed game-log lines"; LC_ALL=C grep -vnE '^(\[Event|\[Date|[0-9]+(\.   |\.\.\. )|1-0|0-1|1/2|\*)' "$log" | head -3 | sed 's/^/    /'; }
    [ "$(tail -c1 "$log" | od -An -c | tr -d ' ')" = '\n' ] || fail "$label: the game log ends inside a line"
    [ "$moves" -gt 0 ] || fail "$label: the game log holds no move"
  fi

  # Memory: peak resident size after the tenth game and at the end, per engine process.
  if [ -f "$dir/memory.txt" ]; then
    while read -r pid after end; do
      if [ -z "$end" ]; then
        echo "soak: $label: process $pid: peak ${after} kB after game 10, no reading at the end"
        continue
      fi
      echo "soak: $label: process $pid: peak resident ${after} kB after game 10, ${end} kB at the end"
      [ $((end * 10)) -le $((after * 11)) ] || fail "$label: memory grew from ${after} kB to ${end} kB"
    done < <(awk '$1 == "after10" { a[$2] = $3 } $1 == "end" { e[$2] = $3 }
                  END { for (p in a) print p, a[p], (p in e ? e[p] : "") }' "$dir/memory.txt")
  else
    echo "soak: $label: no process played more than 10 games: no memory reading"
  fi
done
echo "soak: $total_games games played"
if [ $status -eq 0 ]; then echo "soak: passed"; else echo "soak: FAILED"; fi
exit $status
