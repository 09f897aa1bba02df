#!/usr/bin/python3
"""A phone on Bluetooth once the communication settings switched it on.

Starts the instrument (the starter, headless, with its in-process
simulator) and feeds it the script file up to the line "# phone"; once the
screenshot after those lines is written, a phone (pyserial, Debian's
python3-serial) on the simulator's published BLE link sends each line of
the form "# send TEXT" that follows the mark and must get a reply line;
then the rest of the script runs. At the end the instrument's output must
hold none of the secrets given (the WiFi password, the Bluetooth PIN).

usage: communication_client.py STARTER ROOT OUTDIR SCRIPT SECRET...
Prints "reply TEXT -> ANSWER" for each line sent; exit 0 when every check
passed, each failure printed.
"""
import os
import sys

import serial

from instrument_run import Instrument, wait_written
from remote_client import REPLY_WAIT_S, Run, line

STEP_WAIT_S = 180.0


def main():
    starter, root, outdir, script_file = sys.argv[1:5]
    secrets = sys.argv[5:]
    instrument = Instrument(starter, root, outdir)
    run = Run()
    phone = None
    try:
        with open(script_file) as f:
            lines = [l.rstrip("\n") for l in f]
        mark = lines.index("# phone")
        before, after = lines[:mark], lines[mark + 1:]
        sends = [l[len("# send "):] for l in after if l.startswith("# send ")]
        after = [l for l in after if not l.startswith("# send ")]

        ready = os.path.join(outdir, "phone-ready.png")
        instrument.script(*before, "screenshot " + ready)
        run.check("the settings switched Bluetooth on", wait_written(ready, STEP_WAIT_S), "no frame")
        phone = serial.Serial(os.path.join(root, "ports", "BLE"), baudrate=115200, timeout=REPLY_WAIT_S)
        for text in sends:
            phone.write(line(text))
            phone.flush()
            answer = phone.read_until(b"\r\n")
            print("reply %s -> %s" % (text, answer.decode("latin-1").rstrip("\r\n")))
            run.check("a reply to " + text, answer.endswith(b"\r\n") and len(answer) > 2, repr(answer))
        done = os.path.join(outdir, "phone-done.png")
        instrument.script(*after, "screenshot " + done)
        run.check("the script after the phone ran", wait_written(done, STEP_WAIT_S), "no frame")
    finally:
        if phone is not None:
            phone.close()
        instrument.end(run.failures)

    with open(os.path.join(outdir, "starter.txt"), errors="replace") as f:
        output = f.read()
    for secret in secrets:
        run.check("the output holds no secret", secret not in output, "a secret was traced")
    return run.report()


if __name__ == "__main__":
    sys.exit(main())
