"""The checks after each run of the fault campaign (fault_campaign.py):
what an operator must be able to trust whatever failed, and whether the
run's fault acted.
"""
import bz2
import collections
import io
import os
import re
import subprocess
import tarfile
import tempfile
import time
import xml.etree.ElementTree

import update_lab as lab
from campaign_plan import BAYWARD_KINDS, FIBRE_FAULTS, PAIR, SIGNALS, is_enet, place_text

# A cut after this much strikes in a kept copy's upload, the largest thing
# the program sends a module of the pair once its image is applied (its
# image is over by then).
ARCHIVE_CUT_KIB = 128
# The logins a run may try at a Bayward that refuses them all: its own
# tries to go on, then the clean-up's, each bounded.
MAX_REFUSED_LOGINS = 200
# Longest wait, in seconds, for what the modules do on their own after a
# run: come back from a restart, take the role they were set to.
SETTLE_SECONDS = 30
# The lab's own command on the lowest bay that a "silent" fault makes it
# hang on: the module is lost (new connections refused) until the operator
# brings it back.
LOST_COMMAND = "campaign-power-lost"
# The faults that keep their module down to the run's end: it stays down
# after its restart, or it is lost before it.
HELD_KINDS = ("staysDown", "lowestLostBeforeRestart")


TABLES = {lab.SELECTED_HEADING: "selected", **lab.RESULT_HEADINGS}


def bayward_addresses(enclosure):
    """The addresses of the enclosure's Baywards, the active one first."""
    return [each["address"] for each in lab.state()["enclosures"][enclosure]["baywards"]]


def package_images(package):
    """The version and the build of each module type's image, as the
    descriptor of the signed package `package` names them (read from the
    unsigned archive that update_lab.build_package leaves beside it)."""
    plain = os.path.join(os.path.dirname(package), "package.tar")
    with bz2.open(plain, "rb") as raw, tarfile.open(fileobj=raw, mode="r:") as archive:
        text = archive.extractfile("PackageDesc.xml").read()
    root = xml.etree.ElementTree.parse(io.BytesIO(text)).getroot()
    return {image.findtext("ImageType"): (image.findtext("Version/VersionID"),
                                          image.findtext("Version/BuildID"))
            for image in root.iter("Image")}


def read_console(output):
    """The places of each table the console showed (selected, updated,
    failed, not attempted), and whether the run got to its end ("Firmware
    update completed")."""
    serials = {enclosure["serialNumber"]: e
               for e, enclosure in enumerate(lab.state()["enclosures"])}
    lines = lab.shown_lines(output)
    tables = {kind: [(serials[serial], bay) for serial, bay, _ in rows if serial in serials]
              for kind, rows in lab.table_rows(lines, TABLES).items()}
    return tables, "Firmware update completed" in lines


NOT_UPDATED_HEADING = "The following modules will NOT be updated:"
NOT_COMPLETED = "Previous firmware update was not completed"
# The words of the markers that an update leaves in an Ethernet module's
# /tmp ("fwupdate-" and the word) while it is not finished; a reset of the
# module (its restart) takes them with /tmp.
MARKER_WORDS = ("checkpoint", "updated", "updating", "staged", "staging", "slave")


def not_updated_statuses(output):
    """(enclosure, bay) -> the status text of each module in the console's
    table of modules that "will NOT be updated" (the cell's wrapped lines
    joined)."""
    serials = {enclosure["serialNumber"]: e for e, enclosure in enumerate(lab.state()["enclosures"])}
    lines = lab.shown_lines(output)
    statuses = {}
    try:
        at = lines.index(NOT_UPDATED_HEADING) + 1
    except ValueError:
        return statuses
    # The frame: a rule, the titles, a rule; then rows and their
    # continuation lines, separated by dashes, up to an empty line.
    while at < len(lines) and not lines[at].startswith("="):
        at += 1
    column = lines[at + 1].find("Status") if at + 1 < len(lines) else -1
    at += 3
    place = None
    while at < len(lines) and lines[at].strip() and column >= 0:
        line = lines[at]
        at += 1
        if line.startswith("-"):
            continue
        words = line.split()
        if not line.startswith(" ") and len(words) >= 2 and words[0] in serials:
            place = (serials[words[0]], int(words[1]))
            statuses[place] = ""
        if place is not None:
            statuses[place] = (statuses[place] + " " + line[column:].strip()).strip()
    return statuses


def update_markers(place):
    """The words of the update markers in the module's /tmp, as the module
    farm holds them now (none for a module without an address, such as a
    Fibre Channel module that is managed through its Bayward only)."""
    address = lab.module(lab.state(), *place).get("address")
    if not address:
        return []
    tmp = os.path.join(os.environ["TAVU_SIM_FARM"], address, "root", "tmp")
    return [word for word in MARKER_WORDS if os.path.exists(os.path.join(tmp, "fwupdate-" + word))]


