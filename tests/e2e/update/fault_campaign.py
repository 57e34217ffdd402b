#!/usr/bin/python3
"""A random fault campaign: full updates of a simulated domain through the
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
parameters; the scenario ("enclosure8-domain", or for the Bayward's faults
as often "domain2-enclosures", a domain of two enclosures, with the fault
on either enclosure's Bayward); the road (an upgrade that keeps the
configuration archive for a later rollback, or the rollback to the firmware
whose archive the pair kept, as the kind allows); which module of the pair
is the domain's primary at the start (bay 1, or bay 2 as every upgrade by
the program leaves it); the pair's start state (fresh, or as an upgrade by
the program left it: the copy kept for the version before, which it reports
as its alternate image; a rollback always starts so); the package (a newer
version, or on one upgrade in five the modules' own version with a build
they do not run); which modules stay (the domain pair always, and a few
more with a module the kind can act on); the road of each Fibre Channel
module's image (staged on a module of the pair and fetched from its FTP
service, or copied to the module); the activation orders; the image size;
the module the fault aims at; and the moment, a step of that module's own
update as the journal shows it (its checks, its staging, its image, its
apply, the marker after it, its restart; for a Fibre Channel module the
N-th command written to its command block), drawn among the steps after
which the fault can still act.

The faults: a connection cut in the image's transfer, the apply failing,
its progress read as 99 right after it (on the apply's own session), a
module that stays down after its restart or boots its previous image, the
checkpoint never valid, the failover never happening, the Bayward's
sessions expiring, the Bayward refusing logins (once, three times or for
the rest of the run; from the moment on, its
sessions ended then, or from the next login that comes), the domain manager
refusing logins, a second run (naming the Bayward as the first run does, or
by its IPv4-mapped IPv6 address), a Fibre Channel module's command failing,
stuck or ignored, SIGINT, SIGTERM, SIGHUP and SIGQUIT, "ftpctl -d" failing
on a module that staged a Fibre Channel image, on the rollback road the
lowest bay not coming up as the domain's primary, a module of the pair away
for a moment once the store wrote its copy (the program's next connection
to it, the store's next session or the set to automatic roles that follows
a failed store, finds it away), and the archive's faults on either module
of the pair: on the store's road a write refused, a rename refused, the
upload cut; on the restore's, on the lower module a rename refused, the
session cut at the rename, the module lost for a moment once its archive
stood aside, on the higher one the removal of its archives refused (from
the start, or once its active archive is gone); the primary silent at its
set to slave for a moment (or long), on either road; on the rollback's
road the lowest bay lost (hung, new connections refused) once the odd side
restarts, before its own restart, and brought back by the operator after
the run. A moment is counted in the program's steps, not in time: a module
away or hung for a moment refuses the program's next connection to it and
is back for the one after (a time would race the program's tries against
the simulator's timer, and a busy machine would change the verdict); a
hang that is long lasts to the program's end. Every run passes -cp. A
fault whose moment never came leaves a run without a fault, which must
then succeed whole.
Whether a planted fault acted, the simulator's journal says (the command,
connection, request or call that took it, or the restart that it was
waiting for), for a Fibre Channel module's faults its state, for a second
run that it met the first run's lock, for a signal the program's log.

After each run:
- the run ended by itself within its limit;
- the exit code agrees with the console: 0 only when the result tables were
  printed and every module the run selected is in the "updated" table; 1
  when a "not successful" or "not attempted" table has rows; otherwise a
  failure code and no result tables;
- every module selected appears in one result table, once;
- a module reported updated runs the version and the build that the
  package's descriptor names for its type, is back from its restart and
  has no image staged; one reported not updated runs its old firmware or
  its rollback (the alternate image), and keeps no image staged unless its
  restart was asked for, the activation stopped before its turn (the log
  says so), or it is a Fibre Channel module whose command failed or never
  ended (what it did with its image is unknown to the program);
- nothing lost: the domain keeps a primary; the configuration archive of
  the domain pair is the one it had, or a rollback copy put back; every kept
  copy is the one from before or a whole copy of the active archive, and
  none that existed vanished without a whole replacement; after a run on
  the rollback road that touched the pair, each module of the pair has the
  active archive of the firmware it boots next (the staged image's, or the
  running firmware's), or an ERROR line names it, and a rollback that
  stopped with the restored configuration on the lowest bay says so;
- a Bayward that refuses logins is tried a bounded number of times (200 in
  a run at most), not until the domain's recovery wait runs out, and a
  temporary user that a Bayward refusing every login keeps is told on the
  console in an ERROR line naming that Bayward;
- the domain keeps its manager: every Ethernet module of the run is
  configured for automatic roles again (the pair is set to slave during
  the update), unless the rollback restarted it into the restored
  configuration, and "tavu -a version" ends with 0 afterwards;
- no password of the lab (the -cp one included) on the console;
- every module that the console names "Previous firmware update was not
  completed" holds an update marker ("/tmp/fwupdate-..."), as the module
  farm shows once the run has ended: the operator resets each module named
  so, and a reset cuts the network of every blade behind it;
- the checks of every update lab (update_lab.check_invariants): no
  temporary Bayward user left, every login logged out, no lock file, work
  directory, update lock or Bayward lock left (however the address was
  spelled), no password in the log or the journal.
The checks are in campaign_checks.py.

Then the operator's recovery (campaign_rerun.py): the fault is over (a
module it kept down brought back, the lab's state as before it), and the
operator runs the same update again; when the program refuses because a
module's previous update was not completed, the operator resets the
modules it names and runs it once more. Each of these runs passes the
checks above, without a fault; the last must finish the update (exit 0,
every module of the update on the package's firmware) or refuse with a
reason an operator can act on (campaign_rerun.ACTIONABLE); "tavu -a
version" ends with 0 after the resets too.

Usage (as root, from the source tree):
  fault_campaign.py --tavu BIN --sim SIM --keys DIR [--seed S] [--runs N]
                    [--seeds S,S,...] [--jobs J] [--scale X] [--limit SECONDS]
                    [--acted-at-least PERCENT] [--outcomes FILE] [--details FILE]
                    [--keep DIR]
Each run prints its seed, fault, moment, whether the fault acted, its
outcome and its re-run's (the modules reset before it, its exit or the
refusal) (--outcomes FILE gathers them as JSON lines, for tables over
several campaigns); the end, the counts (runs; per fault kind how often it
was drawn, its moment came, it acted and its runs passed; failures with
the seed that replays each: --seed S --runs 1) and the kinds that acted in
fewer than PERCENT (90) of their draws. The exit code is 1 when a run
failed, or with --acted-at-least when a kind acted in fewer than that
share of its draws; 77 when this machine cannot make labs (as the lab
itself says).

Seeds used by earlier campaigns: 38, 108, 149, 1001 to 1091, 2005 to 2056,
60001 to 60200, 80001 to 80200, 90008 to 90315, 131001 to 131060 and 162001
to 162800 (their plans were drawn by earlier versions of campaign_plan.py);
683001 to 683400 are taken for the first campaigns of these plans,
990001 to 990400 for trying them out, and 760001, 760007, 760079 and 760220
(re-runs that name modules unfinished beside a Fibre Channel module or one
the faulted run updated) for the check of what the console names so, and
741007, 741023, 741117, 741233, 741288 and 741326 (upgrades stopped between
the backup's restart and the failover, and their re-runs) for the pair on
two versions; 684001 to 684999 for the read after the apply and the faults
counted in the program's connections; 871000 to 871199 for the first
campaign that draws the primary's bay and the pair's start state. A new
campaign takes seeds none of those used.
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
from campaign_checks import (ARCHIVE_CUT_KIB, LOST_COMMAND, bayward_addresses,  # noqa: E402
                             check_run, fault_acted, package_images)
from campaign_plan import (COPY_REVISION, PAIR, REBUILD_BUILD, REBUILD_VERSION,  # noqa: E402
                           ROLLBACK_VERSION, SIGNALS, describe, is_enet, make_plan, moment, nth,
                           place_text, type_of)
from campaign_rerun import recover  # noqa: E402
from campaign_ssh import ModuleLink  # noqa: E402

LAB = os.path.join(HERE, "..", "..", "sim", "lab")
RESULT_MARK = "campaign-result: "
# A lab holds the faulted run and the operator's runs after it: at most two
# (one refused for the modules the operator then resets), each within the
# run's limit.
RUNS_PER_LAB = 3
# A fault that seldom acts tests little: the share of its draws in which
# every kind should act, shown at the end of a campaign.
DEFAULT_ACTED_PERCENT = 90
# The primary's archive for a cut in a kept copy's upload: larger than the
# cut's mark (ARCHIVE_CUT_KIB) once compressed.
ARCHIVE_BULK_BYTES = 400 * 1024
# A module away or hung "for a moment" is so for the program's next
# connection to it: that one is refused, and the module is back for the one
# after it, however late the program or the simulator runs (a time would
# race the program's tries against the simulator's timer). A module hung
# "long" stays so to the program's end (its monitor gives the module's
# thread up, more than five of its polls unanswered, and the run goes on
# without it); the operator brings it back then.
MOMENT_CONNECTIONS = 1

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
        # Threads and clients of the faults that play a part during the run.
        self.fault_players = []
        # The places that the fault brought back from a hang: as from a
        # restart, onto the image each has staged (the program's doing or not).
        self.fault_restarts = set()
        self.lost_link = None
        # Whether the fault takes its module away for a count of the
        # program's connections (end_counted_away).
        self.counted_away = False
        self.state_before = []
        self.reruns = []

    def address(self, place):
        return lab.address(*place)

    def watch(self):
        """Injects the fault at the plan's moment: the N-th event of its kind
        for its module, from the snapshot on; gives up when the program
        ends."""
        try:
            place = self.plan["place"]
            found = lab.await_journal(
                nth(moment(self.plan, self.address(place), bayward_addresses(place[0])),
                    self.plan["nth"]),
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
                          "address": self.address(self.plan["place"])}, **fault))

    def ferlo_fault(self, fault):
        enclosure, bay = self.plan["place"]
        lab.control({"command": "ferlo", "enclosure": enclosure, "bay": bay,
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
            # The read after the apply, on the apply's own session: the
            # module's reads before it (the checks', the one before the
            # apply) and the monitor's polls on their own sessions leave
            # the fault for it, however the run's timing falls.
            self.module_fault(kind="value", property="update_progress", value="99",
                              afterCommand="apply.update")
        elif kind == "staysDown":
            self.module_fault(kind="stayDown")
        elif kind == "bootsPreviousImage":
            self.module_fault(kind="previousImage")
        elif kind == "lowestNotPrimary":
            self.module_fault(kind="staysSlave")
        elif kind == "ftpDisableFails":
            self.module_fault(kind="exitStatus", match="ftpctl -d", exitStatus=1)
        elif kind == "checkpointNeverValid":
            for place in PAIR:
                self.set_for_the_run("/enclosures/%d/modules/%d/cli/checkpointValid" %
                                     (place[0], lab.index_of(*place)), False)
        elif kind == "failoverNeverHappens":
            # A day: never, however slow the run.
            self.set_for_the_run("/moduleTimes/failoverMs", 86400000)
        elif kind == "baywardSessionExpires":
            lab.control({"command": "expireSessions", "service": "bayward",
                         "enclosure": self.plan.get("baywardEnclosure", 0)})
        elif kind == "baywardRefusesLogins":
            enclosure = self.plan.get("baywardEnclosure", 0)
            # The simulator takes up to 1000 refusals a plan; a refusal that
            # lasts is twenty of them, more logins than a run that logs in
            # again without end makes before its limit.
            plans = 20 if self.plan["refusals"] >= 1000 else 1
            for _ in range(plans):
                lab.control({"command": "fault", "service": "bayward", "operation": "userLogIn",
                             "address": bayward_addresses(enclosure)[0],
                             "reason": "The Bayward refuses logins",
                             "count": self.plan["refusals"]})
            if self.plan["sessionsEnd"]:
                lab.control({"command": "expireSessions", "service": "bayward",
                             "enclosure": enclosure})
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
        elif kind == "pairAwayAtAuto":
            # Once the store wrote the module's kept copy under its
            # temporary name: the program's next connection to the module
            # (the store's next session, or the set back to automatic roles
            # that follows a failed store) finds it away, the one after
            # finds it back.
            self.module_fault(kind="afterSftp", operation="write", match="rollback_incoming",
                              then="away", awayConnections=MOMENT_CONNECTIONS)
            self.counted_away = True
        elif kind == "primarySilentAtSlave":
            # The primary hangs on the set to slave: for a moment (back at
            # the program's next connection to it, as from a restart), or
            # long (to the program's end).
            counted = {"awayConnections": MOMENT_CONNECTIONS} \
                if self.plan["hang"] == "moment" else {}
            self.module_fault(kind="silent", match="config_zvm_mode=slave", **counted)
            self.play(self.end_the_hang)
        elif kind == "lowestLostBeforeRestart":
            # The lowest bay hangs on the lab's own command (over the link
            # opened before the run, so that it hangs at once): lost until
            # the operator brings it back after the run.
            self.module_fault(kind="silent", match=LOST_COMMAND)
            self.lost_link.send(LOST_COMMAND)
        elif kind.startswith("archive"):
            self.archive_fault(kind)
        else:
            raise ValueError(kind)

    def set_for_the_run(self, pointer, value):
        """A fault that is a state of the lab: set now, as it was again once
        the fault is over (end_fault)."""
        here = lab.state()
        for part in pointer.strip("/").split("/"):
            here = here[int(part)] if isinstance(here, list) else here[part]
        self.state_before.append((pointer, here))
        lab.set_state(pointer, value)

    def end_fault(self):
        """The lab's state as before the fault, where the fault was one."""
        for pointer, value in reversed(self.state_before):
            lab.set_state(pointer, value)
        self.state_before = []

    def play(self, target):
        """Runs `target` beside the run. A player that breaks off fails the
        run: a fault that was never ended (a module left hung for good)
        would otherwise be judged as the program's doing."""
        def guarded():
            try:
                target()
            except Exception as error:  # reported as the run's failure
                self.watch_error = self.watch_error or (
                    "the fault's player broke off: %r" % error)
        player = threading.Thread(target=guarded, daemon=True)
        self.fault_players.append(player)
        player.start()

    def end_the_hang(self):
        """Once the primary hangs and the program has ended, the operator
        brings the module back if it still hangs (a hang for a moment ended
        at the program's next connection to it). Either way it came back as
        from a restart, onto what it had staged."""
        address = self.address(self.plan["place"])

        def hung(entry):
            return (entry.get("address") == address and entry.get("outcome") == "silent" and
                    "config_zvm_mode=slave" in entry.get("command", ""))
        found = lab.await_journal(hung, self.journal_before, self.process)
        if found is None and not any(hung(e) for e in lab.journal()
                                     if e["seq"] > self.journal_before):
            return
        while self.process.poll() is None:
            time.sleep(0.1)
        self.fault_restarts.add(self.plan["place"])
        if lab.module(lab.state(), *self.plan["place"])["cli"].get("away"):
            lab.control({"command": "moduleBack", "address": address})

    def end_counted_away(self):
        """A module away for a count of the program's connections that the
        program never made is brought back once the program has ended, on
        the firmware it ran, as the operator finds it."""
        address = self.address(self.plan["place"])
        taken = [e for e in lab.journal() if e["seq"] > self.journal_before and
                 e.get("address") == address and e.get("event") == "fault" and
                 e.get("then") == "away"]
        back = [e for e in lab.journal() if e["seq"] > self.journal_before and
                e.get("address") == address and e.get("event") == "back"]
        if taken and not back:
            lab.control({"command": "moduleBack", "address": address})

    def archive_fault(self, kind):
        if kind == "archiveWriteRefused":
            # The next read of the active archive is the store's; the
            # connection after it, the kept copy's upload, refuses writes.
            self.module_fault(kind="afterSftp", operation="read",
                              match="/images/archives/zvmConfig.tgz", then="deny",
                              requests="write")
        elif kind in ("archiveWriteRefusedHigher", "archiveRemoveRefusedHigher"):
            # The higher module's last marker is written: every later write
            # (or remove) there is the store's (or the restore's).
            self.module_fault(kind="sftpDeny", count=1000,
                              requests="write" if "Write" in kind else "remove")
        elif kind in ("archiveUploadCut", "archiveUploadCutHigher"):
            self.module_fault(kind="drop", afterKiB=ARCHIVE_CUT_KIB, firstPast=True)
        elif kind in ("archiveRenameRefused", "archiveRenameRefusedHigher"):
            self.module_fault(kind="sftpDeny", requests="rename,posix-rename", count=1000)
        elif kind == "archiveCutAtRename":
            self.module_fault(kind="afterSftp", operation="rename",
                              match="zvmConfig-" + ROLLBACK_VERSION, then="cut")
        elif kind == "archiveLostAfterMoveAside":
            # Away for the program's next connection to it, back for the
            # one after.
            self.module_fault(kind="afterSftp", operation="rename",
                              match="/images/archives/zvmConfig.tgz", then="away",
                              awayConnections=MOMENT_CONNECTIONS)
            self.counted_away = True
        elif kind == "archiveKeptRemoveRefusedHigher":
            # Once the commit removed the active archive that the higher
            # module held aside for its restart, its next connections
            # refuse to remove its kept copies.
            self.module_fault(kind="afterSftp", operation="remove",
                              match="_active.tgz", then="deny",
                              requests="remove", connections=1000)
        else:
            raise ValueError(kind)

    def run_second(self):
        start = tempfile.mkdtemp(prefix="second-", dir=self.scratch)
        done = subprocess.run([self.tavu] + self.args(self.plan["secondAddress"]),
                              capture_output=True, cwd=start, timeout=self.limit)
        self.second_result = (start, done.returncode, done.stdout.decode("utf-8", "replace"))

    # The run.

    def args(self, bayward=lab.BAYWARD):
        return (["-a", "update", "-i", bayward] + lab.ADMIN + lab.DOMAIN_ADMIN +
                ["-q", "-oe", self.plan["enetOrder"], "-of", self.plan["fcOrder"],
                 "-cp", lab.BACKUP_PASSWORD, "-l", self.package])

    def build_package(self):
        """The run's signed package: the images of the module types it
        updates, as the road and the package of the plan want them."""
        types = {type_of(self.plan, place) for place in self.plan["bays"]}
        if self.plan["road"] == "rollback":
            catalogue = lab.OLDER_IMAGES
        elif self.plan["package"] == "rebuild":
            catalogue = [image.replace(":4.50:", ":%s:" % REBUILD_VERSION)
                         for image in lab.DOMAIN_IMAGES]
        else:
            catalogue = lab.DOMAIN_IMAGES
        images = [i for i in catalogue if i.split(":")[0] in types]
        build_id = REBUILD_BUILD if self.plan["package"] == "rebuild" else None
        self.package = lab.build_package(self.scratch, images, self.plan["imageSize"],
                                         build_id=build_id)
        self.images = package_images(self.package)
        self.versions = {kind: version for kind, (version, _) in self.images.items()}

    def setup(self):
        for enclosure in sorted({place[0] for place in self.plan["bays"]}):
            lab.keep_bays(*[bay for e, bay in self.plan["bays"] if e == enclosure],
                          enclosure=enclosure)()
        if self.plan["scenario"] == "domain2-enclosures" and not any(
                place[0] == 1 for place in self.plan["bays"]):
            lab.keep_bays(enclosure=1)()
        if self.plan["primaryBay"] != PAIR[0][1]:
            # Bay 2 the domain's primary, bay 1 its backup: the roles as
            # every upgrade by the program leaves them.
            domain = lab.state()["domain"]
            lab.set_state("/domain/primary", domain["backup"])
            lab.set_state("/domain/backup", domain["primary"])
        if self.plan["start"] == "upgradedOnce":
            # The copy kept for the version the pair ran before, which it
            # reports as its alternate image: the road back to it is open.
            lab.kept_archive(ROLLBACK_VERSION)()
        if self.plan["fault"] in ("archiveUploadCut", "archiveUploadCutHigher"):
            lab.large_archive(55, ARCHIVE_BULK_BYTES)
        for place in self.plan["bays"]:
            if is_enet(self.plan, place):
                continue
            enclosure, bay = place
            kind = type_of(self.plan, place)
            if self.plan["fibreRoads"][place] == "copy" and kind in COPY_REVISION:
                revision = COPY_REVISION[kind]
                lab.set_state("/enclosures/%d/modules/%d/vendorBlocks/27" %
                              (enclosure, lab.index_of(enclosure, bay)),
                              revision.encode().hex().upper() + "00" * (16 - len(revision)))
            # It comes back from its reset on the package's image: its
            # revision and its build.
            version, build = self.images[kind]
            lab.control({"command": "ferlo", "enclosure": enclosure, "bay": bay,
                         "newRevision": version, "newBuild": build})

    def execute(self, limit):
        self.limit = limit
        self.scratch = tempfile.mkdtemp(prefix="campaign-", dir=os.environ.get("TAVU_SIM_DIR"))
        self.build_package()
        self.setup()
        if self.plan["fault"] == "lowestLostBeforeRestart":
            self.lost_link = ModuleLink(self.scratch, PAIR[0])
            if not self.lost_link.ready(limit):
                self.failures.append("no connection to bay %s to lose it over" %
                                     place_text(PAIR[0]))
        try:
            self.launch(watch=True)
        finally:
            if self.lost_link is not None:
                self.lost_link.close()

    def launch(self, watch):
        """Runs the update from the lab as it stands; with `watch`, the
        plan's fault is injected at its moment."""
        before = lab.state()
        self.modules_before = {(e, m["bay"]): m for e, enclosure in enumerate(before["enclosures"])
                               for m in enclosure["modules"]}
        self.before = lab.snapshot()
        self.journal_before = self.before["seq"]
        self.start = tempfile.mkdtemp(prefix="start-", dir=self.scratch)
        self.process = subprocess.Popen([self.tavu] + self.args(), stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, cwd=self.start)
        players = [threading.Thread(target=self.watch, daemon=True)] if watch else []
        for player in players:
            player.start()
        try:
            out, err = self.process.communicate(timeout=self.limit)
        except subprocess.TimeoutExpired:
            self.process.kill()
            out, err = self.process.communicate()
            self.failures.append("no end within %d seconds" % self.limit)
        for player in players + self.fault_players:
            player.join()
        if self.counted_away:
            self.end_counted_away()
        if self.second is not None:
            self.second.join(self.limit)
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

    def type_of(self, place):
        return type_of(self.plan, place)

    def package_image(self, place):
        """The version and build of the package's image for the module's
        type, as its descriptor names them (empty when it has none)."""
        return self.images.get(self.type_of(place), ("", ""))

    def package_version(self, place):
        return self.package_image(place)[0]


