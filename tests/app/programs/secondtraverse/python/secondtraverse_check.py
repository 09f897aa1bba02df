#!/usr/bin/env python3
"""Independent check of the second traverse's adjustment.

    secondtraverse_check.py FOLDER [--job NAME] [--scene FILE --within M]
                            [--points ID,ID,...] [--refraction K]

Reads the job files in FOLDER with Python's sqlite3 and the record layouts
of the storage tests' reader (not the C++ code). For every job that holds a
traverse information record (item type 99) it chains the stored
sets-of-angles results (item type 108) from the first station to the last
with textbook formulas (numpy):

- the angle at a station is the direction to the fore target minus the
  direction to the back target; azimuths are carried from the first
  backsight's, each next back azimuth the fore one turned by pi;
- with a closing azimuth the angular misclosure (computed minus given, taken
  into (-pi, pi]) is taken equally off every angle, the position and height
  misclosure at the last station distributed by the compass rule (each point
  corrected by the misclosure times its distance along the traverse over the
  total); without one, a last foresight that is a fixed point closes the
  traverse the same way over its legs without angle corrections (the last
  leg counts in the total), otherwise the traverse stays open;
- side shots are polar points from their station's adjusted coordinates;
- with --refraction K (the instrument's coefficient the program applied) a
  sight's rise is reduced for the earth's curvature and the refraction as
  the instrument reduces its measured heights: the zenith z = pi/2 - V less
  dV = (1 - K) SD sin z / 12,756,000 (twice the earth radius), the rise
  SD cos(z - dV); without it the rise is SD sin V.

It compares with the stored result record (101) and every adjusted point
(100) to 1e-9, with the ratio texts "1/%.0f" the test kept beside the report
(<job>.ratios), and prints the report from the stored records with the
report's formats and a degrees-minutes-seconds conversion of its own, equal
line for line to <job>_Adjustment.txt. With --scene, the points named by
--points lie within M metres of the scene's (lines "ID E N H" or the
simulator's "target ID E N H").
"""
import argparse
import math
import os
import sqlite3
import struct
import sys

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "storage", "python"))
import read_records  # noqa: E402

NO_VALUE = struct.unpack("<d", bytes.fromhex("ffffffffffffef7f"))[0]
TOL = 1e-9


def value(token):
    kind, text = token[:2], token[2:]
    if kind == "d:":
        v = struct.unpack("<d", int(text, 16).to_bytes(8, "little"))[0]
        return None if v >= NO_VALUE else v
    if kind == "i:":
        return int(text)
    return text


def records(folder):
    """Every job's records in record order: job -> list of (item type, fields)."""
    jobs = {}
    for top, _, names in os.walk(folder):
        for name in sorted(names):
            if not name.endswith(".db"):
                continue
            db = sqlite3.connect("file:%s?mode=ro" % os.path.join(top, name), uri=True)
            info = dict(db.execute("SELECT fs_key, fs_value FROM fs_info"))
            job = info["fsjobname"]
            for _, blob in db.execute("SELECT fs_recid, fs_object FROM fs_main ORDER BY fs_recid"):
                item_type, tokens = read_records.decode(bytes(blob))
                jobs.setdefault(job, []).append((item_type, [value(t) for t in tokens]))
            db.close()
    return jobs


def azimuth(dn, de):
    return math.atan2(de, dn) % (2 * math.pi)


def wrap(a):
    """Into (-pi, pi]."""
    a = math.fmod(a, 2 * math.pi)
    if a > math.pi:
        a -= 2 * math.pi
    if a <= -math.pi:
        a += 2 * math.pi
    return a


def dms(x):
    """Degrees as DDD.MMSSsss, each part towards zero with the angle's sign."""
    d = math.degrees(x)
    whole = math.trunc(d)
    minutes = (d - whole) * 60.0
    m = math.trunc(minutes)
    s = (minutes - m) * 60.0
    return whole + m / 100.0 + s / 10000.0


