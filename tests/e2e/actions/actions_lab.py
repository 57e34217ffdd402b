#!/usr/bin/python3
"""Runs the real tavu binary against the lab's simulated enclosure for each
case of one scenario: compares what the console showed, line by line, with a
golden file, checks the exit code, and checks in the simulator that every
Bayward login was followed by its logout and that the temporary Bayward user
is gone, whatever the action's outcome.

Usage: actions_lab.py TAVU GOLDEN_DIR SCENARIO (inside a lab: tests/sim/lab)
"""
import contextlib
import os
import shutil
import stat
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "sim"))
# The simulator's client, beside the simulator (tests/sim).
from simclient import control, journal, journal_bytes  # noqa: E402

TEMPORARY_USER_MARK = "CREATED BY KESTRUM"
ADMIN = ["-u", "Administrator", "-p", "bw-admin-pass"]
DOMAIN_ADMIN = ["-zvu", "zvadmin", "-zvp", "zv-admin-pass"]
BLANK = "\r" + " " * 77 + "\r"

def set_state(pointer, value):
    control({"command": "set", "pointer": pointer, "value": value})


def unknown_parts():
    """Every module gets a part number that is not in the program's model
    table."""
    state = control({"command": "state"})["state"]
    for e, enclosure in enumerate(state["enclosures"]):
        for m, module in enumerate(enclosure["modules"]):
            set_state("/enclosures/%d/modules/%d/partNumber" % (e, m),
                      "QV-" + module["moduleType"] + "-100")


def shown_lines(output):
    """The lines the console showed one after the other; a progress line that
    the next output replaced counts as a line of its own."""
    text = ""
    at = 0
    while True:
        found = output.find(BLANK, at)
        if found < 0:
            text += output[at:]
            break
        text += output[at:found]
        if text and not text.endswith("\n"):
            text += "\n"
        at = found + len(BLANK)
    lines = text.split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    return lines


def action_lines(lines):
    """Between the banner and the closing lines (execution time, log path)."""
    dashes = [i for i, line in enumerate(lines) if line == "-" * 79]
    start = dashes[1] + 2 if len(dashes) >= 2 else 0
    end = len(lines)
    for i in range(start, len(lines)):
        if lines[i].startswith("Total execution time: "):
            end = i - 1 if i > start and lines[i - 1] == "" else i
            break
    return lines[start:end]


def check_sessions(before, failures, name):
    """Every Bayward login of this run has its logout (or its session
    expired); no temporary user is left on any Bayward."""
    entries = [e for e in journal() if e["seq"] > before and e["service"] == "bayward"]
    # A request the frame refused before any operation (another path) has none.
    logins = sum(1 for e in entries
                 if e.get("operation") == "userLogIn" and e["outcome"] == "ok")
    # A session is closed by its logout, or gone when the Bayward itself
    # answered its key as expired (a slow run on scaled time).
    closed = set()
    for e in entries:
        key = e.get("sessionKey")
        if not key:
            continue
        if e.get("operation") == "userLogOut" and e["outcome"] == "ok":
            closed.add(key)
        elif (e["outcome"] == "fault" and not e.get("planned") and
              e.get("fault", {}).get("subcode") == "wsse:FailedAuthentication"):
            closed.add(key)
    if logins != len(closed):
        failures.append("%s: %d Bayward logins but %d sessions logged out or expired" %
                        (name, logins, len(closed)))
    state = control({"command": "state"})["state"]
    for enclosure in state["enclosures"]:
        for user in enclosure["users"]:
            if user.get("fullName") == TEMPORARY_USER_MARK:
                failures.append("%s: temporary user %s left on %s" %
                                (name, user["name"], enclosure["serialNumber"]))


def run_case(tavu, golden_dir, case, failures):
    name = case["name"]
    for step in case.get("setup", []):
        step()
    for arg in case["args"]:
        if arg in WANTED_PACKAGES:
            build_package(arg)
    entries = journal()
    before = entries[-1]["seq"] if entries else 0
    modules_before = modules_state() if case.get("unchanged") else None
    with tempfile.TemporaryDirectory() as start:
        for step in case.get("prepare", []):
            step(start)
        try:
            # Bytes: a text stream would turn the line blanking's "\r" into
            # line ends.
            if "beside" in case:
                run = run_beside(tavu, golden_dir, case, start, failures)
            elif "watch" in case:
                run = run_watched(tavu, case, start, failures)
            else:
                run = subprocess.run([tavu] + case["args"], input=case.get("input", "").encode(),
                                     capture_output=True, cwd=start, timeout=150,
                                     umask=case.get("umask", -1))
        except subprocess.TimeoutExpired:
            failures.append("%s: no answer within 150 seconds" % name)
            return
        for check in case.get("checks", []):
            check(start, run, before, failures, name)
    shown = action_lines(shown_lines(run.stdout.decode("utf-8", "replace")))
    with open(os.path.join(golden_dir, case["golden"] + ".txt")) as golden_file:
        golden = golden_file.read().split("\n")
    if golden and golden[-1] == "":
        golden.pop()
    if shown != golden:
        failures.append("%s: console differs from %s.txt\n--- shown\n%s\n--- golden\n%s" %
                        (name, case["golden"], "\n".join(shown), "\n".join(golden)))
    if run.returncode != case["exit"]:
        failures.append("%s: exit code %d, not %d" % (name, run.returncode, case["exit"]))
    check_sessions(before, failures, name)
    if modules_before is not None and modules_state() != modules_before:
        failures.append("%s: the modules changed in the simulator" % name)
    control({"command": "clearFaults"})


QUESTION = b"Would you like to continue with this update? [YES/NO]: "
# What a run that was refused before touching the Bayward never asks of it.
USER_OPERATIONS = {"userLogIn", "userLogOut", "userExists", "addUser", "removeUser",
                   "setUserFullname", "setUserBayAcl", "addUserBayAccess", "getUserInfo"}


def temporary_users():
    state = control({"command": "state"})["state"]
    return [user for enclosure in state["enclosures"] for user in enclosure["users"]
            if user.get("fullName") == TEMPORARY_USER_MARK]


@contextlib.contextmanager
def started(tavu, args, start, until):
    """The program started in `start`, its console read until it shows
    `until` (or ends): the process and what it showed. Killed when the
    caller fails meanwhile."""
    process = subprocess.Popen([tavu] + args, stdin=subprocess.PIPE,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, cwd=start)
    try:
        shown = b""
        while until not in shown:
            piece = process.stdout.read1(65536)
            if not piece:
                break
            shown += piece
        yield process, shown
    except BaseException:
        process.kill()
        process.wait()
        raise


