#!/usr/bin/env bash
# Sanitizer builds for CI:
#   build-asan: address and undefined-behaviour sanitizers, the whole test suite;
#   build-tsan: thread sanitizer, the protocol dialogue tests (engine thread, timer thread and
#               command loop running together), the helper-thread and shared-table tests, then a
#               dialogue of searches on four threads (stops racing the searches, pondering,
#               analysis) with the engine's helper threads.
# Every sanitizer report fails the run, also one from an engine process that a test started: the
# reports go to files under the build directory, which are printed and counted at the end.
#
#   bash scripts/ci-sanitizers.sh [asan|tsan]...      (default: both)
#   JOBS=2 bash scripts/ci-sanitizers.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=${JOBS:-$(nproc)}
parts=("$@")
[ ${#parts[@]} -eq 0 ] && parts=(asan tsan)
# The thread sanitizer runs the dialogues, the searches with helper threads and the table shared
# by threads: their names mark them.
dialogues=${TSAN_TESTS:-Dialogue|HelperPool|ConcurrentStores}

status=0

collect_reports() {
  local reports=$1 label=$2
  local found=0
  for f in "$reports"/report*; do
    [ -e "$f" ] || continue
    found=$((found + 1))
    echo "---- $label report $(basename "$f") ----"
    head -60 "$f"
  done
  if [ $found -gt 0 ]; then
    echo "ci-sanitizers: $label: $found report(s) from instrumented processes (see $reports)"
    return 1
  fi
  return 0
}

# Searches with helpers, fed at once so that stops race the starts and ends of the searches; the
# engine must answer each UCI search once and end cleanly.
threads_dialogue() {
  local engine=$1 scratch
  scratch=$(mktemp -d)
  cp "$engine" "$scratch/torvane"
  local script="uci\nsetoption name Threads value 4\nsetoption name OwnBook value false\nposition startpos\n"
  local i
  # A go that comes while a search thinks is ignored: every go here meets a stop before the next.
  for i in $(seq 1 30); do script+="go infinite\nstop\ngo depth 3\nstop\n"; done
  script+="position startpos moves e2e4\ngo ponder wtime 3000 btime 3000\nisready\nponderhit\nstop\nquit\n"
  local uci
  uci=$(cd "$scratch" && { printf "$script"; sleep 5; } | timeout 600 ./torvane)
  local replies
  replies=$(grep -c '^bestmove ' <<<"$uci")
  local xboard="xboard\nprotover 2\ncores 4\nnew\nforce\ne2e4\nanalyze\nexit\nanalyze\n"
  xboard+="e7e5\nexit\nhard\nsd 4\ngo\n?\nping 1\nquit\n"
  (cd "$scratch" && { printf "$xboard"; sleep 5; } | timeout 600 ./torvane >/dev/null)
  local status=$?
  rm -rf "$scratch"
  if [ "$replies" -ne 61 ] || [ $status -ne 0 ]; then
    echo "ci-sanitizers: threads dialogue: $replies UCI replies of 61, xboard run status $status" >&2
    return 1
  fi
  echo "ci-sanitizers: threads dialogue: 61 UCI replies, xboard run ended cleanly"
}

build() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
}

for part in "${parts[@]}"; do
  case $part in
    asan)
      dir=$root/build-asan
      echo "== address and undefined-behaviour sanitizers: whole suite ($dir)"
      build "$dir" -DTORVANE_SANITIZE=ON -DTORVANE_TSAN=OFF
      reports=$dir/sanitizer-reports
      rm -rf "$reports"
      mkdir -p "$reports"
      export ASAN_OPTIONS="log_path=$reports/report:detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1"
      export UBSAN_OPTIONS="log_path=$reports/report:print_stacktrace=1:halt_on_error=1"
      (cd "$dir" && ctest --output-on-failure -j"$jobs" --timeout 900) || status=1
      collect_reports "$reports" "asan/ubsan" || status=1
      unset ASAN_OPTIONS UBSAN_OPTIONS
      ;;
    tsan)
      dir=$root/build-tsan
      echo "== thread sanitizer: tests matching '$dialogues' ($dir)"
      build "$dir" -DTORVANE_TSAN=ON -DTORVANE_SANITIZE=OFF
      reports=$dir/sanitizer-reports
      rm -rf "$reports"
      mkdir -p "$reports"
      export TSAN_OPTIONS="log_path=$reports/report:halt_on_error=0:second_deadlock_stack=1:history_size=4"
      (cd "$dir" && ctest --output-on-failure -j"$jobs" --timeout 900 -R "$dialogues") || status=1
      threads_dialogue "$dir/torvane" || status=1
      collect_reports "$reports" "tsan" || status=1
      unset TSAN_OPTIONS
      ;;
    *)
      echo "ci-sanitizers: unknown part '$part' (asan or tsan)" >&2
      exit 2
      ;;
  esac
done

if [ $status -eq 0 ]; then
  echo "ci-sanitizers: no sanitizer report, every test passed"
else
  echo "ci-sanitizers: FAILED"
fi
exit $status
