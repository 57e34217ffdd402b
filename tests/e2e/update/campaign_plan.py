"""The plan of one run of the fault campaign (fault_campaign.py), drawn from
its seed, and the moments at which its fault is planted.

A moment is a step of the chosen bay's own update as the simulator's
journal shows it, drawn among the steps after which the fault can still
act: a fault that waits for its command, connection or restart is planted
before that command, connection or restart, with room for the watcher to
see the step and plant it (it reads the journal every 50 ms). Counting a
bay's commands does not place a moment: the monitor's polls of a module
come in between its own steps, as many as the run's timing gives (the
primary's "apply.update" came as its 13th command in one run and its 34th
in the next).
"""
import random
import signal

# The modules of enclosure8-domain by bay: type, the firmware the package
# brings, and for a Fibre Channel module the revision that puts it on a copy
# road (the simulator's Ethernet modules serve no FTP to fetch from; bay 8's
# ZV-FC3 takes its image by SCP as it stands).
ETHERNET = {1: "ZV-G2ENET", 2: "ZV-G2ENET", 5: "ZV-ENETFCOE", 6: "ZV-ENETFCOE"}
FIBRE = {3: "ZV-FC2", 4: "ZV-FC2", 7: "ZV-FC", 8: "ZV-FC3"}
NEW_VERSION = {"ZV-G2ENET": "4.50", "ZV-ENETFCOE": "4.50", "ZV-FC2": "1.15", "ZV-FC": "2.06",
               "ZV-FC3": "1.09"}
COPY_REVISION = {3: "1.14", 4: "1.14", 7: "2.05"}
PAIR = (1, 2)
ROLLBACK_VERSION = "4.40"

SIGNALS = {"sigint": signal.SIGINT, "sigterm": signal.SIGTERM, "sighup": signal.SIGHUP,
           "sigquit": signal.SIGQUIT}


def sftp_write(path):
    return lambda e: (e.get("event") == "sftp" and e.get("operation") == "write" and
                      e.get("path", "").startswith(path))


def command(text):
    return lambda e: e.get("event") == "command" and text in e.get("command", "")


# An Ethernet module's own steps, in the order of its update: its checks
# before the update (the dip switches are read once there), the marker of
# its staging, its image, the apply, the marker after it, its restart.
ENET_STEPS = {
    "checks": command("dip_switches"),
    "staging": sftp_write("/tmp/fwupdate-staging"),
    "image": sftp_write("/tmp/update.firmware/"),
    "apply": command("apply.update"),
    "updated": sftp_write("/tmp/fwupdate-updated"),
    "restart": command("restart_system"),
}

# Where each fault of an Ethernet bay can act: the steps after which it is
# planted. A cut of the image's connection at the checks (the image goes
# over the connection that wrote the staging marker, open before a fault
# planted after that marker); a fault of the apply or of its progress before
# the apply (the progress read before the update comes with the checks,
# before the staging); a module that stays down before its restart; the
# domain's faults (checkpoint, failover, sessions, logins) before the
# activation; a second run against the same Bayward, from the checks on
# (the first run holds its Bayward from before it adds its temporary user,
# and its update lock once its checks are done: either refuses the second);
# the archive's faults on the primary once its apply is done (the store and
# the restore come once every module thread has ended, and its image is
# then over, so that a cut meets the archive's upload).
SIGNAL_STEPS = ("staging", "image", "apply", "updated", "restart")
ENET_WINDOWS = {
    "transferDrop": ("checks",),
    "applyExit3": ("checks", "staging", "image"),
    "progress99": ("staging", "image"),
    "staysDown": ("image", "apply", "updated"),
    "checkpointNeverValid": ("checks", "staging", "image", "apply"),
    "failoverNeverHappens": ("staging", "image", "apply", "updated"),
    "baywardSessionExpires": ("checks", "staging", "image", "apply", "updated"),
    "domainRefusesLogins": ("checks", "staging", "image", "apply", "updated"),
    "secondRun": ("checks", "staging", "image"),
    "archive": ("apply", "updated"),
    **{kind: SIGNAL_STEPS for kind in SIGNALS},
}

# A Fibre Channel module's steps are the commands written to its command
# block (14): the first generation is given five to eight, the second
# seven; the copy of its image starts after its second. Each fault is
# planted after a command numbered within its bounds: a fault of the
# module's commands before its last, a cut of its copy after its first.
FIBRE_WINDOWS = {
    "fibreFail": (1, 4), "fibreStuck": (1, 4), "fibreIgnored": (1, 4),
    "transferDrop": (1, 1),
    "baywardSessionExpires": (1, 4),
    **{kind: (1, 4) for kind in SIGNALS},
}

# Faults that only a domain of the pair's road meets: the checkpoint waits
# and the forced failover come with the odd-even and serial orders of an
# upgrade (a rollback restarts the lowest bay as the new primary instead).
PAIR_ROAD_ORDERS = ("odd-even", "serial")
PAIR_ROAD_FAULTS = ("checkpointNeverValid", "failoverNeverHappens")

# The faults of the domain's configuration archive, on the lower module of
# the pair (bay 1), by road: the upgrade keeps the archive for a later
# rollback, the rollback restores the kept one.
ARCHIVE_FAULTS = {
    "upgrade": ["archiveWriteRefused", "archiveRenameRefused", "archiveUploadCut"],
    "rollback": ["archiveRenameRefused", "archiveCutAtRename", "archiveLostAfterMoveAside"],
}
# A cut of an image comes past this much of its connection's bytes (see
# make_plan).
CUT_FROM_KIB = 16

