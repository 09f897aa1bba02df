#!/usr/bin/python3
"""Independent check of the traverse computation.

Reads the job files a test left in FOLDER with Python's sqlite3 (the record
blobs decoded by tests/app/storage/python/read_records.py, written from the
record layouts), and computes every traverse again from textbook formulas
with numpy: bearings propagated from the start orientation (the line from
the start reference to the start point, or, without one, the one that
reproduces the first foresight), the angular misclosure reduced to +-180
degrees and spread equally over the stations, latitudes and departures, the
closing errors and precision ratios, the compass rule (by leg length) or the
transit rule (by |dE| and |dN|), heights spread equally per leg, side shots
from the adjusted stations (face II readings turned by 180 degrees; the
zenith first reduced for the earth's curvature and the refraction with the
coefficient k of the corrections record the measurement links to, as a
measured height is: V - (1 - k) S sin V / 12,756,000), and for
a start without orientation a two-point similarity transformation onto the
known closing point. It then compares with the stored traverse result
(doubles within 1e-9, the ratio texts "1/%.4f" character for character)
and every "C" fixed point (within 1e-9 m).

With --job the one job NAME is checked, its adjustment method read from its
adjustment parameters (method 0 the compass rule, 1 the transit rule; a
traverse that stayed open is computed without any adjustment). With --scene
the simulator's scene the run measured is the truth as well: every stored
station and side shot named like a set-up or target of the scene lies within
--within metres of it in E, N and H, and every check point's east and north
deviations are within it too.

With --observations each station record's angle is also computed again
from the measurements the job holds for the station (those after its
orientation target), every set and face with its backsight and foresight,
and the job holds one orientation target and result a station.

usage: traverse_check.py FOLDER
       traverse_check.py FOLDER --job NAME [--scene FILE --within METRES] [--observations]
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

TWICE_EARTH_RADIUS = 12756000.0
ROW_MASK = 0x7FFFFF

NO_VALUE = struct.unpack("<d", bytes.fromhex("ffffffffffffef7f"))[0]
TOL = 1e-9
METHOD = {"LINK": "compass", "LOOP": "transit", "ENDREF": "compass", "UNORIENT": "compass"}


def value(token):
    kind, text = token[:2], token[2:]
    if kind == "d:":
        v = struct.unpack("<d", int(text, 16).to_bytes(8, "little"))[0]
        return None if v >= NO_VALUE else v
    if kind == "i:":
        return int(text)
    return text


def records(folder):
    """Every job's rows (the folder searched through): job -> list of (content type, row id, item type, fields)."""
    jobs = {}
    paths = sorted(os.path.join(top, name) for top, _, names in os.walk(folder) for name in names)
    for path in paths:
        if not path.endswith(".db"):
            continue
        db = sqlite3.connect("file:%s?mode=ro" % path, uri=True)
        info = dict(db.execute("SELECT fs_key, fs_value FROM fs_info"))
        job, content = info["fsjobname"], int(info["fscontenttype"])
        for recid, blob in db.execute("SELECT fs_recid, fs_object FROM fs_main ORDER BY fs_recid"):
            item_type, tokens = read_records.decode(bytes(blob))
            jobs.setdefault(job, []).append((content, recid, item_type, [value(t) for t in tokens]))
        db.close()
    return jobs


def bearing(de, dn):
    return math.atan2(de, dn) % (2 * math.pi)


def reduce_pi(a):
    a = math.fmod(a, 2 * math.pi)
    if a > math.pi:
        a -= 2 * math.pi
    if a <= -math.pi:
        a += 2 * math.pi
    return a


def mean(a, b):
    return a if b is None else (a + b) / 2


def scene_points(path):
    """The set-ups and targets of a simulator scene: id -> (E, N, H), the
    target's height being that of its mark (the prism is above it)."""
    points = {}
    with open(path) as f:
        for line in f:
            words = line.split()
            if len(words) >= 5 and words[0] in ("setup", "target"):
                points[words[1]] = tuple(float(w) for w in words[2:5])
    return points


