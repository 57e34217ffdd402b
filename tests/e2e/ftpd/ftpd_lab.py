#!/usr/bin/python3
"""The image FTP server under hostile loads: a lab table.

Each row of the table runs one or more loads of hostile.py against one
server (whose descriptor limit is 512), and while they are in force a
module-like client fetches its image with 0, 30 and 100 ms between its
commands: a 1 MB image beside the first loads, 64 MB beside the loads that
fill the server's connections or keep its listener busy. Every fetch must
succeed, be under way (logged in, data connection open, 125 read) within
its row's seconds of its time without load, and move its bytes within three
times their slowest move without load plus those seconds; the module's
logins must not lose a SYN at a full accept queue; and the server's
threads and descriptors, read from /proc throughout, must stay under what its
connection limits allow; no hostile connection may cost a thread.

The module of most rows is one whose address the run did not name (the
server admits it as any client); the module of the run (--module) fetches
where only the run's list can let it in, or where it must get in on its
first try.

Runs inside a private network namespace (run-in-netns.sh); every address is
in 127.0.0.0/8. Usage: ftpd_lab.py HARNESS
"""
import collections
import os
import resource
import socket
import struct
import subprocess
import sys
import threading
import time

import ftpd_test
from ftpd_test import Control, Server, data_connect, read_all, USER

# A module whose address the run did not name, and one that it did.
MODULE_IP = "127.0.40.1"
RUN_MODULE_IP = "127.0.40.2"
HOSTILE_IPS = ["127.0.41.%d" % i for i in range(1, 11)]
PAIR_IPS = ["127.0.42.%d" % i for i in range(1, 33)]
SINGLE_IPS = ["127.0.43.%d" % i for i in range(1, 65)]
LINE_IPS = ["127.0.44.%d" % i for i in range(1, 11)]
HOSTILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "hostile.py")
FIRST, LAST = 40000, 40100
PAUSES_MS = (0, 30, 100)
# What a module fetches: a name the server serves (FtpdHarness's images) and
# its bytes.
Image = collections.namedtuple("Image", "name data")
SMALL = Image("zvfc.img", os.urandom(1024 * 1024))
LARGE = Image("zvfc2/zvfc.img", os.urandom(64 * 1024 * 1024))
# loads: (hostile.py load, its source addresses) run together; slack: the
# seconds a fetch may take beyond its time without load to get under way,
# and its bytes beyond TRANSFER_FACTOR times theirs; lingering: the
# module keeps an earlier session of its own logged in throughout; logins:
# how many times the module logs in and out again at once, each login
# without a SYN sent again and within LOGIN_SLACK of its time without load.
Row = collections.namedtuple("Row", "name loads module image slack lingering logins")
ROWS = [
    Row("idle", [("idle", HOSTILE_IPS)], MODULE_IP, SMALL, 2, False, 0),
    Row("trickle", [("trickle", HOSTILE_IPS)], MODULE_IP, SMALL, 2, False, 0),
    Row("noop", [("noop", HOSTILE_IPS)], MODULE_IP, SMALL, 2, False, 0),
    Row("wrong-user", [("wrong-user", HOSTILE_IPS)], MODULE_IP, SMALL, 2, False, 0),
    Row("data-flood", [("data-flood", HOSTILE_IPS)], MODULE_IP, SMALL, 2, False, 0),
    Row("connect-flood", [("connect-flood", HOSTILE_IPS)], MODULE_IP, SMALL, 5, False, 0),
    # Its earlier session still logged in (it lost its link, and the session
    # waits out its time), 32 addresses hold two waiting connections each;
    # each login comes as its last session ends.
    Row("own-session", [("idle-pairs", PAIR_IPS)], MODULE_IP, LARGE, 2, True, 20),
    # 64 addresses hold one waiting connection each: only the run's list
    # tells the module from them.
    Row("64-singles", [("idle-singles", SINGLE_IPS)], RUN_MODULE_IP, LARGE, 2, False, 20),
    # A connect flood while line floods keep the listener busy: a connection
    # attempt dropped at a full queue costs the module a second or more.
    Row("connect+lines", [("connect-storm", HOSTILE_IPS), ("line-flood", LINE_IPS)],
        RUN_MODULE_IP, LARGE, 2, False, 20),
]
# A connection attempt dropped at a full accept queue is sent again by the
# kernel after a second: the client's socket counts it (TCP_INFO's
# tcpi_total_retrans, at byte 100 of struct tcp_info), whatever the load of
# the machine, where a login's time on a machine running sixteen labs can
# pass that second with no SYN lost. The time keeps a coarse bound.
TCP_INFO_TOTAL_RETRANS = 100
LOGIN_SLACK = 3.0
# Moving 64 MB is bound by the CPU, which the loads, the server's answers to
# them and, on a test machine, other tests share with the transfer: a
# busier machine stretches it by a factor, not by a fixed number of
# seconds (under ASan on a CI machine running 16 labs, 6.2 s unloaded took
# up to 11 s beside a load that the server answered as it should), and the
# same machine moved the bytes without load in 3.6 s at one moment and 12 s
# at another: the bound is taken from the slowest move without load. What
# admission costs (an eviction, a refusal, a dropped SYN) shows in the
# fetch getting under way and in the logins' SYNs.
TRANSFER_FACTOR = 3
# The server's connection limits (FtpLimits.h): one listener thread, one
# thread per logged-in connection; a descriptor per connection, and a few
# per logged-in one (data listener, data connection, image, a port probe).
MAX_CONNECTIONS = 64
PER_SESSION_FDS = 4
DESCRIPTOR_LIMIT = 512


