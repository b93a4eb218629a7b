#!/usr/bin/env python3
"""A bounded stress run of one game: several nodes play scripted visits at once (fixed seeds, so a
run can be repeated), some visits are killed with SIGKILL or hung up with SIGHUP at random moments,
and dh3maint runs now and then beside them. Afterwards every record must be whole, every camp named
by exactly one square, no count negative where the game never makes one, and no program may have
ended with a run-time error.

Usage: tests/stress/stress.py [--seconds N] [--nodes N] [--seed N] [--build DIR]
Exit code 0 when everything held, 1 with the faults listed otherwise.
"""

import argparse
import os
import pty
import random
import re
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))

PLAYER_SIZE, SQUARE_SIZE, CAMP_SIZE = 488, 53, 76
ROWS, COLUMNS = 22, 79
ANSI_SEQUENCE = re.compile(rb"\x1b\[[0-9;=?]*[A-Za-z]")
CALLERS = ["Calamity Jane", "Wild Bill", "Doc Holliday", "Belle Starr", "Black Bart", "Kid Curry"]


def drop_file(name, node):
    lines = ["COM1:", "38400", "8", str(node), "38400", "Y", "Y", "Y", "Y", name, "Deadwood, SD",
             "605-555-0142", "605-555-0142", "XYZZY", "50", "127", "05/01/26", "3600", "60", "GR", "24", "N"]
    return "".join(line + "\r\n" for line in lines)


class Visit:
    """One caller's visit on a node: the door on a pseudo-terminal, answered by a script that picks
    its moves from a generator of its own."""

    # What the door shows, and how the script answers it; the first that matches the newest output
    # wins, so the more particular prompts come first.
    def __init__(self, game, dh3, node, caller, seed, rng):
        self.node, self.caller, self.rng = node, caller, rng
        self.output = b""
        self.ended = False
        self.exit_code = None
        self.killed_by_us = False
        self.actions = 0
        self.last_output = time.monotonic()
        self.pid, self.master = pty.fork()
        if self.pid == 0:
            os.chdir(game)
            env = {"PATH": "/usr/bin:/bin", "TERM": "xterm", "DH3_FAST": "1", "DH3_SEED": str(seed)}
            # A sanitized build's options reach the door as they reach dh3maint.
            env.update({name: os.environ[name] for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS")
                        if name in os.environ})
            os.execve(dh3, [dh3, str(node)], env)
        os.set_blocking(self.master, False)

    def fileno(self):
        return self.master

    def read(self):
        try:
            data = os.read(self.master, 65536)
        except (BlockingIOError, InterruptedError):
            return
        except OSError:
            data = b""
        if not data:
            self.reap(block=True)
            return
        self.last_output = time.monotonic()
        # What the caller reads, without the colour and cursor sequences between the words.
        self.output = (self.output + ANSI_SEQUENCE.sub(b"", data))[-4096:]
        self.answer()

    def send(self, keys):
        try:
            os.write(self.master, keys.encode("latin-1"))
        except OSError:
            pass
        self.output = b""
        self.actions += 1

    def answer(self):
        tail = self.output[-400:]
        r = self.rng
        if b"<More>" in tail[-40:] or b"]on-stop?" in tail:
            self.send(" ")
        elif b"'s are at." in tail[-20:] or b"Press Any Key To Continue." in tail[-40:]:
            self.send(" ")
        elif b"Press [" in tail[-60:]:
            self.send("\r")
        elif b"instructions (" in tail:
            self.send("n")
        elif b"use for an alias" in tail:
            self.send(self.caller.split()[0] + "\r")
        elif b"Is this correct" in tail:
            self.send("y")
        elif b"leave here? " in tail or b"leave in the camp? " in tail:
            self.send(str(r.choice([0, 1, 5, 20, 45, 60, 200])) + "\r")
        elif b"wish to purchase? " in tail:
            self.send(str(r.choice([0, 1, 3, 10])) + "\r")
        elif b"name this camp: " in tail:
            self.send(r.choice(["Fort", "Ridge", "Gulch", ""]) + "\r")
        elif b"(y/n)" in tail[-80:] or b"gold pieces? " in tail[-40:]:
            self.send(r.choice("yyn"))
        elif b"[R]un Away" in tail:
            self.send(r.choice("aar"))
        elif b"[X] Exit Camp" in tail:
            self.send(r.choice("lxx"))
        elif b"Press Enter To Zoom-Up" in tail or b"You don't have anymore turns left!" in tail[-80:]:
            self.send(r.choice(["2", "4", "6", "8", "66", "22", "\r"]))
        elif b"Use Arrow Keys To Move" in tail:
            self.send(r.choice("ABCDF" * 3 + "G"))
        elif b"(?=Help)" in tail:
            self.send(r.choice(["m", "g", "p", "b", "e", "c", "a", "y", "r", "v", "s", "l", "d"] * 3 + ["q"]))

    def nudge(self):
        """A screen the script does not know: a key as a caller would press one."""
        if not self.ended and time.monotonic() - self.last_output > 0.5:
            self.send(self.rng.choice(" \rxy"))
            self.last_output = time.monotonic()

    def reap(self, block=False):
        if self.ended:
            return
        pid, status = os.waitpid(self.pid, 0 if block else os.WNOHANG)
        if pid == 0:
            return
        self.ended = True
        self.exit_code = os.waitstatus_to_exitcode(status)
        os.close(self.master)

    def signal(self, number):
        if not self.ended:
            self.killed_by_us = self.killed_by_us or number == signal.SIGKILL
            try:
                os.kill(self.pid, number)
            except ProcessLookupError:
                pass