def check_job(job, rows, failures, method=None, scene=None, within=None):
    # Header (time, application, sub-id) is fields 0..2.
    stations = []
    side_shots = {}
    pending, azimuth = [], None
    targets = {}
    result = None
    fixed = {}
    checks = []
    refraction = {}
    for content, recid, item_type, f in rows:
        if item_type == 9:
            refraction[recid] = f[13]
        elif item_type == 7:
            azimuth, pending = f[4], []
        elif item_type == 10 and f[1] == 89 and f[22] == 4:
            # id, Hz, V, slope, target height; purpose 4 (a side shot), face.
            # The refraction of the corrections record it links to (field 18).
            k = refraction.get(f[18] & ROW_MASK) if f[18] >= 0 else None
            pending.append({"id": f[3], "hz": f[4], "v": f[5], "s": f[6], "th": f[7], "face": f[23], "k": k})
        elif item_type == 92:
            pts = [f[3 + 7 * k: 10 + 7 * k] for k in range(3)]  # backsight, station, foresight
            vals = f[24:29]
            stations.append({"station": pts[1], "foresight": pts[2], "angle": vals[0], "bs": vals[1],
                             "fs": vals[2], "bsh": vals[3], "fsh": vals[4], "azimuth": azimuth, "shots": pending})
            pending, azimuth = [], None
        elif item_type == 97:
            targets[f[3]] = {"id": f[4], "e": f[7], "n": f[8], "h": f[9]}
        elif item_type == 94:
            result = f
        elif item_type == 18:
            fixed.setdefault(f[0], []).append((f[2], f[3], f[4]))
        elif item_type == 95 and method is None:
            method = {0: "compass", 1: "transit"}.get(f[3], "compass")
        elif item_type == 96:
            checks.append(f)
    if method is None:
        method = METHOD.get(job)
    if result is None:
        failures.append("%s: no traverse result" % job)
        return

    start, ref, end, end_ref = (targets.get(r) for r in range(4))
    oriented = ref is not None
    n = len(stations)
    # Start orientation.
    if oriented:
        b0 = bearing(start["e"] - ref["e"], start["n"] - ref["n"])
    else:
        first = stations[0]
        b0 = (bearing(first["foresight"][3] - start["e"], first["foresight"][4] - start["n"]) - first["angle"] +
              math.pi) % (2 * math.pi)
    closes_on_ref = end is None and end_ref is not None
    # Angular misclosure and equal correction.
    c = 0.0
    f_angle = None
    if oriented and end is not None and end_ref is not None:
        known = bearing(end_ref["e"] - end["e"], end_ref["n"] - end["n"])
        computed = (b0 + sum(s["angle"] for s in stations) - n * math.pi) % (2 * math.pi)
        f_angle = reduce_pi(known - computed)
        c = f_angle / n
    # Legs: latitudes and departures with the corrected bearings.
    legs = []
    b = b0
    for i in range(1, n):
        prev, cur = stations[i - 1], stations[i]
        d = mean(prev["fs"], cur["bs"])
        dh = prev["fsh"] if cur["bsh"] is None else (prev["fsh"] - cur["bsh"]) / 2
        b = (prev["angle"] + b + c + math.pi) % (2 * math.pi)
        legs.append({"d": d, "dh": dh, "b": b, "de": d * math.sin(b), "dn": d * math.cos(b)})
    closing_leg = None
    if closes_on_ref:
        last = stations[-1]
        bl = (last["angle"] + b + c + math.pi) % (2 * math.pi)
        closing_leg = {"d": last["fs"], "dh": last["fsh"], "de": last["fs"] * math.sin(bl),
                       "dn": last["fs"] * math.cos(bl)}
    all_legs = legs + ([closing_leg] if closing_leg else [])
    length = sum(l["d"] for l in all_legs)
    sum_h = sum(l["dh"] for l in all_legs)
    d_e = np.array([l["de"] for l in all_legs])
    d_n = np.array([l["dn"] for l in all_legs])
    k = end if end is not None else end_ref
    if k is None:
        check_open(job, stations, legs, start, result, fixed, failures, scene, within)
        return
    fe = (k["e"] - start["e"]) - d_e.sum()
    fn = (k["n"] - start["n"]) - d_n.sum()
    fh = (k["h"] - start["h"]) - sum_h
    linear = math.hypot(fe, fn)

    def near(what, got, want, divisor=None):
        if got is None or want is None:
            if got is not want:
                failures.append("%s %s: %r, expected %r" % (job, what, got, want))
        elif abs(got - want) > (TOL * abs(want) / abs(divisor) if divisor else TOL):
            failures.append("%s %s: %.12f, expected %.12f" % (job, what, got, want))

    # The result record: texts 3, count, then length, height ratio, plan
    # ratio, linear, angular, -fE, -fN, -fH, scale.
    r = result[3:]
    near("count", r[3], n)
    near("length", r[4], length)
    height_ratio = abs(length / fh) if fh != 0 else None
    plan_ratio = abs(length / linear) if linear != 0 else None
    # A ratio divides by a misclosure of millimetres or less: the misclosure
    # agrees within 1e-9 m, so the ratio within that share of itself.
    near("height ratio", r[5], height_ratio, fh)
    near("height error", r[11], -fh)
    if oriented:
        near("plan ratio", r[6], plan_ratio, linear)
        near("linear error", r[7], linear)
        near("east error", r[9], -fe)
        near("north error", r[10], -fn)
        if f_angle is not None:
            near("angular error", r[8], f_angle)
        for what, got, want in (("plan", r[6], plan_ratio), ("height", r[5], height_ratio)):
            # The text where the ratio is determined to its fourth decimal.
            if (got is not None and want is not None and "1/%.4f" % got != "1/%.4f" % want and
                    TOL * abs(want) / abs(linear if what == "plan" else fh) < 5e-5):
                failures.append("%s %s ratio text 1/%.4f, expected 1/%.4f" % (job, what, got, want))

    # Adjusted points.
    leg_count = n - 1 if end is not None else n
    e, nn, h = start["e"], start["n"], start["h"]
    adjusted = {}
    back = [b0 + c + math.pi]
    if oriented:
        for i, leg in enumerate(legs):
            if method == "compass":
                ce, cn = fe / length * leg["d"], fn / length * leg["d"]
            else:
                ce, cn = fe / np.abs(d_e).sum() * abs(leg["de"]), fn / np.abs(d_n).sum() * abs(leg["dn"])
            e, nn = e + leg["de"] + ce, nn + leg["dn"] + cn
            h = h + leg["dh"] + fh / leg_count
            adjusted[stations[i + 1]["station"][0]] = (e, nn, h)
            back.append((leg["b"] + math.pi) % (2 * math.pi))
    else:
        # Two-point similarity: the unadjusted traverse turned and scaled
        # about the start onto the known end point.
        run = [complex(start["e"], start["n"])]
        for leg in legs:
            run.append(run[-1] + complex(leg["de"], leg["dn"]))
        src = run[-1] - run[0]
        dst = complex(k["e"], k["n"]) - complex(start["e"], start["n"])
        t = dst / src  # scale and turn (counter-clockwise in the E, N plane)
        for i, leg in enumerate(legs):
            z = complex(start["e"], start["n"]) + (run[i + 1] - run[0]) * t
            h = h + leg["dh"] + fh / leg_count
            adjusted[stations[i + 1]["station"][0]] = (z.real, z.imag, h)
            back.append((leg["b"] + math.pi) % (2 * math.pi))
        rotation = (-math.atan2(t.imag, t.real)) % (2 * math.pi)
    # Stations stored as "C" points: all but the start; the last only when
    # closing on an end reference.
    for i in range(1, n):
        sid = stations[i]["station"][0]
        if i == n - 1 and not closes_on_ref:
            if ("C" + sid) in fixed:
                failures.append("%s: C%s stored for a known end point" % (job, sid))
            continue
        got = fixed.get("C" + sid)
        if not got:
            failures.append("%s: C%s not stored" % (job, sid))
            continue
        for axis, g, w in zip("ENH", got[-1], adjusted[sid]):
            near("C%s %s" % (sid, axis), g, w)
    # Side shots, from the adjusted station (the start from the start point).
    scale = r[12]
    for i, st in enumerate(stations):
        if not st["shots"] or st["azimuth"] is None:
            continue
        se, sn, sh = (start["e"], start["n"], start["h"]) if i == 0 else adjusted[st["station"][0]]
        delta = back[i] - st["azimuth"]
        if not oriented:
            delta = (delta + rotation) % (2 * math.pi)
        for shot in st["shots"]:
            hz, v = shot["hz"], shot["v"]
            if shot["k"] is not None:
                v -= (1.0 - shot["k"]) * shot["s"] * math.sin(v) / TWICE_EARTH_RADIUS
            if shot["face"] == 2:
                hz, v = (hz - math.pi) % (2 * math.pi), (2 * math.pi - v) % (2 * math.pi)
            d = shot["s"] * abs(math.sin(v)) * scale
            want = (se + math.sin(hz + delta) * d, sn + math.cos(hz + delta) * d,
                    sh + d / math.tan(v) + st["station"][6] - shot["th"])
            got = fixed.get("C" + shot["id"])
            if not got:
                failures.append("%s: side shot C%s not stored" % (job, shot["id"]))
                continue
            # Horizontal distances reduced for the earth: within 1e-6 m here.
            for axis, g, w in zip("ENH", got[-1], want):
                if abs(g - w) > 1e-6:
                    failures.append("%s C%s %s: %.9f, expected %.9f" % (job, shot["id"], axis, g, w))
    against_scene(job, fixed, checks, failures, scene, within)


