#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each one for SECONDS (default 60) on a copy of its
# seed corpus in fuzz/corpus/<target>. Targets run JOBS at a time (default: the number of cores).
# Exits non-zero when any target finds a fault; its reproducer is kept under
# <build dir>/fuzz-findings/<target>/ and the report's head is printed.
#
#   bash scripts/fuzz.sh [SECONDS] [TARGET...]
#   FUZZ_BUILD_DIR=build-fuzz JOBS=2 bash scripts/fuzz.sh 60
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=${1:-60}
shift || true
build=${FUZZ_BUILD_DIR:-build-fuzz}
case $build in /*) ;; *) build=$root/$build ;; esac
jobs=${JOBS:-$(nproc)}

cxx=${FUZZ_CXX:-}
if [ -z "$cxx" ]; then
  for c in clang++ clang++-16 clang++-15 clang++-14; do
    if command -v "$c" >/dev/null 2>&1; then cxx=$c; break; fi
  done
fi
if [ -z "$cxx" ]; then
  echo "fuzz: clang++ is needed (Debian package clang)" >&2
  exit 1
fi
# libFuzzer's runtime comes with clang's compiler-rt; check that it links before building anything.
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
printf '#include <cstdint>\n#include <cstddef>\nextern "C" int LLVMFuzzerTestOneInput(const uint8_t *, size_t) { return 0; }\n' \
  > "$probe/probe.cpp"
if ! "$cxx" -fsanitize=fuzzer,address,undefined "$probe/probe.cpp" -o "$probe/probe" 2>"$probe/err"; then
  echo "fuzz: $cxx cannot link libFuzzer (install the compiler-rt package of this clang, e.g." \
       "libclang-rt-14-dev or libclang-common-14-dev):" >&2
  cat "$probe/err" >&2
  exit 1
fi

configure=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER="$cxx" -DTORVANE_TESTS=OFF -DTORVANE_FUZZ=ON)
cmake -S . -B "$build" "${configure[@]}" >/dev/null
cmake --build "$build" --target torvane-fuzz -j"$jobs" >/dev/null

if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for f in fuzz/*.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi

work=$build/fuzz-runs
findings=$build/fuzz-findings
mkdir -p "$work" "$findings"

run_target() {
  local t=$1 dir=$work/$1
  rm -rf "$dir"
  mkdir -p "$dir/corpus" "$findings/$t"
  local seeds=()
  [ -d "fuzz/corpus/$t" ] && seeds=("fuzz/corpus/$t")
  # -timeout catches an input that hangs; -rss_limit_mb one that eats memory.
  (cd "$dir" && "$build/torvane-fuzz-$t" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 \
      -max_len=4096 -print_final_stats=1 -artifact_prefix="$findings/$t/" \
      "$dir/corpus" "${seeds[@]/#/$root/}" >"$dir/log" 2>&1)
}

pids=()
names=()
status=0
for t in "${targets[@]}"; do
  if [ ! -x "$build/torvane-fuzz-$t" ]; then
    echo "fuzz: no target $t" >&2
    status=1
    continue
  fi
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 1; done
  run_target "$t" &
  pids+=($!)
  names+=("$t")
done

for i in "${!pids[@]}"; do
  t=${names[$i]}
  log=$work/$t/log
  if wait "${pids[$i]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: //p' "$log" | tail -1)
    echo "fuzz: $t: ${runs:-?} runs in ${seconds}s, no fault"
  else
    status=1
    echo "fuzz: $t: FAULT (reproducer in $findings/$t/, log $log)"
    grep -m1 -A14 -E '^==[0-9]+==ERROR|runtime error|fuzz check failed|ERROR: libFuzzer' "$log" | sed 's/^/    /' || tail -20 "$log"
  fi
done
exit $status
