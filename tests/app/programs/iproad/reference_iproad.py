#!/usr/bin/env python3
"""Independent check of the intersection-point road geometry.

Written from the textbook layout of a road (straights, circular arcs and
clothoid transitions given by the Fresnel integrals), never from the C++:

  reference_iproad.py roads DIR   lays out the roads and writes DIR/roads.txt:
                                  their principal points, the points to locate
                                  and, per road, a twin with one inner point
                                  moved 0.05 m sideways (for the road check)
                                  and DIR/ips.txt: intersection-point roads (a
                                  start, one curve IP, an end) to be entered
                                  and DIR/stake.txt: the stake-out's station,
                                  staked chainages and offsets with the prisms
                                  measured near them and the angles read, the
                                  cross-section survey's station and prisms,
                                  and 10,000 random chainages and offsets with
                                  three decimals for the packed point ids
  reference_iproad.py check DIR   reads DIR/results.txt, which the C++ test
                                  wrote from roads.txt, recomputes every value
                                  and compares; then moves each kind of value
                                  by ten times its tolerance and makes sure the
                                  comparison would have failed. The same for
                                  DIR/ip_results.txt: the principal points the
                                  IP entry stored and IP 2 as the IP view
                                  rebuilt it, against the textbook spiral-curve
                                  layout (Ts = (R + p) tan(a/2) + k). And
                                  DIR/stake_results.txt: the design points,
                                  turn, along, across and located target of
                                  the stake-out, the section chainage, offsets
                                  and distances of the survey, and the ids
                                  packed by the C++ against this script's own
                                  base-62 code (round trips exact).

Coordinates: northing first (x), easting second (y); azimuths from north
towards east; offsets positive to the right; a positive radius turns right.
Principal point: chainage, kind (0 straight, 1 curve, 2 spiral, 3 end), the
element that begins there, and the radius at that point, signed by the turn.
"""
import math
import os
import sys

import numpy as np
from scipy.special import fresnel

INF_RADIUS = 99999999.999
POINT_TOL = 2e-4
AZIMUTH_TOL = 1e-5
LOCATE_TOL = 2e-3
CHECK_LENGTH_TOL = 1e-4
CHECK_ANGLE_TOL = 1e-6


def direction(a):
    return np.array([math.cos(a), math.sin(a)])


def right_normal(a):
    return np.array([-math.sin(a), math.cos(a)])


def norm_azimuth(a):
    return a % (2.0 * math.pi)


def azimuth(p, q):
    return norm_azimuth(math.atan2(q[1] - p[1], q[0] - p[0]))


def clothoid_xy(arc, a2):
    """The clothoid with A^2 = a2 at arc length `arc` from its origin: along
    the origin tangent and square to it (to the side it turns to)."""
    scale = math.sqrt(math.pi * a2)
    s, c = fresnel(arc / scale)
    return scale * float(c), scale * float(s)


def series_xy(arc, a2):
    """The clothoid by its power series as the road check defines it: each
    sum ends at its first term of 0.0001 or less, which is not added."""
    c = 2.0 * a2
    out = []
    for first in (1, 3):
        half = first // 2
        total = 0.0
        for n in range(60):
            power = 4 * n + first
            term = arc ** power / (power * math.factorial(2 * n + half) * c ** (2 * n + half))
            if not abs(term) > 0.0001:
                break
            total += term if n % 2 == 0 else -term
        out.append(total)
    return out[0], out[1]


def is_infinite(r):
    return abs(r) >= 999999.0


class Transition:
    """A clothoid piece from radius r1 to r2 (absolute, infinite allowed),
    turning d, of length L, starting at p with azimuth az."""

    def __init__(self, p, az, length, r1, r2, d, xy=clothoid_xy):
        self.xy = xy
        k1 = 0.0 if is_infinite(r1) else 1.0 / r1
        k2 = 0.0 if is_infinite(r2) else 1.0 / r2
        self.a2 = length / abs(k2 - k1)
        self.e = 1 if k2 > k1 else -1          # the arc from the origin grows or shrinks
        self.s0 = k1 * self.a2                 # arc from the origin at the start
        self.dp = d if self.e == 1 else -d     # the turn seen along the growing arc
        self.flip = 0.0 if self.e == 1 else math.pi
        self.theta0 = az - self.flip - self.dp * self.s0 ** 2 / (2.0 * self.a2)
        x0, y0 = xy(self.s0, self.a2)
        self.origin = np.array(p, float) - self.local(x0, y0)

    def local(self, x, y):
        return x * direction(self.theta0) + self.dp * y * right_normal(self.theta0)

    def at(self, s):
        sigma = self.s0 + self.e * s
        x, y = self.xy(sigma, self.a2)
        return self.origin + self.local(x, y), norm_azimuth(
            self.theta0 + self.dp * sigma ** 2 / (2.0 * self.a2) + self.flip)

    def radius_at(self, s):
        sigma = self.s0 + self.e * s
        return None if sigma <= 0.0 else self.a2 / sigma