def against_scene(job, fixed, checks, failures, scene, within):
    """Stored points and check-point deviations against the scene's truth."""
    if scene is None:
        return
    compared = 0
    for name, got in fixed.items():
        if not name.startswith("C") or name[1:] not in scene:
            continue
        compared += 1
        for axis, g, w in zip("ENH", got[-1], scene[name[1:]]):
            if g is None or abs(g - w) > within:
                failures.append("%s %s %s: %r, the scene's %.4f (within %g)" % (job, name, axis, g, w, within))
    if compared == 0:
        failures.append("%s: no stored point of the scene" % job)
    for f in checks:
        # Texts: check point, traverse, station; bearing, then the east,
        # north and height deviations. The height is not judged here: only
        # east and north are held against the scene.
        for axis, g in zip("EN", f[7:9]):
            if g is None or abs(g) > within:
                failures.append("%s check point %s %s deviation %r (within %g)" % (job, f[3], axis, g, within))


def check_open(job, stations, legs, start, result, fixed, failures, scene, within):
    """A traverse without a known closing point: no closing errors, every
    station after the start computed from the start bearing, unadjusted."""
    r = result[3:]
    n = len(stations)
    for what, got, want in (("count", r[3], n), ("length", r[4], sum(l["d"] for l in legs))):
        if got is None or abs(got - want) > TOL:
            failures.append("%s %s: %r, expected %r" % (job, what, got, want))
    for what, got in zip(("height ratio", "plan ratio", "linear error", "angular error", "east error",
                          "north error", "height error"), r[5:12]):
        if got is not None:
            failures.append("%s %s: %r for an open traverse" % (job, what, got))
    e, nn, h = start["e"], start["n"], start["h"]
    for i, leg in enumerate(legs):
        e, nn, h = e + leg["de"], nn + leg["dn"], h + leg["dh"]
        sid = stations[i + 1]["station"][0]
        got = fixed.get("C" + sid)
        if not got:
            failures.append("%s: C%s not stored" % (job, sid))
            continue
        for axis, g, w in zip("ENH", got[-1], (e, nn, h)):
            if g is None or abs(g - w) > TOL:
                failures.append("%s C%s %s: %r, expected %.12f" % (job, sid, axis, g, w))
    against_scene(job, fixed, [], failures, scene, within)


