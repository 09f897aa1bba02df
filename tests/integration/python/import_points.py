#!/usr/bin/python3
"""Point files of other systems for the import runs, written from the
formats' descriptions, and the check of the job an import made from them.

  import_points.py gsi OUT COUNT
      COUNT fixed points as GSI8 lines with CR LF: word 11 (the point id,
      right-aligned and padded with zeros), 81, 82 and 83 (metres, the unit
      digit 0 for millimetres or 6 for tenths of a millimetre), signs of both
      kinds; the points to OUT.points
  import_points.py landxml OUT
      a metric LandXML 1.2 document of CgPoints (name, desc, "N E H"),
      pretty-printed by python3-lxml; the points to OUT.points
  import_points.py compare JOB_DB POINTS FOLDER
      the job file's fixed points against the file's, in file order, each
      field compared by the storage tests' independent record reader
      (read_records.py, through a records.txt written into FOLDER)

  import_points.py compare-seeded JOB_DB SEEDED FILE
      the job file's fixed points against the job this system's own writers
      exported into FILE (a GSI or LandXML file; SEEDED: its points), in
      order, each blob decoded by read_records.py: ids and codes exactly,
      coordinates within half the last digit FILE carries (GSI: the unit
      digit of words 81 to 83; LandXML: six decimals of metres); what the
      format cannot carry is expected as the format gives it (GSI point
      lines hold no code; a LandXML point of a height alone reads 0, 0, H)

A .points file: one point a line, "id<TAB>easting<TAB>northing<TAB>height
<TAB>code", the numbers as the decimal texts in metres the file holds.
Prints "FAIL: ..." for each failure; exit status 0 when there is none.
"""
import decimal
import os
import shutil
import sqlite3
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "app", "storage", "python"))
import read_records  # noqa: E402

FIXED_POINT = 18


