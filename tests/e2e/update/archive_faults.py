#!/usr/bin/python3
"""The domain's configuration archive under faults: one row per fault, each a
full update of "enclosure8-domain" (its Ethernet modules) by the real tavu
binary, with ONE fault of the module's file operations planted through the
simulator's control channel:

- restore (the rollback road back to 4.40, whose archive the pair kept):
  "restore-rename-refused" (the lower module's SFTP server refuses every
  rename), "restore-cut-at-rename" (its connections are cut as the kept copy
  is renamed in), "restore-lower-lost-after-move-aside" (the module goes away
  for a while once its active archive was moved aside);
- store (the upgrade to 4.50, which keeps the archive for a later rollback):
  "store-write-refused" (the upload of the kept copy is refused),
  "store-cut-mid-upload" (its connection is cut part-way through).

Besides what update_lab.py checks of every run (the console against a golden
file written from the program's specified texts, the exit code, the restarts,
the modules' firmware, the pair's active archives: the one from before or a
kept copy, whole), each row checks that every kept copy that was there before
is still there unless a whole copy replaced it, that the domain pair was set
back to automatic roles after the fault and that "tavu -a version" works
afterwards, and, from the journal and the program's log, that its fault
struck.

A row is a lab of its own: a failed run leaves its markers and staged images
on the modules, which the next run of the same lab would find.

Usage: archive_faults.py TAVU ROW (inside a lab: tests/sim/lab), with
TEST_KEYS naming the signing key pair that TAVU trusts.
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import update_lab as lab  # noqa: E402  (the lab's own directory, put first above)
import fault_matrix as matrix  # noqa: E402

# The program under test, for the checks after a run.
TAVU = None
ENET_BAYS = (1, 2, 5, 6)
ALL_PENDING = {(0, bay) for bay in ENET_BAYS}
OLDER_KEPT_VERSION = "4.30"
# Past the session start and the download: a cut after this much strikes in
# the kept copy's upload, the largest thing the program sends the primary.
CUT_AFTER_KIB = 128
BULK_BYTES = 400 * 1024


def archives_directory(bay):
    return os.path.join(os.environ["TAVU_SIM_FARM"], lab.address(0, bay), "root", "images",
                        "archives")


def older_kept_copy():
    """The pair keeps a whole copy from an earlier update (4.30): a store must
    not lose it unless a whole new copy takes its place."""
    serial = lab.state()["enclosures"][0]["serialNumber"]
    records = dict(lab.state()["domain"]["configArchive"])
    records["ZvDomain/kept.dat"] = "kept on %s\n" % OLDER_KEPT_VERSION
    for bay in (1, 2):
        os.makedirs(archives_directory(bay), exist_ok=True)
        name = "zvmConfig-%s-%s.tgz" % (OLDER_KEPT_VERSION, serial)
        with open(os.path.join(archives_directory(bay), name), "wb") as kept:
            kept.write(lab.whole_archive(records))


def kept_copies():
    """The kept copies of the pair by (address, name): their bytes."""
    copies = {}
    for address in lab.domain_pair():
        for name, content in lab.module_archives(address)["kept"].items():
            copies[(address, name)] = content
    return copies


def deny_store_upload(process, since):
    """A player of the run: once the primary applied its image, the next read
    of its active archive is the store's; the connection after it (the
    upload of the kept copy) refuses every write."""
    if lab.await_journal(matrix.command_on(1, "apply.update"), since, process) is not None:
        lab.control({"command": "moduleFault", "address": lab.address(0, 1),
                     "kind": "afterSftp", "operation": "read",
                     "match": "/images/archives/zvmConfig.tgz", "then": "deny",
                     "requests": "write"})


# Checks after the run, with the signature of fault_matrix's "fired".

def kept_copies_stay(earlier):
    """Every kept copy of `earlier` (taken before the run) is still there,
    byte for byte: the failed store or restore lost none."""
    def check(before, start, failures):
        now = kept_copies()
        for (address, name), content in sorted(earlier().items()):
            if now.get((address, name)) != content:
                failures.append("the kept copy %s of %s is %s" %
                                (name, address, "gone" if (address, name) not in now
                                 else "changed"))
    return check


def roles_set_back(before, start, failures):
    """After the fault the pair was set back to automatic roles: both
    modules were told so."""
    for bay in (1, 2):
        told = [entry for entry in lab.journal()
                if entry["seq"] > before["seq"] and entry.get("event") == "command" and
                entry.get("address") == lab.address(0, bay) and
                "config_zvm_mode=auto" in entry.get("command", "")]
        if not told:
            failures.append("bay %d was never set back to the auto role" % bay)


def version_works(before, start, failures):
    """The domain has its manager: "tavu -a version" ends with 0."""
    args = [TAVU, "-a", "version", "-i", lab.BAYWARD] + lab.ADMIN + lab.DOMAIN_ADMIN
    done = subprocess.run(args, cwd=start, capture_output=True, timeout=600)
    if done.returncode != 0:
        failures.append("tavu -a version ended with %d:\n%s" %
                        (done.returncode, done.stdout.decode("utf-8", "replace")[-2000:]))


def sftp_refused(bay, request):
    return lambda entry: (entry.get("address") == lab.address(0, bay) and
                          entry.get("event") == "sftp" and entry.get("operation") == "refused" and
                          entry.get("request") == request)


def fault_acted(bay, then):
    return lambda entry: (entry.get("address") == lab.address(0, bay) and
                          entry.get("event") == "fault" and entry.get("then") == then)


class Earlier:
    """The kept copies as they were once the row's setup ran."""
    copies = {}

    def __call__(self):
        return self.copies

    def take(self):
        self.copies = kept_copies()