def finished(process, shown, case):
    """The run given the case's input, as it ended."""
    rest, errors = process.communicate(case.get("input", "").encode(), timeout=150)
    return subprocess.CompletedProcess(process.args, process.returncode, shown + rest, errors)


def run_beside(tavu, golden_dir, case, start, failures):
    """The case's run waits at its question (still before its update lock)
    while a second run against the same Bayward starts from another
    directory: that one is refused before it asks the Bayward for anything,
    the first one's temporary user stays as it is, and the first one then
    gets the case's input and ends as it would have."""
    name = case["name"]
    with started(tavu, case["args"], start, QUESTION) as (first, shown):
        if QUESTION not in shown:
            failures.append("%s: the first run never asked its question" % name)
        users = temporary_users()
        entries = journal()
        before = entries[-1]["seq"] if entries else 0
        beside = case["beside"]
        with tempfile.TemporaryDirectory() as other:
            second = subprocess.run([tavu] + beside["args"], capture_output=True, cwd=other,
                                    timeout=150)
        if second.returncode != beside["exit"]:
            failures.append("%s: the second run's exit code %d, not %d" %
                            (name, second.returncode, beside["exit"]))
        second_shown = action_lines(shown_lines(second.stdout.decode("utf-8", "replace")))
        with open(os.path.join(golden_dir, beside["golden"] + ".txt")) as golden_file:
            golden = [line for line in golden_file.read().split("\n") if line]
        if second_shown != golden:
            failures.append("%s: the second run's console differs from %s.txt\n%s" %
                            (name, beside["golden"], "\n".join(second_shown)))
        touched = sorted({e.get("operation") for e in journal()
                          if e["seq"] > before and e["service"] == "bayward" and
                          e.get("operation") in USER_OPERATIONS})
        if touched:
            failures.append("%s: the second run asked the Bayward %s" % (name, touched))
        if len(users) != 1 or temporary_users() != users:
            failures.append("%s: the first run's temporary user %s became %s" %
                            (name, users, temporary_users()))
        return finished(first, shown, case)


def run_watched(tavu, case, start, failures):
    """The case's run is looked at from outside while it runs: once its
    console shows `watch_after`, `watch` gets its process id."""
    name = case["name"]
    with started(tavu, case["args"], start, case["watch_after"]) as (run, shown):
        if case["watch_after"] in shown:
            case["watch"](run.pid, failures, name)
        else:
            failures.append("%s: the run never showed %r" % (name, case["watch_after"]))
        return finished(run, shown, case)


def hold_bayward_login(ms):
    """The Bayward answers the next login `ms` milliseconds late."""
    return lambda: control({"command": "delay", "service": "bayward", "operation": "userLogIn",
                            "ms": ms, "count": 1})


def listed_without(*secrets):
    """What every local user reads of the running program (ps), while it
    waits on its held login: the command line, and none of the secrets."""
    def watch(pid, failures, name):
        with open("/proc/%d/cmdline" % pid, "rb") as cmdline:
            listed = cmdline.read()
        # A run that has ended lists nothing, which would hide nothing.
        if b"-u\x00Administrator\x00" not in listed:
            failures.append("%s: the process list shows no run: %r" % (name, listed))
        for secret in secrets:
            if secret.encode() in listed:
                failures.append("%s: the process list shows %r: %r" % (name, secret, listed))
    return watch


def login_held(ms):
    """The run's first Bayward login was the one held."""
    def check(start, run, before, failures, name):
        logins = [e for e in journal()
                  if e["seq"] > before and e.get("operation") == "userLogIn"]
        if not logins or logins[0].get("delayedMs") != ms:
            failures.append("%s: the first login was not held %d ms: %s" % (name, ms, logins[:1]))
    return check


TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools")
PACKAGES = tempfile.mkdtemp(prefix="tavu-report-packages-")


WANTED_PACKAGES = {}


def package(name, images, tamper=None):
    """The path of a package that the case's run builds first."""
    signed = os.path.join(PACKAGES, name + ".bin")
    WANTED_PACKAGES[signed] = (name, images, tamper)
    return signed


def build_package(signed):
    """A package from the builder, signed with the test key that the program
    under test trusts; `tamper` spoils the signature after signing."""
    name, images, tamper = WANTED_PACKAGES[signed]
    keys = os.environ["TEST_KEYS"]
    plain = os.path.join(PACKAGES, name + ".tar")
    if not os.path.exists(signed):
        build = ["/usr/bin/python3", os.path.join(TOOLS, "make_package.py"), plain]
        for image in images:
            build += ["--image", image]
        subprocess.run(build, check=True, timeout=60)
        sign = ["/usr/bin/python3", os.path.join(TOOLS, "make_signed.py"), plain, signed,
                "--cert", os.path.join(keys, "trusted.crt"),
                "--key", os.path.join(keys, "trusted.key")]
        if tamper:
            sign += ["--tamper", tamper]
        subprocess.run(sign, check=True, timeout=60)
    return signed


def report(address, package_path, extra=()):
    return ["-a", "report", "-i", address] + ADMIN + list(extra) + ["-l", package_path]


def update(address, package_path, extra=()):
    return ["-a", "update", "-i", address] + ADMIN + list(extra) + ["-l", package_path]


def modules_state():
    """What an update could change on the modules, per enclosure."""
    state = control({"command": "state"})["state"]
    return [[{k: v for k, v in module.items()} for module in enclosure["modules"]]
            for enclosure in state["enclosures"]]


NEWER = ["ZV-ENET:3.80:zvenet.img:TVX-E100-01", "ZV-FC:1.04:zvfc.img:TVX-F200-01"]
DOMAIN_NEWER = ["ZV-G2ENET:4.50:zvg2enet.img:TVX-G700-01",
                "ZV-ENETFCOE:4.50:zvenetfcoe.img:TVX-C500-01",
                "ZV-FC:1.04:zvfc.img:TVX-F200-01", "ZV-FC2:1.05:zvfc2.img:TVX-F300-01",
                "ZV-FC3:1.06:zvfc3.img:TVX-F400-01"]
OLDER_ENET = ["ZV-ENET:3.60:zvenet.img:TVX-E100-01", "ZV-FC:1.04:zvfc.img:TVX-F200-01"]


def rack_manager():
    """The shipped rack manager names itself as one, as a real one does: the
    lab runs it as shipped, so that the program's probe takes the rack road
    (an interface named as a Bayward's would be refused as a Bayward of
    firmware 1.00)."""
    name = control({"command": "state"})["state"]["enclosures"][0]["interfaceName"]
    if "Helmsor" not in name or "Bayward" in name:
        raise RuntimeError("the rack manager's interface is named %r" % name)


