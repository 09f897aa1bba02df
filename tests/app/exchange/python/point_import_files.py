#!/usr/bin/python3
"""Files of outside programs for the point imports, written from the formats'
descriptions with python3-lxml and python3-ezdxf (Debian), and an outside
reader of LandXML points.

  point_import_files.py landxml OUT.xml EXPECTED.csv
      a pretty-printed LandXML 1.1 document (lxml) in feet (Imperial), points
      with codes, a name with an at sign, an escaped name, a Latin-1 name and
      points whose coordinates stand on the next line between tabs
  point_import_files.py dxf OUTDIR
      drawings R12.dxf and R2000.dxf (ezdxf, LF) and their CR LF copies
      R12crlf.dxf, R2000crlf.dxf, with expected_dxf.csv: layers "Walls" and
      "Survey Pts", a block PT with an ATTDEF PTID and a POINT inside, POINTs
      (one without height), two INSERTs whose PTID is K1, three joined LINEs
  point_import_files.py read FILE.xml
      prints the CgPoints of a LandXML file as id;code;n;e;h in metres
      (h "-" when missing), names cut at '@'

Expected files: one line a point, id;code;n;e;h in Latin-1, in import order.
"""
import os
import sys

FOOT = 0.3048
NS = "http://www.landxml.org/schema/LandXML-1.1"


def landxml_points():
    pts = []
    for i in range(1, 41):
        name = "F%d" % i
        code = "CODE%d" % (i % 4)
        pts.append((name, name, code, 1000.0 + i * 1.25, 2000.0 - i * 0.5, 10.0 + i * 0.125 if i % 5 else None))
    pts.append(("W&K", "W&K", "A<B", 5.5, 6.5, 7.5))
    pts.append(("M\u00fcller@17", "M\u00fcller", "\u00e9t\u00e9", 8.0, 9.0, 1.0))
    return pts


def write_landxml(out, expected):
    from lxml import etree
    root = etree.Element("{%s}LandXML" % NS, nsmap={None: NS}, version="1.1", date="2026-12-14", time="12:00:00")
    units = etree.SubElement(root, "{%s}Units" % NS)
    etree.SubElement(units, "{%s}Imperial" % NS, areaUnit="squareFoot", linearUnit="foot",
                     volumeUnit="cubicFeet", temperatureUnit="fahrenheit", pressureUnit="inHG",
                     angularUnit="decimal degrees", directionUnit="decimal degrees")
    app = etree.SubElement(root, "{%s}Application" % NS, name="outside", manufacturer="someone")
    etree.SubElement(app, "{%s}Author" % NS, createdBy="lxml")
    cg = etree.SubElement(root, "{%s}CgPoints" % NS)
    rows = []
    for i, (name, pid, code, n, e, h) in enumerate(landxml_points()):
        p = etree.SubElement(cg, "{%s}CgPoint" % NS, name=name, desc=code)
        numbers = "%.4f %.4f" % (n, e) + ("" if h is None else " %.4f" % h)
        # Every third point as other writers lay it out: the numbers on a
        # line of their own between tabs.
        p.text = ("\n\t\t\t" + numbers.replace(" ", "\t") + "\n\t\t") if i % 3 == 0 else numbers
        rows.append((pid, code, n * FOOT, e * FOOT, None if h is None else h * FOOT))
    data = etree.tostring(root, xml_declaration=True, encoding="UTF-8", pretty_print=True)
    with open(out, "wb") as f:
        f.write(data)
    write_expected(expected, rows)


def write_expected(path, rows):
    with open(path, "wb") as f:
        for pid, code, n, e, h in rows:
            line = "%s;%s;%.9f;%.9f;%s\n" % (pid, code, n, e, "-" if h is None else "%.9f" % h)
            f.write(line.encode("latin-1"))


def read_landxml(path):
    from lxml import etree
    tree = etree.parse(path)
    factor = 1.0
    for unit in tree.iter("{%s}Imperial" % NS, "{%s}Metric" % NS):
        if unit.get("linearUnit") in ("foot", "USSurveyFoot"):
            factor = FOOT
    rows = []
    for p in tree.iter("{%s}CgPoint" % NS):
        numbers = (p.text or "").split()
        if len(numbers) < 2 or not p.get("name"):
            continue
        values = [float(x) * factor for x in numbers[:3]]
        rows.append((p.get("name").split("@")[0][:16], (p.get("desc") or "")[:16], values[0], values[1],
                     values[2] if len(values) > 2 else None))
    for pid, code, n, e, h in rows:
        line = "%s;%s;%.9f;%.9f;%s\n" % (pid, code, n, e, "-" if h is None else "%.9f" % h)
        sys.stdout.buffer.write(line.encode("latin-1"))


def drawing(version):
    import ezdxf
    doc = ezdxf.new(version)
    doc.layers.new("Walls")
    doc.layers.new("Survey Pts")
    block = doc.blocks.new(name="PT")
    block.add_attdef("PTID", (0, 0), dxfattribs={"height": 0.5})
    block.add_point((0, 0, 0))
    msp = doc.modelspace()
    rows = []
    msp.add_point((10.0, 20.0, 1.5), dxfattribs={"layer": "Walls"})
    rows.append(("Dxf_1", 10.0, 20.0, 1.5))
    msp.add_point((11.0, 21.0, -999.9999), dxfattribs={"layer": "Survey Pts"})
    rows.append(("Dxf_2", 11.0, 21.0, None))
    for k, (x, y) in enumerate([(30.0, 40.0), (31.0, 41.0)]):
        ref = msp.add_blockref("PT", (x, y, 2.0), dxfattribs={"layer": "Walls"})
        ref.add_attrib("PTID", "K1", (x, y))
        rows.append(("K1" if k == 0 else "K1(1)", x, y, 2.0))
    corners = [(0.0, 0.0), (5.0, 0.0), (5.0, 5.0), (0.0, 5.0)]
    for a, b in zip(corners, corners[1:]):
        msp.add_line((a[0], a[1], 3.0), (b[0], b[1], 3.0))
    for j, (x, y) in enumerate(corners):
        rows.append(("Dxf_%d" % (3 + j), x, y, 3.0))
    msp.add_point((1.0, 2.0, 3.0))
    rows.append(("Dxf_7", 1.0, 2.0, 3.0))
    return doc, rows


def write_dxf(outdir):
    for version, name in (("R12", "R12"), ("R2000", "R2000")):
        doc, rows = drawing(version)
        path = os.path.join(outdir, name + ".dxf")
        doc.saveas(path)
        with open(path, "rb") as f:
            data = f.read().replace(b"\r\n", b"\n")
        with open(path, "wb") as f:
            f.write(data)
        with open(os.path.join(outdir, name + "crlf.dxf"), "wb") as f:
            f.write(data.replace(b"\n", b"\r\n"))
    write_expected(os.path.join(outdir, "expected_dxf.csv"),
                   [(pid, "", y, x, h) for pid, x, y, h in rows])


def main():
    kind = sys.argv[1]
    if kind == "landxml":
        write_landxml(sys.argv[2], sys.argv[3])
    elif kind == "dxf":
        write_dxf(sys.argv[2])
    elif kind == "read":
        read_landxml(sys.argv[2])
    else:
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main())
