"""The operator's recovery after each run of the fault campaign
(fault_campaign.py), the most common one there is: the fault is over, and
the operator runs the same update again.

First the operator does what the faulted run's console asked, every step
its ERROR lines give, in their order (console_steps): a module set to auto
or to slave at its command line (one it names "left in slave mode", which
the run could not set back to automatic roles, as when the fault kept it
down, is set to auto), and the modules it asks to reset, reset before the
run again.
The program refuses an update while a module keeps the markers of an
update that did not finish (a restart, as a reset, clears them): its
console then lists the module among those that "will NOT be updated" with
the status "Previous firmware update was not completed" and ends with the
error "Correct the conditions listed above and retry" (210); its log says
"The module should be reset to activate the firmware." Only a module that
holds such a marker may be named so (campaign_checks.check_named_unfinished):
the operator resets the modules named so (an Ethernet module's reset is its restart; the
simulator's is `restart_system`, which empties the module's /tmp as a
reset does) and runs the update once more. That run must finish the
update (exit 0, every module of the update running the package's firmware)
or refuse with a reason an operator can act on (ACTIONABLE), and the domain
keeps its manager throughout: after the faulted run, after the resets and
after the re-run, "tavu -a version" ends with 0 and the domain pair is in
automatic roles again. Every run of the operator's is judged as the
campaign judges any run (campaign_checks.check_run), without a fault.
"""
import os
import re
import time

import update_lab as lab
from campaign_checks import (NOT_COMPLETED, SETTLE_SECONDS, check_domain_manager, check_run,
                             left_in_slave, not_updated_statuses)
from campaign_plan import is_enet, place_text
from campaign_ssh import answers_ssh, module_command

MODULES_BLOCK = 210
# The refusals of an update that an operator can act on after a single
# fault, as the console says them: the exit code, a status the console shows
# for a module in the table of those that "will NOT be updated" (None: any),
# and what the operator does. The campaign's operator does it and runs the
# update once more, which must then not be refused so again. A refusal not
# listed here fails the re-run; among them, those whose text names a cause
# but no way on that a single fault may leave: the health gate's and the
# decision table's "Domain Configuration: Not in sync" and "ZVM configuration
# out of sync" (the log's "reset your Backup" does not change the pair's
# firmware or roles that the rule reads), 143's "Manually delete the Zevrin
# domain" (the domain's configuration lost), 135's "Another firmware update
# is running" (a lock left), 10's "Unable to communicate with the Zevrin
# Manager" (the domain without a manager).
ACTIONABLE = (
    (MODULES_BLOCK, NOT_COMPLETED, "resets the modules named and runs the update again"),
)
# A file that the operator's reset of a module must take with its /tmp.
RESET_SENTINEL = "/tmp/campaign-before-reset"


def actionable(exit_code, output):
    """The row of ACTIONABLE that the refusal (its exit code and console)
    matches, or None."""
    statuses = set(not_updated_statuses(output).values())
    for row in ACTIONABLE:
        code, status, _ = row
        if exit_code == code and (status is None or status in statuses):
            return row
    return None


def set_auto(run, place, failures):
    """The operator sets the module at `place` back to automatic roles at
    its command line."""
    if module_command(run.scratch, place, 'cli "set /vwc config_zvm_mode=auto"', run.limit) != 0:
        failures.append("the operator could not set bay %s to auto" % place_text(place))


def set_slave(run, place, failures):
    """The operator sets the module at `place` to slave mode at its command
    line (a primary set so keeps the domain until its partner is set to
    auto)."""
    if module_command(run.scratch, place, 'cli "set /vwc config_zvm_mode=slave"',
                      run.limit) != 0:
        failures.append("the operator could not set bay %s to slave" % place_text(place))


# The steps of the operator's that the console's ERROR lines ask for, in the
# words they use: a module (or several) set to auto or to slave ("Set A to
# auto first.", "Set B to slave, then A to auto, ...; then set B to auto"),
# the resets before the next run ("Reset A and B, then run the update ...")
# and the modules "left in slave mode".
MODULE_IDS = r"((?:[A-Za-z0-9]+:\d+)(?:(?:, | and )[A-Za-z0-9]+:\d+)*)"
CONSOLE_STEPS = (
    (re.compile(r"(?:\b[Ss]et|\bthen) " + MODULE_IDS + r" to (auto|slave)\b"), None),
    (re.compile(r"\bReset " + MODULE_IDS + r", then run the update"), "reset"),
    (re.compile(r"ERROR: Modules left in slave mode: " + MODULE_IDS), "auto"),
)


def console_steps(output):
    """The operator's steps that the console gives, in the order it gives
    them: (action, places) with the action "auto", "slave" or "reset"."""
    serials = {enclosure["serialNumber"]: e for e, enclosure in enumerate(lab.state()["enclosures"])}
    shown = re.sub(r"\s+", " ", " ".join(lab.shown_lines(output)))
    found = []
    for pattern, action in CONSOLE_STEPS:
        for match in pattern.finditer(shown):
            places = []
            for name in re.split(r", | and ", match.group(1)):
                serial, bay = name.rsplit(":", 1)
                if serial in serials:
                    places.append((serials[serial], int(bay)))
            found.append((match.start(), action or match.group(2), places))
    return [(action, places) for _, action, places in sorted(found, key=lambda step: step[0])]


