#!/usr/bin/env python3
"""Independent check of the reference line and arc values (RefLineSweepTest).

Each row: a kind, its inputs, "|", the program's results ("none" without
value). The values are worked here from textbook geometry, not from the
program's formulas:

line     base points, station, rotation, along and offset shift, height
         shift, height rule, a point, a wanted along, offset and height
         difference | along, offset, height difference, grade, target E, N,
         H, bearing from the station to the target.
         The line starts at base point 1 moved along and across the base
         line by the shifts and runs in the base line's bearing plus the
         rotation (clockwise); along is the projection on it (shapely),
         offset the distance to it (shapely), positive to the right. A line
         of no length runs north (bearing atan2(0, 0)).
arc      centre, start, signed radius, a point | arc length, radial offset,
         height difference, bearing from the centre: polar coordinates about
         the centre, the angle turned clockwise from the start times the
         radius, the radius minus the distance.
arcstake centre, start, station, radius, arc length, radial offset | target
         E, N, bearing: the polar point at the start's bearing plus
         length / radius. The program divides by radius + 1e-8 (a guard of
         a zero radius), so the target may lie |r s| 1e-8 / R^2 off.
stake    station, target, the faces of the orientation (status 121) and now
         (status 122), Hz, horizontal distance, zenith | bearing, angle to
         turn, distance to go, distance and height of the target: a reading
         in the face other than the orientation's is half a turn off.
chord    start, end, signed radius | centre: right of the chord for a
         positive radius; a radius within 0.00001 below half the chord is
         the half circle.
three    three points | code, centre, turns clockwise: the circumcentre
         (exact rational arithmetic).
inter    point and direction (from east, counter-clockwise) of two lines |
         code, intersection, signed distances along each (shapely).

A case the textbook cannot solve (a value missing, a line not defined,
collinear or coincident points, a chord longer than the diameter, parallel
lines, a point at the centre, a vertical sight) must have given no value or
the code, never a number. Numbers agree to 1e-9 m and 1e-9 rad.
"""
import math
import sys
from fractions import Fraction

import numpy as np
from shapely.geometry import LineString, Point

TOL = 1e-9
FAR = 1e5


def val(t):
    return None if t == "none" else float(t)


def has(*vs):
    return all(v is not None for v in vs)


def bearing(de, dn):
    return math.atan2(de, dn) % (2 * math.pi)


def reduce_pi(a):
    a = math.fmod(a, 2 * math.pi)
    if a > math.pi:
        a -= 2 * math.pi
    elif a <= -math.pi:
        a += 2 * math.pi
    return a


