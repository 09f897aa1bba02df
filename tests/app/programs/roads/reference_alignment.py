#!/usr/bin/python3
"""Checks the alignment kernel against an independent computation.

  reference_alignment.py define DEFINE    writes the alignments, profiles,
                                          query points and degenerate elements
  reference_alignment.py check DEFINE RESULTS
                                          recomputes what the C++ table test
                                          (AlignmentReferenceTable) wrote
  reference_alignment.py stake OUT        writes the road of the headless
                                          stake-out run (its elements as the
                                          job tool takes them) and its scene
  reference_alignment.py stakecheck DB READER
                                          checks the job files of that run
                                          (the design values, the stake and
                                          check results and the staked design
                                          points) against this road and scene
  reference_alignment.py editor RECORDS JOB PARAMETER
                                          checks the lengths of a stored
                                          alignment job (records as "JOB TYPE
                                          TOKENS" of the storage tests'
                                          reader): each arc's from its chord
                                          and radius, each spiral's from the
                                          parameter the editor was given
  reference_alignment.py road2d DEFINE    writes the road 2D elements (from two
                                          points each) and the points located
                                          against them
  reference_alignment.py road2d-check DEFINE RESULTS
                                          recomputes the road 2D table test's
                                          (Road2DReferenceTable) chainages
  reference_alignment.py stake2d DEFINE RESULTS
                                          recomputes the road 2D stake points
                                          (Road2DStakeReferenceTable): on the
                                          centre line and at the offsets, the
                                          spirals' tangents, the curves'
                                          centres from their chords

Everything here comes from the textbook formulas, never from the kernel:
straights and arcs in closed form, clothoids from scipy's Fresnel integrals
(x = A sqrt(pi) C(s / (A sqrt(pi))), y = A sqrt(pi) S(...), the curvature
running linearly from the start to the end radius, turned and moved to the
element's start), circular vertical curves from their tangent points and
centre, parabolas from y0 + g1 s + (g2 - g1) s^2 / (2 L).

Directions run counter-clockwise from east, offsets are positive to the
right, a positive radius turns right (a positive vertical radius is a sag).
"""
import math
import os
import random
import struct
import sys

import numpy as np
from scipy.special import fresnel

LINE_TOLERANCE = 1e-8      # straights, arcs and parabolas, metres
SPIRAL_TOLERANCE = 1e-6    # points on clothoids, metres
DIRECTION_TOLERANCE = 1e-8
SPIRAL_DIRECTION_TOLERANCE = 1e-7
RADIUS_TOLERANCE = 1e-9    # relative
CURVATURE_FLOOR = 1e-15    # per metre, for radii in the millions
LOCATION_TOLERANCE = 1e-5  # chainages and offsets, metres
TWO_PI = 2.0 * math.pi
ORIGIN_RADIUS = 1000000.0
OFFSETS = (-3.5, 0.0, 2.0)


def fmt(v):
    return "inf" if v is None else repr(float(v))


class Line:
    kind = "line"

    def __init__(self, start, theta, length):
        self.start, self.theta, self.length = np.array(start, float), theta, length

    def point(self, s):
        return self.start + s * np.array([math.cos(self.theta), math.sin(self.theta)])

    def direction(self, s):
        return self.theta

    def radius(self, s):
        return None


class Arc:
    kind = "curve"

    def __init__(self, start, theta, radius, length):
        self.start, self.theta, self.r, self.length = np.array(start, float), theta, radius, length
        self.k = -1.0 / radius  # curvature, positive to the left

    def direction(self, s):
        return self.theta + self.k * s

    def point(self, s):
        t0, t1 = self.theta, self.direction(s)
        return self.start + np.array([math.sin(t1) - math.sin(t0), math.cos(t0) - math.cos(t1)]) / self.k

    def radius(self, s):
        return self.r


class Clothoid:
    """Curvature linear from 1/R1 to 1/R2 (an infinite radius is None)."""
    kind = "spiral"

    def __init__(self, start, theta, r1, r2, length):
        self.start, self.theta, self.r1, self.r2, self.length = np.array(start, float), theta, r1, r2, length
        self.k1 = 0.0 if r1 is None else -1.0 / r1
        self.k2 = 0.0 if r2 is None else -1.0 / r2
        self.a = (self.k2 - self.k1) / (2.0 * length)  # theta(s) = theta0 + k1 s + a s^2
        self.scale = math.sqrt(math.pi / (2.0 * abs(self.a)))  # A sqrt(pi)
        self.sign = 1.0 if (r2 if r2 is not None else r1) > 0 else -1.0

    def direction(self, s):
        return self.theta + self.k1 * s + self.a * s * s

    def point(self, s):
        # theta(s) = a (s + k1/(2a))^2 + c0: the clothoid about its origin.
        shift = self.k1 / (2.0 * self.a)
        c0 = self.theta - self.k1 * self.k1 / (4.0 * self.a)
        sf0, cf0 = fresnel(shift / self.scale)
        sf1, cf1 = fresnel((s + shift) / self.scale)
        local = self.scale * complex(cf1 - cf0, (sf1 - sf0) * (1.0 if self.a > 0 else -1.0))
        z = complex(math.cos(c0), math.sin(c0)) * local
        return self.start + np.array([z.real, z.imag])

    def origin_distance(self, s):
        return abs(self.k1 + 2.0 * self.a * s) / (2.0 * abs(self.a))

    def radius(self, s):
        k = self.k1 + 2.0 * self.a * s
        if self.origin_distance(s) <= 1e-6:  # at the clothoid's origin the kernel answers a million
            return self.sign * ORIGIN_RADIUS
        return -1.0 / k


def chain(start, theta, specs):
    """Elements one after another from the start point and direction."""
    elements, p, t = [], np.array(start, float), theta
    for spec in specs:
        if spec[0] == "line":
            e = Line(p, t, spec[1])
        elif spec[0] == "arc":
            e = Arc(p, t, spec[1], spec[2])
        else:
            e = Clothoid(p, t, spec[1], spec[2], spec[3])
        elements.append(e)
        p, t = e.point(e.length), e.direction(e.length)
    return elements


