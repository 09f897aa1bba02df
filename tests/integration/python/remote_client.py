#!/usr/bin/python3
"""An outside client of the instrument's remote command server.

Starts the instrument (the starter, headless, with its in-process
simulator) and feeds its script on standard input; opens the client ends of
the cable port (COM4), the USB serial function (STM1) and the virtual port
(COM6) with pyserial (Debian's python3-serial); sends requests and checks
every reply byte for byte. Screenshots of the status bar are asked for
through the script after the settings that show there.

usage: remote_client.py STARTER ROOT OUTDIR
Exit 0 when every case passed; each failure is printed.
"""
import os
import re
import sys
import time

import serial

from instrument_run import Instrument, wait_written

REPLY_WAIT_S = 20.0
QUIET_S = 1.0


class Client:
    def __init__(self, path):
        self.path = path
        self.link = serial.Serial(path, baudrate=115200, timeout=REPLY_WAIT_S)

    def ask(self, raw, wait=REPLY_WAIT_S):
        """Sends raw bytes and returns the first line that comes back (b'' on none)."""
        self.link.reset_input_buffer()
        self.link.timeout = wait
        self.link.write(raw)
        self.link.flush()
        return self.link.read_until(b"\r\n")

    def answers_nothing(self, raw):
        """Whether raw gets no reply: the probe "b" goes right behind it and
        the first line back is the probe's "?" (the channel handles its lines
        in order), so no quiet time is sat out."""
        self.link.reset_input_buffer()
        self.link.timeout = REPLY_WAIT_S
        self.link.write(raw)
        self.link.flush()
        self.link.write(line("b"))
        self.link.flush()
        return self.link.read_until(b"\r\n") == b"?\r\n"

    def close(self):
        self.link.close()


class Run:
    def __init__(self):
        self.failures = []
        self.count = 0

    def expect(self, what, got, wanted):
        self.count += 1
        if got != wanted:
            self.failures.append("%s: got %r, wanted %r" % (what, got, wanted))

    def check(self, what, ok, detail=""):
        self.count += 1
        if not ok:
            self.failures.append("%s: %s" % (what, detail))

    def report(self):
        """Prints each failure and the count; the exit code."""
        for f in self.failures:
            print(f)
        print("%d checks, %d failed" % (self.count, len(self.failures)))
        return 1 if self.failures else 0


def line(text):
    return text.encode("latin-1") + b"\r\n"


