#!/usr/bin/python3
"""Independent check of the job export files the export tests leave
(JobExportRunJobs): written from the GSI word layout (two-digit word index,
information block with its unit digit at position 6, sign, data of 8 or 16
characters, a blank; GSI16 lines begin with "*"), never from the
instrument's code.

The job itself is read back with run_job_records on the copy of its job
file ("format" for each record's kind, "orientation" for Hz, V and slope
distance of the measurements, "measurements" for their coordinates,
"stations" for the station), so every value compared comes from the record,
not from the export.

Checks, for the measurements exported as kind 10 (and kind 24, the
measurement without coordinates, in the GSI files whose mask gives it a line):
- every GSI file (GSI8 under masks 0, 1 and 2, GSI16): one line with word
  21 per measurement, in record order; ids, Hz and V (in the line's angle
  unit), slope distances and, under masks 1 and 2, coordinates equal the
  records within the last digit; mask 0 writes no coordinates; under mask 2
  the station's line carries its coordinates (84 to 86); the code lines
  (word 41 the code, 42 to 49 its attribute values) stand among the
  measurement lines in the job's record order, one for each code record
  that prints ("coding": the code records and each measurement's linked
  code);
- user.csv (csv module): the header and one row per measurement with its
  id, Hz, V, slope distance and coordinates in system units and the code
  linked to it, and a row for each printed code record (its code and first
  four attribute values) among them in the job's record order;
- points.dxf (python3-ezdxf): one POINT per measurement on the layer
  POINTS at its coordinates, and its id as a TEXT at the same place.

usage: check_job_export.py FOLDER RUN_JOB_RECORDS [--codes]
(--codes: the job must hold code records and a measurement linked to its
code)
"""
import csv
import math
import os
import subprocess
import sys

import ezdxf

GON = math.pi / 200.0
ANGLE_UNITS = {"2": GON, "3": math.pi / 180.0, "5": 2.0 * math.pi / 6400.0}
# Unit digit: metres per unit of the data's last digit.
LENGTH_UNITS = {"0": 1e-3, "1": 0.3048e-3, "6": 1e-4, "7": 0.3048e-4, "8": 1e-5}

failures = []


def fail(text):
    failures.append(text)


def tool(runner, command, root):
    out = subprocess.run([runner, command, root], check=True, capture_output=True, text=True, encoding="latin-1")
    return [line.split(" ") for line in out.stdout.splitlines() if line.strip()]


def number(text):
    return None if text == "-" else float(text)


def read_gsi(path):
    """Each line as a dict word index -> (information block, sign, data)."""
    lines = []
    with open(path, "rb") as f:
        raw = f.read()
    if raw and not raw.endswith(b"\r\n"):
        fail("%s: the last line has no CR LF" % path)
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
            if len(word) < 7 + width or word[6] not in "+-":
                fail("%s: malformed word %r in %r" % (path, word, text))
                continue
            words[int(word[0:2])] = (word[2:6], word[6], word[7:])
        lines.append((gsi16, words))
    return lines


def gsi_angle(entry):
    info, sign, data = entry
    scale = ANGLE_UNITS.get(info[3])
    if scale is None:
        return None, None
    # 5 decimals of gon or degrees (4 of mil); GSI16 carries the same digits.
    decimals = 1e4 if info[3] == "5" else 1e5
    return int(data) / decimals * scale, scale / decimals


def gsi_length(entry):
    info, sign, data = entry
    unit = LENGTH_UNITS.get(info[3])
    if unit is None:
        return None, None
    value = int(data) * unit
    return (-value if sign == "-" else value), unit


def angle_diff(a, b):
    d = (a - b) % (2.0 * math.pi)
    return min(d, 2.0 * math.pi - d)


def close(name, got, want, last_digit):
    if want is None:
        return
    if got is None or abs(got - want) > 1.5 * last_digit + 1e-12:
        fail("%s: %r, the record %r" % (name, got, want))


