#!/usr/bin/python3
"""Runs the real tavu binary against the lab's simulated enclosure for each
case of one scenario: compares what the console showed, line by line, with a
golden file, checks the exit code, and checks in the simulator that every
Bayward login was followed by its logout and that the temporary Bayward user
is gone, whatever the action's outcome.

Usage: actions_lab.py TAVU GOLDEN_DIR SCENARIO (inside a lab: tests/sim/lab)
"""
import io
import json
import os
import shutil
import socket
import subprocess
import sys
import tarfile
import tempfile

TEMPORARY_USER_MARK = "CREATED BY KESTRUM"
ADMIN = ["-u", "Administrator", "-p", "bw-admin-pass"]
DOMAIN_ADMIN = ["-zvu", "zvadmin", "-zvp", "zv-admin-pass"]
BLANK = "\r" + " " * 77 + "\r"

def control(request):
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as sock:
        sock.settimeout(30)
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
        raise RuntimeError("control %s: %s" % (request, reply.get("error")))
    return reply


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


def journal_lines():
    lines = []
    with open(os.environ["TAVU_SIM_JOURNAL"]) as journal:
        for line in journal:
            if line.strip():
                lines.append(json.loads(line))
    return sorted(lines, key=lambda entry: entry["seq"])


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
    """Every Bayward login of this run has its logout; no temporary user is
    left on any Bayward."""
    entries = [e for e in journal_lines() if e["seq"] > before and e["service"] == "bayward"]
    logins = sum(1 for e in entries if e["operation"] == "userLogIn" and e["outcome"] == "ok")
    logouts = sum(1 for e in entries if e["operation"] == "userLogOut" and e["outcome"] == "ok")
    if logins != logouts:
        failures.append("%s: %d Bayward logins but %d logouts" % (name, logins, logouts))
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
    journal = journal_lines()
    before = journal[-1]["seq"] if journal else 0
    modules_before = modules_state() if case.get("unchanged") else None
    with tempfile.TemporaryDirectory() as start:
        try:
            # Bytes: a text stream would turn the line blanking's "\r" into
            # line ends.
            run = subprocess.run([tavu] + case["args"], input=case.get("input", "").encode(),
                                 capture_output=True, cwd=start, timeout=150)
        except subprocess.TimeoutExpired:
            failures.append("%s: no answer within 150 seconds" % name)
            return
        for check in case.get("after", []):
            check(start, before, failures, name)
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
OLDER_ENET = ["ZV-ENET:3.60:zvenet.img:TVX-E100-01", "ZV-FC:1.04:zvfc.img:TVX-F200-01"]


def rack_manager():
    """The rack's manager names itself as one, as a real one does."""
    set_state("/enclosures/0/interfaceName", "Helmsor Rack Manager SOAP Interface")


def fail_bayward(operation):
    return lambda: control({"command": "fault", "service": "bayward", "operation": operation,
                            "code": "SOAP-ENV:Receiver", "reason": "busy", "count": 1})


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
        {"name": "update with the input ended at the confirmation",
         "args": update("127.0.10.2", package("newer", NEWER), ["-f", "health"]),
         "unchanged": True, "golden": "update-end-of-input", "exit": 0},
        {"name": "quiet update without the update engine",
         "args": update("127.0.10.2", package("newer", NEWER), ["-f", "health", "-q"]),
         "unchanged": True, "golden": "update-engine-missing", "exit": 28},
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
        {"name": "wrong Bayward password",
         "args": ["-a", "version", "-i", "127.0.10.2", "-u", "Administrator", "-p", "wrong-pass"],
         "golden": "bw-login-failed", "exit": 68},
        {"name": "standby Bayward given",
         "args": ["-a", "healthcheck", "-i", "127.0.10.3"] + ADMIN,
         "golden": "bw-not-primary", "exit": 75},
        {"name": "Bayward below the minimum version", "setup": [bayward_version("1.10")],
         "args": ["-a", "version", "-i", "127.0.10.2"] + ADMIN,
         "golden": "bw-version-not-supported", "exit": 71},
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


# --- Start-up roads of a domain: its health, the rollback copy, the
# subordinate enclosure ---------------------------------------------------------

