#!/bin/sh
# make install into a staging folder (DESTDIR): every program (stripped), game file, example and
# manual page in place, each manual page readable by man, a game directory made from the installed
# files alone by the installed dh3init, and make uninstall taking it all back.
#
# Usage: tests/install/install_test.sh <build directory>

set -eu
build=$1
stage=$(mktemp -d /tmp/dh3-install-XXXXXX)
trap 'rm -rf "$stage"' EXIT
prefix=/usr/local
root=$stage$prefix
failed=0
fail() { echo "FAILED: $*" >&2; failed=1; }

source=$(cd "$(dirname "$0")/../.." && pwd)
# As `make install` does it (without building again).
DESTDIR=$stage cmake --install "$build" --prefix "$prefix" --strip >/dev/null

for program in dh3 dh3init dh3maint dh3view; do
  [ -x "$root/bin/$program" ] || fail "bin/$program is not installed"
  readelf -S "$root/bin/$program" | grep -q '\.debug_info' && fail "bin/$program is not stripped"
done
for file in MAP.ASC MAP.ANS DH3.ANS MAIN.ANS SWAMP.ANS DESERT.ANS RIVER.ANS FOREST.ANS MOUNT.ANS \
            ROAD.ANS GRAVE.ANS GRASS.ANS BRUSH.ANS DH3USER.DOC examples/DH31.CFG examples/door.sys; do
  [ -f "$root/share/dh3/$file" ] || fail "share/dh3/$file is not installed"
done
[ -f "$root/share/doc/dh3/README.md" ] || fail "share/doc/dh3/README.md is not installed"
for page in dh3 dh3init dh3maint dh3view; do
  file=$root/share/man/man6/$page.6
  if [ ! -f "$file" ]; then fail "share/man/man6/$page.6 is not installed"; continue; fi
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$file" 2>&1 >/dev/null || echo "man failed")
  [ -z "$warnings" ] || fail "man -l $page.6: $warnings"
  LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$file" 2>/dev/null | grep -q "^NAME" || fail "man -l $page.6 shows no NAME"
done

# A new game directory from nothing but the installed files.
game=$stage/game
mkdir "$game"
out=$(cd "$game" && "$root/bin/dh3init" --new-game)
echo "$out" | grep -q "^Copied from $root/share/dh3: MAP.ASC .*MAP.ANS" || fail "dh3init --new-game said: $out"
for file in DH3MAP.DAT MAP.ASC MAP.ANS DH3.ANS MAIN.ANS DH3USER.DOC; do
  [ -f "$game/$file" ] || fail "the new game has no $file"
done
cmp -s "$game/MAP.ANS" "$root/share/dh3/MAP.ANS" || fail "MAP.ANS differs from the installed one"
[ ! -e "$game/DH31.CFG" ] || fail "a node configuration was copied"

# A file the directory has stays as it is; the sysop's own map text keeps the picture away.
printf 'my own title' > "$game/DH3.ANS"
rm "$game/MAP.ANS" "$game/MAIN.ANS"
out=$(cd "$game" && "$root/bin/dh3init" --new-game)
echo "$out" | grep -q "^Copied from $root/share/dh3: MAIN.ANS$" || fail "second dh3init --new-game said: $out"
[ "$(cat "$game/DH3.ANS")" = "my own title" ] || fail "an existing DH3.ANS was replaced"
[ ! -e "$game/MAP.ANS" ] || fail "MAP.ANS came without its MAP.ASC"

# A node set up by the installed dh3init starts the installed dh3, wherever the BBS starts it.
(cd "$game" && "$root/bin/dh3init" --node 1 --bbstype DOOR32 --dropfile /bbs/node1/door32.sys >/dev/null) ||
  fail "dh3init --node failed"
grep -qx "exec '$root/bin/dh3' 1 \"\$@\"" "$game/DH31.sh" || fail "DH31.sh does not start $root/bin/dh3"
grep -qx "cd '$game' || exit 1" "$game/DH31.sh" || fail "DH31.sh does not change into $game"
[ -x "$game/DH31.sh" ] || fail "DH31.sh is not executable"

(cd "$game" && "$root/bin/dh3maint" --quiet) || fail "the installed dh3maint failed"
[ -f "$game/RANKINGS.HTML" ] || fail "dh3maint wrote no bulletins"

# make uninstall takes back every installed file and the game's own folders.
make -s -C "$source" uninstall BUILD_DIR="$build" DESTDIR="$stage" >/dev/null
left=$(find "$stage$prefix" -type f -o -type d -name 'dh3*' | head -5)
[ -z "$left" ] || fail "make uninstall left: $left"

[ $failed = 0 ] && echo "installed, checked and uninstalled in $stage"
exit $failed
