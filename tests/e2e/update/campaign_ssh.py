"""Commands on a simulated Ethernet module from the fault campaign
(fault_campaign.py), through the OpenSSH client as the module account, as
an operator at the module's command line: the operator's reset, and the
lab's own command that a fault makes the module hang on.
"""
import os
import shutil
import socket
import subprocess
import tempfile
import time

import update_lab as lab

SSH_OPTIONS = ["-o", "StrictHostKeyChecking=no", "-o", "UserKnownHostsFile=/dev/null",
               "-o", "PreferredAuthentications=password", "-o", "LogLevel=ERROR",
               "-o", "ConnectTimeout=10", "-o", "NumberOfPasswordPrompts=1"]
# The password reaches the client through the environment only.
ASKPASS = "#!/bin/sh\nprintf '%s\\n' \"$CAMPAIGN_MODULE_PASSWORD\"\n"


def client(scratch, place, options=(), line=None):
    """The OpenSSH client started towards the module at `place` with the
    client's `options`, running `line` there (none: only connecting)."""
    found = lab.module(lab.state(), *place)
    askpass = os.path.join(scratch, "askpass")
    if not os.path.exists(askpass):
        with open(askpass, "w") as script:
            script.write(ASKPASS)
        os.chmod(askpass, 0o700)
    env = dict(os.environ, SSH_ASKPASS=askpass, SSH_ASKPASS_REQUIRE="force", DISPLAY=":",
               CAMPAIGN_MODULE_PASSWORD=found["password"])
    command = ["ssh", *SSH_OPTIONS, *options, "zvmadm_@" + found["address"]]
    return subprocess.Popen(command + ([line] if line is not None else []),
                            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, env=env)


def module_command(scratch, place, line, limit):
    """Runs `line` on the module at `place`; its exit status (None when it
    did not end within `limit` seconds)."""
    process = client(scratch, place, line=line)
    try:
        return process.wait(timeout=limit)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
        return None


def answers_ssh(address):
    with socket.socket() as probe:
        probe.settimeout(5)
        return probe.connect_ex((address, 22)) == 0


class ModuleLink:
    """A connection to a module kept open from before a run, over which a
    command reaches the module at once, without a login of its own."""

    def __init__(self, scratch, place):
        self.scratch = scratch
        self.place = place
        # A control socket's path is short: its own directory in /tmp.
        self.directory = tempfile.mkdtemp(prefix="link-", dir="/tmp")
        self.socket = os.path.join(self.directory, "socket")
        self.master = client(scratch, place, ["-M", "-N", "-S", self.socket,
                                              "-o", "ControlPersist=no"])
        self.sent = None

    def ready(self, limit):
        """Whether the connection is up, waiting up to `limit` seconds."""
        deadline = time.monotonic() + limit
        while self.master.poll() is None and time.monotonic() < deadline:
            check = subprocess.run(["ssh", "-S", self.socket, "-O", "check", "link"],
                                   capture_output=True)
            if check.returncode == 0:
                return True
            time.sleep(0.1)
        return False

    def send(self, line):
        """Sends `line` to the module over the connection, not waiting for
        its answer."""
        self.sent = client(self.scratch, self.place, ["-S", self.socket, "-o", "ControlMaster=no"],
                           line)

    def close(self):
        for process in (self.sent, self.master):
            if process is not None and process.poll() is None:
                process.kill()
                process.wait()
        shutil.rmtree(self.directory, ignore_errors=True)
