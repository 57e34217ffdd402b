"""The test side of the simulator for the python labs, as src/ControlClient.h
is for the C++ ones: its control channel and its journal. Inside a lab
(tests/sim/lab) the environment names both (TAVU_SIM_CONTROL,
TAVU_SIM_JOURNAL)."""
import json
import os
import socket


class ControlError(RuntimeError):
    """The simulator refused a control request."""


def control(request, timeout=60):
    """Sends one request and answers the simulator's reply; raises
    ControlError when the simulator refused it."""
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as sock:
        sock.settimeout(timeout)
        sock.connect(os.environ["TAVU_SIM_CONTROL"])
        sock.sendall((json.dumps(request) + "\n").encode())
        answer = b""
        while not answer.endswith(b"\n"):
            piece = sock.recv(65536)
            if not piece:
                break
            answer += piece
    reply = json.loads(answer)
    if not reply.get("ok"):
        raise ControlError("control %s: %s" % (request, reply.get("error")))
    return reply


def whole_lines(data):
    """The journal entries of `data` and what is left after its last newline:
    the simulator writes a long line in more than one piece, and a line
    without its newline is read again once it is whole."""
    *lines, rest = data.split(b"\n")
    # A line cut short may end inside a character: its bytes are kept for
    # the next read, never decoded here.
    return [json.loads(line.decode(errors="replace")) for line in lines if line.strip()], rest


def journal_bytes():
    """The journal's whole lines as the file holds them, read once the
    simulator has written every event of the calls made before (its
    barrier): a client may have its answer before the simulator journals
    the request."""
    control({"command": "barrier"})
    with open(os.environ["TAVU_SIM_JOURNAL"], "rb") as lines:
        data = lines.read()
    return data[:data.rfind(b"\n") + 1]


def journal():
    """The journal in the order the requests arrived, read after the
    simulator's barrier (see `journal_bytes`)."""
    entries, _ = whole_lines(journal_bytes())
    return sorted(entries, key=lambda entry: entry["seq"])


class JournalTail:
    """The journal read as it grows, to catch a moment of a run: each
    `new_entries()` answers the lines written since the previous call, in
    the order they were written (a line still being written waits for the
    next call)."""

    def __init__(self):
        self.offset = 0
        self.partial = b""

    def new_entries(self):
        with open(os.environ["TAVU_SIM_JOURNAL"], "rb") as journal_file:
            journal_file.seek(self.offset)
            chunk = journal_file.read()
        self.offset += len(chunk)
        entries, self.partial = whole_lines(self.partial + chunk)
        return entries