def fail_bayward(operation):
    return lambda: control({"command": "fault", "service": "bayward", "operation": operation,
                            "code": "SOAP-ENV:Receiver", "reason": "busy", "count": 1})


def hosts_name(name, address):
    """The lab's resolver answers `address` for `name`: a copy of the hosts
    file with that line is mounted over it, in the lab's own mount name
    space (the machine's file is never touched). It stays for the
    scenario's later cases, which never use the name."""
    def step():
        with open("/etc/hosts") as hosts:
            text = hosts.read()
        path = os.path.join(PACKAGES, "hosts")
        with open(path, "w") as hosts:
            hosts.write(text + ("" if text.endswith("\n") or not text else "\n") +
                        "%s %s\n" % (address, name))
        subprocess.run(["mount", "--bind", path, "/etc/hosts"], check=True, timeout=60)
    return step


def bayward_version(version):
    return lambda: set_state("/enclosures/0/baywards/0/fwVersion", version)


CASES = {
    "report-standalone": [
        {"name": "report of a newer package",
         "args": report("127.0.10.2", package("newer", NEWER)),
         "golden": "report-newer", "exit": 0},
        {"name": "report of a package older for the Ethernet modules",
         "args": report("127.0.10.2", package("older-enet", OLDER_ENET)),
         "golden": "report-downgrade", "exit": 0},
        {"name": "report of a package whose signature fails",
         "args": report("127.0.10.2", package("tampered", NEWER, tamper="signature")),
         "golden": "report-signature-failed", "exit": 157},
        {"name": "report of a package file that does not exist",
         "args": report("127.0.10.2", "/nonexistent/zvfw.bin"),
         "golden": "report-no-package", "exit": 22},
    ],
    "update-standalone": [
        {"name": "update answered NO at the confirmation",
         "args": update("127.0.10.2", package("newer", NEWER), ["-f", "health"]),
         "input": "NO\n", "unchanged": True,
         "golden": "update-answered-no", "exit": 0},
        {"name": "a second run while the update waits at its confirmation",
         "args": update("127.0.10.2", package("newer", NEWER), ["-f", "health"]),
         "beside": {"args": ["-a", "version", "-i", "127.0.10.2"] + ADMIN,
                    "golden": "second-run-refused", "exit": 135},
         "input": "NO\n", "unchanged": True,
         "golden": "update-answered-no", "exit": 0},
        # The same Bayward, its address written as an IPv4-mapped IPv6 one,
        # and a name that resolves to it so written.
        {"name": "a second run given another spelling of the address",
         "args": update("127.0.10.2", package("newer", NEWER), ["-f", "health"]),
         "beside": {"args": ["-a", "version", "-i", "::ffff:127.0.10.2"] + ADMIN,
                    "golden": "second-run-refused", "exit": 135},
         "input": "NO\n", "unchanged": True,
         "golden": "update-answered-no", "exit": 0},
        {"name": "a second run given a name of the Bayward",
         "setup": [hosts_name("bayward.tavu-lab.test", "::ffff:127.0.10.2")],
         "args": update("127.0.10.2", package("newer", NEWER), ["-f", "health"]),
         "beside": {"args": ["-a", "version", "-i", "bayward.tavu-lab.test"] + ADMIN,
                    "golden": "second-run-refused", "exit": 135},
         "input": "NO\n", "unchanged": True,
         "golden": "update-answered-no", "exit": 0},
        {"name": "update with the input ended at the confirmation",
         "args": update("127.0.10.2", package("newer", NEWER), ["-f", "health"]),
         "unchanged": True, "golden": "update-end-of-input", "exit": 0},
        # The old ZV-FC module has no address; its services are opened and
        # closed for the test, so the modules' state is not compared.
        {"name": "update stops at a module it cannot reach",
         "args": update("127.0.10.2", package("newer", NEWER), ["-q"]),
         "golden": "update-unreachable-module", "exit": 1},
    ],
    # The health gate's reachability test opens and closes the services of
    # an old ZV-FC module (its vendor blocks change): these cases leave the
    # modules' state alone otherwise, but cannot be checked as unchanged.
    "update-faults": [
        {"name": "update of an enclosure with a powered-off module",
         "args": update("127.0.10.2", package("newer", NEWER), ["-q"]),
         "golden": "update-unhealthy-module", "exit": 1},
    ],
    "update-domain": [
        {"name": "update of a domain whose stacking links failed",
         "setup": [lambda: set_state("/domain/stackingConnectionOk", False),
                   lambda: set_state("/domain/stackingRedundancyOk", False)],
         "args": update("127.0.10.2", package("domain-newer", DOMAIN_NEWER),
                        DOMAIN_ADMIN + ["-q"]),
         "golden": "update-unhealthy-domain", "exit": 1},
    ],
    "report-faults": [
        {"name": "report with an absent, a powered-off and an unknown module",
         "args": report("127.0.10.2", package("newer", NEWER)),
         "golden": "report-faults", "exit": 0},
    ],
    "enclosure4-standalone": [
        {"name": "version of a standalone enclosure",
         "args": ["-a", "version", "-i", "127.0.10.2"] + ADMIN,
         "golden": "version-standalone", "exit": 0},
        {"name": "healthcheck of a standalone enclosure",
         "args": ["-a", "healthcheck", "-i", "127.0.10.2"] + ADMIN,
         "golden": "healthcheck-standalone", "exit": 0},
        # What every local user sees of a run that waits on its Bayward.
        {"name": "version with the passwords out of the process list",
         "setup": [hold_bayward_login(3000)],
         "args": ["-a", "version", "-i", "127.0.10.2"] + ADMIN + DOMAIN_ADMIN,
         "watch_after": b"Initializing, please wait...",
         "watch": listed_without("bw-admin-pass", "zv-admin-pass"),
         "checks": [login_held(3000)],
         "golden": "version-standalone", "exit": 0},
        {"name": "wrong Bayward password",
         "args": ["-a", "version", "-i", "127.0.10.2", "-u", "Administrator", "-p", "wrong-pass"],
         "golden": "bw-login-failed", "exit": 68},
        {"name": "standby Bayward given",
         "args": ["-a", "healthcheck", "-i", "127.0.10.3"] + ADMIN,
         "golden": "bw-not-primary", "exit": 75},
        # The probe of the address reads the Bayward's version first, and a
        # Bayward below 1.20 is no target the program authenticates to.
        {"name": "Bayward below the minimum version", "setup": [bayward_version("1.10")],
         "args": ["-a", "version", "-i", "127.0.10.2"] + ADMIN,
         "golden": "bw-version-not-supported", "exit": 60},
        {"name": "Bayward below the supported version still works",
         "setup": [bayward_version("1.25")],
         "args": ["-a", "version", "-i", "127.0.10.2"] + ADMIN,
         "golden": "version-standalone", "exit": 0},
        {"name": "enclosure unreadable after the temporary user was added",
         "setup": [bayward_version("4.50"), fail_bayward("getVlanInfo")],
         "args": ["-a", "healthcheck", "-i", "127.0.10.2"] + ADMIN,
         "golden": "enclosure-info-failed", "exit": 213},
        {"name": "discover both Baywards of the enclosure",
         "setup": [bayward_version("4.50")],
         "args": ["-a", "discover", "-s", "127.0.10.1", "-e", "127.0.10.4"],
         "golden": "discover-enclosure", "exit": 0},
        {"name": "discover a range without endpoints",
         "args": ["-a", "discover", "-s", "127.0.10.20", "-e", "127.0.10.20"],
         "golden": "discover-nothing", "exit": 0},
        # Last: it leaves the modules with part numbers the program does not know.
        {"name": "modules whose part numbers the program does not know", "setup": [unknown_parts],
         "args": ["-a", "version", "-i", "127.0.10.2"] + ADMIN,
         "golden": "version-unsupported", "exit": 0},
    ],
    "enclosure8-domain": [
        {"name": "version of a domain enclosure with the domain credentials given",
         "args": ["-a", "version", "-i", "127.0.10.2"] + ADMIN + DOMAIN_ADMIN,
         "golden": "version-domain", "exit": 0},
        {"name": "domain credentials missing and prompted",
         "args": ["-a", "version", "-i", "127.0.10.2"] + ADMIN,
         "input": "zvadmin\nzv-admin-pass\n",
         "golden": "version-domain-prompted", "exit": 0},
        {"name": "domain user name prompt answered empty",
         "args": ["-a", "version", "-i", "127.0.10.2"] + ADMIN, "input": "\n",
         "golden": "domain-prompt-empty", "exit": 1},
        {"name": "wrong domain password",
         "args": ["-a", "version", "-i", "127.0.10.2"] + ADMIN +
                 ["-zvu", "zvadmin", "-zvp", "wrong-pass"],
         "golden": "zvm-login-failed", "exit": 225},
        {"name": "reset of the domain manager without domain credentials",
         "args": ["-a", "resetzvm", "-i", "127.0.10.2"] + ADMIN,
         "golden": "resetzvm", "exit": 0},
    ],
    "domain2-enclosures": [
        {"name": "version of a domain of two enclosures",
         "args": ["-a", "version", "-i", "127.0.10.2"] + ADMIN + DOMAIN_ADMIN,
         "golden": "version-two-enclosures", "exit": 0},
    ],
    "enclosure4-faults": [
        {"name": "version with an absent, a powered-off and an unknown module",
         "args": ["-a", "version", "-i", "127.0.10.2"] + ADMIN,
         "golden": "version-faults", "exit": 0},
        {"name": "healthcheck with an absent, a powered-off and an unknown module",
         "args": ["-a", "healthcheck", "-i", "127.0.10.2"] + ADMIN,
         "golden": "healthcheck-faults", "exit": 0},
    ],
    "rackmanager": [
        {"name": "version of a rack outside domain control", "setup": [rack_manager],
         "args": ["-a", "version", "-i", "127.0.10.2"] + ADMIN,
         "golden": "version-rack", "exit": 227},
        {"name": "discover a rack manager",
         "args": ["-a", "discover", "-s", "127.0.10.1", "-e", "127.0.10.3"],
         "golden": "discover-rack", "exit": 0},
    ],
}


