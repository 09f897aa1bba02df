"""Independent check of the point projection's table (ProjectionSweepTest).

Each row: three points (base point 1, base point 2, the point to project),
each as easting, northing, height ("none" without value), the relative-height
flag and the station key; then either "refused" or foot northing, foot
easting, line height, along, offset and height difference.

The line is formed as a surveyor would: both base points need easting,
northing and height; their heights are both absolute or both height
differences from one station; the base points are at least 0.01 m apart;
the point to project needs all three values. The foot and the along-line
distance come from shapely (the line extended far beyond both ends, so
points behind and beyond project onto it), the side of the offset from the
cross product (right of the direction from base point 1 to 2 positive), the
heights from the line's grade.
"""
import math
import sys

import numpy as np
from shapely.geometry import LineString, Point

TOLERANCE = 1e-9
MIN_LENGTH = 0.01


def value(text):
    return None if text == "none" else float(text)


def check(fields):
    points = []
    for i in range(3):
        e, n, h, rel, station = fields[5 * i:5 * i + 5]
        points.append((value(e), value(n), value(h), rel == "1", int(station)))
    result = fields[15:]
    (e1, n1, h1, r1, s1), (e2, n2, h2, r2, s2), (e, n, h, _, _) = points
    formable = all(v is not None for v in (e1, n1, h1, e2, n2, h2, e, n, h))
    formable = formable and r1 == r2 and (not r1 or s1 == s2)
    if formable:
        length = math.hypot(e2 - e1, n2 - n1)
        formable = length >= MIN_LENGTH
    if not formable:
        return result == ["refused"], "expected a refusal"
    if result == ["refused"]:
        return False, "refused a line the textbook forms"
    got = [value(v) for v in result]
    direction = np.array([e2 - e1, n2 - n1]) / length
    reach = 10.0 * (abs(e1) + abs(n1) + abs(e) + abs(n) + length)
    start = np.array([e1, n1]) - reach * direction
    end = np.array([e2, n2]) + reach * direction
    line = LineString([tuple(start), tuple(end)])
    along = line.project(Point(e, n)) - reach
    foot = line.interpolate(along + reach)
    offset = float(np.cross(direction, np.array([e - e1, n - n1])) * -1.0)
    grade = (h2 - h1) / length
    line_height = h1 + along * grade
    expected = [foot.y, foot.x, line_height, along, offset, h - line_height]
    # The reach costs shapely a few ulps of itself.
    tolerance = TOLERANCE + 4e-16 * reach
    for name, want, have in zip(("foot N", "foot E", "line H", "along", "offset", "dH"), expected, got):
        if have is None or abs(want - have) > tolerance:
            return False, f"{name}: expected {want!r}, got {have!r}"
    return True, ""


def main(path):
    bad = 0
    rows = 0
    with open(path) as table:
        for number, line in enumerate(table, 1):
            fields = line.split()
            if not fields:
                continue
            rows += 1
            ok, why = check(fields)
            if not ok:
                bad += 1
                print(f"row {number}: {why}: {line.strip()}")
    print(f"{rows} rows, {bad} disagree")
    return 1 if bad or rows == 0 else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
