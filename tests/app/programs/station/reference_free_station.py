#!/usr/bin/python3
"""Independent check of the free station's solution.

  reference_free_station.py FILE

FILE is what FreeStationSim.NoisyFiveTargetsForTheIndependentSolution wrote:
the instrument height, each target's known coordinates and its face I and
face II readings (Hz, V, slope distance, target height, the two scale
corrections in ppm, the refraction coefficient) as the program fed them,
the station solution and the residual blocks.

The script reduces the readings its own way, from textbook formulas:
  - face means: Hz = Hz_I + (Hz_II - pi - Hz_I) / 2 with the difference
    brought into (-pi, pi]; V = (V_I + 2 pi - V_II) / 2; the mean slope
    distance and target height;
  - the horizontal distance with the scale correction and the earth's
    curvature and refraction, c = (1 - k) / 2R, R = 6378000 m:
    d = s' sin(V - c s' sin V) (1 - dh / (dh + 2R)), s' = s (1 + ppm 1e-6);
  - the height difference of each sight, back from that distance:
    dh = d0 cot V + ih - th + c d0^2, d0 = d / (1 + ppm 1e-6);
and solves by its own least squares (numpy):
  - easting, northing and orientation from all directions and distances
    (the scale held at 1), directions weighted by
    sigma^2 = 7.9e-5^2 + (0.025 / d)^2, distances by
    sigma^2 = 0.025^2 + 0.005^2, Gauss-Newton to convergence; the variance
    factor is the weighted square sum over the redundancy, and the
    orientation's standard deviation uses the direction part of that sum;
  - the station height as the equally weighted mean of H_t - dh_t over the
    targets with a distance, sigma_h^2 = 0.025^2 + 0.008^2.

Agreement: 1e-6 m in position and height, 1e-8 rad in orientation and the
direction residuals, standard deviations to 1e-4 of their size. The
program fixes the direction weights at its first approximate station while
this script takes them at each iterate; the few millimetres between the two
move the standard deviations by some 1e-6 of their size, depending on the
draws (which follow the angle lines' timing), and the solution far less.
"""
import math
import sys

import numpy as np

R = 6378000.0
SIGMA_T = 0.025
DIR_BASE = 7.9e-5
DIST_SD = math.sqrt(SIGMA_T ** 2 + 0.005 ** 2)
HEIGHT_SD = math.sqrt(SIGMA_T ** 2 + 0.008 ** 2)
MISSING_ABOVE = 1e300  # INVALID_DOUBLE, the largest double, marks a missing value
LENGTH_TOL = 1e-6
ANGLE_TOL = 1e-8
SD_REL_TOL = 1e-4


def wrap_pm(a):
    a = math.fmod(a, 2 * math.pi)
    if a > math.pi:
        a -= 2 * math.pi
    elif a <= -math.pi:
        a += 2 * math.pi
    return a


def read(path):
    data = {"targets": [], "residuals": []}
    with open(path) as f:
        for line in f:
            w = line.split()
            if not w:
                continue
            if w[0] == "station":
                data["ih"] = float(w[1])
            elif w[0] == "target":
                data["targets"].append({"id": w[1], "e": float(w[2]), "n": float(w[3]), "h": float(w[4]),
                                        "faces": []})
            elif w[0] == "face":
                data["targets"][-1]["faces"].append([float(x) for x in w[1:]])
            elif w[0] == "result":
                data["result"] = [float(x) for x in w[1:]]
            elif w[0] == "residual":
                data["residuals"].append([float(x) for x in w[1:]])
    return data


def reduce_target(t, ih):
    (hz1, v1, s1, th1, p1a, p1b, k1), (hz2, v2, s2, th2, _, _, _) = t["faces"]
    hz = (hz1 + wrap_pm(hz2 - math.pi - hz1) / 2) % (2 * math.pi)
    v = (v1 + 2 * math.pi - v2) / 2
    s = (s1 + s2) / 2
    th = (th1 + th2) / 2
    ppm = p1a + p1b
    c = (1 - k1) / (2 * R)
    scale = 1 + ppm * 1e-6
    s_scaled = s * scale
    h0 = s * math.sin(v - c * s * math.sin(v))
    dh_first = s * math.cos(v) + ih - th + c * h0 ** 2
    d = s_scaled * math.sin(v - c * s_scaled * math.sin(v)) * (1 - dh_first / (dh_first + 2 * R))
    d0 = d / scale
    dh = d0 / math.tan(v) + ih - th + c * d0 ** 2
    return hz, d, dh


