#!/bin/bash
# Counts the system calls of the two programs that go through the whole player file, for a game
# with 1 player and one with 100,000 (or the counts given): a new caller's login (the notice, the
# title, the new player's questions, the status screen, then quit at the main menu) and a whole
# dh3maint run (the map renewed, the camps grown, the bulletins written). Each runs under
# strace -c -f; the last column is what the player file's size adds to the run with the fewest
# players. A measurement, not a test: it prints numbers and asserts nothing.
#
# Usage: tests/measure/scan_calls.sh [build directory] [player counts...]

set -euo pipefail

here=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${1:-$here/build}")
shift || true
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(1 100000)
for program in dh3 dh3init dh3maint; do
  [ -x "$build/bin/$program" ] || { echo "no $build/bin/$program: build first" >&2; exit 1; }
done
command -v strace >/dev/null || { echo "strace is needed (apt-get install strace)" >&2; exit 1; }

game=$(mktemp -d /tmp/dh3-scan-XXXXXX)
trap 'rm -rf "$game"' EXIT
cp "$here"/data/* "$game"/
printf 'BBSTYPE GAP\r\nBBSFILE DOOR.SYS\r\nSTATUS ON\r\n' > "$game/DH31.CFG"
printf 'COM1:\r\n38400\r\n8\r\n3\r\n38400\r\nY\r\nY\r\nY\r\nY\r\nCalamity Jane\r\nDeadwood\r\n1\r\n1\r\nX\r\n50\r\n127\r\n05/01/26\r\n2712\r\n45\r\nGR\r\n' > "$game/DOOR.SYS"
(cd "$game" && "$build/bin/dh3init" --new-game >/dev/null)
cp "$game/DH3MAP.DAT" "$game/map.start"

# The total of strace -c's summary in FILE.
# "100.00    0.012345           1     12345       67 total": the fourth column.
total_calls() { awk '$NF == "total" { print $4 }' "$1"; }

login_calls() {
  GAME=$game DH3=$build/bin/dh3 /usr/bin/python3 - <<'PYTHON'
import os, pty, select, time

game, dh3 = os.environ["GAME"], os.environ["DH3"]
pid, master = pty.fork()
if pid == 0:
    os.chdir(game)
    os.execve("/usr/bin/strace", ["strace", "-c", "-f", "-o", os.path.join(game, "summary"), dh3, "1"],
              {"PATH": "/usr/bin:/bin", "DH3_FAST": "1", "DH3_SEED": "3"})
seen = b""
def wait_for(text, seconds=60):
    global seen
    deadline = time.monotonic() + seconds
    while text not in seen and time.monotonic() < deadline:
        if select.select([master], [], [], 0.2)[0]:
            try:
                seen += os.read(master, 65536)
            except OSError:
                return
    if text not in seen:
        print(f"(no {text!r} within {seconds} s; the visit may have gone another way)")
def key(keys, after):
    global seen
    wait_for(after)
    seen = b""
    os.write(master, keys)

key(b" ", b"Press ")                 # the notice
key(b" ", b"Press ")                 # the title
key(b"n", b"instructions")
key(b"Jane\r", b"alias")
key(b"y", b"correct")
key(b" ", b"Press ")                 # the status screen
key(b"q", b"(?=Help)")
wait_for(b"Please Wait!")
for _ in range(100):
    if os.waitpid(pid, os.WNOHANG)[0] == pid:
        break
    time.sleep(0.2)
else:
    os.kill(pid, 15)
    os.waitpid(pid, 0)
PYTHON
  total_calls "$game/summary"
}

maint_calls() {
  (cd "$game" && strace -c -f -o "$game/summary" "$build/bin/dh3maint" --quiet >/dev/null)
  total_calls "$game/summary"
}

printf '%10s  %12s  %12s\n' players "login calls" "maint calls"
first_login="" first_maint=""
for count in "${counts[@]}"; do
  python3 "$here/tests/measure/make_players.py" "$game" "$count"
  cp "$game/map.start" "$game/DH3MAP.DAT"
  login=$(login_calls)
  python3 "$here/tests/measure/make_players.py" "$game" "$count"
  cp "$game/map.start" "$game/DH3MAP.DAT"
  maint=$(maint_calls)
  : "${first_login:=$login}" "${first_maint:=$maint}"
  printf '%10d  %12s  %12s   (+%d, +%d)\n' "$count" "$login" "$maint" \
    $((login - first_login)) $((maint - first_maint))
done
