#!/usr/bin/python3
"""The data transfer driven through the real instrument, with the stick's
files checked on the host after each step.

Starts the instrument (the starter, headless, with its in-process
simulator) and feeds it the script file section by section: a line
"# check NAME" ends a section; once the screenshot after the section is
written, the check of that name runs on the stick folder of the root. A
line "# lay FROM TO" copies the file FROM (outside the root) to TO below
the root before the next section goes (the stick made full while the
instrument runs): instrument_run.run_sections.

usage: transfer_client.py STARTER ROOT OUTDIR SCRIPT EXPORTED
EXPORTED is the exported file's path below the stick folder; its first
version is kept in OUTDIR/first-export for the test, and the pools' user
files as they were then in OUTDIR/pools-at-export.
Exit 0 when every section's frame came and every check held, each failure
printed.
"""
import os
import shutil
import sys

from instrument_run import Instrument, run_sections
from remote_client import Run

STEP_WAIT_S = 120.0


def checks(root, outdir, exported):
    stick = os.path.join(root, "Hard Disk")
    target = os.path.join(stick, *exported.split("/"))
    kept = os.path.join(outdir, "first-export")

    def read(path):
        with open(path, "rb") as f:
            return f.read()

    def first():
        if not os.path.isfile(target):
            return False, "no " + exported
        shutil.copyfile(target, kept)
        # The pools' user files as backed up after this export (later
        # exports change the settings): OUTDIR/pools-at-export.
        system = os.path.join(root, "Internal Memory", "System")
        pools = os.path.join(outdir, "pools-at-export")
        os.makedirs(pools, exist_ok=True)
        for name in ("CPLUSER1.conf", "CPLUSER2.conf", "SPLUSER1.conf", "SPLUSER2.conf"):
            if os.path.isfile(os.path.join(system, name)):
                shutil.copyfile(os.path.join(system, name), os.path.join(pools, name))
        return len(read(target)) > 0, "an empty " + exported

    def unchanged():
        if not os.path.isfile(target) or not os.path.isfile(kept):
            return False, "the file or its first version is missing"
        left = os.path.join(stick, "data.tmp")
        if os.path.exists(left):
            return False, "data.tmp left on the stick"
        return read(target) == read(kept), "the failed export changed " + exported

    return {
        "jobs-folder": lambda: (os.path.isdir(os.path.join(stick, "Jobs")), "no Jobs folder on the stick"),
        "exported": first,
        "unchanged": unchanged,
        "kept": lambda: (True, ""),
    }


def main():
    starter, root, outdir, script_file, exported = sys.argv[1:6]
    instrument = Instrument(starter, root, outdir)
    run = Run()
    table = checks(root, outdir, exported)
    try:
        run_sections(instrument, run, script_file, root, outdir, table, STEP_WAIT_S)
    finally:
        instrument.end(run.failures)
    return run.report()


if __name__ == "__main__":
    sys.exit(main())
