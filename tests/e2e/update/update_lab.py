#!/usr/bin/python3
"""Runs the real tavu binary's update action against the lab's simulated
enclosures, one case per lab (the case names its scenario in CMake), and
checks what an operator and the enclosure would see:

- the console, line by line, against a golden file written from the
  program's specified texts. The status poll's progress lines depend on how
  fast the run goes, so they are masked: every line the poll showed between
  "Starting firmware update process" and "Firmware update completed" must be
  one of the three phase lines ("Transferring firmware images to modules
  [Step 1 of 3]", "Updating firmware [Step 2 of 3 : P% complete]",
  "Activating firmware [Step 3 of 3 : P% complete]", P from 0 to 100), their
  steps never going back, and the run of them stands in the golden file as
  the one line "<progress lines>" (none shown counts too);
- the exit code;
- the simulator's journal: the modules restarted, in the order the case's
  activation order gives, and the domain manager's failover where the order
  makes one;
- the simulator's final state: each module's firmware;
- after every run (`check_invariants`, which other scripts call too): no
  "lockfile.txt" and no work directory left, the update lock and the Bayward
  locks released (their files gone from the lab's /run/lock), no temporary Bayward
  user left, every Bayward login followed by its logout, no password in the
  program's log or in the journal, the configuration archive of the
  domain's primary and backup module as it was (or restored from a kept
  rollback copy), every kept rollback copy the one from before or a whole
  copy of the active archive and none that vanished without such a
  replacement, every module of the updated table running the version the
  table shows, which is the package's for its type (its descriptor's), with
  no image staged, and no image left staged on a module that the console
  reports as not updated.

Usage: update_lab.py TAVU CASE (inside a lab: tests/sim/lab), with TEST_KEYS
naming the signing key pair that TAVU trusts.
"""
import bz2
import gzip
import io
import json
import os
import random
import re
import shutil
import subprocess
import sys
import tarfile
import tempfile
import threading
import time
import xml.etree.ElementTree
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "sim"))
# The simulator's client, beside the simulator (tests/sim).
from simclient import JournalTail, control, journal, journal_bytes  # noqa: E402,F401

GOLDEN_DIR = os.path.join(HERE, "golden")
TOOLS = os.path.join(HERE, "..", "..", "tools")
TEMPORARY_USER_MARK = "CREATED BY KESTRUM"
BW_PASSWORD = "bw-admin-pass"
ZV_PASSWORD = "zv-admin-pass"
ADMIN = ["-u", "Administrator", "-p", BW_PASSWORD]
DOMAIN_ADMIN = ["-zvu", "zvadmin", "-zvp", ZV_PASSWORD]
# The password of the configuration backup and support dump (-cp).
BACKUP_PASSWORD = "cp-backup-pass"
BAYWARD = "127.0.10.2"
BLANK = "\r" + " " * 77 + "\r"
PROGRESS_MARK = "<progress lines>"
PROGRESS = re.compile(r"^(?:Transferring firmware images to modules \[Step (?P<transfer>1) of 3\]|"
                      r"Updating firmware \[Step (?P<update>2) of 3 : (?P<updated>\d+)% complete\]|"
                      r"Activating firmware \[Step (?P<activate>3) of 3 : (?P<activated>\d+)% "
                      r"complete\])$")


def state():
    return control({"command": "state"})["state"]


def set_state(pointer, value):
    control({"command": "set", "pointer": pointer, "value": value})


# Waiting for a moment of a run: the journal read as it grows.

MOMENT_POLL_SECONDS = 0.05


def wait_until(check, process=None, limit=None):
    """What `check()` answers once it answers something true, polled; None
    when `process` (a subprocess.Popen) ended or `limit` seconds passed
    before that. One of the two must be given: nothing waits for ever."""
    if process is None and limit is None:
        raise ValueError("a wait needs a process or a limit to give up with")
    deadline = None if limit is None else time.monotonic() + limit
    while True:
        found = check()
        if found:
            return found
        if process is not None and process.poll() is not None:
            return None
        if deadline is not None and time.monotonic() >= deadline:
            return None
        time.sleep(MOMENT_POLL_SECONDS)


def await_journal(predicate, since, process=None, limit=None):
    """The first journal entry after the sequence number `since` that
    `predicate` accepts, or None when `process` ended or `limit` seconds
    passed before it came (see `wait_until`). Each entry is offered to the
    predicate once, so a predicate may count ("the N-th login")."""
    tail = JournalTail()

    def first_match():
        for entry in tail.new_entries():
            if entry["seq"] > since and predicate(entry):
                return entry
        return None
    return wait_until(first_match, process, limit)


def restart_asked(address):
    """A journal predicate: the restart of the module at `address` asked
    for."""
    return lambda entry: (entry.get("address") == address and
                          "restart_system" in entry.get("command", ""))


def module(scenario, enclosure, bay):
    for each in scenario["enclosures"][enclosure]["modules"]:
        if each["bay"] == bay:
            return each
    raise KeyError("no module in bay %d of enclosure %d" % (bay, enclosure))


def address(enclosure, bay):
    return module(state(), enclosure, bay)["address"]


# A module away for a moment (a fault's "awayMs"), in the module's own time,
# which the lab scales like the program's pauses: at the labs' hundredfold
# time 0.15 s. Two bounds hold it there. It ends well inside the shortest
# wait the program gives a module to come back in the rows that use it (the
# configuration archive's 100 s, one second of real time: 30 s of module time
# once left too little of it to a loaded machine). And the program's next
# steps after the fault struck, which take real time that no scale shortens,
# still find the module away (a set of the pair back to automatic roles
# that does not reach it).
AWAY_MOMENT_MS = 15000

# A module away "for a moment" counted in the program's steps instead
# (a fault's "awayConnections"): it refuses the program's next two
# connections to it and takes the third, however late or early any timer of
# the machine runs. Two, so that the try that follows the one the fault
# cut finds it away too, and well inside the ten tries in which the program
# reaches a module that went away in the middle of the archive's moves.
AWAY_CONNECTIONS = 2


# Changes a case makes to its scenario before the run.

def keep_bays(*bays, enclosure=0):
    """Empties every other bay of the enclosure (a smaller domain updates
    sooner; its primary and backup stay)."""
    def step():
        modules = state()["enclosures"][enclosure]["modules"]
        set_state("/enclosures/%d/modules" % enclosure, [m for m in modules if m["bay"] in bays])
    return step


