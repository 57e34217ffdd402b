"""The plan of one run of the fault campaign (fault_campaign.py), drawn from
its seed, and the moments at which its fault is planted.

A module is named by its place, (enclosure, bay): enclosure 0 is the
domain's primary enclosure, whose bays 1 and 2 hold the domain pair. Which
of the two is the domain's primary at the start is drawn (primary_place):
bay 1 as a new domain has it, or bay 2 as every upgrade by the program
leaves the pair (its backup restarts first and takes the primary role).

A moment is a step of the chosen module's own update as the simulator's
journal shows it, drawn among the steps after which the fault can still
act: a fault that waits for its command, connection or restart is planted
before that command, connection or restart, with room for the watcher to
see the step and plant it (it reads the journal every 50 ms). Counting a
module's commands does not place a moment: the monitor's polls of a module
come in between its own steps, as many as the run's timing gives (the
primary's "apply.update" came as its 13th command in one run and its 34th
in the next).
"""
import random
import signal

# The modules of each scenario the campaign runs, by place: their type.
MODULES = {
    "enclosure8-domain": {(0, 1): "ZV-G2ENET", (0, 2): "ZV-G2ENET", (0, 3): "ZV-FC2",
                          (0, 4): "ZV-FC2", (0, 5): "ZV-ENETFCOE", (0, 6): "ZV-ENETFCOE",
                          (0, 7): "ZV-FC", (0, 8): "ZV-FC3"},
    "domain2-enclosures": {(0, 1): "ZV-G2ENET", (0, 2): "ZV-G2ENET", (0, 3): "ZV-FC2",
                           (1, 1): "ZV-G2ENET", (1, 2): "ZV-G2ENET", (1, 3): "ZV-FC3"},
}
ENETS = ("ZV-G2ENET", "ZV-ENETFCOE")
# The firmware the package brings for each type.
NEW_VERSION = {"ZV-G2ENET": "4.50", "ZV-ENETFCOE": "4.50", "ZV-FC2": "1.15", "ZV-FC": "2.06",
               "ZV-FC3": "1.09"}
# A build-only package: the Ethernet modules' own version (4.45) with a
# build they do not run (they run 2026-01-05), which the program updates as
# it would a newer version; the Fibre Channel images as in any package.
REBUILD_VERSION = "4.45"
REBUILD_BUILD = "20260217"
# The road of a Fibre Channel module's image, by the revision it runs.
# "enclosure8-domain" ships its ZV-FC2 modules at 1.03 and 1.04 and its ZV-FC
# at 1.07: they fetch their images by FTP from an Ethernet module of the
# domain on which the program staged them (the ZV-FC image on the primary,
# the ZV-FC2 image directory on the powered backup). At these revisions
# they take theirs by a copy instead (SFTP from ZV-FC 2.0, SCP from ZV-FC2
# 1.1); a ZV-FC3 module always by SCP.
COPY_REVISION = {"ZV-FC2": "1.14", "ZV-FC": "2.05"}
# The module of the pair that stages each staging type's image, by role
# (staged_on): the ZV-FC image on the primary, the ZV-FC2 one on the
# powered backup.
STAGED_ON = {"ZV-FC": "primary", "ZV-FC2": "backup"}
# The domain pair: the lower bay first (the rollback's lowest bay, whatever
# its role).
PAIR = ((0, 1), (0, 2))
ROLLBACK_VERSION = "4.40"
# What the pair holds at the start of a run: "fresh", as a domain that the
# program never updated (no kept copy); or "upgradedOnce", as an upgrade by
# the program from ROLLBACK_VERSION left it: each module keeps the copy of
# the configuration kept for that version and reports it as its alternate
# image. A rollback starts from the latter always (its road goes back to
# that copy); an upgrade from either, as often.
STARTS = ("fresh", "upgradedOnce")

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