EARLIER = Earlier()
ROLLBACK = [lab.keep_bays(*ENET_BAYS), lab.kept_archive("4.40")]
UPGRADE = [lab.keep_bays(*ENET_BAYS), older_kept_copy]

# A failed restore or store activates no Ethernet module: each keeps the
# image it was given and is reported not successful, the pair back on
# automatic roles, the kept copies all there.
NOT_ACTIVATED = {"exit": 1, "restarts": [], "pending": ALL_PENDING}

ROWS = {
    "restore-rename-refused": dict(NOT_ACTIVATED, **{
        "setup": ROLLBACK + [lab.module_fault(1, kind="sftpDeny",
                                              requests="rename,posix-rename", count=1000),
                             EARLIER.take],
        "images": lab.OLDER_IMAGES, "args": lab.update(["-q"]),
        "golden": "update-archive-not-restored",
        "fired": [matrix.journal_shows("a refused rename on bay 1", sftp_refused(1, "rename")),
                  matrix.log_shows("Error in Restroing the config information for Rollback "
                                   "Activation"),
                  kept_copies_stay(EARLIER), roles_set_back, version_works],
    }),
    # The kept copy is renamed in and the connection cut at once: whether or
    # not the answer came back, the program finds the kept copy active and
    # the rollback goes on.
    "restore-cut-at-rename": {
        "setup": ROLLBACK + [lab.module_fault(1, kind="afterSftp", operation="rename",
                                              match="zvmConfig-4.40", then="cut")],
        "images": lab.OLDER_IMAGES, "args": lab.update(["-q"]),
        "during": [lab.lowest_bay_takes_the_kept_configuration],
        "golden": "update-rollback", "exit": 0,
        "restarts": [5, 1, {2, 6}],
        "versions": lab.updated("4.40", *ENET_BAYS),
        "fired": [matrix.journal_shows("the connections of bay 1 cut at the rename",
                                       fault_acted(1, "cut")),
                  version_works],
    },
    # Away for thirty seconds of the module's time, well inside the time the
    # program gives a module to come back before it gives up on putting the
    # archive back (both scaled alike).
    "restore-lower-lost-after-move-aside": dict(NOT_ACTIVATED, **{
        "setup": ROLLBACK + [lab.module_fault(1, kind="afterSftp", operation="rename",
                                              match="/images/archives/zvmConfig.tgz",
                                              then="away", awayMs=30000),
                             EARLIER.take],
        "images": lab.OLDER_IMAGES, "args": lab.update(["-q"]),
        "golden": "update-archive-not-restored",
        "fired": [matrix.journal_shows("bay 1 taken away after the move aside",
                                       fault_acted(1, "away")),
                  matrix.log_shows("The old configuration archive is back as "
                                   "/images/archives/zvmConfig.tgz"),
                  kept_copies_stay(EARLIER), roles_set_back, version_works],
    }),
    "store-write-refused": dict(NOT_ACTIVATED, **{
        "setup": UPGRADE + [EARLIER.take],
        "during": [deny_store_upload],
        "images": lab.ENET_IMAGES, "args": lab.update(["-q"]),
        "golden": "update-archive-not-kept",
        "fired": [matrix.journal_shows("a refused write on bay 1", sftp_refused(1, "write")),
                  matrix.log_shows("Error in Storing zvmConfig for Rollback"),
                  kept_copies_stay(EARLIER), roles_set_back, version_works],
    }),
    "store-cut-mid-upload": dict(NOT_ACTIVATED, **{
        "setup": UPGRADE + [lambda: lab.large_archive(55, BULK_BYTES),
                            lab.module_fault(1, kind="drop", afterKiB=CUT_AFTER_KIB,
                                             firstPast=True),
                            EARLIER.take],
        "images": lab.ENET_IMAGES, "args": lab.update(["-q"]),
        "golden": "update-archive-not-kept",
        "fired": [matrix.journal_shows("the connection to bay 1 cut in the upload",
                                       matrix.connection_cut(1, CUT_AFTER_KIB)),
                  matrix.log_shows("Error in Storing zvmConfig for Rollback"),
                  kept_copies_stay(EARLIER), roles_set_back, version_works],
    }),
}


def main():
    global TAVU
    TAVU, name = os.path.abspath(sys.argv[1]), sys.argv[2]
    return lab.report(name, lab.run_case(TAVU, ROWS[name]))


if __name__ == "__main__":
    sys.exit(main())
