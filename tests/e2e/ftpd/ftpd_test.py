#!/usr/bin/python3
"""The image FTP server against real clients: raw sockets, ftplib and curl.

Runs inside a private network namespace (run-in-netns.sh); every address is
in 127.0.0.0/8. Usage: ftpd_test.py HARNESS [unittest arguments]
"""
import errno
import ftplib
import hashlib
import os
import re
import resource
import select
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest

HARNESS = None
SERVER_IP = "127.0.30.1"
CLIENT_IP = "127.0.30.2"
OTHER_IP = "127.0.30.3"
USER = "zvfcuser"
# What the run hands to its modules, unless a test says otherwise.
IMAGES = ("zvfc.img", "zvfc2")
GREETING = b"220 (ZV-FC Firmware Update)\n"
IO_TIMEOUT = 20


class Server:
    """The harness serving a scratch work directory."""

    def __init__(self, port="standard", first=40000, last=40100, scale=None, images=IMAGES,
                 limits=None, env=None, modules=()):
        """`limits`: some of the server's times in milliseconds, by the
        harness's names ("control-idle", "login", "failed-login-pause",
        "data-accept", "data-stall", "reply-send"), in place of the real
        ones. `modules`: the addresses of the run's modules."""
        self.dir = tempfile.TemporaryDirectory(prefix="ftpd-test-")
        self.work = self.dir.name
        self.log = os.path.join(self.work, "..", os.path.basename(self.work) + ".log")
        extra_env, env = env, dict(os.environ)
        env.pop("TAVU_TEST_TIME_SCALE", None)
        if scale:
            env["TAVU_TEST_TIME_SCALE"] = str(scale)
        env.update(extra_env or {})
        options = ["--%s=%d" % item for item in (limits or {}).items()]
        options += ["--module=" + address for address in modules]
        self.proc = subprocess.Popen(
            [HARNESS, self.log, str(port), str(first), str(last), *options, *images],
            cwd=self.work,
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, env=env)
        line = self.proc.stdout.readline().decode()
        match = re.fullmatch(r"READY (\d+) (-?\d+) ([a-z]{8})\n", line)
        if not match:
            self.proc.kill()
            self.proc.wait()
            raise AssertionError("harness did not start: %r" % line)
        self.port, self.ftp_server_port = int(match[1]), int(match[2])
        self.password = match[3]
        self.stopped = None

    def write(self, name, data):
        path = os.path.join(self.work, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as out:
            out.write(data)
        return path

    def stop(self, limit=30):
        """Stops the server; returns (seconds, the STOPPED line's numbers).
        `limit` bounds its exit after that line, which takes a moment."""
        start = time.monotonic()
        self.proc.stdin.close()
        line = self.proc.stdout.readline().decode()
        code = self.proc.wait(timeout=limit)
        self.stopped = ()
        took = time.monotonic() - start
        match = re.fullmatch(
            r"STOPPED threads=(\d+) baseline_threads=(\d+) fds=(\d+) baseline_fds=(\d+)\n", line)
        assert match and code == 0, "harness stop: %r, exit %r" % (line, code)
        self.stopped = tuple(int(x) for x in match.groups())
        return took, self.stopped

    def log_text(self):
        with open(self.log, errors="replace") as log:
            return log.read()

    def close(self):
        """Stops a server still running, so that every test also checks that
        the stop ends cleanly (under the sanitizers: without a leak)."""
        try:
            if self.stopped is None and self.proc.poll() is None:
                _, (threads, base_threads, fds, base_fds) = self.stop()
                assert (threads, fds) == (base_threads, base_fds), \
                    "left after stop: %d of %d threads, %d of %d descriptors" % (
                        threads, base_threads, fds, base_fds)
        finally:
            if self.proc.poll() is None:
                self.proc.kill()
                self.proc.wait()
            self.proc.stdin.close()
            self.proc.stdout.close()
            if os.path.exists(self.log):
                os.unlink(self.log)
            self.dir.cleanup()


class Control:
    """A raw control connection that checks replies byte for byte."""

    def __init__(self, server, source=CLIENT_IP, greet=True):
        self.password = server.password
        self.sock = socket.create_connection((SERVER_IP, server.port), IO_TIMEOUT,
                                             source_address=(source, 0))
        self.buffer = b""
        if greet:
            self.expect(GREETING)

    def send(self, data):
        self.sock.sendall(data)

    def read_exactly(self, count):
        while len(self.buffer) < count:
            chunk = self.sock.recv(65536)
            if not chunk:
                break
            self.buffer += chunk
        data, self.buffer = self.buffer[:count], self.buffer[count:]
        return data

    def expect(self, reply):
        got = self.read_exactly(len(reply))
        assert got == reply, "expected %r, got %r" % (reply, got)

    def read_line(self):
        while b"\n" not in self.buffer:
            chunk = self.sock.recv(65536)
            if not chunk:
                raise AssertionError("connection closed, have %r" % self.buffer)
            self.buffer += chunk
        line, _, self.buffer = self.buffer.partition(b"\n")
        return line + b"\n"

    def command(self, text, reply):
        self.send(text.encode() + b"\r\n")
        self.expect(reply)

    def login(self):
        self.command("USER " + USER, b"331 Anonymous access allowed\r\n")
        self.command("PASS " + self.password, b"230 Welcome to TAVU ftp server\r\n")

    def pasv(self):
        self.send(b"PASV\r\n")
        line = self.read_line()
        match = re.fullmatch(rb"227 Entering Passive Mode \((\d+),(\d+),(\d+),(\d+),(\d+),(\d+)\)\r\n",
                             line)
        assert match, line
        host = ".".join(x.decode() for x in match.groups()[:4])
        assert host == SERVER_IP, line
        return int(match[5]) * 256 + int(match[6])

    def closed(self):
        """True when the server has closed the connection (within the timeout)."""
        try:
            return self.sock.recv(1) == b""
        except ConnectionResetError:
            return True

    def close(self):
        self.sock.close()


def data_connect(port, source=CLIENT_IP):
    return socket.create_connection((SERVER_IP, port), IO_TIMEOUT, source_address=(source, 0))


def read_all(sock):
    """Everything the peer sent before it closed or reset the connection."""
    parts = []
    while True:
        try:
            chunk = sock.recv(1 << 20)
        except ConnectionResetError:
            chunk = b""
        if not chunk:
            return b"".join(parts)
        parts.append(chunk)


class ServerTestCase(unittest.TestCase):
    server_args = {}

    def setUp(self):
        self.server = Server(**self.server_args)
        self.addCleanup(self.server.close)

    def control(self, **kwargs):
        control = Control(self.server, **kwargs)
        self.addCleanup(control.close)
        return control

    def data(self, port, source=CLIENT_IP):
        sock = data_connect(port, source)
        self.addCleanup(sock.close)
        return sock

    def assert_clean_stop(self, within=15):
        # A stop takes a tenth of a second; one that waits for a peer's
        # limit (30 s at the least) instead of ending its waits is the fault.
        took, (threads, base_threads, fds, base_fds) = self.server.stop()
        self.assertLess(took, within)
        self.assertEqual(threads, base_threads, "threads left after stop")
        self.assertEqual(fds, base_fds, "descriptors left after stop")


class Exchanges(ServerTestCase):
    def test_dialogue_byte_for_byte(self):
        self.server.write("zvfc2/zvfc.img", b"image bytes")
        c = self.control()
        c.login()
        for text, reply in [
            ("SYST", b"215 UNIX Type: L8\r\n"),
            ("TYPE I", b"200 command ok\r\n"),
            ("PWD", b"212 Current directory is \r\n"),
            ("user zvfcuser", b"502 Command not implemented\r\n"),
            ("NOOP", b"502 Command not implemented\r\n"),
            ("EPSV", b"502 Command not implemented\r\n"),
            ("CWD /images", b"502 Command not implemented\r\n"),
            ("CWD /zvfc2", b"250 directory changed to /zvfc2\r\n"),
            ("PWD", b"212 Current directory is /zvfc2\r\n"),
            ("CWD /images", b"502 Command not implemented\r\n"),
            ("PWD", b"212 Current directory is /zvfc2\r\n"),
        ]:
            with self.subTest(command=text):
                c.command(text, reply)
        # A bare line end gets no reply: the next reply is SYST's.
        c.send(b"\r\n")
        c.command("SYST", b"215 UNIX Type: L8\r\n")
        port = c.pasv()
        self.assertTrue(40000 < port < 40100, port)
        data = self.data(port)
        c.command("RETR zvfc.img", b"125 Data connection already open; transfer starting\r\n")
        self.assertEqual(read_all(data), b"image bytes")
        c.expect(b"226 Transfer complete\r\n")
        data = self.data(port)
        c.command("LIST", b"150 File status ok\r\n")
        self.assertEqual(read_all(data), b"zvfc.img\r\n")
        c.expect(b"226 Closing data connection\r\n")
        c.command("CWD /zvfc2", b"250 directory changed to /zvfc2zvfc2\r\n")
        c.command("QUIT", b"221 Server closing control connection\r\n")
        self.assertTrue(c.closed())

    def test_file_sizes_around_the_chunk(self):
        c = self.control()
        c.login()
        port = c.pasv()
        for size in [0, 1, 1023, 1024, 1025, 256 * 1024, 256 * 1024 + 1, 3 * 1024 * 1024 + 7]:
            with self.subTest(size=size):
                content = os.urandom(size)
                self.server.write("zvfc.img", content)
                data = self.data(port)
                c.command("RETR zvfc.img", b"125 Data connection already open; transfer starting\r\n")
                self.assertEqual(read_all(data), content)
                c.expect(b"226 Transfer complete\r\n")

    def test_split_and_merged_commands(self):
        c = self.control()
        password = self.server.password.encode()
        for piece in [b"US", b"ER zvfc", b"user\r", b"\nPASS " + password + b"\r\nSYST\r\nTY",
                      b"PE I\n"]:
            c.send(piece)
            time.sleep(0.05)
        c.expect(b"331 Anonymous access allowed\r\n230 Welcome to TAVU ftp server\r\n"
                 b"215 UNIX Type: L8\r\n200 command ok\r\n")

    def test_bad_lines_are_answered_and_the_connection_goes_on(self):
        c = self.control()
        c.login()
        cases = [
            (b"A" * 256 + b"\r\n", b"500 Command line too long\r\n"),
            (b"RETR " + b"x" * 70000 + b"\r\n", b"500 Command line too long\r\n"),
            (b"SYST\x00RETR x\r\n", b"500 Syntax error, command unrecognized\r\n"),
            (b"\xff\xf4\xff\xfdQUIT\r\n", b"500 Syntax error, command unrecognized\r\n"),
            (b"CWD /zvfc2\x1b[2J\r\n", b"500 Syntax error, command unrecognized\r\n"),
            (b"RETR \xc2\x9b2J.img\r\n", b"500 Syntax error, command unrecognized\r\n"),
            (b"A" * 255 + b"\r\n", b"502 Command not implemented\r\n"),
        ]
        for line, reply in cases:
            with self.subTest(line=line[:20]):
                c.send(line)
                c.expect(reply)
                c.command("SYST", b"215 UNIX Type: L8\r\n")
        self.assertEqual(self.server.log_text().count("refused lines of this connection are not logged"), 1)

    def test_long_names_get_error_replies(self):
        c = self.control()
        c.login()
        long_dir = "/zvfc2" + "d" * 200
        c.command("CWD " + long_dir, ("250 directory changed to %s\r\n" % long_dir).encode())
        c.command("CWD /zvfc2" + "e" * 40, b"550 Directory name too long\r\n")
        c.command("PWD", ("212 Current directory is %s\r\n" % long_dir).encode())
        c.pasv()
        c.command("RETR " + "f" * 240, b"550 File name too long\r\n")
        self.assertTrue(c.closed())
        self.control().login()


class Login(ServerTestCase):
    # Ten times faster, the server's pause after a failed login takes 0.1 s.
    # The login time is the client's and no scale shortens it: the test sets
    # 3 s in place of 30.
    server_args = {"scale": 10, "limits": {"login": 3000}}

    def test_commands_need_a_login(self):
        self.server.write("zvfc.img", b"secret image")
        for steps in [[], [("USER nobody", b"530 Not logged in\r\n")],
                      [("USER " + USER, b"331 Anonymous access allowed\r\n")],
                      [("PASS " + self.server.password, b"530 Not logged in\r\n")],
                      [("USER " + USER, b"331 Anonymous access allowed\r\n"),
                       ("PASS wrong", b"530 Not logged in\r\n")],
                      [("USER " + USER, b"331 Anonymous access allowed\r\n"),
                       ("PASS " + self.server.password, b"230 Welcome to TAVU ftp server\r\n"),
                       ("USER " + USER, b"331 Anonymous access allowed\r\n")]]:
            with self.subTest(steps=steps):
                c = self.control()
                for text, reply in steps:
                    c.command(text, reply)
                for text in ["PASV", "SYST", "TYPE I", "PWD", "CWD /zvfc2", "RETR zvfc.img", "LIST",
                             "NOOP", "EPSV", "user zvfcuser"]:
                    c.command(text, b"530 Not logged in\r\n")
                c.command("QUIT", b"221 Server closing control connection\r\n")
                self.assertTrue(c.closed())
        log = self.server.log_text()
        # No data port was taken for a connection that never logged in.
        self.assertNotIn("Got data port", log)
        self.assertIn("wrong username: nobody", log)
        self.assertNotIn("PASS wrong", log)
        self.assertNotIn(self.server.password, log)
        self.assertNotRegex(log, r"Wrong password: ")

    def test_failed_logins_cost_a_pause_and_the_third_closes(self):
        pw = self.server.password
        ok_user = ("USER " + USER, b"331 Anonymous access allowed\r\n")
        for name, steps in [
                ("wrong passwords", [ok_user, "PASS aaaaaaaa", "PASS bbbbbbbb", "PASS cccccccc"]),
                ("wrong names", ["USER root", "USER admin", "USER zvfcuser2"]),
                ("password first", ["PASS " + pw, ok_user, "PASS x", "USER guest"]),
        ]:
            with self.subTest(name):
                c = self.control()
                c.sock.settimeout(10)
                failures = 0
                for step in steps:
                    if isinstance(step, tuple):
                        c.command(*step)
                        continue
                    failures += 1
                    start = time.monotonic()
                    c.command(step, b"530 Not logged in\r\n")
                    self.assertGreaterEqual(time.monotonic() - start, 0.09, step)
                self.assertEqual(failures, 3)
                # The third failure ends the connection.
                self.assertTrue(c.closed())
        self.assertEqual(self.server.log_text().count(
            "Closing the connection from %s after 3 failed logins" % CLIENT_IP), 3)
        # Two failures, then the right password: the connection goes on.
        c = self.control()
        c.command("USER " + USER, b"331 Anonymous access allowed\r\n")
        c.command("PASS wrong", b"530 Not logged in\r\n")
        c.command("PASS wrong", b"530 Not logged in\r\n")
        c.command("PASS " + pw, b"230 Welcome to TAVU ftp server\r\n")
        c.command("SYST", b"215 UNIX Type: L8\r\n")

    def test_lines_sent_at_once_before_a_login_are_all_answered_in_order(self):
        # Many more lines than the listener answers per connection and
        # round: the rest are answered in the next rounds, none lost or
        # reordered, and the login among them counts.
        c = self.control()
        c.sock.settimeout(10)
        lines = ["NOOP", "SYST", "X" * 255, "PWD"] * 25
        c.send("".join(line + "\r\n" for line in lines).encode() + b"USER " + USER.encode() +
               b"\r\nPASS " + self.server.password.encode() + b"\r\nSYST\r\n")
        c.expect(b"530 Not logged in\r\n" * len(lines) + b"331 Anonymous access allowed\r\n"
                 b"230 Welcome to TAVU ftp server\r\n215 UNIX Type: L8\r\n")

    def test_a_connection_that_does_not_log_in_is_closed(self):
        # Commands do not keep it: only a login does. A command comes every
        # 0.25 s until the 421, so a server whose commands restart the login
        # time never closes it. Load only delays the 421, never brings it
        # early, so the give-up bound can be far from the 3 s.
        limit, give_up, pause = 3.0, 15.0, 0.25
        # From before the connection, which the login time counts from.
        start = time.monotonic()
        c = self.control()
        c.sock.settimeout(10)
        c.command("USER " + USER, b"331 Anonymous access allowed\r\n")
        answered = 0
        while True:
            self.assertLess(time.monotonic() - start, give_up,
                            "no 421 while a command came every %.2f s (%d answered)" %
                            (pause, answered))
            time.sleep(pause)
            try:
                c.send(b"SYST\r\n")
            except OSError:
                pass  # closed after its 421, which is still to be read
            line = c.read_line()
            if line != b"530 Not logged in\r\n":
                break
            answered += 1
        took = time.monotonic() - start
        self.assertEqual(line, b"421 Login timeout, closing control connection\r\n")
        self.assertTrue(c.closed())
        self.assertGreaterEqual(took, 0.9 * limit, "the time scale cut the client's time")
        # One that logged in stays past the login time.
        c = self.control()
        c.login()
        time.sleep(limit + 0.5)
        c.command("SYST", b"215 UNIX Type: L8\r\n")
        self.assertIn("No login from %s within 3 s" % CLIENT_IP, self.server.log_text())


class Refusals(ServerTestCase):
    # The planted names are served, so that what refuses them is the check of
    # what they lead to.
    server_args = {"images": IMAGES + ("link-out.img", "link-in.img", "fifo.img", "dir.img",
                                       "missing.img", "zvfc2/out.img")}

    def setUp(self):
        super().setUp()
        self.outside = tempfile.NamedTemporaryFile(prefix="ftpd-outside-")
        self.outside.write(b"not for modules")
        self.outside.flush()
        self.addCleanup(self.outside.close)
        self.server.write("zvfc2/zvfc.img", b"good image")
        os.symlink(self.outside.name, os.path.join(self.server.work, "link-out.img"))
        os.symlink("zvfc2/zvfc.img", os.path.join(self.server.work, "link-in.img"))
        os.symlink(self.outside.name, os.path.join(self.server.work, "zvfc2", "out.img"))
        os.mkfifo(os.path.join(self.server.work, "fifo.img"))
        os.mkdir(os.path.join(self.server.work, "dir.img"))

    def retr(self, cwd, name):
        c = self.control()
        c.login()
        if cwd:
            c.command("CWD " + cwd, ("250 directory changed to %s\r\n" % cwd).encode())
        port = c.pasv()
        data = self.data(port)
        c.send(("RETR %s\r\n" % name).encode())
        return c, data

    def test_paths_outside_the_work_directory_are_refused(self):
        for cwd, name in [(None, self.outside.name), (None, "../" + os.path.basename(self.outside.name)),
                          (None, "zvfc2/../../etc/passwd"), ("/zvfc2", "../../etc/passwd"),
                          ("//zvfc2", "zvfc.img"), ("/zvfc2/..", "etc/passwd"), (None, "link-out.img"),
                          ("/zvfc2", "out.img"),
                          (None, "fifo.img"), (None, "dir.img"), (None, "missing.img")]:
            with self.subTest(cwd=cwd, name=name):
                c, data = self.retr(cwd, name)
                c.expect(("550 %s: The system cannot find the specified file\r\n" % name).encode())
                self.assertTrue(c.closed())
                self.assertEqual(read_all(data), b"")

    def test_files_inside_are_served(self):
        for cwd, name in [(None, "link-in.img"), ("/zvfc2", "zvfc.img"), (None, "zvfc2/zvfc.img"),
                          (None, "./zvfc2//zvfc.img")]:
            with self.subTest(cwd=cwd, name=name):
                c, data = self.retr(cwd, name)
                c.expect(b"125 Data connection already open; transfer starting\r\n")
                self.assertEqual(read_all(data), b"good image")
                c.expect(b"226 Transfer complete\r\n")

    def test_work_files_that_are_no_images_are_refused(self):
        # What else lives in the work directory during a run.
        names = ["tavu.log", "lockfile.txt", "config.dat", "config.tar", "Config/domain.cfg",
                 "zvfc.img.sig", "zvenet.img", "PackageDesc.xml", "Minidump.dmp"]
        for name in names:
            self.server.write(name, b"not an image")
        for name in names:
            with self.subTest(name=name):
                c, data = self.retr(None, name)
                c.expect(("550 %s: The system cannot find the specified file\r\n" % name).encode())
                self.assertTrue(c.closed())
                self.assertEqual(read_all(data), b"")
        self.assertIn("Could not open fc image (tavu.log) - not an image of this run",
                      self.server.log_text())

    def test_data_connection_only_from_the_control_peer(self):
        c = self.control()
        c.login()
        # The data port is taken at PASV, not before.
        c.command("RETR zvfc2/zvfc.img", b"425 Use PASV first\r\n")
        self.assertNotIn("Got data port", self.server.log_text())
        port = c.pasv()
        # The kernel drops a stranger's connection attempts: however many
        # they are, none is answered, none takes a place in the port's queue.
        strangers = []
        for _ in range(8):
            stranger = socket.socket()
            self.addCleanup(stranger.close)
            stranger.bind((OTHER_IP, 0))
            stranger.setblocking(False)
            self.assertEqual(stranger.connect_ex((SERVER_IP, port)), errno.EINPROGRESS)
            strangers.append(stranger)
        data = self.data(port)
        c.command("RETR zvfc2/zvfc.img", b"125 Data connection already open; transfer starting\r\n")
        self.assertEqual(read_all(data), b"good image")
        c.expect(b"226 Transfer complete\r\n")
        _, unanswered, _ = select.select([], strangers, [], 1)
        self.assertEqual(unanswered, [], "a stranger's connection was answered")
        c.command("QUIT", b"221 Server closing control connection\r\n")
        self.assertTrue(c.closed())
        self.assert_clean_stop()
        log = self.server.log_text()
        self.assertNotIn("Refused data connection", log)
        self.assertNotIn("no kernel filter", log)


class Failures(ServerTestCase):
    def test_client_vanishing_mid_transfer(self):
        self.server.write("zvfc.img", os.urandom(64 * 1024 * 1024))
        for _ in range(3):
            c = Control(self.server)
            c.login()
            data = data_connect(c.pasv())
            c.command("RETR zvfc.img", b"125 Data connection already open; transfer starting\r\n")
            data.recv(100000)
            data.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, b"\x01\x00\x00\x00\x00\x00\x00\x00")
            data.close()
            c.close()
        # The server goes on serving.
        self.server.write("zvfc2/small.img", b"still here")
        c = self.control()
        c.login()
        data = self.data(c.pasv())
        c.command("RETR zvfc2/small.img", b"125 Data connection already open; transfer starting\r\n")
        self.assertEqual(read_all(data), b"still here")
        c.expect(b"226 Transfer complete\r\n")
        deadline = time.monotonic() + 10
        while "Error during send" not in self.server.log_text() and time.monotonic() < deadline:
            time.sleep(0.05)
        self.assertIn("Error during send", self.server.log_text())
        self.assert_clean_stop()

    def test_client_closing_before_the_greeting_is_read(self):
        for _ in range(5):
            s = socket.create_connection((SERVER_IP, self.server.port), IO_TIMEOUT,
                                         source_address=(CLIENT_IP, 0))
            s.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, b"\x01\x00\x00\x00\x00\x00\x00\x00")
            s.close()
        self.control().login()

    def test_stop_with_connections_open(self):
        self.server.write("zvfc.img", os.urandom(32 * 1024 * 1024))
        idle = self.control()
        stalled = self.control()
        stalled.login()
        data = self.data(stalled.pasv())
        data.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
        stalled.command("RETR zvfc.img", b"125 Data connection already open; transfer starting\r\n")
        waiting = self.control()
        waiting.login()
        waiting.pasv()
        waiting.send(b"LIST\r\n")
        waiting.expect(b"150 File status ok\r\n")
        half = socket.create_connection((SERVER_IP, self.server.port), IO_TIMEOUT,
                                        source_address=(CLIENT_IP, 0))
        self.addCleanup(half.close)
        time.sleep(0.2)
        self.assert_clean_stop()
        for c in (idle, stalled, waiting):
            self.assertTrue(c.closed())


