#!/usr/bin/python3
"""Independent check of the GSI and ASCII files the export status dialog
wrote (DamExpStatusTest.RunForTheIndependentReaders), read from the formats'
descriptions and compared with the job files read with sqlite3, never with
the instrument's code. The IDEX and LandXML files of the same run are read
by the exporters' own checkers.

FOLDER/gsi: M_RUN.gsi and F_RUN.gsi (measurements first, then fixed points)
  beside meas.db and fixed.db: GSI words are a two-digit index, an
  information block up to position 6, a sign and 8 or 16 data characters,
  then a blank (GSI16 lines begin with "*"). M_RUN.gsi holds one line with
  word 21 per unflagged measurement, in record order, whose word 11 is the
  measurement's point id; F_RUN.gsi one line with word 81 per fixed point,
  in record order, with its id, and no angle words.
FOLDER/all: one file per job of the registry, each holding that job's
  measurements only (RUN.gsi as above, B.gsi with 5, SITE.gsi with none).
FOLDER/ascii_meas and ascii_fixed: RUN.csv read with the csv module (the
  delimiter sniffed from the file): one row per fixed point, or per
  measurement and station, every id of the job in a row.

usage: check_export_status.py FOLDER
"""
import csv
import os
import sqlite3
import sys

failures = []


def expect(what, ok, detail=""):
    if not ok:
        failures.append("%s %s" % (what, detail))


def ids_of(path, types, unflagged=False):
    query = "SELECT fs_textid, fs_flag1 FROM fs_main WHERE fs_itemtype IN (%s) ORDER BY fs_recid" % (
        ",".join(str(t) for t in types))
    with sqlite3.connect("file:%s?mode=ro" % path, uri=True) as db:
        return [row[0] for row in db.execute(query) if not unflagged or not (row[1] or 0) & 1]


def words(line):
    """The words of a GSI line: index -> data (without leading zeros)."""
    line = line.rstrip("\r\n")
    if line.startswith("*"):
        line, size = line[1:], 16
    else:
        size = 8
    out = {}
    pos = 0
    while pos + 7 + size <= len(line):
        word = line[pos:pos + 7 + size]
        index = word[0:2]
        data = word[7:7 + size]
        if not index.isdigit() or word[6] not in "+-":
            break
        out.setdefault(index, data.lstrip("0") or "0")
        pos += 7 + size + 1
    return out


def gsi_lines(path):
    with open(path, "r", encoding="latin-1", newline="") as f:
        return [words(line) for line in f if line.strip()]


def check_gsi_measurements(path, db, count=None):
    lines = [w for w in gsi_lines(path) if "21" in w]
    want = ids_of(db, [10], unflagged=True)
    if count is not None:
        expect(path + ": measurements in the job", len(want) == count, "%d" % len(want))
    expect(path + ": one line per measurement", len(lines) == len(want), "%d lines, %d records" % (
        len(lines), len(want)))
    got = [w.get("11", "") for w in lines]
    expect(path + ": ids in record order", got == [i.lstrip("0") or "0" for i in want])
    return len(lines)


def check_gsi_fixed(path, db):
    lines = gsi_lines(path)
    points = [w for w in lines if "81" in w]
    want = ids_of(db, [18, 56])
    expect(path + ": one line per fixed point", len(points) == len(want), "%d lines, %d points" % (
        len(points), len(want)))
    expect(path + ": ids in record order", [w.get("11", "") for w in points] == [i.lstrip("0") or "0" for i in want])
    expect(path + ": no angles", not any("21" in w for w in lines))
    return len(points)


def check_csv(path, want_ids, rows_expected):
    with open(path, "r", encoding="latin-1", newline="") as f:
        text = f.read()
    try:
        dialect = csv.Sniffer().sniff(text.splitlines()[0] if text else ",", delimiters=",;\t ")
    except csv.Error:
        dialect = csv.excel
    rows = [r for r in csv.reader(text.splitlines(), dialect) if any(cell.strip() for cell in r)]
    cells = set(cell.strip() for r in rows for cell in r)
    missing = [i for i in want_ids if i not in cells]
    expect(path + ": every id in a row", not missing, repr(missing[:5]))
    # A header row may come first.
    expect(path + ": one row per record", len(rows) in (rows_expected, rows_expected + 1),
           "%d rows for %d records" % (len(rows), rows_expected))
    return len(rows)


def main(folder):
    gsi = os.path.join(folder, "gsi")
    n = check_gsi_measurements(os.path.join(gsi, "M_RUN.gsi"), os.path.join(gsi, "meas.db"), 1000)
    print("gsi/M_RUN.gsi: %d measurement lines" % n)
    n = check_gsi_fixed(os.path.join(gsi, "F_RUN.gsi"), os.path.join(gsi, "fixed.db"))
    print("gsi/F_RUN.gsi: %d point lines" % n)

    every = os.path.join(folder, "all")
    names = sorted(n for n in os.listdir(every) if n.endswith(".gsi"))
    expect("all jobs: one file per job", names == ["B.gsi", "RUN.gsi", "SITE.gsi"], repr(names))
    n = check_gsi_measurements(os.path.join(every, "RUN.gsi"), os.path.join(every, "meas.db"), 1000)
    b = [w for w in gsi_lines(os.path.join(every, "B.gsi")) if "21" in w]
    site = [w for w in gsi_lines(os.path.join(every, "SITE.gsi")) if "21" in w]
    expect("all jobs: B.gsi", [w.get("11") for w in b] == ["P%d" % i for i in range(1, 6)])
    expect("all jobs: SITE.gsi without measurements", not site)
    print("all/: %s, RUN.gsi %d lines, B.gsi %d lines" % (", ".join(names), n, len(b)))

    meas = os.path.join(folder, "ascii_meas")
    want = ids_of(os.path.join(meas, "meas.db"), [10], unflagged=True)
    n = check_csv(os.path.join(meas, "RUN.csv"), want, len(want) + 1)
    print("ascii_meas/RUN.csv: %d rows" % n)
    fixed = os.path.join(folder, "ascii_fixed")
    want = ids_of(os.path.join(fixed, "fixed.db"), [18, 56])
    n = check_csv(os.path.join(fixed, "RUN.csv"), want, len(want))
    print("ascii_fixed/RUN.csv: %d rows" % n)

    for f in failures:
        print("FAIL:", f)
    print("export status files: %s" % ("ok" if not failures else "FAILED"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
