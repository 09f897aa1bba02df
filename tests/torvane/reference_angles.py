#!/usr/bin/python3
"""Independent recomputation of the calculation library's angle computation
(ordinal 1) and calibration computations (ordinals 8 to 11).

Reads the table TorvaneReferenceTable.WriteForTheIndependentRecomputation
writes (records as hex bytes), decodes the records with numpy's structured
types at the fixed byte offsets, recomputes every result with numpy from the
published formulas and compares: angles to 1e-12 rad, lengths to 1e-9 m.
"""
import sys

import numpy as np

INPUT = np.dtype({
    "names": ["h", "v", "tilt1", "tilt2", "idx2", "idx1", "mode", "c", "i", "offset", "index",
              "newdist", "prism", "ppm522", "ppm523", "ppm525", "ppm524", "k",
              "e0", "n0", "h0", "hr", "hi", "s"],
    "formats": ["<f8", "<f8", "<f8", "<f8", "<f8", "<f8", "u1", "<f8", "<f8", "<f8", "<f8",
                "u1", "<f8", "<f8", "<f8", "<f8", "<f8", "<f8",
                "<f8", "<f8", "<f8", "<f8", "<f8", "<f8"],
    "offsets": [0, 8, 16, 24, 64, 72, 128, 144, 152, 160, 168,
                176, 184, 200, 208, 216, 224, 256,
                280, 288, 296, 304, 312, 320],
    "itemsize": 344,
})
OUTPUT = np.dtype({
    "names": ["tilt1", "tilt2", "s", "hd", "dh", "e", "n", "ht", "hz", "v"],
    "formats": ["<f8"] * 10,
    "offsets": [0, 8, 16, 24, 32, 40, 48, 56, 64, 72],
    "itemsize": 80,
})
FACE = np.dtype([("hz", "<f8"), ("v", "<f8"), ("t1", "<f8"), ("t2", "<f8")])
SET = np.dtype([("face", FACE, (2,))])

RANGE = np.pi / 1800.0   # the compensator's working range, 0.1 degree
R = 6378000.0
ANGLE_TOL = 1e-12
LENGTH_TOL = 1e-9


def wrap(a):
    return np.mod(a, 2 * np.pi)


def angle_diff(a, b):
    return abs(np.remainder(a - b + np.pi, 2 * np.pi) - np.pi)


def ordinal1(rec, flag, previous):
    t1 = rec["tilt1"] - rec["idx1"]
    t2 = rec["tilt2"] - rec["idx2"]
    rc = 0
    along = cross = 0.0
    if flag and rec["mode"]:
        if not (np.isfinite(t1) and np.isfinite(t2)):
            rc = 1284
        elif abs(t1) > RANGE or abs(t2) > RANGE:
            rc = 1283
        along = t1 if np.isfinite(t1) else 0.0
        cross = t2 if np.isfinite(t2) else 0.0
    v = wrap(rec["v"] + rec["index"] + along)
    # Collimation c / sin V, tilting axis i cot V and the cross tilt t cot V.
    hz = wrap(rec["h"] - rec["c"] / np.sin(v) - (rec["i"] + cross) / np.tan(v) - rec["offset"])
    out = dict(previous)
    out.update(tilt1=t1, tilt2=t2, hz=hz, v=v)
    if rec["newdist"]:
        s = (rec["s"] + rec["prism"]) * (1 + (rec["ppm522"] + rec["ppm525"]) * 1e-6)
        z = v if v <= np.pi else 2 * np.pi - v
        k = rec["k"]
        hd = s * np.sin(z) - s * s * (2 - k) * np.sin(2 * z) / (4 * R)
        dh = s * np.cos(z) + s * s * np.sin(z) ** 2 * (1 - k) / (2 * R) + rec["hi"] - rec["hr"]
        a = hz + (np.pi if v > np.pi else 0.0)
        out.update(s=s, hd=hd, dh=dh, e=rec["e0"] + hd * np.sin(a), n=rec["n0"] + hd * np.cos(a),
                   ht=rec["h0"] + dh)
    return rc, out


def calibration(ordinal, st):
    f1, f2 = st["face"][0], st["face"][1]
    v1, v2 = wrap(f1["v"]), wrap(f2["v"])
    if not (0 < v1 < np.pi and np.pi < v2 < 2 * np.pi):
        return 3, None, None
    d = np.remainder(f1["hz"] - f2["hz"] - np.pi + np.pi, 2 * np.pi) - np.pi
    z = (v1 + 2 * np.pi - v2) / 2
    direction = wrap(f1["hz"] - d / 2)
    if ordinal == 8:
        return 0, d / 2 * np.sin(z), direction
    if ordinal == 9:
        if abs(1 / np.tan(z)) < 0.01:
            return 3, None, None
        return 0, d / 2 * np.tan(z), direction
    if ordinal == 10:
        return 0, (2 * np.pi - v1 - v2) / 2, z
    return 0, (f1["t1"] + f2["t1"]) / 2, (f1["t2"] + f2["t2"]) / 2


def main(path):
    failures = 0
    checked = 0
    zero = {name: 0.0 for name in OUTPUT.names}
    with open(path) as table:
        for number, line in enumerate(table, 1):
            parts = line.split()
            ordinal = int(parts[0])
            if ordinal == 1:
                rec = np.frombuffer(bytes.fromhex(parts[1]), dtype=INPUT)[0]
                flag, rc = int(parts[2]), int(parts[3])
                got = np.frombuffer(bytes.fromhex(parts[4]), dtype=OUTPUT)[0]
                want_rc, want = ordinal1(rec, flag, zero)
                problems = []
                if rc != want_rc:
                    problems.append("rc %d != %d" % (rc, want_rc))
                for name in ("hz", "v"):
                    if angle_diff(got[name], want[name]) > ANGLE_TOL:
                        problems.append("%s %.17g != %.17g" % (name, got[name], want[name]))
                for name in ("tilt1", "tilt2"):
                    if abs(got[name] - want[name]) > ANGLE_TOL:
                        problems.append("%s %.17g != %.17g" % (name, got[name], want[name]))
                for name in ("s", "hd", "dh", "e", "n", "ht"):
                    if abs(got[name] - want[name]) > LENGTH_TOL:
                        problems.append("%s %.17g != %.17g" % (name, got[name], want[name]))
            else:
                st = np.frombuffer(bytes.fromhex(parts[1]), dtype=SET)[0]
                rc = int(parts[2])
                value = np.frombuffer(bytes.fromhex(parts[3]), dtype="<f8")[0]
                second = np.frombuffer(bytes.fromhex(parts[4]), dtype="<f8")[0]
                want_rc, want_value, want_second = calibration(ordinal, st)
                problems = []
                if rc != want_rc:
                    problems.append("rc %d != %d" % (rc, want_rc))
                elif rc == 0:
                    if abs(value - want_value) > ANGLE_TOL:
                        problems.append("value %.17g != %.17g" % (value, want_value))
                    if angle_diff(second, want_second) > ANGLE_TOL:
                        problems.append("second %.17g != %.17g" % (second, want_second))
            checked += 1
            if problems:
                failures += 1
                print("line %d, ordinal %d: %s" % (number, ordinal, "; ".join(problems)))
    print("%d results checked, %d differ" % (checked, failures))
    if checked == 0:
        print("empty table")
        return 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