def players(game):
    data = open(os.path.join(game, "DH3USER.DAT"), "rb").read()
    found = []
    for at in range(0, len(data) - PLAYER_SIZE + 1, PLAYER_SIZE):
        record = data[at:at + PLAYER_SIZE]
        gold, = struct.unpack_from("<i", record, 77)
        killed = record[82]
        turns, men, row, column = struct.unpack_from("<hihh", record, 83)
        name = record[1:1 + min(record[0], 32)]
        found.append(dict(name=name, gold=gold, killed=killed, turns=turns, men=men, row=row, column=column))
    return data, found


def squares(game):
    data = open(os.path.join(game, "DH3MAP.DAT"), "rb").read()
    found = []
    for at in range(0, len(data) - SQUARE_SIZE + 1, SQUARE_SIZE):
        terrain = data[at]
        gold, camp, owner, men = struct.unpack_from("<iihi", data, at + 5)
        found.append(dict(terrain=terrain, gold=gold, camp=camp, owner=owner, men=men))
    return data, found


def camps(game):
    path = os.path.join(game, "DH3CAMP.DAT")
    data = open(path, "rb").read() if os.path.exists(path) else b""
    found = []
    for at in range(0, len(data) - CAMP_SIZE + 1, CAMP_SIZE):
        men, owner = struct.unpack_from("<ih", data, at + 37)
        found.append(dict(men=men, owner=owner))
    return data, found