class Rerun(Run):
    """The operator's run after the faulted one: the same update with the
    same package, from the lab as the faulted run and the operator left it,
    without a fault."""

    def __init__(self, first):
        super().__init__(dict(first.plan, fault=None), first.tavu)
        for name in ("limit", "scratch", "package", "images", "versions"):
            setattr(self, name, getattr(first, name))

    def execute(self, limit):
        self.launch(watch=False)


def keep(run, directory, subdirectory=None):
    """The run's console, stderr, logs and journal, kept for its reader in
    `directory`'s `subdirectory` ("seed-SEED" when none); the
    operator's runs after it too."""
    target = os.path.join(directory, subdirectory or "seed-%d" % run.plan["seed"])
    os.makedirs(target, exist_ok=True)
    for number, each in enumerate([run] + run.reruns):
        name = "console.txt" if number == 0 else "rerun-%d-console.txt" % number
        with open(os.path.join(target, name), "w") as console:
            console.write("exit %s\n" % getattr(each, "exit", None))
            console.write(getattr(each, "output", ""))
            console.write("\n--- stderr\n" + getattr(each, "stderr", ""))
    if run.second_result is not None:
        with open(os.path.join(target, "second-console.txt"), "w") as console:
            console.write("exit %d\n%s" % (run.second_result[1], run.second_result[2]))
    for start in [getattr(run, "start", None),
                  run.second_result[0] if run.second_result else None] + [
                      getattr(each, "start", None) for each in run.reruns]:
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
    outcome = {"exit": None, "completed": False, "injected": False}
    try:
        run.execute(limit)
        tables, completed = check_run(run)
        # Whether the fault acted is read before the operator's runs add to
        # the journal.
        outcome = {"exit": run.exit, "completed": completed, "injected": run.injected,
                   "acted": fault_acted(run)}
        for name in ("updated", "failed", "notAttempted"):
            outcome[name] = [place_text(place) for place in tables.get(name, [])]
        outcome["rerun"] = recover(run, lambda: Rerun(run))
    except Exception as error:  # the run could not be judged: a failure of its own
        run.failures.append("the run broke off: %s: %s" % (type(error).__name__, error))
    return report(run, outcome, keep_directory)


