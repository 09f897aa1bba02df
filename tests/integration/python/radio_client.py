#!/usr/bin/python3
"""A phone on BLE and an office client on WiFi talk to the instrument.

Starts the instrument (the starter, headless, with its in-process
simulator) on a root whose radio is Bluetooth and on (statuses 72 = 3,
74 = 1), so the ESP32 module starts BLE at start-up. A phone (pyserial,
Debian's python3-serial, on the simulator's published BLE link) sends a
request and a text command and must get the cable port's replies byte for
byte ("%R1Q,5004:" is answered by no channel: the request table's
"%F1Q,5004:" stands for it). Over the cable (COM4) the radio switches to WiFi (50085) and joins
the scene's network (50082); a client of the module's TCP server (the
published TCP link) then sends the same and gets the same. The destructive
erase request answers 1001 to both peers. Bluetooth on again (30023) and the
phone is served again; the power-off request ends the run.

usage: radio_client.py STARTER ROOT OUTDIR SSID PASSWORD RSSI
Exit 0 when every check passed; each failure is printed.
"""
import os
import sys

import serial

from instrument_run import Instrument, wait_for_text, wait_written
from remote_client import REPLY_WAIT_S, Run, line, wait_for_port

# The instrument text through the request table, the RPC listener's
# acknowledgement and a text command.
REQUESTS = ("%F1Q,5004:", "%R1Q,5002:", "GET/INSTRUMENT_H")


class Peer:
    """A peer of the radio module on its published link: what it sends is
    one line, what it gets back is read up to the line end."""

    def __init__(self, path):
        self.link = serial.Serial(path, baudrate=115200, timeout=REPLY_WAIT_S)

    def ask(self, raw):
        self.link.write(raw)
        self.link.flush()
        return self.link.read_until(b"\r\n")

    def close(self):
        self.link.close()


def main():
    starter, root, outdir, ssid, password, rssi = sys.argv[1:7]
    instrument = Instrument(starter, root, outdir)
    log = os.path.join(outdir, "starter.txt")
    run = Run()
    cable = phone = office = None

    def reached(text, name):
        # The trace line came: the script's wait is met and the screenshot written.
        path = os.path.join(outdir, name + ".png")
        instrument.script('waittrace "%s" 60000' % text, "screenshot " + path)
        return wait_written(path)

    try:
        cable = wait_for_port(os.path.join(root, "ports", "COM4"))
        if cable is None:
            print("the cable port did not come up", file=sys.stderr)
            return 1
        run.check("BLE started at start-up", reached("BLE start success.", "ble"), "no trace")
        wanted = [cable.ask(line(text)) for text in REQUESTS]
        run.check("the cable answers", all(w.endswith(b"\r\n") and len(w) > 2 for w in wanted), repr(wanted))

        phone = Peer(os.path.join(root, "ports", "BLE"))
        for text, reply in zip(REQUESTS, wanted):
            run.expect("phone " + text, phone.ask(line(text)), reply)
        run.expect("phone erase refused", phone.ask(line("%F1Q,30006:")), b"%F1P,0,0:1001\r\n")

        # WiFi in place of BLE, then the scene's network joined.
        run.expect("WiFi on", cable.ask(line("%F1Q,50085:1")), b"%F1P,0,0:0\r\n")
        run.check("WiFi started", wait_for_text(log, "ESP WIFI start success.", 30.0), "no trace")
        run.expect("join test", cable.ask(line("%%F1Q,50082:0,%s,%s" % (ssid, password))),
                   ("%%F1P,0,0:0,%s\r\n" % rssi).encode())
        run.expect("wrong password", cable.ask(line("%%F1Q,50082:0,%s,not-%s" % (ssid, password))),
                   b"%F1P,0,0:1003\r\n")

        office = Peer(os.path.join(root, "ports", "TCP"))
        for text, reply in zip(REQUESTS, wanted):
            run.expect("TCP " + text, office.ask(line(text)), reply)
        run.expect("TCP erase refused", office.ask(line("%F1Q,30006:")), b"%F1P,0,0:1001\r\n")

        # WiFi off, Bluetooth on: the phone comes back.
        run.expect("WiFi off", cable.ask(line("%F1Q,50085:0")), b"%F1P,0,0:0\r\n")
        run.expect("Bluetooth on", cable.ask(line("%F1Q,30023:1")), b"%F1P,0,0:0\r\n")
        run.expect("phone again", phone.ask(line(REQUESTS[0])), wanted[0])

        run.expect("power-off", cable.ask(line("%F1Q,11015:")), b"%F1P,0,0:0\r\n")
        run.expect("ended with the power-off code", instrument.wait_powered_off(), 0)
        with open(log, errors="replace") as f:
            text = f.read()
        run.check("the module stopped at power-off", "ESP stop now." in text[text.rfind("power-off"):],
                  "no ESP stop after the power-off")
        run.check("no password in the output", ("," + password) not in text and password + "\"" not in text,
                  "the password was traced")
    finally:
        for peer in (phone, office, cable):
            if peer is not None:
                peer.close()
        instrument.end(run.failures)

    return run.report()


if __name__ == "__main__":
    sys.exit(main())
