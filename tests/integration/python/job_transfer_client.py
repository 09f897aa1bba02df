#!/usr/bin/python3
"""An outside computer moving job data over the instrument's cable port.

Starts the instrument (the starter, headless, with its in-process
simulator), opens the client end of the cable port (COM4) with pyserial
(Debian's python3-serial) and checks every reply byte for byte. The job
files are read back with Python's sqlite3, the fixed-point rows decoded from
the record layout (point id, class, easting, northing, height, code; the
doubles little-endian), never from the instrument's code.

usage: job_transfer_client.py STARTER ROOT OUTDIR points|cad|survey|landxml|refused [RUNNER]
  points  a lone "c" answered "?"; a new job XFER, a SND/COORD cancelled
          by "c" after two points (closed with "?", nothing stored, the next
          line a command again), 1,200 GSI16 point lines sent with SND/COORD (a
          cut line among them answered and dropped), read back with
          sqlite3, then RCV/COORD gives the same points back; then with
          IDEX selected (FORM/SET/1) an IDEX file (the writer of
          tests/app/exchange/python/idex_serial_client.py) sent with
          JOB/SND/COORD/1 and ended by "c": the job line closes it at once
          and sqlite3 reads the file's points;
  cad     the CAD point lines after "A,07,...": each acknowledged (ACK),
          the closing 0x1A; a line with a wrong checksum refused (NAK) once,
          the points committed before kept;
  survey  RCV/OBSERV of the survey run's job: its GSI lines, read back with
          the exchange formats' GSI reader (check_job_export.py) against the
          job's records as RUNNER (run_job_records) reads them;
  landxml with LandXML as the output format (the root's default status
          136): a LandXML document sent into job 1 line by line
          (JOB/SND/COORD/1), read back with sqlite3, then RCV/COORD gives a
          document that xmllint --noout accepts, with the same points.
  refused a new job REF; SND/COORD twice, each with a good GSI16 point line
          and then a line the instrument cannot hold: an easting with the
          unit digit 9 (no unit of a length), then an easting of 9.99e12 m.
          Each is answered once with the receive's error "@W127" (the next
          answer is the next line's) and ends the receive, nothing of it
          stored (sqlite3); a command is a command again after it.
Exit 0 when every check passed; each failure printed.
"""
import glob
import os
import sqlite3
import struct
import subprocess
import sys

from instrument_run import Instrument, wait_written
from remote_client import Run, line, wait_for_port

READY_WAIT_S = 90.0
MAIN_MENU = 800
END = b"\x1a\r\n"
ACK_R = b"\x06,R,\r\n"
NAK = b"\x15,!,\r\n"
POINTS = 1200
# Unit digit of a length word: metres per unit of the data's last digit.
LENGTH_UNITS = {"0": 1e-3, "1": 0.3048e-3, "6": 1e-4, "7": 0.3048e-4, "8": 1e-5}


def word16(index, sign, data):
    return index + sign + data.rjust(16, "0") + " "


def gsi_point(pid, e_mm, n_mm, h_mm):
    def coordinate(index, mm):
        return word16(index, "-" if mm < 0 else "+", str(abs(mm)))
    return ("*" + word16("110001", "+", pid) + coordinate("81...0", e_mm) + coordinate("82...0", n_mm) +
            coordinate("83...0", h_mm))


def sent_points():
    """The points the computer sends: id, e, n, h in millimetres."""
    return [("P%d" % i, 1000 * i + 1, -(2000 * i + 2), 300 + i) for i in range(1, POINTS + 1)]


def read_gsi_words(text):
    """Word index -> (information, sign, data) of one GSI line."""
    body = text[1:] if text.startswith("*") else text
    words = {}
    for word in body.split(" "):
        if len(word) >= 8 and word[6] in "+-":
            words[int(word[0:2])] = (word[2:6], word[6], word[7:])
    return words


def fixed_points(root, job):
    """The fixed-point rows of the job: (id, e, n, h) in record order."""
    rows = None
    for path in glob.glob(os.path.join(root, "Internal Memory", "DB", "*.db")):
        con = sqlite3.connect("file:" + path + "?mode=ro", uri=True)
        try:
            names = con.execute("SELECT fs_value FROM fs_info WHERE fs_key = 'fsjobname'").fetchall()
            if names and names[0][0] == job:
                found = con.execute("SELECT fs_object FROM fs_main WHERE fs_itemtype = 18 "
                                    "ORDER BY fs_recid").fetchall()
                if found:
                    rows = [decode_fixed_point(r[0]) for r in found]
        except sqlite3.DatabaseError:
            pass
        finally:
            con.close()
    return rows or []


