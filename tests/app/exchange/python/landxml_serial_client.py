#!/usr/bin/python3
"""An outside computer on the instrument's cable port receiving a LandXML
export: opens the client end with pyserial (Debian's python3-serial), opens
the line with "LANDXML", then reads the steps (each a message ending in
CR LF) up to the line holding only the end-of-file character 0x1A, joins
them and reads the document with python3-lxml.

Checks: the first step begins with the UTF-8 byte order mark and no other
step does; the joined text is UTF-8 and a LandXML 1.1 document with the
given number of CgPoint elements.

usage: landxml_serial_client.py PORT POINTS [TIMEOUT_S]
Prints "points N" and "steps N"; exit 0 when every check passed.
"""
import sys

import serial
from lxml import etree

NS = "{http://www.landxml.org/schema/LandXML-1.1}"
BOM = b"\xef\xbb\xbf"


def main():
    port, points = sys.argv[1], int(sys.argv[2])
    timeout = float(sys.argv[3]) if len(sys.argv) > 3 else 60.0
    failures = []
    steps = []
    with serial.Serial(port, baudrate=115200, timeout=timeout) as link:
        link.write(b"LANDXML\r\n")
        link.flush()
        while True:
            step = link.read_until(b"\r\n")
            if not step.endswith(b"\r\n"):
                failures.append("no end of file within %.0f s after %d steps: %r" % (timeout, len(steps), step[-80:]))
                break
            if step == b"\x1a\r\n":
                break
            steps.append(step[:-2])
    print("steps %d" % len(steps))
    if not steps:
        failures.append("no step arrived")
    else:
        if not steps[0].startswith(BOM):
            failures.append("the first step has no byte order mark: %r" % steps[0][:20])
        for i, step in enumerate(steps[1:], 1):
            if step.startswith(BOM):
                failures.append("step %d has a byte order mark" % i)
    text = b"\n".join(steps)
    try:
        text.decode("utf-8")
    except UnicodeDecodeError as e:
        failures.append("not UTF-8: %s" % e)
    try:
        root = etree.fromstring(text[len(BOM):] if text.startswith(BOM) else text)
        found = len(root.findall(".//%sCgPoint" % NS))
        print("points %d" % found)
        if root.tag != NS + "LandXML" or root.get("version") != "1.1":
            failures.append("root %s version %s" % (root.tag, root.get("version")))
        if found != points:
            failures.append("%d points, expected %d" % (found, points))
    except etree.XMLSyntaxError as e:
        failures.append("not a document: %s" % e)
    for f in failures:
        print(f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
