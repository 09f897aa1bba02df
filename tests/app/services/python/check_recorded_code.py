#!/usr/bin/env python3
"""Reads the codes the coding tests recorded into a real job file.

A recorded code is a coding scheme record (item type 11: the eight attribute
names) and a thematic coding record (item type 13: code, description, the
eight values with their types, the point id) linked to it: the scheme in
force for a coding is the nearest scheme before it in its job. The blobs are
decoded with the independent reader of the storage tests (read_records.py);
expected.txt holds, tab-separated, per recorded code: the job, the
application id, the eight names, code, description, the eight values and
types, and the point id.
"""
import os
import sqlite3
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "storage", "python"))
import read_records  # noqa: E402


def rows_of(folder):
    """Every decoded row per job: (row id, item type, tokens)."""
    jobs = {}
    for name in sorted(n for n in os.listdir(folder) if n.endswith(".db")):
        db = sqlite3.connect("file:%s?mode=ro" % os.path.join(folder, name), uri=True)
        info = dict(db.execute("SELECT fs_key, fs_value FROM fs_info"))
        rows = []
        query = "SELECT fs_recid, fs_itemtype, fs_object FROM fs_main ORDER BY fs_recid"
        for recid, column_type, blob in db.execute(query):
            # The coding records are read; others only keep their place.
            if column_type not in (11, 13):
                rows.append((recid, column_type, []))
                continue
            item_type, tokens = read_records.decode(bytes(blob))
            rows.append((recid, item_type, tokens))
        jobs[info["fsjobname"]] = rows
        db.close()
    return jobs


def main(folder):
    jobs = rows_of(folder)
    failures = []
    checked = 0
    with open(os.path.join(folder, "expected.txt"), encoding="latin-1") as f:
        for line in f:
            fields = line.rstrip("\n").split("\t")
            if len(fields) < 29:
                continue
            job, app_id = fields[0], fields[1]
            names, code, description = fields[2:10], fields[10], fields[11]
            values, types, point_id = fields[12:28:2], fields[13:29:2], fields[28]
            rows = jobs.get(job, [])
            codings = [r for r in rows if r[1] == 13 and r[2][3] == "t:" + code]
            if len(codings) != 1:
                failures.append("%s: %d thematic codings of %r" % (job, len(codings), code))
                continue
            recid, _, tokens = codings[0]
            want = ["i:" + app_id] + ["t:" + code, "t:" + description]
            for value, kind in zip(values, types):
                want += ["t:" + value, "i:" + kind]
            want.append("t:" + point_id)
            got = [tokens[1]] + tokens[3:]
            if got != want:
                failures.append("%s coding %r: %s, expected %s" % (job, code, got, want))
            schemes = [r for r in rows if r[1] == 11 and r[0] < recid]
            if not schemes:
                failures.append("%s coding %r: no coding scheme before it" % (job, code))
                continue
            scheme = schemes[-1][2]
            if scheme[1] != "i:" + app_id or scheme[3:] != ["t:" + n for n in names]:
                failures.append("%s coding %r: its scheme holds %s" % (job, code, scheme))
            checked += 1
    for failure in failures:
        print(failure)
    print("%d recorded codes read, %d failures" % (checked, len(failures)))
    return 1 if failures or checked == 0 else 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        print("usage: check_recorded_code.py FOLDER")
        sys.exit(2)
    sys.exit(main(sys.argv[1]))
