#!/usr/bin/python3
"""The file manager driven through the real instrument, with the stick's
files checked on the host after each step.

Starts the instrument (the starter, headless, with its in-process
simulator) and feeds it the script file section by section: a line
"# check NAME" ends a section; once the screenshot after the section is
written, the check of that name runs on the stick folder of the root.
A line "# lay FROM TO" copies the file FROM (outside the root) to TO below
the root before the next section goes.

usage: file_manager_client.py STARTER ROOT OUTDIR SCRIPT
Exit 0 when every section's frame came and every check held, each failure
printed.
"""
import os
import sys

from instrument_run import Instrument, run_sections
from remote_client import Run

STEP_WAIT_S = 90.0


def listing(stick):
    """Every path below the stick folder, relative, sorted."""
    found = []
    for folder, dirs, files in os.walk(stick):
        for name in dirs + files:
            found.append(os.path.relpath(os.path.join(folder, name), stick))
    return sorted(found)


def checks(root):
    stick = os.path.join(root, "Hard Disk")

    def exists(*parts):
        return os.path.exists(os.path.join(stick, *parts))

    return {
        "listed": lambda: (exists("Seven", "point1.gsi") and exists("a.b.c"), "the stick as laid out"),
        "new-folder": lambda: (os.path.isdir(os.path.join(stick, "2026")), "no folder 2026"),
        "renamed": lambda: (exists("a.b.1") and not exists("a.b.c"), "a.b.c not renamed to a.b.1"),
        "file-deleted": lambda: (not exists("TheFileNameOfThirtyLetters.gsi") and exists("a.b.1"),
                                 "the file is still there or another went"),
        "tree-deleted": lambda: (not exists("Old") and exists("Seven", "point7.gsi"),
                                 "the tree is still there or another went"),
        "formatted": lambda: (os.path.isdir(stick) and listing(stick) == [], repr(listing(stick))),
        "kept": lambda: (True, ""),
    }


def main():
    starter, root, outdir, script_file = sys.argv[1:5]
    instrument = Instrument(starter, root, outdir)
    run = Run()
    table = checks(root)
    try:
        run_sections(instrument, run, script_file, root, outdir, table, STEP_WAIT_S)
    finally:
        instrument.end(run.failures)
    return run.report()


if __name__ == "__main__":
    sys.exit(main())
