#!/usr/bin/python3
"""Hostile clients of the image FTP server, for its lab (ftpd_lab.py).

  hostile.py LOAD SERVER_IP CONTROL_PORT DATA_FIRST DATA_LAST SECONDS SOURCE...

Runs one load from the SOURCE addresses (all in 127.0.0.0/8) against the
server for at most SECONDS (or until killed), prints "READY" once the load
is in force and "DONE <count>" at the end, with what it did (connections
opened, commands or attempts sent). No load ever logs in. Every socket is
non-blocking and each load keeps a bounded number of them.
"""
import selectors
import signal
import socket
import struct
import sys
import time

RESET = struct.pack("ii", 1, 0)  # SO_LINGER on, 0 s: close with a reset, no TIME_WAIT


class Load:
    def __init__(self, server, port, first, last, sources, seconds):
        self.server, self.port, self.first, self.last = server, port, first, last
        self.sources, self.end = sources, time.monotonic() + seconds
        self.sel = selectors.DefaultSelector()
        self.count = 0
        self.ready = False

    def running(self):
        return time.monotonic() < self.end

    def say_ready(self):
        if not self.ready:
            self.ready = True
            print("READY", flush=True)

    def open(self, source, port=None, data=None):
        """A non-blocking connection attempt; registered for reading (and
        writing while it connects); None when no socket could be had."""
        s = socket.socket()
        s.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, RESET)
        s.setblocking(False)
        try:
            s.bind((source, 0))
            s.connect_ex((self.server, port or self.port))
        except OSError:
            s.close()
            return None
        self.sel.register(s, selectors.EVENT_READ | selectors.EVENT_WRITE, data)
        return s

    def close(self, s):
        try:
            self.sel.unregister(s)
        except (KeyError, ValueError):
            pass
        s.close()

    def events(self, timeout):
        return self.sel.select(timeout)


def slots(load, per_source):
    return [[source, None] for source in load.sources for _ in range(per_source)]


def hold(load, per_source, act, interval):
    """Keeps per_source connections from each source, reopening at once
    whatever the server closes; `act(sock, slot)` runs on each open one
    every interval."""
    held = slots(load, per_source)
    while load.running():
        for slot in held:
            if slot[1] is None:
                slot[1] = load.open(slot[0], data=slot)
                load.count += slot[1] is not None
        load.say_ready()
        deadline = time.monotonic() + interval
        while time.monotonic() < deadline and load.running():
            for key, _ in load.events(max(0.0, deadline - time.monotonic())):
                slot = key.data
                if not drain(load, key.fileobj, slot) and slot[1] is None:
                    slot[1] = load.open(slot[0], data=slot)
                    load.count += slot[1] is not None
        for slot in held:
            if slot[1] is not None:
                try:
                    act(slot[1], slot)
                except BlockingIOError:
                    pass  # still connecting, or the server reads slowly
                except OSError:
                    load.close(slot[1])
                    slot[1] = None


def drain(load, sock, slot):
    """Reads what the server sent; closes a connection the server ended
    (False then)."""
    try:
        load.sel.modify(sock, selectors.EVENT_READ, slot)
        if sock.recv(65536):
            return True
    except BlockingIOError:
        return True
    except (OSError, ValueError, KeyError):
        pass
    load.close(sock)
    if slot is not None and slot[1] is sock:
        slot[1] = None
    return False


def idle(load):
    # Ten connections from each address that never say a thing.
    hold(load, 10, lambda sock, slot: None, 0.2)


def idle_pairs(load):
    # Two silent connections from each address: from 32 addresses, as many
    # as the server keeps in all.
    hold(load, 2, lambda sock, slot: None, 0.2)


def idle_singles(load):
    # One silent connection from each address: from 64 addresses, as many
    # as the server keeps in all, none holding more than another.
    hold(load, 1, lambda sock, slot: None, 0.2)


def trickle(load):
    # A login one byte at a time, never a whole line.
    def act(sock, slot):
        sock.send(b"USER zvfcuser"[len(slot) % 13:len(slot) % 13 + 1])
        slot.append(None)
    hold(load, 6, act, 0.3)


def noop(load):
    # Commands as fast as the server answers them (530 before a login).
    def act(sock, slot):
        sock.send(b"NOOP\r\n" * 20)
        load.count += 20
    hold(load, 2, act, 0.01)


def line_flood(load):
    # Short command lines as fast as the server takes them (530 each, before
    # a login), from four connections per address: the listener has lines to
    # answer whenever it looks, each line of two bytes asking for a reply.
    lines = b"X\n" * 6000

    def act(sock, slot):
        load.count += sock.send(lines) // 2
    hold(load, 4, act, 0.002)


def wrong_user(load):
    # A wrong account name, then gone at once, and again: each connection
    # costs the server a failed login.
    live = {}
    while load.running():
        for source in load.sources:
            while sum(1 for s in live.values() if s == source) < 4:
                s = load.open(source, data="user")
                if s is None:
                    break
                live[s] = source
        load.say_ready()
        for key, mask in load.events(0.05):
            s = key.fileobj
            try:
                if mask & selectors.EVENT_WRITE:
                    s.send(b"USER guest\r\n")
                    load.count += 1
            except OSError:
                pass
            load.close(s)
            live.pop(s, None)


def flood(load, port_of, limit, give_up, count_connects):
    """Keeps `limit` connection attempts in flight, each to port_of(i), and
    resets each as soon as it connects or fails, or after give_up seconds.
    Counts the attempts, or with `count_connects` the handshakes."""
    started = {}
    i = 0
    while load.running():
        while len(started) < limit:
            s = load.open(load.sources[i % len(load.sources)], port=port_of(i))
            i += 1
            if s is None:
                break
            started[s] = time.monotonic()
            load.count += not count_connects
        load.say_ready()
        for key, _ in load.events(0.01):
            s = key.fileobj
            # Counted when the handshake completed.
            if count_connects:
                load.count += s.getsockopt(socket.SOL_SOCKET, socket.SO_ERROR) == 0
            load.close(s)
            started.pop(s, None)
        now = time.monotonic()
        for s in [s for s, t in started.items() if now - t > give_up]:
            load.close(s)
            del started[s]


def data_flood(load):
    # Connection attempts on every port of the data range, from strangers.
    ports = range(load.first + 1, load.last)
    flood(load, lambda i: ports[i % len(ports)], 400, 0.2, False)


def connect_flood(load):
    # Whole handshakes on the control port as fast as this process makes
    # them, each reset at once.
    flood(load, lambda i: load.port, 200, 1.0, True)


def connect_storm(load):
    # The same with more attempts in flight, and an attempt whose SYN found
    # the queue full given up at once instead of waiting for its
    # retransmission: the queue stays full whenever the listener falls
    # behind.
    flood(load, lambda i: load.port, 500, 0.05, True)


LOADS = {"idle": idle, "idle-pairs": idle_pairs, "idle-singles": idle_singles,
         "trickle": trickle, "noop": noop, "line-flood": line_flood, "wrong-user": wrong_user,
         "data-flood": data_flood, "connect-flood": connect_flood, "connect-storm": connect_storm}


def main():
    name, server, port, first, last, seconds, *sources = sys.argv[1:]
    load = Load(server, int(port), int(first), int(last), sources, float(seconds))
    signal.signal(signal.SIGTERM, lambda *_: setattr(load, "end", 0))
    LOADS[name](load)
    print("DONE %d" % load.count, flush=True)


if __name__ == "__main__":
    main()
