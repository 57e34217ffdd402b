"""The checks after each run of the fault campaign (fault_campaign.py):
what an operator must be able to trust whatever failed, and whether the
run's fault acted.
"""
import time

import update_lab as lab
from campaign_plan import FIBRE, FIBRE_FAULTS, SIGNALS

ENCLOSURE_SERIAL = "SIM10ENC"
# A cut after this much strikes in the kept copy's upload, the largest thing
# the program sends the primary once its image is applied (its image is over
# by then).
ARCHIVE_CUT_KIB = 128


TABLES = {lab.SELECTED_HEADING: "selected", **lab.RESULT_HEADINGS}


def read_console(output):
    """The bays of each table the console showed (selected, updated, failed,
    not attempted), and whether the run got to its end ("Firmware update
    completed")."""
    lines = lab.shown_lines(output)
    tables = {kind: [bay for serial, bay, _ in rows if serial == ENCLOSURE_SERIAL]
              for kind, rows in lab.table_rows(lines, TABLES).items()}
    return tables, "Firmware update completed" in lines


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
    for bay in selected:
        if reported.count(bay) != 1:
            failures.append("%s reported bay %d in %d result tables" % (who, bay, reported.count(bay)))
    for bay in reported:
        if bay not in selected:
            failures.append("%s reported bay %d, which it had not selected" % (who, bay))
    wanted = 1 if results["failed"] or results["notAttempted"] else 0
    if exit_code != wanted:
        failures.append("%s ended %d, but its tables say %d" % (who, exit_code, wanted))
    return tables, completed


def settle(away_target):
    """Modules that the program restarted come back on their own: wait for
    them (not for one that a fault keeps away) before judging."""
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        state = lab.state()
        away = [m["bay"] for m in state["enclosures"][0]["modules"]
                if m.get("cli", {}).get("away") and m["bay"] != away_target]
        if not away:
            return state
        time.sleep(0.2)
    return lab.state()


def check_modules(run, tables, completed, failures):
    """Beyond the shared checks: a module reported updated is back from its
    restart; one reported not updated runs its old firmware or its rollback;
    after a run that ended early every module runs its old firmware or the
    package's; the domain keeps its primary."""
    plan = run.plan
    stays_down = plan["bay"] if plan["fault"] == "staysDown" and run.injected else None
    state = settle(stays_down)
    after = {m["bay"]: m for m in state["enclosures"][0]["modules"]}
    updated = set(tables.get("updated", [])) if completed else set()
    restarted = lab.restarted_addresses(run.journal_before)
    for bay in plan["bays"]:
        old = run.modules_before[bay]
        now = after[bay]
        wanted = run.package_version(bay)
        if bay in updated:
            # That it runs the package's firmware for its type and has
            # nothing staged, update_lab.check_reported checks.
            if now.get("cli", {}).get("away"):
                failures.append("bay %d reported updated has not come back" % bay)
            continue
        rollback = old.get("cli", {}).get("altFirmwareVersion")
        allowed = (old["firmwareVersion"], rollback) if completed else (
            old["firmwareVersion"], wanted)
        if now.get("address") in restarted or fibre_reset(bay):
            # The program restarted it and reports that it could not see it
            # come back on the new firmware in time (or, a Fibre Channel
            # module, could not read its status after the reset): it may
            # have since.
            allowed += (wanted,)
        if now["firmwareVersion"] not in allowed:
            failures.append("bay %d %s runs %s (it ran %s)" % (
                bay, "reported not updated" if completed else "after a run that ended early",
                now["firmwareVersion"], old["firmwareVersion"]))
    domain = state.get("domain")
    if not domain or not domain.get("primary"):
        failures.append("the domain has no primary module any more")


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


def ferlo_state(bay):
    """The simulator's state of the Fibre Channel module in `bay`."""
    return lab.control({"command": "ferlo", "enclosure": 0, "bay": bay})["module"]


def fibre_reset(bay):
    """Whether the program reset the Fibre Channel module in `bay` (the
    simulator counts the resets it took since the lab began)."""
    return bay in FIBRE and ferlo_state(bay)["resets"] > 0


def pending_images(run, tables):
    """Modules whose images the run leaves waiting by design, as the log
    or the fault shows: those reported not updated after the activation stopped to keep
    the domain (they were not restarted: the check exempts those that
    were), and one whose progress read 99 after its apply (what it staged is
    unknown to the program, which leaves it alone)."""
    log = run.library_log()
    pending = []
    # A store or restore of the archive that failed ends the Ethernet
    # activation before any module restarts, and a rollback whose lowest bay
    # (or odd side) failed restarts no further module, as a stopped
    # activation does.
    if any(line in log for line in ("Aborting further activations",
                                    "Error in Storing zvmConfig for Rollback",
                                    "Error in Restroing the config information for Rollback "
                                    "Activation",
                                    "Failed to activate the modules for Rollback")):
        pending += [(0, bay) for bay in tables.get("failed", []) + tables.get("notAttempted", [])]
    if run.plan["fault"] == "progress99" and "It should be 100%" in log:
        pending.append((0, run.plan["bay"]))
    # A Fibre Channel module whose command failed or never ended: what it
    # did with its image is unknown to the program, which leaves it alone
    # (the simulated module sets nothing going on such a command, but an
    # update it was already running goes on).
    if run.plan["fault"] in ("fibreFail", "fibreStuck", "fibreIgnored") and run.injected:
        pending.append((0, run.plan["bay"]))
    return pending