def check_named_unfinished(run, failures):
    """Every module that the console names "Previous firmware update was
    not completed" holds an update marker: the operator resets what it
    names, and a reset cuts the network of every blade behind the module.
    Read once the run has ended: a run that names such a module refuses
    before it changes anything on the modules, so their /tmp is as it was
    when the console named them."""
    for place, status in sorted(not_updated_statuses(run.output).items()):
        if status == NOT_COMPLETED and not update_markers(place):
            failures.append("the console names bay %s \"%s\", but the module holds no update "
                            "marker" % (place_text(place), NOT_COMPLETED))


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
    for place in selected:
        if reported.count(place) != 1:
            failures.append("%s reported bay %s in %d result tables" %
                            (who, place_text(place), reported.count(place)))
    for place in reported:
        if place not in selected:
            failures.append("%s reported bay %s, which it had not selected" %
                            (who, place_text(place)))
    wanted = 1 if results["failed"] or results["notAttempted"] else 0
    # What the run could not undo or make true (a module left in slave
    # mode, a higher module's archives that stay) is an ERROR line after
    # the tables, and fails a run whose tables say it updated every module:
    # it ends with that error's code.
    lines = lab.shown_lines(output)
    ends = [i for i, line in enumerate(lines) if line.startswith("Firmware update completed")]
    told = ends and any(line.startswith("ERROR:") for line in lines[ends[-1]:])
    if wanted == 0 and told:
        if exit_code in (0, 1):
            failures.append("%s ended %d, but its tables say 0 and an ERROR line follows them" %
                            (who, exit_code))
    elif exit_code != wanted:
        failures.append("%s ended %d, but its tables say %d" % (who, exit_code, wanted))
    return tables, completed


def modules_by_place(state):
    return {(e, m["bay"]): m for e, enclosure in enumerate(state["enclosures"])
            for m in enclosure["modules"]}


def settle(held):
    """Modules that the program restarted come back on their own: wait for
    them (not for `held`, one that a fault keeps away) before judging."""
    deadline = time.monotonic() + SETTLE_SECONDS
    while time.monotonic() < deadline:
        state = lab.state()
        away = [place for place, m in modules_by_place(state).items()
                if m.get("cli", {}).get("away") and place != held]
        if not away:
            return state
        time.sleep(0.2)
    return lab.state()


def held_away(run):
    """The module that the run's fault keeps down to the run's end, if
    any."""
    return run.plan["place"] if run.plan["fault"] in HELD_KINDS and run.injected else None


def check_modules(run, tables, completed, failures):
    """Beyond the shared checks: a module reported updated is back from its
    restart and, an Ethernet module, runs the build the package's
    descriptor names (its version and that nothing is staged,
    update_lab.check_reported checks; a Fibre Channel module runs the
    package's build once it runs its revision, both set by one boot in the
    lab); one reported not updated runs its old firmware or its rollback;
    after a run that ended early every module runs its old firmware or the
    package's; the domain keeps its primary."""
    plan = run.plan
    state = settle(held_away(run))
    after = modules_by_place(state)
    updated = set(tables.get("updated", [])) if completed else set()
    restarted = lab.restarted_addresses(run.journal_before)
    for place in plan["bays"]:
        old = run.modules_before[place]
        now = after[place]
        wanted, build = run.package_image(place)
        if place in updated:
            if now.get("cli", {}).get("away"):
                failures.append("bay %s reported updated has not come back" % place_text(place))
            elif is_enet(plan, place) and now.get("cli", {}).get("build") != build:
                failures.append("bay %s reported updated runs %s build %s, not the package's "
                                "build %s" % (place_text(place), now["firmwareVersion"],
                                              now.get("cli", {}).get("build"), build))
            continue
        rollback = old.get("cli", {}).get("altFirmwareVersion")
        allowed = (old["firmwareVersion"], rollback) if completed else (
            old["firmwareVersion"], wanted)
        if place in run.fault_restarts and is_enet(plan, place):
            # The fault's end of its hang restarted it onto what it had
            # staged, which the program cannot know.
            allowed += (wanted,)
        if now.get("address") in restarted or fibre_reset(place):
            # The program restarted it and reports that it could not see it
            # come back on the new firmware in time (or, a Fibre Channel
            # module, could not read its status after the reset): it may
            # have since.
            allowed += (wanted,)
        if now["firmwareVersion"] not in allowed:
            failures.append("bay %s %s runs %s (it ran %s)" % (
                place_text(place),
                "reported not updated" if completed else "after a run that ended early",
                now["firmwareVersion"], old["firmwareVersion"]))
    domain = state.get("domain")
    if not domain or not domain.get("primary"):
        failures.append("the domain has no primary module any more")


def rollback_restored(run):
    """Whether the rollback restarted the lowest bay into the restored
    configuration: its restart was asked for and the program did not find
    it failed. The domain's roles are then the restored configuration's."""
    if run.plan["road"] != "rollback":
        return False
    lowest = lab.address(*PAIR[0])
    log = run.library_log()
    return (lowest in lab.restarted_addresses(run.journal_before) and
            "Failed to activate Lowest bay module" not in log and
            "Wrong lowest bay Index" not in log)


def lowest_restart_asked(run):
    """Whether the rollback asked for the lowest bay's restart into the
    restored configuration and the bay came back on another firmware than
    the one it ran before the run: that configuration then stays the
    lowest bay's. One back on its earlier firmware (its older image did
    not boot) gets its archives back as they were."""
    if run.plan["road"] != "rollback" or \
            lab.address(*PAIR[0]) not in lab.restarted_addresses(run.journal_before):
        return False
    if held_away(run) == PAIR[0]:
        return True
    now = modules_by_place(lab.state())[PAIR[0]]
    return now["firmwareVersion"] != run.modules_before[PAIR[0]]["firmwareVersion"]


