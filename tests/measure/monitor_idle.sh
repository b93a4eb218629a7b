#!/bin/bash
# Measures what an idle remote visit costs while the sysop's monitor is attached: a caller on a
# pseudo-terminal leaves dh3 1 waiting at its first key prompt, dh3 --monitor 1 is attached from a
# second pseudo-terminal, and for SECONDS seconds (default 10) nothing is typed. Then:
#   1. the CPU time the door and the monitor used, from /proc/<pid>/stat;
#   2. if strace is installed, for another SECONDS seconds the system calls of each are counted
#      (strace -c): each poll returning is one wake-up of the door, each ppoll/poll one of the monitor;
#   3. the bytes the monitor received (what the door sent it), from the monitor's terminal.
# The same door without a monitor is measured first, for comparison. A measurement, not a test: it
# prints numbers and asserts nothing.
#
# Usage: tests/measure/monitor_idle.sh [build directory] [seconds]

set -euo pipefail

here=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
seconds=${2:-10}
dh3=$build/bin/dh3
[ -x "$dh3" ] || { echo "no $dh3: build first (make build)" >&2; exit 1; }

game=$(mktemp -d /tmp/dh3-monitor-idle-XXXXXX)
trap 'rm -rf "$game"' EXIT
printf 'BBSTYPE GAP\r\nBBSFILE DOOR.SYS\r\nSTATUS ON\r\nINACTIVE 0\r\n' > "$game/DH31.CFG"
printf '%s\r\n' COM1: 38400 8 3 38400 Y Y Y Y "Calamity Jane" "Deadwood, SD" 605 605 X 50 127 05/01/26 \
    2712 45 GR 24 N > "$game/DOOR.SYS"

DH3=$dh3 GAME=$game SECONDS_IDLE=$seconds /usr/bin/python3 - <<'PYTHON'
import os, pty, select, shutil, signal, subprocess, time

dh3, game, seconds = os.environ["DH3"], os.environ["GAME"], float(os.environ["SECONDS_IDLE"])
ticks = os.sysconf("SC_CLK_TCK")
environment = {"PATH": "/usr/bin:/bin", "TERM": "xterm-256color"}

def start(arguments):
    pid, master = pty.fork()
    if pid == 0:
        os.chdir(game)
        os.execve(dh3, [dh3] + arguments, environment)
    return pid, master

received = {}

def pump(masters, duration, until=None):
    # Keeps every terminal's output flowing, as a terminal would; counts the bytes each got.
    end = time.monotonic() + duration
    seen = {master: b"" for master in masters}
    while (left := end - time.monotonic()) > 0:
        ready, _, _ = select.select(masters, [], [], left)
        for master in ready:
            try:
                data = os.read(master, 65536)
            except OSError:
                masters = [other for other in masters if other != master]  # the program ended
                continue
            received[master] = received.get(master, 0) + len(data)
            seen[master] += data
            if until and until[1] in seen[until[0]]:
                return True
    return False

def cpu_seconds(pid):
    fields = open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / ticks

def measure(what, pids, masters):
    before = {name: cpu_seconds(pid) for name, pid in pids.items()}
    bytes_before = dict(received)
    start_time = time.monotonic()
    pump(masters, seconds)
    elapsed = time.monotonic() - start_time
    print(f"{what}, idle for {elapsed:.1f} s:")
    for name, pid in pids.items():
        used = cpu_seconds(pid) - before[name]
        print(f"  {name}: CPU time {used:.3f} s ({100 * used / elapsed:.2f} % of one core)")
    for name, master in masters_by_name(pids, masters):
        got = received.get(master, 0) - bytes_before.get(master, 0)
        print(f"  {name}'s terminal received {got} bytes ({got / elapsed:.0f} bytes/s)")
    strace = shutil.which("strace")
    if not strace:
        print("  strace is not installed: no count of wake-ups")
        return
    tracers = {}
    for name, pid in pids.items():
        log = os.path.join(game, f"strace-{name}.txt")
        tracers[name] = (subprocess.Popen([strace, "-c", "-o", log, "-p", str(pid)], stderr=subprocess.DEVNULL), log)
    time.sleep(0.5)  # strace attaches
    pump(masters, seconds)
    for name, (tracer, log) in tracers.items():
        tracer.send_signal(signal.SIGINT)
        tracer.wait(timeout=10)
        print(f"  {name}: system calls in the next {seconds:.0f} s (strace -c):")
        print("    " + open(log).read().rstrip().replace("\n", "\n    "))

names = {}
def masters_by_name(pids, masters):
    return [(name, names[name]) for name in pids if name in names]

door_pid, door_master = start(["1"])
names["the door"] = door_master
if not pump([door_master], 10, (door_master, b"Any Key")):
    raise SystemExit("dh3 did not reach its key prompt")
measure("the door without a monitor", {"the door": door_pid}, [door_master])

monitor_pid, monitor_master = start(["--monitor", "1"])
names["the monitor"] = monitor_master
if not pump([door_master, monitor_master], 10, (monitor_master, b"Calamity Jane")):
    raise SystemExit("the monitor did not show the visit")
measure("the door with the monitor attached", {"the door": door_pid, "the monitor": monitor_pid},
        [door_master, monitor_master])

os.kill(monitor_pid, signal.SIGTERM)
os.kill(door_pid, signal.SIGTERM)
for pid in (monitor_pid, door_pid):
    os.waitpid(pid, 0)
PYTHON