class Horizontal:
    def __init__(self, name, start_chainage, elements):
        self.name, self.start, self.elements = name, start_chainage, elements
        self.starts = [start_chainage]
        for e in elements:
            self.starts.append(self.starts[-1] + e.length)
        self.end = self.starts[-1]

    def element_at(self, index, chainage):
        """The element (0 the lead-in, n+1 the lead-out) and the distance along it."""
        n = len(self.elements)
        if index == 0:
            first = self.elements[0]
            return Line(first.start, first.theta, 0.0), chainage - self.start
        if index == n + 1:
            last = self.elements[-1]
            return Line(last.point(last.length), last.direction(last.length), 0.0), chainage - self.end
        return self.elements[index - 1], chainage - self.starts[index - 1]

    def axis(self, chainage):
        for i, e in enumerate(self.elements):
            if chainage < self.starts[i + 1] or i == len(self.elements) - 1:
                s = chainage - self.starts[i]
                return e.point(s), e.direction(s)
        raise ValueError


def horizontals():
    a1 = Horizontal("RIGHT", 1000.0, chain((2000.0, 5000.0), 0.3, [
        ("line", 60.0), ("spiral", None, 250.0, 80.0), ("arc", 250.0, 120.0),
        ("spiral", 250.0, None, 80.0), ("line", 70.0)]))
    a2 = Horizontal("LEFT", 0.0, chain((-300.0, 120.0), 2.0, [
        ("line", 60.0), ("spiral", None, -250.0, 80.0), ("arc", -250.0, 120.0),
        ("spiral", -250.0, None, 80.0), ("line", 70.0)]))
    a3 = Horizontal("ONEHAND", 250.0, chain((10.0, -40.0), 4.0, [
        ("line", 50.0), ("spiral", None, 400.0, 60.0), ("arc", 400.0, 90.0),
        ("spiral", 400.0, 200.0, 70.0), ("arc", 200.0, 80.0), ("spiral", 200.0, None, 60.0),
        ("line", 50.0)]))
    a4 = Horizontal("REVERSE", 12.5, chain((500.0, 500.0), 5.5, [
        ("line", 40.0), ("spiral", None, -300.0, 70.0), ("arc", -300.0, 60.0),
        ("spiral", -300.0, -900.0, 50.0), ("spiral", -900.0, None, 40.0),
        ("spiral", None, 250.0, 60.0), ("arc", 250.0, 70.0), ("spiral", 250.0, None, 60.0),
        ("line", 40.0)]))
    # Straights meeting at angles: points in the wedges outside the vertices.
    kinks = []
    p, t = np.array([0.0, 0.0]), 0.1
    for turn, length in ((0.0, 100.0), (0.5, 80.0), (-0.7, 90.0), (0.3, 70.0)):
        t += turn
        e = Line(p, t, length)
        kinks.append(e)
        p = e.point(length)
    a5 = Horizontal("KINKS", 100.0, kinks)
    return [a1, a2, a3, a4, a5]


def queries(h, rng):
    """Points off the axis with their chainage, offset and result."""
    out = []
    while len(out) < 60:
        c = rng.uniform(h.start + 0.5, h.end - 0.5)
        o = rng.uniform(-10.0, 10.0)
        p, t = h.axis(c)
        q = p + o * np.array([math.sin(t), -math.cos(t)])
        # Inside a kink a point lies beside both straights: its answer then
        # depends on the search, so such points are left out.
        if h.name == "KINKS" and sum(1 for e in h.elements if -1e-3 < along_line(e, q) < e.length + 1e-3) > 1:
            continue
        out.append((q, c, o, 0))
    for d, o in ((5.0, 0.0), (12.0, 4.0), (1.0, -9.0)):
        first = h.elements[0]
        p = first.point(0.0) + np.array([math.cos(first.theta), math.sin(first.theta)]) * -d
        out.append((p + o * np.array([math.sin(first.theta), -math.cos(first.theta)]), h.start - d, o, 2))
        last = h.elements[-1]
        t = last.direction(last.length)
        p = last.point(last.length) + np.array([math.cos(t), math.sin(t)]) * d
        out.append((p + o * np.array([math.sin(t), -math.cos(t)]), h.end + d, o, 3))
    if h.name == "KINKS":
        for i in range(1, len(h.elements)):
            before, after = h.elements[i - 1], h.elements[i]
            turn = after.theta - before.theta
            # Outside a left turn lies to the right, outside a right turn to the left.
            side = -1.0 if turn > 0 else 1.0
            bisector = (before.theta + after.theta) / 2.0 + side * math.pi / 2.0
            for d in (0.5, 3.0, 8.0):
                p = after.start + d * np.array([math.cos(bisector), math.sin(bisector)])
                out.append((p, h.starts[i], -side * d, 0))
    return out


def along_line(line, q):
    return float(np.dot(q - line.start, [math.cos(line.theta), math.sin(line.theta)]))


class Profile:
    def __init__(self, name, elements):
        self.name, self.elements = name, elements  # (kind, x0, x1, height(x) function, definition)
        self.start, self.end = elements[0][1], elements[-1][2]

    def height(self, x):
        for kind, x0, x1, f, _ in self.elements:
            if x0 <= x < x1:
                return f(x)
        return None