LEFT_IN_SLAVE = re.compile(r"ERROR: Modules left in slave mode: ((?:\S+:\d+)(?:, \S+:\d+)*)")


def left_in_slave(output):
    """The places of the modules that the console's ERROR line names as
    left in slave mode."""
    serials = {enclosure["serialNumber"]: e for e, enclosure in enumerate(lab.state()["enclosures"])}
    found = LEFT_IN_SLAVE.search(re.sub(r"\s+", " ", " ".join(lab.shown_lines(output))))
    places = []
    for name in found.group(1).split(", ") if found else []:
        serial, bay = name.rsplit(":", 1)
        if serial in serials:
            places.append((serials[serial], int(bay)))
    return places


def never_set_auto(run, place):
    """Whether no set of `place` to automatic roles was answered in the
    run: the module could not be reached for it (a hang that outlasted the
    take-back's tries)."""
    address = lab.address(*place)
    return not any(entry.get("address") == address and entry.get("event") == "command" and
                   "config_zvm_mode=auto" in entry.get("command", "") and
                   entry.get("outcome") == "ok"
                   for entry in lab.journal() if entry["seq"] > run.journal_before)


def check_roles(run, failures):
    """The domain keeps its manager: every Ethernet module of the run is
    configured for automatic roles, as before the run (the update sets the
    pair to slave; every road, a rollback that went through included, sets
    it back), and none keeps the slave role it was set to; a module that
    the fault keeps down cannot be set, nor one that never answered a set
    to auto, which the console must then name left in slave mode."""
    places = [place for place in run.plan["bays"] if is_enet(run.plan, place)]
    places = [place for place in places if place != held_away(run)]
    # One the console names left in slave mode, which never answered a set
    # to auto, is the operator's to set (the way on does).
    places = [place for place in places
              if not (place in left_in_slave(run.output) and never_set_auto(run, place))]
    deadline = time.monotonic() + SETTLE_SECONDS
    while True:
        modules = modules_by_place(lab.state())
        wrong = [(place, modules[place]["cli"].get("configZvmMode"),
                  modules[place]["cli"].get("zvmMode")) for place in places
                 if modules[place]["cli"].get("configZvmMode") != "auto" or
                 modules[place]["cli"].get("zvmMode") == "slave"]
        # A role set to auto shows at once; the role itself follows.
        if not wrong or any(configured != "auto" for _, configured, _ in wrong) or \
                time.monotonic() >= deadline:
            break
        time.sleep(0.2)
    for place, configured, role in wrong:
        if configured != "auto":
            failures.append("bay %s is left configured as %s, not for automatic roles" %
                            (place_text(place), configured))
        else:
            failures.append("bay %s keeps the slave role although it is set to auto" %
                            place_text(place))


def check_domain_manager(run, failures, when="afterwards"):
    """The domain manager answers: "tavu -a version" ends with 0, once the
    fault is over (a module that it keeps down is brought back first: it is
    down, not the domain)."""
    held = held_away(run)
    if held is not None and lab.module(lab.state(), *held)["cli"].get("away"):
        lab.control({"command": "moduleBack", "address": lab.address(*held)})
        settle(None)
    # The fault is over when the operator looks.
    lab.control({"command": "clearFaults"})
    lab.control({"command": "clearModuleFaults"})
    start = tempfile.mkdtemp(prefix="version-", dir=run.scratch)
    args = ["-a", "version", "-i", lab.BAYWARD] + lab.ADMIN + lab.DOMAIN_ADMIN
    try:
        done = subprocess.run([run.tavu] + args, cwd=start, capture_output=True,
                              timeout=run.limit)
    except subprocess.TimeoutExpired:
        failures.append("tavu -a version did not end within %d seconds" % run.limit)
        return
    if done.returncode != 0:
        shown = [line for line in lab.shown_lines(done.stdout.decode("utf-8", "replace"))
                 if line.strip()]
        failures.append("tavu -a version %s ended with %d: %s" %
                        (when, done.returncode, " | ".join(shown[-6:])))


def check_locks(failures):
    """No lock of the program left, however a run spelled the Bayward's
    address (update_lab checks the lock of the usual spelling)."""
    for name in sorted(os.listdir("/run/lock")):
        if name.startswith("tavu-update-") and name != "tavu-update-" + lab.BAYWARD:
            failures.append("the lock %s was not released" % name)


def check_no_secret_shown(run, failures):
    """No password of the lab on the console or its error stream (the
    second run's console too)."""
    shown = [("console", run.output), ("stderr", run.stderr)]
    if run.second_result is not None:
        shown.append(("second run's console", run.second_result[2]))
    for secret in lab.lab_secrets():
        for name, text in shown:
            if secret in text:
                failures.append("password %r on the %s" % (secret, name))


def ferlo_state(place):
    """The simulator's state of the Fibre Channel module at `place`."""
    return lab.control({"command": "ferlo", "enclosure": place[0], "bay": place[1]})["module"]


