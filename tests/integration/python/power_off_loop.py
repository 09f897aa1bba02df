#!/usr/bin/python3
"""Power-off requests through the cable link, one per start of the
instrument: each must be answered and carried out (the instrument process
ends with the power-off code within the wait), and the client links the
instrument published must be gone with it.

Each round starts the instrument (the starter, headless, with its in-process
simulator), opens the client end of the cable port (COM4) as soon as a
reader answers on it and sends the power-off request at once.

With PARALLEL above 1 as many loops run side by side, each on its own copy
of ROOT (ROOT.1, ROOT.2, ...): the terminals one instrument frees are soon
another's, which is what made a link left behind answer for an instrument
that was not asked (the power-off acknowledged there, not carried out here).

usage: power_off_loop.py STARTER ROOT OUTDIR ROUNDS [PARALLEL]
Exit 0 when every round powered off; each failing round is printed, and the
count of requests carried out.
"""
import os
import shutil
import sys
import threading

from instrument_run import Instrument
from remote_client import Run, line, wait_for_port


def loop(starter, root, outdir, rounds, run, done, lock):
    os.makedirs(outdir, exist_ok=True)
    link = os.path.join(root, "ports", "COM4")
    for n in range(rounds):
        name = "%s round %d" % (os.path.basename(root), n)
        instrument = Instrument(starter, root, outdir)
        cable = None
        carried_out = False
        try:
            cable = wait_for_port(link)
            if cable is None:
                with lock:
                    run.check(name + ": the cable port came up", False)
                continue
            answer = cable.ask(line("%F1Q,11015:"))
            code = instrument.wait_powered_off()
            carried_out = code == 0
            with lock:
                run.expect(name + ": power-off answered", answer, b"%F1P,0,0:0\r\n")
                run.expect(name + ": ended with the power-off code", code, 0)
                run.check(name + ": no client link left behind", not os.path.lexists(link), link)
        except Exception as error:  # a link that died under the client
            with lock:
                run.check(name, False, repr(error))
        finally:
            if cable is not None:
                cable.close()
            failures = []
            instrument.end(failures)
            with lock:
                run.failures.extend(failures)
                done[0] += 1 if carried_out else 0
                if not carried_out:
                    with open(os.path.join(outdir, "starter.txt")) as text:
                        run.failures.append("%s, the instrument's output:\n%s" % (name, text.read()[-3000:]))


def main():
    starter, root, outdir, rounds = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
    parallel = int(sys.argv[5]) if len(sys.argv) > 5 else 1
    roots = [root]
    for k in range(1, parallel):
        copy = "%s.%d" % (root, k)
        shutil.rmtree(copy, ignore_errors=True)
        shutil.copytree(root, copy, symlinks=True)
        roots.append(copy)
    run = Run()
    done = [0]
    lock = threading.Lock()
    threads = [threading.Thread(target=loop, args=(starter, r, os.path.join(outdir, str(k)), rounds, run, done, lock))
               for k, r in enumerate(roots)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    for copy in roots[1:]:
        shutil.rmtree(copy, ignore_errors=True)
    print("%d of %d power-off requests carried out" % (done[0], rounds * parallel))
    return run.report()


if __name__ == "__main__":
    sys.exit(main())
