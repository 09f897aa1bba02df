#!/usr/bin/env python3
"""Prints each record of a job file as "type field field ...", decoded by the
independent reader of the record blobs: texts as they are ("-" for an empty
one), doubles as numbers (repr), the rest as the reader gives them."""
import sqlite3
import struct
import sys

sys.path.insert(0, sys.argv[1])
from read_records import decode  # noqa: E402

for (blob,) in sqlite3.connect(sys.argv[2]).execute("SELECT fs_object FROM fs_main ORDER BY fs_recid"):
    item_type, tokens = decode(blob)
    out = [str(item_type)]
    for token in tokens:
        if token.startswith("d:"):
            out.append(repr(struct.unpack("<d", struct.pack("<Q", int(token[2:], 16)))[0]))
        else:
            out.append(token[2:] if token[2:] else "-")
    print(" ".join(out))