TWICE_EARTH_RADIUS = 12756000.0


class Result:
    def __init__(self, f, refraction=None):
        self.station, self.target = f[3], f[4]
        self.hz, self.v, self.sd = f[5], f[6], f[7]
        self.ih, self.th = f[11], f[12]
        self.refraction = refraction

    @property
    def plan(self):
        return self.sd * math.cos(self.v)

    @property
    def rise(self):
        if self.refraction is None:
            return self.sd * math.sin(self.v) + self.ih - self.th
        z = math.pi / 2 - self.v
        dz = (1.0 - self.refraction) * self.sd * math.sin(z) / TWICE_EARTH_RADIUS
        return self.sd * math.cos(z - dz) + self.ih - self.th


def chain(results, info):
    """The legs (back result, fore result) from the first station to the last foresight."""
    first, backsight, last, foresight = info[3], info[7], info[9], info[13]
    stations = {r.station for r in results}
    legs = []
    station, back = first, backsight
    while len(legs) <= len(results):
        here = [r for r in results if r.station == station]
        back_result = next((r for r in here if r.target == back), None)
        if back_result is None:
            break
        if station == last and legs:
            # The last station sights the last foresight (after its back).
            later = here[here.index(back_result) + 1:]
            fore = next((r for r in later if r.target == foresight), None)
        else:
            fore = next((r for r in here if r is not back_result and r.target in stations), None)
            if fore is None and station == first and not legs:
                fore = next((r for r in here if r is not back_result), None)
        if fore is None:
            break
        legs.append((back_result, fore))
        if fore.station == last and fore.target == foresight:
            break
        station, back = fore.target, fore.station
    return legs


def compute(results, fixed, info):
    """The result (kind, count, misclosures, angle, length) and the adjusted points in storing order."""
    legs = chain(results, info)
    n = len(legs)
    stations = {r.station for r in results}
    start = np.array([info[4], info[5], info[6]])
    last_known = np.array([info[10], info[11], info[12]]) if info[10] is not None else None
    az0, given = info[8], info[14]
    betas = np.array([fore.hz - back.hz for back, fore in legs])
    plan = np.array([fore.plan for _, fore in legs])
    rise = np.array([fore.rise for _, fore in legs])
    between = np.array([fore.target in stations for _, fore in legs])
    none3 = [None, None, None]

    def carry(corrections):
        """Fore azimuths of every leg and the back azimuth at every station."""
        fore_az, back_az = [], []
        a = az0
        for beta, c in zip(betas, corrections):
            back_az.append(a)
            f = a + beta + c
            fore_az.append(f)
            a = (f - math.pi) % (2 * math.pi)
        return np.array(fore_az), np.array(back_az)

    def side_shots(i, back_az, point):
        back, fore = legs[i]
        out = []
        for r in results:
            if r.station != fore.station or r.target in (back.target, fore.target) or r.target in stations:
                continue
            a = back_az - back.hz + r.hz
            out.append((r.target, 3, point + np.array([r.plan * math.cos(a), r.plan * math.sin(a), r.rise]),
                        None, none3))
        return out

    def traverse(fore_az, count):
        steps = np.stack([plan * np.cos(fore_az), plan * np.sin(fore_az), rise], axis=1)[:count]
        return start + np.concatenate([np.zeros((1, 3)), np.cumsum(steps, axis=0)])

    points = [(info[3], 1, start, None, none3)]
    if given is not None:
        kind = 2 if info[3] == info[9] else 1
        total = float(np.sum(plan[:n - 1]))
        w = wrap(carry(np.zeros(n))[0][-1] - given)
        fore_az, back_az = carry(np.full(n, -w / n))
        raw = traverse(fore_az, n - 1)
        close = raw[-1] - last_known
        cumulative = np.concatenate([[0.0], np.cumsum(plan[:n - 1])])
        adjusted = raw - np.outer(cumulative / total if total > 0 else cumulative * 0, close)
        for i in range(n - 1):
            points += side_shots(i, back_az[i], adjusted[i])
            if i < n - 2:
                corr = -close * plan[i] / total
                points.append((legs[i][1].target, 2, adjusted[i + 1], -w / n, list(corr)))
        points.append((info[9], 1, last_known, None, none3))
        result = (kind, n, list(close), w, total)
    else:
        total = float(np.sum(plan[between])) + (0.0 if between[-1] else plan[-1])
        fore_az, back_az = carry(np.zeros(n))
        raw = traverse(fore_az, n)
        known = fixed.get(info[13])
        if known is None:
            for i in range(n):
                points += side_shots(i, back_az[i], raw[i])
                points.append((legs[i][1].target, 2, raw[i + 1], None, none3))
            result = (3, n, none3, None, total)
        else:
            target = np.array(known)
            close = raw[-1] - target
            cumulative = np.concatenate([[0.0], np.cumsum(plan)])
            adjusted = raw - np.outer(cumulative / total, close)
            for i in range(n - 1):
                points += side_shots(i, back_az[i], adjusted[i])
                corr = -close * plan[i] / total
                points.append((legs[i][1].target, 2, adjusted[i + 1], None, list(corr)))
            points.append((info[13], 1, target, None, none3))
            result = (4, n, list(close), None, total)
    return result, points


