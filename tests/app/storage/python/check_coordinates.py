#!/usr/bin/env python3
"""Recomputes the measurement reductions of the storage tests' sweep.

Each line of the sweep file holds the inputs (V, S, refraction coefficient,
projection ppm, height-reduction ppm, Hz, orientation face flag, station
easting, northing and height, instrument height, target height) and what the
instrument computed (easting, northing, height, height difference,
horizontal distance). This script computes them again from the reduction as
the measurement record describes it and reports any difference above 1e-9 m.
Only the Python standard library is used.
"""
import math
import sys

HALF_PI = 1.570796326794895
PI = 3.14159265358979
TWO_PI = 6.28318530717958
R2 = 12756000.0  # twice the earth radius
INV_R2 = 7.839448102853559e-08
TOLERANCE = 1e-9


def reduce(v, s, k, proj_ppm, height_ppm, hz, face_one, e0, n0, h0_station, ih, th):
    dv = (1.0 - k) * s * math.cos(HALF_PI - v) * INV_R2
    vr = v - dv
    h0 = s * math.cos(vr)
    d0 = s * abs(math.sin(vr))
    q = 1.0 - h0 / (abs(h0) + R2)
    horizontal = abs(q * d0)
    grid = q * (1.0 + (proj_ppm + height_ppm) * 1e-06) * s * abs(math.sin(vr))
    dh = (ih - th) + h0
    height = h0_station + dh
    face_two = v > PI
    turn = PI if (face_one and face_two) or (not face_one and not face_two) else 0.0
    t = math.fmod(hz + turn + TWO_PI, TWO_PI)
    return e0 + grid * math.sin(t), n0 + grid * math.cos(t), height, dh, horizontal


def main(path):
    count = 0
    worst = 0.0
    failures = 0
    with open(path) as f:
        for number, line in enumerate(f, 1):
            fields = line.split()
            if not fields:
                continue
            values = [float(x) for x in fields]
            inputs = values[:12]
            inputs[6] = int(inputs[6]) == 1
            mine = reduce(*inputs)
            theirs = values[12:17]
            for name, a, b in zip(("easting", "northing", "height", "height difference", "distance"), mine, theirs):
                diff = abs(a - b)
                worst = max(worst, diff)
                if not diff <= TOLERANCE:
                    failures += 1
                    print("line %d %s: %.12f here, %.12f stored (%.3g)" % (number, name, a, b, diff))
            count += 1
    print("%d measurements recomputed, largest difference %.3g m, %d failures" % (count, worst, failures))
    return 1 if failures or count == 0 else 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        print("usage: check_coordinates.py SWEEP_FILE")
        sys.exit(2)
    sys.exit(main(sys.argv[1]))
