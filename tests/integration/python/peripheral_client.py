#!/usr/bin/python3
"""An outside program as the Bluetooth master's connected peripheral.

Opens the peripheral end (ROOT/ports/BTP) and the cable port's client end
(ROOT/ports/COM4) with pyserial (Debian's python3-serial), sends each line on
both and checks that the peripheral gets the reply byte for byte that the
cable client gets. A read ends at the reply's line end; a line given as
"quiet:LINE" is one that no channel answers (it becomes an application
event), read for QUIET_S only.

usage: peripheral_client.py ROOT LINE...
Exit 0 when every reply matched; each difference is printed.
"""
import sys

import serial

REPLY_WAIT_S = 10.0
QUIET_S = 0.8


def ask(link, line, wait):
    link.reset_input_buffer()
    link.timeout = wait
    link.write(line)
    link.flush()
    return link.read_until(b"\r\n")


def main():
    root = sys.argv[1]
    peripheral = serial.Serial(root + "/ports/BTP", baudrate=115200, timeout=REPLY_WAIT_S)
    cable = serial.Serial(root + "/ports/COM4", baudrate=115200, timeout=REPLY_WAIT_S)
    failures = 0
    for arg in sys.argv[2:]:
        quiet = arg.startswith("quiet:")
        line = (arg[6:] if quiet else arg).encode("ascii") + b"\r\n"
        wait = QUIET_S if quiet else REPLY_WAIT_S
        by_cable = ask(cable, line, wait)
        by_peripheral = ask(peripheral, line, wait)
        if by_peripheral != by_cable:
            print("%r: peripheral got %r, cable %r" % (line, by_peripheral, by_cable))
            failures += 1
        elif not quiet and not by_cable.endswith(b"\r\n"):
            print("%r: no reply (%r)" % (line, by_cable))
            failures += 1
        else:
            print("%r: %r on both" % (line, by_cable))
    peripheral.close()
    cable.close()
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
