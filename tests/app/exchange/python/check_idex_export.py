#!/usr/bin/python3
"""Independent check of the IDEX files the instrument exported.

Each subfolder of FOLDER holds export.idx, the job file it was exported from
(job.db) and kind.txt ("measurements", "fixed" or "codes"). Each file is read
with idex_reader.py (written from the format's description) and compared with
the records read from the job file with sqlite3 and decoded by the storage
tests' own reader of the record layouts (read_records.py):
  - fixed: one POINTS row per fixed point with an easting or a height, in
    record order: PointNo (its row id), PointID, East, North, Elevation in
    the header's LINEAR unit within the printed precision, empty Code and
    Date, FIX; THEODOLITE holds INSTRUMENTS only;
  - measurements: the MEAS rows are the unflagged measurements in record
    order (row id, point id, the code of the linked thematic record, the
    date of the time stamp), the stations' FIX rows as stored; one SETUP
    block per station record with its id and instrument height; its SLOPE
    rows are the unflagged measurements taken from that station, with Hz
    (clockwise), V and the slope distance in the header's units, the face
    flag as V tells; configurations numbered from 1;
  - codes: one CODES row per code (code, description, object type,
    shortcut) and one ATTRIBUTES row per named attribute of type 1 to 3.
Values are compared within the printed precision (six decimals). Prints one line per file; exit 0 when every
check passed.

usage: check_idex_export.py FOLDER
"""
import datetime
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "storage", "python"))
sys.path.insert(0, HERE)
from idex_reader import parse, read_file  # noqa: E402
from check_landxml import read_job, is_set, Checks, ROW_MASK  # noqa: E402

LENGTH_TOLERANCE = 2e-6
ANGLE_TOLERANCE = 2e-6
FOOT = 0.3048
FACE_LIMIT = 3.1415926535
LINEAR = {"METRE": 1.0, "US_SURVEY_FEET": 1.0 / FOOT, "INT_FEET": 1.0 / FOOT}
ANGULAR = {"GRADS": 200.0 / math.pi, "DEGS": 180.0 / math.pi, "USER 16.000": 3200.0 / math.pi}
OBJTYPES = {0: "TIME", 1: "POINT", 2: "LINE", 3: "POLYGON"}
DATATYPES = {1: "INT", 2: "REAL", 3: "TEXT"}
EPOCH = datetime.datetime(1900, 1, 1)


def date_text(seconds):
    if seconds is None or seconds < 0 or seconds >= 0xFFFFFFFF:
        return ""
    d = EPOCH + datetime.timedelta(seconds=seconds)
    if not 1992 <= d.year <= 2035:
        return ""
    return "%02d-%02d-%04d/%02d:%02d:%02d.0" % (d.day, d.month, d.year, d.hour, d.minute, d.second)


def close(text, expected, tolerance=LENGTH_TOLERANCE):
    if not is_set(expected):
        return text == ""
    try:
        return abs(float(text) - expected) <= tolerance
    except ValueError:
        return False


def angle_close(text, expected, factor):
    try:
        got = float(text)
    except ValueError:
        return False
    circle = 2.0 * math.pi * factor
    d = math.fmod(abs(got - expected * factor), circle)
    return min(d, circle - d) <= ANGLE_TOLERANCE


def table(block, name):
    return block.first(name) if block is not None else None


def check_fixed(checks, tree, rows, factor):
    points = table(tree.first("DATABASE"), "POINTS")
    checks.expect("POINTS table", points is not None)
    if points is None:
        return 0
    expected = [(recid, f) for recid, t, _, f in rows if t == 18 and (is_set(f[2]) or is_set(f[4]))]
    got = points.records()
    checks.expect("fixed point count", len(got) == len(expected), "%d %d" % (len(got), len(expected)))
    for row, (recid, f) in zip(got, expected):
        pid, e, n, h = f[0], f[2], f[3], f[4]
        checks.expect("PointNo of %s" % pid, int(row["PointNo"]) & ROW_MASK == recid, row["PointNo"])
        checks.expect("PointID", row["PointID"] == pid, "%r %r" % (row["PointID"], pid))
        checks.expect("East of %s" % pid, close(row["East"], e * factor if is_set(e) else e), row["East"])
        checks.expect("North of %s" % pid, close(row["North"], n * factor if is_set(e) else e), row["North"])
        checks.expect("Elevation of %s" % pid, close(row["Elevation"], h * factor if is_set(h) else h),
                      row["Elevation"])
        checks.expect("Code and Date empty", row["Code"] == "" and row["Date"] == "")
        checks.expect("CLASS", row["CLASS"] == "FIX")
    theo = tree.first("THEODOLITE")
    checks.expect("THEODOLITE with INSTRUMENTS only",
                  theo is not None and [c.name for c in theo.children] == ["INSTRUMENTS"])
    return len(got)