# Where each fault of an Ethernet module can act: the steps after which it
# is planted. A cut of the image's connection at the checks (the image goes
# over the connection that wrote the staging marker, open before a fault
# planted after that marker); a fault of the apply before the apply; the
# progress's 99 at the checks or the staging, well before the apply, as it
# waits for the read that follows the apply on the apply's own session (the
# module's progress is read in the checks and right before the apply too,
# and the monitor polls it, each on another session or before the apply);
# a module that stays down, or boots its previous
# image, before its restart (and the lowest bay that does not come up as
# the domain's primary on the rollback road); the domain's faults
# (checkpoint, failover, sessions, logins) before the activation; a second
# run against the same Bayward, from the checks on (the first run holds its
# Bayward from before it adds its temporary user, and its update lock once
# its checks are done: either refuses the second); a failed "ftpctl -d" on
# a staging module before the images are over (the monitor switches the
# services off as soon as the last module thread ends); the archive's
# faults on a module of the pair once its apply is done (the store and the
# restore come once every module thread has ended, and its image is then
# over, so that a cut meets the archive's upload), a refused write or
# remove once its last marker is written (before it, the markers' own
# writes and removes would meet the refusal); a Bayward that refuses
# logins at any step (the clean-up logs in again at the end); the primary's
# hang on its set to slave, planted at its checks (it comes after them);
# the lowest bay lost on the rollback road once the odd side restarts
# (after the restore, before the lowest bay's turn: "oddRestart", the
# restart of another module of the run).
SIGNAL_STEPS = ("staging", "image", "apply", "updated", "restart")
BEFORE_RESTART = ("checks", "staging", "image", "apply", "updated")
ENET_WINDOWS = {
    "transferDrop": ("checks",),
    "applyExit3": ("checks", "staging", "image"),
    "progress99": ("checks", "staging"),
    "staysDown": ("image", "apply", "updated"),
    "bootsPreviousImage": BEFORE_RESTART,
    "lowestNotPrimary": BEFORE_RESTART,
    "checkpointNeverValid": ("checks", "staging", "image", "apply"),
    "failoverNeverHappens": ("staging", "image", "apply", "updated"),
    "baywardSessionExpires": ("checks", "staging", "image", "apply", "updated"),
    "baywardRefusesLogins": BEFORE_RESTART,
    "domainRefusesLogins": ("checks", "staging", "image", "apply", "updated"),
    "secondRun": ("checks", "staging", "image"),
    "ftpDisableFails": ("checks", "staging", "image"),
    "pairAwayAtAuto": ("apply", "updated"),
    "primarySilentAtSlave": ("checks",),
    "lowestLostBeforeRestart": ("oddRestart",),
    "archiveWriteRefusedHigher": ("updated",),
    "archiveRemoveRefusedHigher": ("updated",),
    **{kind: SIGNAL_STEPS for kind in SIGNALS},
}
ARCHIVE_STEPS = ("apply", "updated")
# On the rollback road the domain manager is asked for nothing once the
# modules' checks are done: no checkpoint is validated before a failover.
# A refusal of its logins planted later would never meet a login.
ROLLBACK_WINDOWS = {"domainRefusesLogins": ("checks",)}

# A Fibre Channel module's steps are the commands written to its command
# block (14): the first generation is given five to eight, the second
# seven; the copy of its image starts after its second. Each fault is
# planted after a command numbered within its bounds: a fault of the
# module's commands before its last, a cut of its copy after its first.
FIBRE_WINDOWS = {
    "fibreFail": (1, 4), "fibreStuck": (1, 4), "fibreIgnored": (1, 4),
    "transferDrop": (1, 1),
    "baywardSessionExpires": (1, 4),
    "baywardRefusesLogins": (1, 4),
    **{kind: (1, 4) for kind in SIGNALS},
}

# Faults that only a domain of the pair's road meets: the checkpoint waits
# and the forced failover come with the odd-even and serial orders of an
# upgrade (a rollback restarts the lowest bay as the new primary instead).
PAIR_ROAD_ORDERS = ("odd-even", "serial")
PAIR_ROAD_FAULTS = ("checkpointNeverValid", "failoverNeverHappens")