class Timeouts(ServerTestCase):
    # The server's limits are minutes; these tests give it a few seconds
    # for the idle time (every test talks to the server first) and for a
    # stalled transfer (a busy machine may hold a reading module for a
    # second), and about a second for the wait for the data connection and
    # a reply. Ten seconds of the server's own pauses pass in 20 ms in a
    # test build, which must not shorten a limit: that is the client's time
    # to act.
    IDLE, LIMIT, STALL = 3.0, 1.0, 3.0
    server_args = {"scale": 500, "limits": {"control-idle": 3000, "data-accept": 1000,
                                            "data-stall": 3000, "reply-send": 1000}}

    def assert_took_the_limit(self, start, limit):
        took = time.monotonic() - start
        self.assertGreaterEqual(took, 0.9 * limit, "the time scale cut the client's time")
        self.assertLess(took, limit + 8)

    def fetch_slowly(self, slow_for, step, pause):
        """Fetches an 8 MiB image through a small receive window, `step`
        bytes every `pause` seconds for `slow_for` seconds from RETR, then
        the rest at once; checks that the server was still sending when the
        slow part ended (its send buffer takes about 4 MiB on loopback) and
        that all of it came, and returns the control connection."""
        content = os.urandom(8 * 1024 * 1024)
        self.server.write("zvfc.img", content)
        c = self.control()
        c.sock.settimeout(10)
        c.login()
        port = c.pasv()
        data = socket.socket()
        self.addCleanup(data.close)
        data.settimeout(IO_TIMEOUT)
        # The module's kernel announces room in steps of about half its
        # receive buffer, and only then does the server see bytes taken: with
        # a 16 KiB buffer every few of its reads, with 64 KiB only every 1.2
        # to 1.6 s at 80 KiB/s, which a held module stretches past the limit.
        data.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 16 * 1024)
        data.bind((CLIENT_IP, 0))
        data.connect((SERVER_IP, port))
        start = time.monotonic()
        c.command("RETR zvfc.img", b"125 Data connection already open; transfer starting\r\n")
        got, sending_checked = [], False
        while True:
            slow = time.monotonic() - start < slow_for
            if not slow and not sending_checked:
                self.assertNotIn("File zvfc.img transfer completed", self.server.log_text(),
                                 "the image no longer outlasts the slow part")
                sending_checked = True
            try:
                chunk = data.recv(step if slow else 1 << 20)
            except ConnectionResetError:
                chunk = b""
            if not chunk:
                break
            got.append(chunk)
            if slow:
                time.sleep(pause)
        got = b"".join(got)
        self.assertEqual(len(got), len(content), "transfer cut after %.1f s" %
                         (time.monotonic() - start))
        self.assertEqual(got, content)
        c.expect(b"226 Transfer complete\r\n")
        return c

    def test_idle_control_connection_is_closed(self):
        c = self.control()
        c.sock.settimeout(10)
        c.login()
        start = time.monotonic()
        c.expect(b"421 Timeout, closing control connection\r\n")
        self.assertTrue(c.closed())
        self.assert_took_the_limit(start, self.IDLE)

    def test_only_complete_commands_keep_a_connection(self):
        steady = self.control()
        steady.sock.settimeout(10)
        steady.login()
        trickle = self.control()
        trickle.sock.settimeout(10)
        trickle.command("USER " + USER, b"331 Anonymous access allowed\r\n")
        # Before its last complete command, which the idle time counts from.
        start = time.monotonic()
        trickle.command("PASS " + self.server.password, b"230 Welcome to TAVU ftp server\r\n")
        # A byte every 0.25 s, never a line end, until the 421: a server
        # that takes bytes for commands never closes it. Load only delays
        # the 421, so the give-up bound can be far from the idle time. The
        # steady connection's complete commands keep it open meanwhile.
        give_up, pause = 5 * self.IDLE, 0.25
        while not select.select([trickle.sock], [], [], pause)[0]:
            self.assertLess(time.monotonic() - start, give_up,
                            "no 421 while a byte came every %.2f s" % pause)
            trickle.send(b"N")
            steady.command("TYPE I", b"200 command ok\r\n")
        trickle.expect(b"421 Timeout, closing control connection\r\n")
        self.assertTrue(trickle.closed())
        self.assert_took_the_limit(start, self.IDLE)
        steady.command("SYST", b"215 UNIX Type: L8\r\n")

    def test_a_transfer_longer_than_the_idle_time_is_no_idle_time(self):
        # The module reads slowly for longer than the idle time (3 s), then
        # fast: the server is still sending after the idle time, and the
        # module's next command comes right after the transfer.
        c = self.fetch_slowly(4, 16 * 1024, 0.02)
        c.command("SYST", b"215 UNIX Type: L8\r\n")

    def test_module_that_never_opens_the_data_connection(self):
        self.server.write("zvfc.img", b"x")
        for command in ["RETR zvfc.img", "LIST"]:
            with self.subTest(command=command):
                c = self.control()
                c.sock.settimeout(10)
                c.login()
                c.pasv()
                start = time.monotonic()
                c.send(command.encode() + b"\r\n")
                if command == "LIST":
                    c.expect(b"150 File status ok\r\n")
                self.assertTrue(c.closed())
                self.assert_took_the_limit(start, self.LIMIT)
        self.assertIn("Unable to get data socket: -1", self.server.log_text())

    def test_strangers_do_not_stretch_the_wait_for_the_data_connection(self):
        self.server.write("zvfc.img", b"x")
        c = self.control()
        c.sock.settimeout(10)
        c.login()
        port = c.pasv()
        start = time.monotonic()
        c.send(b"RETR zvfc.img\r\n")
        # Strangers keep coming, for far longer than the wait or until the
        # connection ends: it ends one wait (1 s) after RETR, while a server
        # whose wait each stranger restarts keeps it until they stop. The
        # bound on the wait stays far below their time, so that load, which
        # only delays the end, is not taken for them.
        strangers_for = 20
        while time.monotonic() - start < strangers_for:
            try:
                # The kernel drops it: the attempt itself times out.
                stranger = socket.create_connection((SERVER_IP, port), 0.1,
                                                    source_address=(OTHER_IP, 0))
                stranger.close()
            except OSError:
                pass
            if select.select([c.sock], [], [], 0.1)[0]:
                break
        else:
            self.fail("still open after %d s of strangers" % strangers_for)
        self.assertTrue(c.closed())
        self.assert_took_the_limit(start, self.LIMIT)
        self.assertIn("Accept failed - no data connection from %s within 1 s" % CLIENT_IP,
                      self.server.log_text())

    def test_slow_but_steady_module_is_not_cut_off(self):
        # The module takes 8 KiB every 0.1 s for 2.5 stall limits while the
        # server still has most of the image to send. The stall limit is the
        # time without progress: the whole transfer takes far longer, and so
        # does draining the third of the server's send buffer after which
        # the kernel reports room (about 1.4 MB), but the module never takes
        # nothing for anywhere near as long, even when a busy machine holds
        # it for a second.
        self.fetch_slowly(2.5 * self.STALL, 8 * 1024, 0.1)
        self.assertNotIn("Error during send", self.server.log_text())

    def test_module_that_stops_reading(self):
        self.server.write("zvfc.img", os.urandom(32 * 1024 * 1024))
        c = self.control()
        c.sock.settimeout(10)
        c.login()
        data = self.data(c.pasv())
        data.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
        start = time.monotonic()
        c.command("RETR zvfc.img", b"125 Data connection already open; transfer starting\r\n")
        self.assertTrue(c.closed())
        self.assert_took_the_limit(start, self.STALL)
        self.assertIn("Error during send - Connection timed out", self.server.log_text())


