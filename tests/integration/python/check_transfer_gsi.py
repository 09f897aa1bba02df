#!/usr/bin/python3
"""Independent check of the GSI file the transfer run exported: its lines
read by the job export checker's own GSI reader (check_job_export.py,
written from the GSI word layout) against the job read back with
run_job_records, and every line a GSI16 line.

usage: check_transfer_gsi.py GSI ROOT RUN_JOB_RECORDS MASK
Prints "FAIL: ..." for each failure; exit 0 when none.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "app", "exchange", "python"))
import check_job_export as jobexport  # noqa: E402


def main():
    path, root, runner, mask = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
    expected, stations = jobexport.job_expectations(runner, root)
    if not any(m["kind"] == "10" for m in expected):
        jobexport.fail("no measurement in the job")
    jobexport.check_gsi(path, mask, expected, stations)
    with open(path, "rb") as f:
        lines = [line for line in f.read().split(b"\r\n") if line]
    if not lines or not all(line.startswith(b"*") for line in lines):
        jobexport.fail("%s: not every line is a GSI16 line" % path)
    for failure in jobexport.failures:
        print("FAIL: " + failure)
    print("lines %d" % len(lines))
    return 1 if jobexport.failures else 0


if __name__ == "__main__":
    sys.exit(main())
