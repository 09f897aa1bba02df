"""Independent check of the sets-of-angles face means and target results.

Reads the lines the C++ test writes (radians and metres, %.17g):
  face hz1 hz2 z1 z2 d1 d2 mean twoC elevation index distance
  target n r_1 e_1 s_1 ... r_n e_n s_n meanR meanE meanS
and recomputes every value from textbook formulas with numpy:
  - the face mean direction is the circular (vector) mean of Hz I and
    Hz II - 180 degrees; 2C is Hz I - (Hz II - 180 degrees) wrapped to a half
    turn either side;
  - the index error is i = (Z I + Z II - 360 degrees) / 2 and the zenith
    corrected Z = Z I - i, the elevation 90 degrees - Z; the program keeps the
    vertical index value with the opposite sign (-i);
  - the mean distance and the target's mean elevation and distance are
    plain means, its mean reduced direction the circular mean of the cycles'.
Exits 1 naming the first value that differs by more than 1e-12 (rad, m).
"""
import sys

import numpy as np

TOL = 1e-12


def wrap(a):
    return np.angle(np.exp(1j * a))


def close(name, got, want, line_no):
    if abs(wrap(got - want)) > TOL if name in ("mean", "twoC", "meanR") else abs(got - want) > TOL:
        print(f"line {line_no}: {name} {got!r} differs from {want!r}")
        return False
    return True


def main(path):
    ok = True
    count = 0
    with open(path) as lines:
        for no, line in enumerate(lines, 1):
            words = line.split()
            if not words:
                continue
            v = [float(w) for w in words[1:]]
            if words[0] == "face":
                hz1, hz2, z1, z2, d1, d2, mean, two_c, elev, index, dist = v
                want_mean = np.mod(np.angle(np.exp(1j * hz1) + np.exp(1j * (hz2 - np.pi))), 2 * np.pi)
                want_2c = wrap(hz1 - (hz2 - np.pi))
                i = (z1 + z2 - 2 * np.pi) / 2
                want_elev = np.pi / 2 - (z1 - i)
                ok &= close("mean", mean, want_mean, no)
                ok &= close("twoC", two_c, want_2c, no)
                ok &= close("elevation", elev, want_elev, no)
                ok &= close("index", index, -i, no)
                ok &= close("distance", dist, (d1 + d2) / 2, no)
            elif words[0] == "target":
                n = int(v[0])
                cycles = np.array(v[1:1 + 3 * n]).reshape(n, 3)
                mean_r, mean_e, mean_s = v[1 + 3 * n:]
                want_r = np.mod(np.angle(np.sum(np.exp(1j * cycles[:, 0]))), 2 * np.pi)
                ok &= close("meanR", mean_r, want_r, no)
                ok &= close("meanE", mean_e, np.mean(cycles[:, 1]), no)
                ok &= close("meanS", mean_s, np.mean(cycles[:, 2]), no)
            else:
                print(f"line {no}: unknown kind {words[0]}")
                ok = False
            count += 1
    if count == 0:
        print("no lines")
        ok = False
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