class Limits(ServerTestCase):
    PER_PEER, TOTAL = 16, 64
    REFUSAL = b"421 Too many connections, try again later\r\n"

    def test_connections_from_one_address(self):
        held = [self.control() for _ in range(self.PER_PEER)]
        for _ in range(20):
            c = self.control(greet=False)
            c.expect(self.REFUSAL)
            self.assertTrue(c.closed())
        # Another address still gets in, and so does this one once a
        # connection has ended.
        self.control(source=OTHER_IP).login()
        held[0].command("QUIT", b"221 Server closing control connection\r\n")
        self.assertTrue(held[0].closed())
        deadline = time.monotonic() + 5
        while True:
            c = Control(self.server, greet=False)
            self.addCleanup(c.close)
            first = c.read_exactly(len(GREETING))
            if first == GREETING or time.monotonic() > deadline:
                break
            time.sleep(0.05)
        self.assertEqual(first, GREETING)
        c.login()
        # Twenty refusals, one line.
        self.assertEqual(self.server.log_text().count("Refused connection from"), 1)

    def test_a_full_server_makes_room_for_a_module(self):
        self.server.write("zvfc.img", b"module image")
        holders = ["127.0.31.%d" % i for i in range(1, 17)]
        idle = [self.control(source=holders[i % len(holders)]) for i in range(self.TOTAL)]
        # The oldest connection that has not logged in gives way.
        module = self.control()
        module.login()
        self.assertTrue(idle[0].closed())
        data = self.data(module.pasv())
        module.command("RETR zvfc.img", b"125 Data connection already open; transfer starting\r\n")
        self.assertEqual(read_all(data), b"module image")
        module.expect(b"226 Transfer complete\r\n")
        # Logged-in connections are never the ones that give way.
        for c in idle[1:]:
            c.command("NOOP", b"530 Not logged in\r\n")
        self.assertIn("closed, not logged in, to make room for a new connection",
                      self.server.log_text())