# The faults of the domain's configuration archive, by road and by the
# module of the pair they strike (archive_place): the upgrade keeps the
# archive for a later rollback on both modules (the primary first, from its
# own archive; its partner from the primary's), the rollback restores the
# kept one on the lower module and then removes the higher one's archives.
# On the store's road a kind named "Higher" strikes the primary's partner,
# the higher bay when the primary is in bay 1.
ARCHIVE_FAULTS = {
    "upgrade": {"archiveWriteRefused": "primary", "archiveRenameRefused": "primary",
                "archiveUploadCut": "primary", "archiveWriteRefusedHigher": "backup",
                "archiveRenameRefusedHigher": "backup", "archiveUploadCutHigher": "backup"},
    "rollback": {"archiveRenameRefused": "lower", "archiveCutAtRename": "lower",
                 "archiveLostAfterMoveAside": "lower", "archiveRemoveRefusedHigher": "higher",
                 "archiveKeptRemoveRefusedHigher": "higher"},
}
# A cut of an image comes past this much of its connection's bytes (see
# make_plan).
CUT_FROM_KIB = 16

FIBRE_FAULTS = ("fibreFail", "fibreStuck", "fibreIgnored")
ARCHIVE_KINDS = sorted({kind for faults in ARCHIVE_FAULTS.values() for kind in faults})
# Faults of the Bayward, drawn on either scenario and, in the domain of two
# enclosures, on either enclosure's Bayward.
BAYWARD_KINDS = ("baywardSessionExpires", "baywardRefusesLogins")
# Faults that need the store of the archive for a later rollback, which an
# upgrade of the primary makes.
STORE_KINDS = tuple(ARCHIVE_FAULTS["upgrade"]) + ("pairAwayAtAuto",)
ENET_KINDS = [kind for kind in ENET_WINDOWS if kind not in ARCHIVE_KINDS]
KINDS = sorted(set(ENET_KINDS) | set(FIBRE_WINDOWS) | set(ARCHIVE_KINDS))
# The roads on which a kind can act: a Fibre Channel module takes part in an
# upgrade only (the rollback's package is the Ethernet modules'), the pair's
# checkpoint and failover come on the upgrade's road, a staging module's
# FTP service and the store's auto step too, the lowest bay's role on the
# rollback's, and the archive's faults each belong to the store's road or
# the restore's.
ROADS = {kind: ("upgrade",) for kind in PAIR_ROAD_FAULTS + FIBRE_FAULTS +
         ("ftpDisableFails", "pairAwayAtAuto")}
ROADS["lowestNotPrimary"] = ("rollback",)
ROADS["lowestLostBeforeRestart"] = ("rollback",)
# How often a kind that meets both roads takes the rollback's: one run in
# five, but one in two of the primary's hang at its set to slave (on the
# rollback's road the restore then meets a lowest bay that no restart waits
# for).
ROLLBACK_SHARE = {"primarySilentAtSlave": 0.5}
# The orders that restart the rollback's odd side before its lowest bay.
ODD_SIDE_FIRST = ("odd-even",)
ROADS.update({kind: tuple(road for road in ARCHIVE_FAULTS if kind in ARCHIVE_FAULTS[road])
              for kind in ARCHIVE_KINDS})


def primary_place(plan):
    """The place of the domain's primary at the start of the run."""
    return (0, plan["primaryBay"])


def role_place(plan, role):
    """The module of the pair with `role` at the start of the run:
    "primary", "backup" (its partner), "lower" or "higher" (by bay)."""
    if role in ("lower", "higher"):
        return PAIR[0] if role == "lower" else PAIR[1]
    primary = primary_place(plan)
    return primary if role == "primary" else PAIR[1] if primary == PAIR[0] else PAIR[0]


