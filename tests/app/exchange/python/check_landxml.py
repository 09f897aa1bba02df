#!/usr/bin/python3
"""Independent checker of the LandXML files the instrument exported.

Each subfolder of FOLDER holds export.xml, the job file it was exported
from (job.db) and kind.txt ("full" or "coordinates"). For each:
  - xmllint --noout (libxml2-utils) accepts the file;
  - the bytes begin with the UTF-8 byte order mark and are UTF-8 throughout;
  - python3-lxml reads it; the root is LandXML 1.1 in its namespace;
  - the records are read from the job file with sqlite3 and decoded with
    the storage tests' own reader of the record layouts (read_records.py);
    the points (CgPoint names and N/E/H, in the declared linear unit, within
    1e-6) are compared with them: fixed points as stored, stations as
    stored, measured points against the reduction of
    check_coordinates.py;
  - full exports: one InstrumentSetup per orientation record, holding the
    observations whose nearest orientation record before them is that one,
    each naming the setup; their Hz and V in the declared angle unit;
  - a Backsight states targetHeight exactly where the job holds the
    backsight's reflector height (backsight_height) and then that height.
Prints one line per file; exit 0 when every check passed.

usage: check_landxml.py FOLDER
"""
import math
import os
import sqlite3
import struct
import subprocess
import sys

from lxml import etree

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "storage", "python"))
from read_records import decode  # noqa: E402
from check_coordinates import reduce  # noqa: E402

NS = "http://www.landxml.org/schema/LandXML-1.1"
Q = "{%s}" % NS
BOM = b"\xef\xbb\xbf"
INVALID = 1.7976931348623157e308
TOLERANCE = 1e-6
FEET_PER_METRE = 1.0 / 0.3048
ROW_MASK = 0x7FFFFF


class Checks:
    def __init__(self, name):
        self.name = name
        self.failures = []

    def expect(self, what, condition, detail=""):
        if not condition:
            self.failures.append("%s: %s %s" % (self.name, what, detail))


def value(token):
    kind, text = token[:2], token[2:]
    if kind == "d:":
        return struct.unpack("<d", bytes.fromhex(text)[::-1])[0]
    if kind == "i:":
        return int(text)
    return text


def is_set(v):
    return isinstance(v, float) and not math.isnan(v) and v < INVALID


def read_job(path):
    """Rows of the job in record order: (row id, item type, flag, fields)."""
    rows = []
    with sqlite3.connect("file:%s?mode=ro" % path, uri=True) as db:
        for recid, itemtype, flag, blob in db.execute(
                "SELECT fs_recid, fs_itemtype, fs_flag1, fs_object FROM fs_main ORDER BY fs_recid"):
            try:
                item_type, tokens = decode(bytes(blob))
            except Exception:  # a record kind the reader has no layout for
                continue
            rows.append((recid, item_type, flag or 0, [value(t) for t in tokens]))
    return rows


def angle_factor(unit):
    if unit == "grads":
        return 200.0 / math.pi
    if unit == "decimal degrees":
        return 180.0 / math.pi
    return None  # dd.mm.ss: not compared


def angle_close(got, expected, factor):
    """Equal within the tolerance on the circle (a full circle is 2 pi times
    the unit's factor: 400 gon read as 0)."""
    circle = 2.0 * math.pi * factor
    d = math.fmod(abs(got - expected), circle)
    return min(d, circle - d) <= TOLERANCE


def check_point(checks, point, oid, n, e, h, factor):
    if point.tag != Q + "InstrumentPoint":
        checks.expect("point %s oID" % oid, point.get("oID") == oid, repr(point.get("oID")))
    name = point.get("name") or ""
    checks.expect("point %s name" % oid, name == oid or name.startswith(oid + "@"), repr(name))
    words = (point.text or "").split()
    want = [n * factor, e * factor] + ([h * factor] if is_set(h) else [])
    checks.expect("point %s coordinates" % oid, len(words) == len(want), repr(words))
    for got, expected in zip(words, want):
        checks.expect("point %s value" % oid, abs(float(got) - expected) <= TOLERANCE, "%s %r" % (got, expected))


def check_fixed(checks, doc, rows, factor):
    points = doc.findall(".//%sCgPoint" % Q)
    expected = []
    for _, item_type, _, f in rows:
        if item_type not in (18, 56):
            continue
        pid, e, n, h = f[0], f[2], f[3], f[4]
        if is_set(n) and is_set(e):
            expected.append((pid, n, e, h))
        elif not is_set(n) and not is_set(e) and is_set(h):
            expected.append((pid, 0.0, 0.0, h))
    checks.expect("fixed point count", len(points) == len(expected), "%d %d" % (len(points), len(expected)))
    for point, (pid, n, e, h) in zip(points, expected):
        check_point(checks, point, pid, n, e, h, factor)
    checks.expect("no Survey in a coordinate export", doc.find(".//%sSurvey" % Q) is None)