def nearest_before(rows, index, item_type):
    for recid, t, _, _ in reversed(rows[:index]):
        if t == item_type:
            return recid
    return None


def check_measurements(checks, tree, rows, factor, angles):
    by_row = {r[0]: r for r in rows}
    points = table(tree.first("DATABASE"), "POINTS")
    checks.expect("POINTS table", points is not None)
    if points is None:
        return 0
    got = points.records()
    measured = [r for r in got if r["CLASS"] == "MEAS"]
    expected = [(i, r) for i, r in enumerate(rows) if r[1] == 10 and not (r[2] & 1)]
    checks.expect("measured point count", len(measured) == len(expected), "%d %d" % (len(measured), len(expected)))
    station_of = {}
    for row, (index, (recid, _, _, f)) in zip(measured, expected):
        pid = f[3]
        checks.expect("MEAS PointNo", int(row["PointNo"]) & ROW_MASK == recid, row["PointNo"])
        checks.expect("MEAS PointID", row["PointID"] == pid, "%r %r" % (row["PointID"], pid))
        checks.expect("date of %s" % pid, row["Date"] == date_text(f[0]), "%r %r" % (row["Date"], date_text(f[0])))
        coding = by_row.get(f[21] & ROW_MASK) if f[21] >= 0 else None
        code = coding[3][3] if coding is not None and coding[1] == 13 else ""
        checks.expect("code of %s" % pid, row["Code"] == code, "%r %r" % (row["Code"], code))
    for index, (recid, t, _, f) in enumerate(rows):
        if t == 10:
            station_of[recid] = (f[19] & ROW_MASK) if f[19] >= 0 else nearest_before(rows, index, 2)
    fixed = {int(r["PointNo"]) & ROW_MASK: r for r in got if r["CLASS"] == "FIX"}
    stations = [r for r in rows if r[1] == 2]
    for recid, _, flag, f in stations:
        if flag & 1:
            continue
        row = fixed.get(recid)
        pid, e, n, h = f[3], f[5], f[6], f[7]
        if not is_set(e) and not is_set(h):
            continue
        checks.expect("station %s in POINTS" % pid, row is not None)
        if row is not None:
            checks.expect("station id", row["PointID"] == pid)
            checks.expect("station East", close(row["East"], e * factor if is_set(e) else e), row["East"])
            checks.expect("station Elevation", close(row["Elevation"], h * factor if is_set(h) else h),
                          row["Elevation"])

    theo = tree.first("THEODOLITE")
    checks.expect("THEODOLITE", theo is not None)
    if theo is None:
        return len(got)
    configs = table(theo, "CONFIGS")
    numbers = [int(r[0]) for r in configs.rows] if configs is not None else []
    checks.expect("configurations numbered from 1", numbers == list(range(1, len(numbers) + 1)) or numbers == [0],
                  repr(numbers))
    setups = theo.find("SETUP")
    slopes = theo.find("SLOPE")
    checks.expect("one SETUP per station", len(setups) == len(stations) == len(slopes),
                  "%d %d %d" % (len(setups), len(stations), len(slopes)))
    for setup, slope, (recid, _, _, f) in zip(setups, slopes, stations):
        checks.expect("STN_NO", int(setup.statement("STN_NO")) & ROW_MASK == recid)
        checks.expect("STN_ID", setup.statement("STN_ID") == f[3])
        checks.expect("INST_HT in metres", close(setup.statement("INST_HT"), f[8]))
        want = [r for r in rows if r[1] == 10 and not (r[2] & 1) and station_of.get(r[0]) == recid]
        obs = slope.records()
        checks.expect("observations of %s" % f[3], len(obs) == len(want), "%d %d" % (len(obs), len(want)))
        for o, (mrec, _, _, m) in zip(obs, want):
            pid, hz, v, s = m[3], m[4], m[5], m[6]
            checks.expect("TgtNo", int(o["TgtNo"]) & ROW_MASK == mrec)
            checks.expect("TgtID", o["TgtID"] == pid)
            flags = o["Flags"]
            checks.expect("Flags", len(flags) == 8 and flags[:4] == "0000" and set(flags) <= {"0", "1"}, flags)
            checks.expect("Hz direction flag of %s" % pid, flags[6:7] == ("0" if m[14] else "1"), flags)
            clockwise = hz if m[14] else 2.0 * math.pi - hz
            if angles is not None:
                checks.expect("Hz of %s" % pid, angle_close(o["Hz"], clockwise, angles), o["Hz"])
                checks.expect("Vz of %s" % pid, angle_close(o["Vz"], v, angles), o["Vz"])
            checks.expect("face of %s" % pid, flags[7:8] == ("1" if v > FACE_LIMIT else "0"), flags)
            distance = s * factor if is_set(s) and m[9] else 0.0
            checks.expect("SDist of %s" % pid, close(o["SDist"], distance), "%s %r" % (o["SDist"], distance))
            checks.expect("Date of %s" % pid, o["Date"] == date_text(m[0]))
            if o["CfgNo"]:
                checks.expect("CfgNo in CONFIGS", int(o["CfgNo"]) in numbers, o["CfgNo"])
    return len(got)


