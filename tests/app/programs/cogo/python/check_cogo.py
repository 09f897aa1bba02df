#!/usr/bin/python3
"""Recomputes the coordinate-geometry cases the C++ sweep wrote, from
textbook formulas: shapely (1.8: intersection, project, interpolate only)
for lines, rays and projections, numpy closed forms for the circles and the
plane. Each line: task, inputs, "|", ok or fail, results ("none" = no
value). Numbers agree to 1e-6 m and 1e-9 rad; where the textbook finds no
solution the C++ must have failed and given no number; a tangent gives one
solution."""
import math
import sys

import numpy as np
from shapely.geometry import LineString, Point

TOL_M = 1e-6
TOL_RAD = 1e-9
# The instrument's rule for a ray touching a circle and for a plane that is
# too small to trust (|w| < 0.01, w = n_dominant^2 * |n|).
TANGENT_BAND = 1e-5
PLANE_LIMIT = 0.01
REACH = 1e4

failures = []


def fail(line, why):
    failures.append(f"{why}: {line.strip()}")


def num(text):
    return None if text == "none" else float(text)


def close(a, b, tol=TOL_M):
    if a is None or b is None:
        return a is None and b is None
    return abs(a - b) <= tol


def angle_close(a, b):
    if a is None or b is None:
        return a is None and b is None
    d = (a - b + math.pi) % (2 * math.pi) - math.pi
    return abs(d) <= TOL_RAD


def direction(bearing):
    """Unit vector (east, north) of a bearing from north towards east."""
    return np.array([math.sin(bearing), math.cos(bearing)])


def right_of(u):
    return np.array([u[1], -u[0]])


def ray(p, u):
    return LineString([tuple(p), tuple(p + REACH * u)])


def line(p, u):
    return LineString([tuple(p - REACH * u), tuple(p + REACH * u)])


def points_of(geometry):
    if geometry.is_empty:
        return []
    if geometry.geom_type == "Point":
        return [np.array([geometry.x, geometry.y])]
    if geometry.geom_type == "MultiPoint":
        return [np.array([g.x, g.y]) for g in geometry.geoms]
    return None  # overlapping: no single crossing


def expect_points(line_text, got, want):
    """got: list of (e, n) or None pairs from the C++; want: list of numpy
    points (the textbook's solutions, in order)."""
    got = [g for g in got if g[0] is not None]
    if len(got) != len(want):
        fail(line_text, f"{len(want)} solutions expected, {len(got)} given")
        return
    for g, w in zip(got, want):
        if not (close(g[0], w[0]) and close(g[1], w[1])):
            fail(line_text, f"point {g} differs from {tuple(w)}")


def check_inv(v, ok, r, text):
    e1, n1, h1, e2, n2, h2 = v
    de, dn = e2 - e1, n2 - n1
    hd = math.hypot(de, dn)
    bearing = math.atan2(de, dn) % (2 * math.pi) if (abs(de) > 0.003 or abs(dn) > 0.003) else 0.0
    dh = sd = grade = None
    if h1 is not None and h2 is not None:
        dh = h2 - h1
        sd = math.sqrt(hd * hd + dh * dh)
        grade = dh / hd if hd >= 0.003 else None
    if not ok:
        fail(text, "inverse refused")
    if not (angle_close(r[0], bearing) and close(r[1], hd) and close(r[2], dh) and close(r[3], sd)
            and close(r[4], grade, 1e-9)):
        fail(text, f"inverse {r} differs from {(bearing, hd, dh, sd, grade)}")


def check_tra(v, ok, r, text):
    e, n, b, d, o = v
    u = direction(b)
    p = np.array([e, n])
    along = ray(p, u).interpolate(d)
    want = np.array([along.x, along.y]) + o * right_of(u)
    if not ok:
        fail(text, "traverse refused")
    expect_points(text, [(r[0], r[1])], [want])


def check_bb(v, ok, r, text):
    p1, b1, p2, b2 = np.array(v[0:2]), v[2], np.array(v[3:5]), v[5]
    u1, u2 = direction(b1), direction(b2)
    # Parallel (or one line): no single crossing.
    crossing = None
    if abs(u1[0] * u2[1] - u1[1] * u2[0]) > 1e-9:
        crossing = points_of(ray(p1, u1).intersection(ray(p2, u2)))
    if not crossing:
        if ok:
            fail(text, "bearing-bearing solved where the rays do not meet")
        return
    if not ok:
        fail(text, "bearing-bearing refused where the rays meet")
        return
    expect_points(text, [(r[0], r[1])], crossing[:1])


def check_bd(v, ok, r, text):
    p, b, c, radius = np.array(v[0:2]), v[2], np.array(v[3:5]), v[5]
    u = direction(b)
    want = []
    if radius > 0:
        # The ray's foot from the centre; s = signed distance / radius.
        t_foot = float(np.dot(c - p, u))
        foot = p + t_foot * u
        dist = float(np.linalg.norm(c - foot))
        s = dist / radius
        if abs(s - 1.0) < TANGENT_BAND:
            # Touching: the circle's point towards the ray.
            touch = c + radius * (foot - c) / dist if dist > 0 else foot
            if np.dot(touch - p, u) >= 0:
                want = [touch]
        elif s < 1.0:
            half = math.sqrt(radius * radius - dist * dist)
            for t in (t_foot - half, t_foot + half):
                if t >= 0:
                    want.append(p + t * u)
    if not want:
        if ok:
            fail(text, "bearing-distance solved without a crossing ahead")
        return
    if not ok:
        fail(text, "bearing-distance refused")
        return
    expect_points(text, [(r[0], r[1]), (r[2], r[3])], want)


