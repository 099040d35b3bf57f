#!/usr/bin/env bash
# Builds and benches the engine the way OpenBench's client does: from a copy of the tree's tracked
# files (as the client unpacks a commit), "make -j EXE=PATH [CXX=...]" in its root, then "./NAME bench"
# from the folder of the binary, several at once. The node count of every run must be the one in
# tests/bench-signature and the same in all runs; each must give nodes per second; "uci" must list
# the Threads and Hash options the client sets.
#
# Usage: scripts/openbench-check.sh [CXX]   (CXX: a compiler for the build, as the client may pass)
# KEEP=1 keeps the work folder; BENCHES=N runs N benches at once (default 2); JOBS=N is passed on to
# make (the Makefile's default: one compiler per processor).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
compiler=${1:-}
benches=${BENCHES:-2}

work=$(mktemp -d "${TMPDIR:-/tmp}/torvane-openbench-XXXXXX")
if [ "${KEEP:-0}" = 1 ]; then echo "openbench-check: work folder $work"; else trap 'rm -rf "$work"' EXIT; fi

mkdir -p "$work/tree" "$work/engines"
(cd "$root" && git ls-files -z | tar --null -T - -cf -) | tar -xf - -C "$work/tree"

name=Torvane-check
make_args=(-j "EXE=$work/engines/$name")
[ -n "$compiler" ] && make_args+=("CXX=$compiler")
[ -n "${JOBS:-}" ] && make_args+=("JOBS=$JOBS")
echo "openbench-check: make ${make_args[*]}"
start=$SECONDS
if ! (cd "$work/tree" && make "${make_args[@]}") >"$work/make.out" 2>&1; then
  tail -n 30 "$work/make.out" >&2
  echo "openbench-check: the build failed" >&2
  exit 1
fi
echo "openbench-check: built in $((SECONDS - start)) s"

expected=$(tr -dc '0-9' <"$root/tests/bench-signature")
cd "$work/engines"
pids=()
for i in $(seq "$benches"); do
  ./"$name" bench >"bench.$i" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!pids[@]}"; do
  wait "${pids[$i]}" || { echo "openbench-check: bench $((i + 1)) ended with status $?" >&2; failed=1; }
done

# The client reads the output from its last line up, with every character that is neither a letter
# nor a digit read as a blank, and takes the first node count and the first speed it meets.
for i in $(seq "$benches"); do
  read -r nodes nps < <(python3 - "bench.$i" <<'PY'
import re, sys
nodes = speed = None
for line in reversed(open(sys.argv[1], encoding="ascii").read().strip().split("\n")):
    line = re.sub(r"[^a-zA-Z0-9 ]+", " ", line)
    n = re.search(r"(\d+\s+nodes)|(nodes\s+\d+)|(nodes searched\s+\d+)", line, re.I)
    s = re.search(r"(\d+\s+nps)|(nps\s+\d+)|(nodes second\s+\d+)", line, re.I)
    if n and nodes is None: nodes = int(re.search(r"\d+", n.group()).group())
    if s and speed is None: speed = int(re.search(r"\d+", s.group()).group())
print(nodes if nodes is not None else "none", speed if speed is not None else "none")
PY
)
  echo "openbench-check: bench $i: $nodes nodes, $nps nps"
  [ "$nodes" = "$expected" ] || { echo "openbench-check: bench $i: $nodes nodes, not $expected" >&2; failed=1; }
  case $nps in '' | none | 0 | *[!0-9]*) echo "openbench-check: bench $i: no speed" >&2; failed=1 ;; esac
  grep -q "^Nodes searched: $expected\$" "bench.$i" || { echo "openbench-check: no 'Nodes searched'" >&2; failed=1; }
  grep -q '^Nodes/second: [0-9]*$' "bench.$i" || { echo "openbench-check: no 'Nodes/second'" >&2; failed=1; }
done

options=$(printf 'uci\nquit\n' | timeout 30 ./"$name")
for option in 'option name Threads type spin' 'option name Hash type spin'; do
  grep -q "^$option" <<<"$options" || { echo "openbench-check: uci lists no '$option'" >&2; failed=1; }
done
[ "$failed" = 0 ] && echo "openbench-check: passed"
exit "$failed"
