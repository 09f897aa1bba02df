#!/usr/bin/env python3
"""Independent check of the offsets program's plane method (standard library).

Each line is one case the C++ sweep fed and what it computed:
  computed(0/1)  A E N H  B E N H  C E N H  P E N H  w  [foot E N H  distance]
The plane through A, B, C is found here by its unit normal (u x v, in any
order); P projected onto it gives the foot, |P - foot| the distance. Where
the sweep accepted the plane, the foot and the distance must agree to
1e-9 m. Whether a plane is accepted follows its own test value: w is the
square of the largest component of the (unnormalised) normal times the
normal's length, and a plane is refused when it is below 0.01.
"""
import math
import sys

TOL = 1e-9
LIMIT = 0.01


def sub(a, b):
    return [a[i] - b[i] for i in range(3)]


def cross(a, b):
    return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]


def dot(a, b):
    return sum(a[i] * b[i] for i in range(3))


def check(line):
    f = [float(x) for x in line.split()]
    computed = int(f[0]) == 1
    pts = [f[1 + 3 * k:4 + 3 * k] for k in range(4)]
    a, b, c, p = pts
    n = cross(sub(b, a), sub(c, a))
    length = math.sqrt(dot(n, n))
    w = max(abs(x) for x in n) ** 2 * length
    if abs(abs(w) - LIMIT) > 1e-9:
        if computed != (w >= LIMIT):
            return "accepted %s but w = %.12g" % (computed, w)
    if abs(abs(f[13]) - w) > 1e-9 * max(1.0, w):
        return "test value %.17g, expected magnitude %.17g" % (f[13], w)
    if not computed:
        return None
    unit = [x / length for x in n]
    along = dot(sub(p, a), unit)
    foot = [p[i] - along * unit[i] for i in range(3)]
    got = f[14:17]
    for i in range(3):
        if abs(got[i] - foot[i]) > TOL:
            return "foot %r, expected %r" % (got, foot)
    if abs(f[17] - abs(along)) > TOL:
        return "distance %.17g, expected %.17g" % (f[17], abs(along))
    return None


def main():
    if len(sys.argv) != 2:
        print("usage: reference_plane.py SWEEP_FILE")
        return 2
    failures = 0
    cases = 0
    accepted = 0
    with open(sys.argv[1]) as sweep:
        for number, line in enumerate(sweep, 1):
            if not line.strip():
                continue
            cases += 1
            accepted += line.startswith("1")
            problem = check(line)
            if problem:
                failures += 1
                print("line %d: %s" % (number, problem))
    print("%d cases, %d planes accepted, %d failures" % (cases, accepted, failures))
    # Both outcomes must be exercised, or the sweep checks little.
    if cases == 0 or accepted == 0 or accepted == cases:
        print("the sweep must hold accepted and refused planes")
        return 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