def reset_module(run, place, failures):
    """The operator resets the Ethernet module at `place` and waits until
    it is back (its /tmp emptied by the restart, its SSH port open)."""
    address = lab.address(*place)
    sentinel = os.path.join(os.environ["TAVU_SIM_FARM"], address, "root",
                            RESET_SENTINEL.lstrip("/"))
    open(sentinel, "w").close()
    if module_command(run.scratch, place, "restart_system", run.limit) != 0:
        failures.append("the operator could not reset bay %s" % place_text(place))
        return
    deadline = time.monotonic() + SETTLE_SECONDS
    while time.monotonic() < deadline:
        if not os.path.exists(sentinel) and not lab.module(lab.state(), *place)["cli"].get(
                "away") and answers_ssh(address):
            return
        time.sleep(0.1)
    failures.append("bay %s did not come back from the operator's reset within %d s" %
                    (place_text(place), SETTLE_SECONDS))


def judged(rerun, failures, label):
    """The campaign's checks of any run (how it ended is judged apart, in
    recover), for a run of the operator's: its failures under `label`."""
    check_run(rerun)
    failures.extend("%s: %s" % (label, failure) for failure in rerun.failures)


def recover(first, make_rerun):
    """The operator's recovery after the faulted run `first` (its checks
    done): the same update again; resets and once more when the program
    names modules whose previous update was not completed. `make_rerun`
    makes the run of the operator's (a fault_campaign.Run without a fault).
    Its failures go to the first run's; the answer says what happened."""
    failures = first.failures
    outcome = {"resets": [], "refused": None, "setAuto": [], "steps": []}
    first.end_fault()
    steps = console_steps(first.output)
    # Every module the console names left in slave mode is among them.
    for place in left_in_slave(first.output):
        if not any(action == "auto" and place in places for action, places in steps):
            steps.append(("auto", [place]))
    acts = {"auto": set_auto, "slave": set_slave, "reset": reset_module}
    for action, places in steps:
        for place in places:
            if action == "reset" and not is_enet(first.plan, place):
                continue
            acts[action](first, place, failures)
            outcome["steps"].append("%s %s" % (action, place_text(place)))
            if action == "auto":
                outcome["setAuto"].append(place_text(place))
    if steps:
        check_domain_manager(first, failures, "after the operator's steps the console gave")
    def run_again(what):
        rerun = make_rerun()
        first.reruns.append(rerun)
        rerun.execute(first.limit)
        judged(rerun, failures, what)
        return rerun

    rerun = run_again("the re-run")
    named = [place for place, status in not_updated_statuses(rerun.output).items()
             if status == NOT_COMPLETED]
    if rerun.exit == MODULES_BLOCK and named:
        # Each module named so holds a marker (check_run judged that); the
        # reset takes it. A Fibre Channel module keeps none and has no
        # command line to reset it at: one named is that check's failure.
        outcome["resets"] = [place_text(place) for place in named
                             if is_enet(first.plan, place)]
        for place in named:
            if is_enet(first.plan, place):
                reset_module(first, place, failures)
        check_domain_manager(first, failures, "after the operator's resets")
        rerun = run_again("the re-run after the resets")
    outcome["exit"] = rerun.exit
    if rerun.exit != 0:
        # Modules named unfinished once more: the resets did not help.
        row = actionable(rerun.exit, rerun.output)
        if row is None or row[1] == NOT_COMPLETED:
            shown = [line for line in lab.shown_lines(rerun.output) if line.strip()]
            failures.append("the operator's re-run ended %s: %s" %
                            (rerun.exit, " | ".join(shown[-8:])))
        else:
            outcome["refused"] = row[1]
    else:
        check_finished(first, rerun, failures)
    return outcome


def check_finished(first, rerun, failures):
    """After a re-run that ended 0, every module of the update runs the
    package's firmware (the version, and an Ethernet module the build) with
    nothing staged."""
    modules = {(e, m["bay"]): m for e, enclosure in enumerate(lab.state()["enclosures"])
               for m in enclosure["modules"]}
    for place in first.plan["bays"]:
        version, build = first.package_image(place)
        now = modules[place]
        ran = now["firmwareVersion"]
        if is_enet(first.plan, place):
            ran += " build " + str(now.get("cli", {}).get("build"))
            wanted = "%s build %s" % (version, build)
        else:
            wanted = version
        if ran != wanted:
            failures.append("after the operator's re-run bay %s runs %s, not the package's %s" %
                            (place_text(place), ran, wanted))
        if lab.staged_image(lab.state(), *place):
            failures.append("after the operator's re-run bay %s has an image staged" %
                            place_text(place))
