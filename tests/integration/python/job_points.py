#!/usr/bin/python3
"""Prints the fixed points of a job file, one "id easting northing" line
each (three decimals), in record order.

usage: job_points.py JOB_DB

The file is read with sqlite3 and its records (item type 18) decoded with
the storage tests' own reader of the record layouts.
"""
import os
import sqlite3
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "app", "storage", "python"))
from read_records import decode  # noqa: E402


def number(token):
    return struct.unpack("<d", int(token[2:], 16).to_bytes(8, "little"))[0]


def main(db_path):
    db = sqlite3.connect(db_path)
    for (blob,) in db.execute("SELECT fs_object FROM fs_main WHERE fs_itemtype = 18 ORDER BY fs_recid"):
        item_type, tokens = decode(bytes(blob))
        print("%s %.3f %.3f" % (tokens[0][2:], number(tokens[2]), number(tokens[3])))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
