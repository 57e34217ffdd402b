#!/usr/bin/python3
"""A sweep of single faults over every step of the domain pair's update, as
firmware updaters test a power cut at every write: beside the random fault
campaign (fault_campaign.py), which draws one fault at one moment per run,
this runs each fault at each step, once.

The steps are not a list kept by hand: for each road (the rollback to the
firmware whose archive the pair kept, and the upgrade) one run without a
fault goes first, and the steps are what the journal of that run shows for
each module of the pair (bays 1 and 2): every command it took (its checks,
the set to slave, the apply and the polls of it, the restart, the
verification's and the role's reads, the set to auto) and every file
operation on it (the staging marker, the image, the marker after the
apply, each move, write and removal of a configuration archive, the
commit). A step is the first time a command or a file operation (with its
path) comes in the module's journal before its restart, or after it: a
poll repeated forty times is one step, a read that comes both in the
checks and in the verification is two.

The faults, each at a step where it can act:
- "silentMoment", "silentLong": the module hangs on the step's command
  (new connections refused, open ones carry nothing) and is back, as from a
  restart (the simulator's hang ends so), for a moment (once it refused the
  program's next connection, for the one after it: counted in the
  program's connections, not in time, so that a late timer on a busy
  machine cannot change the cell's verdict; at a step the program takes
  while nothing else of it talks to the module, as soon as the hang is
  journalled, see waits_alone) or long (LONG_HANG_MS of its
  time: where another module's thread holds a connection to it open, the
  hang's end or the monitor, which polls the module beside that thread and
  cuts the thread's sessions to it at its sixth failed poll, frees that
  thread, so the hang's length is what this fault tests);
- "away": the module goes away for a moment once it performed the step's
  file operation (it refuses the program's next connection and is back for
  the one after, on the firmware it ran, its files kept; brought back once
  the program has ended if the program never came back to it);
  the simulator takes a module away after a file operation only, and a
  module hung on a command for a moment is "silentMoment";
- "refuses": the step's command exits 1 (once), or the module's SFTP server
  refuses the step's request from the connection that follows the step
  before it that makes the same request (the program's retries are refused
  too) on: the simulator plants that refusal itself once it performed the
  step before ("afterSftp" with "deny"), so that a connection the program
  opens at once is refused too. A step made on the same connection as the
  step before it with the same request (the run without a fault shows no
  login of the module ending between them) is not given this fault: a
  refusal strikes whole connections;
- "staysDown", "bootsPreviousImage": at the module's restart, it does not
  come back before the verification gives up (it is brought back by the
  operator after the run), or comes back on the image it ran before;
- "restartNotTaken": at the module's restart, the command is answered as a
  restart is (status 0, "The system is going down for restart") and the
  module stays up on the firmware it runs, its image still staged;
- "ftpOffRefused": at a step that switches a module's FTP service off
  ("ftpctl -d", with --fibre: a Fibre Channel image staged on it), the
  command exits 1 (once): the FTP switch-off refused (the step's "refuses");
- "keptCopyCut": before the run (a step of its own per module of the pair,
  "b1.00" and "b2.00", where the pair keeps a copy for 4.40), the module's
  copy kept for 4.40 is cut to its first half, a gzip stream that ends
  early: a copy that is not whole (the operator's way on copies the
  partner's whole copy over it where the console names both);
- "sigint": SIGINT to the program once the journal shows the step (a
  command once answered, a file operation once its connection ended).

The layout and the start state are the sweep's options, each cell of a
sweep in the same one: --roles swapped puts the domain's primary in bay 2
at the start (the layout every upgrade by the program leaves, its failover
having moved the role); --order serial or parallel activates the Ethernet
modules so instead of odd-even; --start previous-upgrade starts the pair as
an upgrade from 4.40 by the program left it (on the upgrade road too: each
module keeps the copy for 4.40 and reports 4.40 as its alternate image; the
rollback road always starts so); --fibre adds the ZV-FC module of bay 7,
whose image the program stages on a module of the pair and the module
fetches from that module's FTP service (on the rollback road the package
brings its image beside the older Ethernet images).

Each cell (step x fault) is one run in a lab of its own, the same lab, run
and package as the campaign's (fault_campaign.Run: bays 1, 2, 5 and 6 of
"enclosure8-domain", odd-even unless --order says otherwise, the pair
keeping its archive on both modules and, on the rollback road, a copy kept
for 4.40), followed by the
operator's way on (campaign_rerun.recover); the faulted run and each of the
operator's runs are judged by every check of the campaign
(campaign_checks.check_run). A fault acted when the journal shows it took
the step itself (its command hung or refused there, its file operation
followed by the module's absence or a refusal of its request before the
step was done, the restart taken, the previous image booted, the restart
or the switch-off answered by the planted answer, the cut copy read by the
program; for SIGINT the program's log that it took the signal). Among the
checks, campaign_checks.check_archive_right_after judges each pair
module's active archive against what the simulator says it boots next
right after the faulted run, before the operator's way on. A cell passes when every check
holds; the table shows whether each acted and passed ("ok"), acted and
failed ("FAIL"), or did not act ("idle": its checks are shown apart and do
not count as a pass; "idle!" when the run failed them). The exit code is 1
when a cell that acted failed or a run without a fault did not pass, 77
when this machine cannot make labs.

It is not part of CI (no ctest entry): a road takes hours. Measured under
AddressSanitizer on two CPUs (taskset -c 2,3), three cells at a time, on a
machine busy with other work: the run without a fault takes 40 to 90 s; a
cell 27 to 390 s with the operator's runs (about 200 s on average), and 12
minutes where the program does not end within --limit and is killed; the
rollback road has some 290 cells (78 steps) and the upgrade road some 280
(75 steps): five to seven hours each. In a test build
(-DTAVU_TEST_TIME_SCALE=ON, not sanitized), three cells at a time on the
same busy machine: the run without a fault 13 to 15 s, a cell 10 to 36 s
with the operator's runs, so that a layout's restart and take-back cells
(14 to 24) take 1 to 4 minutes, and a cell whose program waits on a
module that never answers (its own bound on that read is an hour) the
whole --limit.
Usage (as root, from the source tree, with an AddressSanitizer build as
scripts/test makes it; --limit 1200 as the campaign's own ctest entry gives
a run under AddressSanitizer):
  ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:suppressions=$PWD/tests/asan.supp \\
  taskset -c 2,3 tests/e2e/update/pair_step_sweep.py \\
      --tavu build/asan/tests/e2e/actions/tavu_testkey --sim build/asan/tests/sim/tavu-sim \\
      --keys build/asan/tests/unit/signedfile/keys [--road rollback|upgrade|both] [--jobs J] \\
      [--roles normal|swapped] [--order odd-even|serial|parallel] \\
      [--start fresh|previous-upgrade] [--fibre] \\
      [--only STEP/FAULT ...] [--keep DIR] [--details FILE] [--scale X] [--limit SECONDS]
--only takes shell patterns: STEP matches a step's id ("rollback:b1.07"),
its id without the road ("b1.07") or its label (what the table prints after
the id), FAULT a fault's name, split at the last "/"; "STEP" alone (without
a "/") is every fault of it. Cells run in the order of the patterns that
ask for them. A failed
cell is replayed with --road ROAD --only 'ID/FAULT' (the run without a
fault that finds the steps comes first each time); a step's number can
differ by one or two between runs, as the program's reads interleave
differently, so its label (or a pattern of it, such as '*bay 2, set to
slave*/silentMoment') names it for certain. A cell of another layout is
replayed with the same --roles, --order, --start and --fibre. --keep DIR
keeps each run's console, logs and journal (DIR/LAYOUT-ROAD-ID-FAULT, and
DIR/LAYOUT-ROAD-steps for the run without a fault; LAYOUT as
"swapped-serial-fresh").
"""
import argparse
import concurrent.futures
import fnmatch
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import update_lab as lab  # noqa: E402  (the lab's own directory, put first above)
from campaign_checks import check_run, package_images  # noqa: E402
from campaign_plan import MODULES, PAIR, ROLLBACK_VERSION, is_enet, type_of  # noqa: E402
from campaign_rerun import recover  # noqa: E402
from fault_campaign import (LAB, MOMENT_CONNECTIONS, RESULT_MARK, RUNS_PER_LAB, Rerun,  # noqa: E402
                            Run, report as campaign_report)

