#!/usr/bin/python3
"""Independent check of the fixed-point and alignment files the exchange's
end-to-end tests leave (FixPointsRunFiles), written from the GSI word layout
(two-digit word index, or "831" for the second height; the information
block with its unit digit at position 6; sign; data of 8 or 16 characters;
a blank; GSI16 lines begin with "*"), never from the instrument's code.

usage: check_fixpoints.py points FOLDER
  FOLDER holds expected.txt (the points as the test stored them: ID E N H
  SECOND REMARK, "-" for none), DB/ (the job files), points8.gsi,
  points16.gsi, points.csv and points.dxf. Checks:
  - the job file (sqlite3): the fixed-point job FIX500 holds the ids in
    that order, extended points as item type 56, the others 18;
  - each GSI file: one line per point in order; word 11 the id, 81 to 83
    the coordinates (absent where the point has none), 831 the second
    height and 71 the remark of the extended points, within the last digit;
  - points.csv (csv module): a header row, then id, E, N, H, second height
    and remark with four decimals, empty fields where there is no value;
  - points.dxf (python3-ezdxf): a POINT at each point with a position and
    its id as a TEXT at the same place.
usage: check_fixpoints.py alignments FOLDER
  FOLDER holds road.aln and road.prf with road_aln.txt and road_prf.txt
  (the start chainage, then "TYPE LENGTH R1 R2" per element). Checks: the
  header line (words 41, 42 HZALIGNM or VALIGNM, 43 STACOORD), one line per
  element with its chainage (word 11), keyword (71) and parameters (72,
  74; "NON" where there is none) and a last "EOP" line at the end chainage.
Prints "points N" or "elements N"; exit 0 when every check passed.
"""
import csv
import glob
import math
import os
import sqlite3
import sys

import ezdxf

# Unit digit: metres per unit of the data's last digit.
LENGTH_UNITS = {"0": 1e-3, "1": 0.3048e-3, "6": 1e-4, "7": 0.3048e-4, "8": 1e-5}

failures = []


def fail(text):
    failures.append(text)


def number(text):
    return None if text == "-" else float(text)


def read_gsi(path):
    """Each line as a dict word index -> (information block, sign, data)."""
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
        if not body.endswith(" "):
            fail("%s: the last word of %r has no closing blank" % (path, text))
        words = {}
        for word in body.split(" "):
            if not word:
                continue
            if len(word) != 7 + width or word[6] not in "+-":
                fail("%s: malformed word %r in %r" % (path, word, text))
                continue
            index = 831 if word.startswith("831") else int(word[0:2])
            words[index] = (word[2:6], word[6], word[7:])
        lines.append(words)
    return lines


def gsi_text(entry):
    return entry[2].lstrip("0")


def gsi_length(entry):
    info, sign, data = entry
    unit = LENGTH_UNITS.get(info[3])
    if unit is None or not data.isdigit():
        return None, None
    value = int(data) * unit
    return (-value if sign == "-" else value), unit


def close(name, got, want, last_digit):
    if got is None or abs(got - want) > 1.5 * last_digit + 1e-9:
        fail("%s: %r, the job %r" % (name, got, want))


def read_expected(folder):
    points = []
    with open(os.path.join(folder, "expected.txt"), encoding="latin-1") as f:
        for line in f:
            parts = line.split()
            if len(parts) != 6:
                continue
            points.append({"id": parts[0], "e": number(parts[1]), "n": number(parts[2]), "h": number(parts[3]),
                           "second": number(parts[4]), "remark": None if parts[5] == "-" else parts[5]})
    return points