def fibre_reset(place):
    """Whether the program reset the Fibre Channel module at `place` (the
    simulator counts the resets it took since the lab began)."""
    return lab.module(lab.state(), *place)["moduleType"].startswith("ZV-FC") and \
        ferlo_state(place)["resets"] > 0


# Lines of the program's log that say the activation stopped before it
# restarted every module, to keep the domain: the monitor's early exit, a
# stale archive not put back, the auto roles or a checkpoint failed, a
# store or restore of the archive failed, the domain manager not found, a
# rollback whose lowest bay (or odd side) failed.
ACTIVATION_STOPPED = ("Aborting further activations", "aborting further activations",
                      "Failed to disable the ftp service on the ZV Enet Module",
                      "Failed to restore the ZVM config",
                      "Error in Storing zvmConfig for Rollback",
                      "Error in Restroing the config information for Rollback Activation",
                      "Failed to activate the modules for Rollback",
                      # Every order that restarts modules on the rollback
                      # road stops when the lowest bay fails.
                      "Failed to activate Lowest bay module")


# An ERROR line that tells the operator a pair module keeps the image the
# run staged for its next reset (the run could not restart it), by the
# module's id.
NEXT_RESET_BOOTS_STAGED = re.compile(
    r"ERROR: [^:]*? archives of (\S+:\d+) \([^)]*\)(?:(?!ERROR:).)*?Its next reset boots "
    r"the \S+ image staged on it\.")


def told_staged(run):
    """The places of the modules whose staged image an ERROR line of the
    console announces for their next reset."""
    serials = {enclosure["serialNumber"]: e for e, enclosure in enumerate(lab.state()["enclosures"])}
    shown = re.sub(r"\s+", " ", " ".join(lab.shown_lines(run.output)))
    places = []
    for found in NEXT_RESET_BOOTS_STAGED.finditer(shown):
        serial, bay = found.group(1).rsplit(":", 1)
        if serial in serials:
            places.append((serials[serial], int(bay)))
    return places


# A Fibre Channel module's failed road, as the log tells it ("[SER:BAY]").
FIBRE_ROAD_FAILED = re.compile(r"\[(\S+):(\d+)\] ZVFC2? Firmware update failed\.")


def fibre_failed_through_bayward(run, not_updated, log):
    """The Fibre Channel modules of the faulted Bayward's enclosure whose
    road failed while that Bayward refused or ended the program's session
    (their commands go through it): the program reports them failed, but an
    update the module was already running goes on (as with a Fibre Channel
    fault of its own)."""
    if run.plan["fault"] not in BAYWARD_KINDS or not run.injected:
        return []
    serials = {enclosure["serialNumber"]: e for e, enclosure in enumerate(lab.state()["enclosures"])}
    enclosure = run.plan.get("baywardEnclosure", 0)
    failed = {(serials.get(serial), int(bay)) for serial, bay in FIBRE_ROAD_FAILED.findall(log)}
    return [place for place in not_updated
            if place in failed and place[0] == enclosure and not is_enet(run.plan, place)]


def pending_images(run, tables):
    """Modules reported not updated whose images the run leaves waiting by
    design, as the log or the fault shows: those after the activation
    stopped to keep the domain (they were not restarted: the check exempts
    those that were), one whose progress read 99 after its apply (what it
    staged is unknown to the program, which leaves it alone), and a Fibre
    Channel module whose command failed or never ended, by a fault of its
    own or of its enclosure's Bayward (likewise; the simulated module sets
    nothing going on such a command, but an update it was already running
    goes on), and a module of the pair whose restart
    the run could not make after its archives' removal, its staged image
    announced for its next reset in an ERROR line. A module reported
    updated is judged as updated whatever its fault: its order (none of the
    campaign's is manual) activated it."""
    log = run.library_log()
    not_updated = tables.get("failed", []) + tables.get("notAttempted", [])
    pending = []
    if any(line in log for line in ACTIVATION_STOPPED):
        pending += not_updated
    if run.plan["fault"] == "progress99" and "It should be 100%" in log:
        pending.append(run.plan["place"])
    if run.plan["fault"] in FIBRE_FAULTS and run.injected:
        pending.append(run.plan["place"])
    pending += fibre_failed_through_bayward(run, not_updated, log)
    pending += told_staged(run)
    return [place for place in pending if place in not_updated]


def check_run(run):
    failures = run.failures
    tables, completed = check_console(run.output, run.exit, failures)
    # First, before the checks that wait for the modules to settle.
    check_named_unfinished(run, failures)
    lines = lab.shown_lines(run.output)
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
            for place in second_tables.get("selected", []):
                for name in ("updated", "failed", "notAttempted"):
                    if place in tables[name]:
                        tables[name].remove(place)
                for name in ("updated", "failed", "notAttempted"):
                    if place in second_tables.get(name, []):
                        tables[name].append(place)
            completed = True
            lines = lines + lab.shown_lines(output)
        lab.check_leftovers(start, failures)
        lab.check_no_password(start, failures)
    # A run without a fault (the operator's, after the faulted one) is
    # judged on its end apart (campaign_rerun.py).
    if run.plan["fault"] is not None and not run.injected and not (completed and run.exit == 0):
        failures.append("the fault's moment never came, yet the run did not succeed whole")
    pending = pending_images(run, tables)
    check_modules(run, tables, completed, failures)
    check_no_secret_shown(run, failures)
    shared = []
    lab.check_invariants(run.start, run.before, lines, shared, pending, versions=run.versions)
    failures.extend(judged_shared(run, shared))
    check_locks(failures)
    check_refused_logins(run, failures)
    check_archive_for_next_boot(run, failures)
    check_archive_right_after(run, failures)
    check_roles(run, failures)
    check_domain_manager(run, failures)
    # Once the fault is over and every module is back, as the next run
    # finds the domain.
    check_primary_archive(failures)
    return tables, completed


