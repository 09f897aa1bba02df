#!/usr/bin/python3
"""The calibration run: an outside computer on the cable port reads the
instrument errors after each procedure.

Starts the instrument (the starter, headless, with its in-process
simulator) and feeds it the script file in pieces: each line "# ask TEXT"
ends a piece; once the screenshot after that piece is written the client
sends TEXT on the cable port (COM4, pyserial from Debian's python3-serial)
and prints the answer. The rest of the script follows the last mark.

usage: calibration_client.py STARTER ROOT OUTDIR SCRIPT
Prints "reply TEXT -> ANSWER" for each line sent; exit 0 when every piece
ran and every line got an answer, each failure printed.
"""
import os
import sys

from instrument_run import Instrument, wait_written
from remote_client import Run, line, wait_for_port

PIECE_WAIT_S = 240.0
REPLY_WAIT_S = 20.0


def main():
    starter, root, outdir, script_file = sys.argv[1:5]
    instrument = Instrument(starter, root, outdir)
    run = Run()
    cable = None
    try:
        with open(script_file) as f:
            lines = [l.rstrip("\n") for l in f]
        piece = []
        number = 0
        for l in lines:
            if not l.startswith("# ask "):
                piece.append(l)
                continue
            number += 1
            mark = os.path.join(outdir, "piece-%d.png" % number)
            instrument.script(*piece, "screenshot " + mark)
            piece = []
            run.check("piece %d ran" % number, wait_written(mark, PIECE_WAIT_S), "no frame")
            if not os.path.exists(mark):
                return run.report()
            if cable is None:
                cable = wait_for_port(os.path.join(root, "ports", "COM4"))
                if cable is None:
                    run.check("the cable port came up", False)
                    return run.report()
            text = l[len("# ask "):]
            answer = cable.ask(b"\r\n" + line(text), REPLY_WAIT_S)
            print("reply %s -> %s" % (text, answer.decode("latin-1").rstrip("\r\n")))
            run.check("an answer to " + text, answer.endswith(b"\r\n"), repr(answer))
        done = os.path.join(outdir, "done.png")
        instrument.script(*piece, "screenshot " + done)
        run.check("the script after the last question ran", wait_written(done, PIECE_WAIT_S), "no frame")
    finally:
        if cable is not None:
            cable.close()
        instrument.end(run.failures)
    return run.report()


if __name__ == "__main__":
    sys.exit(main())