class Road:
    """Laid out by marching from a start point; lengths are whole metres so
    the chainages written with three decimals are exact."""

    def __init__(self, name, x, y, az):
        self.name = name
        self.p = np.array([x, y], float)
        self.az = az
        self.c = 0.0
        self.points = []        # chainage, kind, northing, easting, signed radius, number
        self.elements = []      # (c1, c2, kind, d, function s -> (point, azimuth), radius function)
        self.number = 1

    def _begin(self, kind, radius):
        self.points.append([self.c, kind, self.p[0], self.p[1], radius, self.number])

    def straight(self, length):
        self._begin(0, INF_RADIUS)
        p, az = self.p.copy(), self.az
        self.elements.append((self.c, self.c + length, 0, 1,
                              lambda s, p=p, az=az: (p + s * direction(az), az), lambda s: None))
        self.p = p + length * direction(az)
        self.c += length

    def curve(self, length, radius, d):
        self._begin(1, d * radius)
        p, az = self.p.copy(), self.az

        def at(s, p=p, az=az):
            chord = 2.0 * radius * math.sin(s / (2.0 * radius))
            return p + chord * direction(az + d * s / (2.0 * radius)), norm_azimuth(az + d * s / radius)
        self.elements.append((self.c, self.c + length, 1, d, at, lambda s: radius))
        self.p, self.az = at(length)
        self.c += length

    def spiral(self, length, r1, r2, d):
        self._begin(2, d * (INF_RADIUS if is_infinite(r1) else r1))
        t = Transition(self.p, self.az, length, r1, r2, d)
        self.elements.append((self.c, self.c + length, 2, d, t.at,
                              lambda s: None if t.radius_at(s) is None else d * t.radius_at(s)))
        self.p, self.az = t.at(length)
        self.c += length

    def end(self):
        self._begin(3, INF_RADIUS)

    def point_at(self, c, offset=0.0):
        for c1, c2, kind, d, at, radius in self.elements:
            if c1 <= c <= c2:
                p, az = at(c - c1)
                return p + offset * right_normal(az), az, kind, radius(c - c1)
        raise ValueError(c)


def lay_out_roads():
    roads = []
    # Straight, spiral, curve, spiral, straight turning right, then left.
    r = Road("SCS", 1000.0, 2000.0, math.radians(20.0))
    r.straight(80)
    r.spiral(60, INF_RADIUS, 300.0, 1)
    r.curve(90, 300.0, 1)
    r.spiral(60, 300.0, INF_RADIUS, 1)
    r.straight(70)
    r.spiral(40, INF_RADIUS, 250.0, -1)
    r.curve(55, 250.0, -1)
    r.spiral(40, 250.0, INF_RADIUS, -1)
    r.straight(50)
    r.end()
    roads.append(r)
    # A spiral between two curves, tightening and then opening, turning left.
    r = Road("TWO", 5000.0, 300.0, math.radians(300.0))
    r.straight(40)
    r.spiral(50, INF_RADIUS, 400.0, -1)
    r.curve(60, 400.0, -1)
    r.spiral(45, 400.0, 150.0, -1)
    r.curve(40, 150.0, -1)
    r.spiral(45, 150.0, 400.0, -1)
    r.curve(30, 400.0, -1)
    r.spiral(50, 400.0, INF_RADIUS, -1)
    r.straight(30)
    r.end()
    roads.append(r)
    # A curve without spirals.
    r = Road("ARC", -200.0, 750.0, math.radians(135.0))
    r.straight(60)
    r.curve(120, 180.0, 1)
    r.straight(45)
    r.end()
    roads.append(r)
    return roads