Fetch = collections.namedtuple("Fetch", "started moved")


def module_fetch(server, pause_ms, source, image):
    """A module's fetch, as the Fibre Channel modules do it: its seconds up
    to the transfer's 125 reply, and from there to its QUIT answered."""
    pause = pause_ms / 1000
    start = time.monotonic()
    c = Control(server, source=source)
    try:
        for text, reply in [("USER " + USER, b"331 Anonymous access allowed\r\n"),
                            ("PASS " + server.password, b"230 Welcome to TAVU ftp server\r\n"),
                            ("TYPE I", b"200 command ok\r\n")]:
            time.sleep(pause)
            c.command(text, reply)
        time.sleep(pause)
        data = data_connect(c.pasv(), source)
        try:
            time.sleep(pause)
            c.command("RETR " + image.name,
                      b"125 Data connection already open; transfer starting\r\n")
            started = time.monotonic() - start
            got = read_all(data)
        finally:
            data.close()
        c.expect(b"226 Transfer complete\r\n")
        time.sleep(pause)
        c.command("QUIT", b"221 Server closing control connection\r\n")
    finally:
        c.close()
    assert got == image.data, "image differs (%d bytes)" % len(got)
    return Fetch(started, time.monotonic() - start - started)


def retransmissions(sock):
    """What the kernel sent again on the connection: on loopback, a SYN that
    found the accept queue full."""
    info = sock.getsockopt(socket.IPPROTO_TCP, socket.TCP_INFO, 104)
    return struct.unpack_from("I", info, TCP_INFO_TOTAL_RETRANS)[0]


def module_login(server, source):
    """A module's login and QUIT: the seconds up to its login, and the
    connection's retransmissions."""
    start = time.monotonic()
    c = Control(server, source=source)
    try:
        c.login()
        took = time.monotonic() - start, retransmissions(c.sock)
        c.command("QUIT", b"221 Server closing control connection\r\n")
    finally:
        c.close()
    return took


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


def seconds(fetch):
    return "-" if fetch is None else "%.3f+%.3f s" % fetch


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def start_load(name, sources, server, seconds):
    load = subprocess.Popen(
        [sys.executable, HOSTILE, name, ftpd_test.SERVER_IP, str(server.port), str(FIRST),
         str(LAST), str(seconds), *sources], stdout=subprocess.PIPE, text=True)
    line = load.stdout.readline()
    assert line == "READY\n", "load %s did not start: %r" % (name, line)
    return load


def stop_load(load):
    load.terminate()
    out, _ = load.communicate(timeout=30)
    return int(out.split()[-1]) if out.split() else 0


def lingering_session(server, source):
    """A session of the module that stays logged in."""
    c = Control(server, source=source)
    c.login()
    return c


def run_logins(row, server, unloaded, failures):
    """The row's logins; the slowest one's seconds (None for none)."""
    slowest, failed, resent = None, [], 0
    for _ in range(row.logins):
        try:
            took, retransmitted = module_login(server, row.module)
        except (AssertionError, OSError) as error:
            failed.append(error)
            continue
        slowest = max(slowest or 0, took)
        resent += retransmitted
    if failed:
        failures.append("%s: %d of %d logins failed, the first: %s" % (
            row.name, len(failed), row.logins, failed[0]))
    if resent:
        failures.append("%s: the logins' connections were sent again %d times: SYNs dropped" % (
            row.name, resent))
    if slowest is not None and slowest > unloaded + LOGIN_SLACK:
        failures.append("%s: a login took %.2f s, unloaded %.1f ms" % (
            row.name, slowest, 1000 * unloaded))
    return slowest


