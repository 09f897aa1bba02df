#!/usr/bin/python3
"""A computer driving the instrument's remote stake-out over the cable port
(COM4) with pyserial (Debian's python3-serial), the words written as the GSI
format describes them: a word index, four information characters (the
last one the unit digit: 0 metres with three decimals, 2 gon with five), a
sign and eight data digits.

Starts the instrument (the starter, headless, with its in-process
simulator), waits for the main menu and then:
  SETOUT: remote mode on, answered "?";
  the station, instrument and reflector heights set through the remote
  command server, then the station's words 84 to 86 and 88 and the point
  id (11) as PUT lines: system values are never written from a line, so
  these lines are not answered; the first finds the station changed, and
  the waiting screen (10000) comes up;
  the design point, the first target's measured point, as PUT lines for
  81, 82 and 83, each answered "?": the coordinate dialog (10050);
  the trigger (ALL): the measurement record, a GSI8 line, read and its
  stake-out differences computed here from its angles and slope distance,
  the station and the heights, independently of the instrument;
  words 24 and 34 of the second target: the direction-and-distance
  dialog (10100);
  "X": remote mode ends (main menu), and a PUT line then reaches the
  command interface, which answers "@W127".

usage: remote_stakeout_client.py STARTER ROOT OUTDIR
Prints "record LINE" and "differences DE DN DH"; exit 0 when every check
passed, each failure printed.
"""
import math
import os
import re
import sys

from instrument_run import Instrument, wait_written
from remote_client import Run, line, wait_for_port

READY_WAIT_S = 120.0
RECORD_WAIT_S = 120.0
STATION = (1000.0, 2000.0, 100.0)
HEIGHTS = 1.5  # instrument and reflector
# The scene's first prism 30 m north of the station at the height of the
# tilting axis, the second 20 m east.
FIRST = (1000.0, 2030.0, 100.0)
SECOND_DIRECTION_GON = 100.0
SECOND_DISTANCE_M = 20.0
EDM_RESOLUTION_M = 0.0015
# A GSI8 word: index, three information characters, the unit digit, sign, data.
WORD = re.compile(rb"(\d\d)[0-9.]{3}([0-9])([+-])([0-9A-Za-z]{8})")
# Metres per data unit of a length's unit digit.
LENGTH_UNITS = {b"0": 0.001, b"1": 0.0003048, b"6": 0.0001, b"7": 0.00003048, b"8": 0.00001}


def angle_radians(unit, data):
    """An angle word's data as the GSI format describes it."""
    if unit == b"2":
        return data / 100000.0 * math.pi / 200.0
    if unit == b"3":
        return math.radians(data / 100000.0)
    if unit == b"4":
        packed = "%08d" % data
        degrees = int(packed[:3]) + int(packed[3:5]) / 60.0 + int(packed[5:]) / 36000.0
        return math.radians(degrees)
    if unit == b"5":
        return data / 10000.0 * math.pi / 3200.0
    raise ValueError("unit digit %r" % unit)


def gsi_metres(index, metres):
    """A GSI8 word of a length in millimetres (unit digit 0)."""
    sign = "-" if metres < 0 else "+"
    return "%d...0%s%08d" % (index, sign, round(abs(metres) * 1000.0))


def gsi_gon(index, gon):
    """A GSI8 word of an angle in gon with five decimals (unit digit 2)."""
    return "%d..02+%08d" % (index, round(gon * 100000.0))