class RunModules(ServerTestCase):
    """The server knows the addresses of the run's modules (OTHER_IP)."""
    TOTAL = 64
    REFUSAL = b"421 Too many connections, try again later\r\n"
    server_args = {"modules": [OTHER_IP]}

    def test_the_run_module_gets_in_where_no_stranger_does(self):
        self.server.write("zvfc.img", b"module image")
        holders = ["127.0.32.%d" % i for i in range(1, self.TOTAL + 1)]
        idle = [self.control(source=address) for address in holders]
        # Neither another stranger nor a module the run did not name
        # displaces one of 64 addresses that hold one connection each.
        for source in ("127.0.33.1", CLIENT_IP):
            c = self.control(source=source, greet=False)
            c.expect(self.REFUSAL)
            self.assertTrue(c.closed())
        # The run's module does, the oldest giving way.
        module = self.control(source=OTHER_IP)
        module.login()
        self.assertTrue(idle[0].closed())
        data = self.data(module.pasv(), source=OTHER_IP)
        module.command("RETR zvfc.img", b"125 Data connection already open; transfer starting\r\n")
        self.assertEqual(read_all(data), b"module image")
        module.expect(b"226 Transfer complete\r\n")
        for c in idle[1:]:
            c.command("NOOP", b"530 Not logged in\r\n")
        self.assertIn("FTP server admits connections from the module at %s before strangers'" %
                      OTHER_IP, self.server.log_text())