def check_gsi(path, mask, expected, stations):
    lines = read_gsi(path)
    measured = [words for _, words in lines if 21 in words]
    # A measurement without coordinates (kind 24) has a line under some
    # masks only; every other measurement has one under each mask.
    pairs = []
    at = 0
    for m in expected:
        got_id = measured[at].get(11, ("", "", ""))[2].lstrip("0") or "0" if at < len(measured) else None
        if got_id == m["id"]:
            pairs.append((measured[at], m))
            at += 1
        elif m["kind"] != "24":
            fail("%s: no line for measurement %s (found %r)" % (path, m["id"], got_id))
    if at != len(measured):
        fail("%s: %d measurement lines, %d of them for the job's measurements" % (path, len(measured), at))
    if not any(m["kind"] == "10" for _, m in pairs):
        fail("%s: no measurement line" % path)
    for words, m in pairs:
        where = "%s %s" % (os.path.basename(path), m["id"])
        hz, hz_digit = gsi_angle(words[21])
        if hz is None or angle_diff(hz, m["hz"]) > 1.5 * hz_digit:
            fail("%s: Hz %r, the record %r" % (where, hz, m["hz"]))
        if 22 in words:
            v, v_digit = gsi_angle(words[22])
            if v is None or angle_diff(v, m["v"]) > 1.5 * v_digit:
                fail("%s: V %r, the record %r" % (where, v, m["v"]))
        else:
            fail("%s: no word 22" % where)
        if 31 in words:
            slope, digit = gsi_length(words[31])
            close(where + " slope", slope, m["slope"], digit)
        else:
            fail("%s: no word 31" % where)
        coordinates = [w for w in (81, 82, 83) if w in words]
        if m["kind"] == "24":
            continue
        if mask == 0 and coordinates:
            fail("%s: mask 0 writes coordinates %r" % (where, coordinates))
        if mask in (1, 2):
            for w, key in ((81, "e"), (82, "n"), (83, "h")):
                if w not in words:
                    fail("%s: no word %d" % (where, w))
                    continue
                value, digit = gsi_length(words[w])
                close("%s word %d" % (where, w), value, m[key] if m[key] is not None else 0.0, digit)
    if mask == 2 and stations:
        lines84 = [words for _, words in lines if 84 in words]
        if not lines84:
            fail("%s: no station line" % path)
        for words in lines84:
            got_id = words.get(11, ("", "", ""))[2].lstrip("0") or "0"
            got = [gsi_length(words[w]) if w in words else (None, 1e-3) for w in (84, 85, 86)]
            if not any(s["id"] == got_id and all(
                    s[key] is None or (g[0] is not None and abs(g[0] - s[key]) <= 1.5 * g[1])
                    for g, key in zip(got, ("e", "n", "h"))) for s in stations):
                fail("%s: station line %s %r matches no station record" % (path, got_id, got))


def gsi_text(entry):
    """A text word (11, 41 to 49): right-aligned, padded with '0'."""
    return entry[2].lstrip("0")


def code_sequence_of_job(coding, ids):
    """The job's measurements (of the ids given) and printed code records in
    record order: ("m", id) and ("c", code, eight attribute values)."""
    sequence = []
    for r in coding:
        if r[0] == "10":
            if r[1] in ids:
                sequence.append(("m", r[1]))
        elif r[0] in ("12", "13"):
            # A flagged code, or a thematic code without code, is not printed.
            if r[1] == "1" or r[3] == "-":
                continue
            values = tuple("" if v == "-" else v.lstrip("0") for v in r[4:12])
            sequence.append(("c", r[3].lstrip("0"), values))
    return sequence


def check_gsi_codes(path, coding, ids):
    got = []
    for _, words in read_gsi(path):
        if 21 in words:
            got_id = gsi_text(words[11]) if 11 in words else ""
            if got_id in ids:
                got.append(("m", got_id))
        elif 41 in words:
            got.append(("c", gsi_text(words[41]),
                        tuple(gsi_text(words[w]) if w in words else None for w in range(42, 50))))
    want = code_sequence_of_job(coding, ids)
    if got != want:
        fail("%s: measurements and codes %r, the job's %r" % (os.path.basename(path), got, want))


def check_csv(path, expected, coding):
    expected = [m for m in expected if m["kind"] == "10"]
    with open(path, newline="", encoding="latin-1") as f:
        rows = list(csv.reader(f))
    if not rows or rows[0] != ["id", "hz", "v", "slope", "e", "n", "h", "code"]:
        fail("%s: header %r" % (path, rows[:1]))
        return
    # Code rows: "code", the code and its first four attribute values.
    body = [r for r in rows[1:] if r[:1] != ["code"]]
    ids = set(m["id"] for m in expected)
    got = []
    for r in rows[1:]:
        if r[:1] == ["code"]:
            got.append(("c", r[1].lstrip("0"), tuple(v.lstrip("0") for v in r[2:6])))
        elif r[:1] and r[0] in ids:
            got.append(("m", r[0]))
    want = [(e[0], e[1], e[2][:4]) if e[0] == "c" else e for e in code_sequence_of_job(coding, ids)]
    if got != want:
        fail("%s: measurements and codes %r, the job's %r" % (path, got, want))
    linked = dict((r[1], "" if r[2] == "-" else r[2]) for r in coding if r[0] == "10")
    if len(body) != len(expected):
        fail("%s: %d rows for %d measurements" % (path, len(body), len(expected)))
    for row, m in zip(body, expected):
        where = "csv %s" % m["id"]
        if len(row) != 8 or row[0] != m["id"]:
            fail("%s: row %r" % (where, row))
            continue
        values = [float(x) for x in row[1:7]]
        if angle_diff(values[0], m["hz"]) > 2e-9 or angle_diff(values[1], m["v"]) > 2e-9:
            fail("%s: angles %r" % (where, row))
        for got_value, key in zip(values[2:], ("slope", "e", "n", "h")):
            close("%s %s" % (where, key), got_value, m[key], 1e-4)
        # The code linked to the measurement is published before it.
        if row[7] != linked.get(m["id"], ""):
            fail("%s: code %r, the linked code %r" % (where, row[7], linked.get(m["id"], "")))


