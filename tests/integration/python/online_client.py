#!/usr/bin/python3
"""An outside computer driving the instrument's serial online interface.

Starts the instrument (the starter, headless, with its in-process
simulator) on a root that holds the jobs of an earlier survey run, opens the
client ends of the cable port (COM4) and the virtual port (COM6) with
pyserial (Debian's python3-serial), sends command lines and checks every
reply byte for byte. After each job command the job files are read back with
Python's sqlite3: the files of the database folder, their integrity and
their job records (item type 1).

usage: online_client.py STARTER ROOT OUTDIR jobs|survey
  jobs    the job commands, the job list and the erase that only the cable
          may run (the virtual port's is refused with a trace);
  survey  a command while the survey runs: the survey ends, the main menu
          comes back (screenshot online_after_survey.png), then the reply.
Exit 0 when every check passed; each failure printed.
"""
import glob
import os
import re
import sqlite3
import sys

from instrument_run import Instrument, wait_for_text, wait_written
from remote_client import Run, line, wait_for_port

READY_WAIT_S = 90.0
LIST_END = b"\x1a\r\n"
MAIN_MENU = 800
QUICK_SURVEY = 2700


def job_files(root):
    """Each job file of the database folder: its job records' count, or
    the failed integrity check."""
    files = {}
    for path in sorted(glob.glob(os.path.join(root, "Internal Memory", "DB", "*.db"))):
        con = sqlite3.connect("file:" + path + "?mode=ro", uri=True)
        try:
            check = con.execute("PRAGMA integrity_check").fetchone()[0]
            if check != "ok":
                files[os.path.basename(path)] = "integrity: " + check
                continue
            tables = [r[0] for r in con.execute("SELECT name FROM sqlite_master WHERE type='table'")]
            jobs = 0
            if "fs_main" in tables:
                jobs = con.execute("SELECT count(*) FROM fs_main WHERE fs_itemtype = 1").fetchone()[0]
            files[os.path.basename(path)] = jobs
        finally:
            con.close()
    return files


def job_records_in(files):
    return sum(v for v in files.values() if isinstance(v, int))


def job_records(root):
    return job_records_in(job_files(root))


def whole_list(link, first):
    """The list's lines: the first reply, then one for each "?" up to and
    with the 0x1A line."""
    lines = [first]
    while lines[-1] not in (LIST_END, b"") and len(lines) < 50:
        lines.append(link.ask(line("?")))
    return lines


