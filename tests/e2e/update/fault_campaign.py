#!/usr/bin/python3
"""A random fault campaign: full updates of enclosure8-domain through the
real tavu binary, each with one fault injected at a moment drawn from a
seed, and after each run the checks of what an operator must be able to
trust whatever failed.

Every run has a lab of its own (tests/sim/lab): a lab starts in about a
second, and a fresh simulator, module farm and lock directory leave nothing
of one run (a module still away, a fault still armed, an archive rewritten)
for the next to trip over; resetting one lab between runs would have to
undo every one of those by hand.

A run's seed decides everything that differs between runs: the road (one
run in five goes back to the firmware whose configuration archive the pair
kept, a rollback; the others upgrade and keep the archive for a later
rollback), which bays stay (the domain pair always, up to two more, some of
them Fibre Channel on the upgrade road), the activation orders, the image
size, the fault and its parameters, the bay whose journal gives the moment,
and the moment: after the N-th journal event of a kind (SSH login, command,
SFTP or SCP request, command written to a Fibre Channel module's vendor
block) for that bay, drawn where the fault can act: a fault of the apply or
its progress after one of the commands before the bay's "apply.update", a
fault of the archive (a write or rename refused, the upload cut, on the
rollback road the session cut at the rename or the module lost once the
archive stood aside) after the primary's apply. The signals are SIGINT,
SIGTERM, SIGHUP and SIGQUIT. Every run passes -cp. A fault whose moment
never came leaves a run without a fault, which must then succeed whole.

After each run:
- the run ended by itself within its limit;
- the exit code agrees with the console: 0 only when the result tables were
  printed and every module the run selected is in the "updated" table; 1
  when a "not successful" or "not attempted" table has rows; otherwise a
  failure code and no result tables;
- every module selected appears in one result table, once;
- a module reported updated runs the package's version for its type (as
  numbers), is back from its restart and has no image staged; one reported
  not updated runs its old firmware or its
  rollback (the alternate image), and keeps no image staged unless its
  restart was asked for or the activation stopped to keep the domain (the
  log says so) before its turn;
- nothing lost: the domain keeps a primary; the configuration archive of
  the domain pair is the one it had, or a rollback copy put back; every kept
  copy is the one from before or a whole copy of the active archive, and
  none that existed vanished without a whole replacement;
- no password of the lab (the -cp one included) on the console;
- the checks of every update lab (update_lab.check_invariants): no
  temporary Bayward user left, every login logged out, no lock file, work
  directory or update lock left, no password in the log or the journal.

Usage (as root, from the source tree):
  fault_campaign.py --tavu BIN --sim SIM --keys DIR [--seed S] [--runs N]
                    [--jobs J] [--scale X]
Each run prints its seed, fault, moment and outcome; the end, the counts
(runs; per fault kind how often it was drawn, its moment came, it acted,
which the journal, the simulator's state or the program's log shows, and
its runs passed; failures with the seed that replays each: --seed S
--runs 1). The exit code is 1 when a run failed, 77 when this
machine cannot make labs (as the lab itself says).
"""
import argparse
import collections
import concurrent.futures
import json
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import update_lab as lab  # noqa: E402  (the shared checks of the update labs)

LAB = os.path.join(HERE, "..", "..", "sim", "lab")
SCENARIO = "enclosure8-domain"
RESULT_MARK = "campaign-result: "
ENCLOSURE_SERIAL = "SIM10ENC"

# The modules of enclosure8-domain by bay: type, the firmware the package
# brings, and for a Fibre Channel module the revision that puts it on a copy
# road (the simulator's Ethernet modules serve no FTP to fetch from).
ETHERNET = {1: "ZV-G2ENET", 2: "ZV-G2ENET", 5: "ZV-ENETFCOE", 6: "ZV-ENETFCOE"}
FIBRE = {3: "ZV-FC2", 4: "ZV-FC2", 7: "ZV-FC", 8: "ZV-FC3"}
NEW_VERSION = {"ZV-G2ENET": "4.50", "ZV-ENETFCOE": "4.50", "ZV-FC2": "1.15", "ZV-FC": "2.06",
               "ZV-FC3": "1.09"}
COPY_REVISION = {3: "1.14", 4: "1.14", 7: "2.05"}
PAIR = (1, 2)

# The moment: after the N-th journal event of this kind for the chosen bay,
# N from 1 to the bound (about what a clean run of a small domain shows, so
# that most moments come inside the run and some after its end). A Fibre
# Channel module logs in and takes its copy once, and is given nine
# commands through its vendor block (the first generation five to eight); a
# fault planted there waits for the next command. Counted in every vendor block
# request instead, most moments came after the last command (the program
# reads the blocks for long after it), and 1 of 11 fibre faults was taken.
MOMENTS = {
    "ethernet": {"login": 45, "command": 85, "sftp": 18},
    "fibre": {"login": 1, "transfer": 1, "vendorCommand": 8},
}

