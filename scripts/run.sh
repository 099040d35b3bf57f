#!/usr/bin/env bash
# Installs what is needed, builds the engine with its configuration, book and tablebases beside it,
# and starts it (arguments are passed on to the engine).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh >&2
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >&2
cmake --build build -j"$(nproc)" >&2
bash scripts/prepare-data.sh build >&2
exec build/torvane "$@"
