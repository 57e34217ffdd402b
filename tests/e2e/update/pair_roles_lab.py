#!/usr/bin/python3
"""The domain keeps its manager and its configuration through a single
fault: one row per fault, each a full update of "enclosure8-domain" by the
real tavu binary, with ONE fault planted through the simulator's control
channel on a road where the update has set the domain-manager pair (bays 1
and 2) to the slave role and the run then ends without the pair's own auto
step:

- "staging-ftp-off-fails": the primary stages a Fibre Channel image and
  its "ftpctl -d" fails once the transfers ended: the run ends before any
  activation;
- "staging-ftp-off-hangs-primary-boots-staged": the same step, but the
  primary hangs on "ftpctl -d" and the hang ends as a restart that boots
  the image staged on it (4.50) while bay 2 still runs 4.45 with 4.50
  staged: the run ends before any activation, keeps the configuration for
  a rollback to 4.45 from bay 2 on both modules, and the console says what
  each module runs and boots next and that bay 2's reset brings the pair
  in sync;
- "rollback-odd-module-boots-previous-image": on the rollback road back to
  4.40 (odd-even), the odd-side module of bay 5 boots its previous image:
  the order stops before the lowest bay restarts, with the kept
  configuration already active on bay 1. Bays 1 and 2 have 4.40 staged, so
  each keeps the configuration kept for 4.40 active for the restart that
  boots it (the archive from before the run aside), and the console says
  where the rollback stopped and which modules the operator resets;
- "rollback-stopped-operator-way-on": the same fault, then the operator's
  way on as the console asks for it: the same update again (refused: the
  modules with an update that was not completed), the resets of the modules
  it names, and the update once more, which ends with 0: every module on
  4.40, the domain's primary on the copy kept for 4.40 and nothing aside;
- "rollback-lowest-bay-not-primary": on the same road the lowest bay
  restarts but never comes up as the domain's primary: it keeps the
  configuration restored for it, and the console says where the rollback
  stopped;
- "rollback-lowest-bay-boots-previous-image": on the same road the lowest
  bay's restart brings up its previous image (4.45) again: the restored
  configuration belongs to no firmware it runs, so its archives go back
  to what they were before the run; bay 2, which boots 4.40 at its next
  reset, gets its copy kept for 4.40 active; and the console says where the
  rollback stopped and which module the operator resets;
- "rollback-lowest-bay-boots-previous-image-operator-way-on": the same
  fault, then the operator's way on: the same update again (refused: bays 2
  and 6 have an update that was not completed), their resets (bay 2 then
  runs 4.40 on its copy kept for it beside bay 1 on 4.45: the split the
  rollback's own stop leaves, shown by the modules' archives), and the
  update once more, which ends with 0: every module on 4.40, each pair
  module on its copy kept for 4.40 and nothing aside;
- "rollback-lowest-bay-restart-not-done": on the same road the lowest bay
  answers its restart and never goes down: it still has 4.40 staged, so it
  keeps the configuration restored for it, bay 2 gets its copy kept for
  4.40 active, and the console asks for both resets;
- "rollback-primary-silent-at-slave": on the same road bay 1 hangs on the
  command that sets it to slave and is back once the program gave up on
  it: its update stopped, so the rollback restores and restarts nothing,
  and bay 2 does not apply the image it received (its partner's never
  arrived): the pair keeps its archives as they were, and the console says
  that the rollback stopped with nothing staged on the pair;
- "rollback-primary-apply-refused": on the same road both images arrive
  but bay 1's apply fails: bay 2 has 4.40 staged, its copy kept for 4.40
  is made active for the reset that boots it, and the console names it;
- "upgrade-primary-image-refused": on the upgrade bay 1 refuses every
  write once set to slave, so its image never arrives: bay 2 applies none
  either, and nothing is restarted;
- "upgrade-primary-silent-at-apply-operator-way-on": on the upgrade bay 1
  hangs on its apply.update while bay 2 applies its image: the run cannot
  reach bay 1 to keep its configuration for the split that bay 2's reset
  leaves, so bay 2 keeps its own archive (the same configuration) as that
  copy; then the operator's way on: bay 1 back and set to auto (the
  console names it left in slave mode), the same update again (refused:
  bays 2, 5 and 6 have an update that was not completed), their resets
  (bay 2 then runs 4.50 beside bay 1 on 4.45), and the update once more,
  which goes on from that split and ends with 0, every module on 4.50;
- "rollback-completes": the same road to its end: the pair ends in
  automatic roles;
- "rollback-lowest-apply-answer-lost": bay 1 runs apply.update on the
  rollback road but its answer is lost with the connection; asked again,
  it reports the image applied, and the rollback goes on to its end;
- "pair-module-away-at-auto": bay 1 goes away for a moment once the
  upgrade's store read its archive: the store fails, and bay 1 is still
  away when the pair is set back to auto;
- "pair-module-refuses-auto": bay 1 refuses the auto role every time;
- "rollback-higher-refuses-removal": on the rollback road bay 2 refuses to
  rename files once bay 1's kept copy was renamed in, so its archives
  cannot be set aside before its restart: the rollback goes on, and an
  ERROR line names bay 2, the archives it keeps and what its next reset
  boots;
- "rollback-higher-away-after-removal": on the rollback road bay 2 goes
  away for a while once it set its kept copy aside before its restart into
  the restored configuration: nothing more is moved and nothing removed,
  the restart does not reach it, and an ERROR line names bay 2, what it
  holds aside and the 4.40 image its next reset boots, with the file it
  may still keep when the move's answer was lost (the moment decides
  which; either console passes), and the copy of its held copy kept for
  4.40 that the run's end made its active archive for that reset;
- "rollback-higher-boots-previous-image": on the rollback road bay 2,
  holding the active archive too, comes back on its previous image (4.45)
  from its restart into the restored configuration: the archives it held
  aside for that restart are back under their names, byte for byte, and
  an ERROR line names bay 2, its files and the 4.45 its next reset boots;
  then the operator's way on, the same update again, which updates bay 2
  alone on its copy kept for 4.40 and ends with 0;
- "rollback-higher-not-staged": on the rollback road bay 2's image does not
  apply, so the run never restarts it: it keeps the archives of the
  firmware it runs, and the console says so;
- "rollback-higher-not-staged-operator-way-on": bay 2, which keeps a copy
  of the active archive beside its copy kept for 4.40 as a real pair does,
  is left on 4.45 by the same fault; the operator's way on then updates bay
  2 alone (the same update again, refused: bay 2's update was not
  completed; its reset; the update once more, which ends with 0): bay 2
  boots 4.40 on its copy kept for 4.40, made active before its restart,
  and keeps no archive aside;
- "rollback-higher-stays-down", "rollback-lowest-bay-stays-down" and
  "upgrade-backup-stays-down": a module of the pair does not come back from
  its restart before its verification gives up. On the rollback road (bay 2,
  or the lowest bay) the run's end still tries to set it back to auto, at
  the address and with the credentials it had before, and names it left in
  slave mode; where the rollback stopped, the console names it among the
  pair's modules with a version that could not be read. On the upgrade
  (bay 2, the backup restarted first) the pair was back in auto before any
  restart, and stays so.
- "rollback-backup-already-older", "upgrade-split-backup-archive-older"
  and "upgrade-split-goes-on": the pair on two versions before the run.
  Only the split that an upgrade stopped between the backup's restart and
  the failover leaves, with both modules keeping the copy of the primary's
  active archive that the run stored and the backup's active archive the
  same, goes on (and finishes the upgrade), and, on the rollback road, the
  split its own stop leaves (the row above); the backup already on the
  rollback's older version on a configuration of its own, or the backup on
  an older configuration than that copy, leaves the pair out of sync ("ZVM
  configuration out of sync", which the health check shows as both
  modules' "Domain Configuration: Not in sync") and the run changes
  nothing.

Besides what update_lab.py checks of every run (the console against a
golden file, the exit code, the restarts, the modules' firmware, the pair's
archives), each row checks that both modules of the pair were set back to
automatic roles after the fault or the rollback (a row whose run is refused
before it changes anything checks that nothing was sent instead), that "tavu -a version" ends
with 0 afterwards (also where one module stays in slave mode: its partner
takes the primary role), that the archive files of every pair module that was not
restarted are byte for byte those before the run (or, where the rollback
stopped with 4.40 staged on it, its copy kept for 4.40 active and its
earlier archive aside), and, from the journal,
that its fault struck.

Usage: pair_roles_lab.py TAVU ROW (inside a lab: tests/sim/lab), with
TEST_KEYS naming the signing key pair that TAVU trusts.
"""
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import update_lab as lab  # noqa: E402  (the lab's own directory, put first above)
import fault_matrix as matrix  # noqa: E402
import staging_road_lab as staging  # noqa: E402
import campaign_ssh as ssh  # noqa: E402

