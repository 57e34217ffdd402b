#!/usr/bin/python3
"""Faults at named moments of a full update of the simulated domain: the real
tavu binary's update action, one row per lab (the row names its scenario in
CMake), each with ONE fault injected when the simulator's journal shows the
moment (never after a fixed sleep):

- "session-expires-in-activation": the Bayward ends every session of the
  enclosure when the first module is restarted;
- "domain-manager-refuses-logins": the domain manager refuses the next
  logins from the first restart on;
- "second-run": a second run against the same Bayward starts while the
  first one's images go over, then another that writes the Bayward's address
  another way (IPv4-mapped IPv6); each ends with 135 without logging in to
  the Bayward or touching a user there, and the first run ends as if it had
  been alone;
- "signals-in-transfer": SIGINT, SIGTERM, SIGHUP and SIGQUIT reach the
  program one after the other while the images go over; the update goes on
  to its end and the program's log says, for each signal by its number,
  that it may not be interrupted;
- "hang-up-and-signals-in-activation": the program's console is a terminal
  (its controlling one) that hangs up when the first module is restarted,
  as when an operator's remote session drops: the program gets SIGHUP from
  it and every console write fails from then on; SIGINT, SIGTERM and SIGQUIT
  follow. The update goes on to its end and cleans up as any other; its
  console lines, which its log keeps, are compared with the golden file;
- "disk-full-in-unpack": the start directory (and so the work directory) is
  a small file system of its own that fills while the package is unpacked;
  the update stops before any module is touched;
- "ftp-cut-in-fc-fetch": a Fibre Channel module below ZV-FC 2.0 fetches its
  image from the program's own FTP server and its client drops the data
  connection part-way through the image (the simulator's "cutFetch", set
  before the run: the cut comes from the fetch's own bytes); that module is
  not successful, the Ethernet modules are updated.

Each row compares the console with a golden file written from the program's
specified texts (the status poll's lines masked as update_lab.py describes),
checks the exit code, the modules' firmware afterwards, and what every run
must leave: no "lockfile.txt" or work directory, the update lock released,
no temporary Bayward user, logins paired with logouts or expiries, no
password in the log or the journal.

Usage: fault_matrix_runs.py TAVU ROW (inside a lab: tests/sim/lab), with
TEST_KEYS naming the signing key pair that TAVU trusts; TAVU_LAB_LOGS may
name a directory that receives a copy of every run's logs.
"""
import fcntl
import os
import pty
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import termios
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import update_lab as lab  # noqa: E402

# Longest wait for a moment of the run, and for a whole run, in seconds of
# wall time: a sanitizer build on a busy machine is slow, and a moment that
# never comes is a failure of its own. Both stay inside the lab's own limit
# (CMake), so that a row that hangs still says what it saw.
MOMENT_LIMIT = 600
RUN_LIMIT = 800

ENET_BAYS = (1, 2, 5, 6)
INTERRUPT_WARNING = "WARNING: User may not interrupt Firmware update process"


# Moments: journal predicates (update_lab.await_journal).

def images_going_over(entry):
    """An image (or its descriptor) written to a module's update directory:
    the module threads are transferring."""
    return (entry.get("service") == "ssh" and entry.get("event") == "sftp" and
            entry.get("operation") == "write" and "firmware" in entry.get("path", ""))


def first_restart(entry):
    """The first module's restart: the activation has begun."""
    return (entry.get("service") == "ssh" and entry.get("event") == "command" and
            "restart_system" in entry.get("command", ""))


# The signals that would end the program at once: the console interrupt, a
# termination request, the hang-up of its terminal and the quit key.
ENDING_SIGNALS = (signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT)
# Between two signals, so that each is taken on its own (one that is still
# pending when the same comes again would be taken once).
SIGNAL_GAP_SECONDS = 0.2


def default_signals():
    """As an operator's shell starts the program: a script run without job
    control may have the interrupt ignored, which the program inherits."""
    for number in ENDING_SIGNALS:
        signal.signal(number, signal.SIG_DFL)


def on_own_terminal(terminal):
    """The program as a remote session starts it: in a session of its own
    whose controlling terminal is `terminal` (a pty's far end), so that the
    terminal's hang-up sends it SIGHUP."""
    def prepare():
        default_signals()
        os.setsid()
        fcntl.ioctl(terminal, termios.TIOCSCTTY, 0)
    return prepare


# Running the program with its console in files beside the start directory
# (never inside it: that may be the small file system of a row).