def locate_queries(road):
    """Points off the axis, well inside their elements."""
    out = []
    offsets = (-15.0, -6.5, 0.0, 2.25, 9.0, 15.0)
    k = 0
    for c1, c2, kind, d, at, radius in road.elements:
        for frac in (0.3, 0.7):
            c = c1 + frac * (c2 - c1)
            o = offsets[k % len(offsets)]
            k += 1
            p, az, kind, rad = road.point_at(c, o)
            out.append((p[0], p[1], c, o, kind, rad))
    return out


def moved_points(road):
    """The road's points with the middle inner point moved 0.05 m sideways."""
    points = [list(p) for p in road.points]
    i = len(points) // 2
    c = points[i][0]
    _, az, _, _ = road.point_at(c)
    n = right_normal(az)
    points[i][2] += 0.05 * n[0]
    points[i][3] += 0.05 * n[1]
    return points


def write_roads(folder):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "roads.txt"), "w") as f:
        for road in lay_out_roads():
            for name, points in ((road.name, road.points), (road.name + "-MOVED", moved_points(road))):
                f.write("road %s\n" % name)
                for c, kind, x, y, radius, number in points:
                    f.write("point %.3f %d %r %r %r %d\n" % (c, kind, float(y), float(x), float(radius), number))
                if name == road.name:
                    for x, y, *_ in locate_queries(road):
                        f.write("locate %r %r\n" % (float(x), float(y)))
                f.write("end\n")


# ------------------------------------------------------------ recomputation

class StoredRoad:
    """A road as its stored principal points give it: each element evaluated
    from the definition between its stored end points."""

    def __init__(self, points, xy=clothoid_xy):
        self.points = points  # chainage, kind, northing, easting, signed radius
        self.xy = xy

    def element(self, c):
        cs = [p[0] for p in self.points]
        start, end = min(cs), max(cs)
        if c < start or c > end:
            return None
        if c == end:
            after = next(p for p in self.points if p[0] == end)
            before = max((p for p in self.points if p is not after), key=lambda p: p[0])
        else:
            before = max((p for p in self.points if p[0] <= c), key=lambda p: p[0])
            after = min((p for p in self.points if p[0] > c), key=lambda p: p[0])
        return before, after

    def evaluate(self, c, offset=0.0):
        found = self.element(c)
        if found is None:
            return None
        (c1, kind, x1, y1, r1), (c2, _, x2, y2, r2) = found
        d = 1 if r1 > 0 else -1
        p1, p2 = np.array([x1, y1]), np.array([x2, y2])
        length = c2 - c1
        s = c - c1
        if kind == 0:
            az = azimuth(p1, p2)
            p = p1 + s * direction(az)
        elif kind == 1:
            r = abs(r1)
            half = length / (2.0 * r)
            az0 = azimuth(p1, p2) - d * half
            p = p1 + 2.0 * r * math.sin(s / (2.0 * r)) * direction(az0 + d * s / (2.0 * r))
            az = norm_azimuth(az0 + d * s / r)
        elif kind == 2:
            # The Fresnel clothoid laid from the start, then turned along its
            # chord onto the stored end points and held at its end of the
            # larger radius (where the clothoid's origin lies beyond).
            t = Transition(p1, 0.0, length, abs(r1), abs(r2), d, self.xy)
            q1, _ = t.at(0.0)
            q2, _ = t.at(length)
            turn = azimuth(p1, p2) - azimuth(q1, q2)
            q, qaz = t.at(s)
            rot = np.array([[math.cos(turn), -math.sin(turn)], [math.sin(turn), math.cos(turn)]])
            if abs(r1) > abs(r2):
                p = p1 + rot @ (q - q1)
            else:
                p = p2 + rot @ (q - q2)
            az = norm_azimuth(qaz + turn)
        else:
            return None
        return p + offset * right_normal(az), az, kind, found

    def check(self):
        """The road check as defined: the largest azimuth break at a point
        and the largest difference of chainage length and geometric length."""
        brk, disc = 0.0, 0.0
        for v, *_ in self.points:
            end_az = start_az = None
            ending = self.evaluate_at(v, v - 0.0001)
            if ending is not None:
                end_az = ending[1]
                (c1, kind, x1, y1, r1), (c2, _, x2, y2, r2) = ending[3]
                chord = math.hypot(x2 - x1, y2 - y1)
                length = c2 - c1
                if kind == 0:
                    disc = max(disc, abs(chord - length))
                elif kind == 1:
                    if chord / (2.0 * abs(r1)) <= 1.0:
                        disc = max(disc, abs(2.0 * abs(r1) * math.asin(chord / (2.0 * abs(r1))) - length))
                elif kind == 2:
                    disc = max(disc, abs(length - spiral_length_from_chord(chord, abs(r1), abs(r2), self.xy)))
                else:
                    disc = max(disc, 9999.999)
            starting = self.evaluate_at(v, v + 0.0001)
            if starting is not None:
                start_az = starting[1]
            if end_az is not None and start_az is not None:
                dd = abs(end_az - start_az)
                brk = max(brk, 2.0 * math.pi - dd if dd > math.pi else dd)
        return brk, disc

    def evaluate_at(self, c, inside):
        found = self.element(inside)
        if found is None:
            return None
        saved = self.points
        self.points = [found[0], found[1]]
        try:
            return self.evaluate(c)
        finally:
            self.points = saved


