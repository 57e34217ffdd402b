#!/usr/bin/python3
"""The image FTP server under hostile loads: a lab table.

Each load of hostile.py in turn runs against one server (whose descriptor
limit is 512), and while it is in force a module-like client fetches its
image with 0, 30 and 100 ms between its commands. Every fetch must succeed
within 2 s of its time without load (5 s under the connect flood on the
control port), and the server's threads and descriptors, read from /proc
throughout, must stay under what its connection limits allow; no hostile
connection may cost a thread.

Runs inside a private network namespace (run-in-netns.sh); every address is
in 127.0.0.0/8. Usage: ftpd_lab.py HARNESS
"""
import os
import resource
import subprocess
import sys
import threading
import time

import ftpd_test
from ftpd_test import Control, Server, data_connect, read_all, USER

MODULE_IP = "127.0.40.1"
HOSTILE_IPS = ["127.0.41.%d" % i for i in range(1, 11)]
HOSTILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "hostile.py")
FIRST, LAST = 40000, 40100
PAUSES_MS = (0, 30, 100)
# load, extra seconds a fetch may take under it
LOADS = [("idle", 2), ("trickle", 2), ("noop", 2), ("wrong-user", 2), ("data-flood", 2),
         ("connect-flood", 5)]
# The server's connection limits (FtpLimits.h): one listener thread, one
# thread per logged-in connection; a descriptor per connection, and a few
# per logged-in one (data listener, data connection, image, a port probe).
MAX_CONNECTIONS = 64
PER_SESSION_FDS = 4
DESCRIPTOR_LIMIT = 512
IMAGE = os.urandom(1024 * 1024)


def module_fetch(server, pause_ms):
    """A module's fetch, as the Fibre Channel modules do it; its seconds."""
    pause = pause_ms / 1000
    start = time.monotonic()
    c = Control(server, source=MODULE_IP)
    try:
        for text, reply in [("USER " + USER, b"331 Anonymous access allowed\r\n"),
                            ("PASS " + server.password, b"230 Welcome to TAVU ftp server\r\n"),
                            ("TYPE I", b"200 command ok\r\n")]:
            time.sleep(pause)
            c.command(text, reply)
        time.sleep(pause)
        data = data_connect(c.pasv(), MODULE_IP)
        try:
            time.sleep(pause)
            c.command("RETR zvfc.img", b"125 Data connection already open; transfer starting\r\n")
            got = read_all(data)
        finally:
            data.close()
        c.expect(b"226 Transfer complete\r\n")
        time.sleep(pause)
        c.command("QUIT", b"221 Server closing control connection\r\n")
    finally:
        c.close()
    assert got == IMAGE, "image differs (%d bytes)" % len(got)
    return time.monotonic() - start


class Watch:
    """The server's threads and descriptors, read every 5 ms."""

    def __init__(self, pid):
        self.pid, self.peak = pid, (0, 0)
        self.stop = threading.Event()
        self.thread = threading.Thread(target=self.run)
        self.thread.start()

    def read(self):
        return (len(os.listdir("/proc/%d/task" % self.pid)),
                len(os.listdir("/proc/%d/fd" % self.pid)))

    def run(self):
        while not self.stop.wait(0.005):
            threads, fds = self.read()
            self.peak = (max(self.peak[0], threads), max(self.peak[1], fds))

    def take_peak(self):
        peak, self.peak = self.peak, (0, 0)
        return peak

    def close(self):
        self.stop.set()
        self.thread.join()


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def start_load(name, server, seconds):
    load = subprocess.Popen(
        [sys.executable, HOSTILE, name, ftpd_test.SERVER_IP, str(server.port), str(FIRST),
         str(LAST), str(seconds), *HOSTILE_IPS], stdout=subprocess.PIPE, text=True)
    line = load.stdout.readline()
    assert line == "READY\n", "load %s did not start: %r" % (name, line)
    time.sleep(0.3)  # in force, not only begun
    return load


def stop_load(load):
    load.terminate()
    out, _ = load.communicate(timeout=30)
    return int(out.split()[-1]) if out.split() else 0


def main():
    ftpd_test.HARNESS = os.path.abspath(sys.argv[1])
    wall = time.monotonic()
    children_before = resource.getrusage(resource.RUSAGE_CHILDREN)
    self_before = resource.getrusage(resource.RUSAGE_SELF)
    server = Server(first=FIRST, last=LAST)
    failures = []
    try:
        pid = server.proc.pid
        resource.prlimit(pid, resource.RLIMIT_NOFILE, (DESCRIPTOR_LIMIT, DESCRIPTOR_LIMIT))
        server.write("zvfc.img", IMAGE)
        watch = Watch(pid)
        base_threads, base_fds = watch.read()
        # Threads: the listener's (already in the base) and one per
        # logged-in connection; the module's fetches overlap by at most one
        # that has ended and not been joined yet.
        thread_bound = base_threads + MAX_CONNECTIONS
        fd_bound = base_fds + MAX_CONNECTIONS + 1 + 2 * PER_SESSION_FDS
        unloaded = {}
        for pause in PAUSES_MS:
            unloaded[pause] = min(module_fetch(server, pause) for _ in range(2))
        watch.take_peak()
        print("server at rest: %d threads, %d descriptors; bound %d, %d" % (
            base_threads, base_fds, thread_bound, fd_bound), file=sys.stderr)
        print("%-14s %5s %9s %9s %8s %5s %9s" % ("load", "pause", "unloaded", "loaded", "threads",
                                                   "fds", "load did"), file=sys.stderr)
        for name, slack in LOADS:
            load = start_load(name, server, 60)
            rows = []
            try:
                for pause in PAUSES_MS:
                    try:
                        rows.append((pause, module_fetch(server, pause)))
                    except (AssertionError, OSError) as error:
                        rows.append((pause, None))
                        failures.append("%s, %d ms: fetch failed: %s" % (name, pause, error))
            finally:
                did = stop_load(load)
            threads, fds = watch.take_peak()
            for pause, took in rows:
                print("%-14s %3d ms %7.3f s %7s s %8d %5d %9d" % (
                    name, pause, unloaded[pause], "-" if took is None else "%.3f" % took,
                    threads, fds, did), file=sys.stderr)
                if took is not None and took > unloaded[pause] + slack:
                    failures.append("%s, %d ms: %.2f s, unloaded %.2f s" % (
                        name, pause, took, unloaded[pause]))
            if threads > base_threads + 2:
                failures.append("%s: %d threads (base %d): hostile connections cost threads" % (
                    name, threads, base_threads))
            if threads > thread_bound or fds > fd_bound:
                failures.append("%s: %d threads, %d descriptors; bound %d, %d" % (
                    name, threads, fds, thread_bound, fd_bound))
        watch.close()
        server_cpu = cpu_seconds(pid)
        log = server.log_text()
        for text in ("cannot find the specified file", "Too many open files", "Lost "):
            if text in log:
                failures.append("log: %r" % text)
    finally:
        server.close()
    children = resource.getrusage(resource.RUSAGE_CHILDREN)
    own = resource.getrusage(resource.RUSAGE_SELF)
    cpu = (children.ru_utime + children.ru_stime - children_before.ru_utime -
           children_before.ru_stime + own.ru_utime + own.ru_stime - self_before.ru_utime -
           self_before.ru_stime)
    print("lab: %.1f s wall, %.1f s CPU (server %.1f s)" % (time.monotonic() - wall, cpu,
                                                          server_cpu), file=sys.stderr)
    for failure in failures:
        print("FAILED: " + failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
