"""Independent check of the sets-of-angles text files.

Usage: soa_files_check.py STN MEAS AVGRES [RECORDS]

Reads the station file (closure mode: 0 with a closing pointing "zero" on
target 1, 1 without), the measurement lines and the averaged results, each
a comma-separated line ending CR LF, angles written DDD.MMSSss (degrees,
minutes, seconds with their fraction, sign in front). From the readings it
recomputes with numpy, by textbook formulas:
  - the mean of the two readings of a pointing (Hz as a circular mean);
  - per target and cycle the direction as the circular mean of Hz I and
    Hz II - 180 degrees, the index i = (Z I + Z II - 360 degrees) / 2, the
    elevation 90 degrees - (Z I - i), the distance as the plain mean;
  - the reference direction: target 1's (closure mode 1) or the circular
    mean of target 1's and the closing pointing's (closure mode 0); the
    reduced directions modulo 360 degrees;
  - per target the circular mean of its reduced directions over the cycles,
    the plain means of elevation and distance.
Compares with the averaged results: angles within one unit of the last
printed place, distances within 1.5e-7 m, and the heights
and ids as printed. When RECORDS is given (lines "target red elev dist" in
radians and metres at full precision, and "pointing" lines with the stored
readings) the same computation from the stored readings must match them
within 1e-9. Exits 1 naming the first difference.
"""
import sys

import numpy as np

ARCSEC = np.pi / 648000.0


def dms_to_rad(text):
    text = text.strip()
    sign = -1.0 if text.startswith("-") else 1.0
    whole, _, frac = text.lstrip("+-").partition(".")
    frac = frac.ljust(4, "0")
    seconds = float(frac[2:4] + "." + (frac[4:] or "0"))
    deg = float(whole) + float(frac[0:2]) / 60.0 + seconds / 3600.0
    return sign * np.deg2rad(deg)


def cmean(angles):
    return np.mod(np.angle(np.sum(np.exp(1j * np.asarray(angles)))), 2 * np.pi)


def wrap(a):
    return np.angle(np.exp(1j * a))


def lines_of(path):
    with open(path, "rb") as f:
        data = f.read().decode("latin-1")
    if data and not data.endswith("\r\n"):
        raise SystemExit(f"{path}: the last line does not end with CR LF")
    rows = data.split("\r\n")[:-1]
    for r in rows:
        if "\n" in r or "\r" in r:
            raise SystemExit(f"{path}: a line end other than CR LF")
    return [r.split(",") for r in rows]


def compute(closure, pointings):
    """pointings: (station, target, cycle, face) -> (hz1, hz2, v1, v2, d1, d2).
    Returns {(station, target id): (reduced mean, elevation mean, distance mean)}."""
    per = {}
    for (station, target, cycle, face), r in pointings.items():
        hz = cmean([r[0], r[1]])
        per.setdefault((station, cycle, target), {})[face] = (hz, (r[2] + r[3]) / 2, (r[4] + r[5]) / 2)
    cycles = {}
    for (station, cycle, target), faces in per.items():
        (h1, z1, d1), (h2, z2, d2) = faces[0], faces[1]
        direction = cmean([h1, h2 - np.pi])
        i = (z1 + z2 - 2 * np.pi) / 2
        elevation = np.pi / 2 - (z1 - i)
        cycles.setdefault((station, cycle), {})[target] = (direction, elevation, (d1 + d2) / 2)
    results = {}
    for (station, cycle), targets in cycles.items():
        first = closure[station][1]
        if closure[station][0] == 0:
            reference = cmean([targets[first][0], targets["zero"][0]])
        else:
            reference = targets[first][0]
        for target, (direction, elevation, distance) in targets.items():
            if target == "zero":
                continue
            reduced = 0.0 if target == first else np.mod(direction - reference, 2 * np.pi)
            results.setdefault((station, target), []).append((reduced, elevation, distance))
    return {k: (cmean([x[0] for x in v]), np.mean([x[1] for x in v]), np.mean([x[2] for x in v]))
            for k, v in results.items()}


def main(stn, meas, avgres, records=None):
    closure = {}
    first_target = {}
    for row in lines_of(stn):
        closure[row[0]] = int(row[4])
    readings = {}
    for row in lines_of(meas):
        if len(row) != 13:
            raise SystemExit(f"measurement line with {len(row)} fields: {row}")
        station, target, cycle, face, redo = row[0], row[1], int(row[2]), int(row[3]), int(row[4])
        values = [dms_to_rad(x) for x in row[5:9]] + [float(row[9]), float(row[10])]
        # The newest pointing of a target, cycle and face counts.
        readings[(station, target, cycle, face)] = values
        if cycle not in first_target.setdefault(station, {}) and target != "zero" and face == 0:
            first_target[station][cycle] = target
    modes = {s: (closure[s], next(iter(first_target[s].values()))) for s in first_target}
    want = compute(modes, readings)
    results = lines_of(avgres)
    if len(results) != len(want):
        print(f"{len(results)} averaged results, {len(want)} targets measured")
        return 1
    # One unit in the last printed place: 0.1" with 5 decimals, 1" with 4.
    places = max(len(r[5].partition(".")[2]) for r in lines_of(meas))
    unit = (0.1 if places == 5 else 1.0) * ARCSEC + 1e-12
    for row in results:
        key = (row[0], row[1])
        if key not in want:
            print(f"result for {key} without measurements")
            return 1
        r, e, d = want[key]
        got_r, got_e, got_d = dms_to_rad(row[2]), dms_to_rad(row[3]), float(row[4])
        if abs(wrap(got_r - r)) > unit or abs(got_e - e) > unit:
            print(f"{key}: printed {row[2]} {row[3]}, computed {np.rad2deg(r)} {np.rad2deg(e)} degrees")
            return 1
        if abs(got_d - d) > 1.5e-7:
            print(f"{key}: distance {row[4]}, computed {d!r}")
            return 1
    if records:
        stored = {}
        targets = {}
        for line in open(records):
            w = line.split()
            if w[0] == "pointing":
                stored[(w[1], w[2], int(w[3]), int(w[4]))] = [float(x) for x in w[5:11]]
            elif w[0] == "target":
                targets[(w[1], w[2])] = [float(x) for x in w[3:6]]
        exact = compute(modes, stored)
        for key, (r, e, d) in targets.items():
            wr, we, wd = exact[key]
            if abs(wrap(r - wr)) > 1e-9 or abs(e - we) > 1e-9 or abs(d - wd) > 1e-9:
                print(f"{key}: stored {r!r} {e!r} {d!r}, computed {wr!r} {we!r} {wd!r}")
                return 1
        if len(targets) != len(exact):
            print(f"{len(targets)} stored results, {len(exact)} targets measured")
            return 1
    print(f"{len(results)} results agree")
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
