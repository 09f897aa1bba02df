#!/usr/bin/env python3
"""Independent check of the area program's computations (standard library).

Each line of the sweep holds a polygon (count, then east and north of each
point), three points of an inclined plane (east, north, height) and what the
instrument computed: signed area, perimeter, area and perimeter on the
plane. This script computes the same from first principles: the shoelace
area (positive clockwise, east to the right and north up), the closed
perimeter, the plane's gradients by solving its two equations, the plane
area as plan area times the slope factor sqrt(1 + gE^2 + gN^2), and the
plane perimeter from the plane heights of the corners.
"""
import math
import sys


def close(a, b, tol=1e-9):
    return abs(a - b) <= tol * max(1.0, abs(a), abs(b))


def main(path):
    failures = 0
    cases = 0
    with open(path) as sweep:
        for number, line in enumerate(sweep, 1):
            values = [float(v) for v in line.split()]
            n = int(values[0])
            pts = [(values[1 + 2 * i], values[2 + 2 * i]) for i in range(n)]
            rest = values[1 + 2 * n:]
            plane = [rest[0:3], rest[3:6], rest[6:9]]
            area, perimeter, area3d, perimeter3d = rest[9:13]

            shoelace = 0.0
            for i in range(n):
                e1, n1 = pts[i]
                e2, n2 = pts[(i + 1) % n]
                shoelace += e1 * n2 - e2 * n1
            # Counter-clockwise in east/north is positive for the usual
            # formula; the instrument counts clockwise positive.
            expect_area = -shoelace / 2.0
            expect_perimeter = sum(math.dist(pts[i], pts[(i + 1) % n]) for i in range(n))

            (e0, n0, h0), (e1, n1, h1), (e2, n2, h2) = plane
            det = (e1 - e0) * (n2 - n0) - (e2 - e0) * (n1 - n0)
            ge = ((h1 - h0) * (n2 - n0) - (h2 - h0) * (n1 - n0)) / det
            gn = ((e1 - e0) * (h2 - h0) - (e2 - e0) * (h1 - h0)) / det

            def height(p):
                return h0 + ge * (p[0] - e0) + gn * (p[1] - n0)

            expect_area3d = abs(expect_area) * math.sqrt(1.0 + ge * ge + gn * gn)
            expect_perimeter3d = 0.0
            for i in range(n):
                a, b = pts[i], pts[(i + 1) % n]
                expect_perimeter3d += math.sqrt(math.dist(a, b) ** 2 + (height(a) - height(b)) ** 2)

            for name, got, want in (("area", area, expect_area), ("perimeter", perimeter, expect_perimeter),
                                    ("3D area", area3d, expect_area3d),
                                    ("3D perimeter", perimeter3d, expect_perimeter3d)):
                if not close(got, want):
                    failures += 1
                    print(f"line {number}: {name} {got!r} instead of {want!r}")
            cases += 1
    if cases < 100:
        print(f"only {cases} cases")
        return 1
    print(f"{cases} polygons checked, {failures} differences")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