SCENARIO = "enclosure8-domain"
BAYS = [(0, 1), (0, 2), (0, 5), (0, 6)]
ROADS = ("rollback", "upgrade")
FAULTS = ("silentMoment", "silentLong", "away", "staysDown", "refuses", "bootsPreviousImage",
          "restartNotTaken", "ftpOffRefused", "keptCopyCut", "sigint")
# The layouts and start states a sweep can run (its options --roles,
# --order, --start and --fibre): the domain's primary in bay 1 (as the
# scenario ships it) or in bay 2 (as every upgrade by the program leaves the
# pair, its failover having moved the role); the activation order of the
# Ethernet modules; the pair as it ships (on the rollback road keeping the
# copy for 4.40) or as a previous upgrade from 4.40 by the program left it
# (the copy kept for 4.40 and 4.40 its alternate image) on either road; and
# with a Fibre Channel module whose image is staged on a module of the pair
# and fetched from its FTP service.
ROLES = ("normal", "swapped")
ORDERS = ("odd-even", "serial", "parallel")
STARTS = ("fresh", "previous-upgrade")
# The Fibre Channel module that --fibre adds: a ZV-FC at the revision that
# fetches its image over FTP from the module that staged it.
FIBRE_PLACE = (0, 7)
# What a restart answered but not taken answers: a real restart's status
# and line, the module staying up on its firmware with the image still
# staged.
RESTART_ANSWER = "The system is going down for restart\n"
# How the program refuses a rollback whose kept copy is not whole, naming
# the partner's whole copy where there is one: the operator's way on is to
# copy that one over the damaged copy.
NOT_WHOLE = re.compile(
    r"the module (?P<address>[0-9.]+) keeps (?P<path>/\S+), the configuration kept for \S+, and "
    r"it is not a whole archive\. The module (?P<partner>[0-9.]+) keeps a whole copy of it as "
    r"(?P<whole>/\S+)\.")