TAVU = None
ENET_BAYS = (1, 2, 5, 6)
PAIR = (1, 2)
# How often the run's end tries a module of the pair.
PAIR_AUTO_TRIES = 10
# A module away for more connections than the ten tries in which the
# program looks again at a move whose answer was lost, and the one after.
AWAY_PAST_A_LOOK_AGAIN = 12


def archive_files(bay):
    """Every file of the module's archive directory by name: its bytes."""
    directory = lab.archives_directory(bay)
    files = {}
    for name in sorted(os.listdir(directory)) if os.path.isdir(directory) else []:
        path = os.path.join(directory, name)
        if os.path.isfile(path):
            with open(path, "rb") as each:
                files[name] = each.read()
    return files


class Earlier:
    """The pair's archive files as they were once the row's setup ran."""
    files = {}

    def take(self):
        self.files = {bay: archive_files(bay) for bay in PAIR}


EARLIER = Earlier()


def archives_as_before(before, start, failures):
    """A module of the pair that was not restarted holds the archive files
    it held before the run, byte for byte, and no other."""
    restarted = lab.restarted_addresses(before["seq"])
    for bay in PAIR:
        if lab.address(0, bay) in restarted:
            continue
        now = archive_files(bay)
        if now != EARLIER.files[bay]:
            failures.append("the archives of bay %d are %s, not as before the run (%s)" %
                            (bay, {k: len(v) for k, v in now.items()},
                             {k: len(v) for k, v in EARLIER.files[bay].items()}))


def pair_back_in_auto(before, start, failures):
    """Both modules of the pair were told to take automatic roles after the
    run set them to slave, and neither is configured or kept as slave."""
    entries = [entry for entry in lab.journal() if entry["seq"] > before["seq"]]
    for bay in PAIR:
        address = lab.address(0, bay)
        told = [entry["seq"] for entry in entries if entry.get("address") == address and
                entry.get("event") == "command" and entry.get("exitStatus") == 0 and
                "config_zvm_mode=" in entry.get("command", "")]
        last = [entry for entry in entries if entry["seq"] in told]
        if not last or "config_zvm_mode=auto" not in last[-1]["command"]:
            failures.append("bay %d was not set back to the auto role after the slave one" % bay)
        cli = lab.module(lab.state(), 0, bay)["cli"]
        if cli.get("configZvmMode") != "auto" or cli.get("zvmMode") == "slave":
            failures.append("bay %d is configured %s, role %s" %
                            (bay, cli.get("configZvmMode"), cli.get("zvmMode")))


def bay_back_in_auto(bay):
    """Only this module of the pair could be set back to automatic roles."""
    def check(before, start, failures):
        cli = lab.module(lab.state(), 0, bay)["cli"]
        if cli.get("configZvmMode") != "auto":
            failures.append("bay %d is configured %s, not auto" % (bay, cli.get("configZvmMode")))
    return check


def auto_tried(bay, tries):
    """The module was asked to take automatic roles `tries` times after the
    pair's own auto step, each refused."""
    def check(before, start, failures):
        refused = [entry for entry in lab.journal() if entry["seq"] > before["seq"] and
                   entry.get("address") == lab.address(0, bay) and
                   entry.get("event") == "command" and
                   "config_zvm_mode=auto" in entry.get("command", "") and
                   entry.get("exitStatus") != 0]
        # The pair's own step tried once; the run's end tries again.
        if len(refused) != 1 + tries:
            failures.append("bay %d refused the auto role %d times, not %d" %
                            (bay, len(refused), 1 + tries))
    return check


def version_works(before, start, failures):
    lab.version_works(TAVU, start, failures)


def previous_image_on(bay):
    return lambda entry: (entry.get("address") == lab.address(0, bay) and
                          entry.get("event") == "previousImage")


def stays_slave_on(bay):
    return lambda entry: (entry.get("address") == lab.address(0, bay) and
                          entry.get("event") == "staysSlave")


def auto_refused_on(bay):
    """A set to auto that did not reach the module (it was away)."""
    def fired(before, start, failures):
        for name in os.listdir(start):
            if name.endswith(".log"):
                with open(os.path.join(start, name), errors="replace") as log:
                    text = log.read()
                if ("[%s:%d] Not able to set the module from slave to auto" %
                        (lab.state()["enclosures"][0]["serialNumber"], bay)) in text:
                    return
        failures.append("the fault never struck: no set to auto of bay %d failed" % bay)
    return fired


def lowest_keeps_the_restored_archive(before, start, failures):
    """Bay 1 was restarted into the configuration kept for 4.40: that stays
    its active archive, and its archive from before the run stays aside."""
    serial = lab.state()["enclosures"][0]["serialNumber"]
    now = archive_files(1)
    if now.get(lab.ACTIVE_ARCHIVE) != EARLIER.files[1].get("zvmConfig-4.40-%s.tgz" % serial):
        failures.append("the active archive of bay 1 is not the copy kept for 4.40 (%s)" %
                        {k: len(v) for k, v in now.items()})
    if now.get(lab.ASIDE_ARCHIVE) != EARLIER.files[1].get(lab.ACTIVE_ARCHIVE):
        failures.append("bay 1 does not keep its archive from before the run aside")


