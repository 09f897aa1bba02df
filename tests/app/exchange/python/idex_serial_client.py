#!/usr/bin/python3
"""An outside computer sending an IDEX file or a GSI code list to the
instrument's cable port, written from the formats' descriptions alone.

The IDEX writer lays out a fixed-point file as the exchange format describes
it: HEADER with VERSION, SYSTEM, UNITS and PROJECT, then DATABASE with one
POINTS table (PointNo, PointID, East, North, Elevation, Code, Date, CLASS),
a row per point: values separated by a comma and a tab, texts in double
quotes, reals with six decimals, the row ended by ';'; every line ends in
CR LF. The reader reads such a file back (the points it holds).

Modes:
  points PORT FILE COUNT SEED [CUT | closing=TEXT]
      writes COUNT random points to FILE and sends it line by line: the
      first line opens the receive, each further line waits for the
      instrument's "?" reply to the one before; then "c", after which it
      prints "waiting" and the instrument's next reply must be TEXT (the
      receive's closing line, nothing before it), when given.
      With CUT the file ends after CUT rows of the POINTS table (no END
      lines, no "c"); the client then waits for the instrument's "@W127".
      Prints "point ID E N H" for each row sent and "replies R1,R2,...".
  codes PORT COUNT                    sends COUNT GSI8 code lines (word 41
      the code, word 42 its first attribute value), each answered by the
      instrument with "?" (added), "@W127" (no code) or another reply; then
      one line holding only 0x1A. Prints "code C V" per line, "replies ...".
  read FILE                           prints "point ID E N H" of a file.
Exit 0 when the exchange went as the mode expects.
"""
import random
import sys

import serial

HEADER = ["HEADER", "\tVERSION 1.20\t", "\tSYSTEM\t\"PC\"", "\tUNITS", "\t\tLINEAR  METRE",
          "\t\tTIME    DMY", "\tEND UNITS", "\tPROJECT", "\t\tNAME\t\"OFFICE\"", "\tEND PROJECT", "END HEADER"]
COLUMNS = "\tPOINTS (PointNo, PointID, East, North, Elevation, Code, Date, CLASS)"


def random_points(count, seed):
    rng = random.Random(seed)
    points = []
    for i in range(count):
        pid = "P%d%s" % (i + 1, rng.choice(["", "A", "_X"]))
        east = round(rng.uniform(-50000, 900000), 6)
        north = round(rng.uniform(-50000, 900000), 6)
        height = round(rng.uniform(-400, 4000), 6)
        points.append((pid, east, north, height))
    return points


def write_points(points, cut=None):
    lines = list(HEADER) + ["DATABASE", COLUMNS]
    rows = points if cut is None else points[:cut]
    for n, (pid, e, no, h) in enumerate(rows, 1):
        lines.append("\t\t%d,\t\"%s\",\t%f,\t%f,\t%f,\t\"\",\t05-03-2021/14:07:00.0\t,\tFIX;" % (n, pid, e, no, h))
    if cut is None:
        lines += ["\tEND POINTS", "END DATABASE"]
    return lines


def read_points(text):
    """The rows of the POINTS tables: id and the three coordinates."""
    points = []
    inside = False
    for raw in text.split("\n"):
        line = raw.rstrip("\r").strip()
        if line.startswith("POINTS"):
            inside = True
            continue
        if line.startswith("END POINTS"):
            inside = False
            continue
        if inside and line.endswith(";"):
            values = [v.strip() for v in line[:-1].split(",")]
            points.append((values[1].strip('"'), float(values[2]), float(values[3]), float(values[4])))
    return points


def reply(link, timeout):
    link.timeout = timeout
    text = link.read_until(b"\r\n")
    return text[:-2].decode("latin-1") if text.endswith(b"\r\n") else None


def send_lines(link, lines, end):
    """Sends the lines, each after the reply to the one before; the replies."""
    replies = []
    for i, line in enumerate(lines):
        if i > 0:
            replies.append(reply(link, 30.0))
            if replies[-1] != "?":
                return replies
        link.write(line.encode("latin-1") + b"\r\n")
        link.flush()
    if end is not None:
        replies.append(reply(link, 30.0))
        link.write(end + b"\r\n")
        link.flush()
    return replies


def gsi8(index, data):
    data = data[-8:].rjust(8, "0")
    return "%d....+%s " % (index, data)


def main():
    mode = sys.argv[1]
    if mode == "read":
        with open(sys.argv[2], "r", encoding="latin-1", newline="") as f:
            for p in read_points(f.read()):
                print("point %s %.6f %.6f %.6f" % p)
        return 0
    port = sys.argv[2]
    failures = []
    with serial.Serial(port, baudrate=115200, timeout=30.0) as link:
        if mode == "points":
            path, count, seed = sys.argv[3], int(sys.argv[4]), int(sys.argv[5])
            extra = sys.argv[6] if len(sys.argv) > 6 else ""
            closing = extra[len("closing="):] if extra.startswith("closing=") else None
            cut = int(extra) if extra and closing is None else None
            points = random_points(count, seed)
            lines = write_points(points, cut)
            with open(path, "w", encoding="latin-1", newline="") as f:
                f.write("".join(line + "\r\n" for line in lines))
            # The reader reads back what the writer meant.
            with open(path, "r", encoding="latin-1", newline="") as f:
                if read_points(f.read()) != [(p[0], p[1], p[2], p[3]) for p in points[:cut]]:
                    failures.append("the file does not read back")
            for p in points[:cut]:
                print("point %s %.6f %.6f %.6f" % p)
            sys.stdout.flush()
            replies = send_lines(link, lines, None if cut is not None else b"c")
            if cut is not None:
                # The last row's "?" came; the instrument now waits in vain.
                replies.append(reply(link, 30.0))
                print("waiting")
                sys.stdout.flush()
                replies.append(reply(link, 120.0))
                if replies[-2:] != ["?", "@W127"]:
                    failures.append("replies at the cut: %r" % replies[-2:])
            else:
                if any(r != "?" for r in replies):
                    failures.append("replies %r" % replies)
                if closing is not None:
                    print("waiting")
                    sys.stdout.flush()
                    replies.append(reply(link, 30.0))
                    if replies[-1] != closing:
                        failures.append("the reply after \"c\": %r, wanted %r" % (replies[-1], closing))
            print("replies " + ",".join(str(r) for r in replies))
        elif mode == "codes":
            count = int(sys.argv[3])
            replies = []
            for i in range(count):
                code, value = "CODE%d" % (i + 1), "V%d" % (i + 1)
                print("code %s %s" % (code, value))
                link.write((gsi8(41, code) + gsi8(42, value)).encode("latin-1") + b"\r\n")
                link.flush()
                replies.append(reply(link, 30.0))
            # A line without a code word.
            link.write(gsi8(42, "LOST").encode("latin-1") + b"\r\n")
            link.flush()
            replies.append(reply(link, 30.0))
            link.write(b"\x1a\r\n")
            link.flush()
            replies.append(reply(link, 30.0))
            print("replies " + ",".join(str(r) for r in replies))
            if replies != ["?"] * count + ["@W127", "?"]:
                failures.append("replies %r" % replies)
        else:
            failures.append("unknown mode " + mode)
    for f in failures:
        print("FAIL: " + f)
    sys.stdout.flush()
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
