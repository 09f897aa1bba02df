#!/usr/bin/python3
"""An outside computer on the instrument's cable port sending a text file
line by line: opens the client end with pyserial (Debian's python3-serial),
sends each line of FILE with CR LF (its own line end left out), and after
every GROUP lines waits for the instrument's answer (its import result,
anything but "1", "2", "3" or "26" goes on), then sends a line holding only
the end-of-file character 0x1A, answered by "lines N".

usage: point_lines_serial_client.py PORT FILE GROUP [TIMEOUT_S]
Prints the answer; exit 0 when it is "lines N" for every line sent.
"""
import sys

import serial


def main():
    port, path, group = sys.argv[1], sys.argv[2], int(sys.argv[3])
    timeout = float(sys.argv[4]) if len(sys.argv) > 4 else 60.0
    with open(path, "rb") as f:
        lines = f.read().replace(b"\r\n", b"\n").split(b"\n")
    if lines and lines[-1] == b"":
        lines.pop()
    # Whole groups: a DXF drawing goes pair by pair.
    while len(lines) % group:
        lines.pop()
    with serial.Serial(port, baudrate=115200, timeout=timeout) as link:
        for i, line in enumerate(lines, 1):
            link.write(line + b"\r\n")
            link.flush()
            if i % group:
                continue
            reply = link.read_until(b"\r\n")
            if not reply.endswith(b"\r\n") or reply.strip() in (b"1", b"2", b"3", b"26"):
                print("line %d answered %r" % (i, reply))
                return 1
        link.write(b"\x1a\r\n")
        link.flush()
        answer = link.read_until(b"\r\n")
    text = answer.decode("latin-1").strip()
    print("answer %r" % text)
    return 0 if text == "lines %d" % len(lines) else 1


if __name__ == "__main__":
    sys.exit(main())
