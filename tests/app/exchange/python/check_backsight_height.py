#!/usr/bin/python3
"""Reads one exported LandXML file as an outside program would and checks
its backsights' target heights.

  - xmllint --noout (libxml2-utils) accepts the file;
  - python3-lxml reads it; the root is LandXML 1.1 in its namespace, with
    one Survey holding the InstrumentSetup elements;
  - every Backsight carries azimuth, circle and setupID, and targetHeight
    exactly as EXPECTED says: "-" for no such attribute, else its text.
Prints "ok" and exits 0 when every check passed.

usage: check_backsight_height.py FILE EXPECTED
"""
import subprocess
import sys

from lxml import etree

NS = "http://www.landxml.org/schema/LandXML-1.1"
Q = "{%s}" % NS


def main(path, expected):
    failures = []
    lint = subprocess.run(["xmllint", "--noout", path], capture_output=True, text=True)
    if lint.returncode != 0:
        failures.append("xmllint: " + lint.stderr.strip())
    root = etree.parse(path).getroot()
    if root.tag != Q + "LandXML" or root.get("version") != "1.1":
        failures.append("root %s version %s" % (root.tag, root.get("version")))
    surveys = root.findall(Q + "Survey")
    if len(surveys) != 1:
        failures.append("%d Survey elements" % len(surveys))
    backsights = root.findall(".//" + Q + "InstrumentSetup/" + Q + "Backsight")
    if not backsights:
        failures.append("no Backsight in an InstrumentSetup")
    for backsight in backsights:
        for name in ("azimuth", "circle", "setupID"):
            if backsight.get(name) is None:
                failures.append("Backsight without " + name)
        height = backsight.get("targetHeight")
        if expected == "-" and height is not None:
            failures.append("targetHeight %r the job does not hold" % height)
        if expected != "-" and height != expected:
            failures.append("targetHeight %r, expected %r" % (height, expected))
    for failure in failures:
        print(failure)
    if failures:
        return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