def profiles():
    # Grades 2 %, -3 %, 1 %, -0.5 % through a crest (R -3000) and a sag
    # (R 5000) and a crest (R -4000), circular.
    pvis = [(0.0, 100.0), (300.0, 106.0), (600.0, 97.0), (900.0, 100.0), (1100.0, 99.0)]
    radii = [None, -3000.0, 5000.0, -4000.0, None]
    circular = []
    last = pvis[0]
    for i in range(1, len(pvis) - 1):
        (xa, ya), (xv, yv), (xb, yb) = pvis[i - 1], pvis[i], pvis[i + 1]
        p1, p2 = math.atan2(yv - ya, xv - xa), math.atan2(yb - yv, xb - xv)
        r = radii[i]
        t = abs(r * math.tan((p2 - p1) / 2.0))
        tc = (xv - t * math.cos(p1), yv - t * math.sin(p1))
        ct = (xv + t * math.cos(p2), yv + t * math.sin(p2))
        circular.append(grade(last, tc))
        if r > 0:
            cx, cy = tc[0] - r * math.sin(p1), tc[1] + r * math.cos(p1)
            f = (lambda cx, cy, r: lambda x: cy - math.sqrt(r * r - (x - cx) ** 2))(cx, cy, r)
        else:
            cx, cy = tc[0] - r * math.sin(p1), tc[1] + r * math.cos(p1)
            f = (lambda cx, cy, r: lambda x: cy + math.sqrt(r * r - (x - cx) ** 2))(cx, cy, r)
        circular.append(("vcurve", tc[0], ct[0], f, "vcurve %s %s %s %s %s" % tuple(map(fmt, tc + ct + (r,)))))
        last = ct
    circular.append(grade(last, pvis[-1]))

    # The same grades joined by parabolas of 160 m, 200 m and 120 m: the
    # first and last from their grades, the middle one from its end points
    # and parameter.
    lengths = [None, 160.0, 200.0, 120.0, None]
    parabolic = []
    last = pvis[0]
    for i in range(1, len(pvis) - 1):
        (xa, ya), (xv, yv), (xb, yb) = pvis[i - 1], pvis[i], pvis[i + 1]
        g1, g2 = (yv - ya) / (xv - xa), (yb - yv) / (xb - xv)
        l = lengths[i]
        x0, x1 = xv - l / 2.0, xv + l / 2.0
        y0, y1 = yv - g1 * l / 2.0, yv + g2 * l / 2.0
        parabolic.append(grade(last, (x0, y0)))
        f = (lambda x0, y0, g1, g2, l: lambda x: y0 + g1 * (x - x0) + (g2 - g1) * (x - x0) ** 2 / (2.0 * l))(
            x0, y0, g1, g2, l)
        if i == 2:
            definition = "ppoints %s %s %s %s %s" % tuple(map(fmt, (x0, y0, x1, y1, l / (g2 - g1))))
        else:
            definition = "pgrades %s %s %s %s %s" % tuple(map(fmt, (x0, y0, g1, g2, l)))
        parabolic.append(("parabola", x0, x1, f, definition))
        last = (x1, y1)
    parabolic.append(grade(last, pvis[-1]))
    return [Profile("CIRCULAR", circular), Profile("PARABOLIC", parabolic)]


def grade(a, b):
    g = (b[1] - a[1]) / (b[0] - a[0])
    f = (lambda a, g: lambda x: a[1] + g * (x - a[0]))(a, g)
    return ("vline", a[0], b[0], f, "vline %s %s %s %s" % tuple(map(fmt, a + b)))


# Degenerate elements: (id, definition, expected setter result, expected
# query result). A refused setter leaves nothing to query ("-").
DEGENERATE = [
    ("zero_line", "line 5 5 5.00005 5.00005", 0, "-"),
    ("long_chord", "curve 0 0 100 0 40", 0, "-"),
    ("no_radius", "curve 0 0 100 0 inv", 0, "-"),
    ("nan_radius", "curve 0 0 100 0 nan", 0, "-"),
    ("zero_radius", "curve 0 0 100 0 0", 0, "-"),
    ("spiral_no_radius", "spiral 0 0 49 -4 inf inf 50", 0, "-"),
    ("spiral_equal_radii", "spiral 0 0 40 -3 200 200.00005 50", 0, "-"),
    ("spiral_no_length", "spiral 0 0 40 -3 inf 100 0", 0, "-"),
    ("spiral_turns_too_far", "spiral 0 0 40 -3 inf 100 320", 0, "-"),
    ("spiral_end_off", "spiral_off 0.02", 1, 1),
    ("short_parabola", "pgrades 0 10 0.01 0.02 0.000005", 0, "-"),
    ("short_parabola_points", "ppoints 0 10 0.000005 10.01 500", 0, "-"),
    ("flat_parabola", "ppoints 0 10 100 12 0", 0, "-"),
    ("vertical_line", "vline 100 10 100 20", 1, 1),
]


def define(path):
    rng = random.Random(168)
    with open(path, "w") as out:
        for h in horizontals():
            out.write("H %s %s\n" % (h.name, fmt(h.start)))
            for e in h.elements:
                a, b = e.point(0.0), e.point(e.length)
                ends = " ".join(map(fmt, (a[0], a[1], b[0], b[1])))
                if e.kind == "line":
                    out.write("E line %s\n" % ends)
                elif e.kind == "curve":
                    out.write("E curve %s %s\n" % (ends, fmt(e.r)))
                else:
                    out.write("E spiral %s %s %s %s\n" % (ends, fmt(e.r1), fmt(e.r2), fmt(e.length)))
            out.write("END\n")
            for i, (p, c, o, result) in enumerate(queries(h, rng)):
                out.write("Q %s %d %s %s %s %s %d\n" % (h.name, i, fmt(p[0]), fmt(p[1]), fmt(c), fmt(o), result))
        for p in profiles():
            out.write("V %s %s\n" % (p.name, fmt(p.start)))
            for element in p.elements:
                out.write("E %s\n" % element[4])
            out.write("END\n")
        for d in DEGENERATE:
            out.write("D %s %s\n" % (d[0], d[1]))


def radius_close(got, want):
    """Within 1e-9 relative; where the radius runs into the millions (next to
    a clothoid's origin, where it follows the chainage's last digits) the
    curvatures agree within 1e-15 per metre."""
    if abs(got - want) <= RADIUS_TOLERANCE * abs(want):
        return True
    return got != 0.0 and abs(1.0 / got - 1.0 / want) <= CURVATURE_FLOOR


def angle_off(a, b):
    d = (a - b) % TWO_PI
    return min(d, TWO_PI - d)


def number(text):
    return None if text in ("inv", "-") else float(text)