def spiral_length_from_chord(chord, r1, r2, xy):
    """The clothoid length whose end points lie `chord` apart, solved by
    bisection (the check refines it by steps)."""
    def chord_of(length):
        t = Transition((0.0, 0.0), 0.0, length, r1, r2, 1, xy)
        return float(np.linalg.norm(t.at(length)[0] - t.at(0.0)[0]))
    lo, hi = chord * 0.999, chord * 1.2
    for _ in range(200):
        mid = 0.5 * (lo + hi)
        if chord_of(mid) < chord:
            lo = mid
        else:
            hi = mid
    return 0.5 * (lo + hi)


def angle_gap(a, b):
    d = abs(a - b) % (2.0 * math.pi)
    return min(d, 2.0 * math.pi - d)


def read_roads(folder):
    roads, current = {}, None
    for line in open(os.path.join(folder, "roads.txt")):
        w = line.split()
        if w[0] == "road":
            current = roads.setdefault(w[1], {"points": [], "locate": []})
        elif w[0] == "point":
            current["points"].append((float(w[1]), int(w[2]), float(w[4]), float(w[3]), float(w[5])))
    return roads


def compare(folder, shift=None):
    """The failures of results.txt against the recomputation; `shift` moves
    one kind of value by ten times its tolerance first."""
    roads = read_roads(folder)
    designed = {r.name: r for r in lay_out_roads()}
    failures, counts = [], {}
    road = None
    for line in open(os.path.join(folder, "results.txt")):
        w = line.split()
        tag = w[0]
        counts[tag] = counts.get(tag, 0) + 1
        if tag == "road":
            road = StoredRoad(roads[w[1]]["points"])
            name = w[1]
        elif tag == "at":
            c, o, x, y, az = map(float, w[1:6])
            if shift == "point":
                x += 10 * POINT_TOL
            if shift == "azimuth":
                az += 10 * AZIMUTH_TOL
            want = road.evaluate(c, o)
            if want is None:
                failures.append("%s at %s: outside the road" % (name, c))
                continue
            gap = math.hypot(x - want[0][0], y - want[0][1])
            if gap > POINT_TOL:
                failures.append("%s at %.3f offset %g: point %.6f m off" % (name, c, o, gap))
            if angle_gap(az, want[1]) > AZIMUTH_TOL:
                failures.append("%s at %.3f: azimuth %.3g rad off" % (name, c, angle_gap(az, want[1])))
        elif tag == "locate":
            x, y = float(w[1]), float(w[2])
            result = int(w[3])
            c, o, az = float(w[4]), float(w[5]), float(w[6])
            radius = None if w[7] == "unset" else float(w[7])
            if shift == "locate":
                c += 10 * LOCATE_TOL
            query = next((q for q in locate_queries(designed[name])
                          if abs(q[0] - x) < 1e-9 and abs(q[1] - y) < 1e-9), None)
            if query is None or result != 0:
                failures.append("%s locate %r %r: result %d" % (name, x, y, result))
                continue
            _, _, qc, qo, kind, qr = query
            if abs(c - qc) > LOCATE_TOL or abs(o - qo) > LOCATE_TOL:
                failures.append("%s locate at %.3f/%g: %.4f/%.4f" % (name, qc, qo, c, o))
            want = road.evaluate(qc)
            if angle_gap(az, want[1]) > AZIMUTH_TOL * 20:
                failures.append("%s locate at %.3f: azimuth %.3g off" % (name, qc, angle_gap(az, want[1])))
            if kind == 1:
                qr = abs(qr)  # a curve's radius carries no sign
            if (qr is None) != (radius is None) or (qr is not None and abs(radius - qr) > 1e-3 * abs(qr) + 0.01):
                failures.append("%s locate at %.3f: radius %s, want %s" % (name, qc, radius, qr))
        elif tag == "check":
            brk, disc = float(w[1]), float(w[2])
            if shift == "check":
                disc += 10 * CHECK_LENGTH_TOL
            # The check as defined, on the clothoid of the series.
            want_brk, want_disc = StoredRoad(road.points, series_xy).check()
            if abs(brk - want_brk) > CHECK_ANGLE_TOL or abs(disc - want_disc) > CHECK_LENGTH_TOL:
                failures.append("%s check: %.8f rad %.6f m, want %.8f rad %.6f m"
                                % (name, brk, disc, want_brk, want_disc))
    return failures, counts