def judged_shared(run, failures):
    """The shared checks' failures, as this run's fault and road judge them:
    a rollback that restarted the lowest bay into the restored
    configuration removed the higher module's active archive by design;
    a temporary Bayward user left on a Bayward that refused every login
    to the end could not be removed, and then the console must say so in
    an ERROR line that names that Bayward."""
    judged = []
    higher = lab.address(*PAIR[1])
    lasting = run.plan["fault"] == "baywardRefusesLogins" and run.plan["refusals"] >= 1000
    enclosure = lab.state()["enclosures"][run.plan.get("baywardEnclosure", 0)]
    told = [line for line in lab.shown_lines(run.output) if line.startswith("ERROR") and
            any(each["address"] in line for each in enclosure["baywards"])]
    for failure in failures:
        if rollback_restored(run) and failure == "the configuration archive of %s is gone" % higher:
            continue
        if lasting and re.fullmatch(r"temporary user \S+ left on %s" % enclosure["serialNumber"],
                                    failure):
            if told:
                continue
            failure += ", and no ERROR line on the console names its Bayward"
        judged.append(failure)
    return judged


def check_refused_logins(run, failures):
    """A Bayward that refuses logins is tried a bounded number of times,
    not until the domain's recovery wait runs out (a run did that over
    3,000 times in what was hours of the program's time)."""
    refused = collections.Counter(
        entry["address"] for entry in lab.journal()
        if entry["seq"] > run.journal_before and entry.get("service") == "bayward" and
        entry.get("operation") == "userLogIn" and entry.get("outcome") == "fault" and
        entry.get("planned"))
    for address, count in sorted(refused.items()):
        if count > MAX_REFUSED_LOGINS:
            failures.append("the run logged in %d times to the Bayward %s, which refused them" %
                            (count, address))


# The version a kept copy's name ("zvmConfig-" version "-" serial ...) is for.
KEPT_VERSION = re.compile(r"^zvmConfig-([^-]+)-")


def named_in_an_error(shown, serial, place):
    """Whether the console's ERROR lines (each with the lines that follow
    it) name the module at `place`, by its id or its address."""
    at = shown.find("ERROR:")
    told = shown[at:] if at >= 0 else ""
    return ("%s:%d" % (serial, place[1])) in told or \
        re.search(re.escape(lab.address(*place)) + r"(?![\d])", told) is not None


# What a run does to a module of the domain pair that may change what it
# boots next or the archive it boots with.
PAIR_STEPS = ("config_zvm_mode=slave", "apply.update", "restart_system")


def touched_the_pair(run):
    """Whether the run set a module of the domain pair to slave, applied an
    image on it or restarted it: a run refused before that leaves the pair
    as the run before left it, and is not judged for it."""
    pair = {lab.address(*place) for place in PAIR}
    return any(entry["seq"] > run.journal_before and entry.get("address") in pair and
               entry.get("event") == "command" and
               any(step in entry.get("command", "") for step in PAIR_STEPS)
               for entry in lab.journal())


def check_archive_for_next_boot(run, failures):
    """On the rollback road, each module of the domain pair ends with the
    active archive of the firmware it boots next: the one staged when an
    image is staged for its next restart, the one it runs otherwise. For the
    firmware it ran before the run that is the archive it had then; for
    another, the copy it kept for that version before the run. A module
    that the run restarted into a rollback that went through may have none:
    the commit leaves the higher module to take the configuration from its
    partner. Where the program could not make the rule true, an ERROR line
    of the console names the module. Judged after each run that touched the
    pair (touched_the_pair)."""
    if run.plan["road"] != "rollback" or not touched_the_pair(run):
        return
    state = lab.state()
    serial = state["enclosures"][0]["serialNumber"]
    modules = modules_by_place(state)
    shown = re.sub(r"\s+", " ", " ".join(lab.shown_lines(run.output)))
    restarted = lab.restarted_addresses(run.journal_before)
    committed = rollback_restored(run)
    # A rollback that stopped says so: after the lowest bay's restart, or
    # before it with the restored configuration left for its next restart.
    lower = lab.address(*PAIR[0])
    before_lower = run.before["archives"].get(lower)
    left_restored = before_lower is not None and \
        lab.module_archives(lower)["active"] != before_lower["active"]
    if not committed and (lowest_restart_asked(run) or left_restored) and \
            "ERROR: The rollback" not in shown:
        failures.append("the rollback stopped with the restored configuration on the lowest bay, "
                        "but no ERROR line says so")
    for place in PAIR:
        address = lab.address(*place)
        earlier = run.before["archives"].get(address)
        if earlier is None or place not in modules:
            continue
        staged = lab.staged_image(state, *place)
        boots = staged or modules[place]["firmwareVersion"]
        if boots == run.modules_before[place]["firmwareVersion"]:
            wanted = [earlier["active"]]
            what = "its archive from before the run"
        else:
            wanted = [copy for name, copy in lab.earlier_kept(earlier).items()
                      if KEPT_VERSION.match(name) and KEPT_VERSION.match(name).group(1) == boots]
            what = "the copy it kept for %s" % boots
            if committed and address in restarted:
                wanted.append(None)
        now = lab.module_archives(address)["active"]
        if now in wanted or named_in_an_error(shown, serial, place):
            continue
        failures.append("bay %s boots %s next (%s), but its active archive is %s, not %s, and no "
                        "ERROR line names it" % (
                            place_text(place), boots, "staged" if staged else "running",
                            what_active_is(lab, earlier, now), what))


