#!/usr/bin/python3
"""LandXML documents of another writer (python3-lxml) for the import runs
that check what an import keeps; the points each holds go to OUT.points in
the form import_points.py compares ("id<TAB>easting<TAB>northing<TAB>height
<TAB>code", the decimal texts of the file).

  import_truth_files.py one-line OUT COUNT
      COUNT CgPoints with codes, the whole document on one line (lxml
      without pretty printing), coordinates with six decimals
  import_truth_files.py comments OUT
      50 CgPoints, 20 of them (the numbers that are multiples of 5 or end
      in 2 or 7) each inside a comment of its own
  import_truth_files.py cut OUT COUNT
      COUNT CgPoints pretty-printed, the document cut in the middle of the
      last point (no closing tags)
"""
import sys

from lxml import etree

NS = "http://www.landxml.org/schema/LandXML-1.2"


def document():
    root = etree.Element("{%s}LandXML" % NS, nsmap={None: NS}, version="1.2", date="2026-12-16", time="09:00:00")
    units = etree.SubElement(root, "{%s}Units" % NS)
    etree.SubElement(units, "{%s}Metric" % NS, linearUnit="meter", areaUnit="squareMeter", volumeUnit="cubicMeter")
    return root, etree.SubElement(root, "{%s}CgPoints" % NS)


def point(i):
    name = "PT%d" % i
    code = "C%d" % (i % 7)
    n = "%.6f" % (5430000.0 + i * 3.141593)
    e = "%.6f" % (340429.672693 + i * 1.000001)
    h = "%.6f" % (400.0 - i * 0.062501)
    return name, e, n, h, code


def add(parent, p):
    name, e, n, h, code = p
    element = etree.SubElement(parent, "{%s}CgPoint" % NS, name=name, desc=code)
    element.text = "%s %s %s" % (n, e, h)
    return element


def write_points(path, points):
    with open(path, "w", encoding="latin-1") as f:
        for p in points:
            f.write("\t".join(p) + "\n")


def one_line(out, count):
    root, cg = document()
    points = [point(i) for i in range(1, count + 1)]
    for p in points:
        add(cg, p)
    text = etree.tostring(root, xml_declaration=True, encoding="UTF-8")
    # The declaration on its line, the document on the next.
    assert text.count(b"\n") <= 1
    with open(out, "wb") as f:
        f.write(text)
    write_points(out + ".points", points)


def commented(i):
    return i % 5 == 0 or i % 10 == 2 or i % 10 == 7


def comments(out):
    root, cg = document()
    kept = []
    for i in range(1, 51):
        p = point(i)
        if commented(i):
            # The point as another element would write it, inside a comment.
            holder = etree.Element("CgPoint", name=p[0], desc=p[4])
            holder.text = "%s %s %s" % (p[2], p[1], p[3])
            text = etree.tostring(holder).decode()
            cg.append(etree.Comment(" " + text + " "))
        else:
            add(cg, p)
            kept.append(p)
    assert len(kept) == 30
    with open(out, "wb") as f:
        f.write(etree.tostring(root, xml_declaration=True, encoding="UTF-8", pretty_print=True))
    write_points(out + ".points", kept)


def cut(out, count):
    root, cg = document()
    points = [point(i) for i in range(1, count + 1)]
    for p in points:
        add(cg, p)
    text = etree.tostring(root, xml_declaration=True, encoding="UTF-8", pretty_print=True)
    last = text.rindex(b"<CgPoint ")
    with open(out, "wb") as f:
        f.write(text[: last + 20])
    write_points(out + ".points", points[:-1])


def main(argv):
    if len(argv) >= 4 and argv[1] == "one-line":
        one_line(argv[2], int(argv[3]))
    elif len(argv) >= 3 and argv[1] == "comments":
        comments(argv[2])
    elif len(argv) >= 4 and argv[1] == "cut":
        cut(argv[2], int(argv[3]))
    else:
        print(__doc__)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
