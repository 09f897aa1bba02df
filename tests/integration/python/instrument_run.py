"""The instrument an outside client drives: the starter, headless, with its
in-process simulator, fed its script on standard input; what it prints goes
to OUTDIR/starter.txt."""
import os
import subprocess

END_WAIT_S = 60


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