def what_active_is(lab, earlier, now):
    """The active archive `now`, said against the module's files before the
    run (`earlier`)."""
    if now is None:
        return "gone"
    if now == earlier["active"]:
        return "its archive from before the run"
    if now in lab.earlier_kept(earlier).values():
        return "a kept copy"
    return "another archive"


# The faults that leave a module the program cannot read or write at the
# end of its run (away, hung, kept down, its file operations refused, or its
# Bayward refusing the logins that hand out its credentials): there an
# ERROR line that names the module stands for the rule, as the program could
# only say what it could not do.
UNREACHABLE_KINDS = ("staysDown", "lowestLostBeforeRestart", "primarySilentAtSlave",
                     "pairAwayAtAuto", "silentMoment", "silentLong", "away",
                     "archiveLostAfterMoveAside", "archiveCutAtRename")
UNREACHABLE_PREFIXES = ("archive", "bayward")


def unreachable_at_end(run, place):
    """Whether the program could not settle the module at `place` when its
    run ended: the fault made it unreachable or refused its files, the
    fault's player brought it back after the run, or the module restarted
    and was not seen back (no login to it after its last restart) before
    the program ended."""
    kind = run.plan.get("fault")
    step = run.plan.get("step") or {}
    aimed = tuple(run.plan.get("place") or ()) == tuple(place)
    if run.injected and (kind in UNREACHABLE_KINDS and aimed or
                         (kind or "").startswith(UNREACHABLE_PREFIXES) or
                         kind == "refuses" and aimed and step.get("kind") == "sftp"):
        return True
    if place in getattr(run, "fault_restarts", ()):
        return True
    address = lab.address(*place)
    last_restart = None
    back = False
    for entry in lab.journal():
        if entry["seq"] <= run.journal_before or entry.get("address") != address or \
                entry.get("service") != "ssh":
            continue
        if entry.get("event") == "command" and "restart_system" in entry.get("command", "") \
                and entry.get("outcome") != "fault":
            last_restart, back = entry["seq"], False
        elif last_restart is not None and entry.get("event") == "login" and \
                entry.get("outcome") == "ok":
            back = True
    return last_restart is not None and not back


def check_archive_right_after(run, failures):
    """On either road, right after the run (before any way on of the
    operator's), each module of the domain pair has the active archive of
    the firmware it boots next, as the simulator holds it: the staged
    image's version when an image is staged for its next reset, the one it
    runs otherwise. For the firmware it ran before the run (or a version it
    keeps no copy for, as an upgrade's new one) that is the archive it had
    then; for another, the copy it kept for that version before the run,
    byte for byte. Nothing is gone unless the run restarted the module into
    a rollback that committed. Unlike check_archive_for_next_boot, an ERROR
    line that names the module stands in only where the program could not
    reach it at the end (unreachable_at_end): a module that answers says
    what it boots next, and the program settles it. Judged after each run
    that touched the pair."""
    if not touched_the_pair(run):
        return
    state = lab.state()
    serial = state["enclosures"][0]["serialNumber"]
    modules = modules_by_place(state)
    shown = re.sub(r"\s+", " ", " ".join(lab.shown_lines(run.output)))
    # Restarts taken: one answered but not done (a planted answer) left the
    # module up on what it ran.
    restarted = {entry.get("address") for entry in lab.journal()
                 if entry["seq"] > run.journal_before and entry.get("event") == "command" and
                 "restart_system" in entry.get("command", "") and entry.get("outcome") != "fault"}
    committed = run.plan["road"] == "rollback" and rollback_restored(run)
    for place in PAIR:
        address = lab.address(*place)
        earlier = run.before["archives"].get(address)
        if earlier is None or place not in modules:
            continue
        staged = lab.staged_image(state, *place)
        boots = staged or modules[place]["firmwareVersion"]
        kept = {KEPT_VERSION.match(name).group(1): copy
                for name, copy in lab.earlier_kept(earlier).items() if KEPT_VERSION.match(name)}
        if boots == run.modules_before[place]["firmwareVersion"] or boots not in kept:
            wanted = [earlier["active"]]
            what = "its archive from before the run"
        elif lab.archive_records(kept[boots]) is not None:
            wanted = [kept[boots]]
            what = "the copy it kept for %s" % boots
        else:
            # Its own copy is not whole: only the partner's whole copy for
            # that version is the configuration it may boot with.
            partner = lab.address(*[other for other in PAIR if other != place][0])
            theirs = run.before["archives"].get(partner)
            wanted = [copy for name, copy in (lab.earlier_kept(theirs).items() if theirs else ())
                      if KEPT_VERSION.match(name) and KEPT_VERSION.match(name).group(1) == boots
                      and lab.archive_records(copy) is not None]
            what = "a whole copy for %s (the one it kept is not whole)" % boots
        if committed and address in restarted:
            wanted.append(None)
        now = lab.module_archives(address)["active"]
        if now in wanted:
            continue
        if unreachable_at_end(run, place) and named_in_an_error(shown, serial, place):
            continue
        failures.append("right after the run, bay %s boots %s next (%s), but its active archive "
                        "is %s, not %s" % (
                            place_text(place), boots, "staged" if staged else "running",
                            what_active_is(lab, earlier, now), what))


