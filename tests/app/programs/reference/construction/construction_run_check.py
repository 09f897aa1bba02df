#!/usr/bin/env python3
"""Independent check of a construction run from the scene.

Reads the decoded records (one "TYPE TOKEN..." a line, as
tests/app/storage/python/read_records.py gives them) and checks, with numpy
from the scene alone:
- the station record of the line system (program 92, sub-id 92): easting,
  northing and height of the station in the system of the base line (origin
  the start point, northing along the line to the end point, easting to its
  right, heights against the start point; instrument height 0, so the
  station height is the telescope axis);
- the as-built measurement (the last measurement of program 92): its
  horizontal angle, zenith angle and slope distance from that station give
  the point's along, offset and height, which must be those given.
Prints what differs and exits 1; exits 0 when all lie within the tolerance.
"""
import argparse
import struct
import sys

import numpy as np


def value(token):
    assert token.startswith("d:"), token
    return struct.unpack(">d", bytes.fromhex(token[2:]))[0]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("records")
    parser.add_argument("--station", nargs=4, type=float, required=True)
    parser.add_argument("--start", nargs=3, type=float, required=True)
    parser.add_argument("--end", nargs=3, type=float, required=True)
    parser.add_argument("--as-built", nargs=3, type=float)
    # The last station record after the end: the station in the given
    # system (E, N, H).
    parser.add_argument("--given-station", action="store_true")
    parser.add_argument("--within", type=float, required=True)
    # The newest station of the line system (a continued site) in place of
    # the first.
    parser.add_argument("--newest", action="store_true")
    args = parser.parse_args()

    rows = [line.split() for line in open(args.records) if line.strip()]
    start = np.array(args.start)
    end = np.array(args.end)
    along_axis = (end[:2] - start[:2]) / np.linalg.norm(end[:2] - start[:2])
    right_axis = np.array([along_axis[1], -along_axis[0]])
    st = np.array(args.station)
    rel = st[:2] - start[:2]
    expected_station = np.array([rel @ right_axis, rel @ along_axis, st[2] + st[3] - start[2]])

    failures = []
    # Station: type 2, app 92, sub-id 92; tokens after the type: time, app,
    # sub-id, id, code, E, N, H, instrument height.
    line_stations = [r for r in rows if r[0] == "2" and r[2] == "i:92" and r[3] == "i:92"]
    if not line_stations:
        failures.append("no station record of the line system")
    else:
        first = line_stations[-1] if args.newest else line_stations[0]
        got = np.array([value(first[6]), value(first[7]), value(first[8])])
        if not np.max(np.abs(got - expected_station)) <= args.within:
            failures.append("station %s, expected %s" % (got, expected_station))

    if args.given_station:
        want = st[:2].tolist() + [st[2] + st[3]]
        last = line_stations[-1] if line_stations else None
        if last is None or len(line_stations) < 2:
            failures.append("no station record of the end")
        else:
            got = np.array([value(last[6]), value(last[7]), value(last[8])])
            if not np.max(np.abs(got - np.array(want))) <= args.within:
                failures.append("station at the end %s, expected %s" % (got, want))

    if args.as_built is None:
        pass
    # The as-built measurement: the last measurement of program 92, sub-id 0.
    elif not [r for r in rows if r[0] == "10" and r[2] == "i:92" and r[3] == "i:0"] or not line_stations:
        failures.append("no as-built measurement")
    else:
        measured = [r for r in rows if r[0] == "10" and r[2] == "i:92" and r[3] == "i:0"]
        m = measured[-1]
        hz, v, sd = value(m[5]), value(m[6]), value(m[7])
        horizontal = sd * np.sin(v)
        offset = expected_station[0] + horizontal * np.sin(hz)
        along = expected_station[1] + horizontal * np.cos(hz)
        height = expected_station[2] + sd * np.cos(v)
        got = np.array([along, offset, height])
        want = np.array(getattr(args, "as_built"))
        if not np.max(np.abs(got - want)) <= args.within:
            failures.append("as-built %s, expected %s" % (got, want))

    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
