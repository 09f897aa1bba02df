#!/usr/bin/env python3
"""Independent check of the arc stake-out series (RefArcStakeSeriesSweep).

Each row: arc method, centre E N, start E N, end E N, station E N, radius R,
kind (0 arc length, 1 chord, 2 angle), increment, distribution (0 END,
1 START, 2 EQUAL, 3 STARTEND), radial offset, "|", then the program's
verdict (1 accepted, 0 refused) and, when accepted: n, r, T, the positions
stepped forward, ";", the positions stepped back, ";", the target E N of
each forward position.

Worked here from the textbook, not from the program's formulas:
- the figure's angle A: a full turn for the circles (methods 2 and 3),
  otherwise the bearing of the end minus that of the start about the
  centre, clockwise, in [0, 2 pi);
- the step angle: L / R, the chord's angle 2 asin(c / 2R), or the angle;
  the step length s: L, or the step angle times R; T = A R;
- refused: no increment, not positive, s beyond T, a chord beyond the
  diameter;
- n whole steps and the remainder angle r; a remainder within 1 mm of a
  step is one more step;
- the k-th position (k = 0, 1, ...): first + k d, with first s (END),
  rR + s (START), rR / n + s (EQUAL), rR / 2 + s (STARTEND) and d = s, or
  s + rR / n for EQUAL; a position beyond T or within 1 mm of it is T and
  ends the series; back from T the same positions in reverse;
- the target of position p: the polar point about the centre at the
  start's bearing plus p / R, at the distance R minus the offset. The
  program divides by R + 1e-8 (its guard against a zero radius), so the
  target may lie |p (R - o)| 1e-8 / R^2 off; that much is allowed.
Numbers agree to 1e-9 m.
"""
import math
import sys

import numpy as np

TOL = 1e-9
MM = 0.001


def value(text):
    return None if text == "none" else float(text)


def figure_angle(method, c, s, e):
    if method in (2, 3):
        return 2 * math.pi
    bs = np.arctan2(s[0] - c[0], s[1] - c[1]) % (2 * np.pi)
    be = np.arctan2(e[0] - c[0], e[1] - c[1]) % (2 * np.pi)
    return float((be - bs) % (2 * np.pi))


def step_angle(kind, inc, radius):
    if kind == 0:
        return inc / radius
    if kind == 1:
        return 2 * math.asin(inc / (2 * radius)) if 0 < inc <= 2 * radius else None
    return inc


def check_row(number, line):
    left, right = line.split("|")
    ins = [value(t) for t in left.split()]
    method, ce, cn, se, sn, ee, en, _ste, _stn, radius, kind, inc, mode, off = ins
    kind, mode, method = int(kind), int(mode), int(method)
    parts = right.split(";")
    head = parts[0].split()
    accepted = head[0] == "1"
    where = f"row {number}"
    area = figure_angle(method, (ce, cn), (se, sn), (ee, en))
    total = area * radius
    theta = None if inc is None else step_angle(kind, inc, radius)
    ok = theta is not None and inc > 0 and theta > 0
    s = None
    if ok:
        s = inc if kind == 0 else theta * radius
        ok = s <= total
        if abs(s - total) <= 1e-9 * max(1.0, total):
            ok = accepted  # on the boundary either verdict is sound
    if ok != accepted:
        return [f"{where}: accepted {accepted}, textbook {ok} (increment {inc}, T {total})"]
    if not accepted:
        return [] if len(head) == 1 else [f"{where}: a refused increment has a series"]
    n = int(math.floor(area / theta))
    r = area - n * theta
    if r >= theta:  # rounding of the floor
        n, r = n + 1, r - theta
    if abs(s - r * radius) < MM:
        n, r = n + 1, 0.0
    errors = []
    got_n, got_r, got_t = int(head[1]), float(head[2]), float(head[3])
    if got_n != n:
        errors.append(f"{where}: n {got_n}, textbook {n}")
        return errors
    if abs(got_r - r) * radius > TOL or abs(got_t - total) > TOL * max(1.0, total):
        errors.append(f"{where}: r {got_r} T {got_t}, textbook {r} {total}")
    rr = r * radius
    first = {0: s, 1: rr + s, 2: rr / n + s, 3: rr / 2 + s}[mode]
    d = s + rr / n if mode == 2 else s
    want = [first]
    k = 1
    while want[-1] < total:
        p = first + k * d
        if total - p < MM or p > total:
            p = total
        want.append(p)
        k += 1
    forward = [float(t) for t in head[4:]]
    back = [float(t) for t in parts[1].split()]
    targets = [float(t) for t in parts[2].split()]
    scale = max(1.0, total)
    # A first position a rounding short of T is followed by T itself: one
    # place, shown twice.
    if len(forward) == 2 and abs(forward[0] - forward[1]) <= TOL * scale and len(want) == 1:
        want = [want[0], total]
    if len(forward) != len(want):
        errors.append(f"{where}: {len(forward)} positions, textbook {len(want)}")
        return errors
    for i, (g, w) in enumerate(zip(forward, want)):
        if abs(g - w) > TOL * scale:
            errors.append(f"{where}: position {i} {g}, textbook {w}")
    expect_back = list(reversed(want)) if len(want) > 1 else want
    if len(back) != len(expect_back) or any(abs(g - w) > TOL * scale for g, w in zip(back, expect_back)):
        errors.append(f"{where}: back {back}, textbook {expect_back}")
    a0 = math.atan2(se - ce, sn - cn)
    for i, p in enumerate(want):
        a = a0 + p / radius
        e = ce + (radius - off) * math.sin(a)
        north = cn + (radius - off) * math.cos(a)
        allow = TOL * max(1.0, abs(ce), abs(cn)) + abs(p * (radius - off)) * 1e-8 / radius**2
        ge, gn = targets[2 * i], targets[2 * i + 1]
        if abs(ge - e) > allow or abs(gn - north) > allow:
            errors.append(f"{where}: target {i} {ge} {gn}, textbook {e} {north}")
    return errors


def main():
    rows = [line for line in open(sys.argv[1]) if line.strip()]
    errors = []
    accepted = 0
    for number, line in enumerate(rows):
        errors += check_row(number, line)
        accepted += line.split("|")[1].split()[0] == "1"
    for e in errors[:30]:
        print(e)
    print(f"{len(rows)} series, {accepted} accepted, {len(errors)} disagreements")
    if not rows or errors or accepted == len(rows) or accepted == 0:
        sys.exit(1)


if __name__ == "__main__":
    main()
