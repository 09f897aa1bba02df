#!/usr/bin/python3
"""An outside computer managing the instrument's code list, format files,
alignments and language over its cable port.

Starts the instrument (the starter, headless, with its in-process
simulator), opens the client end of the cable port (COM4) with pyserial
(Debian's python3-serial) and checks every reply byte for byte. The code
list is read back from the job files with Python's sqlite3: a code record
is the item type byte, the code number (16 bits), the object type byte and
the code text, ended by a zero byte.

usage: setup_transfer_client.py STARTER ROOT OUTDIR codes|formats|roads|languages
  codes      CODE/CONF, a code list sent (SND/CODE) and read back (sqlite3
             and RCV/CODE), then a changed one: RCV/CODE gives the changed
             lines; a SND/CODE cancelled by "c" after two codes (closed with
             "?", the list as it was, the next line a command again);
  formats    an FRT file sent with SND/FORM/5, FORM/RCV/5 gives the same
             lines back, FORM/SET/5 answers its line;
  roads      an alignment file sent with ROAD/SND, ROAD/LIST lists it,
             ROAD/RCV/s gives its lines back, ROAD/ERASE/s erases it;
  languages  LANG/CONF/LIST (in name order: Deutsch, English), LANG/CONF
             names the selected English, LANG/SET of German turns the screen
             German (german_menu.png), LANG/CONF names it, LANG/SET of English
             back (english_menu.png); numbers outside the list refused.
Exit 0 when every check passed; each failure printed.
"""
import glob
import os
import re
import sqlite3
import sys

from instrument_run import Instrument, wait_written
from remote_client import Run, line, wait_for_port

READY_WAIT_S = 90.0
MAIN_MENU = 800
END = b"\x1a\r\n"
OK = b"?\r\n"
REFUSED = b"@W127\r\n"
CODE_ITEM = 20


def gsi8(index, data):
    return "%s+%s " % (index, data[-8:].rjust(8, "0"))


def stored_codes(root):
    """The code texts of the code list in record order."""
    codes = []
    for path in glob.glob(os.path.join(root, "Internal Memory", "DB", "*.db")):
        con = sqlite3.connect("file:" + path + "?mode=ro", uri=True)
        try:
            for (blob,) in con.execute("SELECT fs_object FROM fs_main WHERE fs_itemtype = ? ORDER BY fs_recid",
                                       (CODE_ITEM,)):
                blob = bytes(blob)
                end = blob.index(b"\x00", 4)
                codes.append(blob[4:end].decode("latin-1"))
        except sqlite3.DatabaseError:
            pass
        finally:
            con.close()
    return codes


def whole_transfer(link, first):
    """The lines after the opening one: one for each "?", up to 0x1A."""
    lines = [first]
    while lines[-1] not in (END, b"") and len(lines) < 1000:
        lines.append(link.ask(line("?")))
    return lines


def send_all(run, cable, what, lines):
    refused = [text for text in lines if cable.ask(line(text)) != OK]
    run.expect(what + ": every line answered", refused, [])
    run.expect(what + ": the closing", cable.ask(line("\x1a")), OK)


def receive(cable, command):
    """What the command sends: its opening reply, then the lines up to 0x1A."""
    opening = cable.ask(line(command))
    if opening != OK:
        return opening, []
    lines = whole_transfer(cable, cable.link.read_until(b"\r\n"))
    return opening, lines