# How many of the program's connections a hang for a moment refuses before
# the module is back.
SILENT_CONNECTIONS = {"silentMoment": MOMENT_CONNECTIONS}
# How long a long hang lasts, in the module's time: fifty times what the
# monitor takes to give a hung module's thread up (its sixth failed poll,
# two seconds apart), a margin that a machine ten times slower keeps.
LONG_HANG_MS = 600000
SILENT = ("silentMoment", "silentLong")
RESTART = "restart_system"
# The commands the program sends a module of the pair only once every
# update thread has ended (waits_alone).
ALONE_COMMANDS = (RESTART, "ftpctl -d", "config_zvm_mode=auto")
# The SFTP server's requests that refuse each file operation of the journal
# (a file opened and closed with nothing written is journalled as a write of
# 0 bytes: its open is refused).
DENIED_REQUESTS = {"write": "write", "read": "read", "remove": "remove",
                   "rename": "rename,posix-rename", "mkdir": "mkdir", "rmdir": "rmdir"}
EMPTY_WRITE_REQUESTS = "open"
# What the table calls a step, by a text of its command or path (first
# match); the rest go by their command or operation alone.
STEP_NAMES = (
    ("dip_switches", "checks"),
    ("config_zvm_mode=slave", "set to slave"),
    ("config_zvm_mode=auto", "set to auto"),
    ("ftpctl -d", "FTP off"),
    ("ftpctl -e", "FTP on"),
    ("fwupdate-staging", "staging marker"),
    ("/tmp/update.firmware/", "image"),
    ("/tmp/queued.firmware/", "package descriptor"),
    ("apply.update", "apply"),
    ("update_progress", "apply's progress"),
    ("fwupdate-updated", "marker after the apply"),
    ("fwupdate-", "marker"),
    (RESTART, "restart"),
    ("zvm_failover", "failover"),
    ("checkpoint", "checkpoint"),
    ("zvm_mode", "role read"),
    ("composite_fw_version", "firmware read"),
    ("/images/archives/", "archive"),
)


# ---- steps: a module's journal ------------------------------------------------

def step_key(entry):
    """What tells one step from another: the command line, or the file
    operation with its path (and a rename's target); None for what is not a
    step (logins, connections)."""
    if entry.get("event") == "command":
        return "command " + entry.get("command", "")
    if entry.get("event") == "sftp" and entry.get("operation") in DENIED_REQUESTS:
        key = "%s %s" % (entry["operation"], entry.get("path", ""))
        return key + (" -> " + entry["to"] if entry.get("to") else "")
    return None


class Phases:
    """Follows one module's journal: phase 0 up to its restart (the restart
    included), 1 after it."""

    def __init__(self, address):
        self.address = address
        self.phase = 0

    def of(self, entry):
        """The phase of `entry`, or None when it is not the module's."""
        if entry.get("service") != "ssh" or entry.get("address") != self.address:
            return None
        phase = self.phase
        if entry.get("event") == "command" and RESTART in entry.get("command", ""):
            self.phase = 1
        return phase


def step_name(key):
    for text, name in STEP_NAMES:
        if text in key:
            return name
    return key.split(" ", 1)[0]


def threads_start(entries):
    """The seq of the program's last act before it starts its update
    threads (the domain's support file it saves), or None: a step that
    first came before it is taken by the start's own reads, with nothing
    else of the program talking to the module."""
    saved = [entry["seq"] for entry in entries if entry.get("operation") == "dump_zv_info.cgi"]
    return saved[0] if saved else None


def steps_of(entries, road):
    """The steps of the pair's modules in a run's journal `entries`, in the
    order each first came."""
    steps = []
    started = threads_start(entries)
    for place in PAIR:
        address = lab.address(*place)
        phases = Phases(address)
        seen = {}
        last_of_request = {}
        # A login is journalled once its connection has ended: entries
        # with no login of the module between them came on one connection.
        connection = 0
        for entry in entries:
            phase = phases.of(entry)
            if phase is not None and entry.get("event") == "login":
                connection += 1
            key = step_key(entry) if phase is not None else None
            if key is None or (phase, key) in seen:
                continue
            number = len(seen) + 1
            empty = entry.get("operation") == "write" and not entry.get("bytes")
            step = {"id": "%s:b%d.%02d" % (road, place[1], number), "place": list(place),
                    "phase": phase, "key": key,
                    "atStart": started is not None and entry["seq"] < started,
                    "label": "bay %d%s, %s: %s%s" % (
                        place[1], " after its restart" if phase else "", step_name(key),
                        " ".join(key.split()), " (opened, nothing written)" if empty else "")}
            if entry["event"] == "command":
                step.update(kind="command", command=entry["command"])
            else:
                step.update(kind="sftp", operation=entry["operation"], path=entry.get("path", ""),
                            empty=empty)
                request = requests_of(step)
                # The refusal is planted once the step before it that makes
                # the same request is over, so that it strikes this one.
                step["connection"] = connection
                before = last_of_request.get((phase, request))
                if before is not None:
                    step.update(after=before["key"], afterOperation=before["operation"],
                                afterPath=before["path"],
                                sharesConnection=before["connection"] == connection)
                last_of_request[(phase, request)] = step
            seen[(phase, key)] = step
            steps.append(step)
    return steps


def kept_copy_name():
    serial = lab.state()["enclosures"][0]["serialNumber"]
    return "zvmConfig-%s-%s.tgz" % (ROLLBACK_VERSION, serial)