def bay_archives_as_before(bay):
    """The module holds the archive files it held before the run, byte for
    byte, under their names, and no other (nothing left aside)."""
    def check(before, start, failures):
        now = archive_files(bay)
        if now != EARLIER.files[bay]:
            failures.append("the archives of bay %d are %s, not as before the run (%s)" %
                            (bay, {k: len(v) for k, v in now.items()},
                             {k: len(v) for k, v in EARLIER.files[bay].items()}))
    return check


def lowest_archives_as_before(before, start, failures):
    """Bay 1 came back on the firmware it ran before the run: it holds the
    archive files it held then, byte for byte, and no other."""
    now = archive_files(1)
    if now != EARLIER.files[1]:
        failures.append("the archives of bay 1 are %s, not as before the run (%s)" %
                        ({k: len(v) for k, v in now.items()},
                         {k: len(v) for k, v in EARLIER.files[1].items()}))


def on_its_kept_copy(bay, failures):
    """The module with 4.40 staged has its copy kept for 4.40 active and
    kept, and the archive it had before the run (if any) aside."""
    kept = "zvmConfig-4.40-%s.tgz" % lab.state()["enclosures"][0]["serialNumber"]
    now = archive_files(bay)
    earlier = EARLIER.files[bay]
    if now.get(lab.ACTIVE_ARCHIVE) != earlier.get(kept) or now.get(kept) != earlier.get(kept):
        failures.append("bay %d does not keep its copy kept for 4.40 active and kept (%s)" %
                        (bay, {k: len(v) for k, v in now.items()}))
    if now.get(lab.ASIDE_ARCHIVE) != earlier.get(lab.ACTIVE_ARCHIVE):
        failures.append("bay %d does not keep its archive from before the run aside" % bay)


def pair_keeps_the_restored_archives(before, start, failures):
    """The rollback stopped before any module of the pair restarted, both
    with 4.40 staged: each is on its kept copy (bay 2 held no archive
    before)."""
    for bay in PAIR:
        on_its_kept_copy(bay, failures)


def partner_on_its_kept_copy(before, start, failures):
    """The rollback stopped after bay 1's restart, with 4.40 staged on bay
    2, which was not restarted: the reset that boots 4.40 on it must find
    the configuration kept for 4.40 active."""
    on_its_kept_copy(2, failures)


def primary_on_kept_copy(before, start, failures):
    """After the operator's way on: the domain's primary runs 4.40 on the
    configuration kept for it, and no module of the pair keeps an archive
    aside."""
    scenario = lab.state()
    primary = scenario["domain"]["primary"]
    kept = "zvmConfig-4.40-%s.tgz" % scenario["enclosures"][0]["serialNumber"]
    now = archive_files(primary["bay"])
    if now.get(lab.ACTIVE_ARCHIVE) != EARLIER.files[primary["bay"]].get(kept):
        failures.append("the domain's primary, bay %d, is not on the copy kept for 4.40 (%s)" %
                        (primary["bay"], {k: len(v) for k, v in now.items()}))
    for bay in PAIR:
        if lab.ASIDE_ARCHIVE in archive_files(bay):
            failures.append("bay %d keeps an archive aside after the operator's way on" % bay)


def pair_on_kept_copies(before, start, failures):
    """After the operator's way on: each module of the pair runs 4.40 with
    its copy kept for 4.40 as its active archive (the one it boots on), and
    keeps no archive aside."""
    kept = "zvmConfig-4.40-%s.tgz" % lab.state()["enclosures"][0]["serialNumber"]
    for bay in PAIR:
        now = archive_files(bay)
        if now.get(lab.ACTIVE_ARCHIVE) != EARLIER.files[bay].get(kept):
            failures.append("bay %d runs %s, but its active archive is not its copy kept for "
                            "4.40 (%s)" % (bay, lab.firmware(0, bay),
                                           {k: len(v) for k, v in now.items()}))
        if lab.ASIDE_ARCHIVE in now:
            failures.append("bay %d keeps an archive aside after the operator's way on" % bay)


def operator_resets(*bays):
    """The operator resets the modules the console named, at each one's
    command line, and waits until each is back."""
    def step():
        scratch = tempfile.mkdtemp(prefix="operator-")
        try:
            for bay in bays:
                # The reset empties the module's /tmp: once this file is
                # gone, the module restarted.
                sentinel = os.path.join(os.environ["TAVU_SIM_FARM"], lab.address(0, bay), "root",
                                        "tmp", "operator-before-reset")
                open(sentinel, "w").close()
                if ssh.module_command(scratch, (0, bay), "restart_system", 120) != 0:
                    raise RuntimeError("the operator could not reset bay %d" % bay)
                if not lab.wait_until(
                        lambda: not os.path.exists(sentinel) and
                        not lab.module(lab.state(), 0, bay)["cli"].get("away") and
                        ssh.answers_ssh(lab.address(0, bay)), limit=60):
                    raise RuntimeError("bay %d did not come back from its reset" % bay)
        finally:
            shutil.rmtree(scratch, ignore_errors=True)
    return step


def silent_on(bay):
    return lambda entry: (entry.get("address") == lab.address(0, bay) and
                          entry.get("event") == "command" and entry.get("outcome") == "silent")


def back_once_given_up(process, since):
    """A player of the run: once bay 1 hung on the command that sets it to
    slave and the program stopped its update for a module that does not
    answer, bay 1 is back."""
    if lab.await_journal(silent_on(1), since, process) is None:
        return

    def given_up():
        try:
            # The program works in its work directory, where it keeps its
            # log until the end.
            work = os.readlink("/proc/%d/cwd" % process.pid)
            with open(os.path.join(work, "tavu.log"), errors="replace") as log:
                return "Killing thread" in log.read()
        except OSError:
            return False
    lab.wait_until(given_up, process)
    lab.control({"command": "moduleBack", "address": lab.address(0, 1)})


def higher_refuses_removal(process, since):
    """A player of the run: once bay 1's kept copy was renamed in, bay 2's
    next connections refuse every rename."""
    renamed = lambda entry: (entry.get("address") == lab.address(0, 1) and
                             entry.get("event") == "sftp" and entry.get("operation") == "rename" and
                             "zvmConfig-4.40" in entry.get("path", ""))
    if lab.await_journal(renamed, since, process) is not None:
        lab.control({"command": "moduleFault", "address": lab.address(0, 2),
                     "kind": "sftpDeny", "requests": "rename,posix-rename", "count": 20})