def backsight_height(rows, orientation):
    """The reflector height the job holds for the backsight of the setup of
    this orientation row, or None: the height of the nearest orientation
    target before it (0 is what a program that writes none leaves), else the
    target height of the first measurement after the target when it names
    the target's point and is this setup's (before the orientation, or with
    no other orientation between)."""
    at = rows.index(orientation)
    targets = [i for i in range(at) if rows[i][1] == 6]
    if not targets:
        return None
    target = rows[targets[-1]][3]
    if is_set(target[10]) and target[10] != 0.0:
        return target[10]
    after = [i for i in range(targets[-1] + 1, len(rows)) if rows[i][1] == 10]
    if not after:
        return None
    m = after[0]
    measurement = rows[m][3]
    if measurement[3] != target[3]:
        return None
    if m > at and any(rows[i][1] == 7 for i in range(at + 1, m)):
        return None
    return measurement[7] if is_set(measurement[7]) else None


def check_full(checks, doc, rows, factor, angles):
    by_row = {r[0]: r for r in rows}
    cg = doc.findall(".//%sCgPoints/%sCgPoint" % (Q, Q))

    # Stations as stored.
    for recid, item_type, _, f in rows:
        if item_type != 2 or f[2] == 5 or f[1] == 100:
            continue
        pid, e, n, h = f[3], f[5], f[6], f[7]
        if not (is_set(n) and is_set(e)):
            continue
        # Its own name: the id with its key when the id came before, else the id.
        def keyed(p):
            head, at, tail = (p.get("name") or "").rpartition("@")
            return at == "@" and head == pid and tail.lstrip("-").isdigit() and int(tail) & ROW_MASK == recid
        stations = [p for p in cg if p.get("oID") == pid and p.get("role") is None]
        match = [p for p in stations if keyed(p)] or [p for p in stations if p.get("name") == pid]
        checks.expect("station %s written" % pid, len(match) >= 1)
        if match:
            check_point(checks, match[0], pid, n, e, h, factor)

    # Measured points against the independent reduction.
    measured = [p for p in cg if p.get("role") == "measured"]
    expected = [r for r in rows if r[1] == 10 and not (r[2] & 1) and r[3][1] != 100 and r[3][2] != 5]
    checks.expect("measured point count", len(measured) == len(expected), "%d %d" % (len(measured), len(expected)))
    for point, (recid, _, _, f) in zip(measured, expected):
        pid, hz, v, s, th = f[3], f[4], f[5], f[6], f[7]
        corr, station, orient = f[18], f[19], f[20]
        words = (point.text or "").split()
        c = by_row.get(corr & ROW_MASK) if corr >= 0 else None
        st = by_row.get(station & ROW_MASK) if station >= 0 else None
        o = by_row.get(orient & ROW_MASK) if orient >= 0 else None
        if c is None or st is None or o is None or not is_set(s) or not is_set(v):
            checks.expect("point %s without coordinates" % pid, not words, repr(words))
            continue
        k, proj, hred = c[3][13], c[3][10], c[3][12]
        face_one = o[3][5] == 1
        se, sn, sh, ih = st[3][5], st[3][6], st[3][7], st[3][8]
        e, n, h, _, _ = reduce(v, s, k, proj, hred, hz, face_one, se, sn, sh, ih, th)
        check_point(checks, point, pid, n, e, h, factor)

    # One setup per orientation, with the observations in force for it.
    setups = doc.findall(".//%sInstrumentSetup" % Q)
    orientations = [r for r in rows if r[1] == 7]
    checks.expect("setup count", len(setups) == len(orientations), "%d %d" % (len(setups), len(orientations)))
    current = None
    observed = {r[0]: [] for r in orientations}
    for recid, item_type, flag, f in rows:
        if item_type == 7:
            current = recid
        elif item_type == 10 and current is not None and not (flag & 1):
            method = by_row[current][3][9]
            sub = f[2]
            if (sub == 6 and 1 <= method <= 6) or sub not in (5, 6):
                observed[current].append(f)
    # The station of a setup is the nearest station record before its
    # orientation record.
    station_before = {}
    last_station = None
    for r in rows:
        if r[1] == 2:
            last_station = r
        elif r[1] == 7:
            station_before[r[0]] = last_station
    for setup, orientation in zip(setups, orientations):
        st = station_before.get(orientation[0])
        if st is not None:
            f = st[3]
            checks.expect("stationName", setup.get("stationName") == f[3], setup.get("stationName"))
            checks.expect("instrumentHeight", abs(float(setup.get("instrumentHeight")) - f[8] * factor) <= TOLERANCE,
                          setup.get("instrumentHeight"))
            point = setup.find("%sInstrumentPoint" % Q)
            if point is not None and is_set(f[5]) and is_set(f[6]):
                check_point(checks, point, f[3], f[6], f[5], f[7], factor)
        backsight = setup.find("%sBacksight" % Q)
        if backsight is not None:
            held = backsight_height(rows, orientation)
            got = backsight.get("targetHeight")
            if held is None:
                checks.expect("no backsight height", got is None, repr(got))
            else:
                checks.expect("backsight height", got is not None and abs(float(got) - held * factor) <= TOLERANCE,
                              "%r %r" % (got, held * factor))
        raws = setup.findall("%sRawObservation" % Q)
        want = observed[orientation[0]]
        sid = setup.get("id")
        checks.expect("observations of %s" % sid, len(raws) == len(want), "%d %d" % (len(raws), len(want)))
        # The orientation pass first, then the others, each in job order.
        ordered = [f for f in want if f[2] == 6] + [f for f in want if f[2] != 6]
        for raw, f in zip(raws, ordered):
            checks.expect("setupID of an observation", raw.get("setupID") == sid, raw.get("setupID"))
            if angles is not None:
                for label, radians in (("horizAngle", f[4]), ("zenithAngle", f[5])):
                    checks.expect(label, angle_close(float(raw.get(label)), radians * angles, angles),
                                  "%s %r" % (raw.get(label), radians * angles))
            checks.expect("directFace", raw.get("directFace") == ("false" if f[5] > math.pi else "true"))


