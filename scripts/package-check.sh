#!/usr/bin/env bash
# The Debian package from end to end: builds it (a portable x86-64-v2 binary in build-package, with
# the shared tablebase library, and as Debian hardens its programs a position-independent executable,
# checked string functions and a read-only relocation table; the stack protector is left out, as it would check every node), checks its contents and has lintian check it (no error allowed),
# installs it with apt-get, then as an ordinary user (nobody, when run as root) starts "torvane"
# from PATH, checks where it found its configuration, book and tables and where its game log went,
# lets a headless xboard list it from its plug-in file and plays a game with it under that listing,
# and removes the package again. Installing and removing need root or sudo.
#
# Usage: scripts/package-check.sh     KEEP=1 keeps the work folder (and, should a check fail before
# the removal, the package installed); JOBS=N compiles on N processors.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build=${BUILD_DIR:-build-package}
sudo_cmd=()
[ "$(id -u)" = 0 ] || sudo_cmd=(sudo)
as_root() { "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive "$@"; }

for p in lintian dpkg-dev xboard xvfb xauth fairymax gnuchess-book gaviotatb libgaviotatb-dev; do
  dpkg -s "$p" >/dev/null 2>&1 || as_root apt-get install -y -qq "$p" >/dev/null
done

echo "package-check: building the package in $build"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTORVANE_TESTS=OFF -DTORVANE_ARCH=x86-64-v2 \
  -DTORVANE_GAVIOTA_SHARED=ON -DTORVANE_PIE=ON -DCMAKE_INSTALL_PREFIX=/usr -DTORVANE_INSTALL_BINDIR=games \
  -DTORVANE_INSTALL_TABLEBASE=/usr/share/gaviotatb/gtb4 -DTORVANE_INSTALL_DEBIAN_DOCS=ON \
  -DCMAKE_CXX_FLAGS="-D_FORTIFY_SOURCE=2" -DCMAKE_EXE_LINKER_FLAGS="-Wl,-z,relro -Wl,-z,now" >/dev/null
cmake --build "$build" -j"${JOBS:-$(nproc)}" >"$build/build.out" 2>&1 || { tail -n 30 "$build/build.out" >&2; exit 1; }
if grep -q 'warning:' "$build/build.out"; then grep -A3 'warning:' "$build/build.out" >&2; echo "package-check: the build warns" >&2; exit 1; fi
rm -f "$build"/torvane_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb=$root/$build/torvane_${version}_amd64.deb
[ -f "$deb" ] || { echo "package-check: no $deb" >&2; exit 1; }
echo "package-check: $(basename "$deb"), $(stat -c %s "$deb") bytes"

failed=0
fail() { echo "package-check: $*" >&2; failed=1; }

# What the package holds and asks for.
contents=$(dpkg-deb -c "$deb" | awk '{ print $NF }')
for path in ./usr/games/torvane ./usr/games/torvane-bench ./usr/games/torvane-book ./usr/games/torvane-perft ./usr/games/torvane-match \
  ./usr/share/torvane/torvane.cfg ./usr/share/torvane/Torvane.bo2 ./usr/share/torvane/torvane-openings.pgn \
  ./usr/share/man/man6/torvane.6.gz \
  ./usr/share/games/plugins/xboard/torvane.eng ./usr/share/doc/torvane/copyright; do
  grep -qx "$path" <<<"$contents" || fail "the package lacks $path"
done
grep -q 'libgaviotatb1' <<<"$(dpkg-deb -f "$deb" Depends)" || fail "no dependency on libgaviotatb1"
[ "$(dpkg-deb -f "$deb" Recommends)" = gaviotatb ] || fail "gaviotatb is not recommended"

echo "package-check: lintian"
lintian --fail-on error --info "$deb" || fail "lintian reports errors"

if dpkg -s torvane >/dev/null 2>&1; then as_root apt-get remove -y -qq torvane >/dev/null; fi
echo "package-check: apt-get install $deb"
as_root apt-get install -y -qq "$deb" >/dev/null
installed=1
work=$(mktemp -d "${TMPDIR:-/tmp}/torvane-package-XXXXXX")
finish() {
  if [ "${KEEP:-0}" = 1 ]; then echo "package-check: work folder $work"; return; fi
  rm -rf "$work"
  [ "$installed" = 1 ] && as_root apt-get remove -y -qq torvane >/dev/null || true
}
trap finish EXIT

# An ordinary user with a home of its own and the PATH Debian gives users.
home=$work/home
mkdir -p "$home" "$work/play"
user_path=/usr/local/bin:/usr/bin:/bin:/usr/games
if [ "$(id -u)" = 0 ]; then
  chown -R nobody:nogroup "$work"
  as_user() { setpriv --reuid=nobody --regid=nogroup --clear-groups env -i HOME="$home" PATH="$user_path" \
    TMPDIR=/tmp "$@"; }
else
  as_user() { env -i HOME="$home" PATH="$user_path" TMPDIR=/tmp "$@"; }
fi
cd "$work/play"

found=$(as_user sh -c 'command -v torvane')
[ "$found" = /usr/games/torvane ] || fail "torvane on PATH is '$found', not /usr/games/torvane"

# Configuration, book and tables from /usr/share; the bench's node count the tree's.
uci=$(printf 'uci\nquit\n' | as_user timeout 30 torvane)
grep -q '^option name Hash type spin default 96 ' <<<"$uci" || fail "the installed configuration was not read"
grep -q '^option name BookFile type string default /usr/share/torvane/Torvane.bo2$' <<<"$uci" ||
  fail "the installed book is not the default"
grep -q '^info string TbPath=</usr/share/gaviotatb/gtb4>$' <<<"$uci" || fail "the tables are not the default"
grep -q '^info string InitTb=3$' <<<"$uci" || fail "the 3-man tables were not found"
expected=$(tr -dc '0-9' <"$root/tests/bench-signature")
as_user timeout 120 torvane bench | tail -n 1 | grep -q "^$expected nodes [0-9]* nps$" ||
  fail "torvane bench does not end with $expected nodes"

# The fitted weights are found in the installed data folder by their name alone.
uci=$(printf 'uci\nsetoption name WeightsFile value Torvane-fitted.weights\nuci\nquit\n' | as_user timeout 30 torvane)
grep -q '^option name WeightsFile type string default Torvane-fitted.weights$' <<<"$uci" ||
  fail "the installed Torvane-fitted.weights was not found"

# The user's own configuration counts over the installed one.
mkdir -p "$home/.config/torvane"
printf 'TABLEBASE=/nowhere\n' >"$home/.config/torvane/torvane.cfg"
[ "$(id -u)" = 0 ] && chown -R nobody:nogroup "$home/.config"
printf 'ping 1\n' | as_user timeout 30 torvane | grep -q '^TbPath=</nowhere>$' ||
  fail "the user's configuration was not read"
rm -rf "$home/.config/torvane"

# The engine's folder is not the user's: the game log goes to the user's data folder.
printf 'new\nforce\ne2e4\nquit\n' | as_user timeout 30 torvane >/dev/null
grep -q '^1\.   e4 ({})$' "$home/.local/share/torvane/torvane.log" 2>/dev/null ||
  fail "no game log in ~/.local/share/torvane"
[ ! -e torvane.log ] || fail "a game log was left in the working folder"
[ ! -e /usr/games/torvane.log ] || fail "a game log was written beside the installed engine"

# xboard lists engines from the plug-in files it has not seen before when its menus are made: a
# first run with its window (in the virtual display) plays one game from a won position and saves
# its settings; the engine list it saved must hold the plug-in file's command.
printf '7k/8/6KQ/8/8/8/8/8 w - - 0 1\n' >won.fen
[ "$(id -u)" = 0 ] && chown nobody:nogroup won.fen
xboard_common=(-saveSettingsOnExit true -settingsFile "$home/.xboardrc" -saveSettingsFile "$home/.xboardrc"
  -soundProgram "" -xexit -autoflag -mg 1 -tc 0:10 -inc 0.1 -debug)
echo "package-check: xboard lists the engine from its plug-in file"
as_user timeout 120 xvfb-run -a xboard "${xboard_common[@]}" -nameOfDebugFile first.txt -fcp fairymax -scp torvane \
  -lpf won.fen -sgf first.pgn >first.out 2>&1 || fail "the first xboard run failed (status $?)"
sed -n '/^-firstChessProgramNames {/,/^}/p' "$home/.xboardrc" | grep -qx 'torvane' ||
  fail "xboard's engine list holds no line 'torvane' from the plug-in file"

echo "package-check: a game under xboard with the listed engine"
# Fairy-Max 5.0b crashes at random with its addresses randomised (as scripts/gui-games.sh says); xboard's
# own status then tells of the opponent, so the game itself is judged below.
opponent=fairymax
command -v setarch >/dev/null && opponent="setarch -R fairymax"
as_user timeout 300 xvfb-run -a xboard -noGUI "${xboard_common[@]}" -nameOfDebugFile game.txt -fe torvane \
  -scp "$opponent" -sgf game.pgn >game.out 2>&1 || echo "package-check: xboard ended with status $?"
grep -q '^\[Result "\(1-0\|0-1\|1/2-1/2\)"\]' game.pgn 2>/dev/null || fail "the game under xboard did not finish"
grep -q '^\[White "Torvane' game.pgn 2>/dev/null || fail "the listed engine did not play White"
if grep -Ei '\{[^}]*(on time|illegal|forfeit|disconnect|crash|exited|not respond)[^}]*\}' game.pgn; then
  fail "the game ended by a fault (above)"
fi
if grep -E '<first *: *(Illegal move|tellusererror|Error)' game.txt; then fail "protocol errors from the engine (above)"; fi
[ -f game.pgn ] && sed -n 's/^\[\(White\|Black\|Result\|Termination\) /  &/p' game.pgn

echo "package-check: apt-get remove torvane"
cd "$root"
as_root apt-get remove -y -qq torvane >/dev/null
installed=0
dpkg -s torvane >/dev/null 2>&1 && fail "torvane is still installed"
for path in /usr/games/torvane /usr/share/torvane /usr/share/games/plugins/xboard/torvane.eng \
  /usr/share/man/man6/torvane.6.gz; do
  [ ! -e "$path" ] || fail "$path is left after the removal"
done
[ "$failed" = 0 ] && echo "package-check: passed"
exit "$failed"
