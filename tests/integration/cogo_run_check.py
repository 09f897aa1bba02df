#!/usr/bin/python3
"""Recomputes the results the COGO run recorded from the job alone: the
entries (bearing-bearing 45, distance-distance 47), the inverse result's
point ids (37), the input points read back (fixed points 18 of every job
file; the inverse's measured points from their measurement records 10,
station at the origin as the run's pools have it) and textbook formulas
(shapely for the rays, numpy for the circles). Each recorded result must
agree within 1 mm (a bearing: its arc over the distance). Records are read
with the independent decoder, each in its class's stored order.

Usage: cogo_run_check.py JOB.db [JOB.db ...] (the first holds the records;
fixed points are looked for in every file). Prints "MISMATCH ..." lines and
"checked N results"."""
import math
import struct
import sqlite3
import sys

import numpy as np
from shapely.geometry import LineString

sys.path.insert(0, __file__.rsplit("/", 2)[0] + "/app/storage/python")
from read_records import decode  # noqa: E402

TOL = 0.001
mismatches = []


def fields(tokens):
    out = []
    for k in tokens:
        if k.startswith("d:"):
            out.append(struct.unpack("<d", struct.pack("<Q", int(k[2:], 16)))[0])
        elif k.startswith("i:"):
            out.append(int(k[2:]))
        else:
            out.append(k[2:])
    return out


def records(path):
    for (blob,) in sqlite3.connect(path).execute("SELECT fs_object FROM fs_main ORDER BY fs_recid"):
        t, tokens = decode(blob)
        yield t, fields(tokens)


def near(name, got, want, tol=TOL):
    if not (abs(got - want) <= tol):
        mismatches.append(f"MISMATCH {name}: recorded {got!r}, recomputed {want!r}")


# Fixed point: id, flag, easting, northing, height, code.
fixed = {}
for path in sys.argv[1:]:
    for t, f in records(path):
        if t == 18:
            fixed[f[0]] = (f[2], f[3])

checked = 0
# Header: time, application, sub-id; the task's fields follow.
recs = list(records(sys.argv[1]))
measured = {}
for i, (t, f) in enumerate(recs):
    if t == 10 and f[2] == 0:
        # Measurement: id, Hz, V, slope distance (station at the origin).
        hz, v, sd = f[4], f[5], f[6]
        measured[f[3]] = (sd * math.sin(v) * math.sin(hz), sd * math.sin(v) * math.cos(hz), sd * math.cos(v))
    elif t == 45:
        # Bearing-bearing entry: id 1, id 2, bearing 1, bearing 2; its point
        # result (38: id, task text, easting, northing) follows.
        (e1, n1), (e2, n2) = fixed[f[3]], fixed[f[4]]
        reach = 1e4
        ray1 = LineString([(e1, n1), (e1 + reach * math.sin(f[5]), n1 + reach * math.cos(f[5]))])
        ray2 = LineString([(e2, n2), (e2 + reach * math.sin(f[6]), n2 + reach * math.cos(f[6]))])
        p = ray1.intersection(ray2)
        t2, r = recs[i + 1]
        if t2 != 38:
            mismatches.append("MISMATCH no point result after the bearing-bearing entry")
            continue
        near("bearing-bearing easting", r[5], p.x)
        near("bearing-bearing northing", r[6], p.y)
        checked += 1
    elif t == 47:
        # Distance-distance entry: id 1, id 2, radius 1, radius 2; its
        # two-point result (39: text, id, E, N, id, E, N) follows.
        c1, c2 = np.array(fixed[f[3]]), np.array(fixed[f[4]])
        r1, r2 = f[5], f[6]
        d = np.linalg.norm(c2 - c1)
        a = (r1 * r1 - r2 * r2 + d * d) / (2 * d)
        h = math.sqrt(max(r1 * r1 - a * a, 0.0))
        mid = c1 + a * (c2 - c1) / d
        perp = np.array([-(c2 - c1)[1], (c2 - c1)[0]]) / d
        want = [mid + h * perp, mid - h * perp]
        t2, r = recs[i + 1]
        if t2 != 39:
            mismatches.append("MISMATCH no two-point result after the distance-distance entry")
            continue
        got = [np.array([r[5], r[6]]), np.array([r[8], r[9]])]
        # Each recorded solution is one of the two, and they differ.
        for k, g in enumerate(got):
            best = min(np.linalg.norm(g - w) for w in want)
            near(f"distance-distance solution {k + 1}", best, 0.0)
        near("distance-distance solutions apart", np.linalg.norm(got[0] - got[1]), np.linalg.norm(want[0] - want[1]))
        checked += 1
    elif t == 37:
        # Inverse result: from id, to id, grade, horizontal distance,
        # bearing, slope distance, height difference.
        (e1, n1, h1), (e2, n2, h2) = measured[f[3]], measured[f[4]]
        de, dn, dh = e2 - e1, n2 - n1, h2 - h1
        hd = math.hypot(de, dn)
        bearing = math.atan2(de, dn) % (2 * math.pi)
        near("inverse horizontal distance", f[6], hd)
        near("inverse bearing (arc)", f[7] * hd, bearing * hd)
        near("inverse slope distance", f[8], math.sqrt(hd * hd + dh * dh))
        near("inverse height difference", f[9], dh)
        near("inverse grade (per 1 m)", f[5], dh / hd)
        checked += 1

for line in mismatches:
    print(line)
print(f"checked {checked} results")
sys.exit(1 if mismatches else 0)