def archive_place(plan, kind):
    """The module of the pair that the archive fault `kind` strikes."""
    return role_place(plan, ARCHIVE_FAULTS[plan["road"]][kind])


def staged_on(plan, fibre_type):
    """The module of the pair on which the program stages the image of a
    Fibre Channel module of `fibre_type` that takes the staging road."""
    return role_place(plan, STAGED_ON[fibre_type])


def is_enet(plan, place):
    return MODULES[plan["scenario"]][place] in ENETS


def type_of(plan, place):
    return MODULES[plan["scenario"]][place]


def can_stage(plan, place):
    """Whether the Fibre Channel module at `place` can take the staging road
    (its image staged on a module of the pair of its own enclosure)."""
    return place[0] == 0 and type_of(plan, place) in STAGED_ON


def acts_on(plan, kind, place):
    """Whether a fault of `kind` can act on the module at `place`."""
    if kind in ARCHIVE_KINDS:
        return place == archive_place(plan, kind)
    if kind in ("lowestNotPrimary", "lowestLostBeforeRestart"):
        return place == PAIR[0]
    if kind == "primarySilentAtSlave":
        return place == primary_place(plan)
    if kind == "pairAwayAtAuto":
        return place in PAIR
    if kind == "ftpDisableFails":
        # The module that stages an image for a Fibre Channel module of the
        # run (which make_plan sets on the staging road).
        return any(can_stage(plan, other) and staged_on(plan, type_of(plan, other)) == place
                   for other in plan["bays"])
    if is_enet(plan, place):
        return kind in ENET_KINDS
    if kind == "transferDrop":
        # A ZV-FC2 module's image is the package's small tree (some 160
        # bytes compressed), whatever the campaign's image size: no cut
        # falls inside it. A staged image goes to the Ethernet module.
        return type_of(plan, place) != "ZV-FC2" and plan["fibreRoads"].get(place) == "copy"
    return kind in FIBRE_WINDOWS


def draw_bays(rng, plan, kind):
    """The places of the run: the domain pair always, and up to two (in the
    domain of two enclosures one to three) more."""
    scenario = plan["scenario"]
    if scenario == "enclosure8-domain":
        choices = [(0, 5), (0, 6)] if plan["road"] == "rollback" else \
            [(0, bay) for bay in range(3, 9)]
        count = rng.choice([0, 1, 1, 2])
    else:
        choices = [(0, 3), (1, 1), (1, 2), (1, 3)]
        count = rng.choice([1, 2, 2, 3])
    bays = list(PAIR) + sorted(rng.sample(choices, count))
    if plan.get("baywardEnclosure") == 1 and not any(place[0] == 1 for place in bays):
        # The second enclosure's Bayward takes part through its modules.
        bays.append(rng.choice([place for place in choices if place[0] == 1]))
    return sorted(bays), choices