def fibre_channel_copy_firmware(revisions):
    """The Fibre Channel modules of the first enclosure run firmware that
    takes its image by a copy (SFTP from ZV-FC 2.0, SCP from ZV-FC2 1.1).
    The road by which older modules fetch an image staged on an Ethernet
    module of the domain has labs of its own (staging_road_lab.py)."""
    def step():
        for bay, revision in revisions.items():
            text = revision.encode().hex().upper()
            set_state("/enclosures/0/modules/%d/vendorBlocks/27" % index_of(0, bay),
                      text + "00" * (16 - len(revision)))
    return step


def fibre_channel_boots(version, *bays):
    """The Fibre Channel modules of the first enclosure come back from their
    reset on the package's image: its revision, and its build."""
    def step():
        for bay in bays:
            control({"command": "ferlo", "enclosure": 0, "bay": bay, "newRevision": version,
                     "newBuild": "B" + version})
    return step


def backup_bay_emptied():
    """The domain's backup module taken out of its bay (bay 2): the domain
    runs on its primary alone."""
    domain = state()["domain"]
    domain.pop("backup", None)
    set_state("/domain", domain)
    modules = state()["enclosures"][0]["modules"]
    set_state("/enclosures/0/modules", [m for m in modules if m["bay"] != 2])


def backup_powered_off():
    set_state("/enclosures/0/modules/%d/power" % index_of(0, 2), "POWER_OFF")


def nothing_sent(before, start, failures):
    """The run changed nothing: no file written, copied or removed on a
    module (a file opened and closed unread and unwritten is journalled as a
    write of 0 bytes), no module property set, no module told to apply or
    restart, no backup or dump taken."""
    for entry in journal():
        if entry["seq"] <= before["seq"]:
            continue
        event = entry.get("event")
        command = entry.get("command", "")
        changed_file = event == "scp" or (event == "sftp" and entry.get("operation") != "read" and
                                          (entry.get("operation") != "write" or
                                           entry.get("bytes", 0) > 0))
        told = event == "command" and ("apply.update" in command or
                                       "restart_system" in command or "=" in command)
        posted = entry.get("operation") in ("save_zv_config.cgi", "dump_zv_info.cgi")
        if changed_file or told or posted:
            failures.append("sent before the refusal: %s" % json.dumps(entry))


def module_fault(bay, **fault):
    def step():
        control(dict({"command": "moduleFault", "address": address(0, bay)}, **fault))
    return step


def rack_manager():
    """The shipped rack manager names itself as one, as a real one does: the
    lab runs it as shipped, so that the program's probe takes the rack road
    (an interface named as a Bayward's would be refused as a Bayward of
    firmware 1.00)."""
    name = state()["enclosures"][0]["interfaceName"]
    if "Helmsor" not in name or "Bayward" in name:
        raise RuntimeError("the rack manager's interface is named %r" % name)


def kept_archive(version):
    """The domain pair keeps the archive of the domain as it was on
    `version`, as an earlier update from that version left it: the road back
    to it is open."""
    def step():
        serial = state()["enclosures"][0]["serialNumber"]
        farm = os.environ["TAVU_SIM_FARM"]
        for bay in (1, 2):
            root = os.path.join(farm, address(0, bay), "root", "images", "archives")
            os.makedirs(root, exist_ok=True)
            records = dict(state()["domain"]["configArchive"])
            records["ZvDomain/kept.dat"] = "kept for rollback from %s\n" % version
            with open(os.path.join(root, "zvmConfig-%s-%s.tgz" % (version, serial)), "wb") as kept:
                kept.write(whole_archive(records))
            set_state("/enclosures/0/modules/%d/cli/altFirmwareVersion" % index_of(0, bay), version)
    return step


def whole_archive(records):
    """A configuration archive as the modules keep one: a gzip-compressed GNU
    tar of the records (name to text), each under "./", in name order."""
    tar_bytes = io.BytesIO()
    with tarfile.open(fileobj=tar_bytes, mode="w", format=tarfile.GNU_FORMAT) as archive:
        for name in sorted(records):
            data = records[name].encode()
            member = tarfile.TarInfo("./" + name)
            member.size = len(data)
            member.mtime = 1767571200
            archive.addfile(member, io.BytesIO(data))
    return gzip.compress(tar_bytes.getvalue(), mtime=0)


def large_archive(seed, size):
    """The domain's active archive, on both modules of the pair, with a
    record of `size` random hex digits (seeded: the same archive every run),
    large enough for a cut in its copies' uploads."""
    records = dict(state()["domain"]["configArchive"])
    rng = random.Random(seed)
    records["ZvDomain/Logical/ServerProfiles/Profile_1/config.dat"] = "Blob=%s\n" % "".join(
        rng.choice("0123456789abcdef") for _ in range(size))
    data = whole_archive(records)
    for bay in (1, 2):
        with open(os.path.join(archives_directory(bay), "zvmConfig.tgz"), "wb") as planted:
            planted.write(data)


def index_of(enclosure, bay):
    for i, each in enumerate(state()["enclosures"][enclosure]["modules"]):
        if each["bay"] == bay:
            return i
    raise KeyError(bay)


# A Bayward that refuses logins: the second enclosure's, from the restart of
# its first module on. What the program may ask of it then: the re-logins
# of its session's bound (BwWrap.h, bwReloginBound), then the clean-up's
# logins as the operator (TavuCleanup.cpp).
SECOND_BAYWARD = "127.0.20.2"
RELOGIN_BOUND = 8
CLEANUP_LOGINS = 4


def second_enclosure_restarted(entry):
    """A journal predicate: a module of the second enclosure told to
    restart."""
    return (entry.get("service") == "ssh" and entry.get("event") == "command" and
            "restart_system" in entry.get("command", "") and
            entry.get("address", "").startswith("127.0.20."))


def second_bayward_refuses_logins(count, expire):
    """A player: once the second enclosure's first module restarts, its
    Bayward refuses the next `count` logins; with `expire` it also ends
    every session it holds, so that the run must log in again at once."""
    def play(process, since):
        if await_journal(second_enclosure_restarted, since, process) is None:
            return
        control({"command": "fault", "service": "bayward", "operation": "userLogIn",
                 "address": SECOND_BAYWARD, "reason": "Login refused", "count": count})
        if expire:
            control({"command": "expireSessions", "service": "bayward", "enclosure": 1})
    return play


def second_bayward_logins(before):
    """The logins the second enclosure's Bayward took after the run's
    snapshot, as (outcome, planned) in order."""
    return [(entry["outcome"], bool(entry.get("planned"))) for entry in journal()
            if entry["seq"] > before["seq"] and entry["service"] == "bayward" and
            entry.get("address") == SECOND_BAYWARD and entry.get("operation") == "userLogIn"]


