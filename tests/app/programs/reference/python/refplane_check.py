#!/usr/bin/env python3
"""Independent check of a reference plane run: the plane through three
points, the foot of the perpendicular from a fourth, its signed offset and
its place along and across the line of the first two, worked with numpy
from vector geometry, against the records the instrument stored.

  refplane_check.py DB_FOLDER SCENE --within-scene M --within-stored M

The job files (every *.db under DB_FOLDER) are read with Python's sqlite3
and the independent record reader (tests/app/storage/python). The plane
points are the first two measurements of program 91 and the fixed point
between them (P1, P2 from the job, P3), the point off the plane the third
measurement; the scene gives the same points by their target ids P1, P2,
P3 and Q. Checked:
  - the plane result (98): d, y, x and the foot within --within-scene of
    the computation from the scene, and within --within-stored of the same
    computation from the stored measurements (polar from the stored station
    record; the records keep angles to 1e-7 rad);
  - the stake-out record (41): design height the foot's height, distance
    and height differences within --within-scene of 0.
Prints what does not hold and exits 1; silent and 0 when all holds.
"""
import glob
import os
import sqlite3
import struct
import sys

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "storage", "python"))
from read_records import decode  # noqa: E402


def value(token):
    if token.startswith("d:"):
        return struct.unpack("<d", struct.pack("<Q", int(token[2:], 16)))[0]
    if token.startswith("i:"):
        return int(token[2:])
    return token[2:]


def records(folder):
    out = []
    for db in sorted(glob.glob(os.path.join(folder, "**", "*.db"), recursive=True)):
        connection = sqlite3.connect("file:%s?mode=ro" % db, uri=True)
        try:
            rows = list(connection.execute("SELECT fs_object FROM fs_main ORDER BY fs_recid"))
        except sqlite3.OperationalError:
            continue
        for (blob,) in rows:
            kind, tokens = decode(bytes(blob))
            out.append((kind, [value(t) for t in tokens]))
    return out


def scene_targets(path):
    targets = {}
    with open(path) as scene:
        for line in scene:
            words = line.split()
            if len(words) >= 5 and words[0] == "target":
                targets[words[1]] = np.array([float(w) for w in words[2:5]])
    return targets


def plane_offset(p1, p2, p3, q):
    """d signed along n = v x u (u = P2 - P1, v = P3 - P1), the foot F,
    x along P1-P2 from P1, y across it, positive on P3's side."""
    u = p2 - p1
    v = p3 - p1
    n = np.cross(v, u)
    n_unit = n / np.linalg.norm(n)
    d = float(np.dot(q - p1, n_unit))
    foot = q - d * n_unit
    u_unit = u / np.linalg.norm(u)
    x = float(np.dot(foot - p1, u_unit))
    across = (foot - p1) - x * u_unit
    y = float(np.linalg.norm(across))
    towards_p3 = v - np.dot(v, u_unit) * u_unit
    if np.dot(across, towards_p3) < 0:
        y = -y
    return np.array([d, y, x, foot[0], foot[1], foot[2]])


def main(argv):
    if len(argv) != 7 or argv[3] != "--within-scene" or argv[5] != "--within-stored":
        print(__doc__)
        return 2
    folder, scene_path = argv[1], argv[2]
    within_scene, within_stored = float(argv[4]), float(argv[6])
    problems = []
    all_records = records(folder)
    # Fields after the time stamp, application and sub-id.
    stations = [f[3:] for k, f in all_records if k == 2]
    measured = [f[3:] for k, f in all_records if k == 10 and f[1] == 91 and f[2] == 0]
    fixed = [f for k, f in all_records if k == 18]
    results = [f[3:] for k, f in all_records if k == 98]
    stakes = [f[3:] for k, f in all_records if k == 41]
    if len(stations) != 1 or len(measured) != 3 or len(fixed) != 1 or len(results) != 1 or len(stakes) != 1:
        print("records: %d stations, %d measurements of 91, %d fixed points, %d results, %d stake-outs"
              % (len(stations), len(measured), len(fixed), len(results), len(stakes)))
        return 1
    stored = np.array(results[0][1:7], dtype=float)

    targets = scene_targets(scene_path)
    expected = plane_offset(targets["P1"], targets["P2"], targets["P3"], targets["Q"])
    names = ["d", "y", "x", "foot E", "foot N", "foot H"]
    for name, got, want in zip(names, stored, expected):
        if abs(got - want) > within_scene:
            problems.append("scene: %s %.9f, expected %.9f" % (name, got, want))

    # The station record: id, code, E, N, H, instrument height.
    station = np.array(stations[0][2:5], dtype=float)
    instrument = float(stations[0][5])

    def polar(m):
        # id, Hz, V, slope distance, reflector height
        hz, v, slope, reflector = float(m[1]), float(m[2]), float(m[3]), float(m[4])
        horizontal = slope * np.sin(v)
        return station + np.array([horizontal * np.sin(hz), horizontal * np.cos(hz),
                                   instrument + slope * np.cos(v) - reflector])

    p2 = np.array(fixed[0][2:5], dtype=float)
    from_job = plane_offset(polar(measured[0]), p2, polar(measured[1]), polar(measured[2]))
    for name, got, want in zip(names, stored, from_job):
        if abs(got - want) > within_stored:
            problems.append("stored: %s %.9f, from the job's measurements %.9f" % (name, got, want))

    # id, design height, reflector height, distance, height and angle differences
    stake = stakes[0]
    if abs(float(stake[1]) - stored[5]) > 1e-9:
        problems.append("stake-out: design height %.9f, the foot's %.9f" % (float(stake[1]), stored[5]))
    for name, index in (("distance difference", 3), ("height difference", 4)):
        if abs(float(stake[index])) > within_scene:
            problems.append("stake-out: %s %.9f" % (name, float(stake[index])))
    for line in problems:
        print(line)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