# ---------------------------------------------------------------- IP roads
# The entry's clothoid is the series, which stops at terms of 0.0001: as the
# road's points, within 2e-4 m of the Fresnel clothoid.
IP_POINT_TOL = POINT_TOL
IP_CHAINAGE_TOL = 5e-4 + 1e-4  # the names hold millimetres
IP_VIEW_TOL = 1e-3
IP_ANGLE_TOL = 1e-6


def ip_cases():
    """(name, start, IP, chainage, deflection, signed radius, spiral, end
    distance): the cases of the entry's table and twenty random ones."""
    cases = [("t100", 0.0, 100.0, 0.5, 100.0, 0.0), ("t200", 0.0, 200.0, 0.5, 200.0, 50.0),
             ("t500", 0.3, 500.0, 0.3, 500.0, 100.0), ("tneg", 1.2, 300.0, 0.5, -200.0, 50.0)]
    rng = np.random.default_rng(175)
    while len(cases) < 24:
        r = float(rng.uniform(50.0, 2000.0))
        a = float(rng.uniform(0.05, 2.5))
        ls = float(rng.uniform(0.0, 150.0))
        if r * a <= ls + 1.0:
            continue  # no circular arc left between the spirals
        turn = 1.0 if rng.uniform() < 0.5 else -1.0
        cases.append(("r%02d" % len(cases), float(rng.uniform(0.0, 2 * math.pi)), float(rng.uniform(400, 3000)),
                      round(a, 6), round(turn * r, 3), round(ls, 3)))
    out = []
    for name, a0, dist, a, r, ls in cases:
        t = textbook_tangent(abs(r), a, ls)
        p0 = np.array([5000.0, 1000.0])
        ip = p0 + (dist + t) * direction(a0)
        c2 = round(dist + t, 3)
        aout = a0 + (1.0 if r > 0 else -1.0) * a
        end = ip + (t + 200.0) * direction(aout)
        c3 = round(c2 - t + abs(r) * a + ls + 200.0, 3)
        out.append((name, p0, c2, ip, a, r, ls, c3, end))
    return out


def textbook_tangent(r, a, ls):
    if ls == 0.0:
        return r * math.tan(a / 2.0)
    u, v = clothoid_xy(ls, r * ls)
    th = ls / (2.0 * r)
    p = v - r * (1.0 - math.cos(th))
    k = u - r * math.sin(th)
    return (r + p) * math.tan(a / 2.0) + k


def write_ips(folder):
    with open(os.path.join(folder, "ips.txt"), "w") as f:
        for name, p0, c2, ip, a, r, ls, c3, end in ip_cases():
            f.write("ip %s %.6f %.6f %.3f %.6f %.6f %.9f %.3f %.3f %.3f %.6f %.6f\n"
                    % (name, p0[0], p0[1], c2, ip[0], ip[1], a, r, ls, c3, end[0], end[1]))


