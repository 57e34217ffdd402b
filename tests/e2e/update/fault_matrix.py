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

A table runs several such rows in one lab, one after the other, each from
the simulator's state and the modules' files as they stood before the
first ("activation-not-verified": a module whose restart does not bring up
the package's firmware, wherever it stands in the activation).

Usage: fault_matrix.py TAVU ROW|TABLE|TABLE/ROW (inside a lab: tests/sim/lab), with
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
    # The module's update progress reads 99 after a clean "apply.update":
    # the module is not activated and is reported failed. What it staged is
    # unknown to the program (its own account of the apply is 99), which
    # leaves it alone: the simulated module did stage the image.
    # The 99 answers the read that checks the apply, on the apply's own
    # session, and no other (the module's reads before the apply and the
    # monitor's polls on their sessions leave it planted): planted before
    # the run, it meets that read however the run's timing falls.
    "progress-stays-at-99": {
        "setup": [lab.keep_bays(1, 2, 5, 6),
                  lab.module_fault(5, kind="value", property="update_progress", value="99",
                                   afterCommand="apply.update")],
        "images": lab.ENET_IMAGES, "args": lab.update(["-q"]),
        "golden": "update-one-enet-module-failed", "exit": 1,
        "restarts": [2, "failover", 1, 6],
        "versions": lab.updated("4.50", 1, 2, 6),
        "pending": {(0, 5)},
        "fired": [journal_shows("the read after bay 5's apply answered 99",
                                command_on(5, "update_progress", planted=True)),
                  log_shows("UPDATE_PROGRESS(99). It should be 100%")],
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


# Activation that proves itself: a restarted Ethernet module counts as
# activated only once it runs the package's firmware. The table runs its
# rows one after the other in one lab (one simulator, one module farm), each
# from the same start: the scenario as it stood before the first row and the
# files of the modules' trees.

def farm_files(addresses):
    """The regular files under "/tmp" and "/images" of the modules' trees,
    by host path."""
    found = {}
    for address in addresses:
        root = os.path.join(os.environ["TAVU_SIM_FARM"], address, "root")
        for top in ("tmp", "images"):
            for directory, _, names in os.walk(os.path.join(root, top)):
                for name in names:
                    path = os.path.join(directory, name)
                    if os.path.isfile(path) and not os.path.islink(path):
                        with open(path, "rb") as each:
                            found[path] = each.read()
    return found


def back_to(scenario, files):
    """A step that puts the simulator back where a table began: no planted
    fault, the scenario as it stood, the modules' files as they were (what
    a run added removed)."""
    def step():
        lab.control({"command": "clearModuleFaults"})
        lab.control({"command": "clearFaults"})
        lab.set_state("", scenario)
        addresses = [m["address"] for m in scenario["enclosures"][0]["modules"]]
        for path in farm_files(addresses):
            if path not in files:
                os.remove(path)
        for path, content in files.items():
            with open(path, "wb") as each:
                each.write(content)
    return step


RESTART_LINE = "The system is going down for restart\n"


def restart_not_done(bay):
    """The module answers its restart as a real one does and stays up on
    the firmware it runs, the new image still staged."""
    return lab.module_fault(bay, kind="exitStatus", match="restart_system", exitStatus=0,
                            output=RESTART_LINE)


def boots_previous_image(bay):
    """The module restarts, the staged image fails to boot and the module
    comes back on the image it ran before."""
    return lab.module_fault(bay, kind="previousImage")


def fell_back(bay, version="4.50"):
    target = lab.address(0, bay)
    return journal_shows("bay %d back on its previous image" % bay,
                         lambda entry: (entry.get("event") == "previousImage" and
                                        entry.get("address") == target and
                                        entry.get("failedVersion") == version))


def restart_ignored(bay):
    return journal_shows("a restart of bay %d answered and not done" % bay,
                         command_on(bay, "restart_system", outcome="fault", exitStatus=0))


NOT_ACTIVATED = "Firmware not activated: after 15 readings the module runs 4.45 2026-01-05, " \
                "expected the package's %s"
# Where the failing module stands in the update of bays 1, 2, 5 and 6, and
# what the run then does: a member of the odd group fails alone; the backup
# of the pair stops the activation before anything else restarts; the
# primary, restarted after the failover, stops it before the groups.
PLACES = {
    "group-member": {"bay": 5, "golden": "update-one-enet-module-failed",
                     "restarts": [2, "failover", 1, 5, 6], "versions": lab.updated("4.50", 1, 2, 6)},
    "pair-backup": {"bay": 2, "golden": "update-pair-backup-failed", "restarts": [2],
                    "pending": {(0, 1), (0, 5), (0, 6)}},
    "pair-primary": {"bay": 1, "golden": "update-pair-stopped", "restarts": [2, "failover", 1],
                     "versions": lab.updated("4.50", 2), "pending": {(0, 5), (0, 6)}},
}
SAME_VERSION_IMAGES = ["ZV-G2ENET:4.45:zvg2enet.img:TVX-G700-01",
                       "ZV-ENETFCOE:4.45:zvenetfcoe.img:TVX-C500-01"]
FAULTS = {"boots-previous-image": (boots_previous_image, fell_back),
          "restart-not-done": (restart_not_done, restart_ignored)}
PREVIOUS_BUILD_ROW = "group-member/boots-previous-build"


def activation_row_names():
    """The table's rows, known without a lab: every place with every fault,
    and a group member back on its previous build."""
    return (["%s/%s" % (place, fault) for place in PLACES for fault in FAULTS] +
            [PREVIOUS_BUILD_ROW])


def activation_rows():
    rows = {}
    for place, where in PLACES.items():
        for fault, (plant, evidence) in FAULTS.items():
            bay = where["bay"]
            rows["%s/%s" % (place, fault)] = {
                "setup": [plant(bay)], "images": lab.ENET_IMAGES, "args": lab.update(["-q"]),
                "golden": where["golden"], "exit": 1, "restarts": where["restarts"],
                "versions": where.get("versions", {}), "pending": where.get("pending", ()),
                "fired": [evidence(bay),
                          log_shows("[SIM10ENC:%d] %s" % (bay, NOT_ACTIVATED % "4.50 B4.50"))],
            }
    # A package of the version the modules run, with a new build: an update
    # for the comparison with the package, so a module back on its previous
    # image runs that version still, but not the package's firmware.
    bay = PLACES["group-member"]["bay"]
    rows[PREVIOUS_BUILD_ROW] = {
        "setup": [boots_previous_image(bay)], "images": SAME_VERSION_IMAGES,
        "args": lab.update(["-q"]), "golden": "update-one-enet-build-failed", "exit": 1,
        "restarts": PLACES["group-member"]["restarts"],
        "fired": [fell_back(bay, "4.45"),
                  log_shows("[SIM10ENC:%d] %s" % (bay, NOT_ACTIVATED % "4.45 B4.45"))],
    }
    return rows


TABLES = {"activation-not-verified": (lab.keep_bays(1, 2, 5, 6), activation_rows,
                                      activation_row_names)}


def lab_names():
    """What each lab of the matrix is given: a row, or TABLE/ROW for a row
    of a table (CMake makes one lab of each)."""
    return list(ROWS) + ["%s/%s" % (table, row)
                         for table, (_, _, names) in TABLES.items() for row in names()]


def run_table(tavu, name, only=None):
    """Every row of the table (or the one named `only`) from the same
    start; the failures of all, each with its row's name."""
    prepare, rows, _ = TABLES[name]
    rows = rows()
    if only is not None:
        rows = {only: rows[only]}
    prepare()
    start = back_to(lab.state(), farm_files(
        [m["address"] for m in lab.state()["enclosures"][0]["modules"]]))
    failures = []
    for row_name, row in rows.items():
        start()
        failures.extend("%s: %s" % (row_name, failure) for failure in lab.run_case(tavu, row))
    return failures


def main():
    """ROW, TABLE (its rows one after the other) or TABLE/ROW (one row of
    the table, as a lab of its own); --labs prints what each lab is given,
    one a line, for CMake."""
    if sys.argv[1:] == ["--labs"]:
        print("\n".join(lab_names()))
        return 0
    tavu, name = sys.argv[1], sys.argv[2]
    table, _, row = name.partition("/")
    if table in TABLES:
        return lab.report(name, run_table(tavu, table, row or None))
    return lab.report(name, lab.run_case(tavu, ROWS[name]))


if __name__ == "__main__":
    sys.exit(main())
