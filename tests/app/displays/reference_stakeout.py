#!/usr/bin/env python3
"""An independent model of the stake-out comparison.

Prints one line per case: the thirteen inputs (station E N H, target E N H,
reflector E N H, zenith angle, bound telescope bearing, bound target bearing,
1 when the two bearings are bound) and the six results (direction
difference, distance difference, longitudinal and transversal offset,
height difference, radial offset). A missing value is the largest double.
The model works with vectors and complex numbers rather than the widget's
step list; the C++ computation has to agree within 1e-9.
"""
import cmath
import math
import sys

NONE = sys.float_info.max
PI = 3.14159265358979


def valid(v):
    return v < NONE


def bearing_of(d):
    """Clockwise from north: the angle of (north + i east)."""
    return cmath.phase(complex(d[1], d[0]))


def stakeout(station, target, current, zenith, telescope, to_target, bound):
    results = [NONE] * 6
    cur = (current[0] - station[0], current[1] - station[1]) if all(map(valid, current[:2] + station[:2])) else None
    tgt = (target[0] - station[0], target[1] - station[1]) if all(map(valid, target[:2] + station[:2])) else None
    b1 = telescope if bound and valid(telescope) else (bearing_of(cur) if cur else None)
    if b1 is not None and zenith > PI:
        b1 += PI
    b2 = to_target if bound and valid(to_target) else (bearing_of(tgt) if tgt else None)
    if b1 is not None and b2 is not None:
        # The difference brought into (-pi, pi].
        d = (b1 - b2 + 4 * PI) % (2 * PI)
        results[0] = d - 2 * PI if d > PI else d
    if valid(current[2]) and valid(target[2]):
        results[4] = current[2] - target[2]
    if cur and tgt:
        r1, r2 = abs(complex(*cur)), abs(complex(*tgt))
        results[1] = r1 - r2
        if abs(results[1]) <= 0.5:
            # The reflector turned into the target line's frame.
            rel = cmath.rect(r1, results[0]) - r2
            results[2], results[3] = rel.real, rel.imag
            results[5] = abs(rel)
            return results
    results[5] = 1.0
    return results


def cases():
    stations = [(0.0, 0.0, 0.0), (1234.5, -987.25, 101.3)]
    for s in stations:
        for tb in (0.0, 0.7, 2.9, -2.2, 4.5):
            for dist in (3.0, 57.25):
                t = (s[0] + dist * math.sin(tb), s[1] + dist * math.cos(tb), s[2] + 1.5)
                for dd in (-0.7, -0.3, 0.0, 0.2, 0.45, 0.6):
                    for da in (-0.004, 0.0, 0.0021):
                        r = dist + dd
                        c = (s[0] + r * math.sin(tb + da), s[1] + r * math.cos(tb + da), t[2] + dd / 10)
                        for zenith in (1.5, 4.0):
                            yield s, t, c, zenith, NONE, NONE, 0
                            yield s, t, c, zenith, tb + da + 0.001, tb, 1
    # Missing values.
    s, t = stations[0], (3.0, 4.0, 1.0)
    yield s, t, (NONE, 4.0, 1.0), 1.5, NONE, NONE, 0
    yield s, t, (3.0, 4.1, NONE), 1.5, NONE, NONE, 0
    yield s, t, (3.0, 4.1, 1.0), 1.5, NONE, 0.9, 1
    yield s, (NONE, NONE, 2.0), (3.0, 4.1, 1.0), 1.5, 0.5, 0.6, 1


def main():
    out = []
    for s, t, c, z, tel, tt, bound in cases():
        res = stakeout(s, t, c, z, tel, tt, bound)
        out.append(" ".join(repr(float(v)) for v in list(s) + list(t) + list(c) + [z, tel, tt, bound] + res))
    print("\n".join(out))


if __name__ == "__main__":
    main()
