#!/usr/bin/env bash
# Makes the default opening set of torvane-match, data/openings/torvane-openings.pgn: 300 distinct
# lines of 6 to 10 plies (60 of each length) drawn with the Polyglot weights of Debian's
# gnuchess-book book by `torvane-book lines --print`, so that both sides stay in well-played lines.
# The set is kept in the repository; this script is how it was made (the draws are seeded).
#
#   bash scripts/make-openings.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
book=/usr/share/games/gnuchess/book.bin
out=data/openings/torvane-openings.pgn
[ -f "$book" ] || { echo "make-openings: $book not found (package gnuchess-book)" >&2; exit 2; }
[ -x "$build/torvane-book" ] || { echo "make-openings: $build/torvane-book not built" >&2; exit 2; }
tmp=$(mktemp)
trap 'rm -f "$tmp"' EXIT
for plies in 6 7 8 9 10; do
  # More draws than needed; the first 60 distinct lines in the order drawn are kept.
  "$build/torvane-book" lines "$book" --lines 3000 --seed "$plies" --max-ply "$plies" --print "$plies" |
    sed 's/ *$//' | awk '!seen[$0]++ && kept++ < 60' >> "$tmp"
done
count=$(wc -l < "$tmp")
{
  n=0
  while IFS= read -r line; do
    n=$((n + 1))
    printf '[Event "torvane-openings %d"]\n[Result "*"]\n\n%s *\n\n' "$n" "$line"
  done < "$tmp"
} > "$out"
echo "make-openings: $out, $count lines"