def logins_refused_within_bound(before, start, failures):
    """The refusal acted, and the program stopped asking: no more refused
    logins than its session's bound and the clean-up's tries."""
    refused = [login for login in second_bayward_logins(before) if login == ("fault", True)]
    if not refused:
        failures.append("no login was refused by %s: the fault did not act" % SECOND_BAYWARD)
    elif len(refused) > RELOGIN_BOUND + CLEANUP_LOGINS:
        failures.append("%s refused %d logins, more than the %d re-logins and %d clean-up "
                        "logins the program may try" %
                        (SECOND_BAYWARD, len(refused), RELOGIN_BOUND, CLEANUP_LOGINS))


# The domain's checkpoint is read at most this often once the second
# Bayward refused (a round of the wait for the domain to be in sync reads it
# three times): that wait, which needs the modules' readings, ends at once
# instead of after its ninety minutes (some 270 reads).
CHECKPOINT_READS_AFTER_REFUSAL = 6


def domain_wait_ended(before, start, failures):
    """The checkpoint wait gave up with the Bayward, not after its budget."""
    entries = [entry for entry in journal() if entry["seq"] > before["seq"]]
    refused = [entry["seq"] for entry in entries
               if entry["service"] == "bayward" and entry.get("address") == SECOND_BAYWARD and
               entry.get("operation") == "userLogIn" and entry["outcome"] == "fault"]
    if not refused:
        return
    reads = [entry for entry in entries if entry["seq"] > refused[0] and
             "zvm_checkpoint_valid" in entry.get("command", "")]
    if len(reads) > CHECKPOINT_READS_AFTER_REFUSAL:
        failures.append("the domain's checkpoint was read %d times after %s refused its "
                        "logins" % (len(reads), SECOND_BAYWARD))


def refused_once_then_logged_in(before, start, failures):
    """The one refused login (the clean-up's) was tried again and taken."""
    logins = second_bayward_logins(before)
    if ("fault", True) not in logins:
        failures.append("no login was refused by %s: the fault did not act" % SECOND_BAYWARD)
    elif logins[logins.index(("fault", True)) + 1:][:1] != [("ok", False)]:
        failures.append("the refused login to %s was not tried again: %s" %
                        (SECOND_BAYWARD, logins))


def console_of_log(start):
    """The console's lines as the front-end log in `start` keeps them ("[time]
    line"), without the library's records ("[time] (thread)[file:line] :
    ...")."""
    lines = []
    for name in os.listdir(start):
        if not name.endswith(".log"):
            continue
        with open(os.path.join(start, name), errors="replace") as log:
            for line in log.read().split("\n"):
                record = re.match(r"^\[[^\]]*\] (.*)$", line)
                if record and not re.match(r"^\(\d+\)\[", record[1]):
                    lines.append(record[1])
    return lines


def told_at_the_end(*expected):
    """The console's last lines, after the log's location (the clean-up's,
    when the library ends), are `expected`."""
    def check(before, start, failures):
        lines = console_of_log(start)
        ends = [i for i, line in enumerate(lines)
                if line.startswith("TAVU log file is available at the following location:")]
        # The location line, then the path on a line of its own.
        tail = lines[ends[-1] + 2:] if ends else None
        if tail != list(expected):
            failures.append("the console ended with %s, not %s" % (tail, list(expected)))
    return check


# Packages: images of the given kinds and versions, signed with the key pair
# that the program under test trusts.

def build_package(directory, images, image_size=None, minimum_bw=None, build_id=None,
                  sizes=None, tree_size=None, random_images=False, keys=None, timeout=60):
    """The signed package "package.bin" in `directory`, its unsigned
    archive "package.tar" left beside it. `images` as make_package.py takes
    them ("TYPE:VERSION:LOCATION:PN"), each of `image_size` bytes (the
    tool's own size when None) unless `sizes` (file name to bytes) gives
    one of its own; `tree_size` bytes of firmware in the ZV-FC2 image tree;
    `random_images`: incompressible contents. Signed with the key pair in
    the directory `keys` (TEST_KEYS when None). `timeout`: seconds for
    each tool, None for none (large random images take minutes)."""
    plain = os.path.join(directory, "package.tar")
    signed = os.path.join(directory, "package.bin")
    command = ["/usr/bin/python3", os.path.join(TOOLS, "make_package.py"), plain]
    for image in images:
        command += ["--image", image]
    if image_size:
        command += ["--image-size", str(image_size)]
    for name, size in sorted((sizes or {}).items()):
        command += ["--size-of", "%s=%d" % (name, size)]
    if tree_size is not None:
        command += ["--tree-size", str(tree_size)]
    if random_images:
        command.append("--random-images")
    if minimum_bw:
        command += ["--minimum-bw", minimum_bw]
    if build_id:
        command += ["--build-id", build_id]
    subprocess.run(command, check=True, timeout=timeout)
    keys = keys or os.environ["TEST_KEYS"]
    subprocess.run(["/usr/bin/python3", os.path.join(TOOLS, "make_signed.py"), plain, signed,
                    "--cert", os.path.join(keys, "trusted.crt"),
                    "--key", os.path.join(keys, "trusted.key")], check=True, timeout=timeout)
    return signed


DOMAIN_IMAGES = ["ZV-G2ENET:4.50:zvg2enet.img:TVX-G700-01",
                 "ZV-ENETFCOE:4.50:zvenetfcoe.img:TVX-C500-01",
                 "ZV-FC:2.06:zvfc.img:TVX-F200-01", "ZV-FC2:1.15:zvfc2.img:TVX-F300-01",
                 "ZV-FC3:1.09:zvfc3.img:TVX-F400-01"]
ENET_IMAGES = DOMAIN_IMAGES[:2]
OLDER_IMAGES = ["ZV-G2ENET:4.40:zvg2enet.img:TVX-G700-01",
                "ZV-ENETFCOE:4.40:zvenetfcoe.img:TVX-C500-01"]
STANDALONE_IMAGES = ["ZV-ENET:3.80:zvenet.img:TVX-E100-01", "ZV-FC:1.04:zvfc.img:TVX-F200-01"]
RACK_IMAGES = ["ZV-RACK:4.50:zvrack.img:TVX-R600-01"]


def update(extra=()):
    return ["-a", "update", "-i", BAYWARD] + ADMIN + DOMAIN_ADMIN + list(extra)


def update_standalone(extra=()):
    return ["-a", "update", "-i", BAYWARD] + ADMIN + list(extra)


# The console.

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


