#!/usr/bin/python3
"""Reads a configuration set as an outside program would, from the file's
description: 8-bit text, every line ended by CR LF; "@t:CONFIG", "@i:" and
the instrument type, "@d:" and the date dd.mm.yyyy, the separator of two
slashes and 45 hyphens, then 25 lines "0:SET/<id>/<value>" with the ids in
the fixed order and signed 16-bit values.

usage: check_configset.py FILE [ID=VALUE ...]
Prints the values; exit 0 when the file holds exactly that and every
ID=VALUE given matches.
"""
import re
import sys

ORDER = [161, 204, 229, 205, 308, 120, 30, 34, 32, 95, 76, 138, 137, 135, 75, 37, 40, 41, 42, 43, 179, 171,
         206, 178, 173]


def main():
    data = open(sys.argv[1], "rb").read()
    failures = []
    if not data.endswith(b"\r\n"):
        failures.append("the last line has no CR LF")
    lines = data.decode("latin-1").split("\r\n")[:-1]
    if any("\n" in line or "\r" in line for line in lines):
        failures.append("a line end other than CR LF")
    if len(lines) != 29:
        failures.append("%d lines, not 29" % len(lines))
    lines += [""] * 29
    if lines[0] != "@t:CONFIG":
        failures.append("line 1 %r" % lines[0])
    if not re.fullmatch(r"@i:.{1,16}", lines[1]):
        failures.append("line 2 %r" % lines[1])
    if not re.fullmatch(r"@d:\d\d\.\d\d\.\d\d\d\d", lines[2]):
        failures.append("line 3 %r" % lines[2])
    if lines[3] != "//" + "-" * 45:
        failures.append("line 4 %r" % lines[3])
    values = {}
    for i, status in enumerate(ORDER):
        m = re.fullmatch(r"0:SET/(\d+)/(-?\d+)", lines[4 + i])
        if not m or int(m.group(1)) != status or not -32768 <= int(m.group(2)) <= 32767:
            failures.append("line %d %r, status %d expected" % (5 + i, lines[4 + i], status))
            continue
        values[status] = int(m.group(2))
    for want in sys.argv[2:]:
        status, value = (int(x) for x in want.split("="))
        if values.get(status) != value:
            failures.append("status %d is %r, not %d" % (status, values.get(status), value))
    print(" ".join("%d=%d" % (k, v) for k, v in values.items()))
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
