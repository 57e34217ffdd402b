"""The campaign's checks of the domain pair's archives on farm states
planted in a lab of the shipped domain, without a run of the program: the
domain primary's archive (campaign_checks.check_primary_archive), and each
pair module's archive against what it boots next right after a run
(campaign_checks.check_archive_right_after). Each row plants the archives,
roles and staged images that a run could leave and says whether the check
must fail. Beside them, the operator's steps that campaign_rerun reads from
a console's ERROR lines, in the order given (console_steps).
"""
import os
import shutil
import sys
import tempfile

import update_lab as lab
from campaign_checks import check_archive_right_after, check_primary_archive
from campaign_rerun import console_steps
from campaign_ssh import module_command

OLDER = "4.40"


def archives_dir(bay):
    return os.path.join(os.environ["TAVU_SIM_FARM"], lab.address(0, bay), "root",
                        lab.ARCHIVES.lstrip("/"))


def kept_name(version):
    return "zvmConfig-%s-%s.tgz" % (version, lab.state()["enclosures"][0]["serialNumber"])


def runs(bay, version):
    lab.set_state("/enclosures/0/modules/%d/firmwareVersion" % lab.index_of(0, bay), version)


def keep_active_as(bay, version):
    """The module keeps a copy for `version` equal to its active archive."""
    os.makedirs(archives_dir(bay), exist_ok=True)
    shutil.copyfile(os.path.join(archives_dir(bay), lab.ACTIVE_ARCHIVE),
                    os.path.join(archives_dir(bay), kept_name(version)))


def remove_active(bay):
    os.remove(os.path.join(archives_dir(bay), lab.ACTIVE_ARCHIVE))


def give_active(from_bay, to_bay):
    os.makedirs(archives_dir(to_bay), exist_ok=True)
    shutil.copyfile(os.path.join(archives_dir(from_bay), lab.ACTIVE_ARCHIVE),
                    os.path.join(archives_dir(to_bay), lab.ACTIVE_ARCHIVE))


def primary_in(bay):
    domain = lab.state()["domain"]
    if domain["primary"]["bay"] != bay:
        lab.set_state("/domain/primary", domain["backup"])
        lab.set_state("/domain/backup", domain["primary"])


def running_version(bay):
    return lab.module(lab.state(), 0, bay)["firmwareVersion"]


# (name, the planted state, whether the check fails). Both pair modules
# keep the copy for the older version that an earlier update from it left
# (lab.kept_archive), which differs from the active archive.
ROWS = (
    ("primary on a version it keeps no copy for", [], False),
    ("primary on the version of a copy equal to its active archive",
     [lambda: runs(1, OLDER), lambda: keep_active_as(1, OLDER)], False),
    ("primary on the version of a copy that is not its active archive",
     [lambda: runs(1, OLDER)], True),
    ("primary on the version of a copy, without an active archive",
     [lambda: keep_active_as(1, running_version(1)), lambda: remove_active(1)], True),
    ("role moved to the higher module, on the copy's version with another archive",
     [lambda: give_active(1, 2), lambda: runs(2, OLDER), lambda: primary_in(2)], True),
    ("role moved to the higher module, the lower one on the copy's version with another",
     [lambda: give_active(1, 2), lambda: runs(1, OLDER), lambda: primary_in(2)], False),
)


def staged(bay, version):
    lab.set_state("/enclosures/0/modules/%d/cli/stagedVersion" % lab.index_of(0, bay), version)


def restart_answered(bay):
    """The run's restart of the module, answered as a restart is and not
    taken: the module stays up, what it had staged still staged."""
    lab.control({"command": "moduleFault", "address": lab.address(0, bay), "kind": "exitStatus",
                 "match": "restart_system", "exitStatus": 0,
                 "output": "The system is going down for restart\n"})
    scratch = tempfile.mkdtemp(prefix="checks-")
    try:
        if module_command(scratch, (0, bay), "restart_system", 60) != 0:
            raise RuntimeError("bay %d did not answer its restart" % bay)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


def kept_copy_active(bay, from_bay=None):
    """The copy for the older version (bay `from_bay`'s, the module's own
    by default) made the module's active archive."""
    shutil.copyfile(os.path.join(archives_dir(from_bay or bay), kept_name(OLDER)),
                    os.path.join(archives_dir(bay), lab.ACTIVE_ARCHIVE))


