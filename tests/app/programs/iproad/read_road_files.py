#!/usr/bin/python3
"""Reads the road files of the intersection-point road program, written
from their description alone: one record per line, fields separated by
commas, decimals with three places and a point, an empty field for a
missing value. The chainage and offset of stake results and cross-section
points are unpacked here from the point name (base 62, 0-9 A-Z a-z, the
chainage in millimetres before the sign, the offset in millimetres after).

    read_road_files.py <kind> <file>     kind: FPT STR CSS HLN
    read_road_files.py unpack <id>

prints one line per record, the fields separated by "|", numbers as
"%.3f" of the value read ("-" for an empty field), texts as they are."""
import csv
import re
import sys

DIGITS = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
FIELDS = {"FPT": "tnnnt", "STR": "nnnnnt", "CSS": "nnnt", "HLN": "tinnn"}
DECIMAL = re.compile(r"^-?\d+\.\d{3}$")


def unpack(name):
    """(chainage, offset) of a packed point name."""
    sign = max(name.rfind("+"), name.rfind("-"))
    if sign < 0:
        raise ValueError("no sign in %r" % name)

    def value(text):
        v = 0
        for c in text:
            v = v * 62 + DIGITS.index(c)
        return v

    chainage = value(name[:sign]) / 1000.0
    offset = value(name[sign + 1:]) / 1000.0
    return chainage, -offset if name[sign] == "-" else offset


def number(text):
    if text == "":
        return "-"
    if not DECIMAL.match(text):
        raise ValueError("not a three-decimal number: %r" % text)
    return "%.3f" % float(text)


def read(kind, path):
    out = []
    with open(path, newline="", encoding="ascii") as f:
        data = f.read()
    if data and not data.endswith("\n"):
        raise ValueError("the last line has no end")
    for row in csv.reader(data.splitlines()):
        if len(row) != len(FIELDS[kind]):
            raise ValueError("%d fields in %r" % (len(row), row))
        fields = []
        for how, text in zip(FIELDS[kind], row):
            if how == "n":
                fields.append(number(text))
            elif how == "i":
                fields.append(str(int(text)))
            else:
                if len(text) > 16:
                    raise ValueError("text over 16 characters: %r" % text)
                fields.append(text)
        out.append("|".join(fields))
    return out


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "unpack":
        c, o = unpack(sys.argv[2])
        print("%.3f|%.3f" % (c, o))
        return 0
    if len(sys.argv) != 3 or sys.argv[1] not in FIELDS:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        for line in read(sys.argv[1], sys.argv[2]):
            print(line)
    except (ValueError, UnicodeDecodeError) as e:
        print("damaged: %s" % e, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