def check_run(run):
    failures = run.failures
    tables, completed = check_console(run.output, run.exit, failures)
    lines = lab.shown_lines(run.output)
    pending = pending_images(run, tables)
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
            for bay in second_tables.get("selected", []):
                for name in ("updated", "failed", "notAttempted"):
                    if bay in tables[name]:
                        tables[name].remove(bay)
                for name in ("updated", "failed", "notAttempted"):
                    if bay in second_tables.get(name, []):
                        tables[name].append(bay)
            completed = True
            lines = lines + lab.shown_lines(output)
        lab.check_leftovers(start, failures)
        lab.check_no_password(start, failures)
    if not run.injected and not (completed and run.exit == 0):
        failures.append("the fault's moment never came, yet the run did not succeed whole")
    check_modules(run, tables, completed, failures)
    check_no_secret_shown(run, failures)
    lab.check_invariants(run.start, run.before, lines, failures, pending,
                         versions=run.versions)
    return tables, completed


def on(address, entry):
    return entry.get("service") == "ssh" and entry.get("address") == address


def ran(text, entry):
    return entry.get("event") == "command" and text in entry.get("command", "")


def archive_event(entry, kind, **fields):
    return entry.get("event") == kind and all(entry.get(k) == v for k, v in fields.items())


# What the simulator journals once a planted fault acted, by kind: the
# command, connection, request or call that took it, after the fault was
# planted. `at` is the address of the plan's bay. A fault that waits for
# the next of something acts on the first one that comes.
ACTED = {
    "transferDrop": lambda e, at: on(at, e) and e.get("event") == "dropped",
    "applyExit3": lambda e, at: (on(at, e) and ran("apply.update", e) and
                                 e.get("outcome") == "fault" and e.get("exitStatus") == 3),
    "progress99": lambda e, at: on(at, e) and ran("update_progress", e),
    "staysDown": lambda e, at: on(at, e) and ran("restart_system", e),
    "checkpointNeverValid": lambda e, at: e.get("service") == "ssh" and ran(
        "zvm_checkpoint_valid", e),
    "failoverNeverHappens": lambda e, at: e.get("service") == "ssh" and ran(
        "zvm_failover_force=yes", e),
    "baywardSessionExpires": lambda e, at: (
        e.get("service") == "bayward" and e.get("outcome") == "fault" and
        not e.get("planned") and e.get("fault", {}).get("subcode") == "wsse:FailedAuthentication"),
    "domainRefusesLogins": lambda e, at: (e.get("service") == "zvm" and
                                          e.get("operation") == "userLogIn" and
                                          e.get("outcome") == "fault" and e.get("planned")),
    "archiveWriteRefused": lambda e, at: on(at, e) and archive_event(
        e, "sftp", operation="refused", request="write"),
    "archiveRenameRefused": lambda e, at: on(at, e) and e.get("operation") == "refused" and
    e.get("request") in ("rename", "posix-rename"),
    "archiveUploadCut": lambda e, at: (on(at, e) and e.get("event") == "dropped" and
                                       e.get("bytesFromClient", 0) > ARCHIVE_CUT_KIB * 1024),
    "archiveCutAtRename": lambda e, at: on(at, e) and archive_event(e, "fault", then="cut"),
    "archiveLostAfterMoveAside": lambda e, at: on(at, e) and archive_event(e, "fault",
                                                                          then="away"),
}


def fault_acted(run):
    """Whether the fault acted in the run: what the simulator journalled
    after it was planted (ACTED); for a Fibre Channel module's faults, its
    state (the fault taken by a command); for a second run,
    that it met the first one's lock; for a signal, which no peer sees, the
    program's log that it took that signal. A fault planted that met
    nothing counts as drawn, not as acted."""
    if not run.injected:
        return False
    kind = run.plan["fault"]
    if kind in SIGNALS:
        return "Got signal %d" % SIGNALS[kind] in run.library_log()
    if kind in FIBRE_FAULTS:
        return ferlo_state(run.plan["bay"])["pendingFaults"] == 0
    if kind == "secondRun":
        return run.second_result is not None and run.second_result[1] == 135
    address = lab.address(0, run.plan["bay"])
    return any(entry["seq"] > run.injected_seq and ACTED[kind](entry, address)
               for entry in lab.journal())
