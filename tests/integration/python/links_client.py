#!/usr/bin/python3
"""Clients on the instrument's links at once: the cable (COM4), the USB
serial function (STM1), the virtual port (COM6) and the radio module's
peers (the phone on BLE, a client of its TCP server), each a published
end under ROOT/ports opened with pyserial (Debian's python3-serial).

Starts the instrument (the starter, headless, with its in-process
simulator) and checks every reply byte for byte.

usage: links_client.py STARTER ROOT OUTDIR MODE [COUNT [BURSTS]]
  two          COM4 asks JOB/CONF and STM1 CODE/CONF, COUNT times each at
               the same time: every reply on its own link, none lost, none
               "@W127";
  maintenance  "%R1Q,1008:" (a raw EDM line) and "%R1Q,1009:" (the EDM's raw
               answer) refused on BLE, TCP and COM6, served on COM4 and
               STM1 (the answer to COM4's line waits for COM4); a lone "\\n\\r\\n" in front of a
               request gets no answer of its own on every link; 125 blocks
               of 8 requests written at once by the phone all answered;
  radio        a 20 kB line from the TCP client gets the cable's answer to a
               line too long, then "%F1Q,5003:" its reply, then COUNT
               requests theirs, then BURSTS blocks of 8 requests written at
               once theirs; no module command text in any reply;
  switchoff    remote stake-out on (SETOUT), the power-off request, the
               instrument started again: CODE/CONF is answered; then the
               power-off request again;
  counts       two jobs sent (SITE1 4 points, SITE2 2), the whole
               RCV/COORD read, then JOB/RCV/COORD/n opens with job n's own
               counts (its closing line after the send).
Exit 0 when every check passed; each failure is printed.
"""
import os
import sys
import threading

import serial

from instrument_run import Instrument, wait_for_text
from remote_client import REPLY_WAIT_S, Run, line, wait_for_port

END = b"\x1a\r\n"
TOO_LONG_BYTES = 20000
BURST = 8
BLE_BURSTS = 125
# A burst's replies come at once; a lost one is not waited for long.
BURST_WAIT_S = 5.0


class Peer:
    """A peer of the radio module: what it sends is one line, what it gets
    back is read up to the line end."""

    def __init__(self, path):
        self.link = serial.Serial(path, baudrate=115200, timeout=REPLY_WAIT_S)

    def ask(self, raw):
        self.link.write(raw)
        self.link.flush()
        return self.link.read_until(b"\r\n")

    def close(self):
        self.link.close()


def ports(root, *names):
    found = [wait_for_port(os.path.join(root, "ports", n)) for n in names]
    if any(f is None for f in found):
        print("the instrument's ports did not come up: %r" % (names,), file=sys.stderr)
        return None
    return found


def run_two(run, root, count):
    found = ports(root, "COM4", "STM1")
    if found is None:
        return
    cable, usb = found
    run.expect("a job", cable.ask(line("JOB/SET/SITE1/1")), b"SITE1,1,0,0\r\n")
    # What each command answers when one link alone asks.
    jobs = cable.ask(line("JOB/CONF"))
    codes = usb.ask(line("CODE/CONF"))
    run.expect("JOB/CONF alone", jobs, b"SITE1,1,0,0\r\n")
    run.check("CODE/CONF alone", codes.endswith(b",1,0\r\n"), repr(codes))
    results = {}

    def client(name, link, command, wanted):
        wrong = []
        for i in range(count):
            got = link.ask(line(command))
            if got != wanted:
                wrong.append((i, got))
        results[name] = wrong

    threads = [threading.Thread(target=client, args=("COM4", cable, "JOB/CONF", jobs)),
               threading.Thread(target=client, args=("STM1", usb, "CODE/CONF", codes))]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    for name in ("COM4", "STM1"):
        wrong = results.get(name, [(None, "no result")])
        run.check("%s: %d replies, each its own" % (name, count), not wrong,
                  "%d wrong, first %r" % (len(wrong), wrong[:3]))
    # Nothing left over on either link.
    for name, c in (("COM4", cable), ("STM1", usb)):
        run.check(name + ": nothing more", c.answers_nothing(b""), "a reply left over")
        c.close()


def raw_edm_refusals(run, name, client):
    ask = client.ask
    run.expect(name + ": raw EDM line refused", ask(line('%R1Q,1008:"EDM,GET,MAFV:0"')), b"%R1P,0,0:1001\r\n")
    run.expect(name + ": and in the other family", ask(line('%F1Q,1008:"EDM,GET,MAFV:0"')), b"%F1P,0,0:1001\r\n")
    run.expect(name + ": the EDM's raw answer refused", ask(line("%R1Q,1009:")), b"%R1P,0,0:1001\r\n")
    run.expect(name + ": and in the other family", ask(line("%F1Q,1009:")), b"%F1P,0,0:1001\r\n")
    run.expect(name + ": an empty line, then a request", ask(b"\n\r\n" + line("%R1Q,0,0:")), b"%R1P,0,0:0\r\n")