def near(failures, what, got, want):
    if want is None or got is None:
        if not (want is None and got is None):
            failures.append("%s: %r instead of %r" % (what, got, want))
        return
    if abs(got - want) > TOL:
        failures.append("%s: %.12f instead of %.12f" % (what, got, want))


def length(v):
    return "--" if v is None else "%.4f" % v


def angle(v):
    return "--" if v is None else "%.5f" % dms(v)


def report(rows):
    lines = []
    for item_type, f in rows:
        if item_type == 99:
            lines.append("First Station: %s,%s,%s,%s" % (f[3], length(f[4]), length(f[5]), length(f[6])))
            lines.append("First BackSight: %s,%s" % (f[7], angle(f[8])))
            if f[10] is not None:
                lines.append("Last Station: %s,%s,%s,%s" % (f[9], length(f[10]), length(f[11]), length(f[12])))
                lines.append("Last ForeSight: %s,%s" % (f[13], angle(f[14])))
            else:
                lines.append("Last Station: %s,--,--,--" % f[9])
                lines.append("Last ForeSight: %s,--" % f[13])
        elif item_type == 101:
            lines.append("Adjust Result: %d,%s,%d" % (f[3], length(f[9]), f[4]))
            if f[5] is not None:
                lines.append("Adjust Close: %s,%s,%s,%s" % (length(f[5]), length(f[6]), length(f[7]), angle(f[8])))
            else:
                lines.append("Adjust Close: --,--,--,--")
        elif item_type == 100:
            lines.append("Adjust Point: %s,%d" % (f[3], f[4]))
            lines.append("Adjust Coordinate: %s,%s,%s" % (length(f[5]), length(f[6]), length(f[7])))
            if f[9] is not None:
                lines.append("Adjust Residual: %s,%s,%s,%s" % (length(f[9]), length(f[10]), length(f[11]),
                                                                angle(f[8])))
            else:
                lines.append("Adjust Residual: --,--,--,--,--")
    return lines


def ratios(result):
    kind, _, close, _, total = result
    plan = height = ""
    if close[0] is not None and close[1] is not None and math.hypot(close[0], close[1]) > 0:
        plan = "1/%.0f" % (total / math.hypot(close[0], close[1]))
    if close[2] is not None and close[2] != 0:
        height = "1/%.0f" % abs(total / close[2])
    return plan, height


def scene_points(path):
    points = {}
    with open(path) as f:
        for line in f:
            words = line.split()
            if len(words) >= 5 and words[0] == "target":
                words = words[1:]
            if len(words) >= 4:
                try:
                    points[words[0]] = (float(words[2]), float(words[1]), float(words[3]))
                except ValueError:
                    pass
    return points