class Floods(ServerTestCase):
    """Whoever can connect makes the server write lines about connections
    that never log in; a flood of them costs a bounded number of lines, while
    a module's own lines are all written."""
    PRE_LOGIN_LINES = 64
    LEFT_OUT = "log lines about connections that had not logged in"
    # Three data ports, which the second test holds.
    FIRST, LAST = 44100, 44104
    server_args = {"first": FIRST, "last": LAST}

    def test_a_flood_of_connections_writes_a_bounded_log(self):
        self.server.write("zvfc.img", b"module image")
        addresses = ["127.0.35.%d" % i for i in range(1, 21)]
        flooded = 0
        for round_ in range(15):
            for address in addresses:
                s = socket.create_connection((SERVER_IP, self.server.port), IO_TIMEOUT,
                                             source_address=(address, 0))
                if round_ % 3 == 0:
                    # Some say something wrong first, most only connect.
                    s.sendall(b"USER nobody\r\n")
                s.close()
                flooded += 1
        module = self.control()
        module.login()
        data = self.data(module.pasv())
        module.command("RETR zvfc.img", b"125 Data connection already open; transfer starting\r\n")
        self.assertEqual(read_all(data), b"module image")
        module.expect(b"226 Transfer complete\r\n")
        module.command("QUIT", b"221 Server closing control connection\r\n")
        self.assertTrue(module.closed())
        self.assert_clean_stop()
        log = self.server.log_text()
        pre_login = sum(log.count(text) for text in (
            "Connect from", "handled on thread ID", "Socket read error", "wrong username",
            "Send error", "FTP server stopping", "Refused connection"))
        self.assertLessEqual(pre_login, self.PRE_LOGIN_LINES + 2, "%d connections" % flooded)
        left_out = [int(n) for n in re.findall(r"Left out (\d+) " + self.LEFT_OUT, log)]
        self.assertTrue(left_out, "no count of the lines left out")
        # Every connection is accounted for: its "Connect from" line was
        # written or counted, or it was refused (or closed to make room),
        # which the refusal lines count.
        refusals = (log.count("Refused connection from") +
                    sum(int(n) for n in re.findall(r"\(and (\d+) more since the last", log)) +
                    sum(int(n) for n in re.findall(r"Refused (\d+) more connections", log)))
        self.assertGreaterEqual(sum(left_out) + log.count("Connect from") + refusals, flooded)
        # The module's transfer is logged whole.
        for text in ["Preparing for download to %s" % SERVER_IP,
                     "Transferring firmware image zvfc.img", "File zvfc.img transfer completed"]:
            self.assertIn(text, log)
        self.assertLess(len(log), 20000)

    def test_a_full_data_port_range_writes_one_line(self):
        # The server draws from three ports, all held by another program.
        first, last, server = self.FIRST, self.LAST, self.server
        held = []
        for port in range(first + 1, last):
            sock = socket.socket()
            self.addCleanup(sock.close)
            # Another test's connections on the port may still be closing.
            sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
            sock.bind(("0.0.0.0", port))
            sock.listen()
            held.append(sock)
        for _ in range(10):
            c = Control(server)
            c.login()
            c.command("PASV", b"425 Can't open data connection\r\n")
            self.assertTrue(c.closed())
            c.close()
        # Once a port is free, PASV works again.
        held.pop().close()
        c = Control(server)
        self.addCleanup(c.close)
        c.login()
        self.assertEqual(c.pasv(), last - 1)
        c.close()
        server.stop()
        log = server.log_text()
        self.assertEqual(log.count("No free data port between %d and %d after 3 attempts "
                                   "(3 in use, 0 not checkable)" % (first, last)), 1)
        self.assertIn("Left out 9 log lines about data ports that could not be had", log)
        # Not a line per port looked at.
        self.assertNotIn("could not bind", log)
        self.assertNotRegex(log, r"Port \d+ in use")


