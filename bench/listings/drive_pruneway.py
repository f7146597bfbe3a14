#!/usr/bin/env python3
"""Runs pruneway as a whole process on an 80 x 25 pseudo-terminal in the working directory and
answers its questions as an operator would: DIRxx names, START 1, END as given, header H, no
deletion. After the conversion it declines the dupe finder (the pairscan installed beside
pruneway) and ends the closing pause: keys typed again and again, Backspace, N and Enter.

The conversion is timed from the moment the table appears to the moment its end mark is
written, so that the front end's fixed waits around it do not count.

Usage: drive_pruneway.py [--core CORE] PRUNEWAY LAST_DIRECTORY RESULT_FILE
With --core, pruneway runs on that processor core alone (the driver itself is not held to it).
RESULT_FILE gets a line: the conversion's seconds, the processor seconds that pruneway used
meanwhile and pruneway's own peak resident memory in KiB (its high-water mark, which leaves out
the memory of the driver that it was forked from). Ends with pruneway's exit status."""
import fcntl
import os
import select
import struct
import sys
import termios
import time

TABLE = "BBS_DIRS.DBF"
END_OF_TABLE_MARKER = b"\x1a"
FIRST_QUESTION = b"(D/N/1) ? "
POLL_SECONDS = 0.001
KEY_INTERVAL_SECONDS = 0.005
# Backspace frees the run question's field for N, Enter takes it; any key ends the pause.
DECLINE_AND_GO_ON = b"\x7fn\r"


def start_on_terminal(program, core):
    """The program's process id and the master side of its terminal, sized 80 x 25; the
    program held to the core when one is given."""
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
        if core is not None:
            os.sched_setaffinity(0, {core})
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


def processor_seconds(pid):
    """The user and system time of the process and of its threads so far."""
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def peak_resident_kib(pid):
    """The high-water mark of the program's resident memory so far; 0 once it has ended."""
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def table_finished():
    try:
        with open(TABLE, "rb") as table:
            table.seek(-1, os.SEEK_END)
            return table.read(1) == END_OF_TABLE_MARKER
    except OSError:
        return False


def answer_questions(master, last_directory):
    seen = b""
    while FIRST_QUESTION not in seen:
        output = read_output(master, 1)
        if output is None:
            return
        seen = seen[-len(FIRST_QUESTION):] + output
    # Naming D, START 1, END, header H, delete N: each field's default but END's.
    type_keys(master, b"\r\r" + last_directory.encode() + b"\r\r\r")


def main():
    arguments = sys.argv[1:]
    core = None
    if arguments[0] == "--core":
        core = int(arguments[1])
        arguments = arguments[2:]
    program, last_directory, result_file = arguments[:3]
    for old_file in (TABLE, "BBS_DIRS.BAK"):
        if os.path.exists(old_file):
            os.remove(old_file)
    pid, master = start_on_terminal(program, core)
    answer_questions(master, last_directory)
    start = end = None
    next_key_time = 0
    resident_kib = 0
    while read_output(master, POLL_SECONDS) is not None:
        now = time.monotonic()
        if start is None and os.path.exists(TABLE):
            start, start_processor = now, processor_seconds(pid)
        elif start is not None and end is None and table_finished():
            end, end_processor = now, processor_seconds(pid)
        elif end is not None and now >= next_key_time:
            resident_kib = max(resident_kib, peak_resident_kib(pid))
            type_keys(master, DECLINE_AND_GO_ON)
            next_key_time = now + KEY_INTERVAL_SECONDS
    _, status = os.waitpid(pid, 0)
    if end is None:
        sys.exit("pruneway ended before its table was finished")
    with open(result_file, "w") as result:
        print(f"{end - start:.6f} {end_processor - start_processor:.6f} {resident_kib}",
              file=result)
    sys.exit(os.waitstatus_to_exitcode(status))


if __name__ == "__main__":
    main()
