#!/usr/bin/env python3
"""Independent reader of the job files the storage tests write.

Opens every job file in the folder with Python's own sqlite3, decodes every
record blob with formats written from the record layouts (not from the C++
code) and compares the fields with what the test stored (records.txt: job,
content type, row id and the field tokens of each record).

Tokens: "d:" and the 16 hex digits of a double's bits, "i:" and an integer,
"t:" and a text. Only the Python standard library is used.
"""
import os
import sqlite3
import struct
import sys

HEADER = "IBB"  # time stamp, application id, application sub-id
# Field kinds after the item-type byte: T text, D double, B byte,
# h/H signed/unsigned 16-bit, i/I signed/unsigned 32-bit.
FORMATS = {
    18: "TBDDDT",                              # fixed point
    56: "TBDDDT" "DT",                         # mining fixed point
    9: HEADER + "D" * 12,                      # corrections
    10: HEADER + "TDDDD" "BBBBBBB" "Dhh" "iiii" "hHH",  # measurement
    22: HEADER + "TDDD",                       # 3D offset
    2: HEADER + "TTDDDDDT",                    # station
    3: HEADER + "TTTDDD",                      # free-station target
    68: HEADER + "TTTDDD",                     # height-transfer target
    4: HEADER + "DDDD",                        # station result
    5: HEADER + "DDDDDD" "TB",                 # station residual
    6: HEADER + "TTBDDDTD",                    # orientation target
    7: HEADER + "TDBhDDBDD",                   # orientation result
    8: HEADER + "TDDD",                        # orientation residual
    69: HEADER + "DD",                         # height-transfer result
    70: HEADER + "DDT",                        # height-transfer residual
    14: HEADER + "TDDD",                       # stake-out design point
    15: HEADER + "DDD",                        # stake-out result
    16: HEADER + "HDDDDD",                     # area result
    17: HEADER + "DTTDDDDD",                   # remote height result
    21: HEADER + "TTDDDD",                     # tie distance result
    110: HEADER + "DTD",                       # stake-out height
    111: HEADER + "D",                         # stake-out height result
    11: HEADER + "T" * 8,                      # coding scheme
    12: HEADER + "TT" + "TB" * 8,              # free coding
    13: HEADER + "TT" + "TB" * 8 + "T",        # thematic coding
    19: "T",                                   # code-list name
    20: "hBTT" + "TTBB" * 8,                   # code
}
# Records whose text id is one of their texts (the field index after the
# item-type byte).
TEXT_ID_FIELD = {18: 0, 56: 0, 10: 3, 22: 3, 2: 3, 3: 3, 68: 3, 6: 3, 14: 3, 12: 3, 13: 3, 20: 2}
TEXT_CAPACITY = 17
NUMBERS = {"B": "<B", "h": "<h", "H": "<H", "i": "<i", "I": "<I"}


class BlobError(Exception):
    pass


def decode(blob):
    """The item type and the field tokens of one blob."""
    if not blob:
        raise BlobError("empty blob")
    item_type = blob[0]
    if item_type not in FORMATS:
        raise BlobError("no format for item type %d" % item_type)
    tokens = []
    pos = 1
    for kind in FORMATS[item_type]:
        if kind == "T":
            end = blob.find(b"\x00", pos)
            if end < 0:
                raise BlobError("text without terminator at byte %d" % pos)
            if end - pos > TEXT_CAPACITY - 1:
                raise BlobError("text of %d characters at byte %d" % (end - pos, pos))
            tokens.append("t:" + blob[pos:end].decode("latin-1"))
            pos = end + 1
        elif kind == "D":
            if pos + 8 > len(blob):
                raise BlobError("double past the end at byte %d" % pos)
            (bits,) = struct.unpack_from("<Q", blob, pos)
            tokens.append("d:%016x" % bits)
            pos += 8
        else:
            fmt = NUMBERS[kind]
            size = struct.calcsize(fmt)
            if pos + size > len(blob):
                raise BlobError("number past the end at byte %d" % pos)
            (value,) = struct.unpack_from(fmt, blob, pos)
            tokens.append("i:%d" % value)
            pos += size
    if pos != len(blob):
        raise BlobError("%d bytes left after the fields" % (len(blob) - pos))
    return item_type, tokens


def main(folder):
    expected = {}
    with open(os.path.join(folder, "records.txt"), encoding="latin-1") as f:
        for line in f:
            parts = line.split()
            if parts:
                expected[(parts[0], int(parts[1]), int(parts[2]))] = parts[3:]
    if not expected:
        print("no expected records")
        return 1

    failures = []
    decoded = 0
    seen = set()
    files = sorted(n for n in os.listdir(folder) if n.endswith(".db"))
    for name in files:
        db = sqlite3.connect("file:%s?mode=ro" % os.path.join(folder, name), uri=True)
        info = dict(db.execute("SELECT fs_key, fs_value FROM fs_info"))
        job, content = info["fsjobname"], int(info["fscontenttype"])
        rows = db.execute("SELECT fs_recid, fs_itemtype, fs_textid, fs_object FROM fs_main ORDER BY fs_recid")
        for recid, column_type, text_id, blob in rows:
            where = "%s row %d" % (name, recid)
            try:
                item_type, tokens = decode(bytes(blob))
            except BlobError as e:
                failures.append("%s: %s" % (where, e))
                continue
            decoded += 1
            if item_type != column_type:
                failures.append("%s: blob type %d, column %d" % (where, item_type, column_type))
            if item_type in TEXT_ID_FIELD:
                text = tokens[TEXT_ID_FIELD[item_type]][2:]
                if text_id != text.upper():
                    failures.append("%s: text id %r, field %r" % (where, text_id, text))
            key = (job, content, recid)
            if key in expected:
                seen.add(key)
                want = expected[key]
                got = ["i:%d" % item_type] + tokens
                if got != want:
                    diffs = [
                        "field %d: %s, expected %s" % (i, g, w) for i, (g, w) in enumerate(zip(got, want)) if g != w
                    ]
                    if len(got) != len(want):
                        diffs.append("%d fields, expected %d" % (len(got), len(want)))
                    failures.append("%s (%s): %s" % (where, job, "; ".join(diffs)))
        db.close()
    for key in sorted(set(expected) - seen):
        failures.append("record %s not found in the job files" % (key,))
    for f in failures:
        print(f)
    print("%d blobs decoded in %d job files, %d records compared, %d failures" %
          (decoded, len(files), len(seen), len(failures)))
    return 1 if failures or decoded == 0 else 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        print("usage: read_records.py FOLDER")
        sys.exit(2)
    sys.exit(main(sys.argv[1]))