def mask_progress(lines, failures):
    """The status poll's lines replaced by the one mark (see above)."""
    try:
        begin = lines.index("Starting firmware update process") + 1
    except ValueError:
        return lines
    end = begin
    last_step = 0
    while end < len(lines):
        match = PROGRESS.match(lines[end])
        if not match:
            break
        step = int(match["transfer"] or match["update"] or match["activate"])
        percent = [g for g in (match["updated"], match["activated"]) if g is not None]
        if step < last_step:
            failures.append("progress went back to step %d: %s" % (step, lines[end]))
        if percent and not 0 <= int(percent[0]) <= 100:
            failures.append("progress outside 0 to 100: %s" % lines[end])
        last_step = step
        end += 1
    return lines[:begin] + [PROGRESS_MARK] + lines[end:]


# What must hold after every run, whatever failed. Each check takes what it
# needs, so that another script (the fault matrix, a random campaign) can run
# them around a run of its own: take a `snapshot()` before the run, then
# `check_invariants()` after it.

ARCHIVES = "/images/archives"
ACTIVE_ARCHIVE = "zvmConfig.tgz"
KEPT_ARCHIVE = re.compile(r"^zvmConfig-.+\.tgz$")
# What an interrupted rollback restore leaves of the active archive, and the
# prefix under which an interrupted store leaves a kept copy of the name it
# replaces (the rest of the kept copy's name after "zvmConfig-").
ASIDE_ARCHIVE = "rollback_aside.tgz"
REPLACED_PREFIX = "rollback_replaced_"
# The archives a rollback holds aside for a module's restart into the
# restored configuration ("rollback_held_<version>_active.tgz", ...).
HELD_PREFIX = "rollback_held_"


def journal_mark():
    """The journal's last sequence number: what a run adds comes after it."""
    entries = journal()
    return entries[-1]["seq"] if entries else 0


def domain_pair():
    """Addresses of the domain's primary and backup module as the scenario
    names them now (none outside a domain, or for a member without one)."""
    scenario = state()
    domain = scenario.get("domain") or {}
    pair = []
    for role in ("primary", "backup"):
        ref = domain.get(role)
        if not ref:
            continue
        try:
            found = module(scenario, ref["enclosure"], ref["bay"])
        except (KeyError, IndexError):
            continue
        if found.get("address"):
            pair.append(found["address"])
    return pair


def archives_directory(bay):
    """The archive directory in the tree of the target enclosure's module."""
    return os.path.join(os.environ["TAVU_SIM_FARM"], address(0, bay), "root", "images",
                        "archives")


def fault_acted_on(bay, then):
    """A journal predicate: a planted fault acted on the bay's module."""
    return lambda entry: (entry.get("address") == address(0, bay) and
                          entry.get("event") == "fault" and entry.get("then") == then)


def back_after_refusals(bay, count):
    """A journal predicate: the bay's module, away for a count of
    connections, came back after refusing `count` of them."""
    return lambda entry: (entry.get("address") == address(0, bay) and
                          entry.get("event") == "back" and
                          entry.get("refusedConnections") == count)


def sftp_refused(bay, request):
    """A journal predicate: the bay's module refused an SFTP request."""
    return lambda entry: (entry.get("address") == address(0, bay) and
                          entry.get("event") == "sftp" and entry.get("operation") == "refused" and
                          entry.get("request") == request)


def version_works(tavu, start, failures):
    """The domain has its manager: "tavu -a version" ends with 0."""
    args = [tavu, "-a", "version", "-i", BAYWARD] + ADMIN + DOMAIN_ADMIN
    done = subprocess.run(args, cwd=start, capture_output=True, timeout=600)
    if done.returncode != 0:
        failures.append("tavu -a version ended with %d:\n%s" %
                        (done.returncode, done.stdout.decode("utf-8", "replace")[-2000:]))


def module_archives(address):
    """The domain configuration archives in the module's tree: the active
    one (None when there is none), the kept rollback copies by name, the
    active archive an interrupted restore left aside (None when none) and
    the kept copies an interrupted store left aside, by their kept name, and
    the archives held aside for a restart, by their own name."""
    directory = os.path.join(os.environ["TAVU_SIM_FARM"], address, "root", ARCHIVES.lstrip("/"))
    found = {"active": None, "kept": {}, "aside": None, "replaced": {}, "held": {}}
    try:
        names = os.listdir(directory)
    except FileNotFoundError:
        return found
    for name in names:
        path = os.path.join(directory, name)
        if not os.path.isfile(path):
            continue
        with open(path, "rb") as archive:
            content = archive.read()
        if name == ACTIVE_ARCHIVE:
            found["active"] = content
        elif KEPT_ARCHIVE.match(name):
            found["kept"][name] = content
        elif name == ASIDE_ARCHIVE:
            found["aside"] = content
        elif name.startswith(REPLACED_PREFIX):
            found["replaced"]["zvmConfig-" + name[len(REPLACED_PREFIX):]] = content
        elif name.startswith(HELD_PREFIX):
            found["held"][name] = content
    return found


def archive_records(content):
    """The records of a gzip-compressed tar archive by name ("./" taken
    off), or None when the bytes are not a whole archive."""
    try:
        with tarfile.open(fileobj=io.BytesIO(content), mode="r:gz") as archive:
            records = {}
            for member in archive.getmembers():
                if member.isfile():
                    name = member.name[2:] if member.name.startswith("./") else member.name
                    records[name] = archive.extractfile(member).read().decode("utf-8", "replace")
            return records
    except (tarfile.TarError, OSError, EOFError, zlib.error):
        return None


def staged_image(scenario, enclosure, bay):
    """The firmware that the module would boot at its next restart, beside
    the one it runs: an Ethernet module's applied image, a Fibre Channel
    module's image waiting for its reset. Empty when none."""
    found = module(scenario, enclosure, bay)
    if found["moduleType"].startswith("ZV-FC"):
        answer = control({"command": "ferlo", "enclosure": enclosure, "bay": bay})["module"]
        return "staged" if answer.get("update") == "staged" else ""
    return found.get("cli", {}).get("stagedVersion", "")


def snapshot():
    """What the checks after a run compare with: the journal's mark, the
    modules' firmware and the domain pair's archives before the run."""
    scenario = state()
    return {
        "seq": journal_mark(),
        "firmware": {(e, m["bay"]): m["firmwareVersion"]
                     for e, enclosure in enumerate(scenario["enclosures"])
                     for m in enclosure["modules"]},
        "archives": {address: module_archives(address) for address in domain_pair()},
    }


def earlier_kept(earlier):
    """The kept copies of a module before the run by name, those an
    interrupted store left aside among them (they are the kept copies)."""
    return dict(earlier["replaced"], **earlier["kept"])


