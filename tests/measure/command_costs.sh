#!/bin/bash
# Prints, side by side, what five commands cost in dh3 and in the floor door (tests/measure/floor_door.cpp,
# which does only a command's record work and sends the same bytes in one write): a step on the map (6
# and 4 in turn), the full map display (D), the status screen (Y), a town purchase (one man: the Enter
# after "1") and the rankings (R). A new caller on a pseudo-terminal (DOOR.SYS, DH3_FAST=1, DH3_SEED)
# plays each command REPEATS times. Five runs of the same keys:
#   1. dh3: the answer to every measured key is recorded (every byte until the line is quiet 0.3 s);
#   2. dh3 timed, 3. floor_door timed, replaying the answers of run 1 in order;
#   4. dh3 and 5. floor_door under strace -f, the trace cut at every read of a key.
# Columns (medians over the REPEATS keys of a command):
#   latency  from the key's write on the caller's side to the read of the answer's last byte (the
#            answer's length is known from run 1), in microseconds;
#   cpu      the door's time on a processor (/proc/<pid>/task/*/schedstat) from just before the key
#            is sent to 20 ms after its answer's last byte, in microseconds;
#   calls    system calls from the read that takes the key up to the next read of a key.
# The load average is printed before and after. A measurement, not a test: it asserts nothing.
#
# Usage: tests/measure/command_costs.sh [build directory] [repeats, default 11]

set -euo pipefail

here=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${1:-$here/build}")
repeats=${2:-11}
command -v strace >/dev/null || { echo "strace is needed (apt-get install strace)" >&2; exit 1; }
cmake --build "$build" --target dh3 dh3init floor_door >/dev/null

game=$(mktemp -d /tmp/dh3-costs-XXXXXX)
trap 'rm -rf "$game"' EXIT

GAME=$game HERE=$here BUILD=$build REPEATS=$repeats /usr/bin/python3 - <<'PYTHON'
import os, pty, re, select, shutil, statistics, subprocess, time, tty

game, here, build = os.environ["GAME"], os.environ["HERE"], os.environ["BUILD"]
repeats = int(os.environ["REPEATS"])
seed = os.environ.get("DH3_SEED", "15")
dh3, floor = f"{build}/bin/dh3", f"{build}/tests/floor_door"
kinds = ["step", "map", "status", "buy", "rank"]
names = {"step": "a step (6/4)", "map": "map display (D)", "status": "status (Y)",
         "buy": "town purchase", "rank": "rankings (R)"}


def fresh_game():
    """A new game with the one node's drop file; the folder a run plays in."""
    folder = os.path.join(game, "play")
    shutil.rmtree(folder, ignore_errors=True)
    shutil.copytree(os.path.join(here, "data"), folder)
    with open(os.path.join(folder, "DH31.CFG"), "w") as cfg:
        cfg.write("BBSTYPE GAP\r\nBBSFILE DOOR.SYS\r\nSTATUS ON\r\n")
    with open(os.path.join(folder, "DOOR.SYS"), "w") as drop:
        drop.write("COM1:\r\n38400\r\n8\r\n3\r\n38400\r\nY\r\nY\r\nY\r\nY\r\nCalamity Jane\r\nDeadwood\r\n"
                   "1\r\n1\r\nX\r\n50\r\n127\r\n05/01/26\r\n2712\r\n45\r\nGR\r\n")
    subprocess.run([f"{build}/bin/dh3init", "--new-game"], cwd=folder, check=True,
                   stdout=subprocess.DEVNULL)
    return folder


