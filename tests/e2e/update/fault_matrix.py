#!/usr/bin/python3
"""The update under faults: one row per fault, each a full update of
"enclosure8-domain" by the real tavu binary (bays emptied where the fault
does not need them) with ONE fault injected through the simulator's control
channel at a named moment of the run: a fault that waits for its command or
its connection (planted before the run, it strikes at that command and at no
other), or a change made when the journal shows the step (a module's
restart).

Each row asserts what update_lab.py asserts of every run (the console
against a golden file written from the program's specified texts, the exit
code, the restarts in the journal, the modules' firmware afterwards, and the
invariants: the domain pair's configuration archive, the temporary Bayward
user, the update lock, no image left staged on a module that the console
reports as not updated, no password in the log or the journal), and that the
fault did strike.

Usage: fault_matrix.py TAVU ROW (inside a lab: tests/sim/lab), with
TEST_KEYS naming the signing key pair that TAVU trusts.
"""
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import update_lab as lab  # noqa: E402  (the lab's own directory, put first above)


# Evidence that a row's fault struck.

def journal_shows(what, predicate):
    def fired(before, start, failures):
        if not any(entry["seq"] > before["seq"] and predicate(entry) for entry in lab.journal()):
            failures.append("the fault never struck: the journal shows no %s" % what)
    return fired


def log_shows(text):
    def fired(before, start, failures):
        for name in os.listdir(start):
            if name.endswith(".log"):
                with open(os.path.join(start, name), errors="replace") as log:
                    if text in log.read():
                        return
        failures.append("the fault never struck: the program never logged %r" % text)
    return fired


def command_on(bay, text, **fields):
    """A journal predicate: the command containing `text` on the module of
    the first enclosure's bay, with the given fields (the exit status)."""
    return lambda entry: (entry.get("address") == lab.address(0, bay) and
                          entry.get("event") == "command" and text in entry.get("command", "") and
                          all(entry.get(k) == v for k, v in fields.items()))


def connection_cut(bay, past_kib):
    """A journal predicate: a connection to the bay's module cut after the
    program sent more than `past_kib` KiB on it."""
    return lambda entry: (entry.get("event") == "dropped" and
                          entry.get("address") == lab.address(0, bay) and
                          entry.get("bytesFromClient", 0) > past_kib * 1024)


def stays_away(bay):
    def fired(before, start, failures):
        if not lab.module(lab.state(), 0, bay)["cli"]["away"]:
            failures.append("the fault never struck: bay %d came back" % bay)
    return fired


# Faults at the moment the journal names.

def on_restart_of(bay, then):
    """A player of the run: once the restart of the first enclosure's bay was
    asked for and the module went away (the row keeps it down with
    "stayDown"), `then` runs, and the module is brought back."""
    def play(process, since):
        target = lab.address(0, bay)
        if lab.await_journal(lab.restart_asked(target), since, process) is None:
            return
        if lab.wait_until(lambda: lab.module(lab.state(), 0, bay)["cli"]["away"], process):
            then()
            lab.control({"command": "moduleBack", "address": target})
    return play


def once_journal_shows(predicate, then):
    """A player of the run: `then` runs once the journal shows a line that
    `predicate` accepts."""
    def play(process, since):
        if lab.await_journal(predicate, since, process) is not None:
            then()
    return play


def image_written(bay):
    """A journal predicate: the module of the first enclosure's bay received
    an image over SFTP."""
    return lambda entry: (entry.get("address") == lab.address(0, bay) and
                          entry.get("event") == "sftp" and entry.get("operation") == "write" and
                          entry.get("path", "").startswith("/tmp/update.firmware/"))


def rollback_copy_stored(entry):
    """A journal predicate: the domain's archive kept for a later rollback
    (uploaded under a temporary name, then renamed), the first step of the
    activation once every module thread has ended."""
    return (entry.get("event") == "sftp" and entry.get("operation") == "write" and
            entry.get("path", "") == "/images/archives/rollback_incoming.tgz")


def checkpoint_lost():
    lab.set_state("/domain/checkpointState", "REDUNDANCY-NOT-CONFIGURED")


