#!/usr/bin/python3
"""Independent check of the construction site's computations.

Reads the table the C++ sweep writes and works every row out again from
textbook plane geometry with numpy: the station of the two-point resection as
the similarity transformation of the station's local polar points onto the
given points, the station in the line system (along the base line from its
start, offset to its right, height against the start), as-built along,
offset and height of measured points, and the layout differences (measured
minus design, along the line of sight) with the angle to turn.
"""
import cmath
import math
import sys

import numpy as np

TOL_M = 1e-6
TOL_RAD = 1e-8


def val(text):
    return None if text == "none" else float(text)


def polar(hz, hd):
    return np.array([hd * math.sin(hz), hd * math.cos(hz)])


def to_complex(p):
    return complex(p[0], p[1])


class Line:
    """The line system of a base line: origin a, north along a->b."""

    def __init__(self, a, b, ha):
        d = b - a
        self.a = a
        self.u = d / np.linalg.norm(d)
        self.right = np.array([self.u[1], -self.u[0]])
        self.ha = ha

    def of(self, p, h):
        rel = p - self.a
        height = None if h is None or self.ha is None else h - self.ha
        return float(rel @ self.u), float(rel @ self.right), height


def wrap_pi(a):
    a = math.fmod(a, 2 * math.pi)
    if a > math.pi:
        a -= 2 * math.pi
    elif a <= -math.pi:
        a += 2 * math.pi
    return a


def near(got, want, tol, what, failures):
    if want is None or got is None:
        if want is not got and not (want is None and got is None):
            failures.append(f"{what}: got {got}, want {want}")
        return
    if abs(got - want) > tol:
        failures.append(f"{what}: got {got!r}, want {want!r}")


def main(path):
    failures = []
    scenes = asbuilts = layouts = 0
    scene = None
    with open(path) as table:
        for number, line in enumerate(table, 1):
            fields = line.split()
            kind, rest = fields[0], fields[1:]
            if kind == "scene":
                scenes += 1
                hz_a, hd_a, dh_a, hz_b, hd_b, dh_b = (float(x) for x in rest[0:6])
                start_given, end_given = int(rest[6]), int(rest[7])
                given = [val(x) for x in rest[8:14]]
                got = [val(x) for x in rest[14:23]]
                pa, pb = polar(hz_a, hd_a), polar(hz_b, hd_b)
                length = float(np.linalg.norm(pb - pa))
                dh_line = dh_b - dh_a
                if start_given and end_given:
                    ga, gb = np.array(given[0:2]), np.array(given[3:5])
                    ha, hb = given[2], given[5]
                elif start_given:
                    ga = np.array(given[0:2])
                    gb = ga + np.array([0.0, length])
                    ha, hb = given[2], given[2] + dh_line
                else:
                    ga, gb = np.array([0.0, 0.0]), np.array([0.0, length])
                    ha, hb = 0.0, dh_line
                # Similarity: given = s * local + t, the station at local 0.
                scale = (to_complex(gb) - to_complex(ga)) / (to_complex(pb) - to_complex(pa))
                shift = to_complex(ga) - scale * to_complex(pa)
                station = np.array([shift.real, shift.imag])
                hs = np.mean([ha - dh_a, hb - dh_b])
                base = Line(ga, gb, ha)
                along, offset, height = base.of(station, hs)
                end_along, end_offset, end_height = base.of(gb, hb)
                want = [station[0], station[1], hs, offset, along, height, end_offset, end_along, end_height]
                names = ["design E", "design N", "design H", "station E", "station N", "station H",
                         "end E", "end N", "end H"]
                for g, w, n in zip(got, want, names):
                    near(g, w, TOL_M, f"line {number} {n}", failures)
                # The circle turned at the set-up: azimuth in the line system
                # = reading + orientation of the given system - line azimuth.
                orientation = -cmath.phase(scale)
                line_azimuth = math.atan2(*(gb - ga))
                turned = val(rest[23])
                near(wrap_pi(turned - (orientation - line_azimuth)), 0.0, TOL_RAD, f"line {number} circle",
                     failures)
                scene = (scale, shift, hs, base, (offset, along, height))
            elif kind == "asbuilt":
                asbuilts += 1
                scale, shift, hs, base, _ = scene
                hz, hd, dh = (float(x) for x in rest[0:3])
                # The same observation in the first frame of the site.
                p = scale * to_complex(polar(hz, hd))
                p = np.array([p.real, p.imag]) + np.array([shift.real, shift.imag])
                want = base.of(p, hs + dh)
                for g, w, n in zip([val(x) for x in rest[3:6]], want, ["along", "offset", "height"]):
                    near(g, w, TOL_M, f"line {number} as-built {n}", failures)
            elif kind == "layout":
                layouts += 1
                scale, shift, hs, base, st = scene
                hz, hd, dh, l_along, l_offset, l_height = (float(x) for x in rest[0:6])
                got = [val(x) for x in rest[6:10]]
                p = scale * to_complex(polar(hz, hd))
                p = np.array([p.real, p.imag]) + np.array([shift.real, shift.imag])
                r_along, r_offset, r_height = base.of(p, hs + dh)
                s = np.array([st[0], st[1]])
                r = np.array([r_offset, r_along])
                design = np.array([l_offset, l_along])
                sight = r - s
                g = float(np.linalg.norm(sight))
                v = sight / g
                right = np.array([v[1], -v[0]])
                want = [g - float((design - s) @ v), -float((design - s) @ right), r_height - l_height]
                for gv, w, n in zip(got[0:3], want, ["longitudinal", "lateral", "height"]):
                    near(gv, w, TOL_M, f"line {number} layout {n}", failures)
                turn = wrap_pi(math.atan2(*(design - s)) - math.atan2(*sight))
                near(got[3], turn, TOL_RAD, f"line {number} angle to turn", failures)
            else:
                failures.append(f"line {number}: unknown row {kind}")
    if scenes != 3 or asbuilts != 9 or layouts != 9:
        failures.append(f"rows: {scenes} scenes, {asbuilts} as-built, {layouts} layout")
    for failure in failures:
        print(failure)
    print(f"{scenes} scenes, {asbuilts} as-built points, {layouts} layouts checked; {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