def check_archives(before, failures, repaired=None):
    """The active configuration archive of the domain's primary and backup
    module is the one it had before the run, byte for byte (an archive that
    an interrupted restore left aside counts as the module's), or a rollback
    copy that the module kept before the run (the rollback road puts one
    back); a module without one before has none after, unless such a copy
    was restored. Every rollback copy that the run kept holds the archive as
    it was before the run: a later rollback would put it back. `repaired`:
    the records of the archive that a repair of the run may have put in
    place of the active one and of the copies the run kept (any whole
    archive with exactly those records). A rollback that went through (a
    module of the pair now active on a copy it kept before the run) leaves
    its partner without one when the run restarted that partner: the
    partner takes the configuration from the restored module. An active
    archive held aside whole for a restart, or left aside by a restore, is
    kept, not lost."""
    def repaired_archive(content):
        return (content is not None and repaired is not None and
                archive_records(content) == repaired)
    # The pair's archives as they were (a copy may go from the primary to
    # its partner).
    originals = [each["active"] if each["active"] is not None else each["aside"]
                 for each in before["archives"].values()]
    originals = [each for each in originals if each is not None]
    restored = {address for address, earlier in before["archives"].items()
                if module_archives(address)["active"] in earlier_kept(earlier).values()}
    restarted = restarted_addresses(before["seq"])
    for address, earlier in before["archives"].items():
        now = module_archives(address)
        kept_before = earlier_kept(earlier)
        for name, content in sorted(now["kept"].items()):
            if content == kept_before.get(name):
                continue
            if content not in originals and not repaired_archive(content):
                failures.append("the rollback copy %s that the run kept on %s is not the "
                                "archive as it was" % (name, address))
        was_active = earlier["active"] if earlier["active"] is not None else earlier["aside"]
        if (now["active"] == was_active or repaired_archive(now["active"]) or
                (now["active"] is not None and now["active"] in kept_before.values())):
            continue
        if now["active"] is None and address in restarted and restored - {address}:
            continue
        # Held aside whole for a restart that the run did not see end, or
        # left aside by a restore that could neither finish nor be undone:
        # kept, not lost (the console names it).
        if now["active"] is None and (was_active in now["held"].values() or
                                      (was_active is not None and now["aside"] == was_active)):
            continue
        if now["active"] is None:
            failures.append("the configuration archive of %s is gone" % address)
        elif archive_records(now["active"]) is None:
            failures.append("the configuration archive of %s is not a whole archive "
                            "(%d bytes)" % (address, len(now["active"])))
        else:
            failures.append("the configuration archive of %s changed and is no kept copy" %
                            address)


def check_kept_copies(before, failures, repaired=None):
    """No rollback copy that a module of the pair kept before the run
    vanished without a whole replacement: a copy on the same module that is
    the pair's active archive as it was before the run (or as a repair of
    the run made it), or the copy itself, byte for byte, now the active
    archive of a module of the pair (a rollback renames it into place and
    removes the partner's)."""
    originals = [each["active"] if each["active"] is not None else each["aside"]
                 for each in before["archives"].values()]
    originals = [each for each in originals if each is not None]
    now = {address: module_archives(address) for address in before["archives"]}
    actives = [each["active"] for each in now.values() if each["active"] is not None]

    def whole_replacement(copy):
        return copy in originals or (repaired is not None and archive_records(copy) == repaired)
    for address, earlier in before["archives"].items():
        for name, content in sorted(earlier_kept(earlier).items()):
            if name in now[address]["kept"] or content in actives:
                continue
            if not any(whole_replacement(copy) for copy in now[address]["kept"].values()):
                failures.append("the rollback copy %s of %s vanished without a whole "
                                "replacement" % (name, address))


def check_temporary_user(failures, left_on=()):
    """No temporary Bayward administrator left on any Bayward, but on the
    enclosures (serial numbers) `left_on`, whose Bayward refused the removal
    to the end: there it must be, as the console said."""
    for enclosure in state()["enclosures"]:
        ours = [user["name"] for user in enclosure["users"]
                if user.get("fullName") == TEMPORARY_USER_MARK]
        if enclosure["serialNumber"] in left_on:
            if not ours:
                failures.append("no temporary user left on %s, which refused its removal" %
                                enclosure["serialNumber"])
            continue
        for name in ours:
            failures.append("temporary user %s left on %s" % (name, enclosure["serialNumber"]))


def check_sessions(before, failures, left_on=()):
    """Every Bayward login after the journal's mark `before` has its logout
    (or its session expired); no temporary user is left on any Bayward (see
    check_temporary_user)."""
    entries = [e for e in journal() if e["seq"] > before and e["service"] == "bayward"]
    logins = sum(1 for e in entries
                 if e.get("operation") == "userLogIn" and e["outcome"] == "ok")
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
        failures.append("%d Bayward logins but %d sessions logged out or expired" %
                        (logins, len(closed)))
    check_temporary_user(failures, left_on)


def check_leftovers(start, failures):
    """No "lockfile.txt" and no work directory below the program's start
    directory; the Bayward's update lock and every Bayward lock released."""
    for root, directories, files in os.walk(start):
        if "lockfile.txt" in files:
            failures.append("lockfile.txt left in %s" % root)
        for directory in directories:
            if re.fullmatch(r"tavu-\d+", directory):
                failures.append("work directory %s left" % os.path.join(root, directory))
    lock = os.path.join("/run/lock", "tavu-update-" + BAYWARD)
    if os.path.exists(lock):
        failures.append("the update lock %s was not released" % lock)
    # Every Bayward the run worked on, the other enclosures' ones too.
    for name in os.listdir("/run/lock"):
        if name.startswith("tavu-bayward-"):
            failures.append("the Bayward lock %s was not released" % name)


def check_no_password(start, failures):
    """No password of the lab (the operators', the modules', the FTP
    accounts' of the credential files) in the program's logs or in the
    simulator's journal."""
    secrets = lab_secrets()
    logs = [os.path.join(start, name) for name in os.listdir(start) if name.endswith(".log")]
    if not logs:
        failures.append("no front-end log in the start directory")
    texts = []
    for path in logs:
        with open(path, errors="replace") as text:
            texts.append((os.path.basename(path), text.read()))
    texts.append(("the journal", journal_bytes().decode(errors="replace")))
    for name, content in texts:
        for secret in secrets:
            if secret in content:
                failures.append("password %r in %s" % (secret, name))


def lab_secrets():
    """Every password of the lab: the operators', the backup's, the
    modules', the FTP accounts' of the credential files."""
    secrets = {BW_PASSWORD, ZV_PASSWORD, BACKUP_PASSWORD}
    for enclosure in state()["enclosures"]:
        for each in enclosure["modules"]:
            if each.get("password"):
                secrets.add(each["password"])
            for planted in each.get("files", []):
                secrets.update(re.findall(r"password=(\S+)", planted.get("text", "")))
    return secrets