class Run:
    def __init__(self, tavu, args, package, start, scratch, name, terminal=None):
        """The program's console in a file, or on `terminal` (a Terminal)."""
        self.start = start
        self.out_path = os.path.join(scratch, name + ".out")
        self.err_path = os.path.join(scratch, name + ".err")
        with open(self.out_path, "wb") as out, open(self.err_path, "wb") as err:
            console = out if terminal is None else terminal.far_end
            prepare = default_signals if terminal is None else on_own_terminal(terminal.far_end)
            self.process = subprocess.Popen([tavu] + args + ["-l", package], cwd=start,
                                            stdin=subprocess.DEVNULL, stdout=console, stderr=err,
                                            preexec_fn=prepare)
        if terminal is not None:
            terminal.started()

    def wait(self, failures):
        try:
            return self.process.wait(timeout=RUN_LIMIT)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            failures.append("no end within %d seconds" % RUN_LIMIT)
            return None

    def console(self, golden, exit_code, failures):
        """Compares the console with the golden file and checks the exit
        code once the run has ended; answers the console's lines."""
        code = self.wait(failures)
        with open(self.out_path, "rb") as out:
            output = out.read().decode("utf-8", "replace")
        shown = lab.mask_progress(lab.action_lines(lab.shown_lines(output)), failures)
        with open(os.path.join(lab.GOLDEN_DIR, golden + ".txt")) as golden_file:
            expected = golden_file.read().split("\n")
        if expected and expected[-1] == "":
            expected.pop()
        if shown != expected:
            failures.append("console differs from %s.txt\n--- shown\n%s\n--- golden\n%s" %
                            (golden, "\n".join(shown), "\n".join(expected)))
        if code is not None and code != exit_code:
            with open(self.err_path, "rb") as err:
                failures.append("exit code %d, not %d; stderr:\n%s" %
                                (code, exit_code, err.read().decode("utf-8", "replace")))
        return shown

    def check(self, golden, exit_code, before, failures):
        """The console, then every invariant of a run (update_lab.py) from
        the snapshot `before` on."""
        shown = self.console(golden, exit_code, failures)
        kept = os.environ.get("TAVU_LAB_LOGS")
        if kept:
            # For the reader of a row: the program's logs, whatever the outcome.
            for name in os.listdir(self.start):
                if name.endswith(".log"):
                    shutil.copy(os.path.join(self.start, name), kept)
        lab.check_invariants(self.start, before, shown, failures)
        if failures:
            # The program's own account of what failed, for the reader.
            lines = [line for line in self.log_text().split("\n")
                     if re.search(r"fail|error|unable|not |signal", line, re.IGNORECASE)]
            failures.extend("log: " + line for line in lines[-80:])

    def log_text(self):
        text = ""
        for name in os.listdir(self.start):
            if name.endswith(".log"):
                with open(os.path.join(self.start, name), errors="replace") as log:
                    text += log.read()
        return text


def new_start(scratch):
    return tempfile.mkdtemp(prefix="start-", dir=scratch)


class Terminal:
    """A pty for the program's console, read as the program writes, until
    `hang_up()` closes its near end: the terminal is gone, the program gets
    SIGHUP and every later write to it fails (EIO)."""

    def __init__(self):
        self.near_end, self.far_end = pty.openpty()
        self.shown = b""
        self.gone = threading.Event()
        self.reader = threading.Thread(target=self.read)

    def started(self):
        os.close(self.far_end)  # the program holds it now
        self.reader.start()

    def read(self):
        while not self.gone.is_set():
            ready, _, _ = select.select([self.near_end], [], [], 0.05)
            if not ready:
                continue
            try:
                piece = os.read(self.near_end, 65536)
            except OSError:  # the program closed its end
                break
            if not piece:
                break
            self.shown += piece
        os.close(self.near_end)

    def hang_up(self):
        self.gone.set()
        self.reader.join()


# The rows. Each is given the program, the signed package and a scratch
# directory, and appends what went wrong to `failures`.

def console_lines_of_log(text):
    """The console's lines as the front-end log keeps them ("[time] line"),
    without the library's records ("[time] (thread)[file:line] : ...")."""
    lines = []
    for line in text.split("\n"):
        record = re.match(r"^\[[^\]]*\] (.*)$", line)
        if record and not re.match(r"^\(\d+\)\[", record[1]):
            lines.append(record[1])
    return lines