def check(define_path, results_path):
    hs = {h.name: h for h in horizontals()}
    ps = {p.name: p for p in profiles()}
    rng = random.Random(168)
    expected_queries = {h.name: queries(h, rng) for h in horizontals()}
    failures = []
    counts = {"pt": 0, "loc": 0, "h": 0, "deg": 0}
    seen_queries = set()
    seen_degenerate = set()
    with open(results_path) as results:
        for line in results:
            f = line.split()
            if not f:
                continue
            kind = f[0]
            counts[kind] = counts.get(kind, 0) + 1
            if kind == "pt":
                h = hs[f[1]]
                index, chainage, offset = int(f[2]), float(f[3]), float(f[4])
                x, y, direction, radius = number(f[5]), number(f[6]), number(f[7]), number(f[8])
                element, s = h.element_at(index, chainage)
                spiral = element.kind == "spiral"
                t = element.direction(s)
                want = element.point(s) + offset * np.array([math.sin(t), -math.cos(t)])
                tolerance = SPIRAL_TOLERANCE if spiral else LINE_TOLERANCE
                if x is None or y is None or math.hypot(x - want[0], y - want[1]) > tolerance:
                    failures.append("%s: point %r %r, expected %r" % (line.strip(), x, y, tuple(want)))
                if direction is None or angle_off(direction, t) > (
                        SPIRAL_DIRECTION_TOLERANCE if spiral else DIRECTION_TOLERANCE):
                    failures.append("%s: direction expected %r" % (line.strip(), t % TWO_PI))
                r = element.radius(s)
                accepted = [r]
                if spiral and abs(element.origin_distance(s) - 1e-6) < 1e-8:
                    # A point a micrometre from the clothoid's origin lies on
                    # the edge of the kernel's million: either answer holds.
                    accepted = [element.sign * ORIGIN_RADIUS, -1.0 / (element.k1 + 2.0 * element.a * s)]
                if (r is None) != (radius is None) or (r is not None and not any(
                        radius_close(radius, w) for w in accepted)):
                    failures.append("%s: radius expected %r" % (line.strip(), r))
            elif kind == "loc":
                name, qid = f[1], int(f[3])
                p, c, o, result = expected_queries[name][qid]
                seen_queries.add((name, f[2], qid))
                chainage, offset, got = number(f[4]), number(f[5]), int(f[6])
                if got != result or chainage is None or offset is None or \
                        abs(chainage - c) > LOCATION_TOLERANCE or abs(offset - o) > LOCATION_TOLERANCE:
                    failures.append("%s: expected chainage %r offset %r result %d" % (line.strip(), c, o, result))
            elif kind == "h":
                p = ps[f[1]]
                x, height = float(f[2]), number(f[3])
                want = p.height(x)
                if (want is None) != (height is None) or (want is not None and abs(height - want) > LINE_TOLERANCE):
                    failures.append("%s: expected %r" % (line.strip(), want))
            elif kind == "deg":
                seen_degenerate.add(f[1])
                expected = {d[0]: d for d in DEGENERATE}[f[1]]
                setter, query, value = int(f[2]), f[3], f[4]
                if setter != expected[2] or query != str(expected[3]) or value not in ("inv", "-"):
                    failures.append("%s: expected setter %d, query %s and no number" %
                                    (line.strip(), expected[2], expected[3]))
            else:
                failures.append("unknown line: %s" % line.strip())
    wanted = sum(len(q) for q in expected_queries.values()) * 2
    if len(seen_queries) != wanted:
        failures.append("%d location results, %d expected" % (len(seen_queries), wanted))
    if seen_degenerate != {d[0] for d in DEGENERATE}:
        failures.append("degenerate elements missing: %s" % sorted({d[0] for d in DEGENERATE} - seen_degenerate))
    if counts["pt"] == 0 or counts["h"] == 0:
        failures.append("no points or heights written")
    for failure in failures[:40]:
        print(failure)
    print("points %d, locations %d, heights %d, degenerate elements %d: %d failures" %
          (counts["pt"], counts["loc"], counts["h"], counts["deg"], len(failures)))
    return 1 if failures else 0


# The headless road 3D run: from chainage 1000 a straight east, an entering
# spiral to R 250, the arc, a leaving spiral and a straight; the profile
# +2 % and -1.5 % joined by a parabola over 100 m. The station stands at
# the origin (its circle oriented north, the instrument's own station), the
# prisms 0.25 m beside the design points (beyond the edge) and 0.10 m above.
STAKE_START = 1000.0
STAKE_WIDTHS = {"L": 3.0, "R": 3.5}
STAKE_INTERVAL = 20.0
# id, chainage, line ("R", "L", "C" the centre line), offset of the prism
# from the centre line, its height above the design: P1 and P2 are staked,
# P3 checked, P4 set out on the slope from the right edge (type 1, 50 %);
# P5 stands on the centre of the arc, 3 m high.
STAKE_PRISMS = [("P1", 1140.0, "R", 3.75, 0.10), ("P2", 1200.0, "L", -3.25, 0.10), ("P3", 1250.4, "C", 1.2, -0.05),
                ("P4", 1200.0, "R", 1.5, -0.6)]
STAKE_SLOPE_GRADIENT = 0.5
STAKE_CENTRE_HEIGHT = 3.0
STAKE_LENGTH_TOLERANCE = 0.002   # metres: the EDM's millimetre and the encoder over ~100 m
STAKE_ANGLE_TOLERANCE = 3e-5     # radians: the aim and the encoder


def stake_road():
    return Horizontal("ALN_MAIN", STAKE_START, chain((-100.0, 40.0), 0.0, [
        ("line", 100.0), ("spiral", None, 250.0, 60.0), ("arc", 250.0, 80.0),
        ("spiral", 250.0, None, 60.0), ("line", 100.0)]))


def stake_profile_height(x):
    if x < 1100.0:
        return 1.0 + 0.02 * (x - 1000.0)
    if x < 1200.0:
        s = x - 1100.0
        return 3.0 + 0.02 * s + (-0.015 - 0.02) * s * s / (2.0 * 100.0)
    return 3.25 - 0.015 * (x - 1200.0)


def stake_line_offset(line):
    return {"R": STAKE_WIDTHS["R"], "L": -STAKE_WIDTHS["L"], "C": 0.0}[line]


def stake_point(h, chainage, offset):
    p, t = h.axis(chainage)
    return p + offset * np.array([math.sin(t), -math.cos(t)])


def stake_prism(h, prism):
    _, c, _, off, above = prism
    return stake_point(h, c, off), stake_profile_height(c) + above, off


def stake_arc_centre(h):
    arc = [e for e in h.elements if e.kind == "curve"][0]
    return arc.start + arc.r * np.array([math.sin(arc.theta), -math.cos(arc.theta)])


