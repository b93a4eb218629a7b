#!/usr/bin/env python3
"""Writes DH3USER.DAT with COUNT made-up players (488-byte records) into DIRECTORY, for the
measurements: aliases, gold and men vary, many scores tie, some are 0 or negative.

Usage: make_players.py DIRECTORY COUNT [SEED]"""

import random
import struct
import sys


def short_string(text, size):
    data = text.encode("cp437")[:size]
    return bytes([len(data)]) + data + bytes(size - len(data))


def player(number, rng):
    first = rng.choice(["Dusty", "Calamity", "Black", "Lonesome", "Kid", "Wild", "Doc", "Sage"])
    last = rng.choice(["Trails", "Jane", "Bart", "Rider", "Curly", "Bill", "Holliday", "O'brush"])
    alias = f"{first} {last} {number}"
    gold = rng.choice([0, 9, 95, 1000, rng.randrange(0, 200000)])
    men = rng.choice([-1, 0, 3, 50, rng.randrange(0, 5000)])
    record = (short_string(f"Caller {number}", 32) + short_string(alias, 32) + short_string("03/05/26", 10)
              + struct.pack("<iBBhihh", gold, 1, 0, 150, men, 10, 1)
              + b"".join(short_string("Nothing." if i == 0 else "", 78) for i in range(5)))
    assert len(record) == 488
    return record


def main():
    directory, count = sys.argv[1], int(sys.argv[2])
    rng = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 1)
    with open(f"{directory}/DH3USER.DAT", "wb") as out:
        for number in range(1, count + 1):
            out.write(player(number, rng))


if __name__ == "__main__":
    main()
