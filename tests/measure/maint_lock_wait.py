#!/usr/bin/env python3
"""What a node sees of dh3maint's locks on the map: while dh3maint runs RUNS times on the game in
DIRECTORY, a stand-in for a visit locks one square after another (each exclusively, as a step
does, held for a moment and let go) and counts how often a square was not free at once and how long
it then waited. A measurement, not a test: it prints numbers and asserts nothing.

Usage: maint_lock_wait.py DIRECTORY DH3MAINT [RUNS]"""

import fcntl
import os
import random
import shutil
import struct
import subprocess
import sys
import time

SQUARE = 53
SQUARES = 22 * 79


def flock(kind, index):
    # struct flock on Linux x86-64: l_type, l_whence, l_start, l_len, l_pid (0 for OFD locks)
    return struct.pack("hh4xqqi4x", kind, os.SEEK_SET, index * SQUARE, SQUARE, 0)


def main():
    directory, maint = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 20
    shutil.copy(os.path.join(directory, "DH3MAP.DAT"), os.path.join(directory, "map.kept"))
    fd = os.open(os.path.join(directory, "DH3MAP.DAT"), os.O_RDWR)
    rng = random.Random(1)
    locks = waited = 0
    waits = []
    for _ in range(runs):
        run = subprocess.Popen([maint, "--quiet"], cwd=directory, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
        while run.poll() is None:
            index = rng.randrange(SQUARES)
            locks += 1
            try:
                fcntl.fcntl(fd, fcntl.F_OFD_SETLK, flock(fcntl.F_WRLCK, index))
            except OSError:
                waited += 1
                start = time.perf_counter()
                fcntl.fcntl(fd, fcntl.F_OFD_SETLKW, flock(fcntl.F_WRLCK, index))
                waits.append((time.perf_counter() - start) * 1e6)
            os.pread(fd, SQUARE, index * SQUARE)
            fcntl.fcntl(fd, fcntl.F_OFD_SETLK, flock(fcntl.F_UNLCK, index))
        shutil.copy(os.path.join(directory, "map.kept"), os.path.join(directory, "DH3MAP.DAT"))
    waits.sort()
    print(f"{runs} runs of dh3maint; the node locked {locks} squares meanwhile, "
          f"{waited} of them ({1000 * waited / max(locks, 1):.1f} per 1000) not free at once")
    if waits:
        print(f"  their waits (us): median {waits[len(waits) // 2]:.0f}, "
              f"90 % {waits[int(len(waits) * 0.9)]:.0f}, longest {waits[-1]:.0f}")


if __name__ == "__main__":
    main()