def rename_refused_on(bay):
    """A journal predicate: the bay's module refused a rename (either of
    the SFTP requests that make one)."""
    return lambda entry: (lab.sftp_refused(bay, "rename")(entry) or
                          lab.sftp_refused(bay, "posix-rename")(entry))


def back_from_ftp_off_hang(process, since):
    """A player of the run: bay 1 hangs on "ftpctl -d", which the program
    sends it alone, so only the hang's end frees the program; the hang ends
    as a restart does, on the image staged on the module."""
    if lab.await_journal(matrix.command_on(1, "ftpctl -d", outcome="silent"), since,
                         process) is not None:
        lab.control({"command": "moduleBack", "address": lab.address(0, 1)})


def away_at_store(process, since):
    """A player of the run: once bay 1 was set to slave, the next read of
    its active archive is the store's, after the module applied its image;
    the module is then away for a moment, so that the store fails and the
    pair is set back to auto while bay 1 is still away. The fault is planted
    at the slave step, long before the store, so that a slow player on a
    loaded machine still plants it in time (the reads before the slave step
    are the run's checks). The moment is counted in the program's
    connections to bay 1, not in time: the store's own look again after
    the cut, the run's end's tries to read what bay 1 boots next (two more
    than its first) and the first of the ten tries of the set to auto are
    refused, a later one gets through."""
    if lab.await_journal(matrix.command_on(1, "config_zvm_mode=slave"), since,
                         process) is not None:
        lab.control({"command": "moduleFault", "address": lab.address(0, 1),
                     "kind": "afterSftp", "operation": "read",
                     "match": "/images/archives/zvmConfig.tgz", "then": "away",
                     "awayConnections": 5})


def primary_refuses_writes(process, since):
    """A player of the run: once bay 1 was set to slave (the run's checks,
    which write nothing there, are over), its SFTP server refuses every
    write, so its image never arrives."""
    if lab.await_journal(matrix.command_on(1, "config_zvm_mode=slave"), since,
                         process) is not None:
        lab.control({"command": "moduleFault", "address": lab.address(0, 1),
                     "kind": "sftpDeny", "requests": "write", "count": 1000})


def never_applied(bay):
    """The module was never asked to apply an image: it keeps none staged
    for a reset to boot alone."""
    def check(before, start, failures):
        if any(entry["seq"] > before["seq"] and matrix.command_on(bay, "apply.update")(entry)
               for entry in lab.journal()):
            failures.append("bay %d applied its image although its partner's never arrived" % bay)
    return check


def higher_keeps_kept_copy(before, start, failures):
    """Bay 2 still holds its copy kept for 4.40, byte for byte: once a
    removal failed or was not answered, nothing more was removed."""
    kept = "zvmConfig-4.40-%s.tgz" % lab.state()["enclosures"][0]["serialNumber"]
    if archive_files(2).get(kept) != EARLIER.files[2].get(kept):
        failures.append("bay 2 no longer holds its copy kept for 4.40 as before (%s)" %
                        {k: len(v) for k, v in archive_files(2).items()})


def nothing_removed_once_away(bay):
    """Once the module went away after a removal, the run removed nothing
    more from it: what it could not confirm stays."""
    def check(before, start, failures):
        entries = [entry for entry in lab.journal() if entry["seq"] > before["seq"] and
                   entry.get("address") == lab.address(0, bay)]
        away = [entry["seq"] for entry in entries if lab.fault_acted_on(bay, "away")(entry)]
        later = [entry.get("path") for entry in entries
                 if away and entry["seq"] > away[0] and entry.get("event") == "sftp" and
                 entry.get("operation") == "remove"]
        if later:
            failures.append("bay %d had %s removed after it went away" % (bay, later))
    return check


def stays_down(bay):
    """The module's next restart does not come back by itself: it is still
    away when its verification gives up, and until the run has ended."""
    return lab.module_fault(bay, kind="stayDown")


def pair_module_runs(bay, version, alternate):
    """The pair module runs `version` (the build its package image names),
    `alternate` its alternate image, as an earlier update left it."""
    def step():
        index = lab.index_of(0, bay)
        lab.set_state("/enclosures/0/modules/%d/firmwareVersion" % index, version)
        lab.set_state("/enclosures/0/modules/%d/cli/build" % index, "B" + version)
        lab.set_state("/enclosures/0/modules/%d/cli/altFirmwareVersion" % index, alternate)
    return step


def upgrade_stopped_before_failover(backup_active):
    """The pair as an upgrade from 4.45 to 4.50 leaves it when it stops
    between the backup's restart and the failover: both modules keep the
    copy of bay 1's active archive that the run stored for 4.45 just before
    the backup's restart, and bay 2 runs 4.50. `backup_active`: bay 2's own
    active archive, "same" as bay 1's (as a real pair holds it) or "older",
    a configuration from before bay 1's."""
    def step():
        pair_module_runs(2, "4.50", "4.45")()
        serial = lab.state()["enclosures"][0]["serialNumber"]
        with open(os.path.join(lab.archives_directory(1), lab.ACTIVE_ARCHIVE), "rb") as active:
            primary_active = active.read()
        older = dict(lab.state()["domain"]["configArchive"])
        older["ZvDomain/Physical/config.dat"] = "EnetModuleGenNumber=0\nEnetModuleRandNumber=0\n"
        for bay in PAIR:
            directory = lab.archives_directory(bay)
            os.makedirs(directory, exist_ok=True)
            with open(os.path.join(directory, "zvmConfig-4.45-%s.tgz" % serial), "wb") as kept:
                kept.write(primary_active)
        with open(os.path.join(lab.archives_directory(2), lab.ACTIVE_ARCHIVE), "wb") as active:
            active.write(primary_active if backup_active == "same" else lab.whole_archive(older))
    return step


def operator_brings_back_and_sets_auto(bay):
    """The module that hung is back (as from a restart), and the operator
    sets it to automatic roles at its command line, as the console's "left
    in slave mode" asks."""
    def step():
        lab.control({"command": "moduleBack", "address": lab.address(0, bay)})
        if not lab.wait_until(lambda: ssh.answers_ssh(lab.address(0, bay)), limit=60):
            raise RuntimeError("bay %d did not come back" % bay)
        scratch = tempfile.mkdtemp(prefix="operator-")
        try:
            if ssh.module_command(scratch, (0, bay), 'cli "set /vwc config_zvm_mode=auto"',
                                  120) != 0:
                raise RuntimeError("the operator could not set bay %d to auto" % bay)
        finally:
            shutil.rmtree(scratch, ignore_errors=True)
    return step


def keeps_own_copy(bay, version):
    """The module keeps its own active archive, byte for byte, as the copy
    for `version` (the primary's firmware), and its partner keeps none."""
    def check(before, start, failures):
        serial = lab.state()["enclosures"][0]["serialNumber"]
        name = "zvmConfig-%s-%s.tgz" % (version, serial)
        files = archive_files(bay)
        if name not in files or files[name] != files.get(lab.ACTIVE_ARCHIVE):
            failures.append("bay %d does not keep its active archive as %s" % (bay, name))
        partner = PAIR[1] if bay == PAIR[0] else PAIR[0]
        if name in archive_files(partner):
            failures.append("bay %d, which did not answer, has %s" % (partner, name))
    return check


