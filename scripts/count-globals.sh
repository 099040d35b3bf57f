#!/usr/bin/env bash
# Counts the mutable globals of src/: every object with static storage (namespace scope, file
# scope or a function's static) that the engine can change after start-up. Each source is
# compiled once without optimisation and with debug lines, and the data symbols of the objects
# (nm) name each global and the line that defines it.
#
# Not counted:
#   - const data: a definition whose object cannot change (constexpr, const, a const pointer or a
#     reference), and what the compiler makes itself (vtables, type information, guard variables);
#   - tables filled once at start-up and only read after (the STARTUP list below);
#   - the tablebase kit's shared tables and their own fields (SHARED);
#   - the atomics of the stop protocol (STOP): the command loop's stop request and the engine
#     thread's busy flag.
# A name in none of the lists is counted, so a renamed table shows up rather than hides.
#
#   bash scripts/count-globals.sh          prints file:line name, one a line, then the total
set -euo pipefail
cd "$(dirname "$0")/.."

STARTUP="BishopLookup RankAttacks FileAttacks bishopTable RookGather BishopGather rookGatherTable
bishopGatherTable DirectionTable StepKind KingDistance
PawnFileTable PieceMoveTable PawnMoveTable KeyTableA KeyTableB PvLines sharedTablesBuilt
evaluationKnowledgeOn"
SHARED="registered cacheWords cacheBits libraryPaths libraryOn libraryCacheOn found tbReady tbMaxPieces
cacheBlock"
STOP="stopRequested engineBusy"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
defines=(-DTORVANE_ENGINE_STACK=131072)
# The release build's instruction set, so that the code it compiles for that processor is seen too.
if echo 'int main() {}' | g++ -march=native -x c++ - -o /dev/null >/dev/null 2>&1; then
    defines+=(-march=native)
fi
if echo '#include <gtb-probe.h>' | g++ -E -x c++ - >/dev/null 2>&1; then
    defines+=(-DTORVANE_HAVE_GAVIOTA=1)
fi
export work
find src -name '*.cpp' | sort | xargs -P "$(nproc)" -I{} sh -c \
    'g++ -std=c++20 -O0 -g -w -Isrc '"${defines[*]}"' -c "$1" -o "$work/$(echo "$1" | tr / _).o"' _ {}

listed() { case " $(echo $2) " in *" $1 "*) return 0 ;; esac; return 1; }

# One line per defined data symbol: type, name, file:line (symbols without a line are the
# compiler's own).
for o in "$work"/*.o; do
    nm -l -C --defined-only "$o" | awk -F'\t' 'NF == 2 { print }' |
        awk '$2 ~ /^[BbDdVu]$/' | sed 's/^[0-9a-f]* //'
done | sed "s|$PWD/||" | sort -u >"$work/symbols"

total=0
declare -A excluded=([const]=0 [startup]=0 [shared]=0 [stop]=0)
while IFS=$'\t' read -r kindname location; do
    case $location in src/*) ;; *) continue ;; esac
    name=${kindname#? }
    name=$(echo "$name" | sed -E 's/\(anonymous namespace\):://g; s/\[abi:cxx11\]//g; s/\([^()]*\)/()/g')
    case $name in vtable\ for* | typeinfo* | guard\ variable*) continue ;; esac
    base=${name##*::}
    file=${location%:*}
    line=${location##*:}
    text=$(sed -n "${line}p" "$file")
    if [[ $text =~ constexpr ]] || [[ $text =~ \*[[:space:]]*const[[:space:]] ]] ||
        { [[ $text =~ (^|[[:space:]])const[[:space:]] ]] && ! [[ $text =~ \*[[:space:]]*[A-Za-z_] ]]; }; then
        excluded[const]=$((excluded[const] + 1))
    elif listed "$base" "$STARTUP"; then
        excluded[startup]=$((excluded[startup] + 1))
    elif listed "$base" "$SHARED"; then
        excluded[shared]=$((excluded[shared] + 1))
    elif listed "$base" "$STOP"; then
        excluded[stop]=$((excluded[stop] + 1))
    else
        printf '%s %s\n' "$location" "$name" >>"$work/counted"
        total=$((total + 1))
    fi
done <"$work/symbols"
[ -e "$work/counted" ] && sort -t: -k1,1 -k2,2n "$work/counted"
echo "not counted: ${excluded[const]} const, ${excluded[startup]} start-up tables," \
    "${excluded[shared]} shared-table fields, ${excluded[stop]} stop-protocol atomics"
echo "mutable globals: $total"