def start_steps(road, layout):
    """The steps before the run: each pair module's copy kept for 4.40,
    where the pair keeps one (the rollback road, or a start after a previous
    upgrade), cut short before the run starts."""
    if road != "rollback" and layout["start"] != "previous-upgrade":
        return []
    return [{"id": "%s:b%d.00" % (road, place[1]), "place": list(place), "phase": -1,
             "key": "kept copy", "kind": "start",
             "label": "bay %d, before the run: its copy kept for %s" % (place[1],
                                                                      ROLLBACK_VERSION)}
            for place in PAIR]


def waits_alone(step):
    """Whether the program, hung on the step's command, waits for its answer
    with nothing else of it talking to the module: the switch-off of the
    FTP services, the set of the pair to automatic roles (at the
    activation's start, or the take-back) and the restart come after every
    update thread has ended, and every step after the module's restart is
    taken by the one thread that activates it or takes the roles back,
    while the monitor only waits for that thread; the start's reads come
    before any thread of the run is there. Only the module's own
    end of the hang (it comes back, as from a restart, and the hung
    connection is cut) lets the program go on, and a hang of any length
    looks the same to it; so a hang for a moment ends at the hung command
    itself, the step the lab sees, where counting connections that never
    come would leave the program on its own bound for that read (an hour).
    Elsewhere the monitor polls the module while its update thread runs
    (or while another module's thread waits on it), and the count holds;
    a hang that strikes the monitor's own poll gives up within the poll's
    bound, and the program's next connection to the module counts."""
    return step["phase"] == 1 or step.get("atStart", False) or any(
        command in step["command"] for command in ALONE_COMMANDS)


def requests_of(step):
    if step.get("empty"):
        return EMPTY_WRITE_REQUESTS
    return DENIED_REQUESTS[step["operation"]]


def faults_for(step):
    """The faults that can act at `step`."""
    if step["kind"] == "start":
        return ["keptCopyCut"]
    if step["kind"] == "sftp":
        # The module refuses requests a connection at a time: a step made on
        # the connection of the step before it with the same request cannot
        # be refused without refusing that one first.
        if step.get("sharesConnection"):
            return ["away", "sigint"]
        return ["away", "refuses", "sigint"]
    if RESTART in step["command"]:
        return ["silentMoment", "silentLong", "staysDown", "refuses", "bootsPreviousImage",
                "restartNotTaken", "sigint"]
    if "ftpctl -d" in step["command"]:
        # Its refusal is the FTP switch-off refused, by its own name.
        return ["silentMoment", "silentLong", "ftpOffRefused", "sigint"]
    return ["silentMoment", "silentLong", "refuses", "sigint"]


def sweep_plan(road, name, layout, fault=None, step=None):
    """The campaign's plan of a run, built for the sweep: the pair and the
    odd-even side of bays 5 and 6 (with --fibre a ZV-FC module too), in the
    layout's order, small images."""
    fibre_roads = {place: "copy" for place in MODULES[SCENARIO]
                   if place[0] == 0 and MODULES[SCENARIO][place] not in
                   ("ZV-G2ENET", "ZV-ENETFCOE")}
    bays = list(BAYS)
    if layout["fibre"]:
        bays.append(FIBRE_PLACE)
        fibre_roads[FIBRE_PLACE] = "staging"
    plan = {"seed": 0, "name": name, "fault": fault, "scenario": SCENARIO, "road": road,
            "package": "newer", "bays": bays, "fibreRoads": fibre_roads, "layout": layout,
            "enetOrder": layout["order"], "fcOrder": "serial", "imageSize": 4096,
            "place": tuple(step["place"]) if step else PAIR[0],
            "event": step["label"] if step else "none", "nth": 1, "afterKiB": 16, "count": 1,
            "refusals": 1, "sessionsEnd": False, "secondAddress": lab.BAYWARD, "hang": "moment",
            "step": step,
            # The campaign's lab makes the layout's start from these: the
            # domain's primary in bay 2 with the roles swapped, and the copy
            # kept for 4.40 (its alternate image) on the rollback road and
            # from a previous upgrade.
            "primaryBay": PAIR[1][1] if layout["roles"] == "swapped" else PAIR[0][1],
            "start": "upgradedOnce" if road == "rollback" or
                     layout["start"] == "previous-upgrade" else "fresh"}
    assert all(is_enet(plan, place) for place in BAYS)
    return plan


def layout_name(layout):
    """The layout in a few words, for the console and --keep's names."""
    return "-".join([layout["roles"], layout["order"], layout["start"]] +
                    (["fibre"] if layout["fibre"] else []))


# ---- inside the lab: one run --------------------------------------------------