def run_row(row, server, unloaded_login, failures):
    """The row's fetches and logins under its loads: [(pause, seconds or
    None)], the slowest login, and what the loads did."""
    lingering = lingering_session(server, row.module) if row.lingering else None
    loads = []
    rows = []
    slowest_login = None
    try:
        loads = [start_load(name, sources, server, 60) for name, sources in row.loads]
        time.sleep(0.3)  # in force, not only begun
        for pause in PAUSES_MS:
            try:
                rows.append((pause, module_fetch(server, pause, row.module, row.image)))
            except (AssertionError, OSError) as error:
                rows.append((pause, None))
                failures.append("%s, %d ms: fetch failed: %s" % (row.name, pause, error))
        slowest_login = run_logins(row, server, unloaded_login, failures)
    finally:
        did = [stop_load(load) for load in loads]
        if lingering is not None:
            lingering.close()
    return rows, slowest_login, "+".join(str(count) for count in did)


def main():
    ftpd_test.HARNESS = os.path.abspath(sys.argv[1])
    wall = time.monotonic()
    children_before = resource.getrusage(resource.RUSAGE_CHILDREN)
    self_before = resource.getrusage(resource.RUSAGE_SELF)
    server = Server(first=FIRST, last=LAST, modules=[RUN_MODULE_IP])
    failures = []
    try:
        pid = server.proc.pid
        resource.prlimit(pid, resource.RLIMIT_NOFILE, (DESCRIPTOR_LIMIT, DESCRIPTOR_LIMIT))
        for image in (SMALL, LARGE):
            server.write(image.name, image.data)
        watch = Watch(pid)
        base_threads, base_fds = watch.read()
        # Threads: the listener's (already in the base) and one per
        # logged-in connection; the module's fetches overlap by at most one
        # that has ended and not been joined yet.
        thread_bound = base_threads + MAX_CONNECTIONS
        fd_bound = base_fds + MAX_CONNECTIONS + 1 + 2 * PER_SESSION_FDS
        unloaded, slowest_move = {}, {}
        for image in (SMALL, LARGE):
            for pause in PAUSES_MS:
                fetches = [module_fetch(server, pause, MODULE_IP, image) for _ in range(2)]
                unloaded[image.name, pause] = Fetch(min(f.started for f in fetches),
                                                    min(f.moved for f in fetches))
                slowest_move[image.name] = max([slowest_move.get(image.name, 0)] +
                                               [f.moved for f in fetches])
        unloaded_login = min(module_login(server, MODULE_IP)[0] for _ in range(5))
        watch.take_peak()
        print("server at rest: %d threads, %d descriptors; bound %d, %d; a login %.1f ms" % (
            base_threads, base_fds, thread_bound, fd_bound, 1000 * unloaded_login), file=sys.stderr)
        # A fetch's seconds as "under way + moved".
        print("%-14s %5s %15s %15s %8s %5s %10s %9s" % (
            "load", "pause", "unloaded", "loaded", "threads", "fds", "login max", "load did"),
            file=sys.stderr)
        for row in ROWS:
            rows, slowest_login, did = run_row(row, server, unloaded_login, failures)
            threads, fds = watch.take_peak()
            login = "-" if slowest_login is None else "%.3f s" % slowest_login
            for pause, took in rows:
                alone = unloaded[row.image.name, pause]
                print("%-14s %3d ms %15s %15s %8d %5d %10s %9s" % (
                    row.name, pause, seconds(alone), seconds(took),
                    threads, fds, login if row.logins else "", did), file=sys.stderr)
                if took is not None and took.started > alone.started + row.slack:
                    failures.append("%s, %d ms: under way after %.2f s, unloaded %.2f s" % (
                        row.name, pause, took.started, alone.started))
                slowest_alone = slowest_move[row.image.name]
                if took is not None and took.moved > TRANSFER_FACTOR * slowest_alone + row.slack:
                    failures.append("%s, %d ms: moved in %.2f s, unloaded at most %.2f s" % (
                        row.name, pause, took.moved, slowest_alone))
            # The module's own sessions: its fetch, one ended and not yet
            # joined, and the lingering one.
            if threads > base_threads + 2 + row.lingering:
                failures.append("%s: %d threads (base %d): hostile connections cost threads" % (
                    row.name, threads, base_threads))
            if threads > thread_bound or fds > fd_bound:
                failures.append("%s: %d threads, %d descriptors; bound %d, %d" % (
                    row.name, threads, fds, thread_bound, fd_bound))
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