ROLLBACK_FAILED = ("Failed to get the Version and Enc serial number from backedup zvmConfig "
                   "file from Primary Module")


def domain_archive():
    """The domain's configuration archive on its primary module, as every
    domain keeps one: generation numbers that match the modules' own, and one
    record per enclosure of the domain. The shipped scenarios leave it out."""
    state = control({"command": "state"})["state"]
    domain = state["domain"]
    primary = domain["primary"]
    address = [m["address"] for m in state["enclosures"][primary["enclosure"]]["modules"]
               if m["bay"] == primary["bay"]][0]
    records = {"ZvDomain/Physical/config.dat": "EnetModuleGenNumber=1\nEnetModuleRandNumber=1\n"}
    for e in range(len(domain["enclosures"])):
        records["ZvDomain/Physical/Enclosure%d/config.dat" % e] = "GUID=enc-guid-%d\n" % e
    path = os.path.join(os.environ["TAVU_SIM_FARM"], address, "root", "images", "archives",
                        "zvmConfig.tgz")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with tarfile.open(path, "w:gz", format=tarfile.GNU_FORMAT) as archive:
        for name, text in sorted(records.items()):
            member = tarfile.TarInfo("./" + name)
            member.size = len(text)
            member.mode = 0o644
            archive.addfile(member, io.BytesIO(text.encode()))


def run_log(start):
    """The front-end log of the run in `start`, with the library log joined."""
    names = [n for n in os.listdir(start) if n.startswith("tavu-") and n.endswith(".log")]
    if len(names) != 1:
        return None
    with open(os.path.join(start, names[0]), errors="replace") as log:
        return log.read()


def log_has(text, present=True):
    def check(start, before, failures, name):
        log = run_log(start)
        if log is None:
            failures.append("%s: no single front-end log in the start directory" % name)
        elif (text in log) != present:
            failures.append("%s: the log %s \"%s\"" %
                            (name, "lacks" if present else "holds", text))
    return check


def module_logged_in(address):
    """The program logged in to the module, so its archives were looked at."""
    def check(start, before, failures, name):
        logins = [e for e in journal_lines() if e["seq"] > before and e["service"] == "ssh" and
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


def clear_module_faults(start, before, failures, name):
    control({"command": "clearModuleFaults"})


STARTUP_CASES = {
    "enclosure8-domain": [
        {"name": "healthcheck of a domain whose modules keep no rollback copy",
         "setup": [domain_archive],
         "args": ["-a", "healthcheck", "-i", "127.0.10.2"] + ADMIN + DOMAIN_ADMIN,
         "after": [log_has(ROLLBACK_FAILED, present=False), module_logged_in("127.0.10.11")],
         "golden": "healthcheck-domain", "exit": 0},
        {"name": "healthcheck while the listing of the primary's archives fails",
         "setup": [deny_listing("127.0.10.11")],
         "args": ["-a", "healthcheck", "-i", "127.0.10.2"] + ADMIN + DOMAIN_ADMIN,
         "after": [log_has(ROLLBACK_FAILED), clear_module_faults],
         "golden": "healthcheck-listing-failed", "exit": 1},
    ],
    "domain2-enclosures": [
        {"name": "healthcheck of a domain of two enclosures",
         "setup": [domain_archive],
         "args": ["-a", "healthcheck", "-i", "127.0.10.2"] + ADMIN + DOMAIN_ADMIN,
         "golden": "healthcheck-two-enclosures", "exit": 0},
        {"name": "the Bayward of the domain's subordinate enclosure given",
         "args": ["-a", "healthcheck", "-i", "127.0.20.2"] + ADMIN + DOMAIN_ADMIN,
         "after": [log_has("Primary BW is not in this enclosure.")],
         "golden": "subordinate-enclosure", "exit": 84},
    ],
}


def main():
    tavu, golden_dir, scenario = sys.argv[1:4]
    for lab, cases in STARTUP_CASES.items():
        CASES.setdefault(lab, []).extend(cases)
    failures = []
    try:
        for case in CASES[scenario]:
            run_case(tavu, golden_dir, case, failures)
    finally:
        shutil.rmtree(PACKAGES, ignore_errors=True)
    for failure in failures:
        print("FAIL " + failure)
    print("%d cases, %d failures" % (len(CASES[scenario]), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
