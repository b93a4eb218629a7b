#!/bin/bash
# Measures the ranking for 1,000, 10,000 and 100,000 players: the ranking itself (the player file
# read, scored and sorted, as the R command and dh3maint make it) and a whole
# `dh3maint --bulletins-only` (the map read, the ranking, the three bulletins written). A
# measurement, not a test: it prints numbers and asserts nothing.
#
# Usage: tests/measure/ranking_time.sh [build directory]

set -euo pipefail

here=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${1:-$here/build}")
cmake --build "$build" --target ranking_time dh3init dh3maint >/dev/null
"$build/tests/ranking_time"

game=$(mktemp -d /tmp/dh3-bulletins-XXXXXX)
trap 'rm -rf "$game"' EXIT
cp "$here"/data/* "$game"/
(cd "$game" && "$build/bin/dh3init" --new-game >/dev/null)
echo
printf '%10s  %29s\n' players "dh3maint --bulletins-only (s)"
for count in 1000 10000 100000; do
  python3 "$here/tests/measure/make_players.py" "$game" "$count"
  TIMEFORMAT=%3R
  seconds=$( { time (cd "$game" && "$build/bin/dh3maint" --bulletins-only >/dev/null); } 2>&1 )
  printf '%10d  %29s\n' "$count" "$seconds"
done
