#!/bin/bash
# Measures what dh3 costs while it waits for the sysop: a local visit (dh3 /L) is started in a
# pseudo-terminal and left idle at two prompts, its first-name prompt and then the key prompt of
# the first screen (where the door's own wait for a key runs the status line). At each:
#   1. for SECONDS seconds (default 10) nothing is done, and the CPU time it used in that time is
#      read from /proc/<pid>/stat;
#   2. if strace is installed, for another SECONDS seconds the system calls it makes are counted
#      (strace -c -f): each poll returning is one wake-up.
# A measurement, not a test: it prints numbers and asserts nothing.
#
# Usage: tests/measure/idle_cpu.sh [build directory] [seconds]

set -euo pipefail

here=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${1:-$here/build}")
seconds=${2:-10}
dh3=$build/bin/dh3
[ -x "$dh3" ] || { echo "no $dh3: build first (make build)" >&2; exit 1; }

game=$(mktemp -d /tmp/dh3-idle-XXXXXX)
trap 'rm -rf "$game"' EXIT
printf 'STATUS ON\r\nCOLOR\r\n' > "$game/DH31.CFG"

DH3=$dh3 GAME=$game SECONDS_IDLE=$seconds /usr/bin/python3 - <<'PYTHON'
import os, pty, select, shutil, signal, subprocess, time

dh3, game, seconds = os.environ["DH3"], os.environ["GAME"], float(os.environ["SECONDS_IDLE"])
ticks = os.sysconf("SC_CLK_TCK")

pid, master = pty.fork()
if pid == 0:
    os.chdir(game)
    os.execve(dh3, [dh3, "/L"], {"PATH": "/usr/bin:/bin", "TERM": "xterm-256color"})

def read_until(text, deadline):
    seen = b""
    while time.monotonic() < deadline:
        ready, _, _ = select.select([master], [], [], 0.2)
        if ready:
            try:
                seen += os.read(master, 65536)
            except OSError:
                break
            if text in seen:
                return True
    return False

def cpu_seconds():
    # utime and stime are fields 14 and 15; the name in parentheses may hold blanks.
    fields = open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / ticks

def drain_for(duration):
    # Keep the terminal's output flowing while waiting, as a terminal would.
    end = time.monotonic() + duration
    while (left := end - time.monotonic()) > 0:
        ready, _, _ = select.select([master], [], [], left)
        if ready:
            os.read(master, 65536)

def measure(prompt):
    before, start = cpu_seconds(), time.monotonic()
    drain_for(seconds)
    used, elapsed = cpu_seconds() - before, time.monotonic() - start
    print(f"idle at the {prompt} for {elapsed:.1f} s: CPU time {used:.3f} s "
          f"({100 * used / elapsed:.2f} % of one core; clock tick {1000 / ticks:.0f} ms)")
    strace = shutil.which("strace")
    if not strace:
        print("  strace is not installed: no count of wake-ups")
        return
    log = os.path.join(game, "strace.txt")
    tracer = subprocess.Popen([strace, "-c", "-f", "-o", log, "-p", str(pid)], stderr=subprocess.DEVNULL)
    time.sleep(0.5)  # strace attaches
    drain_for(seconds)
    tracer.send_signal(signal.SIGINT)
    tracer.wait(timeout=10)
    print(f"  system calls in the next {seconds:.0f} s (strace -c -f; each poll is one wake-up):")
    print("  " + open(log).read().rstrip().replace("\n", "\n  "))

if not read_until(b"first name", time.monotonic() + 10):
    raise SystemExit("dh3 did not reach its first-name prompt")
measure("first-name prompt (the local line editor)")

os.write(master, b"Idle\r")
read_until(b"last name", time.monotonic() + 10)
os.write(master, b"Sysop\r")
if not read_until(b"Any Key", time.monotonic() + 10):
    raise SystemExit("dh3 did not reach its key prompt")
measure("key prompt (the door's wait for a key, status line running)")

os.kill(pid, signal.SIGTERM)
os.waitpid(pid, 0)
PYTHON