def mean_direction(angles):
    """The program's mean of directions: each taken relative to the first,
    reduced to (-pi, pi], the mean added back, reduced to [0, 2 pi)."""
    first = angles[0]
    rel = [reduce_pi(a - first) for a in angles]
    rel = [r + 2 * math.pi if r <= -math.pi else r for r in rel]
    return (first + sum(rel) / len(rel)) % (2 * math.pi)


def check_observations(job, rows, failures):
    """Each traverse station record (92) against the measurements the job
    holds for it: the traverse's measurements (application 89, purpose 1
    the backsight, 2 the foresight) after the orientation target (6) before
    it. Each set and face holds one backsight and one foresight, and the
    stored angle is the mean of their foresight minus backsight readings.
    The traverse's orientations (targets 6 and results 7 of application
    89) number one each per station with a backsight."""
    observed = []
    stations = 0
    targets = results = 0
    for content, recid, item_type, f in rows:
        if item_type == 6:
            observed = []
            targets += f[1] == 89
        elif item_type == 7:
            results += f[1] == 89
        elif item_type == 10 and f[1] == 89 and f[22] in (1, 2):
            observed.append({"purpose": f[22], "hz": f[4], "face": f[23], "set": f[24]})
        elif item_type == 92 and f[1] == 89:
            stations += 1
            name = "%s station %d (%s)" % (job, stations, f[10])
            pairs = {}
            for m in observed:
                key = (m["set"], m["face"], m["purpose"])
                if key in pairs:
                    failures.append("%s: set %d face %d purpose %d measured twice" % ((name,) + key))
                pairs[key] = m["hz"]
            keys = sorted({(s, fc) for s, fc, _ in pairs})
            angles = []
            for s, fc in keys:
                if (s, fc, 1) not in pairs or (s, fc, 2) not in pairs:
                    failures.append("%s: set %d face %d lacks its backsight or foresight" % (name, s, fc))
                    continue
                angles.append((pairs[(s, fc, 2)] - pairs[(s, fc, 1)]) % (2 * math.pi))
            if not angles:
                failures.append("%s: no measurements" % name)
                continue
            want = mean_direction(angles)
            got = f[24]
            if got is None or abs(reduce_pi(got - want)) > TOL:
                failures.append("%s: angle %r, from the job's %d measurements %r" % (name, got, len(observed), want))
            observed = []
    if targets != stations or results != stations:
        failures.append("%s: %d stations, %d orientation targets, %d orientation results" %
                        (job, stations, targets, results))


def main():
    parser = argparse.ArgumentParser(description="Independent check of the traverse computation.")
    parser.add_argument("folder")
    parser.add_argument("--job", help="check this job only, its method read from the job")
    parser.add_argument("--scene", help="the simulator's scene the traverse was measured in")
    parser.add_argument("--within", type=float, default=0.001, help="metres allowed against the scene")
    parser.add_argument("--observations", action="store_true",
                        help="also each station record against the job's measurements, one orientation a station")
    args = parser.parse_args()
    if args.scene and not args.job:
        parser.error("--scene needs --job")
    jobs = records(args.folder)
    scene = scene_points(args.scene) if args.scene else None
    names = [args.job] if args.job else list(METHOD)
    failures = []
    for job in names:
        if job not in jobs:
            failures.append("job %s not found (jobs: %s)" % (job, ", ".join(sorted(jobs))))
            continue
        # With --job the method comes from the job's own adjustment record.
        check_job(job, jobs[job], failures, None if args.job else METHOD[job], scene, args.within)
        if args.observations:
            check_observations(job, jobs[job], failures)
    for f in failures:
        print(f)
    print("%d traverses checked, %d failures" % (len(names), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