def check_dd(v, ok, r, text):
    p1, r1, p2, r2 = np.array(v[0:2]), v[2], np.array(v[3:5]), v[5]
    d = float(np.linalg.norm(p2 - p1))
    want = []
    if d > 0 and r1 > 0 and d <= r1 + r2 and d >= abs(r1 - r2):
        u = (p2 - p1) / d
        left = np.array([-u[1], u[0]])
        a = (r1 * r1 - r2 * r2 + d * d) / (2 * d)
        h = math.sqrt(max(r1 * r1 - a * a, 0.0))
        want = [p1 + a * u + h * left]
        if h > 0:
            want.append(p1 + a * u - h * left)
    if not want:
        if ok:
            fail(text, "distance-distance solved without a crossing")
        return
    if not ok:
        fail(text, "distance-distance refused")
        return
    expect_points(text, [(r[0], r[1]), (r[2], r[3])], want)


def check_fp(v, ok, r, text):
    q = [np.array(v[i:i + 2]) for i in range(0, 8, 2)]
    want = None
    if not (np.array_equal(q[0], q[1]) or np.array_equal(q[2], q[3])):
        u1 = (q[1] - q[0]) / np.linalg.norm(q[1] - q[0])
        u2 = (q[3] - q[2]) / np.linalg.norm(q[3] - q[2])
        if abs(u1[0] * u2[1] - u1[1] * u2[0]) > 1e-9:
            crossing = points_of(line(q[0], u1).intersection(line(q[2], u2)))
            want = crossing[0] if crossing else None
    if want is None:
        if ok:
            fail(text, "four points solved without a crossing")
        return
    if not ok:
        fail(text, "four points refused")
        return
    expect_points(text, [(r[0], r[1])], [want])


def check_do(v, ok, r, text):
    p1, p2, x = np.array(v[0:2]), np.array(v[2:4]), np.array(v[4:6])
    length = float(np.linalg.norm(p2 - p1))
    if length == 0:
        if ok:
            fail(text, "distance-offset solved on a line of one point")
        return
    u = (p2 - p1) / length
    base = line(p1, u)
    along = base.project(Point(tuple(x))) - REACH
    foot = base.interpolate(along + REACH)
    foot = np.array([foot.x, foot.y])
    offset = float(np.dot(x - foot, right_of(u)))
    if not ok:
        fail(text, "distance-offset refused")
        return
    expect_points(text, [(r[0], r[1])], [foot])
    if not (close(r[2], along) and close(r[3], offset)):
        fail(text, f"along, offset {r[2:4]} differ from {(along, offset)}")


def check_spdo(v, ok, r, text):
    p1, p2, along, offset = np.array(v[0:2]), np.array(v[2:4]), v[4], v[5]
    length = float(np.linalg.norm(p2 - p1))
    if length == 0:
        if ok:
            fail(text, "point by distance-offset solved on a line of one point")
        return
    u = (p2 - p1) / length
    foot = line(p1, u).interpolate(along + REACH)
    foot = np.array([foot.x, foot.y])
    if not ok:
        fail(text, "point by distance-offset refused")
        return
    expect_points(text, [(r[0], r[1]), (r[2], r[3])], [foot + offset * right_of(u), foot])


def check_ext(v, ok, r, text):
    p1, p2, start, length = np.array(v[0:2]), np.array(v[2:4]), v[4:6], v[6]
    d = float(np.linalg.norm(p2 - p1))
    if d == 0 or start[0] is None:
        if ok:
            fail(text, "extension solved without a line or a start")
        return
    u = (p2 - p1) / d
    want = line(np.array(start), u).interpolate(length + REACH)
    if not ok:
        fail(text, "extension refused")
        return
    expect_points(text, [(r[0], r[1])], [np.array([want.x, want.y])])


def check_plane(v, ok, r, text):
    q = [np.array(v[i:i + 3]) for i in range(0, 12, 3)]
    if any(x is None for p in q for x in p):
        if ok:
            fail(text, "plane solved with a coordinate missing")
        return
    u, w = q[1] - q[0], q[2] - q[0]
    n = np.cross(w, u)
    size = float(np.linalg.norm(n))
    if float(np.max(np.abs(n))) ** 2 * size < PLANE_LIMIT:
        if ok:
            fail(text, "plane solved on points that span none")
        return
    k = n / size
    foot = q[3] - float(np.dot(q[3] - q[0], k)) * k
    distance = abs(float(np.dot(q[3] - q[0], k)))
    if not ok:
        fail(text, "plane refused")
        return
    if not (close(r[0], foot[0]) and close(r[1], foot[1]) and close(r[2], foot[2]) and close(r[3], distance)):
        fail(text, f"plane {r} differs from {tuple(foot)}, {distance}")


CHECKS = {"inv": check_inv, "tra": check_tra, "bb": check_bb, "bd": check_bd, "dd": check_dd,
          "fp": check_fp, "do": check_do, "spdo": check_spdo, "ext": check_ext, "plane": check_plane}


def main(path):
    counts = {}
    refusals = 0
    with open(path) as cases:
        for text in cases:
            head, _, tail = text.partition("|")
            words = head.split()
            task = words[0]
            values = [num(w) for w in words[1:]]
            results = tail.split()
            ok = results[0] == "ok"
            refusals += 0 if ok else 1
            out = [num(w) for w in results[1:]]
            if not ok and any(x is not None for x in out) and task != "inv":
                fail(text, "a refused task gave a number")
            CHECKS[task](values, ok, out, text)
            counts[task] = counts.get(task, 0) + 1
    if len(counts) != len(CHECKS):
        failures.append(f"tasks missing from the sweep: {set(CHECKS) - set(counts)}")
    for f in failures[:40]:
        print(f)
    print(f"{sum(counts.values())} cases ({refusals} refused), {len(failures)} disagreements")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
