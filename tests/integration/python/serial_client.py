#!/usr/bin/python3
"""An outside program on the instrument's cable port: opens the published
client end with pyserial (Debian's python3-serial), sends one line and prints
the first line that comes back.

usage: serial_client.py PORT TEXT [TIMEOUT_S]
"""
import sys

import serial


def main():
    port, text = sys.argv[1], sys.argv[2]
    timeout = float(sys.argv[3]) if len(sys.argv) > 3 else 20.0
    with serial.Serial(port, baudrate=115200, timeout=timeout) as link:
        link.write(text.encode("latin-1") + b"\r\n")
        link.flush()
        reply = link.read_until(b"\r\n")
    if not reply.endswith(b"\r\n"):
        print("no reply within %.0f s: %r" % (timeout, reply), file=sys.stderr)
        return 1
    sys.stdout.write(reply[:-2].decode("latin-1") + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
