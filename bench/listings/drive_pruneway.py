#!/usr/bin/env python3
"""Runs pruneway as a whole process on an 80 x 25 pseudo-terminal in the working directory and
answers its questions as an operator would: DIRxx names, START 1, END as given, header H, no
deletion. The dupe finder is not stored there, so after the conversion the front end only waits
for a key, which a key typed again and again gives it. Ends with pruneway's exit status.

Usage: drive_pruneway.py PRUNEWAY LAST_DIRECTORY [RESIDENT_FILE]
RESIDENT_FILE receives pruneway's peak resident memory in KiB."""
import fcntl
import os
import select
import struct
import sys
import termios
import time

FIRST_QUESTION = b"(D/N/1) ? "
KEY_INTERVAL_SECONDS = 0.005


def start_on_terminal(program):
    """The program's process id and the master side of its terminal, sized 80 x 25."""
    master, slave = os.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    pid = os.fork()
    if pid == 0:
        os.close(master)
        os.setsid()
        fcntl.ioctl(slave, termios.TIOCSCTTY, 0)
        for descriptor in (0, 1, 2):
            os.dup2(slave, descriptor)
        environment = dict(os.environ, TERM="xterm-256color", LANG="C.UTF-8", LC_ALL="C.UTF-8")
        os.execve(program, [program], environment)
    os.close(slave)
    os.set_blocking(master, False)
    return pid, master


def read_output(master, timeout_seconds):
    """What the program wrote within the time; None once its terminal has closed."""
    ready, _, _ = select.select([master], [], [], timeout_seconds)
    if not ready:
        return b""
    try:
        return os.read(master, 1 << 16) or None
    except OSError:
        return None


def type_keys(master, keys):
    try:
        os.write(master, keys)
    except BlockingIOError:
        pass  # the program reads no keys now; the next key comes soon


def main():
    program, last_directory = sys.argv[1], sys.argv[2]
    pid, master = start_on_terminal(program)
    seen = b""
    while FIRST_QUESTION not in seen:
        output = read_output(master, 1)
        if output is None:
            break
        seen = seen[-len(FIRST_QUESTION):] + output
    # Naming D, START 1, END, header H, delete N: each field's default but END's.
    type_keys(master, b"\r\r" + last_directory.encode() + b"\r\r\r")
    next_key_time = time.monotonic()
    while True:
        output = read_output(master, KEY_INTERVAL_SECONDS)
        if output is None:
            break
        if time.monotonic() >= next_key_time:
            type_keys(master, b" ")
            next_key_time = time.monotonic() + KEY_INTERVAL_SECONDS
    _, status, usage = os.wait4(pid, 0)
    if len(sys.argv) > 3:
        with open(sys.argv[3], "w") as resident_file:
            print(usage.ru_maxrss, file=resident_file)
    sys.exit(os.waitstatus_to_exitcode(status))


if __name__ == "__main__":
    main()
