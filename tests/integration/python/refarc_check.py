"""A reference arc and a point against it, independently (numpy).

Arguments:
  three SE SN ME MN EE EN PE PN   the circle through start, middle and end
  chord SE SN EE EN R PE PN       the arc of radius R from start to end,
                                  R > 0 centre right of the chord (the
                                  short clockwise arc), R < 0 left of it
Prints "centreE centreN radius arcLength pointArcLength pointOffset":
bearings run from north towards east, the arc clockwise (increasing
bearing) from the start point; a length is the clockwise angle from the
start point's radius times the radius; the offset is the radius less the
point's distance from the centre (positive towards the centre). For three
points the radius is the mean of the centre's distances to start and end.
"""
import sys

import numpy as np


def bearing(v):
    return np.arctan2(v[0], v[1]) % (2.0 * np.pi)


def clockwise(centre, start, point, radius):
    turned = (bearing(point - centre) - bearing(start - centre)) % (2.0 * np.pi)
    return turned * radius


def circle_through(a, b, c):
    # |X - a|^2 = |X - b|^2 = |X - c|^2: two linear equations in X.
    m = np.array([2.0 * (b - a), 2.0 * (c - a)])
    rhs = np.array([b @ b - a @ a, c @ c - a @ a])
    return np.linalg.solve(m, rhs)


def main(argv):
    mode = argv[0]
    values = [float(v) for v in argv[1:]]
    if mode == "three":
        s, m, e, p = (np.array(values[i:i + 2]) for i in range(0, 8, 2))
        centre = circle_through(s, m, e)
        radius = (np.linalg.norm(s - centre) + np.linalg.norm(e - centre)) / 2.0
    elif mode == "chord":
        s, e = np.array(values[0:2]), np.array(values[2:4])
        signed = values[4]
        p = np.array(values[5:7])
        radius = abs(signed)
        chord = e - s
        half = np.linalg.norm(chord) / 2.0
        middle = (s + e) / 2.0
        # Right of the direction start -> end in (east, north): (dN, -dE).
        right = np.array([chord[1], -chord[0]]) / np.linalg.norm(chord)
        depth = np.sqrt(max(radius * radius - half * half, 0.0))
        centre = middle + (right if signed > 0 else -right) * depth
    else:
        raise SystemExit("mode: three or chord")
    length = clockwise(centre, s, e, radius)
    along = clockwise(centre, s, p, radius)
    offset = radius - np.linalg.norm(p - centre)
    print(" ".join(f"{v:.12f}" for v in (centre[0], centre[1], radius, length, along, offset)))


if __name__ == "__main__":
    main(sys.argv[1:])