def check_job_file(folder, points):
    rows = None
    for path in glob.glob(os.path.join(folder, "DB", "*.db")):
        db = sqlite3.connect("file:%s?mode=ro" % path, uri=True)
        try:
            names = db.execute("SELECT fs_value FROM fs_info WHERE fs_key = 'fsjobname'").fetchall()
            if names and names[0][0] == "FIX500":
                rows = db.execute("SELECT fs_textid, fs_itemtype FROM fs_main WHERE fs_itemtype IN (18, 56) "
                                  "ORDER BY fs_recid").fetchall()
        except sqlite3.DatabaseError:
            pass
        finally:
            db.close()
    if rows is None:
        fail("no job file of FIX500")
        return
    if [r[0] for r in rows] != [p["id"] for p in points]:
        fail("the job's ids differ from the stored points: %r" % [r[0] for r in rows][:10])
    for (textid, itemtype), p in zip(rows, points):
        want = 56 if p["second"] is not None else 18
        if itemtype != want:
            fail("job %s: item type %d, expected %d" % (textid, itemtype, want))


def check_gsi(path, points):
    lines = read_gsi(path)
    if len(lines) != len(points):
        fail("%s: %d lines for %d points" % (path, len(lines), len(points)))
    for words, p in zip(lines, points):
        where = "%s %s" % (os.path.basename(path), p["id"])
        if 11 not in words or gsi_text(words[11]) != p["id"]:
            fail("%s: id word %r" % (where, words.get(11)))
        for w, key in ((81, "e"), (82, "n"), (83, "h")):
            if p[key] is None:
                if w in words:
                    fail("%s: word %d for a point without it" % (where, w))
                continue
            if w not in words:
                fail("%s: no word %d" % (where, w))
                continue
            value, digit = gsi_length(words[w])
            close("%s word %d" % (where, w), value, p[key], digit or 1e-3)
        if p["second"] is not None:
            if 831 not in words:
                fail("%s: no word 831" % where)
            else:
                value, digit = gsi_length(words[831])
                close("%s word 831" % where, value, p["second"], digit or 1e-3)
            if 71 not in words or gsi_text(words[71]) != p["remark"]:
                fail("%s: remark word %r" % (where, words.get(71)))
        elif 831 in words or 71 in words:
            fail("%s: a plain point with extended words" % where)


def check_csv(path, points):
    with open(path, newline="", encoding="latin-1") as f:
        rows = list(csv.reader(f))
    if not rows or len(rows[0]) != 6:
        fail("%s: header %r" % (path, rows[:1]))
        return
    body = rows[1:]
    if len(body) != len(points):
        fail("%s: %d rows for %d points" % (path, len(body), len(points)))
    for row, p in zip(body, points):
        where = "csv %s" % p["id"]
        if len(row) != 6 or row[0] != p["id"]:
            fail("%s: row %r" % (where, row))
            continue
        for field, key in zip(row[1:5], ("e", "n", "h", "second")):
            if p[key] is None:
                if field != "":
                    fail("%s %s: %r for no value" % (where, key, field))
                continue
            if len(field.split(".")[-1]) != 4:
                fail("%s %s: %r has not four decimals" % (where, key, field))
            close("%s %s" % (where, key), float(field), p[key], 1e-4)
        if row[5] != (p["remark"] or ""):
            fail("%s: remark %r" % (where, row[5]))


def check_dxf(path, points):
    located = [p for p in points if p["e"] is not None and p["n"] is not None]
    try:
        doc = ezdxf.readfile(path)
    except Exception as e:  # the reader's own complaint is the finding
        fail("%s: ezdxf cannot read it: %s" % (path, e))
        return
    msp = doc.modelspace()
    points_found = list(msp.query("POINT"))
    texts = {t.dxf.text: t for t in msp.query("TEXT")}
    by_place = {}
    for point in points_found:
        x, y, z = point.dxf.location
        by_place[(round(x, 3), round(y, 3))] = (x, y, z)
    for p in located:
        where = "dxf %s" % p["id"]
        found = by_place.get((round(p["e"], 3), round(p["n"], 3)))
        if found is None:
            fail("%s: no POINT at %r %r" % (where, p["e"], p["n"]))
            continue
        if p["h"] is not None:
            close(where + " z", found[2], p["h"], 1e-4)
        text = texts.get(p["id"])
        if text is None:
            fail("%s: no TEXT" % where)
            continue
        tx, ty, _ = text.dxf.insert
        if abs(tx - found[0]) > 1e-9 or abs(ty - found[1]) > 1e-9:
            fail("%s: text at %r, point at %r" % (where, (tx, ty), found))


