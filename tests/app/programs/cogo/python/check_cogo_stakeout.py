#!/usr/bin/python3
"""Recomputes the COGO stake-out cases the C++ sweep wrote from textbook
polar formulas (numpy). Each line: station E N, target E N, horizontal
direction, vertical angle, orientation face flag (1: oriented in face I),
measured horizontal distance, ppm 523 and 524, "|", the angle to turn and
the distance to go. The instrument is in face II when the zenith angle
exceeds a half turn; a station oriented in face II has its directions a
half turn round in face I. The angle to turn is the bearing to the target
minus the telescope's bearing, in (-pi, pi]; the distance to go is the grid
distance to the target minus the measured distance on the grid (scaled by
1 + ppm x 1e-6). Angles agree to 1e-9 rad, distances to 1e-9 m."""
import sys

import numpy as np

TOL_RAD = 1e-9
TOL_M = 1e-9

failures = []
count = 0
with open(sys.argv[1], encoding="ascii") as table:
    for line in table:
        inputs, outputs = line.split("|")
        se, sn, te, tn, hz, v, flag, hd, p523, p524 = (float(x) for x in inputs.split())
        angle, dist = (float(x) for x in outputs.split())
        count += 1
        bearing = np.arctan2(te - se, tn - sn)
        face_two = v > np.pi
        oriented_face_one = flag == 1.0
        telescope = hz + np.pi if face_two == oriented_face_one else hz
        expected = np.pi - np.mod(np.pi - (bearing - telescope), 2 * np.pi)
        grid = hd * (1.0 + (p523 + p524) * 1e-6)
        expected_dist = np.hypot(te - se, tn - sn) - grid
        wrapped = np.mod(angle - expected + np.pi, 2 * np.pi) - np.pi
        if not (-np.pi < angle <= np.pi + 1e-12) or abs(wrapped) > TOL_RAD:
            failures.append(f"angle {angle!r} != {expected!r}: {line.strip()}")
        if abs(dist - expected_dist) > TOL_M:
            failures.append(f"distance {dist!r} != {expected_dist!r}: {line.strip()}")

if count < 100:
    failures.append(f"only {count} cases")
for failure in failures:
    print(failure)
print(f"{count} cases, {len(failures)} disagreements")
sys.exit(1 if failures else 0)