def check(folder, name):
    checks = Checks(name)
    path = os.path.join(folder, "export.xml")
    with open(path, "rb") as f:
        raw = f.read()
    checks.expect("byte order mark", raw.startswith(BOM))
    try:
        raw.decode("utf-8")
    except UnicodeDecodeError as e:
        checks.expect("UTF-8 text", False, str(e))
    lint = subprocess.run(["xmllint", "--noout", path], capture_output=True, text=True)
    checks.expect("xmllint", lint.returncode == 0, lint.stderr[:500])

    doc = etree.parse(path)
    root = doc.getroot()
    checks.expect("LandXML root", root.tag == Q + "LandXML", root.tag)
    checks.expect("version 1.1", root.get("version") == "1.1")
    units = root.find("%sUnits" % Q)
    unit = units[0] if units is not None and len(units) else None
    linear = unit.get("linearUnit") if unit is not None else None
    factor = {"meter": 1.0, "foot": FEET_PER_METRE, "USSurveyFoot": FEET_PER_METRE}.get(linear)
    checks.expect("declared linear unit", factor is not None, repr(linear))
    checks.expect("unit system", unit is not None and
                  unit.tag == Q + ("Metric" if linear == "meter" else "Imperial"))
    angles = angle_factor(unit.get("angularUnit")) if unit is not None else None
    with open(os.path.join(folder, "kind.txt")) as f:
        kind = f.read().strip()
    rows = read_job(os.path.join(folder, "job.db"))
    if factor is not None:
        if kind == "coordinates":
            check_fixed(checks, doc, rows, factor)
        else:
            check_full(checks, doc, rows, factor, angles)
    points = len(doc.findall(".//%sCgPoint" % Q))
    setups = len(doc.findall(".//%sInstrumentSetup" % Q))
    raws = len(doc.findall(".//%sRawObservation" % Q))
    heights = len([b for b in doc.findall(".//%sBacksight" % Q) if b.get("targetHeight") is not None])
    print("%s: %s, %d points, %d setups, %d observations, %d backsight heights, %s" %
          (name, kind, points, setups, raws, heights, "ok" if not checks.failures else "FAILED"))
    return checks.failures


def main(folder):
    failures = []
    cases = sorted(d for d in os.listdir(folder) if os.path.isfile(os.path.join(folder, d, "export.xml")))
    if not cases:
        print("no exported files in %s" % folder, file=sys.stderr)
        return 1
    for name in cases:
        failures += check(os.path.join(folder, name), name)
    for f in failures:
        print(f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
