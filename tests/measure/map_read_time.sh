#!/bin/bash
# Measures what reading the records fresh costs (the whole map, one square, one locked change of
# a player), then the system calls of a whole remote visit and of each command in it.
#
# Usage: tests/measure/map_read_time.sh [build directory]

set -euo pipefail

here=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${1:-$here/build}")
cmake --build "$build" --target map_read_time dh3 dh3init >/dev/null
"$build/tests/map_read_time"
echo
"$here/tests/measure/remote_visit.sh" "$build"
