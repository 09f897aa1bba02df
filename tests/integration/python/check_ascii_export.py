#!/usr/bin/python3
"""Checks an ASCII export of fixed points (';' separated, a header line,
the columns point id, easting, northing, height, code, attributes) with
Python's csv module, each row keyed by the header line, against the points given in metres, the file in the
unit of status 41 = 1, converted with the instrument's own factor of that
unit (0.3048 m, as its unit conversion has it).

usage: check_ascii_export.py FILE ID E N H [ID E N H ...]
Exit 0 when the file holds exactly those points in that order.
"""
import csv
import sys

US_FOOT = 0.3048


def main():
    path = sys.argv[1]
    args = sys.argv[2:]
    wanted = [args[i:i + 4] for i in range(0, len(args), 4)]
    with open(path, newline="", encoding="latin-1") as f:
        rows = [r for r in csv.reader(f, delimiter=";") if r and r != ["\x1a"]]
    if not rows:
        print("empty file")
        return 1
    header, body = rows[0], rows[1:]
    if header[0] != "PtID" or len(header) < 4 or len(set(header)) != len(header):
        print("header", header)
        return 1
    # Every row has exactly the header's fields: a reader keyed by the
    # header finds each value under its column's name.
    for row in body:
        if len(row) != len(header):
            print("row of", len(row), "fields under a header of", len(header), row, header)
            return 1
    body = [[dict(zip(header, row))[name] for name in header[:4]] for row in body]
    if len(body) != len(wanted):
        print("rows", len(body), "wanted", len(wanted), body)
        return 1
    bad = 0
    for row, (pid, e, n, h) in zip(body, wanted):
        if row[0].strip() != pid:
            print("id", row[0], "wanted", pid)
            bad += 1
            continue
        for got, metres in zip(row[1:4], (e, n, h)):
            value = float(got) * US_FOOT
            if abs(value - float(metres)) > 0.0005:
                print(pid, got, "ft is", value, "m, wanted", metres)
                bad += 1
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
