#!/usr/bin/env python3
"""Independent check of the hidden point (standard library only).

Each line holds the rod settings text as the program stored it (rod length,
prism spacing, tolerance in units of 0.1 mm: 6, 6 and 5 digits), the two
measured reflectors (E N H each), whether the program gave a result and,
when it did, the tip (E N H) and the spacing difference. The tip lies on
the line through the reflectors, rod length over the rod's spacing times
their difference from the first; the difference is the rod's spacing less the measured
one. Both must agree with the program's to 1e-9 m.
"""
import math
import sys

TOL = 1e-9


def check(line):
    f = line.split()
    text = f[0]
    rod = int(text[0:6]) / 10000.0
    spacing = int(text[6:12]) / 10000.0
    p1 = [float(v) for v in f[1:4]]
    p2 = [float(v) for v in f[4:7]]
    result = f[7] == "1"
    measured = math.dist(p1, p2)
    if measured <= 0.03:
        return not result
    if not result:
        return False
    got = [float(v) for v in f[8:11]]
    # The rod's own spacing scales the measured difference (not the
    # measured spacing): the tip moves with the measured spacing's error.
    tip = [a + (rod / spacing) * (b - a) for a, b in zip(p1, p2)]
    difference = spacing - measured
    return all(abs(a - b) <= TOL for a, b in zip(tip, got)) and abs(difference - float(f[11])) <= TOL


def main():
    lines = [l for l in open(sys.argv[1]) if l.strip()]
    bad = [l for l in lines if not check(l)]
    for l in bad[:5]:
        print("differs:", l.strip())
    print(f"{len(lines) - len(bad)} of {len(lines)} rods agree")
    return 1 if bad or not lines else 0


if __name__ == "__main__":
    sys.exit(main())