# The 4.30 upgrade with the domain's network issue: the program repairs the
# configuration archive on the pair before the restarts and puts the rebuilt
# archive back over SFTP.

NETWORK_RECORD = "ZvDomain/Logical/EnetNetworks/EnetNetwork_1/config.dat"
# A record of the domain's size: the archive's upload is by far the largest
# thing the program sends the primary module (its image is 4 KiB), so a cut
# after 128 KiB strikes in that upload and in nothing else.
BULK_RECORD = "ZvDomain/Logical/ServerProfiles/Profile_1/config.dat"
BULK_BYTES = 400 * 1024
CUT_AFTER_KIB = 128


def at_version(version, *bays):
    """The domain and the Ethernet modules of the first enclosure's bays run
    `version`."""
    def step():
        lab.set_state("/domain/firmwareVersion", version)
        for bay in bays:
            lab.set_state("/enclosures/0/modules/%d/firmwareVersion" % lab.index_of(0, bay),
                          version)
    return step


def network_issue_archive():
    """The primary module's archive: the domain's records, one network whose
    saved identity differs from its id, and a profile large enough for the
    cut (random hex, seeded: the same archive every run)."""
    records = dict(lab.state()["domain"]["configArchive"])
    records[NETWORK_RECORD] = "GUID=net-guid-17\nId=net-id-4\nName=production\n"
    rng = random.Random(45)
    records[BULK_RECORD] = "Blob=%s\n" % "".join(rng.choice("0123456789abcdef")
                                                 for _ in range(BULK_BYTES))
    path = os.path.join(os.environ["TAVU_SIM_FARM"], lab.address(0, 1), "root", "images",
                        "archives", "zvmConfig.tgz")
    with open(path, "wb") as planted:
        planted.write(lab.whole_archive(records))


REPAIR_IMAGES = ["ZV-G2ENET:4.30:zvg2enet.img:TVX-G700-01",
                 "ZV-ENETFCOE:4.30:zvenetfcoe.img:TVX-C500-01"]
PAIR_KEPT = {(0, 1), (0, 5), (0, 6)}


