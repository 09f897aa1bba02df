#!/usr/bin/python3
"""An outside computer on the instrument's cable port receiving an IDEX
transfer line by line, written from the formats' descriptions alone: opens
the line with "IDEX", then answers each line the instrument sends (a line
ends in CR LF) with "?", the protocol's acknowledgement.

Modes:
  ack        acknowledges every line up to the line holding only the
             end-of-file character 0x1A; reads the lines with idex_reader.py
             and prints "lines N" and "points N" (the POINTS rows).
  refuse N   answers "x" to the N-th line instead; the instrument must then
             send "@W127" and nothing more. Prints "refused line N, then
             @W127".
Exit 0 when the exchange went as the mode expects.

usage: idex_export_client.py PORT MODE [N]
"""
import os
import sys

import serial

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from idex_reader import parse  # noqa: E402

TIMEOUT_S = 60.0


def main():
    port, mode = sys.argv[1], sys.argv[2]
    refuse = int(sys.argv[3]) if mode == "refuse" else 0
    lines = []
    with serial.Serial(port, baudrate=115200, timeout=TIMEOUT_S) as link:
        link.write(b"IDEX\r\n")
        link.flush()
        while True:
            line = link.read_until(b"\r\n")
            if not line.endswith(b"\r\n"):
                print("FAIL: no line within %.0f s after %d lines" % (TIMEOUT_S, len(lines)))
                return 1
            text = line[:-2].decode("latin-1")
            if text == "\x1a":
                break
            if refuse and len(lines) == refuse:
                if text != "@W127":
                    print("FAIL: %r after the refusal" % text)
                    return 1
                # Nothing follows the rejection.
                link.timeout = 0.5
                rest = link.read(1)
                if rest:
                    print("FAIL: more after @W127: %r" % rest)
                    return 1
                print("refused line %d, then @W127" % refuse)
                return 0
            lines.append(text)
            link.write(b"x\r\n" if len(lines) == refuse else b"?\r\n")
            link.flush()
    tree = parse(lines)
    database = tree.first("DATABASE")
    points = database.first("POINTS").rows if database is not None and database.first("POINTS") else []
    print("lines %d" % len(lines))
    print("points %d" % len(points))
    if len(lines) > 0 and tree.first("HEADER") is None:
        print("FAIL: no HEADER")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