RESULT_HEADINGS = {"The following modules were updated successfully:": "updated",
                   "The following modules were not successful:": "failed",
                   "The following modules were not attempted:": "notAttempted"}
SELECTED_HEADING = "The following modules will be updated:"


def table_rows(lines, headings=RESULT_HEADINGS):
    """The rows of each table named in `headings` (heading -> kind) that the
    console's lines show: kind -> [(enclosure serial, bay, cell)] in the
    order shown, a bay shown twice listed twice. The cell is the first line
    of the row from its "New Version" column ("Status" in the tables of
    modules not updated): the version the module runs now, or the status."""
    tables = {kind: [] for kind in headings.values()}
    i = 0
    while i < len(lines):
        kind = headings.get(lines[i])
        i += 1
        if kind is None:
            continue
        while i < len(lines) and not lines[i].startswith("="):
            i += 1
        titles = []
        i += 1
        while i < len(lines) and not lines[i].startswith("="):
            titles.append(lines[i])
            i += 1
        i += 1
        title = "Status" if kind in ("failed", "notAttempted") else "New Version"
        column = titles[0].find(title) if titles else -1
        while i < len(lines) and lines[i] != "" and lines[i] not in headings:
            row = re.match(r"^(\S+)\s+(\d+)\s", lines[i])
            if row and column >= 0:
                tables[kind].append((row[1], int(row[2]), lines[i][column:].strip()))
            i += 1
    return tables


def result_tables(lines):
    """The result tables of the console's lines: for "updated", "failed" and
    "notAttempted", (enclosure serial, bay) -> the row's cell (table_rows)."""
    return {kind: {(serial, bay): cell for serial, bay, cell in rows}
            for kind, rows in table_rows(lines).items()}


def restarted_addresses(before):
    """Addresses of the modules whose restart was asked for after the mark."""
    return {entry.get("address") for entry in journal()
            if entry["seq"] > before and entry.get("event") == "command" and
            "restart_system" in entry.get("command", "")}


def package_versions(package):
    """The version of each module type's image as the descriptor of the
    signed package `package` names it (read from the unsigned archive that
    build_package leaves beside it)."""
    plain = os.path.join(os.path.dirname(package), "package.tar")
    with bz2.open(plain, "rb") as raw, tarfile.open(fileobj=raw, mode="r:") as archive:
        text = archive.extractfile("PackageDesc.xml").read()
    root = xml.etree.ElementTree.parse(io.BytesIO(text)).getroot()
    return {image.findtext("ImageType"): image.findtext("Version/VersionID")
            for image in root.iter("Image")}


def version_number(text):
    """A firmware version as the program compares one: its numbers at "."
    ("4.5" is 4.05, not 4.50); None when it is no version."""
    try:
        return tuple(int(part) for part in text.split("."))
    except (AttributeError, ValueError):
        return None


def check_reported(lines, before, failures, pending=(), versions=None):
    """The result tables tell the truth. A module in the updated table runs
    the version that the table shows, which is the package's for its type
    (`versions`, module type to version, when given), and has no image
    staged. A module that the console reports as
    not updated keeps no image staged that its next restart would boot,
    unless its restart was asked for in the run (it went down into the new
    firmware and the console reports that) or it is in `pending`, (enclosure,
    bay) pairs whose images the run leaves waiting by design (an activation
    stopped to keep the domain, or the manual order, whose modules the
    updated table shows with the firmware they still run)."""
    scenario = state()
    serials = {enclosure["serialNumber"]: e for e, enclosure in enumerate(scenario["enclosures"])}
    restarted = restarted_addresses(before["seq"])
    tables = result_tables(lines)
    for kind, rows in tables.items():
        for (serial, bay), cell in sorted(rows.items()):
            where = "%s:%d" % (serial, bay)
            if serial not in serials:
                failures.append("the console names %s, which is no enclosure of the lab" % where)
                continue
            enclosure = serials[serial]
            try:
                found = module(scenario, enclosure, bay)
            except KeyError:
                failures.append("the console names %s, which holds no module" % where)
                continue
            if kind == "updated":
                check_updated(scenario, (enclosure, bay), cell, versions, failures,
                              waiting=(enclosure, bay) in pending)
                continue
            if (enclosure, bay) in pending or found.get("address") in restarted:
                continue
            image = staged_image(scenario, enclosure, bay)
            if image:
                failures.append("the console reports %s as %r, but the image %s is staged on it" %
                                (where, cell, image))


def check_updated(scenario, place, cell, versions, failures, waiting=False):
    """A module that the console reports updated (its row's cell `cell`);
    `waiting` when the run leaves its activation to the operator (the manual
    order): it then runs what it ran and its new image must wait on it."""
    found = module(scenario, *place)
    where = "%s:%d" % (scenario["enclosures"][place[0]]["serialNumber"], place[1])
    running = found["firmwareVersion"]
    if cell.split()[:1] != [running]:
        failures.append("the console reports %s updated to %r, but it runs %s" %
                        (where, cell, running))
    if waiting:
        if not staged_image(scenario, *place):
            failures.append("%s waits for its activation, but no image is staged on it" % where)
        return
    wanted = (versions or {}).get(found["moduleType"])
    if versions is not None and (version_number(running) is None or
                                 version_number(running) != version_number(wanted)):
        failures.append("the console reports %s updated, but it runs %s, not the package's %s" %
                        (where, running, wanted))
    image = staged_image(scenario, *place)
    if image:
        failures.append("the console reports %s updated, but the image %s is staged on it" %
                        (where, image))


def check_invariants(start, before, lines, failures, pending=(), repaired=None, versions=None,
                     user_left_on=()):
    """Every check of this section, after one run of the program started in
    `start`, with `before` its snapshot and `lines` the console's lines;
    `versions` the package's (package_versions); `user_left_on` the
    enclosures whose Bayward refused the temporary user's removal."""
    check_sessions(before["seq"], failures, user_left_on)
    check_leftovers(start, failures)
    check_no_password(start, failures)
    check_archives(before, failures, repaired)
    check_kept_copies(before, failures, repaired)
    check_reported(lines, before, failures, pending, versions)


# The journal: which modules restarted, in which order.

def restarts(before):
    """Bay numbers of the first enclosure's modules, in the order their
    restart commands arrived, and where the domain manager's failover came
    among them (the mark "failover")."""
    bays = {}
    for e, enclosure in enumerate(state()["enclosures"]):
        for each in enclosure["modules"]:
            if each.get("address"):
                bays[each["address"]] = each["bay"] if e == 0 else "%d:%d" % (e, each["bay"])
    order = []
    for entry in journal():
        if entry["seq"] <= before or entry.get("service") != "ssh":
            continue
        if entry.get("event") != "command":
            continue
        command = entry.get("command", "")
        if "restart_system" in command:
            order.append(bays.get(entry.get("address"), entry.get("address")))
        elif "zvm_failover_force" in command:
            order.append("failover")
    return order