class SweepRun(Run):
    """A run of the campaign whose fault is planted at the plan's step."""

    def execute(self, limit):
        self.limit = limit
        self.scratch = tempfile.mkdtemp(prefix="sweep-", dir=os.environ.get("TAVU_SIM_DIR"))
        self.build_package()
        self.setup()
        if self.plan["fault"] is not None and self.anchor() is None:
            # Nothing of the step's kind comes before it in its phase: the
            # fault waits for it from the start.
            self.planted(lab.journal_mark())
        self.launch(watch=self.plan["fault"] is not None)

    def step(self):
        return self.plan["step"]

    def build_package(self):
        """The campaign's package; on the rollback road with --fibre, the
        Fibre Channel module's image (the upgrade's) beside the older
        Ethernet images, as a rollback package that also brings it."""
        super().build_package()
        if self.plan["road"] != "rollback" or not self.plan["layout"]["fibre"]:
            return
        types = {type_of(self.plan, place) for place in self.plan["bays"]}
        images = [i for i in lab.OLDER_IMAGES + lab.DOMAIN_IMAGES[2:] if i.split(":")[0] in types]
        self.package = lab.build_package(self.scratch, images, self.plan["imageSize"])
        self.images = package_images(self.package)
        self.versions = {kind: version for kind, (version, _) in self.images.items()}

    def setup(self):
        """The campaign's lab, in the layout's start (sweep_plan)."""
        super().setup()
        primary = lab.state()["domain"]["primary"]["bay"]
        if primary != self.plan["primaryBay"]:
            raise RuntimeError("bay %d is the domain's primary, not bay %d" %
                               (primary, self.plan["primaryBay"]))

    def anchor(self):
        """What the fault waits for before it is planted: the module's
        restart for a step after it, the step itself for a signal; None:
        planted before the run. (A refusal that follows an earlier step of
        the same request is held by the simulator until that step.)"""
        step, kind = self.step(), self.plan["fault"]
        if kind == "sigint":
            return (step["phase"], step["key"])
        if step["phase"] == 1:
            return (0, "command " + RESTART)
        return None

    def watch(self):
        try:
            anchor = self.anchor()
            if anchor is None:
                return
            phases = Phases(self.address(self.plan["place"]))

            def reached(entry):
                phase = phases.of(entry)
                key = step_key(entry) if phase is not None else None
                return phase == anchor[0] and key is not None and (
                    key == anchor[1] or (anchor[1] == "command " + RESTART and RESTART in key))
            found = lab.await_journal(reached, self.journal_before, self.process)
            if found is not None:
                self.planted(found["seq"])
        except Exception as error:  # reported as the run's failure
            self.watch_error = "the fault could not be planted: %r" % error

    def planted(self, seq):
        self.injected_at = time.monotonic()
        self.injected_seq = seq
        self.inject()

    def inject(self):
        step, kind = self.step(), self.plan["fault"]
        if kind == "sigint":
            self.process.send_signal(signal.SIGINT)
        elif kind in SILENT:
            counted = {"awayConnections": SILENT_CONNECTIONS[kind]} \
                if kind in SILENT_CONNECTIONS and not waits_alone(step) else {}
            self.module_fault(kind="silent", match=step["command"], **counted)
            self.play(self.back_after_the_silence)
        elif kind == "refuses" and step["kind"] == "command":
            self.module_fault(kind="exitStatus", match=step["command"], exitStatus=1,
                              output="Error: the command could not be carried out\n")
        elif kind == "refuses" and step.get("after"):
            self.module_fault(kind="afterSftp", operation=step["afterOperation"],
                              match=step["afterPath"], then="deny", requests=requests_of(step),
                              connections=1000)
        elif kind == "refuses":
            self.module_fault(kind="sftpDeny", requests=requests_of(step), count=1000)
        elif kind == "away":
            self.module_fault(kind="afterSftp", operation=step["operation"], match=step["path"],
                              then="away", awayConnections=MOMENT_CONNECTIONS)
            self.counted_away = True
        elif kind == "staysDown":
            self.module_fault(kind="stayDown")
        elif kind == "bootsPreviousImage":
            self.module_fault(kind="previousImage")
        elif kind == "restartNotTaken":
            self.module_fault(kind="exitStatus", match=step["command"], exitStatus=0,
                              output=RESTART_ANSWER)
        elif kind == "ftpOffRefused":
            self.module_fault(kind="exitStatus", match=step["command"], exitStatus=1,
                              output="Error: the command could not be carried out\n")
        elif kind == "keptCopyCut":
            # Half of it: a gzip stream that ends early, as an upload cut
            # short or a flash write that stopped leaves a copy.
            path = os.path.join(lab.archives_directory(step["place"][1]), kept_copy_name())
            with open(path, "rb") as copy:
                content = copy.read()
            with open(path, "wb") as copy:
                copy.write(content[:len(content) // 2])
            if lab.archive_records(content[:len(content) // 2]) is not None:
                raise RuntimeError("the cut copy %s still reads whole" % path)
        else:
            raise ValueError(kind)

    def end_fault(self):
        """The campaign's end of the fault; after a copy cut short, the
        operator follows the console: where it names the damaged copy and
        the partner's whole one, the operator copies that over it (as a
        copy between the modules' file systems would)."""
        super().end_fault()
        if self.plan["fault"] != "keptCopyCut":
            return
        shown = re.sub(r"\s+", " ", " ".join(lab.shown_lines(self.output)))
        farm = os.environ["TAVU_SIM_FARM"]
        for told in NOT_WHOLE.finditer(shown):
            shutil.copyfile(os.path.join(farm, told["partner"], "root", told["whole"].lstrip("/")),
                            os.path.join(farm, told["address"], "root", told["path"].lstrip("/")))

    def back_after_the_silence(self):
        """Once the module hangs on the step's command: a long hang ends
        LONG_HANG_MS of its time later; a hang for a moment where the
        program waits for that answer alone (waits_alone) at once; once the
        program has ended, the operator brings back a module that still
        hangs (a hang for a moment elsewhere ends at the program's next
        connection to it, which may never come). Either way it came back as
        from a restart."""
        address = self.address(self.plan["place"])
        command = self.step()["command"]

        def hung(entry):
            return (entry.get("address") == address and entry.get("outcome") == "silent" and
                    command in entry.get("command", ""))
        # A fault planted before the run starts its player before the
        # program: the hang is awaited only while the program runs.
        if lab.wait_until(lambda: self.process, limit=self.limit) is None:
            return
        # The run may end before its hang is journalled: then look once more.
        found = lab.await_journal(hung, self.injected_seq, self.process)
        if found is None and not any(hung(e) for e in lab.journal()
                                     if e["seq"] > self.injected_seq):
            return
        if self.plan["fault"] == "silentLong":
            time.sleep(LONG_HANG_MS / 1000.0 / float(os.environ.get("TAVU_TEST_TIME_SCALE", "1")))
            self.fault_restarts.add(self.plan["place"])
            lab.control({"command": "moduleBack", "address": address})
        elif waits_alone(self.step()):
            # silentMoment where nothing else of the program meets the module.
            self.fault_restarts.add(self.plan["place"])
            lab.control({"command": "moduleBack", "address": address})
        while self.process.poll() is None:
            time.sleep(0.1)
        self.fault_restarts.add(self.plan["place"])
        if lab.module(lab.state(), *self.plan["place"])["cli"].get("away"):
            lab.control({"command": "moduleBack", "address": address})


def acted_at_step(run):
    """Whether the fault took the plan's step itself, as the journal (or
    for a signal the program's log) shows it."""
    if not run.injected:
        return False
    step, kind = run.plan["step"], run.plan["fault"]
    if kind == "sigint":
        return "Got signal %d" % signal.SIGINT in run.library_log()
    address = lab.address(*step["place"])
    phases = Phases(address)
    ours = []
    for entry in lab.journal():
        if entry["seq"] <= run.journal_before:
            continue
        phase = phases.of(entry)
        if phase is not None and entry["seq"] > run.injected_seq:
            ours.append((phase, entry))
    at_step = [entry for phase, entry in ours
               if phase == step["phase"] and step_key(entry) == step["key"]]
    if kind in SILENT:
        return any(entry.get("outcome") == "silent" for entry in at_step)
    if kind in ("refuses", "ftpOffRefused") and step["kind"] == "command":
        return any(entry.get("outcome") == "fault" and entry.get("exitStatus") == 1
                   for entry in at_step)
    if kind == "restartNotTaken":
        # Answered as a restart, and the module did not go: no restart of
        # it follows before the program came back to it.
        return any(entry.get("outcome") == "fault" and entry.get("exitStatus") == 0
                   for entry in at_step)
    if kind == "keptCopyCut":
        # The program read the cut copy (to check it, or to make it active).
        name = kept_copy_name()
        return any(entry.get("event") == "sftp" and entry.get("operation") == "read" and
                   entry.get("path", "").endswith("/" + name) for _, entry in ours)
    if kind == "refuses":
        wanted = requests_of(step).split(",")
        if step.get("after"):
            # Only refusals that follow the step before, as the simulator
            # journalled it when it planted them.
            planted = [i for i, (phase, entry) in enumerate(ours)
                       if phase == step["phase"] and entry.get("event") == "fault" and
                       entry.get("kind") == "afterSftp" and
                       entry.get("operation") == step["afterOperation"] and
                       entry.get("path") == step["afterPath"]]
            if not planted:
                return False
            ours = ours[planted[0] + 1:]
        for phase, entry in ours:
            if step_key(entry) == step["key"] and phase == step["phase"]:
                return False  # done before any refusal struck it
            if entry.get("event") == "sftp" and entry.get("operation") == "refused" and \
                    entry.get("request") in wanted:
                return True
        return False
    if kind == "away":
        return any(entry.get("event") == "fault" and entry.get("then") == "away" and
                   entry.get("operation") == step["operation"] and
                   entry.get("path") == step["path"] for _, entry in ours)
    if kind == "staysDown":
        return any(RESTART in entry.get("command", "") for _, entry in ours
                   if entry.get("event") == "command")
    if kind == "bootsPreviousImage":
        return any(entry.get("event") == "previousImage" for _, entry in ours)
    raise ValueError(kind)


def report(run, outcome, keep_directory):
    return campaign_report(run, outcome, keep_directory, run.plan["name"])


def inside_steps(road, layout, tavu, limit, keep_directory):
    """The run without a fault that finds the road's steps, judged as any
    run of the campaign."""
    run = SweepRun(sweep_plan(road, "%s-%s-steps" % (layout_name(layout), road), layout), tavu)
    outcome = {"exit": None, "steps": []}
    try:
        run.execute(limit)
        outcome["steps"] = steps_of(
            [e for e in lab.journal() if e["seq"] > run.journal_before], road)
        check_run(run)
        outcome["exit"] = run.exit
    except Exception as error:  # the run could not be judged: a failure of its own
        run.failures.append("the run broke off: %s: %s" % (type(error).__name__, error))
    return report(run, outcome, keep_directory)


def inside_cell(road, layout, step, fault, tavu, limit, keep_directory):
    name = "%s-%s-%s-%s" % (layout_name(layout), road, step["id"].split(":", 1)[1], fault)
    run = SweepRun(sweep_plan(road, name, layout, fault, step), tavu)
    outcome = {"exit": None, "injected": False, "acted": False}
    try:
        run.execute(limit)
        check_run(run)
        # Read before the operator's runs add to the journal.
        outcome.update(exit=run.exit, injected=run.injected, acted=acted_at_step(run))
        outcome["rerun"] = recover(run, lambda: Rerun(run))
    except Exception as error:  # the run could not be judged: a failure of its own
        run.failures.append("the run broke off: %s: %s" % (type(error).__name__, error))
    return report(run, outcome, keep_directory)


# ---- outside: the sweep -------------------------------------------------------

def in_lab(options, inside):
    """Runs this script with `inside` arguments in a lab of its own; its
    outcome (None when it gave none), the seconds it took and its output
    when it failed."""
    env = dict(os.environ, TAVU_TEST_TIME_SCALE=str(options.scale), TEST_KEYS=options.keys)
    command = [LAB, "--sim", options.sim, "--scenario", SCENARIO,
               "--timeout", str(options.limit * RUNS_PER_LAB + 120), "--",
               "/usr/bin/python3", os.path.abspath(__file__), *inside,
               "--tavu", options.tavu, "--limit", str(options.limit),
               "--roles", options.roles, "--order", options.order, "--start", options.start] + (
                   ["--fibre"] if options.fibre else [])
    if options.keep:
        command += ["--keep", options.keep]
    began = time.monotonic()
    done = subprocess.run(command, capture_output=True, env=env,
                          timeout=options.limit * RUNS_PER_LAB + 300)
    seconds = time.monotonic() - began
    text = done.stdout.decode("utf-8", "replace")
    if done.returncode == 77:
        return {"skipped": done.stderr.decode("utf-8", "replace").strip()}, seconds, ""
    outcome = None
    for line in text.splitlines():
        if line.startswith(RESULT_MARK):
            outcome = json.loads(line[len(RESULT_MARK):])
    if outcome is None:
        outcome = {"exit": None, "failures": ["the lab ended %d without a result" %
                                              done.returncode]}
    detail = text + done.stderr.decode("utf-8", "replace") if outcome["failures"] else ""
    return outcome, seconds, detail


def wanted(options, step, fault):
    """The number of the first --only pattern that the cell matches (0
    without patterns), or None."""
    if not options.only:
        return 0
    names = (step["id"], step["id"].split(":", 1)[1], step["label"])
    for number, pattern in enumerate(options.only):
        step_pattern, _, fault_pattern = pattern.rpartition("/") if "/" in pattern else (
            pattern, "", "*")
        if any(fnmatch.fnmatchcase(name, step_pattern) for name in names) and \
                fnmatch.fnmatchcase(fault, fault_pattern):
            return number
    return None


def cell_text(outcome):
    if outcome.get("skipped"):
        return "skip"
    if not outcome.get("acted"):
        return "idle!" if outcome["failures"] else "idle"
    return "FAIL" if outcome["failures"] else "ok"


def print_table(road, steps, results):
    """Per step of the road, per fault: "ok", "FAIL", "idle", "idle!", or
    "-" where the fault cannot act (or was not asked for)."""
    print("\n%s road: step x fault (ok: acted and passed; FAIL: acted and failed; idle: did "
          "not act; idle!: did not act and failed; -: not run)" % road)
    print("  %-10s %s  %s" % ("step", " ".join("%-7s" % fault[:7] for fault in FAULTS),
                              "label"))
    for step in steps:
        cells = [cell_text(results[(step["id"], f)]) if (step["id"], f) in results else "-"
                 for f in FAULTS]
        if all(cell == "-" for cell in cells):
            continue
        label = step["label"] if len(step["label"]) <= 90 else step["label"][:87] + "..."
        print("  %-10s %s  %s" % (step["id"].split(":", 1)[1],
                                  " ".join("%-7s" % c for c in cells), label))


def finished(futures):
    """The futures as they finish; after SIGINT, those not yet started are
    given up, and the table shows what finished (a run in its lab ends
    within the lab's time limit)."""
    pending = set(futures)
    while pending:
        try:
            done, pending = concurrent.futures.wait(
                pending, return_when=concurrent.futures.FIRST_COMPLETED)
        except KeyboardInterrupt:
            given_up = [future for future in pending if future.cancel()]
            pending -= set(given_up)
            print("interrupted: %d cells given up, waiting for the %d running" % (
                len(given_up), len(pending)), flush=True)
            continue
        yield from done


def sweep(options):
    began = time.monotonic()
    roads = ROADS if options.road == "both" else (options.road,)
    failed = []
    skipped = 0
    steps = {}
    with concurrent.futures.ThreadPoolExecutor(options.jobs) as pool:
        found = {road: pool.submit(in_lab, options, ["--inside-steps", road]) for road in roads}
        for road in roads:
            outcome, seconds, detail = found[road].result()
            if outcome.get("skipped"):
                print("%s: skipped: %s" % (road, outcome["skipped"]))
                return 77
            steps[road] = start_steps(road, layout_of(options)) + outcome["steps"]
            print("%s road (%s), the run without a fault: exit %s, %d steps of the pair, %.0f s: "
                  "%s" % (road, layout_name(layout_of(options)), outcome["exit"], len(steps[road]),
                          seconds,
                "FAILED" if outcome["failures"] else "ok"), flush=True)
            for failure in outcome["failures"]:
                print("  %s steps: %s" % (road, failure), flush=True)
            if outcome["failures"]:
                failed.append("%s road without a fault" % road)
                if options.details:
                    with open(options.details, "a") as log:
                        log.write("==== %s steps\n%s\n" % (road, detail))
        # In the order of the patterns that asked for them: what matters
        # most first, when there is not time for all.
        cells = sorted(((wanted(options, step, fault), road, step, fault) for road in roads
                        for step in steps[road] for fault in faults_for(step)
                        if wanted(options, step, fault) is not None), key=lambda cell: cell[0])
        cells = [cell[1:] for cell in cells]
        print("%d cells on %d CPUs, %d at a time" % (len(cells), len(os.sched_getaffinity(0)),
                                                     options.jobs), flush=True)
        futures = {pool.submit(in_lab, options, ["--inside-cell", road, json.dumps(step), fault]):
                   (road, step, fault) for road, step, fault in cells}
        results = {}
        for future in finished(futures):
            road, step, fault = futures[future]
            outcome, seconds, detail = future.result()
            results[(step["id"], fault)] = outcome
            text = cell_text(outcome)
            skipped += text == "skip"
            rerun = outcome.get("rerun") or {}
            print("%s %s: %s in %.0f s (exit %s; operator: %s%s%s) %s" % (
                step["id"], fault, text, seconds, outcome.get("exit"),
                "%s, " % ", ".join(rerun["steps"]) if rerun.get("steps") else "",
                "reset %s, " % ",".join(rerun["resets"]) if rerun.get("resets") else "",
                "exit %s" % rerun.get("exit") if not rerun.get("refused") else
                "refused (%s)" % rerun["refused"], step["label"]), flush=True)
            for failure in outcome.get("failures", []):
                print("  %s %s: %s" % (step["id"], fault, failure), flush=True)
            if text == "FAIL":
                failed.append("%s/%s" % (step["id"], fault))
            if outcome.get("failures") and options.details:
                with open(options.details, "a") as log:
                    log.write("==== %s %s\n%s\n" % (step["id"], fault, detail))
    for road in roads:
        print_table(road, steps[road], results)
    acted = sum(1 for outcome in results.values() if outcome.get("acted"))
    print("\ncells: %d, acted %d, acted and failed %d, idle %d, skipped %d; %.0f s on %d CPUs" % (
        len(results), acted, sum(1 for f in failed if "/" in f),
        len(results) - acted - skipped, skipped, time.monotonic() - began,
        len(os.sched_getaffinity(0))))
    layout = "--roles %s --order %s --start %s%s" % (options.roles, options.order, options.start,
                                                     " --fibre" if options.fibre else "")
    for each in failed:
        if ":" in each:
            road, cell = each.split(":", 1)
            print("failed: %s (replay: %s --road %s --only '%s')" % (each, layout, road, cell))
        else:
            print("failed: %s (replay: %s --road %s --only none)" % (each, layout,
                                                                     each.split(" ")[0]))
    if results and skipped == len(results):
        return 77
    return 1 if failed else 0


def layout_of(options):
    return {"roles": options.roles, "order": options.order, "start": options.start,
            "fibre": options.fibre}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--tavu", required=True, type=os.path.abspath)
    parser.add_argument("--sim", type=os.path.abspath)
    parser.add_argument("--keys", type=os.path.abspath,
                        help="the signing key pair that TAVU trusts")
    parser.add_argument("--road", choices=("rollback", "upgrade", "both"), default="rollback")
    parser.add_argument("--roles", choices=ROLES, default="normal",
                        help="swapped: bay 2 the domain's primary at the start")
    parser.add_argument("--order", choices=ORDERS, default="odd-even",
                        help="the activation order of the Ethernet modules")
    parser.add_argument("--start", choices=STARTS, default="fresh",
                        help="previous-upgrade: the pair keeps the copy for 4.40 and reports "
                             "4.40 as its alternate image, as an upgrade from it left it")
    parser.add_argument("--fibre", action="store_true",
                        help="a ZV-FC module too, its image staged on a module of the pair")
    parser.add_argument("--jobs", type=int, default=1)
    parser.add_argument("--only", action="append", metavar="STEP/FAULT",
                        help="only the cells that match these shell patterns (repeatable)")
    parser.add_argument("--scale", type=int, default=100, help="TAVU_TEST_TIME_SCALE of the labs")
    parser.add_argument("--limit", type=int, default=600, help="seconds a run may take")
    parser.add_argument("--details", help="file for the console and log of failed runs")
    parser.add_argument("--keep", type=os.path.abspath,
                        help="directory for every run's console, logs and journal")
    parser.add_argument("--inside-steps", help=argparse.SUPPRESS)
    parser.add_argument("--inside-cell", nargs=3, help=argparse.SUPPRESS)
    options = parser.parse_args()
    if options.inside_steps:
        return inside_steps(options.inside_steps, layout_of(options), options.tavu,
                            options.limit, options.keep)
    if options.inside_cell:
        road, step, fault = options.inside_cell
        return inside_cell(road, layout_of(options), json.loads(step), fault, options.tavu,
                           options.limit, options.keep)
    if not options.sim or not options.keys:
        parser.error("--sim and --keys are needed")
    return sweep(options)


if __name__ == "__main__":
    sys.exit(main())
