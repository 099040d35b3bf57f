#!/usr/bin/env bash
# Installs what is needed, builds the release engine and its tools, puts the default book and the
# tablebase path beside the engine as scripts/run.sh does, and runs every test. Configuring the build
# copies the tree's torvane.cfg over the prepared one, so without the preparing step a run of this
# script would undo what run.sh set up; the tests themselves never read what lies beside the engine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)"
bash scripts/prepare-data.sh build
cd build
ctest --output-on-failure -j"$(nproc)"
