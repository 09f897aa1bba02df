#!/usr/bin/python3
"""An outside computer on the instrument's cable port while the instrument
records to the serial interface (status 76) and asks for every record to be
confirmed (status 75).

Starts the instrument (the starter, headless, with its in-process
simulator) and feeds it the script file line by line on standard input;
opens the client end of the cable port (COM4) with pyserial (Debian's
python3-serial) and clears the line with one line end once the main menu
is up. Before the script's measuring key it asks the instrument for its
angles (MEAS/ANGLE_GON). It then reads the record line, a GSI8 line of
16-character words, and the reply text "w"; with "answer" it confirms with
"?", with "silent" it says nothing.

usage: record_client.py STARTER ROOT OUTDIR SCRIPT answer|silent
The script's line "# measure" marks where the measuring key follows.
Prints "angles HZ V" and "record LINE"; exit 0 when every check passed,
each failure printed.
"""
import os
import re
import sys
import time

from instrument_run import Instrument, wait_written
from remote_client import Run, line, wait_for_port

RECORD_WAIT_S = 120.0
READY_WAIT_S = 60.0
# A GSI8 word: index, four information characters, sign, eight data characters.
WORD = re.compile(rb"(\d\d)[0-9.]{4}[+-][0-9A-Za-z.+-]{8}")


def main():
    starter, root, outdir, script_file, mode = sys.argv[1:6]
    instrument = Instrument(starter, root, outdir)
    run = Run()
    cable = None
    try:
        cable = wait_for_port(os.path.join(root, "ports", "COM4"))
        if cable is None:
            print("the cable port did not come up", file=sys.stderr)
            return 1
        with open(script_file) as f:
            lines = [l.rstrip("\n") for l in f]
        mark = lines.index("# measure")
        before, after = lines[:mark], lines[mark + 1:]

        ready = os.path.join(outdir, "ready.png")
        instrument.script(*before, "screenshot " + ready)
        run.check("the instrument reached the measuring dialog", wait_written(ready, READY_WAIT_S), "no frame")
        # Peers open the line with a line end.
        cable.link.write(b"\r\n")
        cable.link.flush()
        angles = cable.ask(line("MEAS/ANGLE_GON"))
        print("angles " + angles.decode("latin-1").strip())

        cable.link.reset_input_buffer()
        cable.link.timeout = RECORD_WAIT_S
        instrument.script(*after)
        record = b""
        deadline = time.monotonic() + RECORD_WAIT_S
        # Anything before the record (replies to the line end) is not it.
        while time.monotonic() < deadline:
            got = cable.link.read_until(b"\r\n")
            if not got:
                break
            if got.startswith(b"11"):
                record = got
                break
        print("record " + record.decode("latin-1").rstrip("\r\n"))
        run.check("a record line", record.endswith(b"\r\n"), repr(record))
        words = WORD.findall(record)
        run.expect("the record's words", [int(w) for w in words], [11, 21, 22, 31, 51, 87, 88])
        run.expect("its point id", record[:16], b"11....+00000101 ")
        reply = cable.link.read_until(b"\r\n")
        run.expect("the reply text", reply, b"w\r\n")
        if mode == "answer":
            cable.link.write(line("?"))
            cable.link.flush()
    finally:
        if cable is not None:
            cable.close()
        instrument.end(run.failures)
    return run.report()


if __name__ == "__main__":
    sys.exit(main())