def run_codes(root, run, cable):
    conf = cable.ask(line("CODE/CONF"))
    match = re.fullmatch(rb"([^,]*),1,(\d+)\r\n", conf)
    run.check("CODE/CONF answers name,1,count", match is not None, repr(conf))
    count = int(match.group(2)) if match else 0
    run.expect("CODE/SET names the list", cable.ask(line("CODE/SET/FIELD/1")), b"FIELD,1,%d\r\n" % count)

    first = [gsi8("41....", "A%d" % i) + gsi8("42....", "V%d" % i) for i in range(1, 5)]
    run.expect("SND/CODE opens", cable.ask(line("SND/CODE")), OK)
    send_all(run, cable, "the first list", first)
    run.expect("sqlite3: the first list", stored_codes(root), ["A1", "A2", "A3", "A4"])

    opening, sent = receive(cable, "RCV/CODE")
    run.expect("RCV/CODE opens", opening, OK)
    run.expect("RCV/CODE ends with 0x1A", sent[-1:] or [b""], [END])
    texts = [raw[:-2].decode("latin-1") for raw in sent[:-1]]
    run.expect("one line per code", len(texts), 4)
    run.check("the codes in their lines", all("A%d" % i in t for i, t in zip(range(1, 5), texts)), repr(texts))

    changed = [t.replace("000000A2", "000000B2") for t in texts] + [texts[0].replace("000000A1", "000000A5")]
    run.expect("SND/CODE of the changed list", cable.ask(line("SND/CODE")), OK)
    send_all(run, cable, "the changed list", changed)
    run.expect("sqlite3: the changed list", stored_codes(root), ["A1", "B2", "A3", "A4", "A5"])
    run.expect("CODE/CONF after", cable.ask(line("CODE/CONF")), b"FIELD,1,5\r\n")

    opening, again = receive(cable, "RCV/CODE")
    run.expect("RCV/CODE opens again", opening, OK)
    run.expect("RCV/CODE gives the changed lines", [raw[:-2].decode("latin-1") for raw in again[:-1]], changed)
    run.expect("and its end", again[-1:] or [b""], [END])

    # The computer's cancel during a receive reaches the transfer: the list
    # stays as it was (the codes received before it are dropped), its reply
    # 0 closes it, and the next line is a command again.
    run.expect("SND/CODE opens for the cancel", cable.ask(line("SND/CODE")), OK)
    for i in (1, 2):
        run.expect("a code before the cancel", cable.ask(line(gsi8("41....", "C%d" % i) + gsi8("42....", "W%d" % i))),
                   OK)
    run.expect("the cancel's closing", cable.ask(line("c")), OK)
    run.expect("a command again after the cancel", cable.ask(line("CODE/CONF")), b"FIELD,1,5\r\n")
    run.expect("sqlite3: the list as before the cancel", stored_codes(root), ["A1", "B2", "A3", "A4", "A5"])
    run.expect("a lone c with no transfer open", cable.ask(line("c")), OK)


FRT = ["@t:FRT", "@i:Another make", "", "", "", "", "", "", "%N Mine", "", "$1212000\"CODES\"",
       "$1112000\"%s\"01100000041"]


def run_formats(root, run, cable):
    run.expect("SND/FORM/5 opens", cable.ask(line("SND/FORM/5")), OK)
    send_all(run, cable, "the format file", FRT)
    stored = glob.glob(os.path.join(root, "Internal Memory", "Formats", "*.frt"))
    run.expect("the file in the formats folder", [os.path.basename(p) for p in stored], ["05-Mine.frt"])

    opening = cable.ask(line("FORM/RCV/5"))
    run.expect("FORM/RCV/5 opens with the format line", opening, b"Mine,5\r\n")
    back = whole_transfer(cable, cable.ask(line("?")))
    run.expect("FORM/RCV/5 ends with 0x1A", back[-1:] or [b""], [END])
    run.expect("the same lines back", [raw[:-2].decode("latin-1") for raw in back[:-1]], FRT)

    selected = cable.ask(line("FORM/SET/5"))
    run.check("FORM/SET/5 answers its line", re.fullmatch(rb"Mine,5,2,\d+\r\n", selected) is not None, repr(selected))
    run.expect("FORM/ERASE/3 refused", cable.ask(line("FORM/ERASE/3")), REFUSED)


def alignment_lines(name, elements):
    lines = [gsi8("41....", name) + gsi8("42....", "HZALIGNM") + gsi8("43....", "STACOORD")]
    for i in range(elements):
        lines.append("11...0+%08d 71....+STRAIGHT 72....+00000NON 81...0+%08d 82...0+00001000 "
                     % (i * 1000, 1000000 + i * 1000))
    lines.append("11...0+%08d 71....+00000EOP 72....+00000NON 81...0+%08d 82...0+00001000 "
                 % (elements * 1000, 1000000 + elements * 1000))
    return lines


