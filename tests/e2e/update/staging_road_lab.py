#!/usr/bin/python3
"""The Fibre Channel staging road, run by the real tavu binary: ZV-FC
modules below 2.0 and ZV-FC2 modules below 1.1 fetch their images by FTP
from an Ethernet module of the domain on which the program staged them (the
ZV-FC image on the primary, the ZV-FC2 image directory on the powered
backup), through that module's own FTP service, with the account of its
credentials file. "enclosure8-domain" as shipped takes this road: its
ZV-FC2 modules run 1.03 and 1.04, its ZV-FC module 1.07, its Ethernet
modules 4.45 with their account files.

Each case asserts what update_lab.py asserts of every run (console against
a golden file written from the program's specified texts, exit code,
restarts, firmware afterwards, invariants), and from the journal and the
Fibre Channel modules' state that the road was taken: the images written
to the staging modules, fetched there (not from this host) while their FTP
service was on, the service off again before the first restart, and the
staged images gone afterwards.

Usage: staging_road_lab.py TAVU CASE (inside a lab: tests/sim/lab), with
TEST_KEYS naming the signing key pair that TAVU trusts.
"""
import os
import sys
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import update_lab as lab  # noqa: E402  (the lab's own directory, put first above)

ZVFC_BAY, ZVFC2_BAY = 7, 3
STAGED_ZVFC = "/images/archives/zvfc.img"
STAGED_ZVFC2 = "/images/archives/zvfc2"
# What make_package.py puts in a package (default image size): the ZV-FC
# image, and the tree of the ZV-FC2 image that the program unpacks into
# "zvfc2" and stages whole.
IMAGE_SIZE = 4096


def expect_images():
    """The Fibre Channel modules compare what they fetch with the package's
    images: a fetch of anything else fails them."""
    scratch = os.environ["TAVU_SIM_DIR"]
    zvfc = os.path.join(scratch, "expected-zvfc.img")
    with open(zvfc, "wb") as image:
        image.write(b"ZV-FC 2.06\n".ljust(IMAGE_SIZE, b"\x5a"))
    zvfc2 = os.path.join(scratch, "expected-zvfc2")
    os.makedirs(os.path.join(zvfc2, "etc"), exist_ok=True)
    with open(os.path.join(zvfc2, "firmware.bin"), "wb") as image:
        image.write(b"\xa5" * IMAGE_SIZE)
    with open(os.path.join(zvfc2, "etc", "version.txt"), "wb") as image:
        image.write(b"1.01\n")
    for bay, expected in ((ZVFC_BAY, zvfc), (ZVFC2_BAY, zvfc2)):
        lab.control({"command": "ferlo", "enclosure": 0, "bay": bay, "expectedImage": expected})


def farm_path(bay, path):
    return os.path.join(os.environ["TAVU_SIM_FARM"], lab.address(0, bay), "root",
                        path.lstrip("/"))


def refuse_zvfc_upload():
    """The primary refuses the staging upload: a directory stands where the
    image is to be written, so the module's SFTP server fails the open."""
    os.makedirs(os.path.join(farm_path(1, STAGED_ZVFC), "in-the-way"), exist_ok=True)


def staging_service_never_starts():
    """The primary's "ftpctl -e" answers 0 but its FTP service stays off:
    the module's fetch finds nothing listening."""
    lab.control({"command": "moduleFault", "address": lab.address(0, 1), "kind": "exitStatus",
                 "match": "ftpctl -e", "exitStatus": 0, "count": 1000})


def entries_after(before):
    return [entry for entry in lab.journal() if entry["seq"] > before["seq"]]


def first_restart(entries):
    seqs = [entry["seq"] for entry in entries
            if entry.get("event") == "command" and "restart_system" in entry.get("command", "")]
    return min(seqs) if seqs else None


def fetched_from(bay, address, failures):
    """The module's last FTP fetch went to `address`, and succeeded."""
    answer = lab.control({"command": "ferlo", "enclosure": 0, "bay": bay})["module"]
    url = answer.get("lastFetchUrl", "")
    if urllib.parse.urlparse(url).hostname != address:
        failures.append("bay %d fetched from %r, not from the staging module %s" %
                        (bay, url, address))
    return answer