ROWS = {
    # A module's connection is cut while its image goes over: that module is
    # not successful, the others are updated.
    "lost-in-transfer": {
        "setup": [lab.keep_bays(1, 2, 5, 6),
                  lab.module_fault(5, kind="drop", afterKiB=64, count=20)],
        "images": lab.ENET_IMAGES, "imageSize": 512 * 1024, "args": lab.update(["-q"]),
        "golden": "update-one-enet-module-failed", "exit": 1,
        "restarts": [2, "failover", 1, 6],
        "versions": lab.updated("4.50", 1, 2, 6),
        "fired": [journal_shows("connection to bay 5 cut", connection_cut(5, 64))],
    },
    # "apply.update" ends with exit status 3 on one module: not activated,
    # reported failed; the others go on.
    "apply-update-exit-3": {
        "setup": [lab.keep_bays(1, 2, 5, 6),
                  lab.module_fault(5, kind="exitStatus", match="apply.update", exitStatus=3,
                                   output="apply.update: image rejected\n")],
        "images": lab.ENET_IMAGES, "args": lab.update(["-q"]),
        "golden": "update-one-enet-module-failed", "exit": 1,
        "restarts": [2, "failover", 1, 6],
        "versions": lab.updated("4.50", 1, 2, 6),
        "fired": [journal_shows("apply.update on bay 5 ending with 3",
                                command_on(5, "apply.update", exitStatus=3)),
                  log_shows("apply.update failed with return code 3")],
    },
    # The module's update progress stays at 99 after a clean "apply.update":
    # the module is not activated and is reported failed. What it staged is
    # unknown to the program (its own account of the apply is 99), which
    # leaves it alone: the simulated module did stage the image.
    # The progress reads 99 from the moment the module has received its image
    # (a module that shows 99 before the run is one whose update is still in
    # progress, and is left out; the applies take 36 seconds, far longer
    # than the lab takes to see the image arrive, even on a machine whose
    # load made three seconds too short) until the activation
    # begins (the pair's archive kept for rollback): a module that stays
    # unreadable after that keeps the domain from a valid checkpoint for the
    # wait's whole ninety minutes, and the run then activates nothing.
    "progress-stays-at-99": {
        "setup": [lab.keep_bays(1, 2, 5, 6),
                  lambda: lab.set_state("/moduleTimes/applyUpdateMs", 3600000)],
        "during": [once_journal_shows(image_written(5), lab.module_fault(
                       5, kind="value", property="update_progress", value="99", count=1000)),
                   once_journal_shows(rollback_copy_stored,
                                      lambda: lab.control({"command": "clearModuleFaults"}))],
        "images": lab.ENET_IMAGES, "args": lab.update(["-q"]),
        "golden": "update-one-enet-module-failed", "exit": 1,
        "restarts": [2, "failover", 1, 6],
        "versions": lab.updated("4.50", 1, 2, 6),
        "pending": {(0, 5)},
        "fired": [log_shows("UPDATE_PROGRESS(99). It should be 100%")],
    },
    # A module does not come back after its restart: reported failed.
    "failed-activation": {
        "setup": [lab.keep_bays(1, 2, 5, 6), lab.module_fault(5, kind="stayDown")],
        "images": lab.ENET_IMAGES, "args": lab.update(["-q"]),
        "golden": "update-one-enet-module-failed", "exit": 1,
        "restarts": [2, "failover", 1, 5, 6],
        "versions": lab.updated("4.50", 1, 2, 6),
        "fired": [stays_away(5)],
    },
    # Once the backup has restarted, the domain's checkpoint never becomes
    # valid again: the activation stops before the primary, which keeps the
    # domain up on its old firmware; the modules not restarted keep the
    # images they were given and are reported failed.
    "checkpoint-never-valid": {
        "setup": [lab.keep_bays(1, 2, 5, 6), lab.module_fault(2, kind="stayDown")],
        "during": [on_restart_of(2, checkpoint_lost)],
        "images": lab.ENET_IMAGES, "args": lab.update(["-q"]),
        "golden": "update-pair-stopped", "exit": 1,
        "restarts": [2],
        "versions": lab.updated("4.50", 2),
        "pending": PAIR_KEPT,
        "fired": [log_shows("Checkpoint validation failed between primary and backup module")],
    },
    # The forced failover to the restarted backup never happens: the
    # activation stops there, as above.
    "failover-never-happens": {
        "setup": [lab.keep_bays(1, 2, 5, 6),
                  # A day: divided by the time scale it still outlasts every
                  # reading of the roles the run makes, however slow.
                  lambda: lab.set_state("/moduleTimes/failoverMs", 86400000)],
        "images": lab.ENET_IMAGES, "args": lab.update(["-q"]),
        "golden": "update-pair-stopped", "exit": 1,
        "restarts": [2, "failover"],
        "versions": lab.updated("4.50", 2),
        "pending": PAIR_KEPT,
        "fired": [log_shows("Failover not successful to activate primary module")],
    },
    # The upload of the rebuilt configuration archive to the primary module
    # is cut: the primary keeps the archive it had, the repair stops there
    # (the backup is left as it was) and the update goes on.
    "repair-upload-cut": {
        "setup": [lab.keep_bays(1, 2, 5, 6), at_version("4.20", 1, 2, 5, 6),
                  network_issue_archive,
                  lab.module_fault(1, kind="drop", afterKiB=CUT_AFTER_KIB, firstPast=True)],
        # The repair is for the upgrade to the build 4.30 itself.
        "images": REPAIR_IMAGES, "buildId": "4.30", "args": lab.update(["-q"]),
        "golden": "update-repair-cut", "exit": 0,
        "restarts": [2, "failover", 1, 5, 6],
        "versions": lab.updated("4.30", 1, 2, 5, 6),
        "fired": [log_shows("Fixing ZV 4.30 configuration issue for network production"),
                  log_shows("Uploading of ZVM config file failed"),
                  journal_shows("connection to the primary cut in the upload",
                                connection_cut(1, CUT_AFTER_KIB))],
    },
}


def main():
    tavu, name = sys.argv[1], sys.argv[2]
    return lab.report(name, lab.run_case(tavu, ROWS[name]))


if __name__ == "__main__":
    sys.exit(main())
