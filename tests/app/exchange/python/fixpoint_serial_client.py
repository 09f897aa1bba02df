#!/usr/bin/python3
"""An outside computer on the instrument's cable port sending fixed points
as GSI8 lines: opens the client end with pyserial (Debian's python3-serial),
sends COUNT lines, each written from the GSI word layout (word 11 the id,
81 to 83 easting, northing and height in millimetres with unit digit 0,
every word closed by a blank, the line by CR LF) and each answered by the
instrument before the next goes (its import result, "0" when stored), then
a line holding only the end-of-file character 0x1A, answered by the count.

Point i (1..COUNT): id SER<i>, E 100 + 1.111 i, N 200 - 2.222 i,
H 10 + 0.005 i metres.

usage: fixpoint_serial_client.py PORT COUNT [TIMEOUT_S]
Prints the answer; exit 0 when it is "stored COUNT".
"""
import sys

import serial


def word(index, data, unit=" "):
    sign = "-" if data.startswith("-") else "+"
    data = data.lstrip("-")
    info = ("%02d" % index) + ".." + "." + unit
    return "%s%s%s " % (info, sign, data.rjust(8, "0"))


def millimetres(metres):
    return "%s%d" % ("-" if metres < 0 else "", round(abs(metres) * 1000))


def main():
    port, count = sys.argv[1], int(sys.argv[2])
    timeout = float(sys.argv[3]) if len(sys.argv) > 3 else 60.0
    with serial.Serial(port, baudrate=115200, timeout=timeout) as link:
        for i in range(1, count + 1):
            line = (word(11, "SER%d" % i, ".") + word(81, millimetres(100 + 1.111 * i), "0") +
                    word(82, millimetres(200 - 2.222 * i), "0") + word(83, millimetres(10 + 0.005 * i), "0"))
            link.write(line.encode("ascii") + b"\r\n")
            link.flush()
            reply = link.read_until(b"\r\n")
            if reply != b"0\r\n":
                print("line %d answered %r" % (i, reply))
                return 1
        link.write(b"\x1a\r\n")
        link.flush()
        answer = link.read_until(b"\r\n")
    text = answer.decode("latin-1").strip()
    print("answer %r" % text)
    return 0 if text == "stored %d" % count else 1


if __name__ == "__main__":
    sys.exit(main())