def run_jobs(instrument, root, outdir, run, cable, virtual):
    before = job_files(root)
    run.check("the survey's jobs are there", job_records(root) > 0, repr(before))
    run.check("their files are whole", all(isinstance(v, int) for v in before.values()), repr(before))

    # Short lines: the acknowledgement and an empty line get nothing, alone
    # or read together (as a reader late under load takes them).
    run.expect("question mark and empty line at once", cable.ask(line("?") + line(""), 1.0), b"")
    run.expect("question mark alone", cable.ask(line("?"), 1.0), b"")
    run.expect("empty line", cable.ask(line(""), 1.0), b"")
    run.expect("end of text alone", cable.ask(line("\x1a")), b"?\r\n")
    run.expect("no command", cable.ask(line("HELLO")), b"@W127\r\n")

    listed = whole_list(cable, cable.ask(line("JOB/CONF/LIST")))
    count = len(listed) - 2
    run.check("the job list", count >= 1 and listed[-1] == LIST_END, repr(listed))
    run.expect("the free slot last", listed[-2], (",%d,0,0\r\n" % (count + 1)).encode())
    first = listed[0]
    run.expect("job/set/1", cable.ask(line("job/set/1")), first)
    run.expect("JOB/CONF", cable.ask(line("JOB/CONF")), first)

    # A new fixed-point job, named with its case kept.
    files = len(job_files(root))
    reply = cable.ask(line("JOB/SET/Site1/%d" % (count + 1)))
    run.expect("Site1 created", reply, ("Site1,%d,0,0\r\n" % (count + 1)).encode())
    run.expect("a job file more", len(job_files(root)), files + 1)
    run.expect("Site1 is current", cable.ask(line("JOB/CONF")), reply)
    run.expect("Site1 again, another number", cable.ask(line("JOB/SET/Site1/1")), b"@E174\r\n")
    run.expect("number and slash", cable.ask(line("JOB/SET/3/")), b"@W127\r\n")
    run.expect("five digits", cable.ask(line("JOB/SET/12345")), b"@W127\r\n")
    run.expect("beyond the list", cable.ask(line("JOB/SET/%d" % (count + 3))), b"@W127\r\n")
    run.expect("CAD line, one digit", cable.ask(line("A,7,1,2,")), b"@W127\r\n")
    run.expect("no code list 2", cable.ask(line("CODE/RCV/2")), b"@W127\r\n")
    run.expect("a list answered otherwise", cable.ask(line("JOB/CONF/LIST")), first)
    run.expect("ends with reply 0", cable.ask(line("x")), b"?\r\n")
    run.expect("road list without alignments", whole_list(cable, cable.ask(line("ROAD/LIST"))),
               [b",1,0\r\n", LIST_END])

    # The virtual port may not erase: nothing changes, a trace says so.
    kept = job_files(root)
    run.expect("erase all on the virtual port", virtual.ask(line("JOB/CONF/ERASE")), b"@W127\r\n")
    run.check("the refusal traced",
              wait_for_text(os.path.join(outdir, "starter.txt"), "serial command 292 refused", 20.0), "no trace")
    run.expect("erase one on the virtual port", virtual.ask(line("JOB/ERASE/1")), b"@W127\r\n")
    run.expect("nothing erased", job_files(root), kept)

    # Erase Site1 by number: the free slot moves into its number.
    run.expect("erase Site1", cable.ask(line("JOB/ERASE/%d" % (count + 1))), (",%d,0,0\r\n" % (count + 1)).encode())
    run.expect("its job record gone", job_records(root), job_records_in(kept) - 1)

    # Erase everything from the cable.
    run.expect("erase all on the cable", cable.ask(line("JOB/CONF/ERASE")), b"?\r\n")
    run.check("the job records gone", job_records(root) < job_records_in(kept) - 1, repr(job_files(root)))
    run.expect("the list holds the free slot alone", whole_list(cable, cable.ask(line("JOB/CONF/LIST"))),
               [b",1,0,0\r\n", LIST_END])


def run_survey(instrument, root, outdir, run, cable):
    entered = os.path.join(outdir, "online_survey.png")
    instrument.script("key down", "waitdialog %d" % MAIN_MENU, "key enter", "waitdialog %d" % QUICK_SURVEY,
                      "waitframe stable", "screenshot " + entered)
    run.check("the survey runs", wait_written(entered, READY_WAIT_S), "no frame")
    reply = cable.ask(line("JOB/CONF"))
    run.check("the job line", re.fullmatch(rb"[^,]+,1,\d+,\d+\r\n", reply) is not None, repr(reply))
    after = os.path.join(outdir, "online_after_survey.png")
    instrument.script("waitdialog %d" % MAIN_MENU, "waitframe stable", "screenshot " + after)
    run.check("the main menu again", wait_written(after, READY_WAIT_S), "no frame")


def main():
    starter, root, outdir, mode = sys.argv[1:5]
    instrument = Instrument(starter, root, outdir)
    run = Run()
    cable = virtual = None
    try:
        ready = os.path.join(outdir, "online_ready.png")
        instrument.script("waitdialog 2300", "key f4", "waitdialog %d" % MAIN_MENU, "waitframe stable",
                          "screenshot " + ready)
        if not wait_written(ready, READY_WAIT_S):
            print("the main menu did not come", file=sys.stderr)
            return 1
        cable = wait_for_port(os.path.join(root, "ports", "COM4"))
        virtual = wait_for_port(os.path.join(root, "ports", "COM6"))
        if cable is None or virtual is None:
            print("the instrument's ports did not come up", file=sys.stderr)
            return 1
        if mode == "jobs":
            run_jobs(instrument, root, outdir, run, cable, virtual)
        else:
            run_survey(instrument, root, outdir, run, cable)
    finally:
        for link in (cable, virtual):
            if link is not None:
                link.close()
        instrument.end(run.failures)
    return run.report()


if __name__ == "__main__":
    sys.exit(main())
