"""The campaign's check of the domain primary's archive
(campaign_checks.check_primary_archive) on farm states planted in a lab of
the shipped domain, without a run: each row plants the archives and roles
that a run could leave and says whether the check must fail.
"""
import os
import shutil
import sys

import update_lab as lab
from campaign_checks import check_primary_archive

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


def main():
    lab.kept_archive(OLDER)()
    saved = snapshot()
    failures = []
    for name, steps, fails in ROWS:
        for step in steps:
            step()
        found = []
        check_primary_archive(found, settle_seconds=0)
        if bool(found) != fails:
            failures.append("%s: the check %s%s" % (
                name, "failed" if found else "passed", (": " + found[0]) if found else ""))
        restore(saved)
    return lab.report("campaign_checks_lab", failures)


if __name__ == "__main__":
    sys.exit(main())