def signal_row(moment, moment_name, hang_up=False):
    """Every signal that would end the program, one after the other, at the
    moment; with `hang_up` the program's console is a terminal that hangs up
    first (SIGHUP comes from the terminal), and every write to it fails from
    then on."""
    def row(tavu, package, scratch, failures):
        before = lab.snapshot()
        terminal = Terminal() if hang_up else None
        run = Run(tavu, lab.update(["-q"]), package, new_start(scratch), scratch, "run",
                  terminal)
        seen = lab.await_journal(moment, before["seq"], run.process, MOMENT_LIMIT)
        if seen is None:
            failures.append("the run ended before %s" % moment_name)
        elif run.process.poll() is not None:
            failures.append("the run had ended when %s came" % moment_name)
        else:
            if moment is images_going_over and any(
                    first_restart(e) for e in lab.journal()
                    if before["seq"] < e["seq"] <= seen["seq"]):
                failures.append("the activation had begun before the images went over")
            if terminal is not None:
                terminal.hang_up()
            for number in ENDING_SIGNALS:
                if terminal is None or number != signal.SIGHUP:
                    os.kill(run.process.pid, number)
                time.sleep(SIGNAL_GAP_SECONDS)
        if terminal is None:
            run.check("update-enet-only", 0, before, failures)
        else:
            hung_up_run_check(run, terminal, before, failures)
        # The program took each signal: its log says so.
        text = run.log_text()
        for line in ["Got signal %d" % number for number in ENDING_SIGNALS] + [INTERRUPT_WARNING]:
            if seen is not None and line not in text:
                failures.append("the log lacks %r" % line)
    return row


def hung_up_run_check(run, terminal, before, failures):
    """A run whose terminal hung up ends as any other: its exit code, the
    console's lines that its log kept (the terminal showed them until it
    went) against the golden file, and every invariant of a run."""
    if terminal.reader.is_alive():  # the moment never came
        terminal.hang_up()
    code = run.wait(failures)
    if code is not None and code != 0:
        with open(run.err_path, "rb") as err:
            failures.append("exit code %d, not 0; stderr:\n%s" %
                            (code, err.read().decode("utf-8", "replace")))
    logged = console_lines_of_log(run.log_text())
    shown = lab.mask_progress(lab.action_lines(logged), failures)
    with open(os.path.join(lab.GOLDEN_DIR, "update-enet-only.txt")) as golden_file:
        expected = golden_file.read().split("\n")
    if expected and expected[-1] == "":
        expected.pop()
    if shown != expected:
        failures.append("the log's console lines differ from update-enet-only.txt\n--- logged\n"
                        "%s\n--- golden\n%s" % ("\n".join(shown), "\n".join(expected)))
    if b"Starting firmware update process" not in terminal.shown:
        failures.append("the terminal never showed the update starting")
    lab.check_invariants(run.start, before, shown, failures)


def session_expires_in_activation(tavu, package, scratch, failures):
    before = lab.snapshot()
    run = Run(tavu, lab.update(["-q"]), package, new_start(scratch), scratch, "run")
    seen = lab.await_journal(first_restart, before["seq"], run.process, MOMENT_LIMIT)
    if seen is None:
        failures.append("the run ended before its first restart")
    else:
        lab.control({"command": "expireSessions", "service": "bayward", "enclosure": 0})
    run.check("update-enet-only", 0, before, failures)
    if seen is None:
        return
    # The expiry was felt (a call refused for it) and overcome (a login
    # after it), so the row proves the program lives through it.
    after = [e for e in lab.journal() if e["seq"] > seen["seq"] and e["service"] == "bayward"]
    refused = [e for e in after if e["outcome"] == "fault" and not e.get("planned") and
               e.get("fault", {}).get("subcode") == "wsse:FailedAuthentication"]
    if not refused:
        failures.append("no Bayward call met the expired session")
    elif not any(e.get("operation") == "userLogIn" and e["outcome"] == "ok" and
                 e["seq"] > refused[0]["seq"] for e in after):
        failures.append("no Bayward login after the session expired")


REFUSED_LOGINS = 3


def domain_manager_refuses_logins(tavu, package, scratch, failures):
    before = lab.snapshot()
    run = Run(tavu, lab.update(["-q"]), package, new_start(scratch), scratch, "run")
    seen = lab.await_journal(first_restart, before["seq"], run.process, MOMENT_LIMIT)
    if seen is None:
        failures.append("the run ended before its first restart")
    else:
        lab.control({"command": "fault", "service": "zvm", "operation": "userLogIn",
                     "reason": "Login refused", "count": REFUSED_LOGINS})
    run.check("update-enet-only", 0, before, failures)
    if seen is None:
        return
    after = [e for e in lab.journal() if e["seq"] > seen["seq"] and e["service"] == "zvm" and
             e.get("operation") == "userLogIn"]
    planted = [e for e in after if e["outcome"] == "fault" and e.get("planned")]
    if len(planted) != REFUSED_LOGINS:
        failures.append("%d domain-manager logins refused, not %d" %
                        (len(planted), REFUSED_LOGINS))
    elif not any(e["outcome"] == "ok" and e["seq"] > planted[-1]["seq"] for e in after):
        failures.append("no domain-manager login after the refusals")