def copy_kept_from(bay, version):
    """Both modules of the pair keep the active archive of the module in
    `bay`, byte for byte, as the copy for `version`, and every active
    archive is as it was before the run."""
    def check(before, start, failures):
        serial = lab.state()["enclosures"][0]["serialNumber"]
        name = "zvmConfig-%s-%s.tgz" % (version, serial)
        source = EARLIER.files[bay].get(lab.ACTIVE_ARCHIVE)
        for each in PAIR:
            files = archive_files(each)
            if files.get(name) is None or files.get(name) != source:
                failures.append("bay %d does not keep bay %d's archive as %s" % (each, bay, name))
            if files.get(lab.ACTIVE_ARCHIVE) != EARLIER.files[each].get(lab.ACTIVE_ARCHIVE):
                failures.append("the active archive of bay %d changed" % each)
    return check


def read_on(bay, path):
    """A journal predicate: the bay's module was read the file `path`."""
    return lambda entry: (entry.get("address") == lab.address(0, bay) and
                          entry.get("event") == "sftp" and entry.get("operation") == "read" and
                          entry.get("path") == path)


ROLLBACK = [lab.keep_bays(*ENET_BAYS), lab.kept_archive("4.40")]
UPGRADE = [lab.keep_bays(*ENET_BAYS)]
ALL_PENDING = {(0, bay) for bay in ENET_BAYS}
CHECKS = [pair_back_in_auto, version_works, archives_as_before]