class Attack(ServerTestCase):
    """A module fetches its image while the network it is on works against
    the server: 200 idle connections that come back when closed, a stranger
    polling the data ports and password guessers."""
    server_args = {"first": 43000, "last": 43050}
    DURATION = 8

    def setUp(self):
        super().setUp()
        self.stop_attack = threading.Event()
        self.counts = {"guesses": 0, "logins": 0, "held": 0, "data_hits": 0}
        self.lock = threading.Lock()

    def count(self, key, n=1):
        with self.lock:
            self.counts[key] += n

    def hold_idle(self, addresses, per_address):
        # Each of 200 connections sends nothing; when the server closes one,
        # it comes back a second later.
        slots = [(address, None) for address in addresses for _ in range(per_address)]
        while not self.stop_attack.is_set():
            for i, (address, sock) in enumerate(slots):
                if sock is None:
                    try:
                        sock = socket.create_connection((SERVER_IP, self.server.port), 2,
                                                        source_address=(address, 0))
                        sock.setblocking(False)
                        self.count("held")
                    except OSError:
                        sock = None
                    slots[i] = (address, sock)
                    continue
                try:
                    if sock.recv(4096) == b"":
                        raise ConnectionResetError
                except BlockingIOError:
                    pass
                except OSError:
                    sock.close()
                    slots[i] = (address, None)
            self.stop_attack.wait(1)
        for _, sock in slots:
            if sock is not None:
                sock.close()

    def poll_data_ports(self):
        first, last = self.server_args["first"], self.server_args["last"]
        while not self.stop_attack.is_set():
            for port in range(first + 1, last):
                try:
                    with socket.create_connection((SERVER_IP, port), 0.5,
                                                  source_address=(OTHER_IP, 0)) as sock:
                        sock.settimeout(0.5)
                        self.count("data_hits")
                        if sock.recv(100):
                            raise AssertionError("data sent to a stranger")
                except (ConnectionRefusedError, ConnectionResetError, socket.timeout):
                    pass
            self.stop_attack.wait(0.02)

    def guess_passwords(self, address):
        while not self.stop_attack.is_set():
            try:
                c = Control(self.server, source=address, greet=False)
            except OSError:
                continue
            try:
                c.sock.settimeout(5)
                if c.read_line() != GREETING:
                    continue
                c.send(b"USER zvfcuser\r\n")
                c.read_line()
                for _ in range(3):
                    c.send(("PASS %08d\r\n" % (time.monotonic_ns() % 10 ** 8)).encode())
                    reply = c.read_line()
                    self.count("guesses")
                    if reply.startswith(b"230"):
                        self.count("logins")
            except (OSError, AssertionError):
                pass
            finally:
                c.close()

    def test_module_fetches_while_under_attack(self):
        content = os.urandom(8 * 1024 * 1024)
        self.server.write("zvfc.img", content)
        log_before = len(self.server.log_text())
        holders = ["127.0.32.%d" % i for i in range(1, 21)]
        threads = [threading.Thread(target=self.hold_idle, args=(holders, 10)),
                   threading.Thread(target=self.poll_data_ports)]
        threads += [threading.Thread(target=self.guess_passwords, args=("127.0.34.%d" % i,))
                    for i in range(1, 5)]
        start = time.monotonic()
        for t in threads:
            t.start()
        try:
            time.sleep(2)
            out = os.path.join(self.server.work, "..", "attack-%d.out" % os.getpid())
            self.addCleanup(lambda: os.path.exists(out) and os.unlink(out))
            fetches = []
            while time.monotonic() - start < self.DURATION:
                t0 = time.monotonic()
                url = "ftp://%s:%s@%s:%d/zvfc.img" % (USER, self.server.password, SERVER_IP,
                                                       self.server.port)
                result = subprocess.run(["curl", "-sS", "--max-time", "30", "--interface", CLIENT_IP,
                                         "-o", out, url], capture_output=True, text=True, timeout=60)
                self.assertEqual(result.returncode, 0, result.stderr)
                with open(out, "rb") as got:
                    self.assertEqual(got.read(), content)
                fetches.append(time.monotonic() - t0)
            ftp = ftplib.FTP()
            ftp.connect(SERVER_IP, self.server.port, timeout=IO_TIMEOUT,
                        source_address=(CLIENT_IP, 0))
            ftp.login(USER, self.server.password)
            got = []
            ftp.retrbinary("RETR zvfc.img", got.append)
            ftp.quit()
            self.assertEqual(b"".join(got), content)
        finally:
            self.stop_attack.set()
            for t in threads:
                t.join(30)
        elapsed = time.monotonic() - start
        log = self.server.log_text()[log_before:]
        print("\nattack: %.1f s, %d fetches (slowest %.2f s), %d idle connections opened, "
              "%d guesses, %d data port hits, %d log bytes" %
              (elapsed, len(fetches), max(fetches), self.counts["held"], self.counts["guesses"],
               self.counts["data_hits"], len(log)), file=sys.stderr)
        self.assertGreaterEqual(len(fetches), 2)
        self.assertLess(max(fetches), 15)
        self.assertGreaterEqual(self.counts["held"], 200)
        self.assertEqual(self.counts["logins"], 0)
        # About one guess a second per guessing connection.
        self.assertLessEqual(self.counts["guesses"], 4 * (elapsed + 2))
        self.assertGreater(self.counts["guesses"], 0)
        # Refusals and evictions: one line per ten seconds.
        self.assertLessEqual(log.count("Refused connection from"), elapsed / 10 + 2)
        self.assertNotIn(self.server.password, log)
        self.assert_clean_stop()