def check_dxf(path, expected):
    expected = [m for m in expected if m["kind"] == "10"]
    try:
        doc = ezdxf.readfile(path)
    except Exception as e:  # the reader's own complaint is the finding
        fail("%s: ezdxf cannot read it: %s" % (path, e))
        return
    msp = doc.modelspace()
    points = list(msp.query("POINT"))
    texts = list(msp.query("TEXT"))
    if len(points) != len(expected):
        fail("%s: %d POINTs for %d measurements" % (path, len(points), len(expected)))
    for point, text, m in zip(points, texts, expected):
        where = "dxf %s" % m["id"]
        if point.dxf.layer != "POINTS" or text.dxf.layer != "POINTS":
            fail("%s: layers %s %s" % (where, point.dxf.layer, text.dxf.layer))
        x, y, z = point.dxf.location
        for got, key in ((x, "e"), (y, "n"), (z, "h")):
            close("%s %s" % (where, key), got, m[key], 1e-4)
        if text.dxf.text != m["id"]:
            fail("%s: text %r" % (where, text.dxf.text))
        tx, ty, _ = text.dxf.insert
        if abs(tx - x) > 1e-9 or abs(ty - y) > 1e-9:
            fail("%s: text at %r, point at %r" % (where, (tx, ty), (x, y)))


def job_expectations(runner, root):
    """The default job's measurements as the exports must write them, and
    its stations: read back with run_job_records from the root."""
    kinds = [r for r in tool(runner, "format", root) if r[0] == "10"]
    observations = [r for r in tool(runner, "orientation", root) if r[0] == "10"]
    coordinates = tool(runner, "measurements", root)
    stations = tool(runner, "stations", root)
    if not (len(kinds) == len(observations) == len(coordinates)):
        fail("the job tool's lists differ: %d %d %d" % (len(kinds), len(observations), len(coordinates)))
    expected = []
    for kind, obs, co in zip(kinds, observations, coordinates):
        # TYPE APP SUB FLAG RESULT PRINTED KIND; 10 APP SUB ID FACE HZ V SLOPE; ID SLOPE E N H
        if kind[3] != "0" or kind[4] != "0" or kind[6] not in ("10", "24"):
            continue
        # The slope distance as the measurement gives it ("-" without distance).
        expected.append({"id": obs[3], "kind": kind[6], "hz": float(obs[5]), "v": float(obs[6]),
                         "slope": number(co[1]), "e": number(co[2]), "n": number(co[3]), "h": number(co[4])})
    # APP SUB ID E N H IH
    station_records = [{"id": s[2], "e": number(s[3]), "n": number(s[4]), "h": number(s[5])} for s in stations]
    return expected, station_records


def main():
    folder, runner = sys.argv[1], sys.argv[2]
    want_codes = len(sys.argv) > 3 and sys.argv[3] == "--codes"
    root = os.path.join(folder, "root")
    expected, station_records = job_expectations(runner, root)
    if sum(1 for m in expected if m["kind"] == "10") < 2:
        fail("only %d measurements of kind 10 in the job" % len(expected))
    coding = tool(runner, "coding", root)
    codes = [r for r in coding if r[0] in ("12", "13")]
    linked = [r for r in coding if r[0] == "10" and r[2] != "-"]
    if want_codes and (not codes or not linked):
        fail("the job holds %d code records and %d coded measurements" % (len(codes), len(linked)))
    ids = set(m["id"] for m in expected if m["kind"] == "10")
    for name, mask in (("gsi8-mask0.gsi", 0), ("gsi8-mask1.gsi", 1), ("gsi8-mask2.gsi", 2), ("gsi16-mask2.gsi", 2)):
        check_gsi(os.path.join(folder, name), mask, expected, station_records)
        check_gsi_codes(os.path.join(folder, name), coding, ids)
    check_csv(os.path.join(folder, "user.csv"), expected, coding)
    check_dxf(os.path.join(folder, "points.dxf"), expected)
    print("measurements %d" % sum(1 for m in expected if m["kind"] == "10"))
    for failure in failures:
        print("FAIL: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
