#!/usr/bin/python3
"""The CGI side of a domain manager, for the form-post tests (stdlib only).
  formpeer.py ADDRESS OUTDIR CERT KEY MANAGER CONTROL_SOCKET
Listens on ADDRESS:443. SOAP requests to /zv go on to the simulated domain
manager at MANAGER, so logins and logouts are the simulator's own and land
in its journal. A form posted to /cgi-bin/ or /zvm-bin/ is recorded as
OUTDIR/req-N.head (request line and header lines as received), req-N.body
(the raw body) and req-N.json (the session key it carried and whether the
simulator held that session at the time), and answered from OUTDIR/reply.json:
{"status": 200, "headers": ["Name: value", ...], "body": "...", "length": true,
 "cut": false}; "cut" sends only half of the body after announcing all of it.
Prints "READY" once it accepts."""
import http.client, http.server, json, os, socket, ssl, sys, threading


class Peer(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    outdir = manager = control = None
    counter, lock = 0, threading.Lock()

    def log_message(self, *args):
        pass

    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        if self.path == "/zv":
            self.forward(body)
        else:
            self.record(body)

    def forward(self, body):
        context = ssl._create_unverified_context()
        upstream = http.client.HTTPSConnection(self.manager, 443, context=context, timeout=30)
        headers = {k: v for k, v in self.headers.items()
                   if k.lower() in ("content-type", "soapaction")}
        upstream.request("POST", "/zv", body, headers)
        reply = upstream.getresponse()
        data = reply.read()
        self.send_response(reply.status)
        self.send_header("Content-Type", reply.getheader("Content-Type", "application/soap+xml"))
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)
        upstream.close()

    def live_keys(self):
        conn = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        conn.settimeout(5)
        conn.connect(self.control)
        conn.sendall(b'{"command": "sessions"}\n')
        answer = b""
        while not answer.endswith(b"\n"):
            piece = conn.recv(65536)
            if not piece:
                break
            answer += piece
        conn.close()
        return [s["key"] for s in json.loads(answer)["sessions"] if s["service"] == "zvm"]

    def record(self, body):
        with Peer.lock:
            Peer.counter += 1
            n = Peer.counter
        base = os.path.join(self.outdir, "req-%d" % n)
        with open(base + ".head", "wb") as f:
            f.write(self.raw_requestline + b"".join(
                ("%s: %s\r\n" % (k, v)).encode() for k, v in self.headers.items()))
        with open(base + ".body", "wb") as f:
            f.write(body)
        marker = b'name="zvSessionKey"\r\n\r\n'
        key = ""
        if marker in body:
            key = body.split(marker, 1)[1].split(b"\r\n", 1)[0].decode()
        with open(base + ".json", "w") as f:
            json.dump({"path": self.path, "key": key, "live": key in self.live_keys()}, f)
        with open(os.path.join(self.outdir, "reply.json")) as f:
            reply = json.load(f)
        data = reply.get("body", "").encode("latin-1")
        head = "HTTP/1.1 %d Reply\r\n" % reply["status"]
        for line in reply.get("headers", []):
            head += line + "\r\n"
        if reply.get("length", True):
            head += "Content-Length: %d\r\n" % len(data)
        head += "Connection: close\r\n\r\n"
        if reply.get("cut"):
            data = data[: len(data) // 2]
        self.wfile.write(head.encode("latin-1") + data)
        self.wfile.flush()
        self.close_connection = True


def main():
    address, outdir, cert, key, manager, control = sys.argv[1:7]
    Peer.outdir, Peer.manager, Peer.control = outdir, manager, control
    server = http.server.ThreadingHTTPServer((address, 443), Peer)
    server.daemon_threads = True
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    print("READY", flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
