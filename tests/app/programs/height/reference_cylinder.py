#!/usr/bin/env python3
"""Independent check of the cylinder offset (standard library only).

Each line of the file holds a synthetic cylinder seen from a station (station
E N H, instrument height, centre E N, radius, aimed height, added distance,
face II flag), the readings the test fed (left and right tangent Hz, Hz and V
of the distance, slope distance) and the centre and radius the program
computed. The readings are derived here again from the geometry, and the
centre and radius recomputed with the constants as written in the program's
description; both must give the cylinder back to 1e-9 m.
"""
import math
import sys

PI_W = 3.14159265358979
TWO_PI_W = 6.28318530717958
HALF_PI_W = 1.570796326794895
THREE_HALF_PI_W = 4.712388980384685
TOL = 1e-9


def wrap(a):
    a = math.fmod(a, 2 * math.pi)
    return a + 2 * math.pi if a < 0 else a


def readings(se, sn, sh, ih, ce, cn, r, aim, added, face2):
    de, dn = ce - se, cn - sn
    d = math.sqrt(de * de + dn * dn)
    az = math.atan2(de, dn)
    half = math.asin(r / d)
    hor = d - r - added
    rise = aim - (sh + ih)
    t = math.atan2(rise, hor)
    v = 1.5 * math.pi + t if face2 else 0.5 * math.pi - t
    hz = wrap(az + math.pi) if face2 else wrap(az)
    return wrap(az - half), wrap(az + half), hz, v, math.sqrt(hor * hor + rise * rise)


def centre(se, sn, sh, ih, left, right, hz, v, sd, added):
    alpha = (right - left) * 0.5 if right > left else (right + TWO_PI_W - left) * 0.5
    if v <= PI_W:
        t, phi = HALF_PI_W - v, hz
    else:
        t, phi = v - THREE_HALF_PI_W, hz - PI_W
        if phi < 0:
            phi += TWO_PI_W
    h = sd * math.cos(t) + added
    r = h * math.sin(alpha) / (1 - math.sin(alpha))
    dist = h + r
    return dist * math.sin(phi) + se, dist * math.cos(phi) + sn, sd * math.sin(t) + ih + sh, r


def angle_close(a, b):
    d = abs(a - b) % (2 * math.pi)
    return min(d, 2 * math.pi - d) < 1e-12


def main(path):
    failures = 0
    count = 0
    with open(path) as f:
        for number, line in enumerate(f, 1):
            x = [float(v) for v in line.split()]
            if len(x) != 19:
                print(f"line {number}: {len(x)} fields")
                failures += 1
                continue
            count += 1
            se, sn, sh, ih, ce, cn, r, aim, added, face2 = x[:10]
            left, right, hz, v, sd = x[10:15]
            got = x[15:19]
            mine = readings(se, sn, sh, ih, ce, cn, r, aim, added, face2 == 1.0)
            for name, a, b in zip(("left", "right", "hz", "v"), mine[:4], (left, right, hz, v)):
                if not angle_close(a, b):
                    print(f"line {number}: reading {name} {b!r}, geometry gives {a!r}")
                    failures += 1
            if abs(mine[4] - sd) > 1e-9:
                print(f"line {number}: slope distance {sd!r}, geometry gives {mine[4]!r}")
                failures += 1
            want = (ce, cn, aim, r)
            ref = centre(se, sn, sh, ih, left, right, hz, v, sd, added)
            for name, truth, computed, program in zip(("E", "N", "H", "radius"), want, ref, got):
                if abs(computed - truth) > TOL:
                    print(f"line {number}: {name} recomputed {computed!r}, cylinder {truth!r}")
                    failures += 1
                if abs(program - truth) > TOL:
                    print(f"line {number}: {name} of the program {program!r}, cylinder {truth!r}")
                    failures += 1
    if count == 0:
        print("no cylinders")
        return 1
    print(f"{count} cylinders, {failures} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