FIBRE_FAULTS = ("fibreFail", "fibreStuck", "fibreIgnored")
ENET_KINDS = [kind for kind in ENET_WINDOWS if kind != "archive"]
ARCHIVE_KINDS = sorted(set(ARCHIVE_FAULTS["upgrade"]) | set(ARCHIVE_FAULTS["rollback"]))
KINDS = sorted(set(ENET_KINDS) | set(FIBRE_WINDOWS) | set(ARCHIVE_KINDS))
# The roads on which a kind can act: a Fibre Channel module takes part in an
# upgrade only (the rollback's package is the Ethernet modules'), the pair's
# checkpoint and failover come on the upgrade's road, and the archive's
# faults each belong to the store's road or the restore's.
ROADS = {kind: ("upgrade",) for kind in PAIR_ROAD_FAULTS + FIBRE_FAULTS}
ROADS.update({kind: tuple(road for road in ARCHIVE_FAULTS if kind in ARCHIVE_FAULTS[road])
              for kind in ARCHIVE_KINDS})


def acts_on(kind, bay):
    """Whether a fault of `kind` can act on the module in `bay`."""
    if kind in ARCHIVE_KINDS:
        return bay == 1
    if bay in ETHERNET:
        return kind in ENET_KINDS
    if kind == "transferDrop":
        # A ZV-FC2 module's image is the package's small tree (some 160
        # bytes compressed), whatever the campaign's image size: no cut
        # falls inside it.
        return FIBRE[bay] != "ZV-FC2"
    return kind in FIBRE_WINDOWS


def make_plan(seed):
    """Every kind of fault is drawn as often as any other; the road, the
    bays and the moment are then drawn among those where it can act."""
    rng = random.Random(seed)
    kind = rng.choice(KINDS)
    # One run in five of the kinds that meet both takes the road back to
    # the firmware whose archive the pair kept: its domain is Ethernet only.
    roads = ROADS.get(kind, ("upgrade", "rollback"))
    road = roads[0] if len(roads) == 1 else ("rollback" if rng.random() < 0.2 else "upgrade")
    choices = [5, 6] if road == "rollback" else [3, 4, 5, 6, 7, 8]
    bays = list(PAIR) + sorted(rng.sample(choices, rng.choice([0, 1, 1, 2])))
    targets = [bay for bay in bays if acts_on(kind, bay)]
    if not targets:
        # A module of the kind's own: one that it can act on joins the run.
        targets = [rng.choice([bay for bay in choices if acts_on(kind, bay)])]
        bays = sorted(bays + targets)
    target = rng.choice(targets)
    plan = {
        "seed": seed,
        "road": road,
        "bays": bays,
        "enetOrder": rng.choice(["odd-even", "odd-even", "serial"] +
                                ([] if road == "rollback" else ["parallel"])),
        "fcOrder": rng.choice(["serial", "serial", "parallel", "odd-even"]),
        "imageSize": rng.choice([4096, 65536, 262144]),
    }
    if kind in PAIR_ROAD_FAULTS and plan["enetOrder"] not in PAIR_ROAD_ORDERS:
        plan["enetOrder"] = rng.choice(PAIR_ROAD_ORDERS)
    if target in ETHERNET:
        step = rng.choice(ENET_WINDOWS["archive" if kind in ARCHIVE_KINDS else kind])
        number = 1
    else:
        step, number = "command", rng.randint(*FIBRE_WINDOWS[kind])
    plan.update({"fault": kind, "bay": target, "event": step, "nth": number})
    # The fault's own parameters, drawn whatever the kind so that the
    # stream of draws does not depend on it. A cut comes inside the image:
    # the count is of the connection's bytes, its SSH handshake and the
    # commands of the connections before included, so the cut's images are
    # of 64 KiB or more and the cut comes past their first 16 KiB.
    if kind == "transferDrop":
        plan["imageSize"] = rng.choice([65536, 262144])
    plan["afterKiB"] = rng.randint(CUT_FROM_KIB, max(CUT_FROM_KIB, plan["imageSize"] // 1024 - 1))
    plan["count"] = rng.randint(1, 4)
    return plan


def describe(plan):
    return ("%s, bays %s, -oe %s -of %s, images of %d bytes; %s on bay %d after %s #%d" %
            (plan["road"], ",".join(str(b) for b in plan["bays"]), plan["enetOrder"],
             plan["fcOrder"], plan["imageSize"], fault_text(plan), plan["bay"], plan["event"],
             plan["nth"]))


def fault_text(plan):
    kind = plan["fault"]
    if kind == "transferDrop":
        return "connection cut after %d KiB (%d times)" % (plan["afterKiB"], plan["count"])
    if kind == "domainRefusesLogins":
        return "domain manager refuses %d logins" % plan["count"]
    return kind


def moment(plan, address):
    """A journal predicate: the plan's step of the plan's bay, whose module
    answers at `address` (a Fibre Channel module's steps are the Bayward's
    writes of its command block)."""
    if plan["bay"] in ETHERNET:
        step = ENET_STEPS[plan["event"]]
        return lambda e: (e.get("service") == "ssh" and e.get("address") == address and
                          step(e))

    def vendor_command(entry):
        parameters = entry.get("parameters") or {}
        return (entry.get("service") == "bayward" and
                entry.get("operation") == "setInterconnectTrayVendorInfoBlock" and
                str(parameters.get("bayNumber")) == str(plan["bay"]) and
                str(parameters.get("blockNumber")) == "14")
    return vendor_command


def nth(predicate, n):
    """A journal predicate that accepts the n-th entry `predicate` accepts
    (update_lab.await_journal offers each entry once)."""
    seen = [0]

    def counted(entry):
        if not predicate(entry):
            return False
        seen[0] += 1
        return seen[0] == n
    return counted
