#!/usr/bin/python3
"""An outside client measures the scene's prism with the settings it made.

Starts the instrument (the starter, headless, with its in-process
simulator) and feeds its script on standard input; opens the client end of
the cable port (COM4) with pyserial (Debian's python3-serial); sets through
the text commands the prism type and constant of the scene's prism (as the
EDM settings show a prism constant: relative to the standard prism) and the
scene's air, turns the telescope onto the prism with the script's keys and
measures the slope distance.

usage: remote_values_client.py STARTER ROOT OUTDIR SLOPE_DISTANCE
Exit 0 when every check passed; each failure is printed.
"""
import os
import re
import sys

from instrument_run import Instrument, wait_written
from remote_client import Run, line, wait_for_port

AIM_WAIT_S = 30.0


def main():
    starter, root, outdir, slope = sys.argv[1], sys.argv[2], sys.argv[3], float(sys.argv[4])
    instrument = Instrument(starter, root, outdir)
    run = Run()
    cable = None
    try:
        cable = wait_for_port(os.path.join(root, "ports", "COM4"))
        if cable is None:
            print("the cable port did not come up", file=sys.stderr)
            return 1

        # The start-up writes the instrument's own EDM settings: the client's
        # come after it has settled (its first frames drawn, the screen still).
        ready = os.path.join(outdir, "ready.png")
        instrument.script("waitframe stable", "screenshot " + ready)
        run.check("the instrument settled", wait_written(ready), "no frame after 60 s")

        # The scene's prism: the user type, 34.4 mm below the standard
        # prism; the scene's air, whose ppm the distance must carry.
        for text, wanted in (("SET/EDM_MODE/0", b"?\r\n"),
                             ("SET/PRISM_TYPE/0", b"?\r\n"),
                             ("SET/PRISM_CONS/-34.4", b"?\r\n"),
                             ("GET/PRISM_TYPECONS", b"0,-34.400000\r\n"),
                             ("SET/TEMP_PRESSURE/35,850", b"?\r\n"),
                             ("GET/TEMP_PRESSURE", b"35.000000,850.000000\r\n")):
            run.expect(text, cable.ask(line(text)), wanted)

        # Aim: five degrees to the right puts the prism in the beam.
        # Read once the instrument has read where the telescope stands.
        aimed = os.path.join(outdir, "aimed.png")
        instrument.script("l", "waitsettled", "screenshot " + aimed)
        run.check("the telescope settled", wait_written(aimed, AIM_WAIT_S), "no frame")
        angles = re.fullmatch(rb"(\d+\.\d+),(\d+\.\d+)\r\n", cable.ask(line("MEAS/ANGLE_GON")))
        hz = float(angles.group(1)) if angles else None
        run.check("aimed at the prism", hz is not None and abs(hz - 200.0) < 0.01, repr(hz))

        distance = cable.ask(line("MEAS/DISTANCE_S"))
        got = re.fullmatch(rb"(\d+\.\d{6})\r\n", distance)
        run.check("the scene's slope distance within 1 mm",
                  got is not None and abs(float(got.group(1)) - slope) <= 0.001,
                  "%r for %.6f" % (distance, slope))
        run.expect("type and constant as set", cable.ask(line("GET/PRISM_TYPECONS")), b"0,-34.400000\r\n")

        run.expect("power-off", cable.ask(line("%F1Q,11015:")), b"%F1P,0,0:0\r\n")
        run.expect("ended with the power-off code", instrument.wait_powered_off(), 0)
    finally:
        if cable is not None:
            cable.close()
        instrument.end(run.failures)

    return run.report()


if __name__ == "__main__":
    sys.exit(main())