# ---------------------------------------------------------------------------
# The actions collect, configbackup, supportdump and packageinfo: the files
# they leave in the start directory, byte for byte, and what the domain
# manager was asked for.

BACKUP_PASSWORD = "Backup-Secret-4711"


def crlf(text):
    """A reply as the collect file stores it: every line feed as CR LF."""
    return text.replace("\n", "\r\n").encode()


def echo(command):
    """The echo line written before a domain-manager command's reply."""
    return b"\r\r" + command.encode() + b"\r"


def plant_reply(address, command, output):
    """The next command line at `address` containing `command` prints
    `output` (an exit status 0 command: its reply goes to the file)."""
    control({"command": "moduleFault", "kind": "exitStatus", "address": address,
             "match": command, "output": output, "exitStatus": 0, "count": 1})


BW_REPLY = "Enclosure SIM-ENCLOSURE\nBay 1: ZV-ENET present\n\nUsers: Administrator\n"
RACK_REPLY = "Rack manager SIM-RACK\nBay 1: ZV-RACK present\n"
ZVM_REPLY = "Domain simdomain\n  enc0  IMPORTED\n\nProfiles: 0\n"
OLD_ZVM_BATCH = ["show enclosure *", "show domain", "show network *", "show fabric *",
                 "show profile *", "show stackinglink", "show interconnect *", "show firmware"]


def batch_reply(command):
    return "reply of %s\nsecond line\n" % command


def plant_bayward(address=None):
    return plant_bayward_reply(BW_REPLY, address)


def plant_bayward_reply(reply, address=None):
    return lambda: plant_reply(address or "127.0.10.2", "show all", reply)


def plant_new_zvm():
    plant_reply("127.0.10.11", "show all *", ZVM_REPLY)


def plant_old_zvm():
    """A domain manager before 1.30 answers the eight commands one by one."""
    set_state("/enclosures/0/modules/0/firmwareVersion", "1.25")
    for command in OLD_ZVM_BATCH:
        plant_reply("127.0.10.11", command, batch_reply(command))


def old_zvm_file():
    return b"".join(echo(c) + crlf(batch_reply(c)) for c in OLD_ZVM_BATCH)


