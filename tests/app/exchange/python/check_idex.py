#!/usr/bin/python3
"""Independent check of the IDEX reader, written from the format's syntax
alone: writes random but valid files (HEADER with units, offsets and the date
format, a CODES table and a POINTS table with its columns in random order,
quoted texts with escaped quotes, empty values, dates in DMY, MDY, YMD and
MJD), runs the C++ test program on them and compares every point and code
record it parsed with the values the file meant.

usage: check_idex.py <test program> <work folder>"""
import datetime
import os
import random
import shutil
import subprocess
import sys

FOOT = 0.3048
LINK_FEET = 0.66
UNIT_IDS = {"METRE": 10, "INT_FEET": 11, "US_SURVEY_FEET": 12, "LINKS": 13, "USER": 14}
OBJTYPES = {"POINT": 110, "POLYGON": 111, "LINE": 112, "TIME": 113}
CLASSES = {"MEAS": 120, "AVG": 121, "FIX": 122}
MJD_EPOCH = datetime.datetime(1858, 11, 17)
TEXT_CHARS = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcxyz0123456789 -_.,/\"\\#"


def to_metres(unit, factor, value):
    # The instrument's own foot, also for the US survey foot.
    if unit in ("INT_FEET", "US_SURVEY_FEET"):
        return value * FOOT
    if unit == "LINKS":
        return value * LINK_FEET * FOOT
    if unit == "USER":
        return value / factor
    return value


