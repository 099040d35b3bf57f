#!/usr/bin/env bash
# Makes the default opening book "Torvane.bo2" beside the engine in the given build directory from
# the Polyglot book of Debian's gnuchess-book package, as deep as it fits below 5 MB. Without that
# package it does nothing and the engine plays without a book.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build}
source_book=/usr/share/games/gnuchess/book.bin
tool="$out/torvane-book"
book="$out/Torvane.bo2"
limit=5000000

if [ ! -f "$source_book" ]; then
  echo "make-book: $source_book not found (package gnuchess-book); no book made" >&2
  exit 0
fi
if [ ! -x "$tool" ]; then
  echo "make-book: $tool not built" >&2
  exit 1
fi
if [ -f "$book" ] && [ "$book" -nt "$source_book" ] && [ "$book" -nt "$tool" ]; then
  exit 0
fi

partial="$book.partial"
trap 'rm -f "$partial"' EXIT
for plies in 17 16 15 14 13 12 11 10 9 8; do
  "$tool" from-polyglot "$partial" "$source_book" --max-ply "$plies" >&2
  size=$(stat -c %s "$partial")
  if [ "$size" -lt "$limit" ]; then
    mv "$partial" "$book"
    echo "make-book: $book, $size bytes, moves up to ply $plies" >&2
    exit 0
  fi
done
echo "make-book: no depth keeps the book below $limit bytes" >&2
exit 1