def kept_copy_cut(bay):
    path = os.path.join(archives_dir(bay), kept_name(OLDER))
    with open(path, "rb") as copy:
        content = copy.read()
    with open(path, "wb") as copy:
        copy.write(content[:len(content) // 2])


class PlantedRun:
    """What check_archive_right_after reads of a run: its plan, its fault,
    its console and the lab as it stood before it."""

    def __init__(self, road, fault, output):
        self.plan = {"road": road, "fault": fault, "place": (0, 1) if fault else None}
        self.injected = fault is not None
        self.fault_restarts = set()
        self.output = output
        self.before = lab.snapshot()
        self.journal_before = self.before["seq"]
        self.modules_before = {(0, m["bay"]): m for m in lab.state()["enclosures"][0]["modules"]}

    def library_log(self):
        return ""


def named_bay_1():
    return "ERROR: The firmware update of the module at %s was not completed.\n" % (
        lab.address(0, 1))


# (name, road, the fault aimed at bay 1, what stood before the run, what
# the run left, the console, whether the check fails). Each run restarts
# bay 1 (a restart answered but not taken: the module answers, so the
# program could read it and settle it).
AFTER_ROWS = (
    ("rollback, 4.40 staged, the archive from before active", "rollback", None, [],
     [lambda: restart_answered(1), lambda: staged(1, OLDER)], "", True),
    ("rollback, 4.40 staged, the archive from before active, an ERROR line naming it",
     "rollback", None, [], [lambda: restart_answered(1), lambda: staged(1, OLDER)],
     named_bay_1, True),
    ("rollback, 4.40 staged, the copy kept for it active", "rollback", None, [],
     [lambda: restart_answered(1), lambda: staged(1, OLDER), lambda: kept_copy_active(1)], "",
     False),
    ("upgrade after a previous one, 4.50 staged, the copy kept for 4.40 active", "upgrade",
     None, [], [lambda: restart_answered(1), lambda: staged(1, "4.50"),
                lambda: kept_copy_active(1)], "", True),
    ("upgrade after a previous one, 4.50 staged, the archive from before active", "upgrade",
     None, [], [lambda: restart_answered(1), lambda: staged(1, "4.50")], "", False),
    ("rollback, 4.40 staged, its own copy for it cut short and made active", "rollback", None,
     [lambda: kept_copy_cut(1)],
     [lambda: restart_answered(1), lambda: staged(1, OLDER), lambda: kept_copy_active(1)], "",
     True),
    ("rollback, 4.40 staged, its own copy cut short, the partner's whole copy active",
     "rollback", None, [lambda: kept_copy_cut(1)],
     [lambda: restart_answered(1), lambda: staged(1, OLDER), lambda: kept_copy_active(1, 2)],
     "", False),
    ("rollback, 4.40 staged on a module the fault kept down, an ERROR line naming it",
     "rollback", "staysDown", [], [lambda: restart_answered(1), lambda: staged(1, OLDER)],
     named_bay_1, False),
)


def snapshot():
    state = lab.state()
    files = {}
    for bay in (1, 2):
        directory = archives_dir(bay)
        for name in os.listdir(directory) if os.path.isdir(directory) else []:
            with open(os.path.join(directory, name), "rb") as each:
                files[(bay, name)] = each.read()
    return state, files


def restore(saved):
    state, files = saved
    for bay in (1, 2):
        directory = archives_dir(bay)
        for name in os.listdir(directory) if os.path.isdir(directory) else []:
            if (bay, name) not in files:
                os.remove(os.path.join(directory, name))
    for (bay, name), content in files.items():
        with open(os.path.join(archives_dir(bay), name), "wb") as each:
            each.write(content)
    lab.set_state("", state)


def step_rows(serial):
    """Console texts with the operator's steps they give, in their order."""
    return (
        ("the take-back could not set the module on the restored configuration first",
         "ERROR: %(s)s:1 runs 4.40 on the configuration the rollback restored, but it\n"
         "could not be set to auto before %(s)s:2: %(s)s:2 runs the domain on 4.40\n"
         "B4.40, with the configuration it had before the rollback. Set %(s)s:2 to\n"
         "slave, then %(s)s:1 to auto, so that %(s)s:1 takes the domain on the\n"
         "restored configuration; then set %(s)s:2 to auto and run the update to 4.40\n"
         "again.\n"
         "ERROR: Failed to restore the ZVM mode of primary or slave module\n"
         "ERROR: Modules left in slave mode: %(s)s:1\n" % {"s": serial},
         [("slave", [(0, 2)]), ("auto", [(0, 1)]), ("auto", [(0, 2)]), ("auto", [(0, 1)])]),
        ("a stopped rollback: auto first, then the resets",
         "ERROR: The rollback to 4.40 stopped at the switch-off of the FTP services,\n"
         "before the restart of %(s)s:1:\n"
         "%(s)s:1 runs 4.45 2026-01-05; 4.40 staged, its kept configuration active\n"
         "%(s)s:2 runs 4.45 2026-01-05; 4.40 staged, its kept configuration active\n"
         "%(s)s:5 runs 4.45 2026-01-05; 4.40 staged\n"
         "Set %(s)s:2 to auto first.\n"
         "Reset %(s)s:1 and %(s)s:2 and %(s)s:5, then run the\n"
         "update to 4.40 again.\n" % {"s": serial},
         [("auto", [(0, 2)]), ("reset", [(0, 1), (0, 2), (0, 5)])]),
        ("a module that could not be set to auto is not a step",
         "ERROR: %(s)s:1 could not be set to auto before %(s)s:2.\n" % {"s": serial}, []),
    )


def main():
    failures = []
    for name, output, wanted in step_rows(lab.state()["enclosures"][0]["serialNumber"]):
        found = console_steps(output)
        if found != wanted:
            failures.append("console steps: %s: %s, not %s" % (name, found, wanted))
    lab.kept_archive(OLDER)()
    saved = snapshot()
    for name, steps, fails in ROWS:
        for step in steps:
            step()
        found = []
        check_primary_archive(found, settle_seconds=0)
        if bool(found) != fails:
            failures.append("%s: the check %s%s" % (
                name, "failed" if found else "passed", (": " + found[0]) if found else ""))
        restore(saved)
    for name, road, fault, before, after, output, fails in AFTER_ROWS:
        for step in before:
            step()
        run = PlantedRun(road, fault, output() if callable(output) else output)
        for step in after:
            step()
        found = []
        check_archive_right_after(run, found)
        if bool(found) != fails:
            failures.append("right after: %s: the check %s%s" % (
                name, "failed" if found else "passed", (": " + found[0]) if found else ""))
        lab.control({"command": "clearModuleFaults"})
        restore(saved)
    return lab.report("campaign_checks_lab", failures)


if __name__ == "__main__":
    sys.exit(main())