class Shortage(ServerTestCase):
    """With no descriptor left, the server says so, to the client (421 or
    425) and in the log, and never as a missing file."""

    def limit(self, free):
        """Lowers the server's descriptor limit so that `free` more can be
        opened (the limit counts descriptor numbers, so the holes below the
        highest one count as free)."""
        pid = self.server.proc.pid
        soft, hard = resource.prlimit(pid, resource.RLIMIT_NOFILE)
        self.addCleanup(resource.prlimit, pid, resource.RLIMIT_NOFILE, (soft, hard))
        # The server may still be closing a descriptor of the step before
        # (a connection it answered, a session ending): a hole that opens
        # after the count would be one more free descriptor than asked. The
        # limit stands once the set it was counted from holds a moment.
        deadline = time.monotonic() + 5
        while True:
            used = self.descriptors()
            limit, left = 0, free
            while limit in used or left > 0:
                if limit not in used:
                    left -= 1
                limit += 1
            resource.prlimit(pid, resource.RLIMIT_NOFILE, (limit, hard))
            time.sleep(0.1)
            if self.descriptors() == used:
                return soft, hard
            self.assertLess(time.monotonic(), deadline, "the server's descriptors never settled")

    def descriptors(self):
        return {int(fd) for fd in os.listdir("/proc/%d/fd" % self.server.proc.pid)}

    def unlimit(self, saved):
        resource.prlimit(self.server.proc.pid, resource.RLIMIT_NOFILE, saved)

    def logged_in(self, data):
        c = Control(self.server)
        self.addCleanup(c.close)
        c.login()
        sock = None
        if data:
            sock = self.data(c.pasv())
            time.sleep(0.2)  # taken by the server as it comes
        return c, sock

    def fetch(self):
        c, data = self.logged_in(True)
        c.command("RETR zvfc.img", b"125 Data connection already open; transfer starting\r\n")
        self.assertEqual(read_all(data), b"module image")
        c.expect(b"226 Transfer complete\r\n")

    def test_shortages_are_told_as_such(self):
        self.server.write("zvfc.img", b"module image")
        # A fetch first, so that the server has been through every step once:
        # the sanitizer checks an object's type at its first virtual call
        # through a pipe, which a process without descriptors cannot make.
        self.fetch()
        cases = [
            # (name, free descriptors, what the client does, reply, log line)
            ("control port", 0, "connect", b"421 Out of resources, try again later\r\n",
             "Accept failed - Too many open files: the connection from %s was answered 421"
             % CLIENT_IP),
            ("data port", 0, "PASV", b"425 Can't open data connection\r\n",
             "No data port between 40000 and 40100: no socket to look with - Too many open files"),
            ("image file", 0, "RETR", b"421 Out of resources, closing control connection\r\n",
             "Could not open fc image (zvfc.img) - Too many open files"),
            ("data connection", 1, "PASV, RETR", b"425 Can't open data connection\r\n",
             "Accept failed - Too many open files (data connection from %s)" % CLIENT_IP),
        ]
        for name, free, action, reply, line in cases:
            with self.subTest(name):
                c = data = None
                if action == "RETR":
                    c, data = self.logged_in(True)
                elif action != "connect":
                    c, _ = self.logged_in(False)
                    if action == "PASV, RETR":
                        c.pasv()
                saved = self.limit(free)
                try:
                    if action == "connect":
                        c = Control(self.server, greet=False)
                        self.addCleanup(c.close)
                        c.expect(reply)
                    elif action == "PASV":
                        c.command("PASV", reply)
                    elif action == "RETR":
                        c.command("RETR zvfc.img", reply)
                    else:
                        # The image takes the last descriptor; none is left
                        # to accept the data connection with.
                        c.command("RETR zvfc.img", reply)
                    self.assertTrue(c.closed())
                    deadline = time.monotonic() + 5
                    while line not in self.server.log_text() and time.monotonic() < deadline:
                        time.sleep(0.05)
                finally:
                    self.unlimit(saved)
                log = self.server.log_text()
                self.assertIn(line, log)
                self.assertNotIn("cannot find the specified file", log)
                self.assertNotIn("Lost ", log)
        # And with descriptors again, the module fetches its image.
        self.fetch()


