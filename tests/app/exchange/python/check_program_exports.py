#!/usr/bin/python3
"""Independent check of the program runs' job exports the export test leaves
(JobExportRunJobs.TheProgramRunsJobsInGsiAndAUserFormat): for each run NAME
the files NAME.gsi8, NAME.gsi16 (GSI mask 0) and NAME.csv (the columns id,
hz, v, slope, e, n, h, code; a value the record does not hold leaves its
cell empty). Written from the GSI word layout (two-digit word index, an
information block whose sixth character is the unit digit, a sign, data of
8 or 16 digits, a blank; GSI16 lines begin with "*"), never from the
instrument's code.

Checks:
- the GSI8 and GSI16 lines and the CSV rows describe the same records in
  the same order: the same ids, the same words in both GSI files, equal
  values;
- a line with Hz, V and slope distance (words 21, 22, 31) has them in the
  CSV row; a line without them has those cells empty; no line carries an
  observation of zeros only (a zero standing for "no value");
- coordinates on a line (81, 82, 83) equal the CSV's; a point line without
  observation words leaves out a coordinate it does not hold, and the CSV
  cell is empty;
- the points the offsets and hidden-point programs showed are their runs'
  point lines with those coordinates: id and coordinates, nothing else.

usage: check_program_exports.py FOLDER
"""
import csv
import math
import os
import sys

GON = math.pi / 200.0
ANGLE_UNITS = {"2": GON, "3": math.pi / 180.0}
# Unit digit: metres per unit of the data's last digit.
LENGTH_UNITS = {"0": 1e-3, "1": 0.3048e-3, "6": 1e-4, "7": 0.3048e-4, "8": 1e-5}
# Decimals of an angle's data by unit digit (gon and degrees: five).
ANGLE_DECIMALS = {"2": 5, "3": 5}

# The points the programs showed (easting, northing, height; None: the
# program showed no height), by run and id.
SHOWN_POINTS = {
    "offsets": {
        "1": (100.872, 209.962, 11.500),
        "2": (98.000, 210.000, None),
        "3": (100.000, 210.955, 11.500),
    },
    "hiddenpoint": {"3": (100.000, 211.237, 14.233)},
}
RUNS = ("stakeout", "offsets", "hiddenpoint", "height")
OBSERVATION_WORDS = ("21", "22", "31")
COORDINATE_WORDS = ("81", "82", "83")

failures = []


def fail(text):
    failures.append(text)


def read_gsi(path):
    """Each line as a dict word index -> (unit digit, signed data text)."""
    with open(path, "rb") as f:
        raw = f.read()
    if raw and not raw.endswith(b"\r\n"):
        fail("%s: the last line has no CR LF" % path)
    lines = []
    for text in raw.decode("latin-1").split("\r\n"):
        if not text:
            continue
        gsi16 = text.startswith("*")
        body = text[1:] if gsi16 else text
        width = 16 if gsi16 else 8
        words = {}
        for word in body.split(" "):
            if not word:
                continue
            if len(word) != 7 + width or word[6] not in "+-":
                fail("%s: word %r is not %d characters of data" % (path, word, width))
                continue
            words[word[0:2]] = (word[5], word[6] + word[7:])
        lines.append(words)
    return lines


def angle(word):
    unit, data = word
    if unit not in ANGLE_UNITS:
        return None
    return int(data) / 10 ** ANGLE_DECIMALS[unit] * ANGLE_UNITS[unit]


def length(word):
    unit, data = word
    if unit not in LENGTH_UNITS:
        return None
    return int(data) * LENGTH_UNITS[unit]


def point_id(word):
    return word[1][1:].lstrip("0") or "0"


def near(a, b, tolerance):
    return a is not None and b is not None and abs(a - b) <= tolerance


def cell(row, name):
    text = row[name]
    return None if text == "" else float(text)


def check_run(folder, name):
    gsi8 = read_gsi(os.path.join(folder, name + ".gsi8"))
    gsi16 = read_gsi(os.path.join(folder, name + ".gsi16"))
    with open(os.path.join(folder, name + ".csv"), newline="", encoding="latin-1") as f:
        rows = list(csv.DictReader(f))
    if not (len(gsi8) == len(gsi16) == len(rows)) or not rows:
        fail("%s: %d GSI8 lines, %d GSI16 lines, %d CSV rows" % (name, len(gsi8), len(gsi16), len(rows)))
        return
    seen = set()
    for index, (short, long, row) in enumerate(zip(gsi8, gsi16, rows)):
        where = "%s line %d" % (name, index)
        if sorted(short) != sorted(long):
            fail("%s: GSI8 words %s, GSI16 words %s" % (where, sorted(short), sorted(long)))
        if "11" not in long or point_id(long["11"]) != row["id"] or point_id(short.get("11", ("", "+0"))) != row["id"]:
            fail("%s: ids %s / %s, CSV %s" % (where, short.get("11"), long.get("11"), row["id"]))
        for words in (short, long):
            observed = [w for w in OBSERVATION_WORDS if w in words]
            if observed and len(observed) != len(OBSERVATION_WORDS):
                fail("%s: part of an observation: %s" % (where, observed))
            if len(observed) == len(OBSERVATION_WORDS):
                if all(int(words[w][1]) == 0 for w in OBSERVATION_WORDS):
                    fail("%s: an observation of zeros: %s" % (where, [words[w] for w in OBSERVATION_WORDS]))
                if not near(angle(words["21"]), cell(row, "hz"), 2e-7):
                    fail("%s: Hz %s, CSV %s" % (where, words["21"], row["hz"]))
                if not near(angle(words["22"]), cell(row, "v"), 2e-7):
                    fail("%s: V %s, CSV %s" % (where, words["22"], row["v"]))
                if not near(length(words["31"]), cell(row, "slope"), 1.1e-3):
                    fail("%s: slope %s, CSV %s" % (where, words["31"], row["slope"]))
            else:
                for column in ("hz", "v", "slope"):
                    if row[column] != "":
                        fail("%s: no observation on the line, CSV %s %r" % (where, column, row[column]))
            for word, column in zip(COORDINATE_WORDS, ("e", "n", "h")):
                if word in words:
                    if not near(length(words[word]), cell(row, column), 1.1e-3):
                        fail("%s: %s %s, CSV %s" % (where, word, words[word], row[column]))
                elif not observed and row[column] != "":
                    fail("%s: point line without %s, CSV %s %r" % (where, word, column, row[column]))
        shown = SHOWN_POINTS.get(name, {}).get(row["id"])
        if shown is None:
            continue
        seen.add(row["id"])
        for words in (short, long):
            expected = ["11", "81", "82"] + (["83"] if shown[2] is not None else [])
            if sorted(words) != expected:
                fail("%s: point %s as shown has the words %s, not %s" % (where, row["id"], sorted(words), expected))
                continue
            for word, value in zip(COORDINATE_WORDS, shown):
                if value is not None and not near(length(words[word]), value, 1.1e-3):
                    fail("%s: point %s word %s %s, shown %.3f" % (where, row["id"], word, words[word], value))
    missing = set(SHOWN_POINTS.get(name, {})) - seen
    if missing:
        fail("%s: the shown points %s are not exported" % (name, sorted(missing)))


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    for name in RUNS:
        check_run(sys.argv[1], name)
    for text in failures:
        print("FAIL:", text)
    if failures:
        return 1
    print("program exports: %d runs checked" % len(RUNS))
    return 0


if __name__ == "__main__":
    sys.exit(main())
