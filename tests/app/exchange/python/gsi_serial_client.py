#!/usr/bin/python3
"""An outside computer on the instrument's cable port receiving a job sent as
GSI lines: opens the client end with pyserial (Debian's python3-serial),
opens the line with "GSI", then reads the lines (each ending in CR LF) up to
the line holding only the end-of-file character 0x1A.

Checks: the lines are those of the expected file (the same job exported to
a file), byte for byte and in order.

usage: gsi_serial_client.py PORT EXPECTED_FILE [TIMEOUT_S]
Prints "lines N"; exit 0 when every check passed.
"""
import sys

import serial


def main():
    port, expected_file = sys.argv[1], sys.argv[2]
    timeout = float(sys.argv[3]) if len(sys.argv) > 3 else 60.0
    with open(expected_file, "rb") as f:
        expected = [line for line in f.read().split(b"\r\n") if line]
    failures = []
    lines = []
    with serial.Serial(port, baudrate=115200, timeout=timeout) as link:
        link.write(b"GSI\r\n")
        link.flush()
        while True:
            line = link.read_until(b"\r\n")
            if not line.endswith(b"\r\n"):
                failures.append("no end of file within %.0f s after %d lines: %r" % (timeout, len(lines), line[-80:]))
                break
            if line == b"\x1a\r\n":
                break
            lines.append(line[:-2])
    print("lines %d" % len(lines))
    if lines != expected:
        failures.append("the lines differ from the file's:\n  got      %r\n  expected %r" % (lines, expected))
    for failure in failures:
        print("FAIL: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