def run_maintenance(run, root, outdir, instrument):
    log = os.path.join(outdir, "starter.txt")
    found = ports(root, "COM4", "STM1", "COM6")
    if found is None:
        return
    cable, usb, virtual = found
    for name, client in (("COM4", cable), ("STM1", usb)):
        run.expect(name + ": raw EDM line served", client.ask(line('%R1Q,1008:"EDM,GET,MAFV:0"')),
                   b"%R1P,0,0:0\r\n")
        answer = client.ask(line("%R1Q,1009:"))
        run.check(name + ": its answer", answer.startswith(b'%R1P,0,0:0,"') and answer.endswith(b'"\r\n'),
                  repr(answer))
        run.expect(name + ": an empty line, then a request", client.ask(b"\n\r\n" + line("%R1Q,0,0:")),
                   b"%R1P,0,0:0\r\n")
    # The EDM's answer to this line waits for the cable while the other
    # links ask for it.
    run.expect("COM4: a raw EDM line to answer later", cable.ask(line('%R1Q,1008:"EDM,GET,MAFV:0"')),
               b"%R1P,0,0:0\r\n")
    # The virtual port has no "%R1Q," listener: the line is no command.
    run.expect("COM6: raw EDM line refused", virtual.ask(line('%R1Q,1008:"EDM,GET,MAFV:0"')), b"@W127\r\n")
    run.expect("COM6: and in the other family", virtual.ask(line('%F1Q,1008:"EDM,GET,MAFV:0"')),
               b"%F1P,0,0:1001\r\n")
    run.expect("COM6: the EDM's raw answer refused", virtual.ask(line("%R1Q,1009:")), b"@W127\r\n")
    run.expect("COM6: and in the other family", virtual.ask(line("%F1Q,1009:")), b"%F1P,0,0:1001\r\n")
    run.expect("COM6: an empty line, then a request", virtual.ask(b"\n\r\n" + line("GET/EDM_MODE")),
               cable.ask(line("GET/EDM_MODE")))

    run.check("BLE started at start-up", wait_for_text(log, "BLE start success.", 60.0), "no trace")
    phone = Peer(os.path.join(root, "ports", "BLE"))
    raw_edm_refusals(run, "BLE", phone)
    run_bursts(run, "BLE", phone, BLE_BURSTS, cable.ask(line("%F1Q,5003:")))
    run.expect("WiFi on", cable.ask(line("%F1Q,50085:1")), b"%F1P,0,0:0\r\n")
    run.check("WiFi started", wait_for_text(log, "ESP WIFI start success.", 30.0), "no trace")
    run.expect("joined", cable.ask(line("%F1Q,50082:0,site-office,s3cret")), b"%F1P,0,0:0,-48\r\n")
    office = Peer(os.path.join(root, "ports", "TCP"))
    raw_edm_refusals(run, "TCP", office)
    with open(log, errors="replace") as f:
        text = f.read()
    run.check("the refusals traced", text.count("request 1008 refused") >= 4, "too few traces")
    run.check("the answer's refusals traced", text.count("request 1009 refused") >= 5, "too few traces")
    answer = cable.ask(line("%R1Q,1009:"))
    run.check("COM4: the answer to its line", answer.startswith(b'%R1P,0,0:0,"') and answer.endswith(b'"\r\n'),
              repr(answer))
    for c in (phone, office, cable, usb, virtual):
        c.close()


def run_bursts(run, name, peer, bursts, wanted):
    """Blocks of requests written at once, then their replies read: every
    reply is the reply, none holds the module's command text."""
    wrong = []
    peer.link.timeout = BURST_WAIT_S
    for b in range(bursts):
        peer.link.write(line("%F1Q,5003:") * BURST)
        peer.link.flush()
        for i in range(BURST):
            got = peer.link.read_until(b"\r\n")
            if got != wanted:
                wrong.append((b, i, got))
    peer.link.timeout = REPLY_WAIT_S
    run.check("%s: %d bursts of %d answered" % (name, bursts, BURST), not wrong,
              "%d wrong, first %r" % (len(wrong), wrong[:3]))


def run_radio(run, root, outdir, count, bursts):
    log = os.path.join(outdir, "starter.txt")
    found = ports(root, "COM4")
    if found is None:
        return
    cable = found[0]
    # The cable's answer to a line too long for it.
    too_long = cable.ask(b"%F1Q,5003:" + b"7" * TOO_LONG_BYTES + b"\r\n")
    wanted = cable.ask(line("%F1Q,5003:"))
    run.check("the cable's reply", wanted.startswith(b"%F1P,0,0:0,"), repr(wanted))
    run.expect("WiFi on", cable.ask(line("%F1Q,50085:1")), b"%F1P,0,0:0\r\n")
    run.check("WiFi started", wait_for_text(log, "ESP WIFI start success.", 30.0), "no trace")
    run.expect("joined", cable.ask(line("%F1Q,50082:0,site-office,s3cret")), b"%F1P,0,0:0,-48\r\n")
    office = Peer(os.path.join(root, "ports", "TCP"))
    run.expect("TCP before", office.ask(line("%F1Q,5003:")), wanted)
    run.expect("TCP: a line too long", office.ask(b"%F1Q,5003:" + b"7" * TOO_LONG_BYTES + b"\r\n"), too_long)
    run.expect("TCP: the next request", office.ask(line("%F1Q,5003:")), wanted)
    wrong = []
    for i in range(count):
        got = office.ask(line("%F1Q,5003:"))
        if got != wanted:
            wrong.append((i, got))
    run.check("TCP: %d requests answered" % count, not wrong, "%d wrong, first %r" % (len(wrong), wrong[:3]))
    run_bursts(run, "TCP", office, bursts, wanted)
    for c in (office, cable):
        c.close()