class Door:
    """One door process on a pseudo-terminal, driven like a caller."""

    def __init__(self, argv, folder, raw=False):
        self.pid, self.master = pty.fork()
        if self.pid == 0:
            os.chdir(folder)
            os.execve(argv[0], argv, {"PATH": "/usr/bin:/bin", "DH3_FAST": "1", "DH3_SEED": seed})
        self.seen = b""
        self.sent = []
        if raw:  # floor_door leaves the terminal as it is: the caller's side makes it raw
            tty.setraw(self.master)

    def read_some(self, seconds):
        if select.select([self.master], [], [], seconds)[0]:
            try:
                data = os.read(self.master, 65536)
            except OSError:
                data = b""
            self.seen += data
            return data
        return None

    def wait_for(self, text, seconds=10):
        deadline = time.monotonic() + seconds
        while text not in self.seen and time.monotonic() < deadline:
            if self.read_some(0.2) == b"":
                break
        if text not in self.seen:
            raise SystemExit(f"no {text!r} within {seconds} s; the visit went another way: "
                             f"{self.seen[-300:]!r}")

    def quiet(self, seconds):
        while self.read_some(seconds):
            pass

    def send(self, keys):
        self.seen = b""
        self.sent.append(keys)
        os.write(self.master, keys)

    def cpu_ns(self):
        total = 0
        for task in os.listdir(f"/proc/{self.pid}/task"):
            with open(f"/proc/{self.pid}/task/{task}/schedstat") as stat:
                total += int(stat.read().split()[0])
        return total

    def measure(self, keys, length):
        """Sends a measured key; the answer's bytes, latency and processor time."""
        self.quiet(0.05)
        self.seen = b""
        before = self.cpu_ns() if length else 0
        self.sent.append(keys)
        start = time.perf_counter()
        os.write(self.master, keys)
        if length is None:
            self.quiet(0.3)
            return self.seen, 0, 0
        got, end = 0, start
        while got < length and time.perf_counter() - start < 5:
            data = self.read_some(5)
            if not data:
                break
            got += len(data)
            end = time.perf_counter()
        time.sleep(0.02)
        return self.seen, end - start, self.cpu_ns() - before

    def end(self):
        """Ends the door and everything it started (strace and its tracee are one group)."""
        for signal in (15, 9):
            try:
                os.killpg(self.pid, signal)
            except ProcessLookupError:
                break
            for _ in range(30):
                if os.waitpid(self.pid, os.WNOHANG)[0] == self.pid:
                    os.close(self.master)
                    return
                time.sleep(0.1)
        os.close(self.master)


def steps():
    count = repeats + repeats % 2
    return [b"6" if i % 2 == 0 else b"4" for i in range(count)]


def play_dh3(door, answers):
    """The whole visit; measured keys go through measure(), their answers and costs collected."""
    results = {kind: [] for kind in kinds}
    index = [0]

    def measured(kind, keys):
        length = len(answers[index[0]][1]) if answers else None
        seen, seconds, cpu = door.measure(keys, length)
        results[kind].append((seen, seconds, cpu))
        index[0] += 1

    menu = b"(?=Help)"
    door.wait_for(b"Press "); door.send(b" ")
    door.wait_for(b"Press "); door.send(b" ")
    door.wait_for(b"instructions"); door.send(b"n")
    door.wait_for(b"alias"); door.send(b"Jane\r")
    door.wait_for(b"correct"); door.send(b"y")
    door.wait_for(b"Press "); door.send(b" ")
    for kind, key in (("map", b"d"), ("status", b"y"), ("rank", b"r")):
        for _ in range(repeats):
            door.wait_for(menu)
            measured(kind, key)
            door.send(b" ")
    door.wait_for(menu); door.send(b"m")
    door.wait_for(b"turns left.")
    for key in steps():
        measured("step", key)
        if answers is None and hasattr(door, "pid") and b"turns left." not in results["step"][-1][0]:
            raise SystemExit(f"an encounter on a measured step; try another DH3_SEED")
    for _ in range(8):
        door.quiet(0.05); door.send(b"6"); door.wait_for(b"turns left.")
        if b"Continue" in door.seen:
            raise SystemExit(f"an encounter on the way to the town; try another DH3_SEED")
    door.send(b"\r")
    door.wait_for(b"Press "); door.send(b" ")
    for _ in range(repeats):
        door.wait_for(b"Exit Town"); door.quiet(0.05); door.send(b"a")
        door.wait_for(b"purchase? "); door.send(b"1")
        door.wait_for(b"1")
        measured("buy", b"\r")
        door.send(b" ")
    door.quiet(0.1)
    return results


def play_floor(door, answers):
    results = {kind: [] for kind in kinds}
    for kind, answer, keys in answers:
        results[kind].append(door.measure(keys, len(answer)))
    return results


def calls_per_key(trace, keys, answers):
    """System calls from each read of a key to the next, for the measured keys."""
    calls = [line for line in open(trace) if re.match(r"^(\d+\s+)?[a-z_0-9]+\(", line)]
    starts = [i for i, c in enumerate(calls)
              if re.match(r'^(\d+\s+)?read\(0, "', c) and not c.rstrip().endswith("= 0")
              and "EAGAIN" not in c]
    if len(starts) != len(keys):
        print(f"(trace {os.path.basename(trace)}: {len(starts)} key reads for {len(keys)} keys)")
    counts = [(starts[i + 1] if i + 1 < len(starts) else len(calls)) - starts[i]
              for i in range(len(starts))]
    return counts