def stake_definition(h):
    lines = []
    for e in h.elements:
        a, b = e.point(0.0), e.point(e.length)
        ends = "%.12f %.12f %.12f %.12f %.12f" % (a[0], a[1], b[0], b[1], e.length)
        if e.kind == "line":
            lines.append("aln L " + ends)
        elif e.kind == "curve":
            lines.append("aln C %s %.12f" % (ends, e.r))
        else:
            radius = lambda r: "-" if r is None else "%.12f" % r
            lines.append("aln S %s %s %s" % (ends, radius(e.r1), radius(e.r2)))
    lines.append("prf L 1000 1 1100 3 100")
    lines.append("prf P 1100 3 1200 3.25 100 %.12f" % (100.0 / (-0.015 - 0.02)))
    lines.append("prf L 1200 3.25 1400 0.25 200")
    lines += ["scene station 0 0 0 0", "scene orientation 0", "scene temperature 12", "scene edm-delay 0"]
    for prism in STAKE_PRISMS:
        p, height, _ = stake_prism(h, prism)
        lines.append("scene target %s %.6f %.6f %.6f 1 0" % (prism[0], p[0], p[1], height))
    centre = stake_arc_centre(h)
    lines.append("scene target P5 %.6f %.6f %.6f 1 0" % (centre[0], centre[1], STAKE_CENTRE_HEIGHT))
    return lines


def stake(path):
    with open(path, "w") as out:
        out.write("\n".join(stake_definition(stake_road())) + "\n")
    return 0


def stake_double(token):
    bits = int(token[2:], 16)
    value = struct.unpack("<d", struct.pack("<Q", bits))[0]
    return None if bits == 0x7FEFFFFFFFFFFFFF else value


def stake_azimuth(p):
    return math.atan2(p[0], p[1])


def stake_turn(a, b):
    d = math.fmod(b - a + 4.0 * math.pi, TWO_PI)
    return d - TWO_PI if d > math.pi else d


def stakecheck(folder, reader):
    sys.path.insert(0, reader)
    import read_records
    import sqlite3
    records = []
    for name in sorted(n for n in os.listdir(folder) if n.endswith(".db")):
        db = sqlite3.connect("file:%s?mode=ro" % os.path.join(folder, name), uri=True)
        info = dict(db.execute("SELECT fs_key, fs_value FROM fs_info"))
        for (blob,) in db.execute("SELECT fs_object FROM fs_main ORDER BY fs_recid"):
            t, tokens = read_records.decode(bytes(blob))
            records.append((info["fsjobname"], t, tokens))
    h = stake_road()
    failures = []

    def near(what, got, want, tolerance):
        if got is None or want is None:
            if got is not want:
                failures.append("%s: %r, wanted %r" % (what, got, want))
        elif abs(got - want) > tolerance:
            failures.append("%s: %.6f, wanted %.6f" % (what, got, want))

    # The design values before the stake-out, the check and the curve
    # centre (no slope: mode 4), and the slope definition (type 1, 50 %).
    entries = [tokens for _, t, tokens in records if t == 72]
    modes = [tokens[5] for tokens in entries]
    if modes != ["i:4", "i:4", "i:1", "i:4"]:
        failures.append("design values records of modes %s" % modes)
    for tokens in entries:
        if tokens[1:5] != ["i:96", "i:2", "t:ALN_MAIN", "t:PRF_MAIN"]:
            failures.append("design values %s" % tokens)
        near("left width", stake_double(tokens[6]), 3.0, 0.0)
        near("right width", stake_double(tokens[7]), 3.5, 0.0)
        near("height offset", stake_double(tokens[8]), 0.0, 0.0)
        near("fixed height", stake_double(tokens[9]), None, 0.0)
        near("gradient", stake_double(tokens[10]), STAKE_SLOPE_GRADIENT if tokens[5] == "i:1" else None, 0.0)
    results = [tokens for _, t, tokens in records if t == 73]
    points = {tokens[0][2:]: tokens for _, t, tokens in records if t == 18}
    measured = [tokens for _, t, tokens in records if t == 10 and tokens[1:3] == ["i:96", "i:2"]]
    slopes = [tokens for _, t, tokens in records if t == 74]
    centres = [tokens for _, t, tokens in records if t == 81]
    deltas = [tokens for _, t, tokens in records if t == 82]
    if len(results) != 3 or len(slopes) != 1 or len(centres) != 1 or len(deltas) != 1 or len(measured) != 5:
        failures.append("%d results, %d slope results, %d centres, %d centre results, %d measurements of the "
                        "program (3, 1, 1, 1, 5)" % (len(results), len(slopes), len(centres), len(deltas),
                                                      len(measured)))
    for prism, tokens in zip(STAKE_PRISMS[:3], results):
        pid, c, line, _, above = prism
        m, mh, moff = stake_prism(h, prism)
        v = [stake_double(x) for x in tokens[6:18]]
        kind, byte = tokens[4], tokens[5]
        if tokens[1:3] != ["i:96", "i:2"]:
            failures.append("%s: header %s" % (pid, tokens[:3]))
        ref = stake_line_offset(line)
        design = stake_point(h, c, ref)
        dh = stake_profile_height(c)
        if line != "C":
            # Stake-out: the station staked, the kernel's offset (ref - off),
            # the design height and the differences from the station.
            if kind != "i:0" or byte != "i:%d" % (2 if line == "R" else 0):
                failures.append("%s: kind %s line %s" % (pid, kind, byte))
            near(pid + " chainage", v[4], c, 0.0)
            near(pid + " offset", v[2], ref - moff, STAKE_LENGTH_TOLERANCE)
            near(pid + " chainage difference", v[5], 0.0, STAKE_LENGTH_TOLERANCE)
            near(pid + " design height", v[6], dh, STAKE_LENGTH_TOLERANCE)
            near(pid + " height difference", v[7], dh - mh, STAKE_LENGTH_TOLERANCE)
            near(pid + " distance difference", v[10], float(np.linalg.norm(design) - np.linalg.norm(m)),
                 STAKE_LENGTH_TOLERANCE)
            near(pid + " angle difference", v[11], stake_turn(stake_azimuth(m), stake_azimuth(design)),
                 STAKE_ANGLE_TOLERANCE)
            name = "%7.3f+%s%.3f" % (c, line, STAKE_WIDTHS[line])
            if name not in points:
                failures.append("%s: no fixed point %s among %s" % (pid, name, sorted(points)))
            else:
                near(name + " easting", stake_double(points[name][2]), design[0], STAKE_LENGTH_TOLERANCE)
                near(name + " northing", stake_double(points[name][3]), design[1], STAKE_LENGTH_TOLERANCE)
                near(name + " height", stake_double(points[name][4]), dh, 1e-9)
        else:
            # Road check on the centre line: chainage, offset, heights and
            # the plan differences to the design point.
            if kind != "i:2" or byte != "i:1":
                failures.append("%s: kind %s line %s" % (pid, kind, byte))
            near(pid + " offset", v[1], moff, STAKE_LENGTH_TOLERANCE)
            near(pid + " chainage", v[3], c, STAKE_LENGTH_TOLERANCE)
            near(pid + " design height", v[6], dh, STAKE_LENGTH_TOLERANCE)
            near(pid + " height difference", v[7], mh - dh, STAKE_LENGTH_TOLERANCE)
            near(pid + " delta east", v[8], design[0] - m[0], STAKE_LENGTH_TOLERANCE)
            near(pid + " delta north", v[9], design[1] - m[1], STAKE_LENGTH_TOLERANCE)
    # The slope stake-out: the offset o from the right edge's projection
    # (ref - off), h the design height minus the point's; the slope type 1
    # rises to the right by k: vertical o k - h, horizontal o - h / k.
    for tokens in slopes[:1]:
        pid, c, line, off, above = STAKE_PRISMS[3]
        m, mh, _ = stake_prism(h, STAKE_PRISMS[3])
        ref = stake_line_offset(line)
        k = STAKE_SLOPE_GRADIENT
        o, hd = ref - off, stake_profile_height(c) - mh
        if tokens[1:4] != ["i:96", "i:2", "i:2"]:
            failures.append("%s: header and line %s" % (pid, tokens[:4]))
        v = [stake_double(x) for x in tokens[5:19]]
        wanted = [0.0, None, 0.0, -hd, -(o - ref), c, -hd, math.hypot(o - ref, hd), math.hypot(o, hd), o * k - hd,
                  abs(hd) / abs(o), o - hd / k, mh, -o]
        for i, (got, want) in enumerate(zip(v, wanted)):
            near("%s value %d" % (pid, i + 1), got, want, 0.0 if i in (0, 5) else STAKE_LENGTH_TOLERANCE)
        name = "%7.3f+R%.3f" % (c, STAKE_WIDTHS["R"])
        design = stake_point(h, c, ref)
        if name not in points:
            failures.append("%s: no fixed point %s among %s" % (pid, name, sorted(points)))
        else:
            near(name + " easting", stake_double(points[name][2]), design[0], STAKE_LENGTH_TOLERANCE)
            near(name + " northing", stake_double(points[name][3]), design[1], STAKE_LENGTH_TOLERANCE)
    # The curve centre: the centre before the measurement, the differences
    # after it (no design height: the heights come from the profile).
    centre = stake_arc_centre(h)
    for tokens in centres[:1]:
        near("centre easting", stake_double(tokens[4]), centre[0], STAKE_LENGTH_TOLERANCE)
        near("centre northing", stake_double(tokens[5]), centre[1], STAKE_LENGTH_TOLERANCE)
        near("centre height", stake_double(tokens[6]), None, 0.0)
    for tokens in deltas[:1]:
        near("centre delta east", stake_double(tokens[3]), 0.0, STAKE_LENGTH_TOLERANCE)
        near("centre delta north", stake_double(tokens[4]), 0.0, STAKE_LENGTH_TOLERANCE)
        near("centre delta height", stake_double(tokens[5]), None, 0.0)
    order = [t for _, t, _ in records if t in (10, 81, 82)]
    if 81 in order and 82 in order and 10 not in order[order.index(81):order.index(82)]:
        failures.append("no measurement between the centre and its result: %s" % order)
    for f in failures:
        print(f)
    print("%d records, %d failures" % (len(records), len(failures)))
    return 1 if failures else 0