def primary_archive_fault():
    """What is wrong with the domain primary's active archive, or None: the
    primary runs a version for which it keeps a copy
    ("zvmConfig-<version>-<serial>.tgz"), and that copy is not its active
    archive, byte for byte (or it has none). The domain manager then runs
    that firmware on a configuration written by another one, and the next
    rollback from it has nothing sound to keep."""
    state = lab.state()
    domain = state.get("domain") or {}
    where = domain.get("primary")
    if not where:
        return None  # judged by check_modules
    place = (where["enclosure"], where["bay"])
    primary = modules_by_place(state).get(place)
    if primary is None or not primary.get("address"):
        return None
    version = primary["firmwareVersion"]
    name = "zvmConfig-%s-%s.tgz" % (version, state["enclosures"][place[0]]["serialNumber"])
    archives = lab.module_archives(primary["address"])
    kept = archives["kept"].get(name)
    if kept is None or archives["active"] == kept:
        return None
    return "the domain's primary, bay %s, runs %s and keeps %s, but its active archive is %s" % (
        place_text(place), version, name, "gone" if archives["active"] is None else "another one")


def check_primary_archive(failures, settle_seconds=SETTLE_SECONDS):
    """The domain's primary boots with the archive kept for the firmware it
    runs (primary_archive_fault). A role that moves between the pair after
    a module came back is waited for up to `settle_seconds`."""
    deadline = time.monotonic() + settle_seconds
    fault = primary_archive_fault()
    while fault is not None and time.monotonic() < deadline:
        time.sleep(0.2)
        fault = primary_archive_fault()
    if fault is not None:
        failures.append(fault)


def on(address, entry):
    return entry.get("service") == "ssh" and entry.get("address") == address


def ran(text, entry):
    return entry.get("event") == "command" and text in entry.get("command", "")


def refused(entry, *requests):
    return (entry.get("event") == "sftp" and entry.get("operation") == "refused" and
            entry.get("request") in requests)


def archive_event(entry, kind, **fields):
    return entry.get("event") == kind and all(entry.get(k) == v for k, v in fields.items())


def whole_image(entry, size):
    """Whether `entry` is an image of `size` bytes or more written to a
    module (over SFTP, or by SCP)."""
    return (entry.get("event") == "scp" or (entry.get("event") == "sftp" and
                                            entry.get("operation") == "write")) and \
        entry.get("bytes", 0) >= size


def cut_past(entry, kib):
    return entry.get("event") == "dropped" and entry.get("bytesFromClient", 0) > kib * 1024


