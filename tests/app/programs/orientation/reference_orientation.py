#!/usr/bin/python3
"""Independent check of the set orientation.

Reads what the orientation tests wrote: the simulator run's station, targets,
face readings and the program's orientation, residuals and deviations (the
file named on the command line), and the reduced-distance sweep (the same
name with ".dm"). Recomputes them its own way with numpy: the faces combined
as a circular mean, the orientation as the least-squares estimate of one
unknown with equal weights, the residuals, the deviations, the reduction of
the slope distance for curvature and refraction and the height residual.
"""
import sys

import numpy as np

EARTH_DIAMETER = 12756000.0
ANGLE_TOLERANCE = 1e-10
LENGTH_TOLERANCE = 1e-9


def wrap(a):
    """Into (-pi, pi]."""
    return -((-a + np.pi) % (2.0 * np.pi) - np.pi)


def reduce_slope(slope, zenith, k, ppm_p, ppm_h):
    """Vertical component and reduced horizontal distance of a sight."""
    e = np.pi / 2.0 - zenith
    corrected = e + (1.0 - k) * slope * np.cos(e) / EARTH_DIAMETER
    vertical = slope * np.sin(corrected)
    horizontal = (slope * (1.0 + (ppm_p + ppm_h) * 1e-6) * (1.0 - vertical / (abs(vertical) + EARTH_DIAMETER))
                  * abs(np.cos(corrected)))
    return vertical, horizontal


def check_sweep(path):
    failures = 0
    rows = 0
    with open(path) as f:
        for line in f:
            parts = line.split()
            if not parts or parts[0] != "dm":
                continue
            slope, zenith, k, ppm_p, ppm_h, dm, dh = map(float, parts[1:])
            vertical, horizontal = reduce_slope(slope, zenith, k, ppm_p, ppm_h)
            height = 120.0 - 100.0 - vertical - 1.5 + 1.7
            rows += 1
            if abs(horizontal - dm) > LENGTH_TOLERANCE or abs(height - dh) > LENGTH_TOLERANCE:
                failures += 1
                print(f"sweep S={slope} V={zenith} k={k} ppm={ppm_p},{ppm_h}: "
                      f"Dm {dm} / {horizontal}, dH {dh} / {height}")
    if rows != 180:
        print(f"sweep: {rows} rows, 180 expected")
        failures += 1
    return failures


def read_run(path):
    station = None
    targets = []
    result = None
    with open(path) as f:
        for line in f:
            parts = line.split()
            if not parts:
                continue
            if parts[0] == "station":
                station = list(map(float, parts[1:]))
            elif parts[0] == "target":
                targets.append({"id": parts[1], "coords": list(map(float, parts[2:5])),
                                "corrections": list(map(float, parts[5:8])), "faces": []})
            elif parts[0] == "face":
                targets[-1]["faces"].append([int(parts[2])] + list(map(float, parts[3:])))
            elif parts[0] == "residuals":
                targets[-1]["residuals"] = list(map(float, parts[1:]))
            elif parts[0] == "orientation":
                result = list(map(float, parts[1:]))
    return station, targets, result


def check_run(path):
    station, targets, result = read_run(path)
    if station is None or result is None or not 3 <= len(targets) <= 5:
        print("run: incomplete file")
        return 1
    e0, n0, h0, hi = station
    values = []
    distances = []
    combined = []
    for t in targets:
        (v1, hz1, z1, s1, ht1), (v2, hz2, z2, s2, ht2) = t["faces"]
        if not (v1 and v2):
            print(f"run: target {t['id']} lacks a face")
            return 1
        # Face II turned to face I; the mean direction on the circle.
        hz = np.arctan2(np.sin(hz1) + np.sin(hz2 - np.pi), np.cos(hz1) + np.cos(hz2 - np.pi)) % (2.0 * np.pi)
        zenith = (z1 + 2.0 * np.pi - z2) / 2.0
        combined.append((hz, zenith, (s1 + s2) / 2.0, (ht1 + ht2) / 2.0))
        de, dn = t["coords"][0] - e0, t["coords"][1] - n0
        azimuth = np.arctan2(de, dn) % (2.0 * np.pi)
        values.append(azimuth - hz)
        distances.append(np.hypot(de, dn))
    values = np.array(values)
    # Each value near the first, then one unknown by least squares.
    values = values[0] + wrap(values - values[0])
    design = np.ones((len(values), 1))
    estimate, *_ = np.linalg.lstsq(design, values, rcond=None)
    orientation = estimate[0]
    angular = values - orientation
    deviation = np.sqrt(angular @ angular / (len(values) - 1))
    failures = 0

    def compare(name, got, want, tolerance, angle=False):
        nonlocal failures
        difference = wrap(got - want) if angle else got - want
        if abs(difference) > tolerance:
            failures += 1
            print(f"run {name}: {got} against {want}")

    compare("orientation", result[0], orientation % (2.0 * np.pi), ANGLE_TOLERANCE, angle=True)
    compare("orientation deviation", result[1], deviation, ANGLE_TOLERANCE)
    heights = []
    for t, (hz, zenith, slope, ht), d, da in zip(targets, combined, distances, angular):
        ppm_p, ppm_h, k = t["corrections"]
        vertical, horizontal = reduce_slope(slope, zenith, k, ppm_p, ppm_h)
        height = t["coords"][2] - h0 - vertical - hi + ht
        heights.append(height)
        got = t["residuals"]
        compare(f"{t['id']} angular", got[0], da, ANGLE_TOLERANCE, angle=True)
        compare(f"{t['id']} distance", got[1], d - horizontal, LENGTH_TOLERANCE)
        compare(f"{t['id']} height", got[2], height, LENGTH_TOLERANCE)
        compare(f"{t['id']} lateral", got[3], d * da, LENGTH_TOLERANCE)
    heights = np.array(heights)
    compare("height deviation", result[2], np.std(heights, ddof=1), LENGTH_TOLERANCE)
    return failures


def main():
    if len(sys.argv) != 2:
        print("usage: reference_orientation.py FILE")
        return 2
    failures = check_run(sys.argv[1]) + check_sweep(sys.argv[1] + ".dm")
    print("orientation reference:", "failed" if failures else "agrees")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
