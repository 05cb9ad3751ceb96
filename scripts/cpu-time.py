#!/usr/bin/env python3
"""Runs a command and prints the processor time it took, its own and all of its descendants'.

Usage: scripts/cpu-time.py RESULT_FILE LABEL COMMAND [ARG...]

The end-to-end tests start tmux servers and sound servers that leave their parent and
would take their time out of the count of an ordinary `time`: this program makes itself
the subreaper of everything the command starts, so that an orphan comes back to it, and
reaps every one before it counts. It appends "LABEL CPU_SECONDS WALL_SECONDS" to
RESULT_FILE and exits with the command's status.
"""
import ctypes
import os
import resource
import signal
import subprocess
import sys
import time

PR_SET_CHILD_SUBREAPER = 36
# An orphan still running this long after the command has ended is left alone, and said.
ORPHAN_GRACE_SECONDS = 30


def main() -> int:
    if len(sys.argv) < 4:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    result_file, label, command = sys.argv[1], sys.argv[2], sys.argv[3:]
    libc = ctypes.CDLL(None, use_errno=True)
    if libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
        print("cpu-time: cannot become a subreaper; orphans go uncounted", file=sys.stderr)

    start = time.monotonic()
    child = subprocess.Popen(command)
    # Reaps every process that comes back to us as it ends, as init would: a test may
    # wait for an orphan of its own to be gone, and a zombie is not gone.
    status = None
    while status is None:
        pid, wait_status = os.wait()
        if pid == child.pid:
            status = os.waitstatus_to_exitcode(wait_status)
    wall = time.monotonic() - start

    # Then blocks until every orphan has ended, or the grace time has passed.
    def give_up(_signum, _frame):
        raise TimeoutError
    signal.signal(signal.SIGALRM, give_up)
    signal.alarm(ORPHAN_GRACE_SECONDS)
    try:
        while True:
            os.wait()
    except ChildProcessError:
        pass
    except TimeoutError:
        print(f"cpu-time: {label}: processes still running {ORPHAN_GRACE_SECONDS} s after the command are not counted",
              file=sys.stderr)
    signal.alarm(0)

    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = usage.ru_utime + usage.ru_stime
    with open(result_file, "a", encoding="utf-8") as out:
        out.write(f"{label} {cpu:.1f} {wall:.1f}\n")
    return status if status >= 0 else 128 - status


if __name__ == "__main__":
    sys.exit(main())
