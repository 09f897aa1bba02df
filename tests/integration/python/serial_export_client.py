#!/usr/bin/python3
"""A computer on the instrument's cable port receiving a job that the data
transfer sends to the serial interface (export dialog -> 14720 -> 14730).

Starts the instrument (the starter, headless, with its in-process
simulator), opens the client end of the cable port (COM4) with pyserial
(Debian's python3-serial) and clears the line with one line end once the
transfer dialog (14720) is up. It then reads the lines the instrument
sends and answers each with ANSWER: with "?" until the line holding only
0x1A, which ends the job; with anything else the instrument must send the
reply of code 1 ("@W127") after the first line.

usage: serial_export_client.py STARTER ROOT OUTDIR SCRIPT ANSWER [OPENER]
The script's line "# send" marks where the transfer starts (the continue
softkey); the lines received (less their line ends) go to
OUTDIR/received.txt. OPENER "virtual": the cable's computer sends nothing
before the transfer, and a client on the virtual port (COM6) speaks last
instead (the instrument's channel of the latest line is then that port).
Exit 0 when every check held, each failure printed.
"""
import os
import sys
import time

import serial

from instrument_run import Instrument, wait_written
from remote_client import Run, line, wait_for_port

READY_WAIT_S = 120.0
LINE_WAIT_S = 60.0
END_WAIT_S = 120.0
PTY_RETRIES = 20


def main():
    starter, root, outdir, script_file, answer = sys.argv[1:6]
    opener = sys.argv[6] if len(sys.argv) > 6 else "cable"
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
        mark = lines.index("# send")
        before, after = lines[:mark], lines[mark + 1:]
        ready = os.path.join(outdir, "ready.png")
        instrument.script(*before, "screenshot " + ready)
        reached = wait_written(ready, READY_WAIT_S)
        run.check("the instrument reached the serial transfer", reached, "no frame")
        if not reached:
            return run.report()
        if opener == "virtual":
            # Another computer's line on the virtual port, the latest one.
            other = wait_for_port(os.path.join(root, "ports", "COM6"))
            run.check("the virtual port answered", other is not None, "no answer")
            if other is None:
                return run.report()
            other.close()
        else:
            # Peers open the line with a line end.
            cable.link.write(b"\r\n")
            cable.link.flush()
        cable.link.reset_input_buffer()
        cable.link.timeout = LINE_WAIT_S
        instrument.script(*after)
        received = []
        while True:
            got = None
            for attempt in range(PTY_RETRIES):
                try:
                    got = cable.link.read_until(b"\r\n")
                    break
                except serial.SerialException as e:
                    # A pseudo-terminal can report readiness without data for a
                    # moment; the line is lost only when that lasts.
                    if attempt + 1 == PTY_RETRIES:
                        run.check("the line stays open", False, "%s after %d lines" % (e, len(received)))
                    time.sleep(0.05)
            if got is None:
                break
            if not got.endswith(b"\r\n"):
                run.check("a line within the wait", False, repr(got))
                break
            text = got[:-2]
            received.append(text)
            if answer != "?":
                cable.link.write(line(answer))
                cable.link.flush()
                reply = cable.link.read_until(b"\r\n")
                run.expect("the reply after the refused line", reply, b"@W127\r\n")
                break
            cable.link.write(line("?"))
            cable.link.flush()
            if text == b"\x1a":
                break
        with open(os.path.join(outdir, "received.txt"), "wb") as f:
            for text in received:
                f.write(text + b"\n")
        print("lines %d" % len(received))
        done = os.path.join(outdir, "end.png")
        instrument.script("waitframe stable", "screenshot " + done)
        run.check("the end box came", wait_written(done, END_WAIT_S), "no frame")
    finally:
        if cable is not None:
            cable.close()
        instrument.end(run.failures)
    return run.report()


if __name__ == "__main__":
    sys.exit(main())