# How the second runs name the first one's Bayward: as the first did, and
# as another spelling of the same address (IPv4-mapped IPv6), which must be
# the same Bayward to the lock.
SECOND_RUN_ADDRESSES = (lab.BAYWARD, "::ffff:" + lab.BAYWARD)


def second_run(tavu, package, scratch, failures):
    before = lab.snapshot()
    first = Run(tavu, lab.update(["-q"]), package, new_start(scratch), scratch, "first")
    seen = lab.await_journal(images_going_over, before["seq"], first.process, MOMENT_LIMIT)
    if seen is None:
        failures.append("the first run ended before its images went over")
    for number, address in enumerate(SECOND_RUN_ADDRESSES if seen else ()):
        found = []
        mark = lab.journal_mark()
        args = ["-a", "update", "-i", address] + lab.ADMIN + lab.DOMAIN_ADMIN + ["-q"]
        second = Run(tavu, args, package, new_start(scratch), scratch, "second-%d" % number)
        second.console("fault-second-run", 135, found)
        ended = lab.journal_mark()
        if first.process.poll() is not None:
            found.append("the first run had ended before the second one did")
        # What the second run leaves in its own start directory; the
        # update lock and the Bayward lock are the first run's until it
        # ends, and the sessions are counted over both runs at the end.
        left = []
        lab.check_leftovers(second.start, left)
        found.extend(f for f in left if "update lock" not in f and "Bayward lock" not in f)
        lab.check_no_password(second.start, found)
        # The second run neither logged in to the Bayward as the operator nor
        # touched the first one's temporary user (the first run itself adds
        # and removes it only at its start and end, and works as it between).
        touched = [e for e in lab.journal()
                   if mark < e["seq"] <= ended and e["service"] == "bayward" and
                   (e.get("operation") in ("addUser", "removeUser") or
                    (e.get("operation") == "userLogIn" and
                     (e.get("parameters") or {}).get("username") == "Administrator"))]
        if touched:
            found.append("the Bayward was asked %s while the first run went on" %
                         [e.get("operation") for e in touched])
        failures.extend("second run as %s: %s" % (address, f) for f in found)
    first.check("update-enet-only", 0, before, failures)


# The small file system: more than the work directory holds before the
# images are taken out of the package (its decompressed archive), less than
# it needs with them.
IMAGE_BYTES = 2 * 1024 * 1024
SMALL_FS = "5m"


def disk_full_in_unpack(tavu, package, scratch, failures):
    before = lab.snapshot()
    start = new_start(scratch)
    # The lab has a mount name space of its own: the mount is seen by the
    # program and this script only.
    subprocess.run(["mount", "-t", "tmpfs", "-o", "size=" + SMALL_FS, "tavu-small-disk", start],
                   check=True, timeout=60)
    try:
        run = Run(tavu, lab.update(["-q"]), package, start, scratch, "run")
        run.check("fault-disk-full", 212, before, failures)
        if "No space left on device" not in run.log_text():
            failures.append("the log does not say that the disk was full")
    finally:
        subprocess.run(["umount", start], check=False, timeout=60)


def ftp_cut_in_fc_fetch(tavu, package, scratch, failures):
    before = lab.snapshot()
    run = Run(tavu, lab.update(["-q"]), package, new_start(scratch), scratch, "run")
    run.check("fault-ftp-cut", 1, before, failures)
    module = lab.control({"command": "ferlo", "enclosure": 0, "bay": FC_BAY})["module"]
    if not module.get("lastFetchCut"):
        failures.append("the module's fetch was not cut: %s" % module)
    # Its image never arrived, so nothing may restart it: a reset would take
    # the module down for nothing (its console line reads the same).
    if module.get("resets"):
        failures.append("the module whose fetch was cut was reset %d times" % module["resets"])
    # The module fetched from this host's server, not from a staging module.
    url = module.get("lastFetchUrl", "")
    if any("//%s:" % lab.address(0, bay) in url for bay in (1, 2)):
        failures.append("the module fetched from a staging module: %s" % url)
    # The server met the cut while it sent (the image is larger than what
    # the connection buffers), and said so.
    text = run.log_text()
    if "Error during send" not in text or "File zvfc.img transfer completed" in text:
        failures.append("the program's FTP server did not see its data connection cut")