def main():
    starter, root, outdir = sys.argv[1:4]
    instrument = Instrument(starter, root, outdir)
    run = Run()
    cable = None
    shots = 0

    def at_dialog(dialog, name):
        """Waits until the instrument shows the dialog, with a screenshot."""
        nonlocal shots
        shots += 1
        path = os.path.join(outdir, name)
        instrument.script("waitdialog %d" % dialog, "waitframe stable", "screenshot " + path)
        return wait_written(path, READY_WAIT_S)

    try:
        cable = wait_for_port(os.path.join(root, "ports", "COM4"))
        if cable is None:
            print("the cable port did not come up", file=sys.stderr)
            return 1
        instrument.script("waitdialog 2300", "key f4")
        run.check("the main menu", at_dialog(800, "main_menu.png"), "no frame")
        cable.link.write(b"\r\n")
        cable.link.flush()

        run.expect("SETOUT", cable.ask(line("SETOUT")), b"?\r\n")
        # The remote command server's own words, answered by it.
        run.expect("station", cable.ask(line("SET/STATION_COOR/%g,%g,%g" % STATION)), b"?\r\n")
        run.expect("instrument height", cable.ask(line("SET/INSTRUMENT_H/%g" % HEIGHTS)), b"?\r\n")
        run.expect("reflector height", cable.ask(line("SET/TARGET_H/%g" % HEIGHTS)), b"?\r\n")
        for index, value in ((84, STATION[0]), (85, STATION[1]), (86, STATION[2]), (88, HEIGHTS)):
            cable.link.write(line("PUT/" + gsi_metres(index, value)))
        cable.link.write(line("PUT/11....+000000D1"))
        cable.link.flush()
        run.check("the waiting screen", at_dialog(10000, "waiting.png"), "no frame")

        run.expect("design easting", cable.ask(line("PUT/" + gsi_metres(81, FIRST[0]))), b"?\r\n")
        run.expect("design northing", cable.ask(line("PUT/" + gsi_metres(82, FIRST[1]))), b"?\r\n")
        run.expect("design height", cable.ask(line("*PUT/" + gsi_metres(83, FIRST[2]))), b"?\r\n")
        run.check("the coordinate stake-out", at_dialog(10050, "coordinates.png"), "no frame")

        # ALL: measure and send the record.
        cable.link.reset_input_buffer()
        cable.link.timeout = RECORD_WAIT_S
        instrument.script("key f9")
        record = cable.link.read_until(b"\r\n")
        print("record " + record.decode("latin-1").rstrip("\r\n"))
        words = {int(w[0]): (w[1], w[2], w[3]) for w in WORD.findall(record)}
        run.check("a record line", record.endswith(b"\r\n") and record.startswith(b"11"), repr(record))
        if all(i in words for i in (21, 22, 31)):
            def number(i):
                _, sign, digits = words[i]
                return (-1.0 if sign == b"-" else 1.0) * int(digits)
            hz = angle_radians(words[21][0], number(21))
            v = angle_radians(words[22][0], number(22))
            slope = number(31) * LENGTH_UNITS[words[31][0]]
            horizontal = slope * math.sin(v)
            e = STATION[0] + horizontal * math.sin(hz)
            n = STATION[1] + horizontal * math.cos(hz)
            h = STATION[2] + HEIGHTS + slope * math.cos(v) - HEIGHTS
            de, dn, dh = FIRST[0] - e, FIRST[1] - n, FIRST[2] - h
            print("differences %.4f %.4f %.4f" % (de, dn, dh))
            for what, d in (("east", de), ("north", dn), ("height", dh)):
                run.check("the %s difference within the EDM's resolution" % what, abs(d) <= EDM_RESOLUTION_M,
                          "%.4f" % d)
        else:
            run.check("the record's angles and distance", False, repr(record))
        run.check("back in the coordinate stake-out", at_dialog(10050, "coordinates_sent.png"), "no frame")

        run.expect("design direction", cable.ask(line("PUT/" + gsi_gon(24, SECOND_DIRECTION_GON))), b"?\r\n")
        run.expect("design distance", cable.ask(line("PUT/" + gsi_metres(34, SECOND_DISTANCE_M))), b"?\r\n")
        run.check("the direction-and-distance stake-out", at_dialog(10100, "polar.png"), "no frame")

        run.expect("X", cable.ask(line("X")), b"?\r\n")
        run.check("the main menu again", at_dialog(800, "main_menu_after.png"), "no frame")
        # Remote mode is off: the command interface answers the line.
        run.expect("a PUT line after the end", cable.ask(line("PUT/" + gsi_metres(81, 1.0))), b"@W127\r\n")
    finally:
        if cable is not None:
            cable.close()
        instrument.end(run.failures)
    return run.report()


if __name__ == "__main__":
    sys.exit(main())
