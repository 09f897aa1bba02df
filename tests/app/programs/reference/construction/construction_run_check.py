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
- with --pool, the value pool's user files as the instrument left them
  (32-byte records: the id a little-endian 16-bit number at byte 4, the
  value as text in the 18 bytes from byte 12; the newer of the two files):
  values 84 to 86 the station in the given system, texts 401 and 402 the
  base line's ids, values 434 to 439 its points in the given system, value
  426 the azimuth the end oriented the circle by (the telescope on the end
  point), which must be its grid azimuth within the encoder's resolution;
- with --aimed, the newest measurement of another program than 92 (taken
  on that target after the end) reads the target's grid azimuth as its
  horizontal angle within the encoder's resolution.
Prints what differs and exits 1; exits 0 when all lie within the tolerance.
"""
import argparse
import os
import struct
import sys

import numpy as np


def value(token):
    assert token.startswith("d:"), token
    return struct.unpack(">d", bytes.fromhex(token[2:]))[0]


# The instrument's angle encoder reads in steps of 1e-7 rad.
ENCODER_RESOLUTION = 1e-7


def pool_entries(folder):
    files = [os.path.join(folder, n) for n in ("SPLUSER1.conf", "SPLUSER2.conf")]
    files = [f for f in files if os.path.exists(f)]
    if not files:
        return {}
    data = open(max(files, key=os.path.getmtime), "rb").read()
    entries = {}
    for at in range(0, len(data) - 31, 32):
        ident = struct.unpack_from("<H", data, at + 4)[0]
        if ident:
            entries[ident] = data[at + 12:at + 30].split(b"\0")[0].decode("latin-1")
    return entries


def grid_azimuth(frm, to):
    return float(np.arctan2(to[0] - frm[0], to[1] - frm[1]) % (2 * np.pi))


def angle_apart(a, b):
    return abs((a - b + np.pi) % (2 * np.pi) - np.pi)


def check_pool(args, failures):
    pool = pool_entries(args.pool)
    st = np.array(args.station)
    number = {}
    for ident in [84, 85, 86, 426] + list(range(434, 440)):
        try:
            number[ident] = float(pool[ident])
        except (KeyError, ValueError):
            failures.append("pool value %d unreadable: %r" % (ident, pool.get(ident)))
            return
    station = np.array([st[0], st[1], st[2] + st[3]])
    got = np.array([number[84], number[85], number[86]])
    if not np.max(np.abs(got - station)) <= args.within:
        failures.append("values 84 to 86 %s, expected %s" % (got, station))
    if (pool.get(401), pool.get(402)) != ("S", "E"):
        failures.append("texts 401, 402 %r, %r" % (pool.get(401), pool.get(402)))
    line = np.array([number[i] for i in range(434, 440)])
    want = np.concatenate([args.start, args.end])
    if not np.max(np.abs(line - want)) <= args.within:
        failures.append("values 434 to 439 %s, expected %s" % (line, want))
    azimuth = grid_azimuth(st, args.end)
    if not angle_apart(number[426], azimuth) <= ENCODER_RESOLUTION:
        failures.append("value 426 %.10f, grid azimuth %.10f" % (number[426], azimuth))


def check_aimed(args, rows, failures):
    others = [r for r in rows if r[0] == "10" and r[2] != "i:92"]
    if not others:
        failures.append("no measurement on the aimed target")
        return
    hz = value(others[-1][5])
    azimuth = grid_azimuth(args.station, args.aimed)
    if not angle_apart(hz, azimuth) <= ENCODER_RESOLUTION:
        failures.append("Hz on the aimed target %.10f, grid azimuth %.10f" % (hz, azimuth))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("records")
    parser.add_argument("--station", nargs=4, type=float, required=True)
    parser.add_argument("--start", nargs=3, type=float, required=True)
    parser.add_argument("--end", nargs=3, type=float, required=True)
    parser.add_argument("--as-built", nargs=3, type=float)
    # The staked layout point: its id, then along, offset and height.
    parser.add_argument("--layout", nargs=4)
    # The last station record after the end: the station in the given
    # system (E, N, H).
    parser.add_argument("--given-station", action="store_true")
    parser.add_argument("--within", type=float, required=True)
    # The newest station of the line system (a continued site) in place of
    # the first.
    parser.add_argument("--newest", action="store_true")
    parser.add_argument("--pool")
    # The scene's E, N of the target the telescope was aimed at last.
    parser.add_argument("--aimed", nargs=2, type=float)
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

    def line_point(m):
        # Along, offset and height of a measurement from the line-system
        # station: Hz is the azimuth there.
        hz, v, sd = value(m[5]), value(m[6]), value(m[7])
        horizontal = sd * np.sin(v)
        offset = expected_station[0] + horizontal * np.sin(hz)
        along = expected_station[1] + horizontal * np.cos(hz)
        height = expected_station[2] + sd * np.cos(v)
        return np.array([along, offset, height])

    measured = [r for r in rows if r[0] == "10" and r[2] == "i:92" and r[3] == "i:0"]
    if args.as_built is None:
        pass
    # The as-built measurement: the last measurement of program 92, sub-id 0.
    elif not measured or not line_stations:
        failures.append("no as-built measurement")
    else:
        got = line_point(measured[-1])
        want = np.array(getattr(args, "as_built"))
        if not np.max(np.abs(got - want)) <= args.within:
            failures.append("as-built %s, expected %s" % (got, want))

    if args.layout is not None:
        staked = [r for r in measured if r[4] == "t:" + args.layout[0]]
        if len(staked) != 1 or not line_stations:
            failures.append("%d layout records of %s" % (len(staked), args.layout[0]))
        else:
            got = line_point(staked[0])
            want = np.array([float(x) for x in args.layout[1:]])
            if not np.max(np.abs(got - want)) <= args.within:
                failures.append("layout %s %s, expected %s" % (args.layout[0], got, want))

    if args.pool is not None:
        check_pool(args, failures)
    if args.aimed is not None:
        check_aimed(args, rows, failures)

    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