def run_roads(root, run, cable):
    sent = alignment_lines("ROAD1", 4)
    run.expect("ROAD/SND opens", cable.ask(line("ROAD/SND")), OK)
    send_all(run, cable, "the alignment file", sent)

    listed = whole_transfer(cable, cable.ask(line("ROAD/LIST")))
    run.check("ROAD/LIST lists it", any(raw.startswith(b"ALN_ROAD1,1,") for raw in listed), repr(listed))

    # The header comes at the computer's first "?".
    run.expect("ROAD/RCV opens", cable.ask(line("ROAD/RCV/ALN_ROAD1")), OK)
    back = whole_transfer(cable, cable.ask(line("?")))
    run.expect("ROAD/RCV ends with 0x1A", back[-1:] or [b""], [END])
    lines = [raw[:-2].decode("latin-1") for raw in back[:-1]]
    run.expect("a line for each line sent", len(lines), len(sent))
    run.check("the header names it", bool(lines) and "ROAD1" in lines[0], repr(lines[:1]))
    run.expect("the elements' words", [t[:2] for t in lines[1:]], ["11"] * (len(sent) - 1))

    run.expect("ROAD/ERASE", cable.ask(line("ROAD/ERASE/ALN_ROAD1")), b"ALN_ROAD1,0\r\n")
    listed = whole_transfer(cable, cable.ask(line("ROAD/LIST")))
    run.check("gone from the list", not any(b"ALN_ROAD1" in raw for raw in listed), repr(listed))


def run_languages(instrument, outdir, run, cable):
    listed = whole_transfer(cable, cable.ask(line("LANG/CONF/LIST")))
    run.expect("LANG/CONF/LIST ends with 0x1A", listed[-1:] or [b""], [END])
    names = [raw[:-2].rsplit(b",", 1)[0] for raw in listed[:-1]]
    run.check("two languages", len(names) >= 2, repr(listed))
    if len(names) < 2:
        return
    # The list is in name order; the instrument starts in English.
    german = next((i + 1 for i, n in enumerate(names) if n.startswith(b"Deutsch")), 0)
    english = next((i + 1 for i, n in enumerate(names) if n.startswith(b"English")), 0)
    run.check("German and English listed", german > 0 and english > 0, repr(names))
    if german == 0 or english == 0:
        return
    run.expect("LANG/CONF names the selected one, not the first",
               cable.ask(line("LANG/CONF")), b"%s,%d\r\n" % (names[english - 1], english))
    run.expect("LANG/SET/0", cable.ask(line("LANG/SET/0")), REFUSED)
    run.expect("LANG/SET past the list", cable.ask(line("LANG/SET/%d" % (len(names) + 1))), REFUSED)

    run.expect("LANG/SET German", cable.ask(line("LANG/SET/%d" % german)), b"%s,%d\r\n" % (names[german - 1], german))
    run.expect("LANG/CONF names German", cable.ask(line("LANG/CONF")), b"%s,%d\r\n" % (names[german - 1], german))
    shot = os.path.join(outdir, "german_menu.png")
    instrument.script("waitdialog %d" % MAIN_MENU, "waitframe stable", "screenshot " + shot)
    run.check("the German main menu", wait_written(shot, READY_WAIT_S), shot)

    run.expect("LANG/SET English", cable.ask(line("LANG/SET/%d" % english)),
               b"%s,%d\r\n" % (names[english - 1], english))
    shot = os.path.join(outdir, "english_menu.png")
    instrument.script("waitdialog %d" % MAIN_MENU, "waitframe stable", "screenshot " + shot)
    run.check("the English main menu", wait_written(shot, READY_WAIT_S), shot)


def main():
    starter, root, outdir, mode = sys.argv[1:5]
    instrument = Instrument(starter, root, outdir)
    run = Run()
    cable = None
    try:
        ready = os.path.join(outdir, "setup_ready.png")
        instrument.script("waitdialog 2300", "key f4", "waitdialog %d" % MAIN_MENU, "waitframe stable",
                          "screenshot " + ready)
        if not wait_written(ready, READY_WAIT_S):
            print("the main menu did not come", file=sys.stderr)
            return 1
        cable = wait_for_port(os.path.join(root, "ports", "COM4"))
        if cable is None:
            print("the cable port did not come up", file=sys.stderr)
            return 1
        if mode == "codes":
            run_codes(root, run, cable)
        elif mode == "formats":
            run_formats(root, run, cable)
        elif mode == "roads":
            run_roads(root, run, cable)
        else:
            run_languages(instrument, outdir, run, cable)
    finally:
        if cable is not None:
            cable.close()
        instrument.end(run.failures)
    return run.report()


if __name__ == "__main__":
    sys.exit(main())
