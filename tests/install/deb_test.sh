#!/bin/sh
# The Debian package from a build folder: its control fields, every file in Debian's places for a
# game, and a game directory made by the packaged dh3init from the packaged files alone (unpacked
# with dpkg -x, so the test installs nothing on the machine).
#
# Usage: tests/install/deb_test.sh <build directory>

set -eu
build=$1
source=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d /tmp/dh3-deb-test-XXXXXX)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAILED: $*" >&2; failed=1; }

deb=$("$source/packaging/build_deb.sh" "$build" "$work")
version=$("$build/bin/dh3" --version | sed -n 's/.* \([0-9][0-9.]*\)$/\1/p')
[ "$(basename "$deb")" = "dh3_${version}_$(dpkg --print-architecture).deb" ] ||
  fail "the package $deb does not carry the version $version that dh3 --version prints"
[ "$(dpkg-deb -f "$deb" Package)" = dh3 ] || fail "the package is not named dh3"
dpkg-deb -f "$deb" Depends | grep -q 'libtelnet' || fail "Depends lacks libtelnet: $(dpkg-deb -f "$deb" Depends)"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the section is not games"

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for file in ./usr/games/dh3 ./usr/games/dh3init ./usr/games/dh3maint ./usr/games/dh3view \
            ./usr/share/games/dh3/MAP.ASC ./usr/share/games/dh3/DH3.ANS ./usr/share/games/dh3/examples/DH31.CFG \
            ./usr/share/man/man6/dh3.6.gz ./usr/share/man/man6/dh3init.6.gz ./usr/share/doc/dh3/copyright \
            ./usr/share/doc/dh3/README.md; do
  echo "$contents" | grep -qx "$file" || fail "the package lacks $file"
done
dpkg-deb -c "$deb" | awk '{print $2}' | grep -qv '^root/root$' && fail "a file in the package is not root's"

dpkg-deb -x "$deb" "$work/root"
mkdir "$work/game"
out=$(cd "$work/game" && "$work/root/usr/games/dh3init" --new-game)
echo "$out" | grep -q "^Copied from $work/root/usr/share/games/dh3: MAP.ASC" || fail "dh3init --new-game said: $out"
[ -f "$work/game/DH3MAP.DAT" ] || fail "the packaged dh3init made no map"

[ $failed = 0 ] && echo "$(basename "$deb") checked"
exit $failed