def solve_plan(te, tn, hz, dist):
    # Start: the first target's sight back from its distance, the
    # orientation that fits all directions best.
    best = None
    for k in range(3600):
        om = 2 * math.pi * k / 3600
        e = te[0] - dist[0] * math.sin(hz[0] + om)
        n = tn[0] - dist[0] * math.cos(hz[0] + om)
        miss = sum(wrap_pm(math.atan2(a - e, b - n) - om - h) ** 2 for a, b, h in zip(te, tn, hz))
        if best is None or miss < best[0]:
            best = (miss, e, n, om)
    x = np.array(best[1:])
    for _ in range(100):
        a, l, sig = equations(x, te, tn, hz, dist)
        w = 1 / sig ** 2
        dx = np.linalg.solve(a.T @ (w[:, None] * a), a.T @ (w * l))
        x = x + dx
        if np.max(np.abs(dx[:2])) < 1e-12 and abs(dx[2]) < 1e-14:
            break
    a, l, sig = equations(x, te, tn, hz, dist)
    w = 1 / sig ** 2
    q = np.linalg.inv(a.T @ (w[:, None] * a))
    ndir = len(te)
    r = len(l) - 3
    s0 = float(np.sum(l ** 2 * w)) / r
    s0_dir = float(np.sum(l[:ndir] ** 2 * w[:ndir])) / r
    sd = (math.sqrt(s0 * q[0, 0]), math.sqrt(s0 * q[1, 1]), math.sqrt(s0_dir * q[2, 2]))
    return (x[0], x[1], x[2] % (2 * math.pi)), sd, l[:ndir], l[ndir:]


def equations(x, te, tn, hz, dist):
    e, n, om = x
    rows, misc, sig = [], [], []
    for i in range(len(te)):
        de, dn = te[i] - e, tn[i] - n
        d2 = de * de + dn * dn
        rows.append([-dn / d2, de / d2, -1.0])
        misc.append(wrap_pm(hz[i] - (math.atan2(de, dn) - om)))
        sig.append(math.sqrt(DIR_BASE ** 2 + SIGMA_T ** 2 / d2))
    for i in range(len(te)):
        de, dn = te[i] - e, tn[i] - n
        d = math.hypot(de, dn)
        rows.append([-de / d, -dn / d, 0.0])
        misc.append(dist[i] - d)
        sig.append(DIST_SD)
    return np.array(rows), np.array(misc), np.array(sig)


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    data = read(sys.argv[1])
    ih = data["ih"]
    targets = data["targets"]
    reduced = [reduce_target(t, ih) for t in targets]
    te = [t["e"] for t in targets]
    tn = [t["n"] for t in targets]
    (e, n, om), (sd_e, sd_n, sd_om), v_dir, v_dist = solve_plan(te, tn, [r[0] for r in reduced],
                                                                [r[1] for r in reduced])
    heights = np.array([t["h"] - r[2] for t, r in zip(targets, reduced)])
    h = float(np.mean(heights))
    v_h = heights - h
    s0_h = float(np.sum(v_h ** 2)) / HEIGHT_SD ** 2 / (len(heights) - 1)
    sd_h = math.sqrt(s0_h * HEIGHT_SD ** 2 / len(heights))

    got = data["result"]
    failures = []

    def compare(name, value, reference, tol):
        if not abs(value - reference) <= tol:
            failures.append("%s %.12g, reference %.12g" % (name, value, reference))

    compare("easting", got[0], e, LENGTH_TOL)
    compare("northing", got[1], n, LENGTH_TOL)
    compare("height", got[2], h, LENGTH_TOL)
    compare("orientation", wrap_pm(got[3] - om), 0.0, ANGLE_TOL)
    for name, value, reference in (("sd easting", got[4], sd_e), ("sd northing", got[5], sd_n),
                                   ("sd height", got[6], sd_h), ("sd orientation", got[7], sd_om)):
        compare(name, value, reference, SD_REL_TOL * abs(reference))
    for k, (vd, vs, vh) in enumerate(data["residuals"]):
        if k >= len(targets):
            if max(vd, vs, vh) < MISSING_ABOVE:
                failures.append("residual block %d without a target" % k)
            continue
        compare("direction residual %d" % k, vd, v_dir[k], ANGLE_TOL)
        compare("distance residual %d" % k, vs, v_dist[k], LENGTH_TOL)
        # The library's height residual is measured less computed.
        compare("height residual %d" % k, vh, -v_h[k], LENGTH_TOL)
    for f in failures:
        print(f)
    print("%d targets: station %.4f %.4f %.4f, orientation %.8f; %d failures"
          % (len(targets), e, n, h, om, len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
