#!/usr/bin/python3
"""The domain's configuration archive under faults: one row per fault, each a
full update of "enclosure8-domain" (its Ethernet modules) by the real tavu
binary, with ONE fault of the module's file operations planted through the
simulator's control channel:

- restore (the rollback road back to 4.40, whose archive the pair kept):
  "restore-rename-refused" (the lower module's SFTP server refuses every
  rename), "restore-cut-at-rename" (its connections are cut as the kept copy
  is renamed in), "restore-lower-lost-after-move-aside" (the module goes away
  for a while once its active archive was moved aside),
  "restore-and-undo-refused" (every rename refused once the active archive
  stepped aside: neither the kept copy nor the archive can take its place);
- store (the upgrade to 4.50, which keeps the archive for a later rollback):
  "store-write-refused" (the upload of the kept copy is refused; then the
  same update again, refused for the updates not completed, which says
  that the pair keeps no copy for 4.45),
  "store-cut-mid-upload" (its connection is cut part-way through),
  "store-lower-away-at-set-aside" (the module goes away for a moment once
  the kept copy of the same name stepped aside for the new one),
  "store-cut-at-last-rename" (the connection is cut once the new copy was
  renamed into place, its answer lost);
- what an earlier run cut off left: "aside-put-back-at-next-update" (a
  restore whose module stayed away left the primary's archive aside, without
  an active one: a normal update puts it back and goes on),
  "rollback-after-kept-copy-left-aside" (a store whose module stayed away
  left the kept copy aside under another name: the rollback finds it),
  "rollback-after-aside-copy-of-active" (an aside copy beside the active
  archive holds the same bytes: the start removes it and the rollback goes
  through), "rollback-refused-for-aside-beside-active" (an aside copy of a
  configuration the module holds nowhere else: the rollback is refused
  before any image goes on, and the console says what the operator
  decides).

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


def older_kept_copy():
    """The pair keeps a whole copy from an earlier update (4.30): a store must
    not lose it unless a whole new copy takes its place."""
    serial = lab.state()["enclosures"][0]["serialNumber"]
    records = dict(lab.state()["domain"]["configArchive"])
    records["ZvDomain/kept.dat"] = "kept on %s\n" % OLDER_KEPT_VERSION
    for bay in (1, 2):
        os.makedirs(lab.archives_directory(bay), exist_ok=True)
        name = "zvmConfig-%s-%s.tgz" % (OLDER_KEPT_VERSION, serial)
        with open(os.path.join(lab.archives_directory(bay), name), "wb") as kept:
            kept.write(lab.whole_archive(records))


def same_name_kept_copy():
    """The pair keeps a whole copy under the very name the upgrade's store
    writes (the primary's version, 4.45, and the serial), as an earlier
    upgrade from 4.45 that went no further left it."""
    serial = lab.state()["enclosures"][0]["serialNumber"]
    records = dict(lab.state()["domain"]["configArchive"])
    records["ZvDomain/kept.dat"] = "kept on 4.45 before\n"
    for bay in (1, 2):
        os.makedirs(lab.archives_directory(bay), exist_ok=True)
        with open(os.path.join(lab.archives_directory(bay), SAME_NAME % serial), "wb") as kept:
            kept.write(lab.whole_archive(records))


def archive_left_aside():
    """What a rollback restore leaves on the primary (bay 1) when the module
    stays away past the program's tries to put its archive back: no active
    archive, the old one under the aside name."""
    directory = lab.archives_directory(1)
    os.rename(os.path.join(directory, lab.ACTIVE_ARCHIVE),
              os.path.join(directory, lab.ASIDE_ARCHIVE))


def kept_copy_left_aside():
    """What a store leaves on the primary (bay 1) when the module stays away
    past the program's tries once the kept copy of the name stepped aside:
    the copy under the replaced name, where no lookup takes it for one."""
    serial = lab.state()["enclosures"][0]["serialNumber"]
    rest = "4.40-%s.tgz" % serial
    directory = lab.archives_directory(1)
    os.rename(os.path.join(directory, "zvmConfig-" + rest),
              os.path.join(directory, lab.REPLACED_PREFIX + rest))


def aside_beside_active(same):
    """What an undo that was cut off may leave on the primary (bay 1): its
    active archive and, beside it, an aside copy: of the active archive
    itself (`same`), or of a configuration the module holds nowhere else."""
    def step():
        directory = lab.archives_directory(1)
        with open(os.path.join(directory, lab.ACTIVE_ARCHIVE), "rb") as active:
            content = active.read()
        if not same:
            records = dict(lab.state()["domain"]["configArchive"])
            records["ZvDomain/aside.dat"] = "the configuration before a rollback\n"
            content = lab.whole_archive(records)
        with open(os.path.join(directory, lab.ASIDE_ARCHIVE), "wb") as aside:
            aside.write(content)
    return step


def nothing_applied(before, start, failures):
    """No module was given an image: the run stopped before any went on."""
    for entry in lab.journal():
        if entry["seq"] > before["seq"] and entry.get("event") == "command" and \
                "apply.update" in entry.get("command", ""):
            failures.append("an image went on %s before the rollback was refused" %
                            entry.get("address"))
            return


def archives_untouched(before, start, failures):
    """The pair's archive files are byte for byte those the row's setup
    left, the aside copy among them."""
    for bay in (1, 2):
        directory = lab.archives_directory(bay)
        now = {}
        for name in sorted(os.listdir(directory)):
            with open(os.path.join(directory, name), "rb") as each:
                now[name] = each.read()
        if now != EARLIER.files[bay]:
            failures.append("the archives of bay %d are %s, not as before the run (%s)" % (
                bay, sorted(now), sorted(EARLIER.files[bay])))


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
    lab.version_works(TAVU, start, failures)


def nothing_left_aside(before, start, failures):
    """No archive of the pair is left under a name of the moves: none aside,
    no kept copy set aside, no incoming copy."""
    for address in lab.domain_pair():
        archives = lab.module_archives(address)
        if archives["aside"] is not None:
            failures.append("%s keeps an archive aside" % address)
        if archives["replaced"]:
            failures.append("%s keeps the kept copies %s aside" %
                            (address, sorted(archives["replaced"])))
        incoming = os.path.join(os.environ["TAVU_SIM_FARM"], address, "root", "images",
                                "archives", "rollback_incoming.tgz")
        if os.path.exists(incoming):
            failures.append("%s keeps an incoming copy" % address)


def no_log_line(text):
    def check(before, start, failures):
        for name in os.listdir(start):
            if name.endswith(".log"):
                with open(os.path.join(start, name), errors="replace") as log:
                    if text in log.read():
                        failures.append("the program logged %r" % text)
    return check


def removed_on(bay, name):
    """A journal predicate: the bay's module removed the archive directory's
    file `name`."""
    return lambda entry: (entry.get("address") == lab.address(0, bay) and
                          entry.get("event") == "sftp" and entry.get("operation") == "remove" and
                          entry.get("path") == lab.ARCHIVES + "/" + name)


def renamed_on(bay, source):
    """A journal predicate: the bay's module renamed the archive directory's
    `source`."""
    return lambda entry: (entry.get("address") == lab.address(0, bay) and
                          entry.get("event") == "sftp" and entry.get("operation") == "rename" and
                          entry.get("path", "").startswith("/images/archives/" + source))


class Earlier:
    """The kept copies as they were once the row's setup ran."""
    copies = {}

    def __call__(self):
        return self.copies

    def take(self):
        self.copies = kept_copies()
        self.files = {}
        for bay in (1, 2):
            directory = lab.archives_directory(bay)
            self.files[bay] = {}
            for name in sorted(os.listdir(directory)):
                with open(os.path.join(directory, name), "rb") as each:
                    self.files[bay][name] = each.read()


EARLIER = Earlier()
ROLLBACK = [lab.keep_bays(*ENET_BAYS), lab.kept_archive("4.40")]
UPGRADE = [lab.keep_bays(*ENET_BAYS), older_kept_copy]

SAME_NAME = "zvmConfig-4.45-%s.tgz"

# The upgrade run to its end: the pair, then the others, all at 4.50.
UPGRADED = {"exit": 0, "golden": "update-enet-only", "restarts": [2, "failover", 1, 5, 6],
            "versions": lab.updated("4.50", *ENET_BAYS)}

# A failed restore or store activates no Ethernet module: each keeps the
# image it was given and is reported not successful, the pair back on
# automatic roles, the kept copies all there. After a failed restore each
# module of the pair, with 4.40 staged, gets its copy kept for 4.40 active
# for the restart that boots it where the module lets the program, and the
# console says which.
NOT_ACTIVATED = {"exit": 1, "restarts": [], "pending": ALL_PENDING}

ROWS = {
    "restore-rename-refused": dict(NOT_ACTIVATED, **{
        "setup": ROLLBACK + [lab.module_fault(1, kind="sftpDeny",
                                              requests="rename,posix-rename", count=1000),
                             EARLIER.take],
        "images": lab.OLDER_IMAGES, "args": lab.update(["-q"]),
        "golden": "update-rollback-stopped-at-restore-lower-refused",
        "fired": [matrix.journal_shows("a refused rename on bay 1", lab.sftp_refused(1, "rename")),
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
        "golden": "update-rollback", "exit": 0,
        "restarts": [5, 1, {2, 6}],
        "versions": lab.updated("4.40", *ENET_BAYS),
        "fired": [matrix.journal_shows("the connections of bay 1 cut at the rename",
                                       lab.fault_acted_on(1, "cut")),
                  version_works],
    },
    # Away for the program's next two connections to the module: the kept
    # copy's own session (or, when the move's answer was lost, the first
    # look again) finds it away, and one of the tries to put the archive
    # back, ten in all, finds it again. Counted, not timed, so that a busy
    # machine cannot change which of its steps meet it.
    "restore-lower-lost-after-move-aside": dict(NOT_ACTIVATED, **{
        "setup": ROLLBACK + [lab.module_fault(1, kind="afterSftp", operation="rename",
                                              match="/images/archives/zvmConfig.tgz",
                                              then="away",
                                              awayConnections=lab.AWAY_CONNECTIONS),
                             EARLIER.take],
        "images": lab.OLDER_IMAGES, "args": lab.update(["-q"]),
        "golden": "update-rollback-stopped-at-restore",
        "fired": [matrix.journal_shows("bay 1 taken away after the move aside",
                                       lab.fault_acted_on(1, "away")),
                  matrix.journal_shows("bay 1 back after refusing two connections",
                                       lab.back_after_refusals(1, lab.AWAY_CONNECTIONS)),
                  matrix.log_shows("The old configuration archive is back as "
                                   "/images/archives/zvmConfig.tgz"),
                  kept_copies_stay(EARLIER), roles_set_back, version_works],
    }),
    # The active archive steps aside, then every rename is refused: the
    # kept copy cannot come in and the archive cannot go back. Both stay
    # where they are, and the console names both files.
    "restore-and-undo-refused": dict(NOT_ACTIVATED, **{
        "setup": ROLLBACK + [lab.module_fault(1, kind="afterSftp", operation="rename",
                                              match="/images/archives/zvmConfig.tgz",
                                              then="deny", requests="rename,posix-rename",
                                              connections=1000),
                             EARLIER.take],
        "images": lab.OLDER_IMAGES, "args": lab.update(["-q"]),
        "golden": "update-rollback-stopped-at-restore-undo-refused",
        "fired": [matrix.journal_shows("a refused rename on bay 1 after the move aside",
                                       lab.sftp_refused(1, "posix-rename")),
                  kept_copies_stay(EARLIER), roles_set_back, version_works],
    }),
    # Then the same update again, refused for the modules whose update was
    # not completed: the pair still runs 4.45 without a copy kept for it,
    # and both runs say that the resets activate 4.50 without one.
    "store-write-refused": {
        "setup": UPGRADE + [EARLIER.take],
        "images": lab.ENET_IMAGES, "restarts": [],
        "runs": [{"during": [deny_store_upload], "args": lab.update(["-q"]),
                  "golden": "update-archive-not-kept", "exit": 1,
                  "pending": ALL_PENDING,
                  "fired": [matrix.journal_shows("a refused write on bay 1",
                                                 lab.sftp_refused(1, "write")),
                            matrix.log_shows("Error in Storing zvmConfig for Rollback"),
                            kept_copies_stay(EARLIER), roles_set_back, version_works]},
                 {"args": lab.update(["-q"]), "golden": "update-upgrade-rerun-copy-missing",
                  "exit": 210, "pending": ALL_PENDING}],
    },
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
    # The module is back well inside the program's tries to reach it again
    # (it refuses two connections, of ten tries): the store looks through a
    # new session where its rename got to and goes on; the kept copy of the
    # name ends as the new copy, nothing aside.
    "store-lower-away-at-set-aside": dict(UPGRADED, **{
        "setup": UPGRADE + [same_name_kept_copy,
                            lab.module_fault(1, kind="afterSftp", operation="rename",
                                             match="zvmConfig-4.45", then="away",
                                             awayConnections=lab.AWAY_CONNECTIONS)],
        "images": lab.ENET_IMAGES, "args": lab.update(["-q"]),
        "fired": [matrix.journal_shows("bay 1 taken away after the set-aside",
                                       lab.fault_acted_on(1, "away")),
                  matrix.journal_shows("bay 1 back after refusing two connections",
                                       lab.back_after_refusals(1, lab.AWAY_CONNECTIONS)),
                  nothing_left_aside, version_works],
    }),
    # The new copy took the kept name and the answer was lost with the
    # connection: a new session finds it in place, the store went well, and
    # no line tells of a copy that could not be put back.
    "store-cut-at-last-rename": dict(UPGRADED, **{
        "setup": UPGRADE + [same_name_kept_copy,
                            lab.module_fault(1, kind="afterSftp", operation="rename",
                                             match="rollback_incoming", then="cut")],
        "images": lab.ENET_IMAGES, "args": lab.update(["-q"]),
        "fired": [matrix.journal_shows("the connections of bay 1 cut at the last rename",
                                       lab.fault_acted_on(1, "cut")),
                  no_log_line("could not be put back"),
                  no_log_line("Error in Storing zvmConfig for Rollback"),
                  nothing_left_aside, version_works],
    }),
    "aside-put-back-at-next-update": dict(UPGRADED, **{
        "setup": [lab.keep_bays(*ENET_BAYS), archive_left_aside],
        "images": lab.ENET_IMAGES, "args": lab.update(["-q"]),
        "fired": [matrix.journal_shows("the aside archive renamed back on bay 1",
                                       renamed_on(1, lab.ASIDE_ARCHIVE)),
                  nothing_left_aside, version_works],
    }),
    "rollback-after-kept-copy-left-aside": {
        "setup": ROLLBACK + [kept_copy_left_aside],
        "images": lab.OLDER_IMAGES, "args": lab.update(["-q"]),
        "golden": "update-rollback", "exit": 0,
        "restarts": [5, 1, {2, 6}],
        "versions": lab.updated("4.40", *ENET_BAYS),
        "fired": [matrix.journal_shows("the kept copy renamed back on bay 1",
                                       renamed_on(1, lab.REPLACED_PREFIX)),
                  nothing_left_aside, version_works],
    },
    # An aside copy that holds what the active archive holds is no
    # configuration of its own: the start removes it, and the rollback goes
    # through.
    "rollback-after-aside-copy-of-active": {
        "setup": ROLLBACK + [aside_beside_active(True)],
        "images": lab.OLDER_IMAGES, "args": lab.update(["-q"]),
        "golden": "update-rollback", "exit": 0,
        "restarts": [5, 1, {2, 6}],
        "versions": lab.updated("4.40", *ENET_BAYS),
        "fired": [matrix.journal_shows("the aside copy removed from bay 1",
                                       removed_on(1, lab.ASIDE_ARCHIVE)),
                  nothing_left_aside, version_works],
    },
    # An aside copy of a configuration found nowhere else on the module:
    # the program cannot tell which of the two the domain must run, so the
    # rollback is refused before any image goes on, and the console names
    # both files and what the operator decides.
    "rollback-refused-for-aside-beside-active": {
        "setup": ROLLBACK + [aside_beside_active(False), EARLIER.take],
        "images": lab.OLDER_IMAGES, "args": lab.update(["-q"]),
        "golden": "update-rollback-aside-refused", "exit": 234, "restarts": [],
        "fired": [nothing_applied, archives_untouched, version_works],
    },
}


def main():
    global TAVU
    TAVU, name = os.path.abspath(sys.argv[1]), sys.argv[2]
    return lab.report(name, lab.run_case(TAVU, ROWS[name]))


if __name__ == "__main__":
    sys.exit(main())
