"""Along and offset of a point against a reference line, independently.

Arguments: E1 N1 E2 N2 (the base points), E N (the point), the offset
shift. Prints "along offset": along from base point 1 towards base point 2
(the projection on the line), offset positive to the right of the line,
less the shift.
"""
import sys

from shapely.geometry import LineString, Point

e1, n1, e2, n2, e, n, shift = (float(v) for v in sys.argv[1:8])
line = LineString([(e1, n1), (e2, n2)])
along = line.project(Point(e, n))
# Right of the direction from 1 to 2: the cross product's sign, turned.
cross = (e2 - e1) * (n - n1) - (n2 - n1) * (e - e1)
offset = -cross / line.length - shift
print(f"{along:.6f} {offset:.6f}")
