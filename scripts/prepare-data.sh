#!/usr/bin/env bash
# Puts the default book and the tablebase path beside the engine in the given build directory.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build}
if [ -f scripts/make-book.sh ]; then
  bash scripts/make-book.sh "$out" || echo "prepare-data: no book made; the engine runs without one" >&2
fi
cfg="$out/torvane.cfg"
tables=""
for dir in /usr/share/gaviotatb/gtb4 /usr/share/gaviotatb/gtb2 /usr/share/gaviotatb/gtb1; do
  if ls "$dir"/*.gtb.* >/dev/null 2>&1; then tables=$dir; break; fi
done
if [ -n "$tables" ] && [ -f "$cfg" ]; then
  if grep -qi '^[[:space:]]*TABLEBASE' "$cfg"; then
    sed -i "s|^[[:space:]]*[Tt][Aa][Bb][Ll][Ee][Bb][Aa][Ss][Ee].*|TABLEBASE=$tables|" "$cfg"
  else
    printf '; where the endgame tables lie\nTABLEBASE=%s\n' "$tables" >> "$cfg"
  fi
fi
