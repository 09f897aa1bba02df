#!/usr/bin/python3
"""A computer on the instrument's cable port that reads what the traverse
sends: opens the client end with pyserial (Debian's python3-serial), sends
one line ("HELLO" CR LF, so the cable is the channel that spoke last), then
keeps every byte that arrives until the line "END" CR LF and writes them,
unchanged and without that line, to OUT.

usage: dump_client.py PORT OUT [TIMEOUT_S]
Exit 0 when "END" arrived in time.
"""
import sys

import serial


def main():
    port, out = sys.argv[1], sys.argv[2]
    timeout = float(sys.argv[3]) if len(sys.argv) > 3 else 60.0
    marker = b"END\r\n"
    with serial.Serial(port, baudrate=115200, timeout=timeout) as link:
        link.write(b"HELLO\r\n")
        link.flush()
        received = link.read_until(marker)
    with open(out, "wb") as f:
        f.write(received[:-len(marker)] if received.endswith(marker) else received)
    if not received.endswith(marker):
        print("no END after %d bytes" % len(received))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