def start_file(name, content):
    """The file `name` in the start directory, there before the run."""
    def prepare(start):
        path = os.path.join(start, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as out:
            out.write(content)
        os.chmod(path, 0o644)
    return prepare


def start_files(expected):
    """The start directory holds exactly these files besides the log
    ("tavu-<pid>.log") and the release notes, with exactly these bytes."""
    def check(start, run, before, failures, name):
        found = {}
        for directory, _, files in os.walk(start):
            for file_name in files:
                path = os.path.join(directory, file_name)
                relative = os.path.relpath(path, start)
                if relative.startswith("tavu-") and relative.endswith(".log"):
                    continue
                if relative == "ReleaseNotes.htm":
                    continue
                with open(path, "rb") as f:
                    found[relative] = f.read()
        if found != expected:
            failures.append("%s: start directory holds %s, not %s" %
                            (name, sorted(found), sorted(expected)))
            for relative in sorted(set(found) & set(expected)):
                if found[relative] != expected[relative]:
                    failures.append("%s: %s holds %r, not %r" %
                                    (name, relative, found[relative][:200],
                                     expected[relative][:200]))
    return check


def private_files(*names):
    """The files the run saved in the start directory are readable by their
    owner only (0600), also where a file that others could read stood under
    the name before. The cases that check it run the program with a umask of
    0, so that the mode cannot come from the umask."""
    def check(start, run, before, failures, name):
        for file_name in names:
            path = os.path.join(start, file_name)
            mode = stat.S_IMODE(os.lstat(path).st_mode) if os.path.lexists(path) else None
            if mode != 0o600:
                failures.append("%s: %s has mode %s, not 0600" %
                                (name, file_name, "(none)" if mode is None else oct(mode)))
    return check


def secret_kept(secret):
    """The secret is not on the console, in the log of the run, or in the
    simulator's journal."""
    def check(start, run, before, failures, name):
        needle = secret.encode()
        if needle in run.stdout or needle in run.stderr:
            failures.append("%s: the password reached the console" % name)
        for file_name in os.listdir(start):
            if file_name.startswith("tavu-") and file_name.endswith(".log"):
                with open(os.path.join(start, file_name), "rb") as log:
                    if needle in log.read():
                        failures.append("%s: the password reached the log" % name)
        if needle in journal_bytes():
                failures.append("%s: the password reached the journal" % name)
    return check


def form_parts(script, parts):
    """The run posted exactly one form to `script`, with these parts (by
    name; the simulator never records their values)."""
    def check(start, run, before, failures, name):
        posts = [e for e in journal()
                 if e["seq"] > before and e.get("operation") == script]
        if len(posts) != 1 or sorted(posts[0].get("parts", [])) != sorted(parts):
            failures.append("%s: posts to %s: %s, not one with parts %s" %
                            (name, script, [p.get("parts") for p in posts], parts))
    return check


def no_form_posted(start, run, before, failures, name):
    posts = [e for e in journal() if e["seq"] > before and
             e.get("operation") in ("save_zv_config.cgi", "dump_zv_info.cgi")]
    if posts:
        failures.append("%s: %d forms were posted" % (name, len(posts)))


def cut_download(script):
    """The next download of the form script ends halfway through the file."""
    return lambda: control({"command": "drop", "service": "zvm", "operation": script})


def download_cut(script):
    """The run's one post to the script was the one cut."""
    def check(start, run, before, failures, name):
        posts = [e for e in journal()
                 if e["seq"] > before and e.get("operation") == script]
        if [e.get("outcome") for e in posts] != ["dropped"]:
            failures.append("%s: posts to %s ended %s, not one cut" %
                            (name, script, [e.get("outcome") for e in posts]))
    return check


def fips_domain():
    set_state("/domain/fipsMode", True)


# Bytes that a text-mode save would change: CR LF, a lone LF, a NUL, every
# byte value, and a blank line such as ends a reply's head.
BACKUP_BYTES = b"\r\n\r\nbackup\nline\r\n\x00" + bytes(range(256))
DUMP_BYTES = b"support dump\r\n\r\n" + bytes(range(255, -1, -1))


def domain_files():
    set_state("/domain/configBackup", {"fileName": "zvConfig-simdomain-20261212.dat",
                                       "hex": BACKUP_BYTES.hex()})
    set_state("/domain/supportDump", {"fileName": "zvSupport-simdomain-20261212.tgz",
                                      "hex": DUMP_BYTES.hex()})


def collect(address, extra=()):
    return ["-a", "collect", "-i", address] + ADMIN + list(extra)


def configbackup(extra=()):
    return ["-a", "configbackup", "-i", "127.0.10.2"] + ADMIN + list(extra)


def supportdump(extra=()):
    return ["-a", "supportdump", "-i", "127.0.10.2"] + ADMIN + list(extra)


def packageinfo(location):
    return ["-a", "packageinfo", "-l", location]


# Web and FTP servers for packages given by URL, started once per lab run.
DOWNLOAD_PEERS = []
WEB_DIR = os.path.join(PACKAGES, "www")
PEERS_SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "download",
                            "peers.py")