# What the simulator journals once a planted fault acted, by kind: the
# command, connection, request, call or restart that took it, after the
# fault was planted. `at` is the address of the plan's module, `baywards`
# the addresses of the Bayward the fault is planted on. A fault that waits
# for the next of something acts on the first one that comes.
ACTED = {
    "transferDrop": lambda e, at, baywards: on(at, e) and e.get("event") == "dropped",
    "applyExit3": lambda e, at, baywards: (on(at, e) and ran("apply.update", e) and
                                           e.get("outcome") == "fault" and
                                           e.get("exitStatus") == 3),
    # A read of the progress that the planted 99 answered; fault_acted
    # holds it to the read after an apply on the apply's own session.
    "progress99": lambda e, at, baywards: (on(at, e) and ran("update_progress", e) and
                                           e.get("planted")),
    "staysDown": lambda e, at, baywards: on(at, e) and ran("restart_system", e),
    "bootsPreviousImage": lambda e, at, baywards: on(at, e) and e.get("event") == "previousImage",
    # The lowest bay came back from its restart without the primary role.
    "lowestNotPrimary": lambda e, at, baywards: on(at, e) and e.get("event") == "staysSlave",
    "ftpDisableFails": lambda e, at, baywards: (on(at, e) and ran("ftpctl -d", e) and
                                                e.get("outcome") == "fault" and
                                                e.get("exitStatus") == 1),
    "pairAwayAtAuto": lambda e, at, baywards: on(at, e) and archive_event(e, "fault",
                                                                         then="away"),
    "checkpointNeverValid": lambda e, at, baywards: e.get("service") == "ssh" and ran(
        "zvm_checkpoint_valid", e),
    "failoverNeverHappens": lambda e, at, baywards: e.get("service") == "ssh" and ran(
        "zvm_failover_force=yes", e),
    "baywardSessionExpires": lambda e, at, baywards: (
        e.get("service") == "bayward" and e.get("address") in baywards and
        e.get("outcome") == "fault" and not e.get("planned") and
        e.get("fault", {}).get("subcode") == "wsse:FailedAuthentication"),
    "baywardRefusesLogins": lambda e, at, baywards: (
        e.get("service") == "bayward" and e.get("address") in baywards and
        e.get("operation") == "userLogIn" and e.get("outcome") == "fault" and e.get("planned")),
    "domainRefusesLogins": lambda e, at, baywards: (e.get("service") == "zvm" and
                                                    e.get("operation") == "userLogIn" and
                                                    e.get("outcome") == "fault" and
                                                    e.get("planned")),
    "archiveWriteRefused": lambda e, at, baywards: on(at, e) and refused(e, "write"),
    "archiveWriteRefusedHigher": lambda e, at, baywards: on(at, e) and refused(e, "write"),
    "archiveRenameRefused": lambda e, at, baywards: on(at, e) and refused(e, "rename",
                                                                          "posix-rename"),
    "archiveRenameRefusedHigher": lambda e, at, baywards: on(at, e) and refused(
        e, "rename", "posix-rename"),
    "archiveUploadCut": lambda e, at, baywards: on(at, e) and cut_past(e, ARCHIVE_CUT_KIB),
    "archiveUploadCutHigher": lambda e, at, baywards: on(at, e) and cut_past(e, ARCHIVE_CUT_KIB),
    "archiveCutAtRename": lambda e, at, baywards: on(at, e) and archive_event(e, "fault",
                                                                             then="cut"),
    "archiveLostAfterMoveAside": lambda e, at, baywards: on(at, e) and archive_event(
        e, "fault", then="away"),
    "archiveRemoveRefusedHigher": lambda e, at, baywards: on(at, e) and refused(e, "remove"),
    "archiveKeptRemoveRefusedHigher": lambda e, at, baywards: on(at, e) and refused(e,
                                                                                   "remove"),
    "primarySilentAtSlave": lambda e, at, baywards: (on(at, e) and
                                                     ran("config_zvm_mode=slave", e) and
                                                     e.get("outcome") == "silent"),
    # Lost before its restart: hung on the lab's command before the
    # program's restart reached it (fault_acted).
    "lowestLostBeforeRestart": lambda e, at, baywards: (on(at, e) and ran(LOST_COMMAND, e) and
                                                        e.get("outcome") == "silent"),
}


def fault_acted(run):
    """Whether the fault acted in the run: what the simulator journalled
    after it was planted (ACTED); for a Fibre Channel module's faults, its
    state (the fault taken by a command); for a second run, that it met
    the first one's lock; for a signal, which no peer sees, the program's
    log that it took that signal. A fault planted that met nothing counts
    as drawn, not as acted."""
    if not run.injected:
        return False
    kind = run.plan["fault"]
    if kind in SIGNALS:
        return "Got signal %d" % SIGNALS[kind] in run.library_log()
    if kind in FIBRE_FAULTS:
        return ferlo_state(run.plan["place"])["pendingFaults"] == 0
    if kind == "secondRun":
        return run.second_result is not None and run.second_result[1] == 135
    address = lab.address(*run.plan["place"])
    baywards = bayward_addresses(run.plan.get("baywardEnclosure", 0)) \
        if kind in BAYWARD_KINDS else []
    entries = lab.journal()
    acted = [entry for entry in entries
             if entry["seq"] > run.injected_seq and ACTED[kind](entry, address, baywards)]
    if kind == "transferDrop" and acted:
        # The cut struck the image's transfer: the module had no whole
        # image before it (a fault planted after the image's connection
        # opened would wait for a later connection past its size).
        return not any(entry["seq"] < acted[0]["seq"] and on(address, entry) and
                       whole_image(entry, run.plan["imageSize"])
                       for entry in entries if entry["seq"] > run.injected_seq)
    if kind in ("pairAwayAtAuto", "archiveLostAfterMoveAside") and acted:
        # Away for the program's next connection: the program met it away
        # (the module came back after refusing it), not only lost the one
        # the module cut. One the operator brought back after the program
        # ended refused nothing.
        return any(entry["seq"] > acted[0]["seq"] and on(address, entry) and
                   entry.get("event") == "back" and entry.get("refusedConnections", 0) >= 1
                   for entry in entries)
    if kind == "progress99":
        # The 99 struck the read that checks the apply: on the connection of
        # an apply that ended 0, after it.
        applies = {entry["connection"]: entry["seq"] for entry in entries
                   if entry["seq"] > run.injected_seq and on(address, entry) and
                   ran("apply.update", entry) and entry.get("outcome") == "ok" and
                   entry.get("exitStatus") == 0 and entry.get("connection")}
        return any(entry.get("connection") in applies and
                   entry["seq"] > applies[entry["connection"]] for entry in acted)
    if kind == "lowestLostBeforeRestart" and acted:
        restarts = [entry["seq"] for entry in entries if entry["seq"] > run.journal_before and
                    on(address, entry) and ran("restart_system", entry)]
        return not any(seq < acted[0]["seq"] for seq in restarts)
    return bool(acted)