def check(game):
    """The faults the files show: a list of lines, empty when all is well."""
    faults = []
    player_bytes, all_players = players(game)
    map_bytes, all_squares = squares(game)
    camp_bytes, all_camps = camps(game)
    if len(player_bytes) % PLAYER_SIZE:
        faults.append(f"DH3USER.DAT holds a partial record ({len(player_bytes)} bytes)")
    if len(map_bytes) != ROWS * COLUMNS * SQUARE_SIZE:
        faults.append(f"DH3MAP.DAT is {len(map_bytes)} bytes")
    if len(camp_bytes) % CAMP_SIZE:
        faults.append(f"DH3CAMP.DAT holds a partial record ({len(camp_bytes)} bytes)")
    names = [p["name"].upper() for p in all_players]
    if len(set(names)) != len(names):
        faults.append(f"a caller is more than one player: {sorted(names)}")
    for number, p in enumerate(all_players, 1):
        if p["gold"] < 0 or p["turns"] < 0:
            faults.append(f"player {number} has {p['gold']} gold and {p['turns']} turns")
        # A fight may take 2 men in its last round from a band of 0: a dead man's band ends at -2.
        if p["men"] < (-2 if p["killed"] else 0):
            faults.append(f"player {number} ({'killed' if p['killed'] else 'alive'}) has {p['men']} men")
        if not (1 <= p["row"] <= ROWS and 1 <= p["column"] <= COLUMNS):
            faults.append(f"player {number} stands off the map at {p['row']},{p['column']}")
    named = {}
    for index, s in enumerate(all_squares):
        where = f"square {index // COLUMNS + 1},{index % COLUMNS + 1}"
        if s["gold"] < 0 or s["men"] < 0:
            faults.append(f"{where} has {s['gold']} gold and {s['men']} men")
        if s["owner"] < 0 or s["owner"] > len(all_players):
            faults.append(f"{where} is guarded for player {s['owner']}")
        if s["camp"]:
            named.setdefault(s["camp"], []).append(where)
    for number, c in enumerate(all_camps, 1):
        if len(named.get(number, [])) != 1:
            faults.append(f"camp {number} is named by {named.get(number, [])}")
        if c["men"] < 0 or not (1 <= c["owner"] <= len(all_players)):
            faults.append(f"camp {number} has {c['men']} men and owner {c['owner']}")
    for number in named:
        if number < 1 or number > len(all_camps):
            faults.append(f"{named[number]} name camp {number}, which the camp file does not hold")
    return faults


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--seconds", type=float, default=120)
    parser.add_argument("--nodes", type=int, default=4)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--build", default=os.path.join(SOURCE, "build"))
    args = parser.parse_args()
    bin_dir = os.path.join(os.path.abspath(args.build), "bin")
    dh3, dh3init, dh3maint = (os.path.join(bin_dir, name) for name in ("dh3", "dh3init", "dh3maint"))
    rng = random.Random(args.seed)

    game = tempfile.mkdtemp(prefix="dh3-stress-")
    faults = []
    try:
        for name in os.listdir(os.path.join(SOURCE, "data")):
            shutil.copy(os.path.join(SOURCE, "data", name), game)
        subprocess.run([dh3init, "--new-game"], cwd=game, check=True, stdout=subprocess.DEVNULL)
        for node in range(1, args.nodes + 1):
            with open(os.path.join(game, f"DH3{node}.CFG"), "w") as config:
                config.write(f"BBSTYPE GAP\r\nBBSFILE door{node}.sys\r\nSTATUS ON\r\nMAXTIME 60\r\n")

        visits, ended, maintenance = {}, [], []
        counts = dict(visits=0, killed=0, hung_up=0, stuck=0, maintenance=0, actions=0)
        deadline = time.monotonic() + args.seconds
        next_maintenance = time.monotonic() + rng.uniform(1, 5)
        while time.monotonic() < deadline:
            for node in range(1, args.nodes + 1):
                if node not in visits:
                    caller = rng.choice(CALLERS)
                    with open(os.path.join(game, f"door{node}.sys"), "w", newline="") as drop:
                        drop.write(drop_file(caller, node))
                    visit = Visit(game, dh3, node, caller, rng.randrange(1 << 30), random.Random(rng.random()))
                    visit.end_at = time.monotonic() + rng.uniform(0.2, 8)
                    visit.ending = rng.choice([signal.SIGKILL, signal.SIGHUP, None])
                    visits[node] = visit
                    counts["visits"] += 1
            ready, _, _ = select.select(list(visits.values()), [], [], 0.05)
            for visit in ready:
                visit.read()
            for visit in visits.values():
                visit.nudge()
            now = time.monotonic()
            for node, visit in list(visits.items()):
                if not visit.ended and now >= visit.end_at and visit.ending is not None:
                    counts["killed" if visit.ending == signal.SIGKILL else "hung_up"] += 1
                    visit.signal(visit.ending)
                    visit.ending = None
                elif not visit.ended and now >= visit.end_at + 5:
                    visit.signal(signal.SIGKILL)  # a script that got stuck
                    counts["stuck"] += 1
                    if os.environ.get("STRESS_DEBUG"):
                        print("stuck:", visit.output[-300:])
                visit.reap()
                if visit.ended:
                    counts["actions"] += visit.actions
                    ended.append(visit)
                    del visits[node]
            if now >= next_maintenance:
                maintenance.append(subprocess.Popen([dh3maint, "--quiet"], cwd=game, stdout=subprocess.PIPE,
                                                    stderr=subprocess.STDOUT))
                counts["maintenance"] += 1
                next_maintenance = now + rng.uniform(2, 8)
        for visit in visits.values():
            visit.signal(signal.SIGHUP)
        for visit in visits.values():
            deadline = time.monotonic() + 5
            while not visit.ended and time.monotonic() < deadline:
                visit.reap()
                time.sleep(0.02)
            if not visit.ended:
                faults.append(f"node {visit.node} did not end within 5 s of SIGHUP")
                visit.signal(signal.SIGKILL)
                visit.reap(block=True)
            ended.append(visit)
        # The nightly run at the end, as cron would start it.
        maintenance.append(subprocess.Popen([dh3maint, "--quiet"], cwd=game, stdout=subprocess.PIPE,
                                            stderr=subprocess.STDOUT))
        for run in maintenance:
            output, _ = run.communicate()
            if run.returncode != 0:
                faults.append(f"dh3maint ended with {run.returncode}: {output.decode(errors='replace')}")

        for visit in ended:
            if visit.killed_by_us and visit.exit_code == -signal.SIGKILL:
                continue
            if visit.exit_code != 0:
                faults.append(f"a visit on node {visit.node} ended with {visit.exit_code}")
        log = open(os.path.join(game, "DH3.LOG"), errors="replace").read()
        faults += [f"DH3.LOG: {line}" for line in log.splitlines() if re.search(r"reason=error|Runtime error", line)]
        faults += check(game)

        print(f"stress: {counts['visits']} visits on {args.nodes} nodes in {args.seconds:.0f} s, "
              f"{counts['actions']} answers, {counts['killed']} killed, {counts['hung_up']} hung up, "
              f"{counts['stuck']} stuck, "
              f"{counts['maintenance']} maintenance runs; {len(players(game)[1])} players, "
              f"{len(camps(game)[1])} camps")
    finally:
        if faults:
            print(f"the game is kept in {game}")
        else:
            shutil.rmtree(game)
    for fault in faults:
        print("FAULT:", fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