class Checker:
    def __init__(self):
        self.failures = []
        self.compared = 0
        self.unsolvable = 0

    def fail(self, row, what):
        if len(self.failures) < 40:
            self.failures.append("%s: %s" % (what, row))
        else:
            self.failures.append(what)

    def expect(self, row, name, got, want, tol=TOL, angle=False):
        if want is None:
            self.unsolvable += 1
            if got is not None:
                self.fail(row, "%s: %r where there is no value" % (name, got))
            return
        if got is None:
            self.fail(row, "%s: no value, expected %r" % (name, want))
            return
        d = reduce_pi(got - want) if angle else got - want
        self.compared += 1
        if abs(d) > tol:
            self.fail(row, "%s: %r, expected %r (off %.3g)" % (name, got, want, d))

    # ------------------------------------------------------------------
    def line(self, row, i, r):
        e1, n1, h1, e2, n2, h2, se, sn, rot, ash, osh, hs, mode, pe, pn, ph, wa, wo, wh = i
        along, offset, hd, grade, te, tn, th, tb = r
        mode = int(mode)
        defined = has(e1, n1, e2, n2, rot, ash, osh)
        length = math.hypot(e2 - e1, n2 - n1) if has(e1, n1, e2, n2) else None
        want_grade = None
        if defined and has(h1, h2) and length > 0:
            want_grade = (h2 - h1) / length
        w = {k: None for k in ("along", "offset", "hd", "te", "tn", "th", "tb")}
        if defined:
            az = math.atan2(e2 - e1, n2 - n1)
            u = np.array([math.sin(az + rot), math.cos(az + rot)])
            oe = e1 + ash * math.sin(az) + osh * math.cos(az)
            on = n1 + ash * math.cos(az) - osh * math.sin(az)
            origin = np.array([oe, on])
            line = LineString([tuple(origin - FAR * u), tuple(origin + FAR * u)])
            if has(pe, pn):
                p = Point(pe, pn)
                w["along"] = line.project(p) - FAR
                side = np.cross(u, np.array([pe, pn]) - origin)  # negative: right
                w["offset"] = math.copysign(line.distance(p), -side)
            if has(wa, wo):
                right = np.array([u[1], -u[0]])
                t = origin + wa * u + wo * right
                w["te"], w["tn"] = float(t[0]), float(t[1])
                w["tb"] = bearing(w["te"] - se, w["tn"] - sn)
            if has(hs):
                if mode == 0 and has(ph, h1):
                    w["hd"] = ph - h1 - hs
                elif mode == 1 and has(ph, h2):
                    w["hd"] = ph - h2 - hs
                elif mode == 2 and has(ph, h1, w["along"], want_grade):
                    w["hd"] = ph - (h1 + want_grade * w["along"]) - hs
                if mode == 0 and has(wh, h1):
                    w["th"] = h1 + hs + wh
                elif mode == 1 and has(wh, h2):
                    w["th"] = h2 + hs + wh
                elif mode == 2 and has(wh, h1, wa, want_grade):
                    w["th"] = h1 + want_grade * wa + hs + wh
        self.expect(row, "grade", grade, want_grade)
        self.expect(row, "along", along, w["along"])
        self.expect(row, "offset", offset, w["offset"])
        self.expect(row, "height difference", hd, w["hd"])
        self.expect(row, "target E", te, w["te"])
        self.expect(row, "target N", tn, w["tn"])
        self.expect(row, "target H", th, w["th"])
        self.expect(row, "stake bearing", tb, w["tb"], angle=True)

    def arc(self, row, i, r):
        ce, cn, ch, se, sn, radius, pe, pn, ph = i
        along, offset, hd, az = r
        w_along = w_offset = w_az = None
        if has(ce, cn, se, sn, radius, pe, pn):
            d = math.hypot(pe - ce, pn - cn)
            w_offset = radius - d
            if d > 0:
                w_az = bearing(pe - ce, pn - cn)
                turned = (w_az - bearing(se - ce, sn - cn)) % (2 * math.pi)
                w_along = turned * radius
        w_hd = ph - ch if has(ph, ch) else None
        self.expect(row, "arc length", along, w_along)
        self.expect(row, "radial offset", offset, w_offset)
        self.expect(row, "height difference", hd, w_hd)
        self.expect(row, "bearing from the centre", az, w_az, angle=True)

    def arcstake(self, row, i, r):
        ce, cn, se, sn, ste, stn, radius, length, off = i
        te, tn, tb = r
        w_te = w_tn = w_tb = None
        tol = TOL
        if has(ce, cn, se, sn, radius, length, off) and radius != 0:
            a = math.atan2(se - ce, sn - cn) + length / radius
            rr = radius - off
            w_te, w_tn = ce + rr * math.sin(a), cn + rr * math.cos(a)
            tol = TOL + abs(rr * length) * 1e-8 / radius ** 2
            w_tb = bearing(w_te - ste, w_tn - stn)
        self.expect(row, "arc target E", te, w_te, tol)
        self.expect(row, "arc target N", tn, w_tn, tol)
        if w_te is not None:
            dist = math.hypot(w_te - ste, w_tn - stn)
            self.expect(row, "arc stake bearing", tb, w_tb, TOL + tol / dist, angle=True)

    def stake(self, row, i, r):
        se, sn, sh, te, tn, th, f121, f122, hz, hd, zenith = i
        tb, angle, dist, to_target, height = r
        w_tb = bearing(te - se, tn - sn)
        reading = hz + (math.pi if int(f121) != int(f122) else 0.0)
        w_angle = reduce_pi(w_tb - reading)
        w_to = math.hypot(te - se, tn - sn)
        w_height = None
        if has(th, sh) and abs(math.sin(zenith)) > 1e-9:
            w_height = th - sh - w_to * math.cos(zenith) / math.sin(zenith)
        self.expect(row, "stake bearing", tb, w_tb, angle=True)
        self.expect(row, "angle to turn", angle, w_angle, angle=True)
        self.expect(row, "distance to go", dist, w_to - hd)
        self.expect(row, "distance to the target", to_target, w_to)
        self.expect(row, "height of the target", height, w_height)

    def chord(self, row, i, r):
        se, sn, pe, pn, radius = i
        ce, cn = r
        w_ce = w_cn = None
        tol = TOL
        c = math.hypot(pe - se, pn - sn)
        half = c / 2
        if c > 0 and radius != 0 and abs(radius) >= half - 0.00001:
            h = math.sqrt(max(radius * radius - half * half, 0.0))
            right = np.array([(pn - sn) / c, -(pe - se) / c])
            m = np.array([(se + pe) / 2, (sn + pn) / 2])
            centre = m + math.copysign(h, radius) * right
            w_ce, w_cn = float(centre[0]), float(centre[1])
            if abs(radius) < half + 1e-6:
                tol = 0.0002  # the half circle, to the dialog's tolerance
            else:
                ratio = c / (2 * abs(radius))
                tol = TOL + 5e-10 * ratio / math.sqrt(1 - ratio * ratio)
        self.expect(row, "chord centre E", ce, w_ce, tol)
        self.expect(row, "chord centre N", cn, w_cn, tol)

    def three(self, row, i, r):
        ae, an, be, bn, ce, cn = i
        code, xe, xn, cw = r
        pts = [np.array([ae, an]), np.array([be, bn]), np.array([ce, cn])]
        a, b, c = pts
        cross = (c[0] - a[0]) * (b[1] - c[1]) - (c[1] - a[1]) * (b[0] - c[0])
        scale = max(np.linalg.norm(b - a), np.linalg.norm(c - a), np.linalg.norm(b - c))
        coincident = any(np.array_equal(p, q) for p, q in ((a, b), (a, c), (b, c)))
        if coincident or abs(cross) <= 1e-12 * scale * scale:
            self.unsolvable += 1
            if int(code) != -2 or xe is not None:
                self.fail(row, "collinear or coincident points: code %s, centre %r" % (code, xe))
            return
        # The circumcentre in exact rational arithmetic, about the first
        # point: a solve in floating point is itself off by nanometres for
        # close points far from the origin.
        fa, fb, fc = [(Fraction(p[0]), Fraction(p[1])) for p in pts]
        bx, by = fb[0] - fa[0], fb[1] - fa[1]
        cx, cy = fc[0] - fa[0], fc[1] - fa[1]
        det = 2 * (bx * cy - by * cx)
        centre = (float(fa[0] + (cy * (bx * bx + by * by) - by * (cx * cx + cy * cy)) / det),
                  float(fa[1] + (bx * (cx * cx + cy * cy) - cx * (bx * bx + by * by)) / det))
        if int(code) != 0:
            self.fail(row, "code %s for a circle" % code)
            return
        self.expect(row, "circle centre E", xe, centre[0])
        self.expect(row, "circle centre N", xn, centre[1])
        if (cross < 0) != (int(cw) == 1):
            self.fail(row, "turns clockwise: %s, cross %r" % (cw, cross))
        self.compared += 1

    def inter(self, row, i, r):
        ae, an, da, be, bn, db = i
        code, xe, xn, sa, sb = r
        if not has(ae, an, be, bn):
            self.unsolvable += 1
            if int(code) != -1 or xe is not None:
                self.fail(row, "a point without plan position: code %s" % code)
            return
        ua = np.array([math.cos(da), math.sin(da)])
        ub = np.array([math.cos(db), math.sin(db)])
        if abs(math.sin(da - db)) < 1e-12:
            self.unsolvable += 1
            if int(code) != -2 or xe is not None:
                self.fail(row, "parallel lines: code %s" % code)
            return
        la = LineString([tuple(np.array([ae, an]) - FAR * ua), tuple(np.array([ae, an]) + FAR * ua)])
        lb = LineString([tuple(np.array([be, bn]) - FAR * ub), tuple(np.array([be, bn]) + FAR * ub)])
        x = la.intersection(lb)
        if x.geom_type != "Point" or int(code) != 0:
            self.fail(row, "code %s, shapely %s" % (code, x.geom_type))
            return
        # Lines meeting at a shallow angle: the crossing is only as sharp as
        # the angle.
        tol = TOL / max(abs(math.sin(da - db)), 1e-3)
        self.expect(row, "intersection E", xe, x.x, tol)
        self.expect(row, "intersection N", xn, x.y, tol)
        wa = (x.x - ae) * ua[0] + (x.y - an) * ua[1]
        wb = (x.x - be) * ub[0] + (x.y - bn) * ub[1]
        self.expect(row, "distance along A", sa, wa if wa != 0 else None, tol)
        self.expect(row, "distance along B", sb, wb if wb != 0 else None, tol)


def main(path):
    checker = Checker()
    kinds = {}
    with open(path) as f:
        for line in f:
            line = line.strip()
            if not line:
                continue
            head, _, tail = line.partition(" | ")
            fields = head.split()
            kind = fields[0]
            inputs = [val(t) for t in fields[1:]]
            results = [val(t) for t in tail.split()]
            kinds[kind] = kinds.get(kind, 0) + 1
            getattr(checker, kind)(line, inputs, results)
    for f in checker.failures[:60]:
        print(f)
    print("%s; %d values compared, %d without a textbook answer, %d failures" %
          (", ".join("%d %s" % (n, k) for k, n in sorted(kinds.items())), checker.compared, checker.unsolvable,
           len(checker.failures)))
    expected = {"line", "arc", "arcstake", "stake", "chord", "three", "inter"}
    if set(kinds) != expected:
        print("kinds missing: %s" % sorted(expected - set(kinds)))
        return 1
    return 1 if checker.failures or checker.compared == 0 else 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        print("usage: check_reference.py TABLE")
        sys.exit(2)
    sys.exit(main(sys.argv[1]))