print("load average before:", open("/proc/loadavg").read().split()[:3])
folder = fresh_game()
door = Door([dh3, "1"], folder)
recorded = play_dh3(door, None)
door.end()
played = os.path.join(game, "played")  # the game with the caller's record, for floor_door
shutil.copytree(folder, played)


def played_game():
    folder = os.path.join(game, "play")
    shutil.rmtree(folder, ignore_errors=True)
    shutil.copytree(played, folder)
    return folder


answers = []  # (kind, bytes, key) in the order they were sent
order = [("map", b"d")] * repeats + [("status", b"y")] * repeats + [("rank", b"r")] * repeats \
    + [("step", k) for k in steps()] + [("buy", b"\r")] * repeats
taken = {kind: 0 for kind in kinds}
for kind, key in order:
    answers.append((kind, recorded[kind][taken[kind]][0], key))
    taken[kind] += 1
listing = os.path.join(game, "answers")
with open(listing, "w") as out:
    for number, (kind, answer, _) in enumerate(answers):
        path = os.path.join(game, f"answer{number}")
        open(path, "wb").write(answer)
        out.write(f"{kind} {path}\n")

folder = fresh_game()
door = Door([dh3, "1"], folder)
timed_dh3 = play_dh3(door, answers)
door.end()
folder = played_game()
door = Door([floor, listing], folder, raw=True)
timed_floor = play_floor(door, answers)
door.end()

folder = fresh_game()
door = Door(["/usr/bin/strace", "-f", "-e", "signal=none", "-o", os.path.join(game, "dh3.trace"),
             dh3, "1"], folder)
play_dh3(door, answers)
door.end()
dh3_counts = calls_per_key(os.path.join(game, "dh3.trace"), door.sent, answers)
folder = played_game()
floor_door = Door(["/usr/bin/strace", "-f", "-e", "signal=none", "-o",
                   os.path.join(game, "floor.trace"), floor, listing], folder, raw=True)
play_floor(floor_door, answers)
floor_door.end()
floor_counts = calls_per_key(os.path.join(game, "floor.trace"), floor_door.sent, answers)


# Which of dh3's keys were measured: the same script played by a stand-in that only records.
class Recorder:
    def __init__(self):
        self.sent, self.marks, self.seen = [], [], b""
    def wait_for(self, *_): pass
    def quiet(self, *_): pass
    def send(self, keys): self.sent.append(keys)
    def measure(self, keys, length):
        self.marks.append(len(self.sent)); self.sent.append(keys); return b"", 0, 0
recorder = Recorder()
play_dh3(recorder, None)
dh3_calls = {kind: [] for kind in kinds}
for (kind, _, _), mark in zip(answers, recorder.marks):
    if mark < len(dh3_counts):
        dh3_calls[kind].append(dh3_counts[mark])
floor_calls = {kind: [] for kind in kinds}
for (kind, _, _), count in zip(answers, floor_counts):
    floor_calls[kind].append(count)


def median(values):
    return statistics.median(values) if values else float("nan")


print(f"medians of {repeats} keys each (step: {len(steps())}); latency and cpu in microseconds")
print(f"{'command':17} {'bytes':>6} | {'latency dh3':>11} {'floor':>7} {'x':>5} | "
      f"{'cpu dh3':>8} {'floor':>7} {'x':>5} | {'calls dh3':>9} {'floor':>5}")
for kind in kinds:
    size = median([len(answer) for k, answer, _ in answers if k == kind])
    lat_d = median([s for _, s, _ in timed_dh3[kind]]) * 1e6
    lat_f = median([s for _, s, _ in timed_floor[kind]]) * 1e6
    cpu_d = median([c for _, _, c in timed_dh3[kind]]) / 1e3
    cpu_f = median([c for _, _, c in timed_floor[kind]]) / 1e3
    print(f"{names[kind]:17} {size:6.0f} | {lat_d:11.0f} {lat_f:7.0f} {lat_d / lat_f:5.2f} | "
          f"{cpu_d:8.0f} {cpu_f:7.0f} {cpu_d / cpu_f:5.2f} | "
          f"{median(dh3_calls[kind]):9.0f} {median(floor_calls[kind]):5.0f}")
timed_answers = [seen for kind in kinds for seen, _, _ in timed_dh3[kind]]
recorded_answers = [answer for kind in kinds for k, answer, _ in answers if k == kind]
differing = sum(1 for a, b in zip(timed_answers, recorded_answers) if a != b)
print(f"answers of the timed dh3 run that differ from the recorded ones: {differing} of {len(answers)}")
print("load average after:", open("/proc/loadavg").read().split()[:3])
PYTHON