def check_codes(checks, tree, rows):
    codelist = tree.first("DEFINITIONS")
    codelist = codelist.first("CODELIST") if codelist is not None else None
    checks.expect("CODELIST", codelist is not None)
    if codelist is None:
        return 0
    codes = [f for _, t, _, f in rows if t == 20]
    got = table(codelist, "CODES").records()
    checks.expect("code count", len(got) == len(codes), "%d %d" % (len(got), len(codes)))
    for row, f in zip(got, codes):
        number, objtype, code, description = f[0], f[1], f[2], f[3]
        checks.expect("Code", row["Code"] == code, "%r %r" % (row["Code"], code))
        checks.expect("Name of %s" % code, row["Name"] == description[:33], "%r %r" % (row["Name"], description))
        checks.expect("OBJTYPE of %s" % code, row["OBJTYPE"] == OBJTYPES.get(objtype, ""), row["OBJTYPE"])
        checks.expect("Shortcut of %s" % code, row["Shortcut"] == ("" if number == -1 else str(number)),
                      row["Shortcut"])
    want = []
    for f in codes:
        for i in range(8):
            name, value, kind, flag = f[4 + 4 * i], f[5 + 4 * i], f[6 + 4 * i], f[7 + 4 * i]
            if name and kind in DATATYPES:
                mandatory, hidden = ("YES", "NO") if flag == 2 else (("NO", "YES") if flag == 1 else ("NO", "NO"))
                want.append([name, f[2], value, DATATYPES[kind], mandatory, hidden])
    attributes = table(codelist, "ATTRIBUTES").rows
    checks.expect("attribute rows", attributes == want, "%r %r" % (attributes, want))
    return len(got)


def check(folder, name):
    checks = Checks(name)
    with open(os.path.join(folder, "kind.txt")) as f:
        kind = f.read().strip()
    try:
        tree = parse(read_file(os.path.join(folder, "export.idx")))
    except Exception as e:  # a file the reader cannot read fails the check
        print("%s: %s, unreadable: %s" % (name, kind, e))
        return ["%s: %s" % (name, e)]
    header = tree.first("HEADER")
    checks.expect("HEADER", header is not None)
    checks.expect("VERSION 1.20", header is not None and header.statement("VERSION") == "1.20")
    rows = read_job(os.path.join(folder, "job.db"))
    count = 0
    if kind == "codes":
        count = check_codes(checks, tree, rows)
    else:
        units = header.first("UNITS") if header is not None else None
        factor = LINEAR.get(units.statement("LINEAR")) if units is not None else None
        angles = ANGULAR.get(units.statement("ANGULAR")) if units is not None else None
        checks.expect("LINEAR unit", factor is not None)
        if factor is not None and kind == "fixed":
            count = check_fixed(checks, tree, rows, factor)
        elif factor is not None:
            count = check_measurements(checks, tree, rows, factor, angles)
    print("%s: %s, %d rows, %s" % (name, kind, count, "ok" if not checks.failures else "FAILED"))
    return checks.failures


def main(folder):
    failures = []
    names = sorted(n for n in os.listdir(folder) if os.path.isfile(os.path.join(folder, n, "kind.txt")))
    if not names:
        print("FAIL: no exported file in %s" % folder)
        return 1
    for name in names:
        failures += check(os.path.join(folder, name), name)
    for f in failures:
        print("FAIL: " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