def report(run, outcome, keep_directory, subdirectory=None):
    """Keeps the run where asked, shows what a failed one printed and
    logged, and hands its outcome to the outside as the last line."""
    if keep_directory:
        keep(run, keep_directory, subdirectory)
    if run.failures:
        for each in [run] + run.reruns:
            print(getattr(each, "output", ""))
            print(getattr(each, "stderr", ""))
            log_lines(each)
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
    command = [LAB, "--sim", options.sim, "--scenario", make_plan(seed)["scenario"],
               "--timeout", str(options.limit * RUNS_PER_LAB + 120), "--",
               "/usr/bin/python3", os.path.abspath(__file__), "--inside", str(seed),
               "--tavu", options.tavu, "--limit", str(options.limit)]
    if options.keep:
        command += ["--keep", options.keep]
    began = time.monotonic()
    done = subprocess.run(command, capture_output=True, env=env,
                          timeout=options.limit * RUNS_PER_LAB + 300)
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
    rerun = outcome.get("rerun")
    if rerun is not None:
        steps = ([" after setting bays %s to auto" % ",".join(rerun["setAuto"])]
                 if rerun.get("setAuto") else []) + (
            [" after resetting bays %s" % ",".join(rerun["resets"])] if rerun["resets"] else [])
        result += "; re-run%s: %s" % (
            " and".join(steps),
            "exit %s" % rerun["exit"] if not rerun["refused"] else "refused (%s)" %
            rerun["refused"])
    return "seed %d: %s (%s) -> %s in %.0f s: %s" % (
        plan["seed"], describe(plan), moment_text,
        result, seconds, "FAILED" if outcome["failures"] else "ok")