def ip_expected(case):
    """The stored points the textbook gives (chainage, kind, point, radius,
    number, tolerance) and IP 2 as the view should show it."""
    name, p0, c2, ip, a, r, ls, c3, end = case
    s = 1.0 if r > 0 else -1.0
    rho = abs(r)
    t = textbook_tangent(rho, a, ls)
    ain = azimuth(p0, ip)
    aout = ain + s * a
    ts = ip - t * direction(ain)
    st = ip + t * direction(aout)
    pts = [(0.0, 0, p0, INF_RADIUS, 1, IP_POINT_TOL)]
    if ls > 0.0:
        u, v = clothoid_xy(ls, rho * ls)
        sc = ts + u * direction(ain) + s * v * right_normal(ain)
        cs = st - u * direction(aout) + s * v * right_normal(aout)
        # The entry turns the tangent by Ls/(6 rho) for the chords, not by
        # their exact angle: SC and CS move by the chord times the gap.
        gap = math.hypot(u, v) * abs(ls / (6.0 * rho) - math.atan2(v, u))
        pts += [(c2 - t, 2, ts, s * INF_RADIUS, 2, IP_POINT_TOL),
                (c2 - t + ls, 1, sc, s * rho, 2, gap + IP_POINT_TOL),
                (c2 - t + rho * a, 2, cs, s * rho, 2, gap + IP_POINT_TOL),
                (c2 - t + rho * a + ls, 0, st, INF_RADIUS, 2, IP_POINT_TOL)]
    else:
        pts += [(c2 - t, 1, ts, s * rho, 2, IP_POINT_TOL), (c2 - t + rho * a, 0, st, INF_RADIUS, 2, IP_POINT_TOL)]
    pts.append((c3, 3, end, 1.0, 3, IP_POINT_TOL))
    # The view reads its tangents on the straights, which the entry lays
    # through the IPs: the IP within 1 mm and the deflection within 1e-6 rad
    # whatever the spirals' chords.
    return pts, (c2, ip, a, r, ls, IP_VIEW_TOL, IP_ANGLE_TOL)


def compare_ips(folder, shift=None):
    cases = {c[0]: c for c in ip_cases()}
    failures, n_points, n_views = [], 0, 0
    stored, name = [], None
    for line in open(os.path.join(folder, "ip_results.txt")):
        w = line.split()
        if w[0] == "ipcase":
            name, stored = w[1], []
        elif w[0] == "stored":
            stored.append((float(w[1]), int(w[2]), np.array([float(w[3]), float(w[4])]), float(w[5]), int(w[6])))
        elif w[0] == "view":
            want_pts, (c2, ip, a, r, ls, view_tol, angle_tol) = ip_expected(cases[name])
            if shift == "ip_point" and len(stored) > 1:
                stored[1] = (stored[1][0], stored[1][1], stored[1][2] + 10 * IP_POINT_TOL, stored[1][3], stored[1][4])
            if len(stored) != len(want_pts):
                failures.append("%s: %d points stored, want %d" % (name, len(stored), len(want_pts)))
                continue
            for got, want in zip(stored, want_pts):
                n_points += 1
                wc, wk, wp, wr, wn, tol = want
                gc, gk, gp, gr, gn = got
                gap = float(np.linalg.norm(gp - wp))
                if abs(gc - wc) > IP_CHAINAGE_TOL or gk != wk or gn != wn or gap > tol or abs(gr - wr) > 1e-6:
                    failures.append("%s: point %.3f/%d/%d %.6f m off, radius %r; want %.4f/%d/%d %r (tol %.6f)"
                                    % (name, gc, gk, gn, gap, gr, wc, wk, wn, wr, tol))
            vc, vn, ve, va, vr, vls = map(float, w[1:7])
            if shift == "ip_view":
                vn += 10 * view_tol
            n_views += 1
            gap = math.hypot(vn - ip[0], ve - ip[1])
            if gap > view_tol or abs(va - a) > angle_tol or abs(vr - abs(r) * (1 if r > 0 else -1)) > 1e-6 \
                    or abs(vls - ls) > IP_CHAINAGE_TOL * 2 or abs(vc - c2) > view_tol + IP_CHAINAGE_TOL:
                failures.append("%s view: %.4f (%.6f, %.6f) %.9f %r %r; want %.3f (%.6f, %.6f) %.9f (tol %.6f)"
                                % (name, vc, vn, ve, va, vr, vls, c2, ip[0], ip[1], a, view_tol))
    return failures, n_points, n_views


# ---------------------------------------------------------------- stake-out
STAKE_TOL = POINT_TOL
TURN_TOL = 1e-5
SECTION_TOL = LOCATE_TOL
ID_DIGITS = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"


def pack_id(chainage_mm, offset_mm):
    """The packed name: the chainage in millimetres in base 62 (no leading
    zeros), the offset's sign, the offset's millimetres in base 62; a single
    chainage digit without offset digits gets a "0"."""
    def digits(v):
        out = ""
        while v > 0:
            out = ID_DIGITS[v % 62] + out
            v //= 62
        return out
    text = (digits(chainage_mm) or "0") + ("-" if offset_mm < 0 else "+") + digits(abs(offset_mm))
    return text + "0" if len(text) == 2 else text