class Clients(ServerTestCase):
    server_args = {"first": 41000, "last": 41012}

    def test_ftplib(self):
        content = os.urandom(5 * 1024 * 1024 + 3)
        self.server.write("zvfc2/zvfc.img", content)
        ftp = ftplib.FTP()
        ftp.connect(SERVER_IP, self.server.port, timeout=IO_TIMEOUT, source_address=(CLIENT_IP, 0))
        self.addCleanup(ftp.close)
        self.assertEqual(ftp.getwelcome(), GREETING.decode().rstrip("\n"))
        ftp.login(USER, self.server.password)
        ftp.cwd("/zvfc2")
        got = []
        self.assertEqual(ftp.retrbinary("RETR zvfc.img", got.append), "226 Transfer complete")
        self.assertEqual(b"".join(got), content)
        lines = []
        ftp.retrlines("LIST", lines.append)
        self.assertEqual(lines, ["zvfc.img"])
        with self.assertRaises(ftplib.error_perm):
            ftp.retrbinary("RETR ../etc/passwd", got.append)

    def curl(self, path, out, port=None):
        url = "ftp://%s:%s@%s:%d/%s" % (USER, self.server.password, SERVER_IP, port or self.server.port, path)
        return subprocess.run(["curl", "-sS", "--ftp-method", "nocwd", "--max-time", "60",
                               "--interface", CLIENT_IP, "-o", out, url],
                              capture_output=True, text=True, timeout=90)

    def test_curl(self):
        content = os.urandom(2 * 1024 * 1024)
        self.server.write("zvfc2/zvfc.img", content)
        out = os.path.join(self.server.work, "..", "curl-%d.out" % os.getpid())
        self.addCleanup(lambda: os.path.exists(out) and os.unlink(out))
        result = self.curl("zvfc2/zvfc.img", out)
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(out, "rb") as got:
            self.assertEqual(got.read(), content)
        result = self.curl("zvfc2/missing.img", out)
        self.assertEqual(result.returncode, 78, result.stderr)

    def test_eight_concurrent_transfers(self):
        content = os.urandom(16 * 1024 * 1024)
        digest = hashlib.sha256(content).hexdigest()
        self.server.write("zvfc2/zvfc.img", content)
        outs = [os.path.join(self.server.work, "..", "c%d-%d.out" % (os.getpid(), i)) for i in range(8)]
        for out in outs:
            self.addCleanup(lambda o=out: os.path.exists(o) and os.unlink(o))
        results = [None] * 8
        def fetch(i):
            results[i] = self.curl("zvfc2/zvfc.img", outs[i])
        threads = [threading.Thread(target=fetch, args=(i,)) for i in range(8)]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        for result, out in zip(results, outs):
            self.assertEqual(result.returncode, 0, result.stderr)
            with open(out, "rb") as got:
                self.assertEqual(hashlib.sha256(got.read()).hexdigest(), digest)
        ports = [int(p) for p in re.findall(r"Port (\d+) not in use", self.server.log_text())]
        self.assertGreaterEqual(len(ports), 8)
        self.assertTrue(all(41000 < p < 41012 for p in ports), ports)
        self.assert_clean_stop()


class Ports(unittest.TestCase):
    def test_standard_and_generated_port(self):
        for port, expected in [("standard", 21), (45021, 45021)]:
            with self.subTest(port=port):
                server = Server(port=port)
                self.addCleanup(server.close)
                self.assertEqual((server.port, server.ftp_server_port), (expected, expected))
                server.write("zvfc.img", b"on port %d" % expected)
                c = Control(server)
                c.login()
                data = data_connect(c.pasv())
                c.command("RETR zvfc.img", b"125 Data connection already open; transfer starting\r\n")
                self.assertEqual(read_all(data), b"on port %d" % expected)
                data.close()
                c.close()
                server.stop()

    def test_busy_port_is_a_clear_failure(self):
        busy = socket.socket()
        self.addCleanup(busy.close)
        busy.bind(("0.0.0.0", 45022))
        busy.listen()
        with tempfile.TemporaryDirectory() as work:
            log = os.path.join(work, "log")
            result = subprocess.run([HARNESS, log, "45022", "40000", "40100"], cwd=work,
                                    stdin=subprocess.DEVNULL, capture_output=True, text=True,
                                    timeout=30)
            self.assertEqual((result.returncode, result.stdout), (1, "FAILED 1\n"))
            with open(log) as text:
                self.assertIn("Failed to bind to port 45022 - Address already in use", text.read())


if __name__ == "__main__":
    HARNESS = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
