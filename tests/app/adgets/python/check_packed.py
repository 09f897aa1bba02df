#!/usr/bin/python3
"""Recomputes the degrees-minutes-seconds and feet-inch texts of the value
fields from the packed values the C++ test wrote, by the same printed-digits
rule, written here without the C++ code: the text must be identical."""
import math
import sys


def split_packed(value):
    # Rounded down on the magnitude; the sign is put back before printing.
    if math.isnan(value):
        return None
    n = math.floor(abs(value) * 10000.0 + 0.01)
    text = "%+014.0f" % (-float(n) if value < 0.0 else float(n))
    if len(text) != 14 or not text[1:].isdigit():
        return None
    return (-1 if text[0] == "-" else 1, int(text[1:10]), int(text[10:12]), int(text[12:14]))


def split_packed_tenths(value):
    text = "%+016.1f" % (value * 10000.0 + 0.001)
    if len(text) != 16 or not text[1:14].isdigit() or text[14] != "." or not text[15].isdigit():
        return None
    third = float(text[12:16])
    # The C++ code keeps the seconds as a single-precision number.
    import struct
    third = struct.unpack("f", struct.pack("f", third))[0]
    if third < 0.0 or third >= 100.0:
        return None
    return (-1 if text[0] == "-" else 1, int(text[1:10]), int(text[10:12]), third)


def angle_text(kind, zeros, status50, value):
    sign = "-" if value < 0.0 else ("+" if kind == 1 else " ")
    degrees_format = "%03d" if zeros else "%3d"
    if status50 == 5:
        parts = split_packed_tenths(value)
        if parts is None:
            return b""
        _, d, m, s = parts
        text = sign + degrees_format % d + "\xb0" + "%02d'" % m + "%04.1f\"" % s
    else:
        parts = split_packed(value)
        if parts is None:
            return b""
        _, d, m, s = parts
        text = sign + degrees_format % d + "\xb0" + "%02d'%02d\"" % (m, s)
    return text.encode("cp1252")


def feet_text(value):
    parts = split_packed(value)
    if parts is None:
        return "-----\xb7--\xb7--".encode("cp1252")
    _, feet, inches, sixteenths = parts
    if feet < 0 or not 0 <= inches <= 11 or not 0 <= sixteenths <= 15:
        return "-----\xb7--\xb7--".encode("cp1252")
    sign = "-" if value < 0.0 else " "
    return (sign + "%d\xb7%02d\xb7%02d" % (feet, inches, sixteenths)).encode("cp1252")


def main(path):
    checked = 0
    failures = 0
    with open(path, encoding="ascii") as lines:
        for line in lines:
            fields = line.split()
            expected_hex = fields[-1]
            got = b"" if expected_hex == "-" else bytes.fromhex(expected_hex)
            if fields[0] == "angle":
                kind, zeros, status50 = int(fields[1]), int(fields[2]), int(fields[3])
                value = float.fromhex(fields[4])
                want = angle_text(kind, zeros, status50, value)
            else:
                value = float.fromhex(fields[1])
                want = feet_text(value)
            checked += 1
            if want != got:
                failures += 1
                if failures <= 10:
                    print("mismatch: %s -> C++ %r, Python %r" % (line.strip(), got, want))
    print("%d texts checked, %d mismatches" % (checked, failures))
    if checked < 1000:
        print("too few texts written")
        return 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