def unpack_id(text):
    sign = next(i for i, ch in enumerate(text) if ch in "+-")
    value = lambda t: sum(ID_DIGITS.index(ch) * 62 ** k for k, ch in enumerate(reversed(t)))
    return value(text[:sign]), value(text[sign + 1:]) * (-1 if text[sign] == "-" else 1)


def stake_cases():
    """The road SCS; the station on its first straight; staked chainages and
    offsets, each with a prism measured off the design point and the angles
    read (face setting, Hz, V); a station on the right-hand curve with
    cross-section prisms at known chainages and offsets."""
    road = lay_out_roads()[0]
    station = road.point_at(30.0)[0]
    stakes = []
    rng = np.random.default_rng(176)
    for c, o in ((60.0, 0.0), (100.0, 0.0), (125.5, 2.5), (170.0, -3.0), (200.0, 4.25), (252.0, 0.0),
                 (300.0, -1.5), (330.0, 6.0), (365.0, -2.0)):
        dc, do = float(rng.uniform(-0.8, 0.8)), float(rng.uniform(-0.6, 0.6))
        prism = road.point_at(c + dc, o + do)[0]
        face = int(rng.integers(0, 2))
        hz = float(rng.uniform(0.0, 2 * math.pi))
        v = float(rng.choice([1.45, 4.8]))
        stakes.append((c, o, c + dc, o + do, prism, face, hz, v))
    section_station = road.point_at(185.0)[0]
    sections = [(188.0, 4.0), (181.5, -6.0), (185.0, 10.0), (192.0, -2.5)]
    prisms = [(c, o, road.point_at(c, o)[0]) for c, o in sections]
    return road, station, stakes, section_station, prisms


def id_cases():
    rng = np.random.default_rng(1760)
    out = []
    for i in range(10000):
        c = int(rng.integers(0, 10000000)) if i % 2 else int(rng.integers(0, 4294967295))
        o = int(rng.integers(-14776335, 14776336)) // (1 if i % 3 else 1000)
        out.append((c, o))
    return out


def write_stake(folder):
    road, station, stakes, section_station, prisms = stake_cases()
    with open(os.path.join(folder, "stake.txt"), "w") as f:
        f.write("road %s\n" % road.name)
        f.write("station %r %r\n" % (float(station[0]), float(station[1])))
        for c, o, _, _, prism, face, hz, v in stakes:
            f.write("stake %.3f %.3f %r %r %d %r %r\n" % (c, o, float(prism[0]), float(prism[1]), face, hz, v))
        f.write("section %r %r\n" % (float(section_station[0]), float(section_station[1])))
        for _, _, p in prisms:
            f.write("prism %r %r\n" % (float(p[0]), float(p[1])))
        for c, o in id_cases():
            f.write("id %d %d\n" % (c, o))


