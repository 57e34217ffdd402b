#!/usr/bin/python3
"""Loopback peers of the download tests (stdlib only; run with /usr/bin/python3).
  peers.py http  ADDRESS PORT DIR
  peers.py https ADDRESS PORT DIR CERT KEY
  peers.py ftp   ADDRESS PORT DIR [--greeting TEXT]
Prints "READY" once it accepts. The web server's fault paths and the FTP
server's fault users are listed with their handlers."""
import argparse, functools, http.server, os, socket, ssl, sys, threading, time

STALL_SECONDS = 3600
last_server_name = {"name": ""}


class FileHandler(http.server.SimpleHTTPRequestHandler):
    """Files from DIR, and faults:
    /status/NNN       that status, empty body
    /redirect/F       302 to /F
    /truncated/F      announces F's length, sends half, closes
    /nolength/F       F without Content-Length, ends by closing
    /stallhead        sends nothing and keeps the connection
    /stallbody/F      head and a first piece of F, then nothing
    /longhead         a head of more than 2048 bytes
    /shortstatus      a status line too short to hold a status
    /badlength        Content-Length that is no number
    /close            closes without a byte
    /echo-host        body "host=<Host header>;sni=<server name>"
    """

    def log_message(self, *args):
        pass

    def raw(self, data):
        self.wfile.write(data)
        self.wfile.flush()
        self.close_connection = True

    def file_bytes(self, name):
        with open(os.path.join(self.directory, name), "rb") as f:
            return f.read()

    def do_GET(self):
        p = self.path
        if p.startswith("/status/"):
            self.send_response(int(p.split("/")[2]))
            self.send_header("Content-Length", "0")
            self.end_headers()
        elif p.startswith("/redirect/"):
            self.send_response(302)
            self.send_header("Location", "/" + p[len("/redirect/"):])
            self.send_header("Content-Length", "0")
            self.end_headers()
        elif p.startswith("/truncated/"):
            data = self.file_bytes(p[len("/truncated/"):])
            self.raw(b"HTTP/1.0 200 OK\r\nContent-Length: %d\r\n\r\n" % len(data) + data[: len(data) // 2])
        elif p.startswith("/nolength/"):
            self.raw(b"HTTP/1.0 200 OK\r\n\r\n" + self.file_bytes(p[len("/nolength/"):]))
        elif p == "/stallhead":
            time.sleep(STALL_SECONDS)
        elif p.startswith("/stallbody/"):
            data = self.file_bytes(p[len("/stallbody/"):])
            self.wfile.write(b"HTTP/1.0 200 OK\r\nContent-Length: %d\r\n\r\n" % len(data) + data[:100])
            self.wfile.flush()
            time.sleep(STALL_SECONDS)
        elif p == "/longhead":
            self.raw(b"HTTP/1.0 200 OK\r\n" + b"X-Padding: " + b"x" * 2100 + b"\r\nContent-Length: 2\r\n\r\nok")
        elif p == "/shortstatus":
            self.raw(b"HTTP/1.0 20\r\n\r\nbody")
        elif p == "/badlength":
            self.raw(b"HTTP/1.0 200 OK\r\nContent-Length: 12abc\r\n\r\nbody")
        elif p == "/close":
            self.close_connection = True
        elif p == "/echo-host":
            body = ("host=%s;sni=%s" % (self.headers.get("Host", ""), last_server_name["name"])).encode()
            self.send_response(200)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
        else:
            super().do_GET()


def serve_web(address, port, directory, cert=None, key=None):
    server_class = http.server.ThreadingHTTPServer
    if ":" in address:
        server_class = type("Server6", (server_class,), {"address_family": socket.AF_INET6})
    httpd = server_class((address, port), functools.partial(FileHandler, directory=directory))
    httpd.daemon_threads = True
    if cert:
        ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        ctx.load_cert_chain(cert, key)

        def remember(sslobj, name, context):
            last_server_name["name"] = name or ""

        ctx.sni_callback = remember
        httpd.socket = ctx.wrap_socket(httpd.socket, server_side=True)
    print("READY", flush=True)
    httpd.serve_forever()


class FtpSession(threading.Thread):
    """A scripted FTP server. Users: "pkguser" (password "pkg-pass") and the
    fault users "multiline" (multi-line replies sent in pieces), "stall" (no
    answer to PASS), "nopasv" (passive mode refused), "cutdata" (data cut
    after half the file, then 426), "stalldata" (data stops after 100 bytes)."""

    def __init__(self, conn, directory, greeting):
        super().__init__(daemon=True)
        self.conn, self.directory, self.greeting, self.user = conn, directory, greeting, ""
        self.listener = None
        self.file = self.conn.makefile("rb")

    def send(self, text):
        self.conn.sendall(text.encode())

    def run(self):
        try:
            self.session()
        except OSError:
            pass
        finally:
            self.conn.close()

    def passive_listener(self):
        self.listener = socket.socket(self.conn.family, socket.SOCK_STREAM)
        self.listener.bind((self.conn.getsockname()[0], 0))
        self.listener.listen(1)
        return self.listener.getsockname()[1]

    def session(self):
        self.send(self.greeting + "\r\n")
        while True:
            line = self.file.readline()
            if not line:
                return
            if not line.endswith(b"\r\n"):
                self.send("500 Command not ended by CR LF.\r\n")
                continue
            verb, _, arg = line.decode().rstrip("\r\n").partition(" ")
            if not self.command(verb.upper(), arg):
                return

    def command(self, verb, arg):
        if verb == "USER":
            self.user = arg
            if arg == "multiline":
                self.send("331-Password required\r\n331-for ")
                time.sleep(0.05)
                self.send("multiline\r\n331 Send it.\r\n")
            elif arg in ("pkguser", "stall", "nopasv", "cutdata", "stalldata"):
                self.send("331 Password required.\r\n")
            else:
                self.send("530 Unknown user.\r\n")
        elif verb == "PASS":
            if self.user == "stall":
                time.sleep(STALL_SECONDS)
            elif self.user == "pkguser" and arg != "pkg-pass":
                self.send("530 Login incorrect.\r\n")
            elif self.user == "multiline":
                self.send("230-Welcome.\r\n230-A notice that spans\r\n 230 a continuation line\r\n")
                time.sleep(0.05)
                self.send("230 Logged in.\r\n")
            else:
                self.send("230 Logged in.\r\n")
        elif verb == "PASV":
            if self.user == "nopasv":
                self.send("502 Passive mode not allowed.\r\n")
            else:
                port = self.passive_listener()
                # An address the client must not use: nothing listens there.
                self.send("227 Entering Passive Mode (127,9,9,9,%d,%d).\r\n" % (port // 256, port % 256))
        elif verb == "EPSV":
            self.send("229 Entering Extended Passive Mode (|||%d|)\r\n" % self.passive_listener())
        elif verb == "TYPE":
            self.send("200 Switching to Binary mode.\r\n" if arg == "I" else "504 Only binary.\r\n")
        elif verb == "RETR":
            self.retrieve(arg)
        else:
            self.send("502 Not implemented.\r\n")
        return True

    def retrieve(self, path):
        try:
            with open(os.path.join(self.directory, path.lstrip("/")), "rb") as f:
                data = f.read()
        except OSError:
            self.send("550 Failed to open file.\r\n")
            return
        data_conn, _ = self.listener.accept()
        self.send("150 Opening BINARY mode data connection.\r\n")
        if self.user == "cutdata":
            data_conn.sendall(data[: len(data) // 2])
            data_conn.close()
            self.send("426 Connection closed; transfer aborted.\r\n")
            return
        if self.user == "stalldata":
            data_conn.sendall(data[:100])
            time.sleep(STALL_SECONDS)
        data_conn.sendall(data)
        data_conn.close()
        self.send("226 Transfer complete.\r\n")


def serve_ftp(address, port, directory, greeting):
    family = socket.AF_INET6 if ":" in address else socket.AF_INET
    server = socket.socket(family, socket.SOCK_STREAM)
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind((address, port))
    server.listen(16)
    print("READY", flush=True)
    while True:
        conn, _ = server.accept()
        FtpSession(conn, directory, greeting).start()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("kind", choices=["http", "https", "ftp"])
    ap.add_argument("address")
    ap.add_argument("port", type=int)
    ap.add_argument("args", nargs="*")
    ap.add_argument("--greeting", default="220 Scripted FTP server ready.")
    a = ap.parse_args()
    if a.kind == "http":
        serve_web(a.address, a.port, a.args[0])
    elif a.kind == "https":
        serve_web(a.address, a.port, a.args[0], a.args[1], a.args[2])
    else:
        serve_ftp(a.address, a.port, a.args[0], a.greeting)


if __name__ == "__main__":
    sys.exit(main())