ROWS = {
    "staging-ftp-off-fails": {
        "setup": staging.SETUP + [lab.module_fault(1, kind="exitStatus", match="ftpctl -d",
                                                   exitStatus=1),
                                  EARLIER.take],
        "images": lab.DOMAIN_IMAGES, "args": lab.update(["-q"]),
        "golden": "update-staging-ftp-off-failed", "exit": 1, "restarts": [],
        "pending": {(0, 1), (0, 2), (0, staging.ZVFC2_BAY), (0, staging.ZVFC_BAY)},
        "fired": [matrix.journal_shows("a failed \"ftpctl -d\" on bay 1",
                                       matrix.command_on(1, "ftpctl -d", exitStatus=1))] + CHECKS,
    },
    # The hang ends as the module's restart, on the image staged on it: the
    # pair is split before any activation, and bay 2's reset joins it.
    "staging-ftp-off-hangs-primary-boots-staged": {
        "setup": staging.SETUP + [lab.module_fault(1, kind="silent", match="ftpctl -d"),
                                  EARLIER.take],
        "during": [back_from_ftp_off_hang],
        "images": lab.DOMAIN_IMAGES, "args": lab.update(["-q"]),
        "golden": "update-staging-ftp-off-primary-booted-staged", "exit": 1, "restarts": [],
        "versions": lab.updated("4.50", 1),
        "pending": {(0, 2), (0, staging.ZVFC2_BAY), (0, staging.ZVFC_BAY)},
        "fired": [matrix.journal_shows("bay 1 silent on \"ftpctl -d\"",
                                       matrix.command_on(1, "ftpctl -d", outcome="silent")),
                  pair_back_in_auto, version_works, copy_kept_from(2, "4.45")],
    },
    "rollback-odd-module-boots-previous-image": {
        "setup": ROLLBACK + [lab.module_fault(5, kind="previousImage"), EARLIER.take],
        "images": lab.OLDER_IMAGES, "args": lab.update(["-q"]),
        "golden": "update-rollback-stopped-before-lowest", "exit": 1, "restarts": [5],
        "pending": ALL_PENDING - {(0, 5)},
        "fired": [matrix.journal_shows("bay 5 back on its previous image",
                                       previous_image_on(5)),
                  pair_keeps_the_restored_archives, pair_back_in_auto, version_works],
    },
    "rollback-stopped-operator-way-on": {
        "setup": ROLLBACK + [lab.module_fault(5, kind="previousImage"), EARLIER.take],
        "images": lab.OLDER_IMAGES,
        "runs": [{"args": lab.update(["-q"]), "golden": "update-rollback-stopped-before-lowest",
                  "exit": 1, "pending": ALL_PENDING - {(0, 5)},
                  "fired": [matrix.journal_shows("bay 5 back on its previous image",
                                                 previous_image_on(5)),
                            pair_keeps_the_restored_archives, pair_back_in_auto]},
                 {"args": lab.update(["-q"]), "golden": "update-rollback-rerun-not-completed",
                  "exit": 210, "pending": ALL_PENDING - {(0, 5)}},
                 {"before": [operator_resets(1, 2, 6)],
                  "args": lab.update(["-q"]), "golden": "update-rollback-way-on-finished",
                  "exit": 0,
                  "fired": [bay_back_in_auto(1), bay_back_in_auto(2), version_works,
                            primary_on_kept_copy]}],
        "restarts": [5, 1, 2, 6, 5],
        "versions": lab.updated("4.40", *ENET_BAYS),
    },
    # The restarted lowest bay keeps its slave role: it never comes up as
    # the primary. It runs 4.40 on the configuration kept for it, which
    # stays; bay 2 keeps 4.45 with 4.40 staged, its copy kept for 4.40 made
    # active for the reset the console asks for.
    "rollback-lowest-bay-not-primary": {
        "setup": ROLLBACK + [lab.module_fault(1, kind="staysSlave"), EARLIER.take],
        "images": lab.OLDER_IMAGES, "args": lab.update(["-q"]),
        "golden": "update-rollback-stopped-after-lowest", "exit": 1, "restarts": [5, 1],
        "versions": lab.updated("4.40", 1, 5),
        "pending": {(0, 2), (0, 6)},
        "fired": [matrix.journal_shows("bay 1 kept out of the primary role",
                                       stays_slave_on(1)),
                  matrix.log_shows("Lowest Enet bay did not come up as PRIMARY"),
                  lowest_keeps_the_restored_archive, partner_on_its_kept_copy,
                  pair_back_in_auto, version_works],
    },
    # Bay 1's restart brings up 4.45 again: the configuration kept for
    # 4.40 goes back to its kept name and the archive bay 1 ran on is
    # active again; bay 2 and bay 6 are not restarted, and bay 2, which
    # boots 4.40 at its next reset, gets its copy kept for 4.40 active.
    "rollback-lowest-bay-boots-previous-image": {
        "setup": ROLLBACK + [lab.module_fault(1, kind="previousImage"), EARLIER.take],
        "images": lab.OLDER_IMAGES, "args": lab.update(["-q"]),
        "golden": "update-rollback-lowest-back-on-previous", "exit": 1, "restarts": [5, 1],
        "versions": lab.updated("4.40", 5),
        "pending": {(0, 2), (0, 6)},
        "fired": [matrix.journal_shows("bay 1 back on its previous image",
                                       previous_image_on(1)),
                  lowest_archives_as_before, partner_on_its_kept_copy, pair_back_in_auto,
                  version_works],
    },
    # Bay 1 answers its restart as a real restart does and stays up on
    # 4.45, its 4.40 image still staged: it was never restarted, so the
    # configuration kept for 4.40 stays active for the reset that boots
    # that image, and bay 2 gets its own kept copy active the same way.
    "rollback-lowest-bay-restart-not-done": {
        "setup": ROLLBACK + [lab.module_fault(1, kind="exitStatus", match="restart_system",
                                              exitStatus=0,
                                              output="The system is going down for restart\n"),
                             EARLIER.take],
        "images": lab.OLDER_IMAGES, "args": lab.update(["-q"]),
        "golden": "update-rollback-lowest-restart-not-done", "exit": 1, "restarts": [5, 1],
        "versions": lab.updated("4.40", 5),
        "pending": {(0, 1), (0, 2), (0, 6)},
        "fired": [matrix.journal_shows("bay 1's restart answered and not done",
                                       matrix.command_on(1, "restart_system", outcome="fault")),
                  pair_keeps_the_restored_archives, pair_back_in_auto, version_works],
    },
    # The same fault, with bay 2 holding the active archive too, then the
    # operator's way on: the same update again (refused: bays 2 and 6 have
    # an update that was not completed), their resets, which boot 4.40 on
    # bay 2 on its copy kept for 4.40 beside bay 1 still on 4.45 (the split
    # the rollback's own stop leaves, which the modules' archives prove), and
    # the update once more, which takes bay 1 back to 4.40 and ends with 0.
    "rollback-lowest-bay-boots-previous-image-operator-way-on": {
        "setup": ROLLBACK + [lab.module_fault(1, kind="previousImage"), EARLIER.take],
        "images": lab.OLDER_IMAGES,
        "runs": [{"args": lab.update(["-q"]), "golden": "update-rollback-lowest-back-on-previous",
                  "exit": 1, "pending": {(0, 2), (0, 6)},
                  "fired": [matrix.journal_shows("bay 1 back on its previous image",
                                                 previous_image_on(1)),
                            lowest_archives_as_before, partner_on_its_kept_copy,
                            pair_back_in_auto]},
                 {"args": lab.update(["-q"]),
                  "golden": "update-rollback-lowest-back-rerun-not-completed",
                  "exit": 210, "pending": {(0, 2), (0, 6)}},
                 {"before": [operator_resets(2, 6)],
                  "args": lab.update(["-q"]),
                  "golden": "update-rollback-lowest-back-way-on-finished", "exit": 0,
                  "fired": [bay_back_in_auto(1), bay_back_in_auto(2), version_works,
                            primary_on_kept_copy, pair_on_kept_copies]}],
        "restarts": [5, 1, 2, 6, 1],
        "versions": lab.updated("4.40", *ENET_BAYS),
    },
    # Bay 1's update thread is stopped: bay 1 does not wait for activation,
    # so the rollback has no lowest bay to restart into the kept
    # configuration, and bay 2, whose partner's image never arrived, applies
    # none. Nothing is restored, nothing restarted, the pair as before; the
    # console still tells the stopped rollback.
    "rollback-primary-silent-at-slave": {
        "setup": ROLLBACK + [lab.module_fault(1, kind="silent", match="config_zvm_mode=slave"),
                             EARLIER.take],
        "during": [back_once_given_up],
        "images": lab.OLDER_IMAGES, "args": lab.update(["-q"]),
        "golden": "update-rollback-stopped-at-restore-nothing-staged", "exit": 1,
        "restarts": [],
        "pending": ALL_PENDING - {(0, 1), (0, 2)},
        "fired": [matrix.journal_shows("bay 1 silent at the slave step", silent_on(1)),
                  matrix.log_shows("Killing thread"), never_applied(2), archives_as_before,
                  pair_back_in_auto, version_works],
    },
    # Both images arrived, but bay 1's apply fails: bay 2 has 4.40 staged
    # and bay 1 does not wait for activation, so nothing is restored or
    # restarted; bay 2's copy kept for 4.40 is made active for the reset
    # that boots it, and the console names it.
    "rollback-primary-apply-refused": {
        "setup": ROLLBACK + [lab.module_fault(1, kind="exitStatus", match="apply.update",
                                              exitStatus=1),
                             EARLIER.take],
        "images": lab.OLDER_IMAGES, "args": lab.update(["-q"]),
        "golden": "update-rollback-stopped-at-restore-higher-staged", "exit": 1,
        "restarts": [],
        "pending": ALL_PENDING - {(0, 1)},
        "fired": [matrix.journal_shows("a failed apply on bay 1",
                                       matrix.command_on(1, "apply.update", exitStatus=1)),
                  lowest_archives_as_before, partner_on_its_kept_copy, pair_back_in_auto,
                  version_works],
    },
    "rollback-completes": {
        "setup": ROLLBACK,
        "images": lab.OLDER_IMAGES, "args": lab.update(["-q"]),
        "golden": "update-rollback", "exit": 0,
        "restarts": [5, 1, {2, 6}],
        "versions": lab.updated("4.40", *ENET_BAYS),
        "fired": [pair_back_in_auto, version_works],
    },
    # Bay 1 runs apply.update but its answer is lost with the connection:
    # the module, asked again, reports the image applied, and the rollback
    # goes on to its end as if the answer had come.
    "rollback-lowest-apply-answer-lost": {
        "setup": ROLLBACK + [lab.module_fault(1, kind="cut", match="apply.update",
                                              afterRunning=True)],
        "images": lab.OLDER_IMAGES, "args": lab.update(["-q"]),
        "golden": "update-rollback", "exit": 0,
        "restarts": [5, 1, {2, 6}],
        "versions": lab.updated("4.40", *ENET_BAYS),
        "fired": [matrix.journal_shows("bay 1's apply run and its answer cut",
                                       matrix.command_on(1, "apply.update", outcome="cut",
                                                         exitStatus=0)),
                  matrix.log_shows("The answer of apply.update was lost, but the module "
                                   "reports the image applied"),
                  pair_back_in_auto, version_works],
    },
    "pair-module-away-at-auto": {
        "setup": UPGRADE + [EARLIER.take],
        "during": [away_at_store],
        "images": lab.ENET_IMAGES, "args": lab.update(["-q"]),
        "golden": "update-archive-not-kept-primary-away", "exit": 1, "restarts": [],
        "pending": ALL_PENDING,
        "fired": [matrix.journal_shows("bay 1 taken away after the store's read",
                                       lab.fault_acted_on(1, "away")),
                  matrix.journal_shows("bay 1 back after refusing five connections",
                                       lab.back_after_refusals(1, 5)),
                  auto_refused_on(1)] + CHECKS,
    },
    # Bay 1 refuses the auto role on every try: bay 2 is set back all the
    # same, and the console names bay 1 as left in slave mode.
    "pair-module-refuses-auto": {
        "setup": UPGRADE + [lab.module_fault(1, kind="exitStatus", match="config_zvm_mode=auto",
                                             exitStatus=1, count=1000),
                            EARLIER.take],
        "images": lab.ENET_IMAGES, "args": lab.update(["-q"]),
        "golden": "update-pair-left-in-slave", "exit": 1, "restarts": [],
        "pending": ALL_PENDING,
        "fired": [auto_tried(1, PAIR_AUTO_TRIES), bay_back_in_auto(2), version_works],
    },
    # The restore keeps bay 2's archives until the lowest bay is the
    # primary on the restored configuration; their move aside then fails
    # and the rollback goes on with the configuration it restored.
    "rollback-higher-refuses-removal": {
        "setup": ROLLBACK + [EARLIER.take],
        "during": [higher_refuses_removal],
        "images": lab.OLDER_IMAGES, "args": lab.update(["-q"]),
        "golden": "update-rollback-higher-kept", "exit": 123,
        "restarts": [5, 1, {2, 6}],
        "versions": lab.updated("4.40", *ENET_BAYS),
        "fired": [matrix.journal_shows("a refused move aside on bay 2", rename_refused_on(2)),
                  higher_keeps_kept_copy, pair_back_in_auto, version_works],
    },
    # Away for the program's next twelve connections to bay 2, not for a
    # time: more than the ten tries of its look again at a move whose answer
    # was lost, and its restart's, which so never reaches bay 2 either way;
    # the wait for the domain's recovery, which reads the module again and
    # again (some ninety times), finds it back, and so does the set back to
    # auto at the end.
    "rollback-higher-away-after-removal": {
        "setup": ROLLBACK + [lab.module_fault(2, kind="afterSftp", operation="rename",
                                              match="zvmConfig-4.40", then="away",
                                              awayConnections=AWAY_PAST_A_LOOK_AGAIN),
                             EARLIER.take],
        "images": lab.OLDER_IMAGES, "args": lab.update(["-q"]),
        # The move aside is done before the module goes; whether its
        # answer left first is the moment's: without it the move is told as
        # unconfirmed, with it as done, and the restart that follows does
        # not reach bay 2 either way: what it holds aside stays there.
        "golden": ["update-rollback-higher-away-after-removal",
                   "update-rollback-higher-away-after-removal-answered"], "exit": 1,
        "restarts": [5, 1, 6],
        "versions": lab.updated("4.40", 1, 5, 6),
        "pending": {(0, 2)},
        "fired": [matrix.journal_shows("bay 2 taken away after the removal",
                                       lab.fault_acted_on(2, "away")),
                  matrix.journal_shows("bay 2 back after refusing twelve connections",
                                       lab.back_after_refusals(2, AWAY_PAST_A_LOOK_AGAIN)),
                  nothing_removed_once_away(2), pair_back_in_auto, version_works],
    },
    # Bay 2, holding the active archive too, boots its previous image (4.45)
    # at its restart into the restored configuration: the archives it held
    # aside for that restart come back under their names, as before the
    # run, and an ERROR line says so; then the operator's way on: the same
    # update again restarts bay 2 alone, on its copy kept for 4.40.
    "rollback-higher-boots-previous-image": {
        "setup": ROLLBACK + [lab.module_fault(2, kind="previousImage"), EARLIER.take],
        "images": lab.OLDER_IMAGES,
        "runs": [{"args": lab.update(["-q"]),
                  "golden": "update-rollback-higher-back-on-previous", "exit": 1,
                  "fired": [matrix.journal_shows("bay 2 back on its previous image",
                                                 previous_image_on(2)),
                            bay_archives_as_before(2), pair_back_in_auto, version_works]},
                 {"args": lab.update(["-q"]),
                  "golden": "update-rollback-higher-previous-way-on", "exit": 0,
                  "fired": [bay_back_in_auto(1), bay_back_in_auto(2), version_works,
                            primary_on_kept_copy, pair_on_kept_copies]}],
        "restarts": [5, 1, {2, 6}, 2],
        "versions": lab.updated("4.40", *ENET_BAYS),
    },
    # Bay 2's image does not apply: the rollback restarts bay 1 into the
    # kept configuration and bay 6 onto 4.40, never bay 2, which runs 4.45
    # and keeps its archives as they were.
    "rollback-higher-not-staged": {
        "setup": ROLLBACK + [lab.module_fault(2, kind="exitStatus", match="apply.update",
                                              exitStatus=3),
                             EARLIER.take],
        "images": lab.OLDER_IMAGES, "args": lab.update(["-q"]),
        "golden": "update-rollback-higher-not-staged", "exit": 1,
        "restarts": [5, 1, 6],
        "versions": lab.updated("4.40", 1, 5, 6),
        "fired": [matrix.journal_shows("bay 2's image refused",
                                       matrix.command_on(2, "apply.update", exitStatus=3))] +
                 CHECKS,
    },
    # The same fault, with bay 2 holding the active archive too; then the
    # operator's way on: bay 2, reset, is updated alone by the next run and
    # boots 4.40 on its copy kept for it, not on the 4.45 archive.
    "rollback-higher-not-staged-operator-way-on": {
        "setup": ROLLBACK + [lab.module_fault(2, kind="exitStatus", match="apply.update",
                                              exitStatus=3),
                             EARLIER.take],
        "images": lab.OLDER_IMAGES,
        "runs": [{"args": lab.update(["-q"]),
                  "golden": "update-rollback-higher-not-staged-active-kept", "exit": 1,
                  "fired": [matrix.journal_shows("bay 2's image refused",
                                                 matrix.command_on(2, "apply.update",
                                                                   exitStatus=3))]},
                 {"args": lab.update(["-q"]),
                  "golden": "update-rollback-higher-rerun-not-completed",
                  "exit": 210},
                 {"before": [operator_resets(2)],
                  "args": lab.update(["-q"]), "golden": "update-rollback-higher-way-on-finished",
                  "exit": 0,
                  "fired": [bay_back_in_auto(1), bay_back_in_auto(2), version_works,
                            primary_on_kept_copy, pair_on_kept_copies]}],
        "restarts": [5, 1, 6, 2, 2],
        "versions": lab.updated("4.40", *ENET_BAYS),
    },
    # Bay 2 is still away when its verification gives up, on a rollback
    # that otherwise goes through: bay 1 is set back to auto, bay 2 is tried
    # and named left in slave mode; the archives it held aside for the
    # restart cannot go back while it is away, and an ERROR line names them.
    "rollback-higher-stays-down": {
        "setup": ROLLBACK + [stays_down(2), EARLIER.take],
        "images": lab.OLDER_IMAGES, "args": lab.update(["-q"]),
        "golden": "update-rollback-higher-stays-down", "exit": 1,
        "restarts": [5, 1, {2, 6}],
        "versions": lab.updated("4.40", 1, 5, 6),
        "fired": [matrix.stays_away(2), auto_refused_on(2), bay_back_in_auto(1),
                  version_works],
    },
    # The lowest bay is still away when its verification gives up: the
    # rollback stops there with the restored configuration on it, the
    # console names both modules of the pair, bay 2 takes the domain over
    # and bay 1 is named left in slave mode.
    "rollback-lowest-bay-stays-down": {
        "setup": ROLLBACK + [stays_down(1), EARLIER.take],
        "images": lab.OLDER_IMAGES, "args": lab.update(["-q"]),
        "golden": "update-rollback-lowest-stays-down", "exit": 1,
        "restarts": [5, 1],
        "versions": lab.updated("4.40", 5),
        "pending": {(0, 2), (0, 6)},
        "fired": [matrix.stays_away(1), auto_refused_on(1), bay_back_in_auto(2),
                  lowest_keeps_the_restored_archive, partner_on_its_kept_copy, version_works],
    },
    # The backup already runs 4.40 beside a 4.45 primary, on the domain's
    # active archive as a real backup holds it, not on the copy kept for
    # 4.40: no split that a rollback to 4.40 leaves, so the pair's
    # configuration is out of sync and nothing is changed.
    "rollback-backup-already-older": {
        "setup": ROLLBACK + [pair_module_runs(2, "4.40", "4.45"),
                             EARLIER.take],
        "images": lab.OLDER_IMAGES, "args": lab.update(["-q"]),
        "golden": "update-pair-out-of-sync-downgrade", "exit": 1, "restarts": [],
        "fired": [matrix.log_shows("not the split of a rollback to 4.40"),
                  lab.nothing_sent, archives_as_before, version_works],
    },
    # The split an upgrade stopped before the failover leaves, but bay 2's
    # active archive is an older configuration than the copy the run kept:
    # nothing shows that bay 2 would take the domain over on bay 1's
    # configuration, so the pair is out of sync and nothing is changed.
    "upgrade-split-backup-archive-older": {
        "setup": UPGRADE + [upgrade_stopped_before_failover("older"), EARLIER.take],
        "images": lab.ENET_IMAGES, "args": lab.update(["-q"]),
        "golden": "update-pair-out-of-sync-upgrade", "exit": 1, "restarts": [],
        "fired": [matrix.journal_shows("bay 2's active archive read",
                                       read_on(2, "/images/archives/zvmConfig.tgz")),
                  lab.nothing_sent, archives_as_before, version_works],
    },
    # The same split with bay 2 on bay 1's configuration: the update
    # finishes what the stopped one began, the failover first.
    "upgrade-split-goes-on": {
        "setup": UPGRADE + [upgrade_stopped_before_failover("same"), EARLIER.take],
        "images": lab.ENET_IMAGES, "args": lab.update(["-q"]),
        "golden": "update-pair-split-goes-on", "exit": 0,
        "restarts": ["failover", 1, 5, 6],
        "versions": lab.updated("4.50", *ENET_BAYS),
        "fired": [matrix.journal_shows("bay 2's active archive read",
                                       read_on(2, "/images/archives/zvmConfig.tgz")),
                  pair_back_in_auto, version_works],
    },
    # On the upgrade the backup, restarted first, is still away when its
    # verification gives up: the pair's activation stops. The pair was set
    # back to auto before any restart, so bay 2 stays away configured auto
    # and bay 1 keeps the domain.
    "upgrade-backup-stays-down": {
        "setup": UPGRADE + [stays_down(2), EARLIER.take],
        "images": lab.ENET_IMAGES, "args": lab.update(["-q"]),
        "golden": "update-backup-stays-down", "exit": 1,
        "restarts": [2],
        "pending": ALL_PENDING - {(0, 2)},
        "fired": [matrix.stays_away(2), pair_back_in_auto, version_works],
    },
    # On the upgrade bay 1's image never arrives: bay 2 does not apply its
    # own, which its next reset (the operator's, as the re-run asks) would
    # boot beside bay 1 on the old firmware, a split no run could go on
    # from. Bay 1's refused writes also fail the store of its configuration,
    # so no module is restarted; the console is that of any run whose four
    # modules failed.
    # On the upgrade bay 1 hangs on its apply while bay 2 applies its image:
    # the split bay 2's reset leaves is one a later run goes on from only
    # where the pair shows the copy of the configuration for 4.45, which the
    # run keeps on bay 2 alone, from bay 2's own archive. The operator's way
    # on then finishes the upgrade, from that split.
    "upgrade-primary-silent-at-apply-operator-way-on": {
        "setup": UPGRADE + [lab.module_fault(1, kind="silent", match="apply.update"),
                            EARLIER.take],
        "images": lab.ENET_IMAGES,
        "runs": [{"args": lab.update(["-q"]), "golden": "update-pair-left-in-slave",
                  "exit": 1, "pending": ALL_PENDING - {(0, 1)},
                  "fired": [matrix.journal_shows("bay 1 silent at its apply", silent_on(1)),
                            matrix.log_shows("Bay 2 keeps its own archive as the copy for a "
                                             "rollback"),
                            keeps_own_copy(2, "4.45"), bay_back_in_auto(2)]},
                 {"before": [operator_brings_back_and_sets_auto(1)],
                  "args": lab.update(["-q"]), "golden": "update-upgrade-rerun-not-completed",
                  "exit": 210, "pending": ALL_PENDING - {(0, 1)}},
                 {"before": [operator_resets(2, 5, 6)],
                  "args": lab.update(["-q"]), "golden": "update-upgrade-split-way-on-finished",
                  "exit": 0,
                  "fired": [matrix.log_shows("and both modules run on its bytes: the split of an "
                                             "upgrade from 4.45"),
                            bay_back_in_auto(1), bay_back_in_auto(2), version_works]}],
        "restarts": [2, 5, 6, "failover", 1],
        "versions": lab.updated("4.50", *ENET_BAYS),
    },
    "upgrade-primary-image-refused": {
        "setup": UPGRADE + [EARLIER.take],
        "during": [primary_refuses_writes],
        "images": lab.ENET_IMAGES, "args": lab.update(["-q"]),
        "golden": "update-backup-stays-down", "exit": 1, "restarts": [],
        "pending": {(0, 5), (0, 6)},
        "fired": [matrix.journal_shows("a refused write on bay 1", lab.sftp_refused(1, "write")),
                  never_applied(2)] + CHECKS,
    },
}


def main():
    global TAVU
    TAVU, name = os.path.abspath(sys.argv[1]), sys.argv[2]
    return lab.report(name, lab.run_case(TAVU, ROWS[name]))


if __name__ == "__main__":
    sys.exit(main())