def print_table(kinds, injected, acted, passed):
    """Per fault kind: how often it was drawn, its moment came, it acted
    (also as a share of its draws), and its runs passed."""
    print("  %-31s %6s %6s %6s %7s %6s" % ("kind", "drawn", "moment", "acted", "acted%",
                                            "passed"))
    for kind in sorted(kinds):
        print("  %-31s %6d %6d %6d %6.0f%% %6d" % (kind, kinds[kind], injected[kind],
                                                   acted[kind], 100.0 * acted[kind] / kinds[kind],
                                                   passed[kind]))


def seldom_acting(kinds, acted, percent):
    """The kinds that acted in fewer than `percent` of their draws."""
    return sorted(kind for kind in kinds if 100.0 * acted[kind] < percent * kinds[kind])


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
    seldom = seldom_acting(kinds, acted, options.acted_at_least or DEFAULT_ACTED_PERCENT)
    print("kinds that acted in fewer than %d%% of their draws: %s" % (
        options.acted_at_least or DEFAULT_ACTED_PERCENT, ", ".join(seldom) or "none"))
    for seed in sorted(failed):
        print("failed: seed %d (replay: --seed %d --runs 1)" % (seed, seed))
    print("%d passed, %d failed" % (len(seeds) - skipped - len(failed), len(failed)))
    return 1 if failed or (options.acted_at_least and seldom) else 0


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
    parser.add_argument("--acted-at-least", type=int, metavar="PERCENT",
                        help="fail the campaign when a kind acted in fewer than PERCENT of its "
                             "draws (a few runs draw a kind too seldom for a share to say much)")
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
