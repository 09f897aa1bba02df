#!/usr/bin/python3
"""Checks the job file an ASCII import wrote against the imported file.

usage: check_ascii_import.py JOB_DB POINTS_FILE

The points file (a header line, then id, easting, northing in the unit of
status 41 = 1) is read with Python's csv module; its values are converted
with the instrument's own factor of that unit (0.3048 m). The job file is
read with sqlite3 and its fixed-point records (item type 18: id, class,
easting, northing, height, code) decoded with the storage tests' own
reader of the record layouts. Every point of the file must be in the job
with its coordinates (to 0.1 mm), and nothing else. Prints what differs;
exit 0 when nothing does.
"""
import csv
import os
import sqlite3
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "app", "storage", "python"))
from read_records import decode  # noqa: E402

FOOT = 0.3048
FIXED_POINT = 18


def number(token):
    return struct.unpack("<d", int(token[2:], 16).to_bytes(8, "little"))[0]


def main(db_path, points_path):
    expected = {}
    with open(points_path, newline="") as f:
        rows = list(csv.reader(f))
    for row in rows[1:]:
        if row:
            expected[row[0]] = (float(row[1]) * FOOT, float(row[2]) * FOOT)
    stored = {}
    db = sqlite3.connect(db_path)
    for (blob,) in db.execute("SELECT fs_object FROM fs_main WHERE fs_itemtype = ?", (FIXED_POINT,)):
        item_type, tokens = decode(bytes(blob))
        if item_type != FIXED_POINT:
            continue
        stored[tokens[0][2:]] = (number(tokens[2]), number(tokens[3]))
    problems = []
    if sorted(stored) != sorted(expected):
        problems.append("ids: job %s, file %s" % (sorted(stored), sorted(expected)))
    for pid, (e, n) in expected.items():
        if pid in stored:
            se, sn = stored[pid]
            if abs(se - e) > 1e-4 or abs(sn - n) > 1e-4:
                problems.append("%s: job %.6f %.6f, file %.6f %.6f" % (pid, se, sn, e, n))
    for p in problems:
        print(p)
    print("%d points checked" % len(expected))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