def check_job(job, rows, folder, failures, scene=None, within=None, named=(), refraction=None):
    results = [Result(f, refraction) for t, f in rows if t == 108]
    fixed = {f[0]: (f[3], f[2], f[4]) for t, f in rows if t == 18 and f[5] != "TraversAdjust"}
    info = [f for t, f in rows if t == 99][-1]
    stored_result = [f for t, f in rows if t == 101][-1]
    stored_points = [f for t, f in rows if t == 100]
    result, points = compute(results, fixed, info)
    kind, count, close, w, total = result
    if (stored_result[3], stored_result[4]) != (kind, count):
        failures.append("%s: kind and count %s instead of %s" % (job, stored_result[3:5], (kind, count)))
    for i, name in enumerate(("fN", "fE", "fH")):
        near(failures, "%s %s" % (job, name), stored_result[5 + i], close[i])
    near(failures, job + " angular misclosure", stored_result[8], w)
    near(failures, job + " length", stored_result[9], total)
    if [p[3] for p in stored_points] != [p[0] for p in points]:
        failures.append("%s: points %s instead of %s" % (job, [p[3] for p in stored_points], [p[0] for p in points]))
    for got, (pid, pkind, xyz, angle_corr, corr) in zip(stored_points, points):
        where = "%s %s" % (job, pid)
        if got[4] != pkind:
            failures.append("%s: kind %d instead of %d" % (where, got[4], pkind))
        for i, name in enumerate("NEH"):
            near(failures, where + " " + name, got[5 + i], None if xyz[i] is None else float(xyz[i]))
            near(failures, where + " correction " + name, got[9 + i], None if corr[i] is None else float(corr[i]))
        near(failures, where + " angle correction", got[8], angle_corr)
    path = os.path.join(folder, job + ".ratios")
    if os.path.exists(path):
        with open(path) as f:
            shown = f.read().split("\n")[:2]
        if shown != list(ratios(result)):
            failures.append("%s: ratios %s instead of %s" % (job, shown, list(ratios(result))))
    path = os.path.join(folder, job + "_Adjustment.txt")
    with open(path, "rb") as f:
        written = f.read()
    want = "".join(line + "\r\n" for line in report(rows)).encode("latin-1")
    if written != want:
        failures.append("%s: the report differs:\n%s\n-- expected --\n%s" % (job, written.decode("latin-1"),
                                                                          want.decode("latin-1")))
    if scene:
        for pid in named:
            got = next((p for p in stored_points if p[3] == pid), None)
            if got is None:
                failures.append("%s: no adjusted point %s" % (job, pid))
                continue
            want_n, want_e, want_h = scene[pid]
            off = math.hypot(got[5] - want_n, got[6] - want_e)
            if off > within or abs(got[7] - want_h) > within:
                failures.append("%s %s: %.4f m in plan, %.4f m in height from the scene" %
                                (job, pid, off, got[7] - want_h))
    print("%s: kind %d, %d stations, %d points checked" % (job, kind, count, len(points)))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--job")
    parser.add_argument("--scene")
    parser.add_argument("--within", type=float, default=0.005)
    parser.add_argument("--points", default="")
    parser.add_argument("--refraction", type=float)
    args = parser.parse_args()
    jobs = records(args.folder)
    failures = []
    checked = 0
    scene = scene_points(args.scene) if args.scene else None
    for job, rows in sorted(jobs.items()):
        if args.job and job != args.job:
            continue
        if not any(t == 99 for t, _ in rows):
            continue
        check_job(job, rows, args.folder, failures, scene, args.within, [p for p in args.points.split(",") if p],
                  args.refraction)
        checked += 1
    if checked == 0:
        failures.append("no adjusted traverse in %s" % args.folder)
    for f in failures:
        print("FAIL " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
