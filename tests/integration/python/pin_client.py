#!/usr/bin/python3
"""An outside computer on the instrument's cable port while the start-up PIN
entry is on the screen.

Starts the instrument (the starter, headless, with its in-process
simulator) and feeds it the script file up to the line "# serial"; once the
screenshot after those lines is written it opens the client end of the
cable port (COM4) with pyserial (Debian's python3-serial), sends each line
of the form "# send TEXT" that follows the mark and reads the instrument's
reply to it, then feeds the rest of the script.

usage: pin_client.py STARTER ROOT OUTDIR SCRIPT
Prints "reply TEXT -> ANSWER" for each line sent; exit 0 when every line
got an answer and the script's screenshots came, each failure printed.
"""
import os
import sys

from instrument_run import Instrument, wait_written
from remote_client import Run, line, wait_for_port

READY_WAIT_S = 90.0
REPLY_WAIT_S = 20.0


def main():
    starter, root, outdir, script_file = sys.argv[1:5]
    instrument = Instrument(starter, root, outdir)
    run = Run()
    cable = None
    try:
        with open(script_file) as f:
            lines = [l.rstrip("\n") for l in f]
        mark = lines.index("# serial")
        before, after = lines[:mark], lines[mark + 1:]
        sends = [l[len("# send "):] for l in after if l.startswith("# send ")]
        after = [l for l in after if not l.startswith("# send ")]

        ready = os.path.join(outdir, "serial-ready.png")
        instrument.script(*before, "screenshot " + ready)
        run.check("the instrument reached the PIN entry", wait_written(ready, READY_WAIT_S), "no frame")
        cable = wait_for_port(os.path.join(root, "ports", "COM4"))
        if cable is None:
            run.check("the cable port came up", False)
            return run.report()
        for text in sends:
            # Peers open the line with a line end.
            answer = cable.ask(b"\r\n" + line(text), REPLY_WAIT_S)
            print("reply %s -> %s" % (text, answer.decode("latin-1").rstrip("\r\n")))
            run.check("an answer to " + text, answer.endswith(b"\r\n"), repr(answer))
        done = os.path.join(outdir, "serial-done.png")
        instrument.script(*after, "screenshot " + done)
        run.check("the script after the lines ran", wait_written(done, READY_WAIT_S), "no frame")
    finally:
        if cable is not None:
            cable.close()
        instrument.end(run.failures)
    return run.report()


if __name__ == "__main__":
    sys.exit(main())