def check_staged(entries, address, wanted, failures):
    """The image was written to the staging module and retrieved there by
    FTP while the module's service was on."""
    written = [e for e in entries if e.get("address") == address and e.get("event") == "sftp" and
               e.get("operation") == "write" and e.get("path", "").startswith(wanted)]
    if not written:
        failures.append("no staging copy of %s to %s" % (wanted, address))
    served = wanted[len("/images/archives"):]
    retrieved = [e for e in entries if e.get("service") == "ftp" and e.get("address") == address and
                 e.get("event") == "retrieve" and e.get("path", "").startswith(served) and
                 e.get("outcome") == "ok"]
    if not retrieved:
        failures.append("nothing of %s retrieved by FTP from %s" % (served, address))
    switches = [(e["seq"], e.get("state")) for e in entries if e.get("service") == "ftp" and
                e.get("address") == address and e.get("event") == "service"]
    for each in retrieved:
        states = [state for seq, state in switches if seq < each["seq"]]
        if not states or states[-1] != "on":
            failures.append("%s retrieved from %s while its FTP service was off" %
                            (each["path"], address))
    restart = first_restart(entries)
    if not switches or switches[-1][1] != "off" or (restart and switches[-1][0] > restart):
        failures.append("the FTP service of %s was not off before the first restart: %s" %
                        (address, switches))
    disabled = [e["seq"] for e in entries if e.get("address") == address and
                e.get("event") == "command" and e.get("command") == "ftpctl -d"]
    if not disabled or (restart and min(disabled) > restart):
        failures.append("no \"ftpctl -d\" on %s before the first restart" % address)


def road_taken(before, start, failures):
    entries = entries_after(before)
    primary, backup = lab.address(0, 1), lab.address(0, 2)
    check_staged(entries, primary, STAGED_ZVFC, failures)
    check_staged(entries, backup, STAGED_ZVFC2, failures)
    for bay, address in ((ZVFC_BAY, primary), (ZVFC2_BAY, backup)):
        answer = fetched_from(bay, address, failures)
        if answer.get("resets", 0) < 1:
            failures.append("bay %d was never reset onto its new image" % bay)
    for bay, path in ((1, STAGED_ZVFC), (2, STAGED_ZVFC2)):
        if os.path.exists(farm_path(bay, path)):
            failures.append("the staged %s is still on bay %d" % (path, bay))


def domain_recovered(before, start, failures):
    """Every module of the domain answered the domain-mode query after the
    activation: the program's log has no recovery time-out."""
    logs = [name for name in os.listdir(start) if name.endswith(".log")]
    if not logs:
        failures.append("the program left no log in %s" % start)
    for name in logs:
        with open(os.path.join(start, name), errors="replace") as log:
            if "Timed out waiting for domain recovery" in log.read():
                failures.append("the program waited in vain for the domain to recover")


def fetch_found_no_service(before, start, failures):
    entries = entries_after(before)
    primary = lab.address(0, 1)
    if any(e.get("service") == "ftp" and e.get("address") == primary for e in entries):
        failures.append("the primary's FTP service ran, though it never was to start")
    answer = fetched_from(ZVFC_BAY, primary, failures)
    if answer.get("lastFetchStatus") == 0:
        failures.append("bay %d's fetch succeeded with no FTP service to fetch from" % ZVFC_BAY)
    check_staged(entries, lab.address(0, 2), STAGED_ZVFC2, failures)


def upload_refused(before, start, failures):
    entries = entries_after(before)
    primary = lab.address(0, 1)
    if any(e.get("service") == "ftp" and e.get("address") == primary and
           e.get("event") == "retrieve" for e in entries):
        failures.append("the primary served an image it never received")
    answer = lab.control({"command": "ferlo", "enclosure": 0, "bay": ZVFC_BAY})["module"]
    if answer.get("lastFetchUrl"):
        failures.append("bay %d was sent to fetch %s after its image was refused" %
                        (ZVFC_BAY, answer["lastFetchUrl"]))
    check_staged(entries, lab.address(0, 2), STAGED_ZVFC2, failures)


SETUP = [lab.keep_bays(1, 2, ZVFC2_BAY, ZVFC_BAY), expect_images,
         lab.fibre_channel_boots("1.15", ZVFC2_BAY), lab.fibre_channel_boots("2.06", ZVFC_BAY)]

def zvfc_failed(fault, fired):
    """A run in which `fault` fails the ZV-FC module alone: the others are
    updated, the run ends with 1."""
    return {
        "setup": SETUP + [fault],
        "images": lab.DOMAIN_IMAGES, "args": lab.update(["-q"]),
        "golden": "update-staging-fc-failed", "exit": 1,
        "restarts": [2, "failover", 1],
        "versions": lab.merged(lab.updated("4.50", 1, 2), lab.updated("1.15", ZVFC2_BAY)),
        "fired": [fired],
    }


CASES = {
    "staging-road": {
        "setup": SETUP,
        "images": lab.DOMAIN_IMAGES, "args": lab.update(["-q"]),
        "golden": "update-staging-road", "exit": 0,
        "restarts": [2, "failover", 1],
        "versions": lab.merged(lab.updated("4.50", 1, 2), lab.updated("1.15", ZVFC2_BAY),
                               lab.updated("2.06", ZVFC_BAY)),
        "fired": [road_taken, domain_recovered],
    },
    "staging-service-off": zvfc_failed(staging_service_never_starts, fetch_found_no_service),
    "staging-upload-refused": zvfc_failed(refuse_zvfc_upload, upload_refused),
}


def main():
    tavu, name = sys.argv[1], sys.argv[2]
    return lab.report(name, lab.run_case(tavu, CASES[name]))


if __name__ == "__main__":
    sys.exit(main())
