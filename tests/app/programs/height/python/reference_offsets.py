#!/usr/bin/env python3
"""Independent check of the offsets program's computations (standard library).

Each line is one case the C++ sweep fed and what it computed:
  A  station E N H, instrument height, target E N H, distance, Hz, V, result E N H
  S  station E N, side point E N, Hz, V, offset angle, offset distance, result E N
  C  station E N H, instrument height, centre E N, radius, aimed height, added
     distance, left and right tangent, Hz, V, slope distance, centre E N H, radius
The angle offset's target and the cylinder are the geometry the sweep drew;
their readings are derived here again. The single-distance target is placed
from the side point by the direction back to the station, taken from the
coordinates. Every result must agree to 1e-9 m.
"""
import math
import sys

TOL = 1e-9


def wrap(a):
    a = math.fmod(a, 2 * math.pi)
    return a + 2 * math.pi if a < 0 else a


def angle_close(a, b, tol=1e-9):
    d = abs(a - b) % (2 * math.pi)
    return min(d, 2 * math.pi - d) < tol


def pointing(se, sn, sh, ih, te, tn, th):
    """Azimuth, horizontal distance and elevation of a point seen from the station."""
    de, dn = te - se, tn - sn
    return wrap(math.atan2(de, dn)), math.hypot(de, dn), math.atan2(th - sh - ih, math.hypot(de, dn))


def as_face_one(hz, v):
    return (hz, v) if v <= math.pi else (wrap(hz - math.pi), 2 * math.pi - v)


def check_angle(f):
    se, sn, sh, ih, te, tn, th, d, hz, v, re, rn, rh = f
    az, hd, elev = pointing(se, sn, sh, ih, te, tn, th)
    hz1, v1 = as_face_one(hz, v)
    problems = []
    if not angle_close(hz1, az) or abs((math.pi / 2 - v1) - elev) > 1e-9 or abs(hd - d) > TOL:
        problems.append("readings do not match the target")
    for got, want, name in ((re, te, "E"), (rn, tn, "N"), (rh, th, "H")):
        if abs(got - want) > TOL:
            problems.append("%s %.12f, target %.12f" % (name, got, want))
    return problems


def check_single(f):
    se, sn, pe, pn, hz, v, w, s, re, rn = f
    hz1, _ = as_face_one(hz, v)
    if not angle_close(hz1, wrap(math.atan2(pe - se, pn - sn))):
        return ["Hz does not point at the side point"]
    back = math.atan2(se - pe, sn - pn)
    te = pe + s * math.sin(back + w)
    tn = pn + s * math.cos(back + w)
    problems = []
    for got, want, name in ((re, te, "E"), (rn, tn, "N")):
        if abs(got - want) > TOL:
            problems.append("%s %.12f, expected %.12f" % (name, got, want))
    return problems


def check_cylinder(f):
    se, sn, sh, ih, ce, cn, r, aim, added, left, right, hz, v, sd, re, rn, rh, rr = f
    az, d, _ = pointing(se, sn, sh, ih, ce, cn, 0.0)
    half = math.asin(r / d)
    hor = d - r - added
    rise = aim - sh - ih
    hz1, v1 = as_face_one(hz, v)
    face2 = v > math.pi
    shift = math.pi if face2 else 0.0
    problems = []
    if not (angle_close(left, wrap(az - half + shift)) and angle_close(right, wrap(az + half + shift))
            and angle_close(hz1, az) and abs((math.pi / 2 - v1) - math.atan2(rise, hor)) < 1e-9
            and abs(sd - math.hypot(hor, rise)) < TOL):
        problems.append("readings do not match the cylinder")
    for got, want, name in ((re, ce, "E"), (rn, cn, "N"), (rh, aim, "H"), (rr, r, "radius")):
        if abs(got - want) > TOL:
            problems.append("%s %.12f, cylinder %.12f" % (name, got, want))
    return problems


def main(path):
    checks = {"A": (check_angle, 13), "S": (check_single, 10), "C": (check_cylinder, 18)}
    counts = {"A": 0, "S": 0, "C": 0}
    failures = 0
    with open(path) as lines:
        for number, line in enumerate(lines, 1):
            words = line.split()
            if not words:
                continue
            check, size = checks[words[0]]
            fields = [float(x) for x in words[1:]]
            if len(fields) != size:
                print("line %d: %d fields, expected %d" % (number, len(fields), size))
                failures += 1
                continue
            counts[words[0]] += 1
            for problem in check(fields):
                print("line %d (%s): %s" % (number, words[0], problem))
                failures += 1
    if min(counts.values()) < 100:
        print("too few cases: %s" % counts)
        return 1
    print("%d angle, %d single-distance, %d cylinder cases; %d failures" % (counts["A"], counts["S"], counts["C"], failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