FC_BAY = 7
FC_IMAGE = "ZV-FC:2.06:zvfc.img:TVX-F200-01"
# Larger than what the data connection buffers between the program's server
# and the module's slow client, so that the server is still sending when
# the client goes.
FC_IMAGE_BYTES = 12 * 1024 * 1024


# The module runs ZV-FC 1.40: below 2.0 it fetches its image by FTP, and it
# can be told the port of the program's server (port 21 of the lab is the
# simulated modules').
def empty_staging_accounts():
    """The domain pair's FTP account files name no password: the module
    below ZV-FC 2.0 then fetches its image from the program's own FTP
    server (the simulator serves no FTP from its Ethernet modules)."""
    farm = os.environ["TAVU_SIM_FARM"]
    for bay in (1, 2):
        path = os.path.join(farm, lab.address(0, bay), "root", "var", "zvm", "cred", "ckpt")
        with open(path, "w") as account:
            account.write("user=zvmftp\npassword=\n")


def cut_fc_fetch():
    """The module's client ends its fetch once 128 KiB of the image have
    arrived: the cut comes from the fetch's own bytes, whatever the speed."""
    lab.control({"command": "ferlo", "enclosure": 0, "bay": FC_BAY, "fault": "cutFetch",
                 "afterKiB": 128})


# Every row updates the Ethernet modules of the domain (the pair first,
# with the failover between, then the odd and even side) unless it says
# otherwise: `bays` kept, package `images` and `imageSize`, `setup` steps,
# `restarts` expected and the bays `updated`.
ENET_ROW = {"bays": ENET_BAYS, "images": lab.ENET_IMAGES, "restarts": [2, "failover", 1, 5, 6],
            "updated": ENET_BAYS}
ROWS = {
    "session-expires-in-activation": dict(ENET_ROW, run=session_expires_in_activation),
    "domain-manager-refuses-logins": dict(ENET_ROW, run=domain_manager_refuses_logins),
    "second-run": dict(ENET_ROW, run=second_run),
    "signals-in-transfer": dict(ENET_ROW, run=signal_row(images_going_over,
                                                         "its images went over")),
    "hang-up-and-signals-in-activation": dict(ENET_ROW, run=signal_row(
        first_restart, "its first restart", hang_up=True)),
    "disk-full-in-unpack": dict(ENET_ROW, run=disk_full_in_unpack, imageSize=IMAGE_BYTES,
                                restarts=[], updated=()),
    "ftp-cut-in-fc-fetch": dict(ENET_ROW, run=ftp_cut_in_fc_fetch, bays=(1, 2, FC_BAY),
                                images=lab.ENET_IMAGES + [FC_IMAGE],
                                sizes={"zvfc.img": FC_IMAGE_BYTES},
                                setup=[lab.fibre_channel_copy_firmware({FC_BAY: "1.40"}),
                                       empty_staging_accounts, cut_fc_fetch],
                                restarts=[2, "failover", 1], updated=(1, 2)),
}


def main():
    tavu, name = sys.argv[1], sys.argv[2]
    row = ROWS[name]
    failures = []
    lab.keep_bays(*row["bays"])()
    for step in row.get("setup", []):
        step()
    modules = lab.state()["enclosures"][0]["modules"]
    unchanged = {(0, m["bay"]): m["firmwareVersion"] for m in modules}
    types = {m["bay"]: m["moduleType"] for m in modules}
    before = lab.journal_mark()
    scratch = tempfile.mkdtemp(prefix="tavu-fault-lab-")
    try:
        package = lab.build_package(scratch, row["images"], row.get("imageSize"),
                                    sizes=row.get("sizes"))
        # An updated module runs what the package's own descriptor names for
        # its type, not a version this file assumes.
        versions = lab.package_versions(package)
        row["run"](tavu, package, scratch, failures)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    order = lab.restarts(before)
    if not lab.in_order(order, row["restarts"]):
        failures.append("restarts and failover %s, not %s" % (order, row["restarts"]))
    wanted = lab.merged(unchanged, {(0, bay): versions.get(types[bay]) for bay in row["updated"]})
    for (enclosure, bay), version in sorted(wanted.items()):
        running = lab.firmware(enclosure, bay)
        if lab.version_number(running) is None or \
                lab.version_number(running) != lab.version_number(version):
            failures.append("module %d:%d runs %s, not %s" % (enclosure, bay, running, version))
    if failures:
        for entry in lab.journal():
            if entry["seq"] > before and entry.get("event") == "command":
                failures.append("journal: %s %s -> %s" % (entry.get("address"),
                                                         entry.get("command"),
                                                         entry.get("exitStatus")))
    return lab.report(name, failures)


if __name__ == "__main__":
    sys.exit(main())
