#!/bin/bash
# Measures a whole remote visit (a new caller who walks the map, zooms in, takes gold, puts men on
# guard, prays, looks at the rankings and quits) under strace. The caller is on a pseudo-terminal
# (DOOR.SYS, standard input and output), or with "telnet" on a socket the door inherits
# (DOOR32.SYS). It prints:
#   - how the door hands its output to the caller's line: the writes and the bytes they carried;
#   - every system call of the visit, and those after each key (the trace is cut at every read
#     of the caller's input, so the calls between two reads belong to the key read first).
# A measurement, not a test: it prints numbers and asserts nothing.
#
# Usage: tests/measure/remote_visit.sh [build directory] [telnet]

set -euo pipefail

here=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${1:-$here/build}")
line=${2:-stdio}
[ -x "$build/bin/dh3" ] || { echo "no $build/bin/dh3: build first (make build)" >&2; exit 1; }
command -v strace >/dev/null || { echo "strace is needed (apt-get install strace)" >&2; exit 1; }

game=$(mktemp -d /tmp/dh3-writes-XXXXXX)
trap 'rm -rf "$game"' EXIT
cp "$here"/data/* "$game"/
printf 'BBSTYPE GAP\r\nBBSFILE DOOR.SYS\r\nSTATUS ON\r\n' > "$game/DH31.CFG"
printf 'COM1:\r\n38400\r\n8\r\n3\r\n38400\r\nY\r\nY\r\nY\r\nY\r\nCalamity Jane\r\nDeadwood\r\n1\r\n1\r\nX\r\n50\r\n127\r\n05/01/26\r\n2712\r\n45\r\nGR\r\n' > "$game/DOOR.SYS"
# The telnet caller: DOOR32.SYS names descriptor 7, the door's end of a socket pair.
if [ "$line" = telnet ]; then
  printf 'BBSTYPE DOOR32\r\nBBSFILE DOOR32.SYS\r\nSTATUS ON\r\n' > "$game/DH31.CFG"
  printf '2\n7\n38400\nSynchronet\n5\nCalamity Jane\nJane\n50\n45\n1\n1\n' > "$game/DOOR32.SYS"
fi
(cd "$game" && "$build/bin/dh3init" --new-game >/dev/null)

GAME=$game DH3=$build/bin/dh3 LINE=$line /usr/bin/python3 - <<'PYTHON'
import os, pty, select, socket, time

game, dh3, telnet = os.environ["GAME"], os.environ["DH3"], os.environ["LINE"] == "telnet"
trace = os.path.join(game, "trace")
if telnet:
    caller, door = socket.socketpair()
pid, master = pty.fork()
if pid == 0:
    os.chdir(game)
    if telnet:
        os.dup2(door.fileno(), 7)
    os.execve("/usr/bin/strace", ["strace", "-f", "-e", "signal=none", "-o", trace, dh3, "1"],
              {"PATH": "/usr/bin:/bin", "DH3_FAST": "1", "DH3_SEED": "3"})
import collections, re
if telnet:
    # The caller's end of the socket stands in for the terminal; the door's offers go unanswered.
    door.close()
    master = caller.fileno()

seen = b""
def wait_for(text, seconds=10):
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
key(b"m", b"(?=Help)")
for step in b"6262":
    key(bytes([step]), b"turns left.")
key(b"\r", b"turns left.")
key(b"g", b"(?=Help)")
key(b"p", b"(?=Help)")
key(b"10\r", b"leave here?")
key(b"c", b"(?=Help)")
key(b"r", b"(?=Help)")
key(b" ", b"Press ")
key(b"q", b"(?=Help)")
wait_for(b"Please Wait!")
for _ in range(50):
    if os.waitpid(pid, os.WNOHANG)[0] == pid:
        break
    time.sleep(0.2)
else:
    os.kill(pid, 15)
    os.waitpid(pid, 0)

# The door writes to standard output through a descriptor of its own that does not block.
output = "sendto(7," if telnet else "write(1,"
for line in open(trace):
    m = re.search(r'openat\(AT_FDCWD, "/proc/self/fd/1", .*\) = (\d+)', line)
    if m and not telnet:
        output = f"write({m.group(1)},"
calls = bytes_written = 0
for line in open(trace):
    # 1234  write(1, "..."..., 567) = 567, or sendto(7, ...) on the telnet socket
    if output in line and "=" in line:
        result = line.rsplit("=", 1)[1].split()[0]
        if result.lstrip("-").isdigit() and int(result) > 0:
            calls += 1
            bytes_written += int(result)
print(f"writes on the caller's line: {calls}")
print(f"bytes written: {bytes_written}")
print(f"bytes per write: {bytes_written / max(calls, 1):.1f}")

# Every call of the door (strace's own lines "+++ exited" and "--- SIG" are not calls).
all_calls = [line for line in open(trace) if re.match(r"^\d+\s+[a-z_0-9]+\(", line)]
print(f"system calls of the whole visit: {len(all_calls)}")
by_name = collections.Counter(re.match(r"^\d+\s+([a-z_0-9]+)\(", c).group(1) for c in all_calls)
print("by call: " + ", ".join(f"{name} {count}" for name, count in by_name.most_common()))
keys, current, label = [], [], None
for c in all_calls:
    m = re.match(r'^\d+\s+(?:read|recvfrom)\(' + ("7" if telnet else "0") + r', "(.*?)"', c)
    if m and not c.rstrip().endswith("= 0") and "EAGAIN" not in c:
        if label is not None:
            keys.append((label, current))
        label, current = m.group(1), []
        continue
    if label is not None:
        current.append(c)
if label is not None:
    keys.append((label, current))
print("calls after each key: all of them, and those on the data files (open, read, write, lock, close)")
for label, cs in keys:
    files = [c for c in cs if re.search(r"DH3(USER|MAP|CAMP)\.DAT", c) or
             re.match(r"^\d+\s+(pread64|pwrite64|fcntl|close|fstat|newfstatat|lseek)\(", c)]
    print(f"  {label!r:10} {len(cs):4}  {len(files):4}")
PYTHON
