#!/usr/bin/env bash
# Installs the Debian packages the engine, its data and its tests use. Safe to run again.
set -euo pipefail
# build tools and tests; the tablebase library and its 3-man tables; the Polyglot book the default
# book is made from; a real GUI (xboard under a virtual display, polyglot for UCI) and a sparring engine.
packages=(build-essential cmake libgtest-dev
          libgaviotatb-dev gaviotatb zlib1g-dev
          gnuchess-book
          xboard polyglot fairymax xvfb xauth
          clang libclang-rt-14-dev clang-format)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo_cmd=()
[ "$(id -u)" = 0 ] || sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update -qq || true
# Install one by one so that a package the archive lacks only costs its own feature.
for p in "${missing[@]}"; do
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$p" >/dev/null \
    || echo "setup: package $p could not be installed; going on without it" >&2
done
for p in build-essential cmake libgtest-dev; do
  dpkg -s "$p" >/dev/null 2>&1 || { echo "setup: $p is required" >&2; exit 1; }
done