def wait_for_port(path, seconds=60.0, made_after_ns=0):
    """The client on the published link once the channel answers; with
    made_after_ns only on a link published after that time (the link of an
    instrument that has ended may name a pseudo-terminal another program got
    since)."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if os.path.exists(path) and os.lstat(path).st_mtime_ns > made_after_ns:
            try:
                probe = Client(path)
                # The channel's reader is up once the probe is answered.
                if probe.ask(line("b"), 1.0) == b"?\r\n":
                    return probe
                probe.close()
            except serial.SerialException:
                pass
        time.sleep(0.2)
    return None


def main():
    starter, root, outdir = sys.argv[1], sys.argv[2], sys.argv[3]
    instrument = Instrument(starter, root, outdir)
    script = instrument.script

    def screenshot(name, changed=False):
        # The status bar refreshed (it changed since the last screenshot,
        # when the setting shows there) and settled, then the frame.
        path = os.path.join(outdir, name)
        script(*((["waitframe changed"] if changed else []) + ["waitframe stable", "screenshot " + path]))
        return wait_written(path)

    def settled():
        # The instrument has read the telescope where the script's keys left it.
        path = os.path.join(outdir, "settled.png")
        script("waitsettled", "screenshot " + path)
        ok = wait_written(path)
        if ok:
            os.remove(path)
        return ok

    run = Run()
    cable = usb = virtual = None
    try:
        ports = os.path.join(root, "ports")
        cable = wait_for_port(os.path.join(ports, "COM4"))
        usb = wait_for_port(os.path.join(ports, "STM1"))
        virtual = wait_for_port(os.path.join(ports, "COM6"))
        if cable is None or usb is None or virtual is None:
            print("the instrument's ports did not come up", file=sys.stderr)
            return 1

        # Requests on both wired channels.
        for name, client in (("cable", cable), ("usb", usb)):
            run.expect(name + " ack", client.ask(line("%R1Q,5002:")), b"%R1P,0,0:0\r\n")
            run.expect(name + " ack with transaction", client.ask(line("%R1Q,5002,17:")), b"%R1P,0,17:0\r\n")
            run.expect(name + " constant", client.ask(line("%R1Q,113:")), b"%R1P,0,0:0,1\r\n")
            run.expect(name + " id 0", client.ask(line("%R1Q,0:")), b"%R1P,0,0:0\r\n")
            # A line end in front, as clients clear the line.
            run.expect(name + " after a line end", client.ask(b"\r\n" + line("%R1Q,5002:")), b"%R1P,0,0:0\r\n")
            run.expect(name + " probe", client.ask(line("b")), b"?\r\n")

        # The virtual port has no listener: a request is a serial line, which
        # the serial interface rejects as no command of its own.
        run.expect("virtual id 0", virtual.ask(line("%R1Q,0:"), QUIET_S), b"@W127\r\n")
        # Requests no handler takes, and lines that are no commands: the
        # serial interface rejects them; an empty line gets nothing.
        for text in ("%R1Q,1009:5", "%R1Q,42:", "%R1Q,:", "bb"):
            run.expect("not taken: %r" % text, cable.ask(line(text), QUIET_S), b"@W127\r\n")
        run.check("an empty line gets nothing", cable.answers_nothing(line("")))

        # Raw EDM command and its answer (the simulated EDM does not know ABC).
        run.expect("EDM send quoted", cable.ask(line('%R1Q,1008:"ABC"')), b"%R1P,0,0:0\r\n")
        run.expect("EDM answer", cable.ask(line("%R1Q,1009:")), b'%R1P,0,0:0,"%E0001"\r\n')
        run.expect("EDM send unquoted", cable.ask(line("%R1Q,1008:ABC")), b"%R1P,0,0:0\r\n")
        # "%R1Q,1009:" with no answer in 15 s is tested on the manual clock (the
        # listener's tests): the suite never sits through a real 15 s wait.

        # Text commands.
        ppm = cable.ask(line("GET/PPM"))
        run.check("GET/PPM", re.fullmatch(rb"-?\d+\.\d{6}\r\n", ppm) is not None, repr(ppm))
        run.expect("lower case, leading blank, argument", cable.ask(line(" get/ppm/5")), ppm)
        run.expect("not a number", cable.ask(line("GET/PPM/X")), b"@E103\r\n")
        run.expect("SET/PPM without value", cable.ask(line("SET/PPM/")), b"@E103\r\n")
        run.expect("slashes for commas", cable.ask(line("SET/STATION_COOR/1/2/3")), b"@E114\r\n")
        run.expect("16-bit value", cable.ask(line("SET/LASER_POINTER/65536")), b"?\r\n")
        run.expect("written 0", cable.ask(line("GET/LASER_POINTER")), b"0\r\n")
        run.expect("fraction dropped", cable.ask(line("SET/LASER_POINTER/1.9")), b"?\r\n")
        run.expect("written 1", cable.ask(line("GET/LASER_POINTER")), b"1\r\n")
        run.expect("user prism", cable.ask(line("SET/PRISM_TYPE/0")), b"?\r\n")
        run.expect("prism constant 0", cable.ask(line("SET/PRISM_CONS/0")), b"?\r\n")
        run.expect("prism type and constant", cable.ask(line("GET/PRISM_TYPECONS")), b"0,0.000000\r\n")
        run.expect("station", cable.ask(line("SET/STATION_COOR/0,0,0")), b"?\r\n")
        run.expect("station read back", cable.ask(line("GET/STATION_COOR")), b"0.000000,0.000000,0.000000\r\n")

        # The telescope looks at the prism due south, 0.0001 degree down;
        # the prism is of type 7, and so is the setting.
        run.expect("angles", cable.ask(line("MEAS/ANGLE_DEGREE")), b"180.0000,90.0000\r\n")
        run.expect("prism mode", cable.ask(line("SET/EDM_MODE/0")), b"?\r\n")
        run.expect("prism type 7", cable.ask(line("SET/PRISM_TYPE/7")), b"?\r\n")
        distance = cable.ask(line("MEAS/DISTANCE_S"))
        got = re.fullmatch(rb"(\d+\.\d{6})\r\n", distance)
        # The pools' atmosphere is not the scene's: within its few ppm.
        run.check("distance to the prism", got is not None and abs(float(got.group(1)) - 100.0) < 0.005,
                  repr(distance))
        # Up into the empty sky (the script's telescope keys).
        script("i", "i", "i", "i")
        run.check("telescope read", settled())
        run.expect("nothing hit", cable.ask(line("MEAS/DISTANCE_S")), b"@E139\r\n")
        run.expect("USB measures too", usb.ask(line("MEAS/DISTANCE_S")), b"@E139\r\n")

        # Settings the status bar shows.
        run.check("frame before", screenshot("remote_before.png"))
        run.expect("reflectorless mode", cable.ask(line("SET/EDM_MODE/7")), b"?\r\n")
        run.expect("mode read back", cable.ask(line("GET/EDM_MODE")), b"7\r\n")
        run.expect("prism type follows", cable.ask(line("GET/PRISM_TYPECONS")), b"5,0.000000\r\n")
        run.check("frame with EDM mode 7", screenshot("remote_edm_mode_7.png", True))
        run.expect("compensator off", cable.ask(line("SET/COMPENSATOR/0")), b"?\r\n")
        run.expect("compensator read back", cable.ask(line("GET/TILT_CORRECTION")), b"0\r\n")
        run.check("frame with compensator off", screenshot("remote_compensator_0.png", True))
        run.expect("prism type refused", cable.ask(line("SET/PRISM_TYPE/1")), b"@E103\r\n")
        run.expect("mode 10", cable.ask(line("SET/EDM_MODE/10")), b"?\r\n")

        # "%F1Q," requests: transactions, argument counts and refusals.
        for text, wanted in (
                ("%F1Q,4711:", b"%F1P,0,0:1001\r\n"),
                ("%F1Q,4711", b"%F1P,0,0:1001\r\n"),
                ("%F1Q,0,5:", b"%F1P,0,5:0\r\n"),
                ("%F1Q,0,5:1", b"%F1P,0,0:1002\r\n"),
                ("%F1Q,5002,9:x", b"%F1P,0,9:0\r\n"),
                ("%F1Q,5002,9:", b"%F1P,0,0:1002\r\n"),
                ("%F1Q,11001,7:11", b"%F1P,0,0:1002\r\n"),
                ("%F1Q,11001,7:5", b"%F1P,0,7:0\r\n"),
                ("%F1Q,11000,abc:1", b"%F1P,0,0:0\r\n"),
                ("%F1Q,11011:5", b"%F1P,0,0:1002\r\n"),
                ("%F1Q,11026:", b"%F1P,0,0:100\r\n"),
                ("%F1Q,12003:1", b"%F1P,0,0:1002\r\n"),
                ("%F1Q,12030,41:", b"%F1P,0,41:0\r\n"),
                ("%F1Q,11027:", b"%F1P,0,0:0,\r\n"),
                ("%F1Q,50082:0,site,secret", b"%F1P,0,0:1003\r\n")):
            run.expect(text, cable.ask(line(text)), wanted)

        # The factory texts of the fresh root's data flash and the build's
        # version: printable ASCII a client decodes.
        for text, wanted in (
                ("%F1Q,5004:", b"%F1P,0,0:0,Total Station\r\n"),
                ("GET/INSTRUMENT_MODEL", b"Total Station\r\n"),
                ("%F1Q,11017:", b"%F1P,0,0:0,Orla default factory data\r\n"),
                ("%F1Q,11019:", b"%F1P,0,0:0,Orla default factory block\r\n")):
            run.expect(text, cable.ask(line(text)), wanted)
        version = cable.ask(line("%F1Q,110:"))
        run.check("the build's version", re.fullmatch(
            rb"%F1P,0,0:0,main \d+,sub \d+,special \d+,buildNo \d+,year 20\d\d,month \d+,day \d+\r\n",
            version) is not None and not version.startswith(b"%F1P,0,0:0,main 0,sub 0,"), repr(version))

        # The destructive and maintenance requests: refused as unknown on the
        # virtual port, served on the cable and USB.
        gated = ('%F1Q,1008:"ABC"', "%F1Q,11002:1", "%F1Q,11003:", "%F1Q,11005:1234567",
                 "%F1Q,11007:2031,5,6,7,8,0", "%F1Q,11015:", "%F1Q,12005:0,0,0,0", "%F1Q,12009:0.5",
                 "%F1Q,12010:", "%F1Q,12011:0.5", "%F1Q,12012:", "%F1Q,12013:0.5", "%F1Q,12014:",
                 "%F1Q,12015:0.5", "%F1Q,12016:", "%F1Q,12017:0.5,0.5", "%F1Q,12018:", "%F1Q,12019:1,1",
                 "%F1Q,12020:", "%F1Q,12021:1,1,1,1", "%F1Q,12030:")
        for text in gated:
            run.expect("virtual " + text, virtual.ask(line(text)), b"%F1P,0,0:1001\r\n")
        run.expect("virtual serves the others", virtual.ask(line("%F1Q,12003,2:")), b"%F1P,0,0:0,0\r\n")
        for name, client in (("cable", cable), ("usb", usb)):
            run.expect(name + " vertical index unchanged", client.ask(line("%F1Q,12008:")),
                       b"%F1P,0,0:0,0.000000\r\n")
            run.expect(name + " vertical index", client.ask(line("%F1Q,12009:0")), b"%F1P,0,0:0\r\n")
            run.expect(name + " constants", client.ask(line("%F1Q,12018:")), b"%F1P,0,0:0,0000,0000\r\n")

        # The factory serial number, once, on a new instrument.
        run.expect("serial number, six digits", cable.ask(line("%F1Q,11005:123456")), b"%F1P,0,0:1002\r\n")
        run.expect("serial number, a letter", cable.ask(line("%F1Q,11005:12345a7")), b"%F1P,0,0:1002\r\n")
        run.expect("serial number", cable.ask(line("%F1Q,11005,3:0012345")), b"%F1P,0,3:0\r\n")
        run.expect("serial number read", cable.ask(line("GET/SN")), b"0012345\r\n")
        run.expect("serial number stays", usb.ask(line("%F1Q,11005:7654321")), b"%F1P,0,0:1002\r\n")

        # Key capture: keys the script presses are kept, oldest first.
        run.expect("capture on", cable.ask(line("%F1Q,11002,1:1")), b"%F1P,0,1:0\r\n")
        script("1", "2", "enter")
        keys = []
        deadline = time.monotonic() + 20.0
        while len(keys) < 3 and time.monotonic() < deadline:
            got = cable.ask(line("%F1Q,11003:"))
            if got != b"%F1P,0,0:0,0\r\n":
                keys.append(got)
            else:
                time.sleep(0.1)
        run.expect("captured keys", keys, [b"%F1P,0,0:0,2\r\n", b"%F1P,0,0:0,3\r\n", b"%F1P,0,0:0,60\r\n"])
        run.expect("no more keys", cable.ask(line("%F1Q,11003:")), b"%F1P,0,0:0,0\r\n")
        run.expect("capture off", cable.ask(line("%F1Q,11002:0")), b"%F1P,0,0:0\r\n")

        # The instrument's clock, to a whole minute; the status bar shows it.
        run.expect("no such date", cable.ask(line("%F1Q,11007:2031,2,29,7,8,0")), b"%F1P,0,0:1002\r\n")
        run.expect("set the clock", cable.ask(line("%F1Q,11007:2031,5,6,7,8,0")), b"%F1P,0,0:0\r\n")
        got = cable.ask(line("%F1Q,11006:"))
        run.check("clock read back", got.startswith(b"%F1P,0,0:0,2031,05,06,07,08,"), repr(got))
        run.check("frame with the new time", screenshot("remote_time.png", True))

        # Main-board pass-through: the simulated board answers as a board does.
        for text, wanted in (
                ("%F1Q,10000:", b"%F1P,0,0:0,SMM_1.0.2.7\r\n"),
                ("%F1Q,10001:2", b"%F1P,0,0:0\r\n"),
                ("%F1Q,10001:22", b"%F1P,0,0:1002\r\n"),
                ("%F1Q,10003:1", b"%F1P,0,0:0\r\n"),
                ("%F1Q,10007:1", b"%F1P,0,0:1\r\n"),
                ("%F1Q,10098:ABCDEFG", b"%F1P,0,0:0\r\n"),
                ("%F1Q,10098:ABCDEF", b"%F1P,0,0:1002\r\n"),
                ("%F1Q,10099:1", b"%F1P,0,0:0\r\n"),
                ("%F1Q,10051:7,8", b"%F1P,0,0:0\r\n"),
                ("%F1Q,10051:7", b"%F1P,0,0:1002\r\n"),
                ("%F1Q,10021:1", b"%F1P,0,0:3\r\n"),
                ("%F1Q,10005:blk,98,hello", b"%F1P,0,0:0\r\n"),
                ("%F1Q,10005:blk,97,hello", b"%F1P,0,0:1002\r\n"),
                ("%F1Q,10006:1", b"%F1P,0,0:0,5,98,hello\r\n"),
                ("%F1Q,10021:1", b"%F1P,0,0:0,3,101,blk\r\n"),
                ("%F1Q,10100:XY:3", b"%F1P,0,0:0,@E1\r\n")):
            run.expect(text, cable.ask(line(text)), wanted)
        run.expect("signed check -5", cable.ask(b"%F1Q,10005:neg,-5,\xfbaa\r\n"), b"%F1P,0,0:0\r\n")
        run.expect("block read back", cable.ask(line("%F1Q,10006:1")), b"%F1P,0,0:0,3,251,\xfbaa\r\n")

        # Update and maintenance.
        for text, wanted in (
                ("%F1Q,30001:-7", b"%F1P,0,0:0\r\n"),
                ("%F1Q,30002:0000012345", b"%F1P,0,0:0\r\n"),
                ("%F1Q,30002:123456789", b"%F1P,0,0:1002\r\n"),
                ("%F1Q,30002:12345678901", b"%F1P,0,0:1002\r\n"),
                ("%F1Q,30002:12345a7890", b"%F1P,0,0:1002\r\n"),
                ("%F1Q,30009:1", b"%F1P,0,0:0\r\n"),
                ("%F1Q,30012:1", b"%F1P,0,0:0\r\n"),
                ("%F1Q,30012:5", b"%F1P,0,0:0\r\n"),
                ("%F1Q,30017:1", b"%F1P,0,0:0\r\n"),
                ("%F1Q,30017:", b"%F1P,0,0:1002\r\n"),
                ("%F1Q,30018:1", b"%F1P,0,0:0\r\n"),
                ("%F1Q,30019:1", b"%F1P,0,0:0\r\n"),
                ("%F1Q,30005:", b"%F1P,0,0:0\r\n"),
                ("%F1Q,30021:4", b"%F1P,0,0:1002\r\n"),
                ("%F1Q,30021:0", b"%F1P,0,0:\r\n"),
                ("%F1Q,30007:ABCDE673x1y", b"%F1P,0,0:1002\r\n"),
                # Bluetooth on (the simulated module advertises), then off.
                ("%F1Q,30023:1", b"%F1P,0,0:0\r\n"),
                ("%F1Q,30023:0", b"%F1P,0,0:0\r\n"),
                ("%F1Q,88888,4:0,0", b"%F1P,0,0:1002\r\n"),
                ("%F1Q,88888,4:2097150,4", b"%F1P,0,0:1002\r\n"),
                # No stick: the file cannot be made.
                ("%F1Q,88888,4:0,16", b"%F1P,0,4:1\r\n")):
            run.expect(text, cable.ask(line(text)), wanted)
        # The flash-disk erase: the simulated disk is a file under the root,
        # which reads back erased (0xFF) whole afterwards; off the wire it
        # stays as it was.
        disk = os.path.join(root, "Windows", "flashdisk.bin")
        image = bytes(range(256)) * 64
        with open(disk, "wb") as written:
            written.write(image)
        run.expect("erase off the wire", virtual.ask(line("%F1Q,30006:")), b"%F1P,0,0:1001\r\n")
        with open(disk, "rb") as kept:
            run.check("flash disk kept off the wire", kept.read() == image)
        run.expect("flash-disk erase", cable.ask(line("%F1Q,30006:")), b"%F1P,0,0:0\r\n")
        with open(disk, "rb") as erased:
            content = erased.read()
        run.check("flash disk erased", len(content) == len(image) and content == b"\xff" * len(image),
                  "%d bytes, %d not 0xFF" % (len(content), sum(1 for c in content if c != 0xFF)))
        # The EDM's port back to 19200 7E, then to 57600 8N: the simulated
        # EDM takes the raw command, and the EDM still measures afterwards.
        run.expect("EDM port reset", cable.ask(line("%F1Q,30008,3:")), b"%F1P,0,3:0\r\n")
        run.expect("EDM speed", cable.ask(line("%F1Q,30007,3:ABCDE672x2y")), b"%F1P,0,3:0\r\n")
        run.expect("EDM took the speed", cable.ask(line("%R1Q,1009:")), b'%R1P,0,0:0,"EOK"\r\n')
        run.expect("EDM still answers", cable.ask(line("MEAS/DISTANCE_S")), b"@E139\r\n")
        # With a new stick (no System folder yet): the data flash copy and
        # the update check file.
        stick = os.path.join(root, "Hard Disk")
        os.makedirs(stick, exist_ok=True)
        with open(os.path.join(stick, "UpdateCheck.TXT"), "w") as check:
            check.write("update 7\n")
        run.expect("data flash copy", usb.ask(line("%F1Q,88888,4:0,16")), b"%F1P,0,4:0\r\n")
        copy = os.path.join(stick, "System", "dataflash.bin")
        run.check("data flash file", os.path.exists(copy) and os.path.getsize(copy) == 16)
        run.expect("update check copy: no reply", cable.ask(line("%F1Q,30020:"), QUIET_S), b"")
        copied = os.path.join(root, "Internal Memory", "UpdateCheck.TXT")
        run.check("update check file copied", os.path.exists(copied) and open(copied).read() == "update 7\n")
        # The gated ones are unknown on the virtual port.
        for text in ("%F1Q,10098:ABCDEFG", "%F1Q,10100:PM:2", "%F1Q,30004:", "%F1Q,30006:",
                     "%F1Q,30007:ABCDE672x2y", "%F1Q,30008:", "%F1Q,30021:1", "%F1Q,30022:15",
                     "%F1Q,88888:0,16"):
            run.expect("virtual " + text, virtual.ask(line(text)), b"%F1P,0,0:1001\r\n")
        run.expect("virtual board version", virtual.ask(line("%F1Q,10000:")), b"%F1P,0,0:0,SMM_1.0.2.7\r\n")
        # Key presses by request reach the instrument's event source (the
        # capture takes them there).
        run.expect("capture on again", cable.ask(line("%F1Q,11002:1")), b"%F1P,0,0:0\r\n")
        run.expect("key 15", cable.ask(line("%F1Q,30022:15")), b"%F1P,0,0:0\r\n")
        run.expect("key 60", usb.ask(line("%F1Q,30022:60")), b"%F1P,0,0:0\r\n")
        keys = []
        deadline = time.monotonic() + 20.0
        while len(keys) < 2 and time.monotonic() < deadline:
            got = cable.ask(line("%F1Q,11003:"))
            if got != b"%F1P,0,0:0,0\r\n":
                keys.append(got)
            else:
                time.sleep(0.1)
        run.expect("keys by request", keys, [b"%F1P,0,0:0,15\r\n", b"%F1P,0,0:0,60\r\n"])
        run.expect("capture off again", cable.ask(line("%F1Q,11002:0")), b"%F1P,0,0:0\r\n")

        # Restart: the reply first, then the instrument ends with the restart
        # code and the starter launches it again; the client reopens the link.
        restarted_ns = time.time_ns()
        run.expect("restart", cable.ask(line("%F1Q,30004,8:")), b"%F1P,0,8:0\r\n")
        for c in (cable, usb, virtual):
            c.close()
        cable = usb = virtual = None
        cable = wait_for_port(os.path.join(ports, "COM4"), made_after_ns=restarted_ns)
        if cable is None:
            run.check("back after the restart", False, "the cable port did not come up again")
            return 1
        run.expect("answers after the restart", cable.ask(line("%R1Q,0:")), b"%R1P,0,0:0\r\n")
        # The clock set before runs on, as the instrument's own clock does.
        got = cable.ask(line("%F1Q,11006:"))
        clock = re.fullmatch(rb"%F1P,0,0:0,2031,05,06,07,(\d\d),\d\d\r\n", got)
        run.check("the set clock after the restart", clock is not None and int(clock.group(1)) >= 8, repr(got))

        # Power-off: the reply comes first, then the instrument process ends
        # with the power-off code and is not launched again.
        run.expect("power-off", cable.ask(line("%F1Q,11015:")), b"%F1P,0,0:0\r\n")
        run.expect("ended with the power-off code", instrument.wait_powered_off(), 0)
    finally:
        for c in (cable, usb, virtual):
            if c is not None:
                c.close()
        instrument.end(run.failures)
    if instrument.powered_off:
        with open(os.path.join(outdir, "starter.txt")) as text:
            run.check("launched again once, after the restart, not after the power-off",
                      text.read().count("the instrument restarts") == 1)

    return run.report()


if __name__ == "__main__":
    sys.exit(main())