def check_points(folder):
    points = read_expected(folder)
    if len(points) != 500:
        fail("expected.txt: %d points" % len(points))
    check_job_file(folder, points)
    check_gsi(os.path.join(folder, "points8.gsi"), points)
    check_gsi(os.path.join(folder, "points16.gsi"), points)
    check_csv(os.path.join(folder, "points.csv"), points)
    check_dxf(os.path.join(folder, "points.dxf"), points)
    print("points %d" % len(points))


def keyword_and_parameters(kind, length, r1, r2):
    """The keyword and parameters of an element, from the file format."""
    if kind == "line":
        return "STRAIGHT", None, None
    if kind == "curve":
        return "CURVE", r1, None
    if kind == "parabola":
        return "PARABOLA", r1, None
    if r1 is None:
        return "SPIRIN", math.sqrt(length * abs(r2)), None
    if r2 is None:
        return "SPIROUT", math.sqrt(length * abs(r1)), None
    return ("CURVEIN" if abs(r1) > abs(r2) else "CURVEOUT"), r1, r2


def check_parameter(where, words, w, want):
    if want is None:
        if w in words and gsi_text(words[w]) != "NON":
            fail("%s: word %d %r for no parameter" % (where, w, words[w]))
        return
    if w not in words:
        fail("%s: no word %d" % (where, w))
        return
    value, digit = gsi_length(words[w])
    close("%s word %d" % (where, w), value, want, digit or 1e-3)


def check_alignment(path, expected_path, horizontal):
    with open(expected_path) as f:
        rows = [line.split() for line in f if line.strip()]
    chainage = float(rows[0][0])
    elements = [(r[0], float(r[1]), number(r[2]), number(r[3])) for r in rows[1:]]
    lines = read_gsi(path)
    if len(lines) != len(elements) + 2:
        fail("%s: %d lines for %d elements" % (path, len(lines), len(elements)))
        return 0
    header = lines[0]
    if 42 not in header or gsi_text(header[42]) != ("HZALIGNM" if horizontal else "VALIGNM"):
        fail("%s: header word 42 %r" % (path, header.get(42)))
    if 43 not in header or gsi_text(header[43]) != "STACOORD":
        fail("%s: header word 43 %r" % (path, header.get(43)))
    if 41 not in header or not gsi_text(header[41]):
        fail("%s: header word 41 %r" % (path, header.get(41)))
    for i, (words, (kind, length, r1, r2)) in enumerate(zip(lines[1:], elements)):
        where = "%s element %d" % (os.path.basename(path), i + 1)
        keyword, first, second = keyword_and_parameters(kind, length, r1, r2)
        if 71 not in words or gsi_text(words[71]) != keyword:
            fail("%s: keyword %r, expected %s" % (where, words.get(71), keyword))
        if 11 not in words:
            fail("%s: no chainage" % where)
        else:
            value, digit = gsi_length(words[11])
            close(where + " chainage", value, chainage, digit or 1e-3)
        check_parameter(where, words, 72, first)
        check_parameter(where, words, 74, second)
        for w in ((81, 82) if horizontal else (83,)):
            if w not in words:
                fail("%s: no word %d" % (where, w))
        chainage += length
    last = lines[-1]
    if 71 not in last or gsi_text(last[71]) != "EOP":
        fail("%s: last line %r" % (path, last))
    elif 11 in last:
        value, digit = gsi_length(last[11])
        close("%s EOP chainage" % path, value, chainage, digit or 1e-3)
    return len(elements)


def main():
    what, folder = sys.argv[1], sys.argv[2]
    if what == "points":
        check_points(folder)
    else:
        n = check_alignment(os.path.join(folder, "road.aln"), os.path.join(folder, "road_aln.txt"), True)
        n += check_alignment(os.path.join(folder, "road.prf"), os.path.join(folder, "road_prf.txt"), False)
        print("elements %d" % n)
    for failure in failures[:60]:
        print("FAIL: " + failure)
    if len(failures) > 60:
        print("FAIL: ... %d more" % (len(failures) - 60))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
