#!/usr/bin/python3
"""A script run through a forced restart of the instrument.

Starts the instrument (the starter, headless, with its in-process
simulator) and feeds it the script file up to the line "# restart"; the
lines before it end in what restarts the instrument. Once the starter says
the instrument restarts, the rest of the script goes to the instrument it
launched again (standard input stays the same pipe).

usage: restart_client.py STARTER ROOT OUTDIR SCRIPT
Exit 0 when the restart came once and the script's last screenshot was
written, each failure printed.
"""
import os
import sys

from instrument_run import Instrument, wait_for_text, wait_written
from remote_client import Run

# The format waits for its flash to settle before the restart (30 s on the
# instrument; a test run may shorten it with ORLA_FORMAT_SETTLE_MS).
RESTART_WAIT_S = 120.0
READY_WAIT_S = 90.0


def main():
    starter, root, outdir, script_file = sys.argv[1:5]
    instrument = Instrument(starter, root, outdir)
    run = Run()
    try:
        with open(script_file) as f:
            lines = [l.rstrip("\n") for l in f]
        mark = lines.index("# restart")
        before, after = lines[:mark], lines[mark + 1:]
        instrument.script(*before)
        log = os.path.join(outdir, "starter.txt")
        restarted = wait_for_text(log, "the instrument restarts", RESTART_WAIT_S)
        run.check("the instrument restarted", restarted, "no restart")
        if not restarted:
            return run.report()
        done = os.path.join(outdir, "restart-done.png")
        instrument.script(*after, "screenshot " + done)
        run.check("the script after the restart ran", wait_written(done, READY_WAIT_S), "no frame")
    finally:
        instrument.end(run.failures)
    with open(os.path.join(outdir, "starter.txt"), errors="replace") as text:
        run.check("launched again once", text.read().count("the instrument restarts") == 1)
    return run.report()


if __name__ == "__main__":
    sys.exit(main())