def compare_stake(folder, shift=None):
    road, station, stakes, section_station, prisms = stake_cases()
    stored = StoredRoad([(p[0], p[1], p[2], p[3], p[4]) for p in road.points])
    failures, counts = [], {"stake": 0, "section": 0, "id": 0}
    ids = id_cases()
    k_stake = k_prism = k_id = 0
    for line in open(os.path.join(folder, "stake_results.txt")):
        w = line.split()
        if w[0] == "stake":
            c, o, _, _, prism, face, hz, v = stakes[k_stake]
            k_stake += 1
            counts["stake"] += 1
            dn, de, turn, along, across, lc, lo = map(float, w[1:8])
            if shift == "design":
                dn += 10 * STAKE_TOL
            if shift == "turn":
                turn += 10 * TURN_TOL
            design = stored.evaluate(c, o)[0]
            if math.hypot(dn - design[0], de - design[1]) > STAKE_TOL:
                failures.append("stake %.3f/%g: design point (%.5f, %.5f), want (%.5f, %.5f)"
                                % (c, o, dn, de, design[0], design[1]))
            a = azimuth(station, design)
            if face:
                a -= math.pi if v < math.pi else 0.0
            elif v > math.pi:
                a += math.pi
            want_turn = (a - hz + math.pi) % (2 * math.pi) - math.pi
            if angle_gap(turn, want_turn) > TURN_TOL:
                failures.append("stake %.3f: turn %.7f, want %.7f" % (c, turn, want_turn))
            sight = (prism - station) / np.linalg.norm(prism - station)
            d = design - prism
            want_along = float(d @ sight)
            want_across = float(d @ np.array([-sight[1], sight[0]]))
            if abs(along - want_along) > STAKE_TOL or abs(across - want_across) > STAKE_TOL:
                failures.append("stake %.3f: along %.5f across %.5f, want %.5f %.5f"
                                % (c, along, across, want_along, want_across))
            _, _, pc, po, *_ = stakes[k_stake - 1]
            if abs(lc - pc) > LOCATE_TOL or abs(lo - po) > LOCATE_TOL:
                failures.append("stake %.3f: target at %.4f/%.4f, want %.4f/%.4f" % (c, lc, lo, pc, po))
        elif w[0] == "section":
            sc, saz = float(w[1]), float(w[2])
            if abs(sc - 185.0) > LOCATE_TOL or angle_gap(saz, stored.evaluate(185.0)[1]) > AZIMUTH_TOL * 20:
                failures.append("section station at %.4f azimuth %.7f" % (sc, saz))
        elif w[0] == "prism":
            pc, po, _ = prisms[k_prism]
            k_prism += 1
            counts["section"] += 1
            o, dist = float(w[1]), float(w[2])
            if shift == "section":
                dist += 10 * SECTION_TOL
            _, _, kind, r = road.point_at(pc)
            # Along the road at the point's offset: the arc there.
            want = (pc - 185.0) * ((r - po) / r if r is not None else 1.0)
            if abs(o - po) > SECTION_TOL or abs(dist - want) > SECTION_TOL:
                failures.append("prism %.3f/%g: offset %.4f distance %.4f, want %.4f" % (pc, po, o, dist, want))
        elif w[0] == "id":
            c, o = ids[k_id]
            k_id += 1
            counts["id"] += 1
            text, uc, uo = w[1], int(w[2]), int(w[3])
            if shift == "id":
                uc -= 1
            if text != pack_id(c, o) or unpack_id(text) != (c, o) or (uc, uo) != (c, o):
                failures.append("id %d %d: %s unpacked %d %d, want %s" % (c, o, text, uc, uo, pack_id(c, o)))
    return failures, counts


def main():
    mode, folder = sys.argv[1], sys.argv[2]
    if mode == "roads":
        write_roads(folder)
        write_ips(folder)
        write_stake(folder)
        return 0
    failures, counts = compare(folder)
    for f in failures[:40]:
        print(f)
    print("%d points, %d located, %d checks compared, %d failures"
          % (counts.get("at", 0), counts.get("locate", 0), counts.get("check", 0), len(failures)))
    if counts.get("at", 0) < 600 or counts.get("locate", 0) < 20 or counts.get("check", 0) != 6:
        print("results.txt holds fewer values than the roads ask for")
        return 1
    # The comparison must catch a value moved by ten times its tolerance.
    for shift in ("point", "azimuth", "locate", "check"):
        moved, _ = compare(folder, shift)
        if not moved:
            print("a %s moved by ten times its tolerance went unnoticed" % shift)
            return 1
    ip_failures, n_points, n_views = compare_ips(folder)
    for f in ip_failures[:40]:
        print(f)
    print("%d IP roads: %d principal points, %d views compared, %d failures"
          % (len(ip_cases()), n_points, n_views, len(ip_failures)))
    if n_views != len(ip_cases()):
        print("ip_results.txt holds fewer IP roads than ips.txt")
        return 1
    for shift in ("ip_point", "ip_view"):
        moved, _, _ = compare_ips(folder, shift)
        if not moved:
            print("a %s moved by ten times its tolerance went unnoticed" % shift)
            return 1
    stake_failures, stake_counts = compare_stake(folder)
    for f in stake_failures[:40]:
        print(f)
    print("%d staked points, %d cross-section points, %d ids compared, %d failures"
          % (stake_counts["stake"], stake_counts["section"], stake_counts["id"], len(stake_failures)))
    if stake_counts["stake"] != len(stake_cases()[2]) or stake_counts["section"] != len(stake_cases()[4]) \
            or stake_counts["id"] != 10000:
        print("stake_results.txt holds fewer values than stake.txt asks for")
        return 1
    for shift in ("design", "turn", "section", "id"):
        moved, _ = compare_stake(folder, shift)
        if not moved:
            print("a %s moved by ten times its tolerance went unnoticed" % shift)
            return 1
    return 1 if failures or ip_failures or stake_failures else 0


if __name__ == "__main__":
    sys.exit(main())
