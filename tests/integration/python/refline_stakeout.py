"""Stake-out targets against a reference line, independently.

Arguments: E1 N1 E2 N2 (the base points), then pairs of along and offset.
Prints "E N" a line for each pair: the point along the line from base
point 1 (shapely's interpolate, extended past the ends along the same
direction) moved by the offset to the right of the direction 1 to 2.
"""
import sys

import numpy as np
from shapely.geometry import LineString

e1, n1, e2, n2 = (float(v) for v in sys.argv[1:5])
pairs = [float(v) for v in sys.argv[5:]]
line = LineString([(e1, n1), (e2, n2)])
u = np.array([e2 - e1, n2 - n1]) / line.length
right = np.array([u[1], -u[0]])
for along, offset in zip(pairs[0::2], pairs[1::2]):
    if 0.0 <= along <= line.length:
        p = line.interpolate(along)
        foot = np.array([p.x, p.y])
    else:
        foot = np.array([e1, n1]) + along * u
    e, n = foot + offset * right
    print(f"{e:.12f} {n:.12f}")
