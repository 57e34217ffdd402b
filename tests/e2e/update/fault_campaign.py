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

A run's seed decides everything that differs between runs
(campaign_plan.py): the fault, every kind as often as any other, and its
parameters; the road (an upgrade that keeps the configuration archive for
a later rollback, or the rollback to the firmware whose archive the pair
kept, as the kind allows); which bays stay (the domain pair always, up to
two more, and a module the kind can act on); the activation orders; the
image size; the bay the fault aims at; and the moment, a step of that
bay's own update as the journal shows it (its checks, its staging, its
image, its apply, the marker after it, its restart; for a Fibre Channel
module the N-th command written to its command block), drawn among the
steps after which the fault can still act. The faults: a connection cut in
the image's transfer, the apply failing, its progress stuck at 99, a
module that stays down after its restart, the checkpoint never valid, the
failover never happening, the Bayward's sessions expiring, the domain
manager refusing logins, a second run, a Fibre Channel module's command
failing, stuck or ignored, SIGINT, SIGTERM, SIGHUP and SIGQUIT, and on the
primary the archive's faults (on the store's road a write refused, a
rename refused, the upload cut; on the restore's a rename refused, the
session cut at the rename, the module lost once its archive stood aside).
Every run passes -cp. A fault whose moment never came leaves a run without
a fault, which must then succeed whole. Whether a planted fault acted, the
simulator's journal says (the command, connection, request or call that
took it), for a Fibre Channel module's faults its state, for a signal the
program's log.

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
The checks are in campaign_checks.py.

Usage (as root, from the source tree):
  fault_campaign.py --tavu BIN --sim SIM --keys DIR [--seed S] [--runs N]
                    [--jobs J] [--scale X]
Each run prints its seed, fault, moment, whether the fault acted, and its
outcome (--outcomes FILE gathers them as JSON lines, for tables over
several campaigns); the end, the counts (runs; per fault kind how often it
was drawn, its moment came, it acted and its runs passed; failures with
the seed that replays each: --seed S --runs 1). The exit code is 1 when a run failed, 77 when this
machine cannot make labs (as the lab itself says).
"""
import argparse
import collections
import concurrent.futures
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import update_lab as lab  # noqa: E402  (the shared checks of the update labs)
from campaign_checks import ARCHIVE_CUT_KIB, check_run, fault_acted  # noqa: E402
from campaign_plan import (COPY_REVISION, ETHERNET, FIBRE, NEW_VERSION, PAIR,  # noqa: E402
                           ROLLBACK_VERSION, SIGNALS, describe, make_plan, moment, nth)

LAB = os.path.join(HERE, "..", "..", "sim", "lab")
SCENARIO = "enclosure8-domain"
RESULT_MARK = "campaign-result: "
# The primary's archive for a cut in its kept copy's upload: larger than
# the cut's mark (ARCHIVE_CUT_KIB) once compressed.
ARCHIVE_BULK_BYTES = 400 * 1024

# ---- inside the lab: one run -----------------------------------------------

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
            # The first connection that carries more than that: the image's.
            self.module_fault(kind="drop", afterKiB=self.plan["afterKiB"], firstPast=True,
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
        self.versions = lab.package_versions(self.package)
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
        """The version of the package's image for the bay's module type, as
        its descriptor names it."""
        return self.versions.get(self.type_of(bay), "")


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
    if not outcome["injected"]:
        moment_text = "moment never came"
    else:
        moment_text = "planted, acted" if outcome.get("acted") else "planted, never acted"
    return "seed %d: %s (%s) -> %s in %.0f s: %s" % (
        plan["seed"], describe(plan), moment_text,
        result, seconds, "FAILED" if outcome["failures"] else "ok")


def print_table(kinds, injected, acted, passed):
    """Per fault kind: how often it was drawn, its moment came, it acted, and
    its runs passed."""
    print("  %-26s %6s %6s %6s %6s" % ("kind", "drawn", "moment", "acted", "passed"))
    for kind in sorted(kinds):
        print("  %-26s %6d %6d %6d %6d" % (kind, kinds[kind], injected[kind], acted[kind],
                                           passed[kind]))


def campaign(options):
    seeds = options.seeds or [options.seed + i for i in range(options.runs)]
    kinds = collections.Counter()
    injected = collections.Counter()
    acted = collections.Counter()
    passed = collections.Counter()
    failed = []
    skipped = 0
    log = open(options.details, "a") if options.details else None
    outcomes = open(options.outcomes, "a") if options.outcomes else None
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
            if outcome.get("acted"):
                acted[plan["fault"]] += 1
            if not outcome["failures"]:
                passed[plan["fault"]] += 1
            if outcomes:
                outcomes.write(json.dumps(dict(outcome, seed=seed, fault=plan["fault"],
                                               seconds=round(seconds))) + "\n")
                outcomes.flush()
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
    print_table(kinds, injected, acted, passed)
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
    parser.add_argument("--outcomes", help="file that gathers each run's outcome as a JSON line")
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