def decode_fixed_point(blob):
    # Item type, point id (zero-ended), class byte, E, N, H, code.
    end = blob.index(b"\x00", 1)
    pid = blob[1:end].decode("latin-1")
    e, n, h = struct.unpack_from("<ddd", blob, end + 2)
    return (pid, e, n, h)


def same_points(got, want):
    if len(got) != len(want):
        return "%d points, wanted %d" % (len(got), len(want))
    for g, w in zip(got, want):
        if g[0] != w[0] or any(abs(a - b / 1000.0) > 1e-6 for a, b in zip(g[1:], w[1:])):
            return "%r, wanted %r" % (g, w)
    return ""


def whole_transfer(link, first):
    """The lines after the opening one: one for each "?", up to 0x1A."""
    lines = [first]
    while lines[-1] not in (END, b"") and len(lines) < 5000:
        lines.append(link.ask(line("?")))
    return lines


def run_points(root, run, cable):
    listed = cable.ask(line("JOB/CONF/LIST"))
    run.expect("a fresh root has no job", listed, b",1,0,0\r\n")
    run.expect("the list's end", cable.ask(line("?")), END)
    run.expect("XFER created as job 1", cable.ask(line("JOB/SET/XFER/1")), b"XFER,1,0,0\r\n")

    # A lone "c" with no transfer open is the probe's; during a receive it is
    # the computer's cancel and reaches the transfer: the points since the
    # last commit are dropped, the transfer's reply 0 closes it, and the next
    # line is a command again.
    run.expect("a lone c answered at once", cable.ask(line("c")), b"?\r\n")
    run.expect("SND/COORD opens for the cancel", cable.ask(line("SND/COORD")), b"?\r\n")
    for p in [("C1", 1, 2, 3), ("C2", 4, 5, 6)]:
        run.expect("a point before the cancel", cable.ask(line(gsi_point(*p))), b"?\r\n")
    run.expect("the cancel's closing", cable.ask(line("c")), b"?\r\n")
    listed = whole_transfer(cable, cable.ask(line("JOB/CONF/LIST")))
    run.expect("a command again after the cancel", listed[:1], [b"XFER,1,0,0\r\n"])
    run.expect("the list's end after the cancel", listed[-1:], [END])
    run.expect("the cancelled points are not stored", fixed_points(root, "XFER"), [])

    run.expect("SND/COORD opens", cable.ask(line("SND/COORD")), b"?\r\n")
    points = sent_points()
    refused = 0
    for i, p in enumerate(points):
        refused += cable.ask(line(gsi_point(*p))) != b"?\r\n"
        if i == 600:
            # A line cut in its second word: answered, dropped.
            cut = gsi_point("CUT", 1, 2, 3)[:30]
            run.expect("a cut line", cable.ask(line(cut)), b"?\r\n")
    run.expect("every point line answered", refused, 0)
    run.expect("the closing", cable.ask(line("\x1a")), b"?\r\n")
    stored = fixed_points(root, "XFER")
    run.expect("1,200 fixed points as sent", same_points(stored, points), "")

    first = cable.ask(line("RCV/COORD"))
    run.expect("RCV/COORD opens", first, b"?\r\n")
    back = whole_transfer(cable, cable.link.read_until(b"\r\n"))
    run.expect("the end line", back[-1] if back else b"", END)
    got = []
    for raw in back[:-1]:
        words = read_gsi_words(raw[:-2].decode("latin-1"))
        try:
            pid = words[11][2].lstrip("0")
            got.append((pid,) + tuple((-1 if words[k][1] == "-" else 1) * int(words[k][2]) *
                                      LENGTH_UNITS[words[k][0][3]] for k in (81, 82, 83)))
        except (KeyError, ValueError):
            run.check("a point line", False, repr(raw))
    run.expect("the same points back", same_points(got, points), "")
    run_idex_receive(root, run, cable)


def run_idex_receive(root, run, cable):
    """The IDEX receive through its dialog: the file line by line, each line
    answered "?", then the computer's "c" ends it at once and the job line
    closes it (never the probe's "?", never "@W127" after the reader's wait)."""
    sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "app", "exchange", "python"))
    import idex_serial_client as idex
    selected = cable.ask(line("FORM/SET/1"))
    run.check("FORM/SET/1 selects IDEX", selected.startswith(b"IDEX,1,"), repr(selected))
    sent = idex.random_points(30, 11)
    run.expect("JOB/SND/COORD/1 opens the IDEX receive", cable.ask(line("JOB/SND/COORD/1")),
               b"XFER,1,%d,0\r\n" % POINTS)
    refused = [text for text in idex.write_points(sent) if cable.ask(line(text)) != b"?\r\n"]
    run.expect("every IDEX line answered", refused, [])
    run.expect("the closing job line after the c", cable.ask(line("c")), b"XFER,1,%d,0\r\n" % len(sent))
    stored = fixed_points(root, "XFER")
    # The PROJECT block replaces the job's points.
    run.expect("the IDEX points stored", [p[0] for p in stored], [p[0] for p in sent])
    run.check("their coordinates", all(abs(a - b) < 1e-6 for g, w in zip(stored, sent) for a, b in zip(g[1:], w[1:])),
              repr(stored[:2]))