EDITOR_TOLERANCE = 1e-6    # metres


def token_number(token):
    """A "d:" token of the record reader: the double's bits in hex."""
    return struct.unpack("<d", struct.pack("<Q", int(token[2:], 16)))[0]


def editor(records_path, job, parameter):
    failures = []
    checked = 0
    with open(records_path, encoding="latin-1") as f:
        for line in f:
            words = line.split()
            if len(words) < 2 or words[0] != job:
                continue
            kind = int(words[1])
            if kind not in (78, 79):
                continue
            # Start id, x, y; end id, x, y; length; then the radii.
            x1, y1 = token_number(words[3]), token_number(words[4])
            x2, y2 = token_number(words[6]), token_number(words[7])
            stored = token_number(words[8])
            chord = math.hypot(x2 - x1, y2 - y1)
            if kind == 78:
                r = abs(token_number(words[9]))
                want = 2.0 * r * math.asin(chord / (2.0 * r))
            else:
                radii = [token_number(w) for w in words[9:11]]
                finite = [abs(v) for v in radii if abs(v) < 1e300]
                if len(finite) != 1:
                    failures.append("%s: a spiral with %d finite radii" % (line.strip(), len(finite)))
                    continue
                want = parameter * parameter / finite[0]
            checked += 1
            if abs(stored - want) > EDITOR_TOLERANCE:
                failures.append("%s: length %.9f, recomputed %.9f" % (line.strip(), stored, want))
    for f in failures:
        print(f)
    print("checked %d elements, %d failures" % (checked, len(failures)))
    return 1 if failures or checked == 0 else 0


# The road 2D program: one element from its start and end point, in
# eastings and northings with azimuths clockwise from north; offsets
# positive to the right, chainage = start chainage + distance along.
ROAD2D_LINE_TOLERANCE = 1e-6
ROAD2D_SPIRAL_TOLERANCE = 1e-5
ROAD2D_POINTS = 200


def road2d_local_end(r1, r2, length):
    """The end of a clothoid starting at the origin heading east."""
    return Clothoid((0.0, 0.0), 0.0, r1, r2, length).point(length)


