#!/usr/bin/python3
"""Another maker's field software in remote set-out mode on the cable port.

Starts the instrument (the starter, headless, with its in-process
simulator) and feeds its script on standard input; opens the client end of
the cable port (COM4) with pyserial (Debian's python3-serial). The requests
of that maker's protocol reach the instrument as pool values; the script
writes them as a mapping of its request lines would: statuses 217 = 1 and
216 = 2 start the mode (the set-out dialog 8520 opens over the main menu),
temporary value 34 gives the distance to the point, statuses 215 = 16 and
216 = 1 ask for the point's coordinates. The client reads the "U" line and
checks it as that maker's software would: the checksum digits before ETX are
the exclusive or of every character before them, computed here.

usage: setout_client.py STARTER ROOT OUTDIR NORTHING EASTING HEIGHT TARGET
Prints "reply LINE"; exit 0 when every check passed, each failure printed.
"""
import os
import re
import sys

from instrument_run import Instrument, wait_written
from remote_client import Run, wait_for_port

READY_WAIT_S = 60.0
REPLY_WAIT_S = 120.0
# The EDM's resolution on the scene's 60 m: a millimetre and a half.
EDM_MM = 1.5
SETOUT_DIALOG = 8520
MAIN_MENU = 800
# "U", northing, easting and height in mm, "m", Hz x 10,000, "d", the
# checksum's three digits and ETX.
U_LINE = re.compile(rb"U([+-]\d{8})([+-]\d{8})([+-]\d{8})m(\d{7})d(\d{3})\x03\r\n")


def xor_checksum(data):
    value = 0
    for byte in data:
        value ^= byte
    return value


def main():
    starter, root, outdir = sys.argv[1:4]
    northing, easting, height, target = (float(a) for a in sys.argv[4:8])
    instrument = Instrument(starter, root, outdir)
    run = Run()
    cable = None
    try:
        cable = wait_for_port(os.path.join(root, "ports", "COM4"))
        if cable is None:
            print("the cable port did not come up", file=sys.stderr)
            return 1
        # The mode starts as the field software's start request would set it.
        opened = os.path.join(outdir, "8520.png")
        instrument.script("waitdialog 2300", "key f4", "waitdialog %d" % MAIN_MENU,
                          "status 217 1", "status 216 2", "waitdialog %d" % SETOUT_DIALOG,
                          "waitframe stable", "screenshot " + opened)
        run.check("the set-out dialog opened", wait_written(opened, READY_WAIT_S), "no frame")

        # The distance to the point, then the coordinates asked for.
        cable.link.reset_input_buffer()
        cable.link.timeout = REPLY_WAIT_S
        measured = os.path.join(outdir, "8520-measured.png")
        instrument.script("temporary 34 %.4f" % target, "status 215 16", "status 216 1")
        reply = b""
        while True:
            got = cable.link.read_until(b"\r\n")
            if not got or got.startswith(b"U"):
                reply = got
                break
        print("reply " + reply.decode("latin-1").rstrip("\r\n"))
        fields = U_LINE.fullmatch(reply)
        run.check("a coordinates line", fields is not None, repr(reply))
        if fields:
            checked = reply[:reply.index(b"d") + 1]
            run.expect("its checksum", int(fields.group(5)), xor_checksum(checked))
            for what, got, wanted in (("northing", fields.group(1), northing),
                                      ("easting", fields.group(2), easting),
                                      ("height", fields.group(3), height)):
                mm = int(got)
                run.check("the " + what, abs(mm - wanted * 1000.0) <= EDM_MM, "%d mm" % mm)
        # The dialog shows the distance to go once the line has left.
        instrument.script("waitdialog %d" % SETOUT_DIALOG, "waitframe stable", "screenshot " + measured)
        run.check("the measured frame", wait_written(measured, READY_WAIT_S), "no frame")

        # The trigger key (key 26 by status 205) records the point; escape ends the mode.
        recorded = os.path.join(outdir, "8520-recorded.png")
        instrument.script("key f9", "waitdialog %d" % SETOUT_DIALOG, "waitframe stable", "screenshot " + recorded,
                          "key esc", "waitdialog %d" % MAIN_MENU)
        run.check("the recorded frame", wait_written(recorded, READY_WAIT_S), "no frame")
    finally:
        if cable is not None:
            cable.close()
        instrument.end(run.failures)
    return run.report()


if __name__ == "__main__":
    sys.exit(main())
