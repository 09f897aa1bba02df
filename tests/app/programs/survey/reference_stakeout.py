#!/usr/bin/env python3
"""Independent check of the stake-out differences.

Reads the sweep the test program wrote (one case a line: station E N,
target E N H, measured E N H, Hz, V, status 121, status 171, horizontal
distance, bearing, distance; then the seven results of the coordinate
computation and the six of the bearing computation) and computes every
result again its own way: the turn from the reading and the direction in the
right face, along and across by projecting onto the line of sight (dot and
cross products, not angles), the rest by plain differences. Standard library
only.
"""
import math
import sys

TOLERANCE = 1e-9


def wrap(angle):
    """Into (-pi, pi]."""
    a = math.remainder(angle, 2.0 * math.pi)
    if a <= -math.pi:
        a += 2.0 * math.pi
    return a


def reading(hz, v, status121):
    # Status 121 = 0: a zenith angle above pi is the second face; 1: the
    # opposite.
    second = (v > math.pi) if status121 == 0 else (v <= math.pi)
    return hz + math.pi if second else hz


def along_across(se, sn, te, tn, me, mn):
    ue, un = me - se, mn - sn
    dm = math.hypot(ue, un)
    ue, un = ue / dm, un / dm
    ve, vn = te - se, tn - sn
    along = ve * ue + vn * un - dm
    # To the right of the line, seen along it (clockwise azimuths).
    across = ve * un - vn * ue
    return along, across


def check(path):
    failures = 0
    cases = 0
    with open(path, encoding="ascii") as lines:
        for number, line in enumerate(lines, 1):
            v = [float(x) for x in line.split()]
            if not v:
                continue
            (se, sn, te, tn, th, me, mn, mh, hz, zen, s121, s171, hd, bearing, dist) = v[:15]
            got = v[15:]
            scale = 1.0 + (12.0 - 3.5) * 1e-6
            d_t = math.hypot(te - se, tn - sn)
            az = math.atan2(te - se, tn - sn)
            al, ac = along_across(se, sn, te, tn, me, mn)
            expected = [wrap(az - reading(hz, zen, int(s121))), d_t - scale * hd, al, ac, te - me, tn - mn, th - mh]
            # Bearing and distance: the counter-clockwise count mirrors both
            # the bearing and the turn.
            pe = se + dist * math.sin(bearing)
            pn = sn + dist * math.cos(bearing)
            b = 6.28318530717958 - bearing if int(s171) == 1 else bearing
            turn = wrap(b - reading(hz, zen, int(s121)))
            if int(s171) == 1:
                turn = -turn
            pal, pac = along_across(se, sn, pe, pn, me, mn)
            expected += [turn, dist - scale * hd, pal, pac, pe - me, pn - mn]
            cases += 1
            for i, (e, g) in enumerate(zip(expected, got)):
                diff = abs(e - g)
                # A turn of exactly pi may come out as -pi the other way.
                if i in (0, 7) and abs(abs(diff) - 2.0 * math.pi) < TOLERANCE:
                    diff = 0.0
                if diff > TOLERANCE:
                    failures += 1
                    print(f"line {number} value {i}: expected {e!r}, program {g!r}")
    if cases == 0:
        print("no cases")
        return 1
    print(f"{cases} cases, {failures} differences beyond {TOLERANCE}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(check(sys.argv[1]))