def road2d_spiral(start, radius, length, right, starts_at_curve, azimuth):
    """The clothoid (in the x east, y north frame of Clothoid) and its end."""
    r = radius if right else -radius
    r1, r2 = (r, None) if starts_at_curve else (None, r)
    theta = math.pi / 2.0 - azimuth
    c = Clothoid(start, theta, r1, r2, length)
    return c, c.point(length)


def road2d_elements():
    """(name, kind, start, end, radius, right, starts_at_curve, length, arc_choice, start_chainage, model)"""
    out = [("straight", 0, (1000.0, 2000.0), (1080.0, 2060.0), 0.0, 0, 0, 0.0, 0, 250.0, None)]
    for right in (1, 0):
        for choice in (0, 2):
            name = "curve-%s-%s" % ("right" if right else "left", "long" if choice == 2 else "short")
            out.append((name, 1, (500.0, 500.0), (560.0, 540.0), 80.0, right, 0, 0.0, choice, 1000.0, None))
    for right in (1, 0):
        for at_curve in (0, 1):
            for radius, length in ((150.0, 37.5), (200.0, 60.0)):
                start = (3000.0, 4000.0)
                c, end = road2d_spiral(start, radius, length, right, at_curve, 0.7)
                name = "spiral-%s-%s-%g" % ("right" if right else "left", "leaving" if at_curve else "entering",
                                            radius)
                out.append((name, 2, start, tuple(end), radius, right, at_curve, length, 0, 500.0, c))
    return out


def road2d_arc(e):
    """Centre, radius and the signed sweep direction of a curve element."""
    _, _, s, t, radius, right, _, _, choice, _, _ = e
    s, t = np.array(s), np.array(t)
    m = (s + t) / 2.0
    chord = t - s
    c = np.linalg.norm(chord)
    u = chord / c
    right_normal = np.array([u[1], -u[0]])  # east, north: right of the chord
    h = math.sqrt(radius * radius - c * c / 4.0)
    # The short arc of a right-hand curve has its centre on the right.
    side = 1.0 if (right == 1) == (choice != 2) else -1.0
    return m + side * h * right_normal


def road2d_azimuth(d):
    return math.atan2(d[0], d[1]) % TWO_PI


def road2d_points(e, rng):
    name, kind, s, t, radius, right, at_curve, length, choice, _, model = e
    s, t = np.array(s), np.array(t)
    points = []
    while len(points) < ROAD2D_POINTS:
        if kind == 0:
            along = rng.uniform(-20.0, np.linalg.norm(t - s) + 20.0)
            off = rng.uniform(-15.0, 15.0)
            a = road2d_azimuth(t - s)
            p = s + along * np.array([math.sin(a), math.cos(a)]) + off * np.array([math.cos(a), -math.sin(a)])
        elif kind == 1:
            centre = road2d_arc(e)
            phi = rng.uniform(0.0, TWO_PI)
            start_phi = road2d_azimuth(s - centre)
            sweep = ((phi - start_phi) if right else (start_phi - phi)) % TWO_PI
            # Clear of the start's radial (the program's behind-the-start
            # rule) and of the half turn, where acos has no precision.
            if min(sweep, TWO_PI - sweep) < 0.01 or abs(sweep - math.pi) < 0.01:
                continue
            r = radius + rng.uniform(-15.0, 15.0)
            p = centre + r * np.array([math.sin(phi), math.cos(phi)])
        else:
            along = rng.uniform(-15.0, length + 15.0)
            off = rng.uniform(-8.0, 8.0)
            if along < 0.0:
                th = model.direction(0.0)
                foot = model.point(0.0) + along * np.array([math.cos(th), math.sin(th)])
            elif along > length:
                th = model.direction(length)
                foot = model.point(length) + (along - length) * np.array([math.cos(th), math.sin(th)])
            else:
                th = model.direction(along)
                foot = model.point(along)
            p = foot + off * np.array([math.sin(th), -math.cos(th)])
        points.append((float(p[0]), float(p[1]), rng.uniform(90.0, 110.0)))
    return points


def road2d_define(path):
    rng = random.Random(172)
    with open(path, "w") as out:
        for e in road2d_elements():
            name, kind, s, t, radius, right, at_curve, length, choice, start_chainage, _ = e
            out.write("el %s %d %s %s %s %s %s %d %d %s %d %s\n" % (
                name, kind, fmt(s[0]), fmt(s[1]), fmt(t[0]), fmt(t[1]), fmt(radius), right, at_curve, fmt(length),
                choice, fmt(start_chainage)))
            for i, (pe, pn, ph) in enumerate(road2d_points(e, rng)):
                out.write("pt %s %d %s %s %s\n" % (name, i, fmt(pe), fmt(pn), fmt(ph)))


def road2d_expected(e, p):
    """Distance along and offset of p, independently of the program."""
    name, kind, s, t, radius, right, at_curve, length, choice, _, model = e
    s, t, p = np.array(s), np.array(t), np.array(p)
    if kind == 0:
        a = road2d_azimuth(t - s)
        d = p - s
        return d @ np.array([math.sin(a), math.cos(a)]), d @ np.array([math.cos(a), -math.sin(a)])
    if kind == 1:
        centre = road2d_arc(e)
        sweep = road2d_azimuth(p - centre) - road2d_azimuth(s - centre)
        sweep = (sweep if right else -sweep) % TWO_PI
        r3 = np.linalg.norm(p - centre)
        return radius * sweep, (radius - r3) if right else (r3 - radius)

    def residual(x):
        th = model.direction(x)
        return (p - model.point(x)) @ np.array([math.cos(th), math.sin(th)])

    def offset_at(foot, th):
        return (p - foot) @ np.array([math.sin(th), -math.cos(th)])

    if residual(0.0) < 0.0:
        th = model.direction(0.0)
        along = (p - model.point(0.0)) @ np.array([math.cos(th), math.sin(th)])
        return along, offset_at(model.point(0.0), th)
    if residual(length) > 0.0:
        th = model.direction(length)
        along = (p - model.point(length)) @ np.array([math.cos(th), math.sin(th)])
        return length + along, offset_at(model.point(length), th)
    lo, hi = 0.0, length
    for _ in range(200):
        mid = (lo + hi) / 2.0
        if residual(mid) > 0.0:
            lo = mid
        else:
            hi = mid
    x = (lo + hi) / 2.0
    return x, offset_at(model.point(x), model.direction(x))


