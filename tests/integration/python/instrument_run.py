"""The instrument an outside client drives: the starter, headless, with its
in-process simulator, fed its script on standard input; what it prints goes
to OUTDIR/starter.txt."""
import ctypes
import os
import select
import shutil
import subprocess
import time

END_WAIT_S = 60


_IN_MODIFY, _IN_CREATE, _IN_CLOSE_WRITE, _IN_MOVED_TO = 0x2, 0x100, 0x8, 0x80
_libc = ctypes.CDLL(None, use_errno=True)


def _wait_in_folder(path, done, seconds, mask):
    """Waits until done() holds, checked again at each inotify event of the
    path's folder rather than by polling; False when it did not within the
    seconds."""
    folder = os.path.dirname(path) or "."
    fd = _libc.inotify_init1(os.O_NONBLOCK | os.O_CLOEXEC)
    if fd < 0:
        return done()
    try:
        _libc.inotify_add_watch(fd, folder.encode(), mask)
        deadline = time.monotonic() + seconds
        while not done():
            left = deadline - time.monotonic()
            if left <= 0:
                return False
            if select.select([fd], [], [], left)[0]:
                try:
                    os.read(fd, 4096)
                except BlockingIOError:
                    pass
        return True
    finally:
        os.close(fd)


def wait_written(path, seconds=60.0):
    """Waits until the file exists (a screenshot the starter writes once the
    script's waits before it are met); False when it did not come within the
    seconds."""
    return _wait_in_folder(path, lambda: os.path.exists(path), seconds,
                           _IN_CREATE | _IN_CLOSE_WRITE | _IN_MOVED_TO)


def wait_for_text(path, text, seconds):
    """Waits until the file (the starter's output) holds the text, woken by
    each write to it; False when it did not within the seconds."""
    def holds():
        try:
            with open(path, errors="replace") as f:
                return text in f.read()
        except OSError:
            return False
    return _wait_in_folder(path, holds, seconds, _IN_MODIFY | _IN_CREATE)


class Instrument:
    def __init__(self, starter, root, outdir):
        self.log = open(os.path.join(outdir, "starter.txt"), "w")
        self.process = subprocess.Popen(
            [starter, "--root", root, "--headless", "--scale", "1", "--script", "-"],
            stdin=subprocess.PIPE, stdout=self.log, stderr=subprocess.STDOUT)
        self.powered_off = False

    def script(self, *steps):
        for s in steps:
            self.process.stdin.write((s + "\n").encode())
        self.process.stdin.flush()

    def wait_powered_off(self):
        """After the power-off request: the exit code, None when it did not end."""
        try:
            code = self.process.wait(END_WAIT_S)
        except subprocess.TimeoutExpired:
            code = None
        self.powered_off = code is not None
        return code

    def end(self, failures):
        """Quits a run that was not powered off and waits for it; a run
        that does not end is killed and named in failures."""
        try:
            if not self.powered_off:
                self.script("quit")
            self.process.stdin.close()
        except (BrokenPipeError, OSError):
            pass
        try:
            self.process.wait(END_WAIT_S)
        except subprocess.TimeoutExpired:
            self.process.kill()
            failures.append("the instrument did not end")
        self.log.close()


def run_sections(instrument, run, script_file, root, outdir, table, step_wait_s):
    """Feeds the instrument the script file section by section: a line
    "# check NAME" ends a section; once the screenshot after the section is
    written, table[NAME]() runs and answers (held, detail). A line
    "# lay FROM TO" copies the file FROM (outside the root) to TO below the
    root before the next section goes."""
    with open(script_file) as f:
        lines = [l.rstrip("\n") for l in f]
    section = []
    step = 0
    for l in lines:
        if l.startswith("# lay "):
            source, target = l[len("# lay "):].split(" ", 1)
            os.makedirs(os.path.dirname(os.path.join(root, target)), exist_ok=True)
            shutil.copyfile(source, os.path.join(root, target))
            continue
        if not l.startswith("# check "):
            section.append(l)
            continue
        name = l[len("# check "):]
        step += 1
        mark = os.path.join(outdir, "step-%02d.png" % step)
        instrument.script(*section, "screenshot " + mark)
        section = []
        came = wait_written(mark, step_wait_s)
        run.check("the frame after step %d (%s)" % (step, name), came, "no frame")
        if not came:
            return
        ok, detail = table[name]()
        print("check %s: %s" % (name, "held" if ok else detail))
        run.check("check " + name, ok, detail)
    if section:
        done = os.path.join(outdir, "done.png")
        instrument.script(*section, "screenshot " + done)
        run.check("the script's end", wait_written(done, step_wait_s), "no frame")