def make_plan(seed):
    """Every kind of fault is drawn as often as any other; the scenario,
    the road, the package, the bays and the moment are then drawn among
    those where it can act."""
    rng = random.Random(seed)
    # The pair's layout and start state come from a stream of their own, so
    # that drawing them changes none of the other draws of a seed.
    layout = random.Random("layout-%d" % seed)
    kind = rng.choice(KINDS)
    plan = {"seed": seed, "fault": kind, "scenario": "enclosure8-domain",
            "primaryBay": layout.choice((1, 2))}
    upgraded_once = layout.random() < 0.5
    if kind in BAYWARD_KINDS and rng.random() < 0.5:
        plan["scenario"] = "domain2-enclosures"
        plan["baywardEnclosure"] = rng.choice([0, 1])
    # One run in five of the kinds that meet both takes the road back to
    # the firmware whose archive the pair kept: its domain is Ethernet only.
    roads = ROADS.get(kind, ("upgrade", "rollback"))
    if plan["scenario"] != "enclosure8-domain":
        roads = ("upgrade",)
    plan["road"] = roads[0] if len(roads) == 1 else (
        "rollback" if rng.random() < ROLLBACK_SHARE.get(kind, 0.2) else "upgrade")
    plan["start"] = "upgradedOnce" if upgraded_once or plan["road"] == "rollback" else "fresh"
    # One upgrade in five brings a build-only package; one in two of those
    # whose module boots its previous image, the fault that a comparison of
    # the version alone would call updated.
    rebuild = 0.5 if kind == "bootsPreviousImage" else 0.2
    plan["package"] = "rebuild" if (plan["road"] == "upgrade" and kind not in STORE_KINDS and
                                    rng.random() < rebuild) else "newer"
    plan["bays"], choices = draw_bays(rng, plan, kind)
    # Each Fibre Channel module takes the staging road or a copy, as its
    # revision (set before the run) decides.
    plan["fibreRoads"] = {}
    for place in MODULES[plan["scenario"]]:
        if not is_enet(plan, place):
            plan["fibreRoads"][place] = rng.choice(["copy", "staging"]) if can_stage(
                plan, place) else "copy"
    if kind == "ftpDisableFails" and not any(can_stage(plan, p) for p in plan["bays"]):
        # A Fibre Channel module that takes the staging road joins the run.
        plan["bays"] = sorted(plan["bays"] + [rng.choice(
            [p for p in MODULES[plan["scenario"]] if can_stage(plan, p) and p[0] == 0])])
    if kind == "ftpDisableFails":
        for place in plan["bays"]:
            if can_stage(plan, place):
                plan["fibreRoads"][place] = "staging"
    targets = [place for place in plan["bays"] if acts_on(plan, kind, place)]
    if not targets:
        # A module of the kind's own: one that it can act on joins the run.
        options = [place for place in choices if place not in plan["bays"]]
        if kind == "transferDrop":
            for place in options:
                if not is_enet(plan, place):
                    plan["fibreRoads"][place] = "copy"
        targets = [rng.choice([place for place in options if acts_on(plan, kind, place)])]
        plan["bays"] = sorted(plan["bays"] + targets)
    target = rng.choice(targets)
    plan.update({
        "enetOrder": rng.choice(["odd-even", "odd-even", "serial"] +
                                ([] if plan["road"] == "rollback" else ["parallel"])),
        "fcOrder": rng.choice(["serial", "serial", "parallel", "odd-even"]),
        "imageSize": rng.choice([4096, 65536, 262144]),
    })
    if kind in PAIR_ROAD_FAULTS and plan["enetOrder"] not in PAIR_ROAD_ORDERS:
        plan["enetOrder"] = rng.choice(PAIR_ROAD_ORDERS)
    if kind == "lowestLostBeforeRestart":
        # An odd-side module restarts before the lowest bay: the moment.
        plan["enetOrder"] = rng.choice(ODD_SIDE_FIRST)
        if (0, 5) not in plan["bays"]:
            plan["bays"] = sorted(plan["bays"] + [(0, 5)])
    if is_enet(plan, target):
        windows = ROLLBACK_WINDOWS if plan["road"] == "rollback" else {}
        step = rng.choice(windows.get(kind) or ENET_WINDOWS.get(kind, ARCHIVE_STEPS))
        number = 1
    else:
        step, number = "command", rng.randint(*FIBRE_WINDOWS[kind])
    plan.update({"place": target, "event": step, "nth": number})
    # The fault's own parameters, drawn whatever the kind so that the
    # stream of draws does not depend on it. A cut comes inside the image:
    # the count is of the connection's bytes, its SSH handshake and the
    # commands of the connections before included, so the cut's images are
    # of 64 KiB or more and the cut comes past their first 16 KiB.
    if kind == "transferDrop":
        plan["imageSize"] = rng.choice([65536, 262144])
    plan["afterKiB"] = rng.randint(CUT_FROM_KIB, max(CUT_FROM_KIB, plan["imageSize"] // 1024 - 1))
    plan["count"] = rng.randint(1, 4)
    # The Bayward's logins refused: once, a few times, or for as long as the
    # run lasts; from the moment on (its sessions ended then, as when it
    # restarts), or for the next logins that come (the clean-up's, unless a
    # session expires before).
    plan["refusals"] = rng.choice([1, 3, 1000])
    plan["sessionsEnd"] = rng.random() < 0.5
    # How the second run names the Bayward the first one reaches as
    # 127.0.10.2: the same text, or the IPv4-mapped IPv6 address.
    plan["secondAddress"] = rng.choice(["127.0.10.2", "::ffff:127.0.10.2"])
    # How long the primary hangs at the set to slave: a moment (the set
    # fails, its thread goes on; the program's next connection to the module
    # is refused and the one after finds it back), or long (to the program's
    # end: the monitor gives its thread up as a module that stopped
    # answering).
    plan["hang"] = rng.choice(["moment", "long"])
    return plan


def place_text(place):
    return str(place[1]) if place[0] == 0 else "%d:%d" % place


def describe(plan):
    staged = [place_text(p) for p in plan["bays"] if plan["fibreRoads"].get(p) == "staging"]
    return ("%s%s%s, primary bay %d%s, bays %s%s, -oe %s -of %s, images of %d bytes; %s on "
            "bay %s after %s #%d"
            % ("" if plan["scenario"] == "enclosure8-domain" else plan["scenario"] + ", ",
               plan["road"], "" if plan["package"] == "newer" else " (build-only package)",
               plan["primaryBay"],
               ", upgraded once before" if plan["start"] == "upgradedOnce" and
               plan["road"] == "upgrade" else "",
               ",".join(place_text(p) for p in plan["bays"]),
               " (staging road: %s)" % ",".join(staged) if staged else "", plan["enetOrder"],
               plan["fcOrder"], plan["imageSize"], fault_text(plan), place_text(plan["place"]),
               plan["event"], plan["nth"]))


def fault_text(plan):
    kind = plan["fault"]
    if kind == "transferDrop":
        return "connection cut after %d KiB (%d times)" % (plan["afterKiB"], plan["count"])
    if kind == "domainRefusesLogins":
        return "domain manager refuses %d logins" % plan["count"]
    if kind in BAYWARD_KINDS:
        where = "Bayward of enclosure %d" % plan.get("baywardEnclosure", 0)
        if kind == "baywardRefusesLogins":
            return "%s %srefuses %s logins" % (
                where, "ends its sessions and " if plan["sessionsEnd"] else "",
                "all" if plan["refusals"] >= 1000 else plan["refusals"])
        return "%s ends its sessions" % where
    if kind == "secondRun":
        return "second run against %s" % plan["secondAddress"]
    if kind == "primarySilentAtSlave":
        return "primary silent at its set to slave (for %s)" % (
            "a moment" if plan["hang"] == "moment" else "long")
    return kind


def moment(plan, address, bayward_addresses):
    """A journal predicate: the plan's step of the plan's module, which
    answers at `address` (a Fibre Channel module's steps are its Bayward's
    writes of its command block; `bayward_addresses` are that Bayward's)."""
    if plan["event"] == "oddRestart":
        return lambda e: (e.get("service") == "ssh" and e.get("address") != address and
                          ENET_STEPS["restart"](e))
    if is_enet(plan, plan["place"]):
        step = ENET_STEPS[plan["event"]]
        return lambda e: (e.get("service") == "ssh" and e.get("address") == address and
                          step(e))
    bay = plan["place"][1]

    def vendor_command(entry):
        parameters = entry.get("parameters") or {}
        return (entry.get("service") == "bayward" and
                entry.get("address") in bayward_addresses and
                entry.get("operation") == "setInterconnectTrayVendorInfoBlock" and
                str(parameters.get("bayNumber")) == str(bay) and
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
