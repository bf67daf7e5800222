#!/usr/bin/env python3
"""Times every clock of this test environment from letting go of its lock to its end.

    tests/support/test-env.sh bash -c \
        'bench/watch_clock_exits.py OUT & ctest --test-dir build -j 10; kill %1'

A clock lets go of its lock before the toolkit's own teardown (windows, the X
connection, Qt's threads), so the two should be milliseconds apart. Each end is
logged in OUT/exits.log; a clock still there --after milliseconds (1000) after
its lock came free gets OUT/linger-PID.txt: each thread's name, state and kernel
wait channel, and every thread's stack when gdb is installed. Only processes of
this test environment (the same QUORV_TEST_ENV_DIR) are looked at.
"""
import argparse
import os
import shutil
import subprocess
import sys
import time


def read(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError:
        return None


def ours(pid, env_dir):
    environ = read("/proc/%d/environ" % pid)
    return environ is not None and b"QUORV_TEST_ENV_DIR=" + env_dir in environ.split(b"\0")


def state(pid):
    stat = read("/proc/%d/stat" % pid)
    if stat is None:
        return None
    return chr(stat[stat.rindex(b")") + 2])


def flocks():
    """(pid, inode) of every flock() lock held now."""
    held = set()
    for line in (read("/proc/locks") or b"").decode().splitlines():
        fields = line.split()
        if len(fields) > 5 and fields[1] == "FLOCK":  # waiters are listed with "->"
            held.add((int(fields[4]), int(fields[5].split(":")[2])))
    return held


def holds_lock(pid, held):
    """Whether the clock holds a clock lock: other clocks' lock files are opened too,
    only to look at them."""
    try:
        fds = os.listdir("/proc/%d/fd" % pid)
    except OSError:
        return False
    for fd in fds:
        path = "/proc/%d/fd/%s" % (pid, fd)
        try:
            target = os.readlink(path)
            if "/quorv-clock" in target and target.endswith(".lock") and \
                    (pid, os.stat(path).st_ino) in held:
                return True
        except OSError:
            continue
    return False


def describe(pid, path):
    with open(path, "w") as out:
        out.write("%s\n" % (read("/proc/%d/cmdline" % pid) or b"").replace(b"\0", b" ").decode())
        try:
            tasks = sorted(os.listdir("/proc/%d/task" % pid), key=int)
        except OSError:
            tasks = []
        for task in tasks:
            base = "/proc/%d/task/%s/" % (pid, task)
            name = (read(base + "comm") or b"?").decode().strip()
            wchan = (read(base + "wchan") or b"?").decode()
            stat = read(base + "stat") or b") ?"
            out.write("thread %s %-16s state %s wchan %s\n"
                      % (task, name, chr(stat[stat.rindex(b")") + 2]), wchan))
        out.flush()
        if shutil.which("gdb"):
            subprocess.run(["gdb", "-p", str(pid), "-batch", "-ex", "thread apply all bt"],
                           stdout=out, stderr=subprocess.STDOUT, timeout=60, check=False)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out")
    parser.add_argument("--after", type=int, default=1000, help="milliseconds")
    args = parser.parse_args()
    env_dir = os.environ.get("QUORV_TEST_ENV_DIR", "").encode()
    if not env_dir:
        sys.exit("watch_clock_exits: run it inside tests/support/test-env.sh")
    os.makedirs(args.out, exist_ok=True)
    log = open(os.path.join(args.out, "exits.log"), "a", buffering=1)
    seen = set()     # held at the last look
    holding = set()  # held at two looks running: its own lock, not one it only tried
    freed = {}  # pid -> when its lock came free
    described = set()
    while True:
        now = time.monotonic()
        held = flocks()
        clocks = set()
        for entry in os.listdir("/proc"):
            if entry.isdigit() and read("/proc/%s/comm" % entry) == b"quorv-clock\n":
                pid = int(entry)
                if pid in holding or pid in freed or ours(pid, env_dir):
                    clocks.add(pid)
        for pid in clocks:
            if state(pid) in (None, "Z"):
                continue
            if holds_lock(pid, held):
                if pid in seen:
                    holding.add(pid)
                seen.add(pid)
                continue
            seen.discard(pid)
            if pid in holding:
                holding.discard(pid)
                freed[pid] = now
            if pid in freed and pid not in described and now - freed[pid] > args.after / 1000:
                described.add(pid)
                path = os.path.join(args.out, "linger-%d.txt" % pid)
                describe(pid, path)
                log.write("%d: still there %d ms after its lock came free: %s\n"
                          % (pid, (now - freed[pid]) * 1000, path))
        for pid in list(freed):
            if pid not in clocks or state(pid) in (None, "Z"):
                log.write("%d: ended %d ms after its lock came free\n"
                          % (pid, (now - freed.pop(pid)) * 1000))
        for pid in list(holding):
            if pid not in clocks or state(pid) in (None, "Z"):
                holding.discard(pid)
                log.write("%d: ended within one look of letting go of its lock\n" % pid)
        seen &= clocks
        time.sleep(0.005)


if __name__ == "__main__":
    main()