def cad_line(text):
    total = sum(text.encode("latin-1")) % 64
    return text + chr(total + 32) + ","


def run_cad(root, run, cable):
    # An "Apa CAD" user format in the formats folder; 294 selects it.
    formats = os.path.join(root, "Internal Memory", "Formats")
    os.makedirs(formats, exist_ok=True)
    with open(os.path.join(formats, "05-Apa CAD.frt"), "w") as f:
        f.write("@t:FRT\n@i:Another make\n\n\n\n\n\n\n%N Apa CAD\n\n$1213000\"JOB HEADER\"\n")
    run.expect("job CAD1", cable.ask(line("JOB/SET/CAD1/1")), b"CAD1,1,0,0\r\n")
    run.expect("the CAD line opens", cable.ask(line("A,07,1,2,")), ACK_R)
    run.expect("point C1", cable.ask(line(cad_line("G,C1,100.5,200.25,3.0,"))), ACK_R)
    run.expect("point C2", cable.ask(line(cad_line("G,C2,101.5,201.25,4.0,"))), ACK_R)
    run.expect("the closing", cable.ask(line("\x1a")), ACK_R)
    run.expect("two points", [p[0] for p in fixed_points(root, "CAD1")], ["C1", "C2"])

    run.expect("again", cable.ask(line("A,07,1,2,")), ACK_R)
    run.expect("point C3", cable.ask(line(cad_line("G,C3,1,2,3,"))), ACK_R)
    broken = cad_line("G,C4,1,2,3,")
    broken = broken[:-2] + ("!" if broken[-2] != "!" else '"') + ","
    cable.link.reset_input_buffer()
    cable.link.write(line(broken))
    cable.link.flush()
    run.expect("refused for the line", cable.link.read_until(b"\r\n"), NAK)
    # The close adds no second answer: the next line's plain "?" comes next
    # (written without clearing what came in; answered in order).
    cable.link.write(line("\x1a"))
    cable.link.flush()
    run.expect("plain replies again, next", cable.link.read_until(b"\r\n"), b"?\r\n")
    run.expect("the points committed before stay", [p[0] for p in fixed_points(root, "CAD1")], ["C1", "C2"])


def run_survey(root, outdir, run, cable, runner):
    sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "app", "exchange", "python"))
    import check_job_export as gsi
    first = cable.ask(line("RCV/OBSERV"))
    run.expect("RCV/OBSERV opens", first, b"?\r\n")
    lines = whole_transfer(cable, cable.link.read_until(b"\r\n"))
    run.expect("the end line", lines[-1] if lines else b"", END)
    path = os.path.join(outdir, "rcv_observ.gsi")
    with open(path, "wb") as f:
        f.write(b"".join(lines[:-1]))
    run.check("measurement lines", len(lines) > 2, repr(lines[:3]))
    kinds = [r for r in gsi.tool(runner, "format", root) if r[0] == "10"]
    observations = [r for r in gsi.tool(runner, "orientation", root) if r[0] == "10"]
    coordinates = gsi.tool(runner, "measurements", root)
    expected = []
    for kind, obs, co in zip(kinds, observations, coordinates):
        if kind[3] != "0" or kind[4] != "0" or kind[6] not in ("10", "24"):
            continue
        expected.append({"id": obs[3], "kind": kind[6], "hz": float(obs[5]), "v": float(obs[6]),
                         "slope": gsi.number(co[1]), "e": gsi.number(co[2]), "n": gsi.number(co[3]),
                         "h": gsi.number(co[4])})
    run.check("the job holds measurements", len(expected) > 0, "none")
    stations = [{"id": s[2], "e": gsi.number(s[3]), "n": gsi.number(s[4]), "h": gsi.number(s[5])}
                for s in gsi.tool(runner, "stations", root)]
    gsi.check_gsi(path, 0, expected, stations)
    for failure in gsi.failures:
        run.check("GSI read back", False, failure)


LANDXML_POINTS = [("L%d" % i, 1000.0 + i, 2000.0 + 2 * i, 300.0 + i / 10.0) for i in range(1, 21)]