def in_order(order, expected):
    """`expected` lists bays and marks; a set stands for bays restarted
    together, in any order among themselves."""
    at = 0
    for item in expected:
        group = item if isinstance(item, set) else {item}
        if set(order[at:at + len(group)]) != group:
            return False
        at += len(group)
    return at == len(order)


def firmware(enclosure, bay):
    return module(state(), enclosure, bay)["firmwareVersion"]


def run_once(tavu, run, package, scratch, failures):
    """One run of the program: its console, exit code and what it leaves."""
    start = tempfile.mkdtemp(prefix="start-", dir=scratch)
    before = snapshot()
    limit = run.get("timeout", 2200)
    # Bytes: a text stream would turn the line blanking's "\r" into line
    # ends.
    process = subprocess.Popen([tavu] + run["args"] + ["-l", package], cwd=start,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    # Each player of the run waits for its moment from the snapshot on, and
    # gives up when the program ends.
    players = [threading.Thread(target=play, args=(process, before["seq"]))
               for play in run.get("during", [])]
    for player in players:
        player.start()
    try:
        stdout, stderr = process.communicate(timeout=limit)
    except subprocess.TimeoutExpired:
        process.kill()
        process.communicate()
        failures.append("no answer within %d seconds" % limit)
        return
    finally:
        for player in players:
            player.join()
    output = stdout.decode("utf-8", "replace")
    shown = mask_progress(action_lines(shown_lines(output)), failures)
    # A list names the consoles of a fault whose moment races the module's
    # answer (the module gone before or after its answer left): each is a
    # right outcome, and the console must be one of them.
    names = run["golden"] if isinstance(run["golden"], list) else [run["golden"]]
    goldens = []
    for name in names:
        with open(os.path.join(GOLDEN_DIR, name + ".txt")) as golden_file:
            golden = golden_file.read().split("\n")
        if golden and golden[-1] == "":
            golden.pop()
        goldens.append(golden)
    if shown not in goldens:
        failures.append("console differs from %s.txt\n--- shown\n%s\n--- golden\n%s" %
                        (" and ".join(names), "\n".join(shown), "\n".join(goldens[0])))
    if process.returncode != run["exit"]:
        failures.append("exit code %d, not %d; stderr:\n%s" %
                        (process.returncode, run["exit"], stderr.decode("utf-8", "replace")))
    check_invariants(start, before, shown, failures, run.get("pending", ()),
                     run.get("repaired"), package_versions(package), run.get("userLeftOn", ()))
    # That the run met the fault it was meant to meet.
    for fired in run.get("fired", ()):
        fired(before, start, failures)
    if failures:
        # The program's own account of what failed, for the reader.
        for name in os.listdir(start):
            if name.endswith(".log"):
                with open(os.path.join(start, name), errors="replace") as log:
                    lines = [line.rstrip("\n") for line in log
                             if re.search(r"fail|error|unable|not ", line, re.IGNORECASE)]
                failures.extend("log: " + line for line in lines[-80:])


def run_case(tavu, case):
    """The case's runs one after the other (most cases have one), then the
    modules' restarts and firmware over all of them."""
    failures = []
    for step in case.get("setup", []):
        step()
    before = journal_mark()
    unchanged = snapshot()["firmware"]
    scratch = tempfile.mkdtemp(prefix="tavu-update-lab-")
    package = build_package(scratch, case["images"], case.get("imageSize"),
                            minimum_bw=case.get("minimumBw"), build_id=case.get("buildId"))
    try:
        for run in case.get("runs", [case]):
            # What the operator does between two runs (a run's "before").
            for step in run.get("before", []) if run is not case else []:
                step()
            run_once(tavu, run, package, scratch, failures)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    order = restarts(before)
    if "restarts" in case and not in_order(order, case["restarts"]):
        failures.append("restarts and failover %s, not %s" % (order, case["restarts"]))
    if "restartsAnyOrder" in case and sorted(order, key=str) != sorted(case["restartsAnyOrder"],
                                                                      key=str):
        failures.append("restarts and failover %s, not %s in any order" %
                        (order, case["restartsAnyOrder"]))
    versions = case.get("versions", {})
    for (enclosure, bay), version in sorted(unchanged.items()):
        wanted = versions.get((enclosure, bay), version)
        if firmware(enclosure, bay) != wanted:
            failures.append("module %d:%d runs %s, not %s" %
                            (enclosure, bay, firmware(enclosure, bay), wanted))
    if failures:
        # What the modules were told, for the reader of a failure.
        for entry in journal():
            if entry["seq"] > before and entry.get("event") == "command":
                failures.append("journal: %s %s -> %s" % (entry.get("address"),
                                                         entry.get("command"),
                                                         entry.get("exitStatus")))
    return failures


def merged(*maps):
    whole = {}
    for each in maps:
        whole.update(each)
    return whole


def updated(versions, *bays, enclosure=0):
    return {(enclosure, bay): versions for bay in bays}


CASES = {
    # The whole domain of enclosure8-domain, every kind of module it holds.
    "default-orders": {
        "setup": [fibre_channel_copy_firmware({3: "1.14", 4: "1.14", 7: "2.05"}),
                  fibre_channel_boots("1.15", 3, 4), fibre_channel_boots("2.06", 7),
                  fibre_channel_boots("1.09", 8)],
        "images": DOMAIN_IMAGES, "args": update(["-q"]),
        "golden": "update-default-orders", "exit": 0,
        "restarts": [2, "failover", 1, 5, 6],
        "versions": merged(updated("4.50", 1, 2, 5, 6), updated("1.15", 3, 4),
                           updated("2.06", 7), updated("1.09", 8)),
    },
    # An enclosure outside a domain: its first Ethernet module stands for the
    # primary, no failover. Its ZV-FC module (without a management address)
    # could only fetch its image by FTP from a staging module: not here.
    "standalone": {
        "setup": [keep_bays(1, 2)],
        "images": STANDALONE_IMAGES[:1], "args": update_standalone(["-q"]),
        "golden": "update-standalone", "exit": 0,
        "restarts": [2, 1],
        "versions": updated("3.80", 1, 2),
    },
    # A domain of two enclosures (their Ethernet modules): every module of
    # the domain, the pair of the primary enclosure first.
    "two-enclosures": {
        "setup": [keep_bays(1, 2), keep_bays(1, 2, enclosure=1)],
        "images": ENET_IMAGES, "args": update(["-q"]),
        "golden": "update-two-enclosures", "exit": 0,
        "restarts": [2, "failover", 1, "1:1", "1:2"],
        "versions": merged(updated("4.50", 1, 2), updated("4.50", 1, 2, enclosure=1)),
    },
    # The second enclosure's Bayward ends its sessions when the first of its
    # modules restarts and refuses every login from then on: the program
    # gives its re-logins up within minutes, finishes what the first
    # enclosure's Bayward still serves (its Fibre Channel module is reset
    # onto its image) and reports the second enclosure's modules not
    # successful, the one restarted and the two whose images wait. The
    # Bayward refuses the clean-up's logins too: the console names the user
    # left there.
    "two-enclosures-bayward-refuses-logins": {
        "setup": [keep_bays(1, 2, 3), keep_bays(1, 2, 3, enclosure=1),
                  fibre_channel_copy_firmware({3: "1.14"}), fibre_channel_boots("1.15", 3)],
        "images": ENET_IMAGES + ["ZV-FC2:1.15:zvfc2.img:TVX-F300-01",
                                 "ZV-FC3:1.09:zvfc3.img:TVX-F400-01"],
        "args": update(["-q"]),
        "during": [second_bayward_refuses_logins(1000, expire=True)],
        "golden": "update-two-enclosures-bayward-refused", "exit": 1,
        "pending": [(1, 2), (1, 3)], "userLeftOn": ["SIM20ENC"],
        "fired": [logins_refused_within_bound, domain_wait_ended, told_at_the_end(
            "ERROR: BW 127.0.20.2 kept refusing logins; the work on its enclosure could not",
            "be finished.",
            "ERROR: Unable to remove the temporary BW user zvmuser-tavu from BW 127.0.20.2.",
            "Please remove it manually.")],
        "restarts": [2, "failover", 1, "1:1"],
        "versions": merged(updated("4.50", 1, 2), updated("1.15", 3),
                           updated("4.50", 1, enclosure=1)),
    },
    # The second enclosure's Bayward refuses one login: the clean-up's (no
    # other login is made there after the start). It is tried again, the
    # temporary user goes, and the console says nothing of it.
    "two-enclosures-clean-up-login-refused": {
        "setup": [keep_bays(1, 2), keep_bays(1, 2, enclosure=1)],
        "images": ENET_IMAGES, "args": update(["-q"]),
        "during": [second_bayward_refuses_logins(1, expire=False)],
        "golden": "update-two-enclosures", "exit": 0,
        "fired": [refused_once_then_logged_in, told_at_the_end()],
        "restarts": [2, "failover", 1, "1:1", "1:2"],
        "versions": merged(updated("4.50", 1, 2), updated("4.50", 1, 2, enclosure=1)),
    },
    # Every Ethernet module at once, the pair included, without a failover.
    "parallel": {
        "setup": [keep_bays(1, 2, 5, 6)],
        "images": ENET_IMAGES, "args": update(["-q", "-oe", "parallel"]),
        "golden": "update-enet-only", "exit": 0,
        "restartsAnyOrder": [1, 2, 5, 6],
        "versions": updated("4.50", 1, 2, 5, 6),
    },
    "serial": {
        "setup": [keep_bays(1, 2, 5, 6)],
        "images": ENET_IMAGES, "args": update(["-q", "-oe", "serial"]),
        "golden": "update-enet-only", "exit": 0,
        "restarts": [2, "failover", 1, 5, 6],
        "versions": updated("4.50", 1, 2, 5, 6),
    },
    # A domain whose backup module's bay is empty: the primary restarts
    # alone (no checkpoint validation or failover without a backup to take
    # the domain over), then the other modules.
    "backup-absent": {
        "setup": [keep_bays(1, 2, 5, 6), backup_bay_emptied],
        "images": ENET_IMAGES, "args": update(["-q"]),
        "golden": "update-backup-absent", "exit": 0,
        "restarts": [1, 5, 6],
        "versions": updated("4.50", 1, 5, 6),
    },
    # A backup module that is there but powered off: its health is not
    # known, so the update refuses before it sends anything.
    "backup-powered-off": {
        "setup": [keep_bays(1, 2, 5, 6), backup_powered_off],
        "images": ENET_IMAGES, "args": update(["-q"]),
        "golden": "update-backup-powered-off", "exit": 196,
        "fired": [nothing_sent],
        "restarts": [],
    },
    # The images wait on the modules: nothing is restarted, the firmware
    # running stays, and the run counts as done.
    "manual": {
        "setup": [keep_bays(1, 2, 5, 6)],
        "images": ENET_IMAGES, "args": update(["-q", "-oe", "manual"]),
        "golden": "update-manual", "exit": 0,
        "restarts": [],
        "pending": [(0, 1), (0, 2), (0, 5), (0, 6)],
    },
    # A Helmsor rack manager's domain: the package's images never cover rack
    # modules, so the update refuses before anything changes.
    "rack-manager": {
        "setup": [rack_manager],
        "images": RACK_IMAGES, "minimumBw": "1.00", "args": update(["-q"]),
        "golden": "update-rack-unsupported", "exit": 1,
        "restarts": [],
    },
    # A domain whose stacking links failed: refused, then updated when the
    # operator forces it past the health check.
    "unhealthy-domain": {
        "setup": [keep_bays(1, 2, 5, 6),
                  lambda: set_state("/domain/stackingConnectionOk", False),
                  lambda: set_state("/domain/stackingRedundancyOk", False)],
        "images": ENET_IMAGES,
        "runs": [{"args": update(["-q"]), "golden": "update-unhealthy-domain", "exit": 1},
                 {"args": update(["-q", "-f", "health"]), "golden": "update-forced-health",
                  "exit": 0}],
        "restarts": [2, "failover", 1, 5, 6],
        "versions": updated("4.50", 1, 2, 5, 6),
    },
    # Back to the firmware the domain ran before, whose configuration the
    # pair kept: the odd side but the lowest bay first, then the lowest bay,
    # then the even side together.
    "rollback": {
        "setup": [keep_bays(1, 2, 5, 6), kept_archive("4.40")],
        "images": OLDER_IMAGES, "args": update(["-q"]),
        "golden": "update-rollback", "exit": 0,
        "restarts": [5, 1, {2, 6}],
        "versions": updated("4.40", 1, 2, 5, 6),
    },
}


def report(name, failures):
    """Prints each failure of the case `name` and its verdict; the exit code."""
    for failure in failures:
        print("%s: %s" % (name, failure))
    print("%s: %s" % (name, "FAILED" if failures else "passed"))
    return 1 if failures else 0


def main():
    tavu, name = sys.argv[1], sys.argv[2]
    return report(name, run_case(tavu, CASES[name]))


if __name__ == "__main__":
    sys.exit(main())
