"""A job file damaged behind a crash's journal, as tests lay it out.

damage_behind_journal(path): the table's page of a copy with one row more is
written over the file's own (the index keeps the rows it had: the quick check
passes, the full check does not), then a journal naming the super-journal of a
commit at a place that is gone (SQLite drops it as a made commit). Returns the
quick check's answer, whether the full check fails, and the page size.
"""
import os
import shutil
import sqlite3
import struct

MAGIC = bytes([0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7])
GONE_SUPER_JOURNAL = b'/gone/root/Internal Memory/DB/.jobs-commit-mj0A1B2C3D9E4'


def write_journal(path, name, size):
    """A hot journal beside path with no pages, naming super-journal name."""
    head = MAGIC + struct.pack('>IIIII', 0, 0, 2, 512, size)
    record = struct.pack('>I', 0) + name + struct.pack('>II', len(name), sum(name)) + MAGIC
    with open(path + '-journal', 'wb') as f:
        f.write(head.ljust(512, b'\0') + record)


def damage_behind_journal(path):
    shutil.copy(path, path + '.x')
    c = sqlite3.connect(path + '.x', isolation_level=None)
    root = c.execute("SELECT rootpage FROM sqlite_master WHERE name='fs_main'").fetchone()[0]
    size = c.execute('PRAGMA page_size').fetchone()[0]
    c.execute("INSERT INTO fs_main (fs_itemtype, fs_textid, fs_flag1, fs_object) "
              "SELECT fs_itemtype, 'X', fs_flag1, fs_object FROM fs_main LIMIT 1")
    c.close()
    with open(path + '.x', 'rb') as f:
        page = f.read()[(root - 1) * size:root * size]
    os.remove(path + '.x')
    with open(path, 'r+b') as f:
        f.seek((root - 1) * size)
        f.write(page)
    c = sqlite3.connect(path, isolation_level=None)
    quick = c.execute('PRAGMA quick_check').fetchone()[0]
    failed = c.execute('PRAGMA integrity_check').fetchone()[0] != 'ok'
    c.close()
    write_journal(path, GONE_SUPER_JOURNAL, size)
    return quick, failed, size
