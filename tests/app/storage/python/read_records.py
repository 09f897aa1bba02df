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
    1: "TTIiTT",                               # job: name, creator, creation time, content type, notes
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
    # COGO entries and results
    44: HEADER + "TDDD",                       # traverse entry
    45: HEADER + "TTDD",                       # bearing-bearing entry
    46: HEADER + "TTDD",                       # bearing-distance entry
    47: HEADER + "TTDD",                       # distance-distance entry
    48: HEADER + "TTTTDDT",                    # four-point entry
    49: HEADER + "TTT",                        # distance-offset entry
    50: HEADER + "TTDD",                       # set-out entry
    51: HEADER + "TTTD",                       # extension entry
    42: HEADER + "TTTTT",                      # plane offset entry
    37: HEADER + "TTDDDDD",                    # inverse result
    38: HEADER + "TTDD",                       # point result (id before label)
    39: HEADER + "TTDDTDD",                    # two-point result
    40: HEADER + "TDDDD",                      # distance-offset result
    43: HEADER + "TDDDD",                      # plane offset result
    41: HEADER + "TDDDDD",                     # COGO stake-out result
    # reference line, arc, plane, hidden point
    23: HEADER + "TDDD",                       # line given point
    26: HEADER + "TDDD",                       # arc given point
    33: HEADER + "TDDD",                       # arc centre point
    24: HEADER + "DDDD",                       # line shift
    25: HEADER + "TDDD",                       # line offset
    27: HEADER + "D",                          # arc radius
    28: HEADER + "TTTTDD",                     # arc result
    29: HEADER + "TDDD",                       # arc stake-out by point
    30: HEADER + "TTDDD",                      # arc stake-out by arc
    31: HEADER + "TTDDD",                      # arc stake-out by chord
    32: HEADER + "TTDDD",                      # arc stake-out by angle
    34: HEADER + "DDD",                        # arc centre result
    35: HEADER + "TDDDDDD",                    # line result
    36: HEADER + "TTT" + "D" * 8,              # line target point
    71: HEADER + "TTDDD",                      # hidden-point target
    98: HEADER + "TDDDDDD",                    # plane result
    # point projection
    112: HEADER + "TDDD",                      # base point
    113: HEADER + "TDDD",                      # projected point
    114: HEADER + "TDDDDDD",                   # projection result
    115: HEADER + "TDDDD",                     # projection stake-out result
    # road 2D
    83: HEADER + "DTT",                        # chainage entry
    84: HEADER + "TDDDDD",                     # main element entry
    85: HEADER + "DDDDD",                      # stake entry
    86: HEADER + "TDDDDDD",                    # stake result
    87: HEADER + "DT",                         # curve entry
    88: HEADER + "DDDT",                       # spiral entry
    89: HEADER + "TDDD",                       # centre point
    90: HEADER + "DDD",                        # centre result
    # road 3D, measurement job
    72: HEADER + "TTh" + "D" * 5,              # road entry
    73: HEADER + "TBB" + "D" * 12,             # stake/check result
    74: HEADER + "BT" + "D" * 14,              # slope result
    81: HEADER + "TDDD",                       # centre-line point
    82: HEADER + "DDD",                        # centre-line result
    # tolerance set (tolerance job) and mining records
    52: HEADER + "DDDhhT",                     # tolerance set: three tolerances, count setting, option setting, name
    53: HEADER + "TTDDDD",                     # mining target point
    54: HEADER + "TT" + "D" * 7 + "h",         # mining residual
    55: HEADER + "TT" + "D" * 5,               # mining result
    57: HEADER + "TDDhD",                      # grade result
    58: HEADER + "T" + "D" * 8 + "B",          # mining offset
    # traverse; P is a traverse point: id, text, flag, E, N, H, target height
    91: HEADER + "TTTDhhB",                    # configuration
    92: HEADER + "TTBDDDD" * 3 + "D" * 5,      # station: backsight, station, foresight, five values
    93: HEADER + "B" + "D" * 5,                # tolerances
    94: HEADER + "TTTh" + "D" * 9,             # computation result
    95: HEADER + "hhBB",                       # adjustment parameters
    96: HEADER + "TTT" + "D" * 4,              # check-point result
    97: HEADER + "h" + "TTBDDDD",              # target point: role, point
    # second traverse (fixed-point job of the record's own job name)
    99: HEADER + "TDDDTD" "TDDDTD",            # first and last station
    100: HEADER + "ThDDDDDDDT",                # adjusted point
    101: HEADER + "hh" + "D" * 5,              # adjustment result
    # intersection-point road: no fieldbook header
    102: "TBDDDh",                             # principal point
    103: "TDDDT",                              # stake result
    104: "TDT",                                # cross-section point
    # sets of angles (fixed-point job of the record's own job name)
    105: HEADER + "TDiihDTT",                  # station
    106: HEADER + "TTDiTT",                    # target
    107: HEADER + "TTihh" + "D" * 6 + "TT",    # measurement
    108: HEADER + "TT" + "D" * 8,              # result
    109: HEADER + "Tii" + "D" * 12,            # cycle result
    # alignment jobs: no fieldbook header; S is an element point id (16 bytes)
    75: "hDi",                                 # alignment head: kind, start chainage, time
    76: "D",                                   # end record (815.0)
    77: "SDD" "SDD" "D",                       # line
    78: "SDD" "SDD" "D" "D",                   # curve: radius
    79: "SDD" "SDD" "D" "DD",                  # spiral: start and end radius
    80: "SDD" "SDD" "D" "D",                   # parabola: parameter
}
# Records whose text id is one of their texts (the field index after the
# item-type byte).
TEXT_ID_FIELD = {18: 0, 56: 0, 10: 3, 22: 3, 2: 3, 3: 3, 68: 3, 6: 3, 14: 3, 12: 3, 13: 3, 20: 2,
                 23: 3, 26: 3, 33: 3, 25: 3, 29: 3, 30: 3, 31: 3, 32: 3, 36: 4, 71: 3,
                 112: 3, 113: 3, 114: 3, 84: 3, 89: 3, 81: 3,
                 52: 8, 53: 3, 58: 3,
                 75: 0,  # the alignment head: its kind as a decimal number
                 102: 0, 103: 0, 104: 0}  # the intersection-point road's records: their id
# The classes of the surveying programs and alignment jobs without a text id.
NO_TEXT_ID = set(range(37, 52)) | {1, 24, 27, 28, 34, 35, 98, 115, 83, 85, 86, 87, 88, 90, 72, 73, 74, 82,
                                   76, 77, 78, 79, 80, 54, 55, 57} | set(range(91, 98)) | {99, 100, 101} | set(range(105, 110))
END_MARK = struct.pack("<d", 815.0)
TEXT_CAPACITY = 17
POINT_ID_CAPACITY = 16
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
        if kind in "TS":
            capacity = TEXT_CAPACITY if kind == "T" else POINT_ID_CAPACITY
            end = blob.find(b"\x00", pos)
            if end < 0:
                raise BlobError("text without terminator at byte %d" % pos)
            if end - pos > capacity - 1:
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
    if item_type == 76 and blob[1:] != END_MARK:
        raise BlobError("end record without its 815.0")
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
            elif item_type in NO_TEXT_ID and text_id:
                failures.append("%s: text id %r where there is none" % (where, text_id))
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