def gsi_id(index):
    # Numbers, letters and signs, each id once.
    kinds = ("%d" % (1000 + index), "P%d" % index, "A-%d" % index, "S%d.%d" % (index // 100, index % 100), "K%d" % index)
    return kinds[index % len(kinds)][-8:]


def gsi_word(wi, info, data):
    sign = "-" if data.startswith("-") else "+"
    digits = data.lstrip("+-")
    return "%02d%s%s%s " % (wi, info, sign, digits.rjust(8, "0"))


def write_gsi(out, count):
    points = []
    with open(out, "wb") as f:
        for i in range(1, count + 1):
            pid = gsi_id(i)
            # Millimetres or tenths of a millimetre, alternating by point.
            unit, scale = ("0", 3) if i % 2 else ("6", 4)
            raw = (1234567 + i * 7919) % 99999999, (-(9876543 + i * 104729)) % 99999999, i * 37 - 5000
            if i % 7 == 0:
                raw = raw[0], -raw[1], raw[2]
            words = [gsi_word(11, "....", pid)]
            texts = []
            for wi, value in zip((81, 82, 83), raw):
                words.append(gsi_word(wi, "..." + unit, "%d" % value))
                texts.append(str(decimal.Decimal(value).scaleb(-scale)))
            f.write(("".join(words) + "\r\n").encode("ascii"))
            # The reader drops the zeros that pad the id.
            points.append((pid.lstrip("0") or "0", texts[0], texts[1], texts[2], ""))
    write_points(out + ".points", points)


def write_landxml(out):
    from lxml import etree
    ns = "http://www.landxml.org/schema/LandXML-1.2"
    root = etree.Element("{%s}LandXML" % ns, nsmap={None: ns}, version="1.2", date="2026-12-15", time="08:00:00")
    units = etree.SubElement(root, "{%s}Units" % ns)
    etree.SubElement(units, "{%s}Metric" % ns, areaUnit="squareMeter", linearUnit="meter", volumeUnit="cubicMeter",
                     temperatureUnit="celsius", pressureUnit="milliBars", angularUnit="decimal degrees",
                     directionUnit="decimal degrees")
    app = etree.SubElement(root, "{%s}Application" % ns, name="outside", manufacturer="someone")
    etree.SubElement(app, "{%s}Author" % ns, createdBy="lxml")
    cg = etree.SubElement(root, "{%s}CgPoints" % ns)
    points = []
    for i in range(1, 121):
        name = ("PT%d" % i) if i % 10 else ("Base-%d" % i)
        code = ("C%d" % (i % 6)) if i % 4 else ""
        n = "%.4f" % (5432100.0 + i * 1.7071)
        e = "%.3f" % (-123.0 + i * 2.5)
        h = "%.4f" % (400.0 - i * 0.0625)
        attributes = {"name": name}
        if code:
            attributes["desc"] = code
        etree.SubElement(cg, "{%s}CgPoint" % ns, **attributes).text = "%s %s %s" % (n, e, h)
        points.append((name, e, n, h, code))
    with open(out, "wb") as f:
        f.write(etree.tostring(root, xml_declaration=True, encoding="UTF-8", pretty_print=True))
    write_points(out + ".points", points)


def write_points(path, points):
    with open(path, "w", encoding="latin-1") as f:
        for p in points:
            f.write("\t".join(p) + "\n")


def double_token(text):
    return "d:%016x" % struct.unpack("<Q", struct.pack("<d", float(decimal.Decimal(text))))[0]


def compare(db_path, points_path, folder):
    failures = []
    with open(points_path, encoding="latin-1") as f:
        points = [line.rstrip("\n").split("\t") for line in f if line.strip()]
    os.makedirs(folder, exist_ok=True)
    for name in os.listdir(folder):
        os.remove(os.path.join(folder, name))
    shutil.copy(db_path, os.path.join(folder, "job.db"))
    db = sqlite3.connect("file:%s?mode=ro" % db_path, uri=True)
    info = dict(db.execute("SELECT fs_key, fs_value FROM fs_info"))
    recids = [r for (r,) in db.execute("SELECT fs_recid FROM fs_main WHERE fs_itemtype = ? ORDER BY fs_recid",
                                       (FIXED_POINT,))]
    db.close()
    if len(recids) != len(points):
        failures.append("%d fixed points in the job, %d in the file" % (len(recids), len(points)))
    # The k-th point of the file is the k-th fixed point stored: the import
    # keeps the file's order.
    with open(os.path.join(folder, "records.txt"), "w", encoding="latin-1") as f:
        for recid, (pid, e, n, h, code) in zip(recids, points):
            # Fields: id, point class (0 for imported points), E, N, H, code.
            tokens = ["i:%d" % FIXED_POINT, "t:" + pid, "i:0", double_token(e), double_token(n), double_token(h),
                      "t:" + code]
            f.write("%s %s %d %s\n" % (info["fsjobname"], info["fscontenttype"], recid, " ".join(tokens)))
    if any(" " in p[0] or " " in p[4] for p in points):
        failures.append("a text with a blank cannot be written to records.txt")
    if read_records.main(folder) != 0:
        failures.append("the record reader found differences (above)")
    for failure in failures:
        print("FAIL: " + failure)
    return 1 if failures else 0


# The last digit of each GSI unit digit, in metres (feet units are no
# metric file and fail).
GSI_LAST_DIGIT = {"0": 0.001, "6": 0.0001, "8": 0.00001}


def last_digit(path):
    with open(path, "rb") as f:
        data = f.read()
    if path.upper().endswith(".XML"):
        if b'linearUnit="meter"' not in data:
            return None, "the document is not in metres"
        return 0.000001, None
    digits = set()
    for line in data.decode("latin-1").splitlines():
        width = 24 if line.startswith("*") else 16
        line = line[1:] if line.startswith("*") else line
        for at in range(0, len(line) - 6, width):
            if line[at:at + 2] in ("81", "82", "83"):
                digits.add(line[at + 5])
    if not digits or not digits <= set(GSI_LAST_DIGIT):
        return None, "unit digits %s" % sorted(digits)
    return max(GSI_LAST_DIGIT[d] for d in digits), None


def unpack_double(token):
    return struct.unpack("<d", struct.pack("<Q", int(token[2:], 16)))[0]


def compare_seeded(db_path, seeded_path, file_path):
    failures = []
    xml = file_path.upper().endswith(".XML")
    digit, problem = last_digit(file_path)
    if problem:
        failures.append(problem)
        digit = 0.0
    tolerance = digit / 2 + 1e-9
    unset = sys.float_info.max
    with open(seeded_path, encoding="latin-1") as f:
        seeded = [line.rstrip("\n").split("\t") for line in f if line.strip()]
    db = sqlite3.connect("file:%s?mode=ro" % db_path, uri=True)
    # Text ids hold the job's Latin-1 bytes.
    db.text_factory = lambda b: b.decode("latin-1")
    rows = list(db.execute("SELECT fs_recid, fs_textid, fs_object FROM fs_main WHERE fs_itemtype = ? "
                           "ORDER BY fs_recid", (FIXED_POINT,)))
    db.close()
    if len(rows) != len(seeded):
        failures.append("%d fixed points in the job, %d seeded" % (len(rows), len(seeded)))
    for (recid, text_id, blob), (pid, e, n, h, code) in zip(rows, seeded):
        where = "row %d (%s)" % (recid, pid)
        try:
            item_type, tokens = read_records.decode(bytes(blob))
        except read_records.BlobError as error:
            failures.append("%s: %s" % (where, error))
            continue
        want = [float(v) if v else unset for v in (e, n, h)]
        if xml and want[0] == unset and want[1] == unset:
            want[0] = want[1] = 0.0
        got_id, got_class, got_code = tokens[0][2:], tokens[1], tokens[5][2:]
        # The job engine raises the ASCII letters of a text id only.
        upper = "".join(c.upper() if "a" <= c <= "z" else c for c in pid)
        if item_type != FIXED_POINT or got_id != pid or text_id != upper or got_class != "i:0":
            failures.append("%s: type %d, id %r (text id %r), class %s" % (where, item_type, got_id, text_id,
                                                                          got_class))
        if got_code != (code if xml else ""):
            failures.append("%s: code %r, expected %r" % (where, got_code, code if xml else ""))
        for name, token, value in zip("ENH", tokens[2:5], want):
            got = unpack_double(token)
            if value == unset or got == unset:
                if got != value:
                    failures.append("%s %s: %r, expected %r" % (where, name, got, value))
            elif abs(got - value) > tolerance:
                failures.append("%s %s: %.9f, expected %.9f within %g" % (where, name, got, value, tolerance))
    for failure in failures[:50]:
        print("FAIL: " + failure)
    print("%d points compared within %g, %d failures" % (min(len(rows), len(seeded)), tolerance, len(failures)))
    return 1 if failures else 0


def main(argv):
    if len(argv) == 4 and argv[1] == "gsi":
        write_gsi(argv[2], int(argv[3]))
        return 0
    if len(argv) == 3 and argv[1] == "landxml":
        write_landxml(argv[2])
        return 0
    if len(argv) == 5 and argv[1] == "compare-seeded":
        return compare_seeded(argv[2], argv[3], argv[4])
    if len(argv) == 5 and argv[1] == "compare":
        return compare(argv[2], argv[3], argv[4])
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