def run_switchoff(run, starter, root, outdir, instrument):
    found = ports(root, "COM4")
    if found is None:
        return None
    cable = found[0]
    codes = cable.ask(line("CODE/CONF"))
    run.check("CODE/CONF before", codes.endswith(b"\r\n") and codes != b"@W127\r\n", repr(codes))
    run.expect("remote stake-out on", cable.ask(line("SETOUT")), b"?\r\n")
    started = os.lstat(os.path.join(root, "ports", "COM4")).st_mtime_ns
    run.expect("power-off", cable.ask(line("%F1Q,11015:")), b"%F1P,0,0:0\r\n")
    run.expect("ended with the power-off code", instrument.wait_powered_off(), 0)
    cable.close()
    again_dir = os.path.join(outdir, "again")
    os.makedirs(again_dir, exist_ok=True)
    again = Instrument(starter, root, again_dir)
    cable = wait_for_port(os.path.join(root, "ports", "COM4"), made_after_ns=started)
    run.check("the cable again", cable is not None, "no port")
    if cable is not None:
        run.expect("CODE/CONF after the start", cable.ask(line("CODE/CONF")), codes)
        # Switched off again: the pools are saved as they are now.
        run.expect("power-off again", cable.ask(line("%F1Q,11015:")), b"%F1P,0,0:0\r\n")
        run.expect("ended again with the power-off code", again.wait_powered_off(), 0)
        cable.close()
    return again


def gsi_point(pid, e_mm, n_mm, h_mm):
    def word16(index, sign, data):
        return index + sign + data.rjust(16, "0") + " "

    def coordinate(index, mm):
        return word16(index, "-" if mm < 0 else "+", str(abs(mm)))
    return ("*" + word16("110001", "+", pid) + coordinate("81...0", e_mm) + coordinate("82...0", n_mm) +
            coordinate("83...0", h_mm))


def run_counts(run, root):
    found = ports(root, "COM4")
    if found is None:
        return
    cable = found[0]
    own = {}
    for number, (name, points) in enumerate((("SITE1", 4), ("SITE2", 2)), start=1):
        run.expect(name + " made", cable.ask(line("JOB/SET/%s/%d" % (name, number))),
                   b"%s,%d,0,0\r\n" % (name.encode(), number))
        opening = cable.ask(line("JOB/SND/COORD/%d" % number))
        run.check(name + ": JOB/SND/COORD opens", opening.startswith(name.encode() + b","), repr(opening))
        for i in range(points):
            run.expect(name + ": a point", cable.ask(line(gsi_point("%s-%d" % (name, i), i, 2 * i, 3 * i))),
                       b"?\r\n")
        run.check(name + ": its closing line", cable.ask(line("\x1a")).startswith(b"%s,%d,%d," % (name.encode(), number, points)), "")
        # A send's opening line gives the job's point count twice.
        own[number] = b"%s,%d,%d,%d\r\n" % (name.encode(), number, points, points)
    run.expect("RCV/COORD opens", cable.ask(line("RCV/COORD")), b"?\r\n")
    sent = [cable.link.read_until(b"\r\n")]
    while sent[-1] not in (END, b"") and len(sent) < 20:
        sent.append(cable.ask(line("?")))
    run.expect("the whole RCV/COORD: six points and its end", len(sent), 7)
    for number in (1, 2):
        opening = cable.ask(line("JOB/RCV/COORD/%d" % number))
        run.expect("JOB/RCV/COORD/%d opens with the job's own counts" % number, opening, own[number])
        run.expect("and is cancelled", cable.ask(line("c")), b"?\r\n")
    cable.close()


def main():
    starter, root, outdir, mode = sys.argv[1:5]
    count = int(sys.argv[5]) if len(sys.argv) > 5 else 0
    instrument = Instrument(starter, root, outdir)
    run = Run()
    try:
        if mode == "two":
            run_two(run, root, count)
        elif mode == "maintenance":
            run_maintenance(run, root, outdir, instrument)
        elif mode == "radio":
            run_radio(run, root, outdir, count, int(sys.argv[6]) if len(sys.argv) > 6 else 0)
        elif mode == "switchoff":
            again = run_switchoff(run, starter, root, outdir, instrument)
            if again is not None:
                instrument.end(run.failures)
                instrument = again
        elif mode == "counts":
            run_counts(run, root)
        else:
            run.check("mode", False, "unknown mode " + mode)
    finally:
        instrument.end(run.failures)
    return run.report()


if __name__ == "__main__":
    sys.exit(main())