# The faults of the matrix, by the bays they can aim at.
FAULTS = {
    "ethernet": ["transferDrop", "applyExit3", "progress99", "staysDown", "checkpointNeverValid",
                 "failoverNeverHappens", "baywardSessionExpires", "domainRefusesLogins",
                 "secondRun", "sigint", "sigterm", "sighup", "sigquit", "archive"],
    "fibre": ["fibreFail", "fibreStuck", "fibreIgnored", "transferDrop",
              "baywardSessionExpires", "secondRun", "sigint", "sigterm", "sighup", "sigquit"],
}
# The faults of the domain's configuration archive, on the lower module of
# the pair (bay 1), by road: the upgrade keeps the archive for a later
# rollback, the rollback restores the kept one.
ARCHIVE_FAULTS = {
    "upgrade": ["archiveWriteRefused", "archiveRenameRefused", "archiveUploadCut"],
    "rollback": ["archiveRenameRefused", "archiveCutAtRename", "archiveLostAfterMoveAside"],
}
SIGNALS = {"sigint": signal.SIGINT, "sigterm": signal.SIGTERM, "sighup": signal.SIGHUP,
           "sigquit": signal.SIGQUIT}
# "apply.update" is an Ethernet module's 13th command: a fault of the apply
# or its progress is planted after one of the commands before it, and a fault
# of the archive after the primary's apply (the archive's steps come once
# every module thread has ended).
APPLY_COMMAND = 13
# The checks before a module's update read its progress among its first nine
# commands.
PROGRESS_CHECKED = 10
# Faults that can act only while the transfer, the module's restart, the
# checkpoint wait, the failover or the domain manager's logins are still to
# come: planted at one of an Ethernet bay's commands up to its apply.
BEFORE_ACTIVATION = {"transferDrop", "staysDown", "checkpointNeverValid", "failoverNeverHappens",
                     "secondRun", "domainRefusesLogins"}
ROLLBACK_VERSION = "4.40"
# A cut after this much strikes in the kept copy's upload, the largest thing
# the program sends the primary once its image is applied.
ARCHIVE_CUT_KIB = 128
ARCHIVE_BULK_BYTES = 400 * 1024


# ---- the plan of one run, from its seed ------------------------------------