def landxml_document():
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<LandXML xmlns="http://www.landxml.org/schema/LandXML-1.1" version="1.1" '
             'date="2026-12-15" time="00:00:00">',
             '<Units><Metric linearUnit="meter" areaUnit="squareMeter" volumeUnit="cubicMeter" '
             'angularUnit="decimal degrees" directionUnit="decimal degrees"/></Units>',
             '<CgPoints>']
    # A CgPoint holds northing, easting and elevation.
    for pid, e, n, h in LANDXML_POINTS:
        lines.append('<CgPoint name="%s">%.3f %.3f %.3f</CgPoint>' % (pid, n, e, h))
    lines += ['</CgPoints>', '</LandXML>']
    return lines


def run_landxml(root, outdir, run, cable):
    run.expect("job XML1", cable.ask(line("JOB/SET/XML1/1")), b"XML1,1,0,0\r\n")
    run.expect("JOB/SND/COORD/1 opens", cable.ask(line("JOB/SND/COORD/1")), b"XML1,1,0,0\r\n")
    refused = sum(cable.ask(line(text)) != b"?\r\n" for text in landxml_document())
    run.expect("every document line answered", refused, 0)
    run.expect("the closing job line", cable.ask(line("\x1a")), b"XML1,1,%d,0\r\n" % len(LANDXML_POINTS))
    want = [(pid, e, n, h) for pid, e, n, h in LANDXML_POINTS]
    got = fixed_points(root, "XML1")
    run.expect("the points stored", [(p[0],) + tuple(round(v, 3) for v in p[1:]) for p in got], want)

    run.expect("RCV/COORD opens", cable.ask(line("RCV/COORD")), b"?\r\n")
    portions = whole_transfer(cable, cable.link.read_until(b"\r\n"))
    run.expect("the end line", portions[-1] if portions else b"", END)
    path = os.path.join(outdir, "rcv_coord.xml")
    with open(path, "wb") as f:
        f.write(b"".join(portions[:-1]))
    check = subprocess.run(["xmllint", "--noout", path], capture_output=True, text=True)
    run.expect("xmllint accepts the document", check.returncode, 0)
    if check.returncode != 0:
        print(check.stderr)
    text = b"".join(portions[:-1]).decode("utf-8")
    run.expect("its points", text.count("</CgPoint>"), len(LANDXML_POINTS))


def run_refused(root, run, cable):
    run.expect("job REF created", cable.ask(line("JOB/SET/REF/1")), b"REF,1,0,0\r\n")
    bad_lines = [
        ("unit digit 9", "*" + word16("110001", "+", "BAD9") + word16("81...9", "+", "1000") +
         word16("82...0", "+", "2000")),
        ("9.99e12 m", "*" + word16("110001", "+", "HUGE") + word16("81...0", "+", "9990000000000000") +
         word16("82...0", "+", "2000")),
    ]
    for what, bad in bad_lines:
        run.expect("SND/COORD opens before the " + what, cable.ask(line("SND/COORD")), b"?\r\n")
        run.expect("a good point before the " + what, cable.ask(line(gsi_point("G1", 1000, 2000, 3000))),
                   b"?\r\n")
        run.expect("the line of the " + what + " refused", cable.ask(line(bad)), b"@W127\r\n")
        # One line, one answer: the next command, written without clearing
        # what came in, is answered next (the application thread answers
        # in order, so a second "@W127" of the close would come first).
        cable.link.write(line("JOB/CONF/LIST"))
        cable.link.flush()
        listed = whole_transfer(cable, cable.link.read_until(b"\r\n"))
        run.expect("a command answered next after the " + what, listed[:1], [b"REF,1,0,0\r\n"])
    run.expect("nothing of the refused receives stored", fixed_points(root, "REF"), [])


def main():
    starter, root, outdir, mode = sys.argv[1:5]
    runner = sys.argv[5] if len(sys.argv) > 5 else ""
    instrument = Instrument(starter, root, outdir)
    run = Run()
    cable = None
    try:
        ready = os.path.join(outdir, "transfer_ready.png")
        instrument.script("waitdialog 2300", "key f4", "waitdialog %d" % MAIN_MENU, "waitframe stable",
                          "screenshot " + ready)
        if not wait_written(ready, READY_WAIT_S):
            print("the main menu did not come", file=sys.stderr)
            return 1
        cable = wait_for_port(os.path.join(root, "ports", "COM4"))
        if cable is None:
            print("the cable port did not come up", file=sys.stderr)
            return 1
        if mode == "points":
            run_points(root, run, cable)
        elif mode == "cad":
            run_cad(root, run, cable)
        elif mode == "landxml":
            run_landxml(root, outdir, run, cable)
        elif mode == "refused":
            run_refused(root, run, cable)
        else:
            run_survey(root, outdir, run, cable, runner)
    finally:
        if cable is not None:
            cable.close()
        instrument.end(run.failures)
    return run.report()


if __name__ == "__main__":
    sys.exit(main())
