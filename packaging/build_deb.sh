#!/bin/sh
# The Debian package dh3_<version>_<architecture>.deb from a build folder whose programs are built:
# the programs in /usr/games, the game's files in /usr/share/games/dh3, the manual pages, the README
# and the copyright file in their usual places, the run-time dependencies as dpkg-shlibdeps finds them.
#
# Usage: packaging/build_deb.sh <build folder> <folder for the package>
set -eu
build=$1
out=$2
source=$(cd "$(dirname "$0")/.." && pwd)
version=$(sed -n 's/.*kVersion = "\(.*\)".*/\1/p' "$build/platform/generated/platform/version.h")
arch=$(dpkg --print-architecture)
[ -n "$version" ] || { echo "build_deb.sh: no version in $build" >&2; exit 1; }

work=$(mktemp -d /tmp/dh3-deb-XXXXXX)
trap 'rm -rf "$work"' EXIT
root=$work/root
DESTDIR=$root cmake --install "$build" --prefix /usr --strip >/dev/null
mkdir -p "$root/usr/games" "$root/usr/share/games"
mv "$root"/usr/bin/* "$root/usr/games/"
rmdir "$root/usr/bin"
mv "$root/usr/share/dh3" "$root/usr/share/games/dh3"
install -m 0644 "$source/packaging/copyright" "$root/usr/share/doc/dh3/copyright"
gzip -9n "$root"/usr/share/man/man6/*.6

# dpkg-shlibdeps reads the package's name from a debian/control of its own.
mkdir -p "$work/debian"
printf 'Source: dh3\n\nPackage: dh3\nArchitecture: any\n' > "$work/debian/control"
depends=$(cd "$work" && dpkg-shlibdeps -O "$root"/usr/games/* 2>/dev/null | sed -n 's/^shlibs:Depends=//p')

mkdir -p "$root/DEBIAN"
cat > "$root/DEBIAN/control" <<CONTROL
Package: dh3
Version: $version
Architecture: $arch
Maintainer: Dustharrow ]I[ for Linux developers <root@localhost>
Installed-Size: $(du -sk "$root/usr" | cut -f1)
Depends: $depends
Section: games
Priority: optional
Description: multi-player Western strategy game, a door for BBSes
 Dustharrow ]I[ is played by the callers of a bulletin-board system: the
 BBS starts the door dh3 with a drop file about the caller, and the game
 talks to him in ANSI colour and code page 437 (or UTF-8). dh3init sets up
 a game directory and its nodes, dh3maint is the nightly maintenance run
 with ranking bulletins, dh3view shows the whole map to the sysop.
CONTROL
mkdir -p "$out"
dpkg-deb --root-owner-group --build "$root" "$out/dh3_${version}_${arch}.deb" >/dev/null
echo "$out/dh3_${version}_${arch}.deb"