def make_plan(seed):
    rng = random.Random(seed)
    # One run in five takes the road back to the firmware whose archive the
    # pair kept: its domain is Ethernet only.
    road = "rollback" if rng.random() < 0.2 else "upgrade"
    choices = [5, 6] if road == "rollback" else [3, 4, 5, 6, 7, 8]
    extra = sorted(rng.sample(choices, min(len(choices), rng.choice([0, 1, 1, 2]))))
    bays = list(PAIR) + extra
    plan = {
        "seed": seed,
        "road": road,
        "bays": bays,
        "enetOrder": rng.choice(["odd-even", "odd-even", "serial"] +
                                ([] if road == "rollback" else ["parallel"])),
        "fcOrder": rng.choice(["serial", "serial", "parallel", "odd-even"]),
        "imageSize": rng.choice([4096, 65536, 262144]),
    }
    target = rng.choice(bays)
    family = "ethernet" if target in ETHERNET else "fibre"
    kind = rng.choice(FAULTS[family])
    if kind == "archive":
        kind = rng.choice(ARCHIVE_FAULTS[road])
        target = 1
    event = rng.choice(sorted(MOMENTS[family]))
    nth_event = rng.randint(1, MOMENTS[family][event])
    if kind in BEFORE_ACTIVATION and family == "ethernet":
        event, nth_event = "command", rng.randint(1, APPLY_COMMAND)
    elif kind == "applyExit3":
        event, nth_event = "command", rng.randint(1, APPLY_COMMAND - 1)
    elif kind == "progress99":
        # After the checks before the update, which read the progress too
        # (a module that shows 99 there is left out of the run).
        event, nth_event = "command", rng.randint(PROGRESS_CHECKED, APPLY_COMMAND - 1)
    elif kind.startswith("archive"):
        event, nth_event = "command", APPLY_COMMAND
    plan.update({"fault": kind, "bay": target, "event": event, "nth": nth_event})
    # The fault's own parameters, drawn whatever the kind so that the
    # stream of draws does not depend on it.
    plan["afterKiB"] = rng.randint(1, plan["imageSize"] // 1024 + 8)
    plan["count"] = rng.randint(1, 4)
    return plan


def describe(plan):
    return ("%s, bays %s, -oe %s -of %s, images of %d bytes; %s on bay %d after %s #%d" %
            (plan["road"], ",".join(str(b) for b in plan["bays"]), plan["enetOrder"],
             plan["fcOrder"], plan["imageSize"], fault_text(plan), plan["bay"], plan["event"],
             plan["nth"]))


def fault_text(plan):
    kind = plan["fault"]
    if kind == "transferDrop":
        return "connection cut after %d KiB (%d times)" % (plan["afterKiB"], plan["count"])
    if kind == "domainRefusesLogins":
        return "domain manager refuses %d logins" % plan["count"]
    return kind


# ---- inside the lab: one run -----------------------------------------------

def moment(plan, address):
    """A journal predicate: an event of the plan's kind for the plan's bay,
    whose module answers at `address`."""
    event = plan["event"]

    def matches(entry):
        if entry.get("service") == "ssh":
            if entry.get("address") != address:
                return False
            if event == "transfer":
                return entry.get("event") in ("sftp", "scp") and entry.get("operation",
                                                                           "write") == "write"
            return entry.get("event") == event
        if event == "vendorCommand" and entry.get("service") == "bayward":
            if not entry.get("operation", "").startswith("set") or \
                    "VendorInfoBlock" not in entry.get("operation", ""):
                return False
            parameters = entry.get("parameters") or {}
            return any(k.lower().startswith("bay") and str(v) == str(plan["bay"])
                       for k, v in parameters.items())
        return False
    return matches


def nth(predicate, n):
    """A journal predicate that accepts the n-th entry `predicate` accepts
    (update_lab.await_journal offers each entry once)."""
    seen = [0]

    def counted(entry):
        if not predicate(entry):
            return False
        seen[0] += 1
        return seen[0] == n
    return counted


class Run:
    def __init__(self, plan, tavu):
        self.plan = plan
        self.tavu = tavu
        self.failures = []
        self.process = None
        self.second = None
        self.second_result = None
        self.started = None
        self.injected_at = None
        self.injected_seq = None
        self.watch_error = None

    def watch(self):
        """Injects the fault at the plan's moment: the N-th event of its kind
        for its bay, from the snapshot on; gives up when the program ends."""
        try:
            found = lab.await_journal(
                nth(moment(self.plan, lab.address(0, self.plan["bay"])), self.plan["nth"]),
                self.journal_before, self.process)
            if found is not None:
                self.injected_at = time.monotonic()
                self.injected_seq = found["seq"]
                self.inject()
        except Exception as error:  # reported as the run's failure
            self.watch_error = "the fault could not be injected: %r" % error

    # The faults.

    def module_fault(self, **fault):
        lab.control(dict({"command": "moduleFault",
                          "address": lab.address(0, self.plan["bay"])}, **fault))

    def ferlo_fault(self, fault):
        lab.control({"command": "ferlo", "enclosure": 0, "bay": self.plan["bay"],
                     "fault": fault, "count": 1})

    def inject(self):
        kind = self.plan["fault"]
        if kind == "transferDrop":
            self.module_fault(kind="drop", afterKiB=self.plan["afterKiB"],
                              count=self.plan["count"])
        elif kind == "applyExit3":
            self.module_fault(kind="exitStatus", match="apply.update", exitStatus=3)
        elif kind == "progress99":
            self.module_fault(kind="value", property="update_progress", value="99")
        elif kind == "staysDown":
            self.module_fault(kind="stayDown")
        elif kind == "checkpointNeverValid":
            for bay in PAIR:
                lab.set_state("/enclosures/0/modules/%d/cli/checkpointValid" % lab.index_of(0, bay),
                              False)
        elif kind == "failoverNeverHappens":
            lab.set_state("/moduleTimes/failoverMs", 86400000)  # a day: never, however slow the run
        elif kind == "baywardSessionExpires":
            lab.control({"command": "expireSessions", "service": "bayward"})
        elif kind == "domainRefusesLogins":
            lab.control({"command": "fault", "service": "zvm", "operation": "userLogIn",
                         "reason": "PERMISSION-DENIED: the domain manager is not ready",
                         "count": self.plan["count"]})
        elif kind in ("fibreFail", "fibreStuck", "fibreIgnored"):
            self.ferlo_fault({"fibreFail": "fail", "fibreStuck": "stuck",
                              "fibreIgnored": "ignore"}[kind])
        elif kind == "secondRun":
            self.second = threading.Thread(target=self.run_second, daemon=True)
            self.second.start()
        elif kind in SIGNALS:
            self.process.send_signal(SIGNALS[kind])
        elif kind.startswith("archive"):
            self.archive_fault(kind)
        else:
            raise ValueError(kind)

    def archive_fault(self, kind):
        if kind == "archiveWriteRefused":
            # The next read of the active archive is the store's; the
            # connection after it, the kept copy's upload, refuses writes.
            self.module_fault(kind="afterSftp", operation="read",
                              match="/images/archives/zvmConfig.tgz", then="deny",
                              requests="write")
        elif kind == "archiveUploadCut":
            self.module_fault(kind="drop", afterKiB=ARCHIVE_CUT_KIB, firstPast=True)
        elif kind == "archiveRenameRefused":
            self.module_fault(kind="sftpDeny", requests="rename,posix-rename", count=1000)
        elif kind == "archiveCutAtRename":
            self.module_fault(kind="afterSftp", operation="rename",
                              match="zvmConfig-" + ROLLBACK_VERSION, then="cut")
        elif kind == "archiveLostAfterMoveAside":
            # Away for thirty seconds of the module's time, inside what the
            # program gives a module to come back (both scaled alike).
            self.module_fault(kind="afterSftp", operation="rename",
                              match="/images/archives/zvmConfig.tgz", then="away",
                              awayMs=30000)
        else:
            raise ValueError(kind)

    def run_second(self):
        start = tempfile.mkdtemp(prefix="second-", dir=self.scratch)
        done = subprocess.run([self.tavu] + self.args(), capture_output=True, cwd=start,
                              timeout=self.limit)
        self.second_result = (start, done.returncode, done.stdout.decode("utf-8", "replace"))

    # The run.

    def args(self):
        return lab.update(["-q", "-oe", self.plan["enetOrder"], "-of", self.plan["fcOrder"],
                           "-cp", lab.BACKUP_PASSWORD]) + ["-l", self.package]

    def setup(self):
        lab.keep_bays(*self.plan["bays"])()
        if self.plan["road"] == "rollback":
            lab.kept_archive(ROLLBACK_VERSION)()
        if self.plan["fault"] == "archiveUploadCut":
            lab.large_archive(55, ARCHIVE_BULK_BYTES)
        fibre = [b for b in self.plan["bays"] if b in FIBRE]
        revisions = {b: COPY_REVISION[b] for b in fibre if b in COPY_REVISION}
        if revisions:
            lab.fibre_channel_copy_firmware(revisions)()
        for bay in fibre:
            lab.fibre_channel_boots(NEW_VERSION[FIBRE[bay]], bay)()

    def execute(self, limit):
        self.limit = limit
        self.setup()
        before = lab.state()
        self.modules_before = {m["bay"]: m for m in before["enclosures"][0]["modules"]}
        self.before = lab.snapshot()
        self.journal_before = self.before["seq"]
        self.scratch = tempfile.mkdtemp(prefix="campaign-", dir=os.environ.get("TAVU_SIM_DIR"))
        catalogue = lab.OLDER_IMAGES if self.plan["road"] == "rollback" else lab.DOMAIN_IMAGES
        images = [i for i in catalogue
                  if i.split(":")[0] in {self.type_of(b) for b in self.plan["bays"]}]
        self.package = lab.build_package(self.scratch, images, self.plan["imageSize"])
        self.start = tempfile.mkdtemp(prefix="start-", dir=self.scratch)
        self.process = subprocess.Popen([self.tavu] + self.args(), stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, cwd=self.start)
        watcher = threading.Thread(target=self.watch, daemon=True)
        watcher.start()
        players = []
        if self.plan["road"] == "rollback":
            players.append(threading.Thread(
                target=lab.lowest_bay_takes_the_kept_configuration,
                args=(self.process, self.journal_before), daemon=True))
        for player in players:
            player.start()
        try:
            out, err = self.process.communicate(timeout=limit)
        except subprocess.TimeoutExpired:
            self.process.kill()
            out, err = self.process.communicate()
            self.failures.append("no end within %d seconds" % limit)
        watcher.join()
        for player in players:
            player.join()
        if self.second is not None:
            self.second.join(limit)
        if self.watch_error:
            self.failures.append(self.watch_error)
        self.injected = self.injected_at is not None
        self.exit = self.process.returncode
        self.output = out.decode("utf-8", "replace")
        self.stderr = err.decode("utf-8", "replace")

    def library_log(self):
        """The program's logs of the run, as one text."""
        text = ""
        for name in sorted(os.listdir(self.start)):
            if name.endswith(".log"):
                with open(os.path.join(self.start, name), errors="replace") as log:
                    text += log.read()
        return text

    @staticmethod
    def type_of(bay):
        return ETHERNET.get(bay) or FIBRE[bay]

    def package_version(self, bay):
        if self.plan["road"] == "rollback":
            return ROLLBACK_VERSION
        return NEW_VERSION[self.type_of(bay)]


# ---- the checks ------------------------------------------------------------

TABLES = {lab.SELECTED_HEADING: "selected", **lab.RESULT_HEADINGS}


def read_console(output):
    """The bays of each table the console showed (selected, updated, failed,
    not attempted), and whether the run got to its end ("Firmware update
    completed")."""
    lines = lab.shown_lines(output)
    tables = {kind: [bay for serial, bay, _ in rows if serial == ENCLOSURE_SERIAL]
              for kind, rows in lab.table_rows(lines, TABLES).items()}
    return tables, "Firmware update completed" in lines


def check_console(output, exit_code, failures, who="the run"):
    tables, completed = read_console(output)
    selected = tables.get("selected", [])
    results = {k: tables.get(k, []) for k in ("updated", "failed", "notAttempted")}
    if not completed:
        if any(results.values()):
            failures.append("%s printed result tables without completing" % who)
        if exit_code == 0 and selected:
            failures.append("%s ended 0 without completing its update" % who)
        return tables, completed
    reported = results["updated"] + results["failed"] + results["notAttempted"]
    for bay in selected:
        if reported.count(bay) != 1:
            failures.append("%s reported bay %d in %d result tables" % (who, bay, reported.count(bay)))
    for bay in reported:
        if bay not in selected:
            failures.append("%s reported bay %d, which it had not selected" % (who, bay))
    wanted = 1 if results["failed"] or results["notAttempted"] else 0
    if exit_code != wanted:
        failures.append("%s ended %d, but its tables say %d" % (who, exit_code, wanted))
    return tables, completed


def settle(away_target):
    """Modules that the program restarted come back on their own: wait for
    them (not for one that a fault keeps away) before judging."""
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        state = lab.state()
        away = [m["bay"] for m in state["enclosures"][0]["modules"]
                if m.get("cli", {}).get("away") and m["bay"] != away_target]
        if not away:
            return state
        time.sleep(0.2)
    return lab.state()


def check_modules(run, tables, completed, failures):
    """Beyond the shared checks: a module reported updated is back from its
    restart; one reported not updated runs its old firmware or its rollback;
    after a run that ended early every module runs its old firmware or the
    package's; the domain keeps its primary."""
    plan = run.plan
    stays_down = plan["bay"] if plan["fault"] == "staysDown" and run.injected else None
    state = settle(stays_down)
    after = {m["bay"]: m for m in state["enclosures"][0]["modules"]}
    updated = set(tables.get("updated", [])) if completed else set()
    restarted = lab.restarted_addresses(run.journal_before)
    for bay in plan["bays"]:
        old = run.modules_before[bay]
        now = after[bay]
        wanted = run.package_version(bay)
        if bay in updated:
            # What the operator is told: it runs the package's firmware for
            # its type, and nothing waits to be activated.
            if now.get("cli", {}).get("away"):
                failures.append("bay %d reported updated has not come back" % bay)
            elif float(now["firmwareVersion"]) != float(wanted):
                failures.append("bay %d reported updated runs %s, not the package's %s" %
                                (bay, now["firmwareVersion"], wanted))
            if lab.staged_image(state, 0, bay):
                failures.append("bay %d reported updated still has an image staged" % bay)
            continue
        rollback = old.get("cli", {}).get("altFirmwareVersion")
        allowed = (old["firmwareVersion"], rollback) if completed else (
            old["firmwareVersion"], wanted)
        if now.get("address") in restarted or fibre_reset(bay):
            # The program restarted it and reports that it could not see it
            # come back on the new firmware in time (or, a Fibre Channel
            # module, could not read its status after the reset): it may
            # have since.
            allowed += (wanted,)
        if now["firmwareVersion"] not in allowed:
            failures.append("bay %d %s runs %s (it ran %s)" % (
                bay, "reported not updated" if completed else "after a run that ended early",
                now["firmwareVersion"], old["firmwareVersion"]))
    domain = state.get("domain")
    if not domain or not domain.get("primary"):
        failures.append("the domain has no primary module any more")


def check_kept_copies(run, failures):
    """No kept archive copy that was there before the run vanished without a
    whole replacement on its module: a new kept copy (the store's), or, on
    the rollback road, the copy itself made the active archive of the lower
    module (its partner's copies go with it)."""
    lower_active = lab.module_archives(lab.address(0, 1))["active"]
    for address, earlier in run.before["archives"].items():
        now = lab.module_archives(address)
        for name, content in sorted(earlier["kept"].items()):
            if name in now["kept"]:
                continue
            replaced = any(lab.archive_records(copy) is not None for copy in now["kept"].values())
            restored = (run.plan["road"] == "rollback" and lower_active is not None and
                        lower_active in [each["kept"].get(name)
                                         for each in run.before["archives"].values()])
            if not (replaced or restored):
                failures.append("the kept copy %s of %s vanished without a whole replacement" %
                                (name, address))


def check_no_secret_shown(run, failures):
    """No password of the lab on the console or its error stream."""
    for secret in lab.lab_secrets():
        for name, text in (("console", run.output), ("stderr", run.stderr)):
            if secret in text:
                failures.append("password %r on the %s" % (secret, name))


def ferlo_state(bay):
    """The simulator's state of the Fibre Channel module in `bay`."""
    return lab.control({"command": "ferlo", "enclosure": 0, "bay": bay})["module"]


def fibre_reset(bay):
    """Whether the program reset the Fibre Channel module in `bay` (the
    simulator counts the resets it took since the lab began)."""
    return bay in FIBRE and ferlo_state(bay)["resets"] > 0


def pending_images(run, tables):
    """Modules whose images the run leaves waiting by design, as the log
    or the fault shows: those reported not updated after the activation stopped to keep
    the domain (they were not restarted: the check exempts those that
    were), and one whose progress read 99 after its apply (what it staged is
    unknown to the program, which leaves it alone)."""
    log = run.library_log()
    pending = []
    # A store or restore of the archive that failed ends the Ethernet
    # activation before any module restarts, as a stopped activation does.
    if ("Aborting further activations" in log or "Error in Storing zvmConfig for Rollback" in log
            or "Error in Restroing the config information for Rollback Activation" in log):
        pending += [(0, bay) for bay in tables.get("failed", []) + tables.get("notAttempted", [])]
    if run.plan["fault"] == "progress99" and "It should be 100%" in log:
        pending.append((0, run.plan["bay"]))
    # A Fibre Channel module whose command failed or never ended: what it
    # did with its image is unknown to the program, which leaves it alone
    # (the simulated module sets nothing going on such a command, but an
    # update it was already running goes on).
    if run.plan["fault"] in ("fibreFail", "fibreStuck", "fibreIgnored") and run.injected:
        pending.append((0, run.plan["bay"]))
    return pending


def check_run(run):
    failures = run.failures
    tables, completed = check_console(run.output, run.exit, failures)
    lines = lab.shown_lines(run.output)
    pending = pending_images(run, tables)
    if run.second_result is not None:
        start, code, output = run.second_result
        check_console(output, code, failures, "the second run")
        second_tables, second_completed = read_console(output)
        if code not in (0, 1, 135):
            failures.append("the second run ended %d" % code)
        if second_completed:
            # The later report stands for the modules it names.
            for name in ("updated", "failed", "notAttempted"):
                tables.setdefault(name, [])
            for bay in second_tables.get("selected", []):
                for name in ("updated", "failed", "notAttempted"):
                    if bay in tables[name]:
                        tables[name].remove(bay)
                for name in ("updated", "failed", "notAttempted"):
                    if bay in second_tables.get(name, []):
                        tables[name].append(bay)
            completed = True
            lines = lines + lab.shown_lines(output)
        lab.check_leftovers(start, failures)
        lab.check_no_password(start, failures)
    if not run.injected and not (completed and run.exit == 0):
        failures.append("the fault's moment never came, yet the run did not succeed whole")
    check_modules(run, tables, completed, failures)
    check_kept_copies(run, failures)
    check_no_secret_shown(run, failures)
    lab.check_invariants(run.start, run.before, lines, failures, pending)
    return tables, completed


def count_events(run):
    """How many events of each moment's kind the run's bay saw: what the
    bounds of MOMENTS are drawn from."""
    family = "ethernet" if run.plan["bay"] in ETHERNET else "fibre"
    address = lab.address(0, run.plan["bay"])
    counts = {}
    for event in MOMENTS[family]:
        matches = moment(dict(run.plan, event=event), address)
        counts[event] = sum(1 for entry in lab.journal()
                            if entry["seq"] > run.journal_before and matches(entry))
    return counts


def journal_since(run, predicate):
    return any(entry["seq"] > run.injected_seq and predicate(entry) for entry in lab.journal())


def on_bay(run, bay=None):
    address = lab.address(0, run.plan["bay"] if bay is None else bay)
    return lambda entry: entry.get("service") == "ssh" and entry.get("address") == address


def fault_acted(run):
    """Whether the fault acted in the run, from the journal, the simulator's
    state or the program's log: a fault that was planted but met nothing
    counts as drawn, not as acted."""
    if not run.injected:
        return False
    kind = run.plan["fault"]
    bay = on_bay(run)
    log = run.library_log()
    evidence = {
        "transferDrop": lambda: journal_since(run, lambda e: bay(e) and e.get("event") == "dropped"),
        "applyExit3": lambda: journal_since(
            run, lambda e: bay(e) and "apply.update" in e.get("command", "") and
            e.get("exitStatus") == 3),
        "progress99": lambda: "UPDATE_PROGRESS(99)" in log,
        "staysDown": lambda: bool(lab.module(lab.state(), 0, run.plan["bay"])
                                  .get("cli", {}).get("away")),
        "checkpointNeverValid": lambda: journal_since(
            run, lambda e: "zvm_checkpoint_valid" in e.get("command", "")),
        "failoverNeverHappens": lambda: journal_since(
            run, lambda e: "zvm_failover_force" in e.get("command", "")),
        "baywardSessionExpires": lambda: journal_since(
            run, lambda e: e.get("service") == "bayward" and e.get("outcome") != "ok"),
        "domainRefusesLogins": lambda: journal_since(
            run, lambda e: e.get("service") == "zvm" and e.get("operation") == "userLogIn" and
            e.get("outcome") == "fault"),
        "secondRun": lambda: run.second_result is not None and run.second_result[1] == 135,
        "archiveWriteRefused": lambda: journal_since(
            run, lambda e: bay(e) and e.get("operation") == "refused" and
            e.get("request") == "write"),
        "archiveRenameRefused": lambda: journal_since(
            run, lambda e: bay(e) and e.get("operation") == "refused" and
            e.get("request") in ("rename", "posix-rename")),
        "archiveUploadCut": lambda: journal_since(
            run, lambda e: bay(e) and e.get("event") == "dropped" and
            e.get("bytesFromClient", 0) > ARCHIVE_CUT_KIB * 1024),
        "archiveCutAtRename": lambda: journal_since(
            run, lambda e: bay(e) and e.get("event") == "fault" and e.get("then") == "cut"),
        "archiveLostAfterMoveAside": lambda: journal_since(
            run, lambda e: bay(e) and e.get("event") == "fault" and e.get("then") == "away"),
    }
    if kind in SIGNALS:
        return "Got signal" in log
    if kind.startswith("fibre"):
        return bool(fault_taken(run))
    return evidence[kind]()


def fault_taken(run):
    """Whether the module took a planted Fibre Channel fault (a command came
    after it); None for the other kinds, whose faults act on their own."""
    if run.plan["fault"] not in ("fibreFail", "fibreStuck", "fibreIgnored") or not run.injected:
        return None
    return ferlo_state(run.plan["bay"])["pendingFaults"] == 0


def keep(run, directory):
    """The run's console, stderr, logs and journal, kept for its reader."""
    target = os.path.join(directory, "seed-%d" % run.plan["seed"])
    os.makedirs(target, exist_ok=True)
    with open(os.path.join(target, "console.txt"), "w") as console:
        console.write(getattr(run, "output", ""))
        console.write("\n--- stderr\n" + getattr(run, "stderr", ""))
    if run.second_result is not None:
        with open(os.path.join(target, "second-console.txt"), "w") as console:
            console.write("exit %d\n%s" % (run.second_result[1], run.second_result[2]))
    for start in (getattr(run, "start", None),
                  run.second_result[0] if run.second_result else None):
        if start and os.path.isdir(start):
            for root, _, files in os.walk(start):
                for name in files:
                    if name.endswith(".log"):
                        shutil.copy(os.path.join(root, name),
                                    os.path.join(target, os.path.basename(start) + "-" + name))
    shutil.copy(os.environ["TAVU_SIM_JOURNAL"], os.path.join(target, "journal.jsonl"))


def inside(seed, tavu, limit, keep_directory=None):
    plan = make_plan(seed)
    run = Run(plan, tavu)
    try:
        run.execute(limit)
        tables, completed = check_run(run)
        outcome = {"exit": run.exit, "completed": completed, "injected": run.injected,
                   "updated": tables.get("updated", []), "failed": tables.get("failed", []),
                   "notAttempted": tables.get("notAttempted", []),
                   "events": count_events(run), "taken": fault_taken(run),
                   "acted": fault_acted(run)}
    except Exception as error:  # the run could not be judged: a failure of its own
        run.failures.append("the run broke off: %s: %s" % (type(error).__name__, error))
        outcome = {"exit": None, "completed": False, "injected": False}
    if keep_directory:
        keep(run, keep_directory)
    if run.failures:
        print(getattr(run, "output", ""))
        print(getattr(run, "stderr", ""))
        log_lines(run)
    outcome["failures"] = run.failures
    print(RESULT_MARK + json.dumps(outcome), flush=True)
    return 0


def log_lines(run):
    """The program's own account of what failed, for the reader."""
    start = getattr(run, "start", None)
    if not start or not os.path.isdir(start):
        return
    for name in os.listdir(start):
        if name.endswith(".log"):
            with open(os.path.join(start, name), errors="replace") as log:
                for line in log.readlines()[-200:]:
                    print("log: " + line.rstrip("\n"))


# ---- outside: the campaign --------------------------------------------------

def one_run(seed, options):
    env = dict(os.environ)
    env["TAVU_TEST_TIME_SCALE"] = str(options.scale)
    env["TEST_KEYS"] = options.keys
    command = [LAB, "--sim", options.sim, "--scenario", SCENARIO,
               "--timeout", str(options.limit + 120), "--",
               "/usr/bin/python3", os.path.abspath(__file__), "--inside", str(seed),
               "--tavu", options.tavu, "--limit", str(options.limit)]
    if options.keep:
        command += ["--keep", options.keep]
    began = time.monotonic()
    done = subprocess.run(command, capture_output=True, env=env, timeout=options.limit + 300)
    seconds = time.monotonic() - began
    text = done.stdout.decode("utf-8", "replace")
    outcome = None
    for line in text.splitlines():
        if line.startswith(RESULT_MARK):
            outcome = json.loads(line[len(RESULT_MARK):])
    if done.returncode == 77:
        return seed, {"skipped": done.stderr.decode("utf-8", "replace").strip()}, seconds, ""
    if outcome is None:
        outcome = {"exit": None, "completed": False, "injected": False,
                   "failures": ["the lab ended %d without a result" % done.returncode]}
    detail = text + done.stderr.decode("utf-8", "replace") if outcome["failures"] else ""
    return seed, outcome, seconds, detail


def summary_line(plan, outcome, seconds):
    if outcome.get("skipped"):
        return "seed %d: skipped: %s" % (plan["seed"], outcome["skipped"])
    if outcome["exit"] is None:
        result = "no result"
    elif outcome["completed"]:
        result = "exit %d, updated %s, not successful %s, not attempted %s" % (
            outcome["exit"], outcome["updated"], outcome["failed"], outcome["notAttempted"])
    else:
        result = "exit %d before the result tables" % outcome["exit"]
    moment_text = "injected" if outcome["injected"] else "moment never came"
    if outcome.get("taken") is not None:
        moment_text += ", taken" if outcome["taken"] else ", never taken"
    return "seed %d: %s (%s) -> %s in %.0f s: %s; the bay's events %s" % (
        plan["seed"], describe(plan), moment_text,
        result, seconds, "FAILED" if outcome["failures"] else "ok", outcome.get("events"))


def campaign(options):
    seeds = options.seeds or [options.seed + i for i in range(options.runs)]
    kinds = collections.Counter()
    injected = collections.Counter()
    taken = collections.Counter()
    acted = collections.Counter()
    passed = collections.Counter()
    failed = []
    skipped = 0
    log = open(options.details, "a") if options.details else None
    with concurrent.futures.ThreadPoolExecutor(options.jobs) as pool:
        futures = [pool.submit(one_run, seed, options) for seed in seeds]
        for future in concurrent.futures.as_completed(futures):
            seed, outcome, seconds, detail = future.result()
            plan = make_plan(seed)
            print(summary_line(plan, outcome, seconds), flush=True)
            if outcome.get("skipped"):
                skipped += 1
                continue
            kinds[plan["fault"]] += 1
            if outcome["injected"]:
                injected[plan["fault"]] += 1
            if outcome.get("taken"):
                taken[plan["fault"]] += 1
            if outcome.get("acted"):
                acted[plan["fault"]] += 1
            if not outcome["failures"]:
                passed[plan["fault"]] += 1
            if outcome["failures"]:
                failed.append(seed)
                for failure in outcome["failures"]:
                    print("  seed %d: %s" % (seed, failure), flush=True)
                if log:
                    log.write("==== seed %d\n%s\n" % (seed, detail))
                    log.flush()
    if skipped == len(seeds):
        print("no lab could be made on this machine")
        return 77
    print("runs: %d, passed %d, failed %d" % (len(seeds) - skipped,
                                               len(seeds) - skipped - len(failed), len(failed)))
    print("  %-26s %6s %6s %6s %6s" % ("kind", "drawn", "moment", "acted", "passed"))
    for kind in sorted(kinds):
        print("  %-26s %6d %6d %6d %6d" % (kind, kinds[kind], injected[kind], acted[kind],
                                           passed[kind]))
    for seed in sorted(failed):
        print("failed: seed %d (replay: --seed %d --runs 1)" % (seed, seed))
    print("%d passed, %d failed" % (len(seeds) - skipped - len(failed), len(failed)))
    return 1 if failed else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    # Each run works in a directory of its own: paths given relative to
    # where the campaign started are made whole.
    parser.add_argument("--tavu", required=True, type=os.path.abspath)
    parser.add_argument("--sim", type=os.path.abspath)
    parser.add_argument("--keys", type=os.path.abspath,
                        help="the signing key pair that TAVU trusts")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--seeds", type=lambda text: [int(s) for s in text.split(",")],
                        help="these seeds (comma-separated) in place of --seed and --runs")
    parser.add_argument("--jobs", type=int, default=1)
    parser.add_argument("--scale", type=int, default=100, help="TAVU_TEST_TIME_SCALE of the labs")
    parser.add_argument("--limit", type=int, default=600, help="seconds a run may take")
    parser.add_argument("--details", help="file for the console and log of failed runs")
    parser.add_argument("--keep", type=os.path.abspath,
                        help="directory for every run's console, logs and journal")
    parser.add_argument("--inside", type=int, help=argparse.SUPPRESS)
    options = parser.parse_args()
    if options.inside is not None:
        return inside(options.inside, options.tavu, options.limit, options.keep)
    if not options.sim or not options.keys:
        parser.error("--sim and --keys are needed")
    return campaign(options)


if __name__ == "__main__":
    sys.exit(main())