def start_download_peers():
    if DOWNLOAD_PEERS:
        return
    os.makedirs(WEB_DIR, exist_ok=True)
    cert, key = os.path.join(PACKAGES, "cert.pem"), os.path.join(PACKAGES, "key.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                    "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", key, "-out", cert,
                    "-days", "3", "-subj", "/CN=localhost"],
                   check=True, capture_output=True, timeout=60)
    for peer in (["http", "127.0.30.1", "8080", WEB_DIR],
                 ["https", "127.0.30.1", "8443", WEB_DIR, cert, key],
                 ["ftp", "127.0.30.4", "21", WEB_DIR]):
        process = subprocess.Popen(["/usr/bin/python3", PEERS_SCRIPT] + peer,
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        DOWNLOAD_PEERS.append(process)
        # peers.py says READY once it accepts; a peer that ends says nothing.
        if process.stdout.readline().strip() != "READY":
            raise RuntimeError("download peer %s did not come up" % peer[0])


def stop_download_peers():
    for process in DOWNLOAD_PEERS:
        process.kill()
        process.wait(timeout=30)
    DOWNLOAD_PEERS.clear()


def served(signed, name):
    """The package, built, in the servers' directory under `name`."""
    def step():
        start_download_peers()
        shutil.copyfile(build_package(signed), os.path.join(WEB_DIR, name))
    return step


def unsigned_package(name, images):
    """A package from the builder without any signature."""
    plain = os.path.join(PACKAGES, name + ".tar")

    def step():
        if not os.path.exists(plain):
            build = ["/usr/bin/python3", os.path.join(TOOLS, "make_package.py"), plain]
            for image in images:
                build += ["--image", image]
            subprocess.run(build, check=True, timeout=60)
    return plain, step


def not_a_package():
    path = os.path.join(PACKAGES, "garbage.bin")
    with open(path, "wb") as out:
        out.write(b"this is no firmware package\n" * 64)


UNSIGNED_PATH, BUILD_UNSIGNED = unsigned_package("unsigned", NEWER)
LEGACY = ["ZV-ENET:2.20:zvenet.img:TVX-E100-01,TVX-E100-02", "ZV-FC:1.03:zvfc.img:TVX-F200-01"]
LEGACY_PATH, BUILD_LEGACY = unsigned_package("legacy", LEGACY)

ONLY_LOG = start_files({})

ACTION_CASES = {
    "enclosure4-standalone": [
        {"name": "collect of a standalone enclosure replaces an old bwShowAll.txt",
         "setup": [plant_bayward()],
         "prepare": [start_file("bwShowAll.txt", b"an older collection\n")],
         "args": collect("127.0.10.2"),
         "checks": [start_files({"bwShowAll.txt": crlf(BW_REPLY)}),
                    private_files("bwShowAll.txt")],
         "umask": 0,
         "golden": "collect", "exit": 0},
        {"name": "configbackup of an enclosure in no domain", "setup": [],
         "args": configbackup(["-l", "backup.dat"]),
         "checks": [ONLY_LOG, no_form_posted],
         "golden": "configbackup-no-domain", "exit": 86},
    ],
    "enclosure8-domain": [
        {"name": "collect of a domain enclosure, domain manager from 1.30 on",
         "setup": [plant_bayward(), plant_new_zvm],
         "args": collect("127.0.10.2", DOMAIN_ADMIN),
         "checks": [start_files({"bwShowAll.txt": crlf(BW_REPLY),
                                 "zvmShowAll.txt": echo("show all *") + crlf(ZVM_REPLY)}),
                    private_files("bwShowAll.txt", "zvmShowAll.txt")],
         "umask": 0,
         "golden": "collect", "exit": 0},
        # Last: the primary module is left on its old firmware.
        {"name": "collect of a domain enclosure, domain manager before 1.30",
         "setup": [plant_bayward(), plant_old_zvm],
         "args": collect("127.0.10.2", DOMAIN_ADMIN),
         "checks": [start_files({"bwShowAll.txt": crlf(BW_REPLY),
                                 "zvmShowAll.txt": old_zvm_file()})],
         "golden": "collect", "exit": 0},
    ],
    # The same scenario in a lab of its own: each run logs in to the domain,
    # and together with the cases above they would outlast one lab's time.
    "domain-files": [
        {"name": "configbackup under the offered name",
         "setup": [domain_files],
         "args": configbackup(DOMAIN_ADMIN),
         "checks": [start_files({"zvConfig-simdomain-20261212.dat": BACKUP_BYTES}),
                    private_files("zvConfig-simdomain-20261212.dat"),
                    form_parts("save_zv_config.cgi",
                               ["zvSessionKey", "fileType", "stylesheetUrl"])],
         "umask": 0,
         "golden": "configbackup", "exit": 0},
        {"name": "configbackup with a password and a relative -l outside FIPS mode",
         "setup": [domain_files],
         "prepare": [start_file("saved/.keep", b"")],
         "args": configbackup(DOMAIN_ADMIN + ["-l", "saved/domain.dat",
                                              "-cp", BACKUP_PASSWORD]),
         "checks": [start_files({"saved/.keep": b"", "saved/domain.dat": BACKUP_BYTES}),
                    form_parts("save_zv_config.cgi",
                               ["zvSessionKey", "fileType", "stylesheetUrl", "cryptKeyBackup"]),
                    secret_kept(BACKUP_PASSWORD)],
         "golden": "configbackup", "exit": 0},
        # A second backup on the same day replaces the first, once it is whole.
        {"name": "configbackup replaces an existing -l file",
         "setup": [domain_files],
         "prepare": [start_file("domain.dat", b"last week's backup\n")],
         "args": configbackup(DOMAIN_ADMIN + ["-l", "domain.dat"]),
         "checks": [start_files({"domain.dat": BACKUP_BYTES}), private_files("domain.dat"),
                    form_parts("save_zv_config.cgi",
                               ["zvSessionKey", "fileType", "stylesheetUrl"])],
         "umask": 0,
         "golden": "configbackup", "exit": 0},
        {"name": "configbackup replaces a file under the offered name",
         "setup": [domain_files],
         "prepare": [start_file("zvConfig-simdomain-20261212.dat", b"this morning's backup\n")],
         "args": configbackup(DOMAIN_ADMIN),
         "checks": [start_files({"zvConfig-simdomain-20261212.dat": BACKUP_BYTES})],
         "golden": "configbackup", "exit": 0},
        {"name": "supportdump replaces an existing -l file",
         "setup": [domain_files],
         "prepare": [start_file("dump.tgz", b"yesterday's dump\n")],
         "args": supportdump(DOMAIN_ADMIN + ["-l", "dump.tgz"]),
         "checks": [start_files({"dump.tgz": DUMP_BYTES}), private_files("dump.tgz")],
         "umask": 0,
         "golden": "supportdump", "exit": 0},
        # A download cut halfway leaves the earlier file as it was, and no
        # part of the new one beside it.
        {"name": "configbackup cut halfway keeps the existing -l file",
         "setup": [domain_files, cut_download("save_zv_config.cgi")],
         "prepare": [start_file("domain.dat", b"last week's backup\n")],
         "args": configbackup(DOMAIN_ADMIN + ["-l", "domain.dat"]),
         "checks": [start_files({"domain.dat": b"last week's backup\n"}),
                    download_cut("save_zv_config.cgi")],
         "golden": "configbackup-cut", "exit": 145},
        {"name": "supportdump cut halfway keeps a file under the offered name",
         "setup": [domain_files, cut_download("dump_zv_info.cgi")],
         "prepare": [start_file("zvSupport-simdomain-20261212.tgz", b"yesterday's dump\n")],
         "args": supportdump(DOMAIN_ADMIN),
         "checks": [start_files({"zvSupport-simdomain-20261212.tgz": b"yesterday's dump\n"}),
                    download_cut("dump_zv_info.cgi")],
         "golden": "supportdump-cut", "exit": 145},
        {"name": "configbackup into a directory that cannot be written",
         "setup": [],
         "args": configbackup(DOMAIN_ADMIN + ["-l", "/proc/domain.dat"]),
         "checks": [ONLY_LOG, no_form_posted],
         "golden": "configbackup-not-writable", "exit": 24},
        {"name": "supportdump outside FIPS mode drops the password",
         "setup": [domain_files],
         "args": supportdump(DOMAIN_ADMIN + ["-l", "dump.tgz", "-cp", BACKUP_PASSWORD]),
         "checks": [start_files({"dump.tgz": DUMP_BYTES}),
                    form_parts("dump_zv_info.cgi", ["zvSessionKey"]),
                    secret_kept(BACKUP_PASSWORD)],
         "golden": "supportdump", "exit": 0},
        {"name": "configbackup in FIPS mode without a password",
         "setup": [fips_domain],
         "args": configbackup(DOMAIN_ADMIN),
         "checks": [ONLY_LOG, no_form_posted],
         "golden": "configbackup-fips-no-password", "exit": 237},
        {"name": "supportdump in FIPS mode with a password that is too short",
         "setup": [fips_domain],
         "args": supportdump(DOMAIN_ADMIN + ["-cp", "Short-7"]),
         "checks": [ONLY_LOG, no_form_posted, secret_kept("Short-7")],
         "golden": "supportdump-fips-short-password", "exit": 238},
        {"name": "configbackup in FIPS mode with a password",
         "setup": [fips_domain, domain_files],
         "args": configbackup(DOMAIN_ADMIN + ["-l", "fips.dat", "-cp", BACKUP_PASSWORD]),
         "checks": [start_files({"fips.dat": BACKUP_BYTES}),
                    form_parts("save_zv_config.cgi",
                               ["zvSessionKey", "fileType", "stylesheetUrl", "cryptKeyBackup"]),
                    secret_kept(BACKUP_PASSWORD)],
         "golden": "configbackup", "exit": 0},
        {"name": "supportdump in FIPS mode under the offered name",
         "setup": [fips_domain, domain_files],
         "args": supportdump(DOMAIN_ADMIN + ["-cp", BACKUP_PASSWORD]),
         "checks": [start_files({"zvSupport-simdomain-20261212.tgz": DUMP_BYTES}),
                    private_files("zvSupport-simdomain-20261212.tgz"),
                    form_parts("dump_zv_info.cgi", ["zvSessionKey", "cryptKeyDebugDump"]),
                    secret_kept(BACKUP_PASSWORD)],
         "umask": 0,
         "golden": "supportdump", "exit": 0},
    ],
    "rackmanager": [
        # The connect step comes first, and it ends the run for a rack
        # outside domain control, as it does for every enclosure action.
        {"name": "collect of a rack outside domain control",
         "setup": [rack_manager, plant_bayward()],
         "args": collect("127.0.10.2"),
         "checks": [ONLY_LOG],
         "golden": "collect-rack-outside-domain", "exit": 227},
        {"name": "configbackup of a rack manager", "setup": [rack_manager],
         "args": configbackup(["-l", "rack.dat"]),
         "checks": [ONLY_LOG, no_form_posted],
         "golden": "configbackup-rack", "exit": 42},
    ],
    # A rack manager in a domain answers for the domain manager at its own
    # address; collect reads its show-all output and not the domain's.
    "rackmanager-domain": [
        {"name": "collect of a rack manager in a domain",
         "setup": [rack_manager, plant_bayward_reply(RACK_REPLY)],
         "args": collect("127.0.10.2", DOMAIN_ADMIN),
         "checks": [start_files({"rmShowAll.txt": crlf(RACK_REPLY)})],
         "golden": "collect-rack", "exit": 0},
    ],
    "report-standalone": [
        {"name": "packageinfo of a signed package", "args": packageinfo(package("newer", NEWER)),
         "checks": [ONLY_LOG], "golden": "packageinfo-signed", "exit": 0},
        {"name": "packageinfo of a package whose signature fails",
         "args": packageinfo(package("tampered", NEWER, tamper="signature")),
         "checks": [ONLY_LOG], "golden": "packageinfo-invalid", "exit": 0},
        {"name": "packageinfo of an unsigned package", "setup": [BUILD_UNSIGNED],
         "args": packageinfo(UNSIGNED_PATH),
         "checks": [ONLY_LOG], "golden": "packageinfo-invalid", "exit": 0},
        {"name": "packageinfo of an unsigned package from before signed packages",
         "setup": [BUILD_LEGACY], "args": packageinfo(LEGACY_PATH),
         "checks": [ONLY_LOG], "golden": "packageinfo-legacy", "exit": 0},
        {"name": "packageinfo of a package that does not exist",
         "args": packageinfo("/nonexistent/zvfw.bin"),
         "checks": [ONLY_LOG], "golden": "packageinfo-missing", "exit": 22},
        {"name": "packageinfo of a directory", "args": packageinfo("/proc/self"),
         "checks": [ONLY_LOG], "golden": "packageinfo-directory", "exit": 22},
        {"name": "packageinfo of a file that is no package", "setup": [not_a_package],
         "args": packageinfo(os.path.join(PACKAGES, "garbage.bin")),
         "checks": [ONLY_LOG], "golden": "packageinfo-not-a-package", "exit": 212},
        {"name": "packageinfo of a package over http",
         "setup": [served(package("newer", NEWER), "newer-http.bin")],
         "args": packageinfo("http://127.0.30.1:8080/newer-http.bin"),
         "checks": [ONLY_LOG], "golden": "packageinfo-signed", "exit": 0},
        {"name": "packageinfo of a package over https",
         "setup": [served(package("newer", NEWER), "newer-https.bin")],
         "args": packageinfo("https://127.0.30.1:8443/newer-https.bin"),
         "checks": [ONLY_LOG], "golden": "packageinfo-signed", "exit": 0},
        {"name": "packageinfo of a package over ftp",
         "setup": [served(package("tampered", NEWER, tamper="signature"), "tampered.bin")],
         "args": packageinfo("ftp://pkguser:pkg-pass@127.0.30.4/tampered.bin"),
         "checks": [ONLY_LOG, secret_kept("pkg-pass")],
         "golden": "packageinfo-invalid", "exit": 0},
        {"name": "packageinfo of a URL the server does not have",
         "setup": [start_download_peers],
         "args": packageinfo("http://127.0.30.1:8080/missing.bin"),
         "checks": [ONLY_LOG], "golden": "packageinfo-not-found", "exit": 154},
        {"name": "packageinfo of a download cut short",
         "setup": [served(package("newer", NEWER), "cut.bin")],
         "args": packageinfo("http://127.0.30.1:8080/truncated/cut.bin"),
         "checks": [ONLY_LOG], "golden": "packageinfo-cut", "exit": 92},
        {"name": "packageinfo of a URL with its scheme in capitals",
         "args": packageinfo("HTTP://127.0.30.1:8080/newer-http.bin"),
         "checks": [ONLY_LOG], "golden": "packageinfo-url-not-valid", "exit": 19},
    ],
}


# --- Start-up roads of a domain: its health, the rollback copy, the
# subordinate enclosure ---------------------------------------------------------

ROLLBACK_FAILED = ("Failed to get the Version and Enc serial number from backedup zvmConfig "
                   "file from Primary Module")


def run_log(start):
    """The front-end log of the run in `start`, with the library log joined."""
    names = [n for n in os.listdir(start) if n.startswith("tavu-") and n.endswith(".log")]
    if len(names) != 1:
        return None
    with open(os.path.join(start, names[0]), errors="replace") as log:
        return log.read()


def log_has(text, present=True):
    def check(start, run, before, failures, name):
        log = run_log(start)
        if log is None:
            failures.append("%s: no single front-end log in the start directory" % name)
        elif (text in log) != present:
            failures.append("%s: the log %s \"%s\"" %
                            (name, "lacks" if present else "holds", text))
    return check


def module_logged_in(address):
    """The program logged in to the module, so its archives were looked at."""
    def check(start, run, before, failures, name):
        logins = [e for e in journal() if e["seq"] > before and e["service"] == "ssh" and
                  e.get("event") == "login" and e.get("address") == address and
                  e.get("outcome") == "ok"]
        if not logins:
            failures.append("%s: no login to the module at %s" % (name, address))
    return check


def deny_listing(address):
    """The module's SFTP server refuses to read directories: the archives
    directory opens, but its listing fails."""
    return lambda: control({"command": "moduleFault", "kind": "sftpDeny", "requests": "readdir",
                            "address": address, "count": 50})


def clear_module_faults(start, run, before, failures, name):
    control({"command": "clearModuleFaults"})


STARTUP_CASES = {
    "enclosure8-domain": [
        {"name": "healthcheck of a domain whose modules keep no rollback copy",
         "args": ["-a", "healthcheck", "-i", "127.0.10.2"] + ADMIN + DOMAIN_ADMIN,
         "checks": [log_has(ROLLBACK_FAILED, present=False), module_logged_in("127.0.10.11")],
         "golden": "healthcheck-domain", "exit": 0},
        {"name": "healthcheck while the listing of the primary's archives fails",
         "setup": [deny_listing("127.0.10.11")],
         "args": ["-a", "healthcheck", "-i", "127.0.10.2"] + ADMIN + DOMAIN_ADMIN,
         "checks": [log_has(ROLLBACK_FAILED), clear_module_faults],
         "golden": "healthcheck-listing-failed", "exit": 1},
    ],
    "domain2-enclosures": [
        {"name": "healthcheck of a domain of two enclosures",
         "args": ["-a", "healthcheck", "-i", "127.0.10.2"] + ADMIN + DOMAIN_ADMIN,
         "golden": "healthcheck-two-enclosures", "exit": 0},
        {"name": "the Bayward of the domain's subordinate enclosure given",
         "args": ["-a", "healthcheck", "-i", "127.0.20.2"] + ADMIN + DOMAIN_ADMIN,
         "checks": [log_has("Primary BW is not in this enclosure.")],
         "golden": "subordinate-enclosure", "exit": 84},
    ],
}


# A package whose signature blocks do not verify is refused by the update
# before anything of it is unpacked.
PACKAGE_CASES = {
    "update-standalone": [
        {"name": "update of a package whose signature fails",
         "args": update("127.0.10.2", package("tampered", NEWER, tamper="signature")),
         "checks": [ONLY_LOG, log_has("Firmware Signature not valid. Will not continue."),
                    log_has("Extracting package", present=False)],
         "unchanged": True, "golden": "update-signature-failed", "exit": 157},
    ],
}


# --- The check for an unfinished earlier update: only a module that holds a
# marker is named so, since the operator resets what is named (and with it
# the network of every blade behind the module) ----------------------------

ENET_ADDRESSES = ("127.0.10.11", "127.0.10.12")
MARKER_WORDS = ("checkpoint", "updated", "updating", "staged", "staging", "slave")


def marker_path(address, word):
    return os.path.join(os.environ["TAVU_SIM_FARM"], address, "root", "tmp", "fwupdate-" + word)


def update_marker(address, word):
    """The module holds the marker of an update that did not finish."""
    return lambda: open(marker_path(address, word), "w").close()


def remove_markers(start, run, before, failures, name):
    """The markers go with the case, as a reset of their module takes them."""
    for address in ENET_ADDRESSES:
        for word in MARKER_WORDS:
            if os.path.exists(marker_path(address, word)):
                os.remove(marker_path(address, word))


def refuse_logins(address):
    """Once the run has read the modules (its second step shows), the
    module refuses every login: it was reached at the start, and is not
    when its markers are looked for."""
    def watch(pid, failures, name):
        control({"command": "moduleFault", "kind": "refuseLogin", "address": address,
                 "count": 1000})
    return watch


def logins_then_refused(address):
    """The fault acted: the run logged in to the module at the start, and
    its last login there, the look for markers, was refused."""
    def check(start, run, before, failures, name):
        outcomes = [e.get("outcome") for e in journal()
                    if e["seq"] > before and e["service"] == "ssh" and
                    e.get("event") == "login" and e.get("address") == address]
        if len(outcomes) < 2 or outcomes[0] != "ok" or outcomes[-1] != "refused":
            failures.append("%s: the logins to %s ended %s, not taken first and refused last" %
                            (name, address, outcomes))
    return check


PREVIOUS_UPDATE_CASES = {
    "previous-update": [
        {"name": "report names only the module that holds a marker",
         "setup": [update_marker("127.0.10.11", "updated")],
         "args": report("127.0.10.2", package("newer", NEWER)),
         "checks": [remove_markers],
         "unchanged": True, "golden": "report-previous-update", "exit": 0},
        {"name": "update names only the module that holds a marker",
         "setup": [update_marker("127.0.10.11", "staging")],
         "args": update("127.0.10.2", package("newer", NEWER), ["-f", "health", "-q"]),
         "checks": [remove_markers],
         "unchanged": True, "golden": "update-previous-update", "exit": 210},
        {"name": "report names a module it could not look at as not reached",
         "setup": [update_marker("127.0.10.11", "updated")],
         "args": report("127.0.10.2", package("newer", NEWER)),
         "watch_after": b"Gathering module and package information",
         "watch": refuse_logins("127.0.10.12"),
         "checks": [logins_then_refused("127.0.10.12"), clear_module_faults, remove_markers],
         "unchanged": True, "golden": "report-previous-update-unreachable", "exit": 0},
    ],
}


def main():
    tavu, golden_dir, scenario = sys.argv[1:4]
    # The start-up cases first: some action cases leave a module changed
    # (the domain manager on old firmware) and run last.
    for added in (STARTUP_CASES, ACTION_CASES, PACKAGE_CASES, PREVIOUS_UPDATE_CASES):
        for lab, cases in added.items():
            CASES.setdefault(lab, []).extend(cases)
    failures = []
    try:
        for case in CASES[scenario]:
            run_case(tavu, golden_dir, case, failures)
    finally:
        stop_download_peers()
        shutil.rmtree(PACKAGES, ignore_errors=True)
    for failure in failures:
        print("FAIL " + failure)
    print("%d cases, %d failures" % (len(CASES[scenario]), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