def quoted(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def random_text(rng, longest, shortest=0):
    n = rng.randint(shortest, longest)
    return "".join(rng.choice(TEXT_CHARS) for _ in range(n))


def random_number(rng):
    whole = rng.randint(-10**7, 10**7)
    decimals = rng.randint(0, 6)
    frac = rng.randint(0, 10**decimals - 1) if decimals else 0
    sign = "-" if whole < 0 else ""
    text = "%s%d" % (sign, abs(whole))
    if decimals:
        text += ".%0*d" % (decimals, frac)
    # A sign set apart by a blank belongs to the number.
    if sign and rng.random() < 0.1:
        text = "- " + text[1:]
    return text, float(text.replace(" ", ""))


def random_date(rng, fmt):
    day = datetime.datetime(1990, 1, 1) + datetime.timedelta(seconds=rng.randint(0, 40 * 365 * 86400))
    if fmt == "MJD":
        delta = day - MJD_EPOCH
        mjd = delta.days + delta.seconds / 86400.0
        fields = (day.year, day.month, day.day, day.hour, day.minute, day.second, 0)
        return "%.9f" % mjd, fields
    tenth = rng.randint(0, 9)
    fields = (day.year, day.month, day.day, day.hour, day.minute, day.second, tenth * 10)
    clock = "%02d:%02d:%02d.%d" % (day.hour, day.minute, day.second, tenth)
    if fmt == "DMY":
        return "%02d-%02d-%04d/%s" % (day.day, day.month, day.year, clock), fields
    if fmt == "MDY":
        return "%02d-%02d-%04d/%s" % (day.month, day.day, day.year, clock), fields
    return "%04d-%02d-%02d/%s" % (day.year, day.month, day.day, clock), fields


def write_file(rng, path):
    """One file; the records it means, in order."""
    unit = rng.choice(list(UNIT_IDS))
    factor = rng.choice([0.5, 2.0, 3.25, 1000.0])
    fmt = rng.choice(["DMY", "MDY", "YMD", "MJD"])
    lines = ["HEADER", "\tVERSION 1.20", "\tSYSTEM\t" + quoted(random_text(rng, 60)), "\tUNITS"]
    lines.append("\t\tLINEAR  " + (unit if unit != "USER" else "USER %r" % factor))
    lines.append("\t\tTIME    " + fmt)
    lines.append("\tEND UNITS")
    offsets = {}
    if rng.random() < 0.7:
        lines.append("\tOFFSETS")
        for name in ("EAST", "NORTH", "ELEVATION"):
            text, value = random_number(rng)
            offsets[name] = to_metres(unit, factor, value)
            lines.append("\t\t%s\t%s" % (name, text))
        lines.append("\tEND OFFSETS")
    lines.append("END HEADER")
    off = lambda name: offsets.get(name, 0.0)
    expected = []

    lines += ["DEFINITIONS", "\tCODELIST", "\t\tNAME\t\t" + quoted(random_text(rng, 30)),
              "\t\tCODES (Code, Name, OBJTYPE, LayerNo, Shortcut)"]
    for _ in range(rng.randint(0, 40)):
        code = random_text(rng, 16, 1)
        name = random_text(rng, 30)
        obj = rng.choice(list(OBJTYPES))
        layer = rng.randint(0, 32767)
        shortcut = rng.choice([None, rng.randint(0, 99)])
        lines.append("\t\t  %s,\t%s,\t%s,\t%d,\t%s;" % (quoted(code), quoted(name), obj, layer,
                                                      "" if shortcut is None else str(shortcut)))
        expected.append(("C", code, name, OBJTYPES[obj], layer, shortcut or 0, 0xFF if shortcut is None else 0xFE))
    lines += ["\t\tEND CODES", "\tEND CODELIST", "END DEFINITIONS"]

    columns = ["PointNo", "PointID", "CLASS", "SYS", "East", "North", "Elevation", "Code", "Date"]
    rng.shuffle(columns)
    del columns[rng.randint(7, 9):]
    lines += ["DATABASE", "\tPOINTS (" + ", ".join(columns) + ")"]
    for _ in range(rng.randint(1, 300)):
        values = {}
        texts = {}
        values["PointNo"] = rng.randint(0, 2**32 - 1)
        texts["PointNo"] = str(values["PointNo"])
        pid = random_text(rng, 16)
        texts["PointID"], values["PointID"] = quoted(pid), pid
        klass = rng.choice([None] + list(CLASSES))
        texts["CLASS"], values["CLASS"] = (klass or ""), (CLASSES[klass] if klass else 0)
        sys_value = rng.choice([None, rng.randint(0, 255)])
        texts["SYS"], values["SYS"] = ("" if sys_value is None else str(sys_value)), (sys_value or 0)
        for name, offset in (("East", "EAST"), ("North", "NORTH"), ("Elevation", "ELEVATION")):
            if rng.random() < 0.2:
                texts[name], values[name] = "", None
            else:
                text, value = random_number(rng)
                texts[name], values[name] = text, to_metres(unit, factor, value) + off(offset)
        code = random_text(rng, 16)
        texts["Code"], values["Code"] = quoted(code), code
        if rng.random() < 0.2:
            texts["Date"], values["Date"] = "", (0, 0, 0, 0, 0, 0, 0)
        else:
            texts["Date"], values["Date"] = random_date(rng, fmt)
        row = []
        for c in columns:
            row.append(texts[c] if rng.random() < 0.5 else " " + texts[c] + " ")
        lines.append("\t\t" + ",\t".join(row) + ";")
        get = lambda c, empty: values[c] if c in columns and values[c] is not None else empty
        flags = 0xFF
        if get("East", None) is not None or get("North", None) is not None:
            flags &= ~1
        if get("Elevation", None) is not None:
            flags &= ~2
        expected.append(("P", get("PointNo", 0), get("PointID", ""), get("SYS", 0), get("CLASS", 0),
                         get("East", 0.0), get("North", 0.0), get("Elevation", 0.0), get("Code", ""),
                         get("Date", (0, 0, 0, 0, 0, 0, 0)), flags))
    lines += ["\tEND POINTS", "END DATABASE"]
    end = rng.choice(["\r\n", "\n"])
    with open(path, "wb") as f:
        f.write((end.join(lines) + (end if rng.random() < 0.8 else "")).encode("latin-1"))
    return expected


def parsed(path):
    records = []
    result = None
    with open(path, encoding="latin-1") as f:
        for line in f:
            parts = line.rstrip("\n").split("\t")
            if parts[0] == "R":
                result = tuple(int(p) for p in parts[1:])
            elif parts[0] == "C":
                records.append(("C", parts[1], parts[2], int(parts[3]), int(parts[4]), int(parts[5]), int(parts[6])))
            elif parts[0] == "P":
                date = tuple(int(v) for v in parts[9].split(" "))
                records.append(("P", int(parts[1]), parts[2], int(parts[3]), int(parts[4]), float(parts[5]),
                                float(parts[6]), float(parts[7]), parts[8], date, int(parts[10])))
    return result, records


def main():
    program, work = sys.argv[1], sys.argv[2]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    rng = random.Random(8501)
    meant = {}
    for i in range(40):
        name = os.path.join(work, "file%02d.idx" % i)
        meant[name] = write_file(rng, name)
    env = dict(os.environ, ORLA_IDEX_CHECK_DIR=work)
    run = subprocess.run([program, "--gtest_filter=IdexIndependentCheck.*"], env=env)
    if run.returncode != 0:
        print("the test program failed")
        return 1
    failures = 0
    compared = 0
    for name, expected in sorted(meant.items()):
        result, records = parsed(name[:-4] + ".out")
        if result is None or result[0] != 0 or result[1] != 0 or result[2] != 0:
            print("%s: parse result %s" % (name, result))
            failures += 1
        if len(records) != len(expected):
            print("%s: %d records, meant %d" % (name, len(records), len(expected)))
            failures += 1
        for got, want in zip(records, expected):
            compared += 1
            if got != want:
                failures += 1
                if failures < 20:
                    print("%s:\n  got  %r\n  want %r" % (name, got, want))
    print("%d records compared, %d differences" % (compared, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