def road2d_check(define_path, results_path):
    elements = {e[0]: e for e in road2d_elements()}
    points = {}
    with open(define_path) as f:
        for line in f:
            w = line.split()
            if w and w[0] == "pt":
                points[(w[1], w[2])] = (float(w[3]), float(w[4]))
    failures = []
    count = 0
    with open(results_path) as f:
        for line in f:
            w = line.split()
            if not w or w[0] != "loc":
                continue
            count += 1
            e = elements[w[1]]
            got = [number(v) for v in w[3:6]]
            along, off = road2d_expected(e, points[(w[1], w[2])])
            want = [along, off, e[9] + along]
            # The program sets results below 0.0001 to exactly 0.
            want = [0.0 if abs(v) < 1e-4 else v for v in want]
            tolerance = ROAD2D_SPIRAL_TOLERANCE if e[1] == 2 else ROAD2D_LINE_TOLERANCE
            for label, g, v in zip(("distance", "offset", "chainage"), got, want):
                if g is None or abs(g - v) > tolerance:
                    failures.append("%s point %s: %s %s, expected %r" % (w[1], w[2], label, g, v))
    if count != len(points):
        failures.append("%d points located, %d defined" % (count, len(points)))
    for failure in failures[:40]:
        print(failure)
    print("road 2D points %d: %d failures" % (count, len(failures)))
    return 1 if failures else 0


# The stake points: the series stops at terms of 0.0001, so the spirals
# agree to 2e-4 m; straights and curves are closed form on both sides.
STAKE2D_POSITION_TOLERANCE = 2e-4
STAKE2D_LINE_TOLERANCE = 1e-6
STAKE2D_TANGENT_TOLERANCE = 1e-5
STAKE2D_LEFT = 2.5
STAKE2D_RIGHT = 1.5


def stake2d_expected(e, along, side):
    """The stake point at a distance along (E, N) and, for spirals, the
    tangent azimuth; side 0 left, 1 right, 2 the centre line."""
    name, kind, s, t, radius, right, at_curve, length, choice, _, model = e
    s, t = np.array(s), np.array(t)
    off = {0: -STAKE2D_LEFT, 1: STAKE2D_RIGHT, 2: 0.0}[side]
    if kind == 0:
        a = road2d_azimuth(t - s)
        u = np.array([math.sin(a), math.cos(a)])
        return s + along * u + off * np.array([u[1], -u[0]]), None
    if kind == 1:
        centre = road2d_arc(e)
        start_phi = road2d_azimuth(s - centre)
        # Travel turns clockwise on a right-hand curve: its right side lies
        # towards the centre.
        phi = start_phi + along / radius if right else start_phi - along / radius
        rho = radius - off if right else radius + off
        return centre + rho * np.array([math.sin(phi), math.cos(phi)]), None
    th = model.direction(along)
    p = model.point(along) + off * np.array([math.sin(th), -math.cos(th)])
    return p, (math.pi / 2.0 - th) % TWO_PI


def stake2d_check(define_path, results_path):
    elements = {e[0]: e for e in road2d_elements()}
    failures = []
    count = 0
    centres = 0
    seen = set()
    with open(results_path) as f:
        for line in f:
            w = line.split()
            if not w:
                continue
            if w[0] == "ctr":
                centres += 1
                e = elements[w[1]]
                want = road2d_arc(e)
                got = [number(v) for v in w[2:4]]
                for label, g, v in zip(("centre E", "centre N"), got, want):
                    if g is None or abs(g - v) > STAKE2D_LINE_TOLERANCE * 100:
                        failures.append("%s: %s %s, expected %r" % (w[1], label, g, v))
                continue
            if w[0] != "stk":
                continue
            count += 1
            e = elements[w[1]]
            seen.add((e[1], e[5], e[6]))
            along, side = float(w[2]), int(w[3])
            want, tangent = stake2d_expected(e, along, side)
            tolerance = STAKE2D_POSITION_TOLERANCE if e[1] == 2 else STAKE2D_LINE_TOLERANCE
            got = [number(v) for v in w[4:6]]
            for label, g, v in zip(("E", "N"), got, want):
                if g is None or abs(g - v) > tolerance:
                    failures.append("%s at %s side %d: %s %s, expected %r" % (w[1], w[2], side, label, g, v))
            if tangent is not None:
                g = number(w[6])
                if g is None or abs(angle_off(g, tangent)) > STAKE2D_TANGENT_TOLERANCE:
                    failures.append("%s at %s: tangent %s, expected %r" % (w[1], w[2], g, tangent))
    # The straight, both curve directions, the spirals turning right and
    # left, starting straight and at the radius.
    wanted = {(0, 0, 0), (1, 1, 0), (1, 0, 0), (2, 1, 0), (2, 1, 1), (2, 0, 0), (2, 0, 1)}
    if not wanted <= seen:
        failures.append("element cases missing: %s" % sorted(wanted - seen))
    if centres != 2:
        failures.append("%d curve centres, expected 2" % centres)
    for failure in failures[:40]:
        print(failure)
    print("road 2D stake points %d: %d failures" % (count, len(failures)))
    return 1 if failures else 0


def main(argv):
    if len(argv) == 3 and argv[1] == "define":
        define(argv[2])
        return 0
    if len(argv) == 3 and argv[1] == "road2d":
        road2d_define(argv[2])
        return 0
    if len(argv) == 4 and argv[1] == "road2d-check":
        return road2d_check(argv[2], argv[3])
    if len(argv) == 4 and argv[1] == "stake2d":
        return stake2d_check(argv[2], argv[3])
    if len(argv) == 4 and argv[1] == "check":
        return check(argv[2], argv[3])
    if len(argv) == 3 and argv[1] == "stake":
        return stake(argv[2])
    if len(argv) == 4 and argv[1] == "stakecheck":
        return stakecheck(argv[2], argv[3])

    if len(argv) == 5 and argv[1] == "editor":
        return editor(argv[2], argv[3], float(argv[4]))
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
