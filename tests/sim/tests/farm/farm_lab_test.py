#!/usr/bin/python3
"""The module farm in a lab, driven with the OpenSSH clients (ssh, sftp, scp):
logins, the module command line, files in each module's own tree, apply and
restart over time, role changes, and every fault a test can plant.

Runs inside `tests/sim/lab` (it reads TAVU_SIM_* from the environment)."""
import errno
import os
import socket
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
# The simulator's client, beside the simulator (tests/sim).
from simclient import ControlError, control, journal, journal_bytes  # noqa: E402

FARM = os.environ.get("TAVU_SIM_FARM", "")
PRIMARY, BACKUP, OTHER = "127.0.10.11", "127.0.10.12", "127.0.10.15"
# No other test touches this one: its firmware changes with every restart.
RESTARTED = "127.0.10.16"
PASSWORDS = {PRIMARY: "modpass1", BACKUP: "modpass2", OTHER: "modpass5", RESTARTED: "modpass6"}
SSH_OPTIONS = ["-o", "StrictHostKeyChecking=no", "-o", "UserKnownHostsFile=/dev/null",
               "-o", "PreferredAuthentications=password", "-o", "LogLevel=ERROR",
               "-o", "ConnectTimeout=5", "-o", "NumberOfPasswordPrompts=1"]
DESCRIPTOR = """<?xml version="1.0"?>
<PackageDesc><Images>
<Image><ImageType>ZV-ENET</ImageType><ImageLocation>zvenet.img</ImageLocation>
<Version><VersionID>4.60</VersionID><BuildID>2026-03-03</BuildID></Version></Image>
<Image><ImageType>ZV-G2ENET</ImageType><ImageLocation>zvg2enet.img</ImageLocation>
<Version><VersionID>4.50</VersionID><BuildID>2026-02-01</BuildID></Version></Image>
</Images></PackageDesc>
"""


def set_state(pointer, value):
    control({"command": "set", "pointer": pointer, "value": value})


def client_env(password):
    folder = tempfile.mkdtemp(dir=os.environ.get("TAVU_SIM_DIR"))
    askpass = os.path.join(folder, "askpass")
    with open(askpass, "w") as f:
        f.write("#!/bin/sh\nprintf '%s\\n' " + "'" + password.replace("'", "'\\''") + "'\n")
    os.chmod(askpass, 0o700)
    return dict(os.environ, SSH_ASKPASS=askpass, SSH_ASKPASS_REQUIRE="force", DISPLAY=":")


def ssh(address, command, password=None, timeout=60, user="zvmadm_"):
    env = client_env(password if password is not None else PASSWORDS[address])
    done = subprocess.run(["ssh", *SSH_OPTIONS, f"{user}@{address}", command],
                          stdin=subprocess.DEVNULL, capture_output=True, env=env, timeout=timeout)
    return done.returncode, done.stdout.decode()


def show(address, inner):
    status, output = ssh(address, f'cli "show {inner}"')
    if status != 0:
        raise AssertionError(f"show {inner} on {address}: status {status}: {output}")
    return output


def sftp_put(address, local, remote):
    env = client_env(PASSWORDS[address])
    done = subprocess.run(["sftp", *SSH_OPTIONS, f"zvmadm_@{address}"],
                          input=f"put {local} {remote}\n".encode(), capture_output=True, env=env,
                          timeout=60)
    return done.returncode


def scp_put(address, local, remote):
    env = client_env(PASSWORDS[address])
    return subprocess.run(["scp", "-O", *SSH_OPTIONS, local, f"zvmadm_@{address}:{remote}"],
                          stdin=subprocess.DEVNULL, capture_output=True, env=env,
                          timeout=60).returncode


SOAP_ENVELOPE = ('<?xml version="1.0" encoding="UTF-8"?><SOAP-ENV:Envelope '
                 'xmlns:SOAP-ENV="http://www.w3.org/2003/05/soap-envelope" '
                 'xmlns:qvzvm="http://zvm.invalid/dvz/net/zvm/resourceModel"><SOAP-ENV:Body>'
                 '{}</SOAP-ENV:Body></SOAP-ENV:Envelope>')


def curl(url, *arguments):
    """(status, headers text, body bytes) of one https request with curl."""
    folder = tempfile.mkdtemp(dir=os.environ.get("TAVU_SIM_DIR"))
    headers, body = os.path.join(folder, "headers"), os.path.join(folder, "body")
    subprocess.run(["curl", "-sk", "--max-time", "20", "-D", headers, "-o", body, *arguments,
                    url], check=True, timeout=30)
    with open(headers, newline="") as f, open(body, "rb") as g:
        text = f.read()
        return int(text.split()[1]), text, g.read()


def soap(address, operation):
    _, _, body = curl(f"https://{address}/zv", "-H", "Content-Type: application/soap+xml",
                      "--data-binary", SOAP_ENVELOPE.format(operation))
    return body.decode()


def soap_answer(address, operation):
    """The body of the answer at address, or None when nothing answers there."""
    try:
        return soap(address, operation)
    except subprocess.CalledProcessError:
        return None


def domain_session_key():
    reply = soap(PRIMARY, "<qvzvm:userLogIn><qvzvm:username>zvadmin</qvzvm:username>"
                          "<qvzvm:password>zv-admin-pass</qvzvm:password></qvzvm:userLogIn>")
    return reply.split("<qvzvm:zvmSessionKey>")[1].split("<")[0]


def module_file(address, path):
    return os.path.join(FARM, address, "root", path.lstrip("/"))


def wait_for(predicate, what, seconds=15):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(0.05)
    raise AssertionError(f"timed out waiting for {what}")


def journal_entry(**fields):
    return wait_for(lambda: next((e for e in reversed(journal())
                                  if all(e.get(k) == v for k, v in fields.items())), None),
                    f"a journal line with {fields}")


def port_open(address, port):
    with socket.socket() as s:
        s.settimeout(5)
        return s.connect_ex((address, port)) == 0


def module_state(address):
    state = control({"command": "state"})["state"]
    for enclosure in state["enclosures"]:
        for module in enclosure["modules"]:
            if module.get("address") == address:
                return module
    raise AssertionError(f"no module at {address}")


def module_pointer(address):
    """The JSON pointer of the module in `state`."""
    state = control({"command": "state"})["state"]
    for e, enclosure in enumerate(state["enclosures"]):
        for m, module in enumerate(enclosure["modules"]):
            if module.get("address") == address:
                return f"/enclosures/{e}/modules/{m}"
    raise AssertionError(f"no module at {address}")


# What "/tmp" of a module holds once it booted: its empty working
# directories.
BOOTED_TMP = ["queued.firmware/", "update.firmware/"]


def tmp_listing(address):
    """The paths under the module's "/tmp", directories with a "/"."""
    root = module_file(address, "/tmp")
    found = []
    for directory, subdirectories, files in os.walk(root):
        relative = os.path.relpath(directory, root)
        prefix = "" if relative == "." else relative + "/"
        found += [prefix + name + "/" for name in subdirectories] + [prefix + name for name in files]
    return sorted(found)


def leave_update_files(address):
    """An update's marker and a staged file in the module's "/tmp", and a
    file outside it that a boot keeps."""
    for path in ("/tmp/fwupdate-updated", "/tmp/update.firmware/zvg2enet.img",
                 "/images/archives/kept.tgz"):
        with open(module_file(address, path), "wb") as f:
            f.write(b"kept?")


def assert_booted_files(test, address):
    test.assertEqual(tmp_listing(address), BOOTED_TMP)
    test.assertTrue(os.path.isfile(module_file(address, "/images/archives/kept.tgz")))


def local_file(content):
    handle, path = tempfile.mkstemp(dir=os.environ.get("TAVU_SIM_DIR"))
    with os.fdopen(handle, "wb") as f:
        f.write(content)
    return path


class Logins(unittest.TestCase):
    def test_right_and_wrong_passwords(self):
        cases = [  # address, password, expected exit status, journal outcome
            (PRIMARY, "modpass1", 0, "ok"),
            (BACKUP, "modpass2", 0, "ok"),
            (PRIMARY, "modpass2", 255, "refused"),  # another module's password
            (BACKUP, "", 255, "refused"),
        ]
        for address, password, expected, outcome in cases:
            with self.subTest(address=address, password=password):
                status, _ = ssh(address, 'cli "show / dip_switches"', password=password)
                self.assertEqual(status, expected)
                journal_entry(service="ssh", address=address, event="login", outcome=outcome)

    def test_the_journal_never_holds_a_password(self):
        ssh(PRIMARY, 'cli "show / dip_switches"')
        ssh(PRIMARY, 'cli "show / dip_switches"', password="not-the-password")
        ssh("127.0.10.2", "show all", password="bw-admin-pass", user="Administrator")
        ssh(PRIMARY, "show domain", password="zv-admin-pass", user="zvadmin")
        text = journal_bytes().decode(errors="replace")
        for secret in list(PASSWORDS.values()) + ["not-the-password", "bw-admin-pass",
                                                  "zv-admin-pass"]:
            self.assertNotIn(secret, text)


class CommandLine(unittest.TestCase):
    def test_every_property_read(self):
        set_state("/enclosures/0/modules/0/cli/altFirmwareVersion", "4.40")
        set_state("/enclosures/0/modules/0/cli/dipSwitches", 5)
        cases = [
            ("composite_fw_version", "composite_fw_version=4.45 2026-01-05\n"),
            ("composite_alt_fw_version", "composite_alt_fw_version=4.40 2025-06-30\n"),
            ("intended_version", "intended_version=4.45\n"),
            ("/version_info update_state", "update_state=idle\n"),
            ("/vwc zvm_mode", "zvm_mode=primary\n"),
            ("/vwc config_zvm_mode", "config_zvm_mode=auto\n"),
            ("version_info update_state", "update_state=idle\n"),
            ("version_info update_progress", "update_progress=0\n"),
            ("/vwc zvm_checkpoint_valid", "zvm_checkpoint_valid=yes\n"),
            ("/vwc model_generation", "model_generation=1\n"),
            ("/vwc discovery_generation", "discovery_generation=1\n"),
            ("/vwc zvm_failover_force", "zvm_failover_force=no\n"),
            ("/ maintenance_mode", "maintenance_mode=off\n"),
            ("/vwc zvm_create_domain", "zvm_create_domain=no\n"),
            ("/ dip_switches", "dip_switches=5\n"),
        ]
        for inner, expected in cases:
            with self.subTest(inner=inner):
                self.assertEqual(show(PRIMARY, inner), expected)
        self.assertEqual(show(BACKUP, "/vwc zvm_mode"), "zvm_mode=backup\n")
        self.assertEqual(show(OTHER, "/vwc zvm_mode"), "zvm_mode=slave\n")

    def test_refused_commands_and_their_exit_statuses(self):
        cases = [
            ('cli "show no_such_property"', 1),
            ('cli "set /vwc config_zvm_mode=primary"', 1),
            ("format_disk", 127),
            ("ftpctl -x", 1),
            ("apply.update missing.img", 2),
        ]
        for command, expected in cases:
            with self.subTest(command=command):
                status, output = ssh(OTHER, command)
                self.assertEqual(status, expected, output)
                journal_entry(service="ssh", address=OTHER, event="command", command=command,
                              exitStatus=expected)

    def test_ftp_service(self):
        """The module's FTP service serves its image archive with the account
        of its credentials file, only while ftpctl keeps it on."""
        archive = module_file(OTHER, "/images/archives")
        os.makedirs(os.path.join(archive, "zvfc2"), exist_ok=True)
        with open(os.path.join(archive, "zvfc.img"), "wb") as f:
            f.write(b"first generation image")
        with open(os.path.join(archive, "zvfc2", "part.bin"), "wb") as f:
            f.write(b"second")
        base = f"ftp://zvmftp:ftp-pass5@{OTHER}"
        self.assertEqual(ssh(OTHER, "ftpctl -s")[0], 0)
        self.assertFalse(port_open(OTHER, 21))
        self.assertEqual(ssh(OTHER, "ftpctl -e -t 120")[0], 0)
        self.assertEqual(ssh(OTHER, "ftpctl -s")[0], 2)
        journal_entry(service="ftp", address=OTHER, event="service", state="on")
        fetched = subprocess.run(["curl", "-s", "--max-time", "20", f"{base}/zvfc.img"],
                                 capture_output=True, timeout=30)
        self.assertEqual((fetched.returncode, fetched.stdout), (0, b"first generation image"))
        journal_entry(service="ftp", address=OTHER, event="login", user="zvmftp", outcome="ok")
        journal_entry(service="ftp", address=OTHER, event="retrieve", path="/zvfc.img",
                      bytes=22, outcome="ok")
        # A client that gives a file up part-way (as a Fibre Channel module's
        # cut fetch does: a range, then the data connection closed): the
        # server put all of the file into its buffers, yet the fetch is cut.
        with open(os.path.join(archive, "large.img"), "wb") as f:
            f.write(b"\x5a" * (256 * 1024))
        cut = subprocess.run(["curl", "-s", "--max-time", "20", "-r", "0-65535",
                              f"{base}/large.img"], capture_output=True, timeout=30)
        self.assertEqual((cut.returncode, len(cut.stdout)), (0, 65536))
        journal_entry(service="ftp", address=OTHER, event="retrieve", path="/large.img",
                      outcome="cut")
        # A directory as the second generation fetches it: CWD, then LIST.
        listing = subprocess.run(["curl", "-s", "--max-time", "20", f"{base}/zvfc2/"],
                                 capture_output=True, timeout=30)
        self.assertEqual(listing.returncode, 0)
        self.assertTrue(listing.stdout.decode().rstrip().endswith("part.bin"))
        journal_entry(service="ftp", address=OTHER, event="cwd", path="/zvfc2", outcome="ok")
        journal_entry(service="ftp", address=OTHER, event="list", path="/zvfc2", outcome="ok")
        # Only that account, and nothing outside the archive.
        refused = subprocess.run(["curl", "-s", "--max-time", "20",
                                  f"ftp://zvmftp:modpass5@{OTHER}/zvfc.img"], timeout=30)
        self.assertEqual(refused.returncode, 67)
        journal_entry(service="ftp", address=OTHER, event="login", outcome="refused")
        outside = subprocess.run(["curl", "-s", "--max-time", "20", f"{base}/../../etc/passwd"],
                                 capture_output=True, timeout=30)
        self.assertNotEqual(outside.returncode, 0)
        self.assertEqual(ssh(OTHER, "ftpctl -d")[0], 0)
        self.assertEqual(ssh(OTHER, "ftpctl -s")[0], 0)
        journal_entry(service="ftp", address=OTHER, event="service", state="off")
        self.assertFalse(port_open(OTHER, 21))
        self.assertNotIn(b"ftp-pass5", journal_bytes())

    def test_verified_set_reads_back_and_the_role_follows_later(self):
        # Long enough for two logins on a loaded machine; a time scale in the
        # environment shortens it, so the "not yet" step is skipped then.
        set_state("/moduleTimes/roleChangeMs", 10000)
        scaled = float(os.environ.get("TAVU_TEST_TIME_SCALE", "1") or "1") != 1
        self.assertEqual(ssh(OTHER, 'cli "set /vwc config_zvm_mode=auto"\n')[0], 0)
        wait_for(lambda: show(OTHER, "/vwc zvm_mode") == "zvm_mode=slave\n", "slave", seconds=40)
        set_state("/enclosures/0/modules/4/cli/zvmMode", "unintegrated")
        started = time.monotonic()
        self.assertEqual(ssh(OTHER, 'cli "set /vwc config_zvm_mode=slave"\n')[0], 0)
        # Read through the control channel, which needs no login: the role
        # changes roleChangeMs after the set was taken, and the set was taken
        # after `started`, so a role read before that much time has passed
        # must be the old one. (Reading it over SSH took three logins, which
        # a loaded machine can stretch past the delay.)
        role_now = control({"command": "state"})["state"]["enclosures"][0]["modules"][4]["cli"]
        role_read_within_delay = time.monotonic() - started < 10
        self.assertEqual(show(OTHER, "/vwc config_zvm_mode"), "config_zvm_mode=slave\n")
        if not scaled:
            self.assertTrue(role_read_within_delay, "one SSH login took longer than the delay")
            self.assertEqual(role_now["zvmMode"], "unintegrated")
        wait_for(lambda: show(OTHER, "/vwc zvm_mode") == "zvm_mode=slave\n", "the role change",
                 seconds=40)


class Managers(unittest.TestCase):
    BAYWARD = "127.0.10.2"
    EIGHT = ["show enclosure *", "show domain", "show network *", "show fabric *",
             "show profile *", "show stackinglink", "show interconnect *", "show firmware"]

    def test_bayward_operator_show_all(self):
        status, output = ssh(self.BAYWARD, "show all", password="bw-admin-pass",
                             user="Administrator")
        self.assertEqual(status, 0)
        self.assertIn("Serial Number       : SIM10ENC\n", output)
        self.assertIn("Interconnect Bay 3  : ZV-FC2", output)
        self.assertNotIn("bw-admin-pass", output)
        self.assertEqual(ssh(self.BAYWARD, "show all", password="wrong", user="Administrator")[0],
                         255)

    def test_domain_users_on_the_domain_manager(self):
        status, everything = ssh(PRIMARY, "show all *", password="zv-admin-pass", user="zvadmin")
        self.assertEqual(status, 0)
        for command in self.EIGHT:
            with self.subTest(command=command):
                status, output = ssh(PRIMARY, command, password="zv-network-pass",
                                     user="zvnetwork")
                self.assertEqual(status, 0)
                self.assertTrue(output.endswith("\n") and "\r" not in output)
                self.assertIn(f"-> {command}\n\n{output}", everything)
        self.assertIn(f"Primary             : {PRIMARY}\n", everything)
        # The backup carries the accounts for a failover, but no manager runs there.
        self.assertEqual(ssh(BACKUP, "show domain", password="zv-admin-pass", user="zvadmin")[0], 1)
        self.assertEqual(ssh(OTHER, "show domain", password="zv-admin-pass", user="zvadmin")[0],
                         255)


class Files(unittest.TestCase):
    def test_files_land_in_the_module_tree_only(self):
        content = os.urandom(300000)
        local = local_file(content)
        cases = [(sftp_put, "/tmp/update.firmware/sftp.img"),
                 (scp_put, "/images/archives/scp.img")]
        for put, remote in cases:
            with self.subTest(remote=remote):
                self.assertEqual(put(BACKUP, local, remote), 0)
                with open(module_file(BACKUP, remote), "rb") as f:
                    self.assertEqual(f.read(), content)
                self.assertFalse(os.path.exists(module_file(PRIMARY, remote)))
                self.assertFalse(os.path.exists(remote))
        journal_entry(service="ssh", address=BACKUP, event="sftp", operation="write",
                      path="/tmp/update.firmware/sftp.img", bytes=len(content))
        journal_entry(service="ssh", address=BACKUP, event="scp", path="/images/archives/scp.img",
                      bytes=len(content), exitStatus=0)

    def test_both_modules_of_the_pair_hold_the_domain_archive(self):
        path = "/images/archives/zvmConfig.tgz"
        with open(module_file(PRIMARY, path), "rb") as primary, \
                open(module_file(BACKUP, path), "rb") as backup:
            self.assertEqual(primary.read(), backup.read())
        self.assertFalse(os.path.exists(module_file(OTHER, path)))

    def test_seeded_and_module_paths(self):
        for path in ["/tmp", "/tmp/update.firmware", "/tmp/queued.firmware", "/images/archives",
                     "/var/zvm/cred"]:
            with self.subTest(path=path):
                self.assertTrue(os.path.isdir(module_file(OTHER, path)))


class UpdateAndRestart(unittest.TestCase):
    def test_apply_then_restart_away_and_back_on_the_new_firmware(self):
        set_state("/moduleTimes/applyUpdateMs", 1000)
        set_state("/moduleTimes/restartAwayMs", 6000)
        self.assertEqual(sftp_put(BACKUP, local_file(b"image"), "/tmp/update.firmware/zvg2enet.img"), 0)
        self.assertEqual(sftp_put(BACKUP, local_file(DESCRIPTOR.encode()),
                                  "/tmp/queued.firmware/PackageDesc.xml"), 0)
        status, _ = ssh(BACKUP, "apply.update zvg2enet.img")
        self.assertEqual(status, 0)
        self.assertEqual(show(BACKUP, "version_info update_progress"), "update_progress=100\n")
        self.assertEqual(show(BACKUP, "intended_version"), "intended_version=4.50\n")
        # The applied image went over the alternate one.
        self.assertEqual(show(BACKUP, "composite_alt_fw_version"),
                         "composite_alt_fw_version=4.50 2026-02-01\n")
        # The restart ends the module's FTP service too.
        self.assertEqual(ssh(BACKUP, "ftpctl -e -t 120")[0], 0)
        wait_for(lambda: port_open(BACKUP, 21), "the FTP service")
        leave_update_files(BACKUP)
        self.assertEqual(ssh(BACKUP, "restart_system")[0], 0)
        wait_for(lambda: module_state(BACKUP)["cli"]["away"], "the module to go away")
        self.assertEqual(ssh(BACKUP, 'cli "show / dip_switches"', timeout=20)[0], 255)
        self.assertFalse(port_open(BACKUP, 22))
        self.assertFalse(port_open(BACKUP, 443))
        self.assertFalse(port_open(BACKUP, 21))
        wait_for(lambda: not module_state(BACKUP)["cli"]["away"], "the module to come back")
        # The state says "back" a moment before its listeners are open again.
        wait_for(lambda: port_open(BACKUP, 443), "the module's management port")
        self.assertFalse(port_open(BACKUP, 21))
        self.assertEqual(ssh(BACKUP, "ftpctl -s")[0], 0)
        self.assertEqual(show(BACKUP, "composite_fw_version"), "composite_fw_version=4.50 2026-02-01\n")
        self.assertEqual(show(BACKUP, "composite_alt_fw_version"),
                         "composite_alt_fw_version=4.45 2026-01-05\n")
        self.assertEqual(module_state(BACKUP)["firmwareVersion"], "4.50")
        # Its "/tmp" is memory: the markers and the staged files went with it.
        assert_booted_files(self, BACKUP)

    def test_model_generation_and_port_disable_batch(self):
        set_state("/moduleTimes/restartAwayMs", 60000)
        self.assertEqual(ssh(OTHER, "cli \"set /vwc model_generation='-2'\"")[0], 0)
        self.assertEqual(show(OTHER, "/vwc model_generation"), "model_generation=-2\n")
        ports = "".join(f"/usr/local/zveth/bin/cli 'set /ports/port{n} config_op_mode=disabled' ; "
                        for n in range(2, 25))
        line = "cli 'set /ports/port1 config_op_mode=disabled' ; " + ports + "\n/usr/local/bin/restart_system"
        self.assertEqual(ssh(OTHER, line)[0], 0)
        wait_for(lambda: module_state(OTHER)["cli"]["away"], "the module to go away")
        self.assertEqual(module_state(OTHER)["cli"]["disabledPorts"], list(range(1, 25)))
        control({"command": "moduleBack", "address": OTHER})
        self.assertEqual(module_state(OTHER)["cli"]["disabledPorts"], [])


    def test_back_from_a_short_restart_it_listens_again(self):
        # Away and back at once, again and again: the module's old listeners
        # (SSH, and the management port's) must be gone when it listens
        # again on its address, or that port stays deaf for good.
        set_state("/moduleTimes/restartAwayMs", 0)
        pointer = module_pointer(RESTARTED)
        for restart in range(SHORT_RESTARTS):
            version = "9.%02d" % restart
            set_state(pointer + "/cli/stagedVersion", version)
            self.assertEqual(ssh(RESTARTED, "restart_system")[0], 0, f"restart {restart}")
            wait_for(lambda: module_state(RESTARTED)["firmwareVersion"] == version,
                     f"the module back on {version}")
            for port in (22, 443):
                wait_for(lambda: port_open(RESTARTED, port),
                         f"port {port} after restart {restart}", seconds=5)
        self.assertEqual(show(RESTARTED, "composite_fw_version").split("=")[1].split()[0],
                         "9.%02d" % (SHORT_RESTARTS - 1))


    def test_a_restart_goes_down_as_its_connection_ends_however_late_its_timer(self):
        # The module's own timer would hold the restart for ten minutes: it
        # still goes down as soon as the connection that carried the command
        # has ended, a step of the client's, so the client's next look never
        # finds it up on the firmware it ran.
        set_state("/moduleTimes/restartGraceMs", 600000)
        self.addCleanup(set_state, "/moduleTimes/restartGraceMs", 300)
        set_state("/moduleTimes/restartAwayMs", 0)
        pointer = module_pointer(RESTARTED)
        ran = module_state(RESTARTED)["firmwareVersion"]
        set_state(pointer + "/cli/stagedVersion", "8.88")
        self.assertEqual(ssh(RESTARTED, "restart_system")[0], 0)
        status, output = ssh(RESTARTED, 'cli "show composite_fw_version"', timeout=20)
        self.assertFalse(status == 0 and output.startswith(f"composite_fw_version={ran} "),
                         f"still up on {ran} after the restart's connection ended")
        wait_for(lambda: module_state(RESTARTED)["firmwareVersion"] == "8.88",
                 "the module back on its staged firmware")
        self.assertEqual(show(RESTARTED, "composite_fw_version").split("=")[1].split()[0], "8.88")


# Enough short restarts that a listener left behind shows: it did within
# the first two here, on a loaded machine.
SHORT_RESTARTS = 15


class Failover(unittest.TestCase):
    def test_forced_failover_moves_the_domain_manager(self):
        set_state("/moduleTimes/failoverMs", 500)
        self.assertEqual(ssh(BACKUP, 'cli "set /vwc zvm_failover_force=yes"\n')[0], 4)
        self.assertEqual(ssh(PRIMARY, 'cli "set /vwc zvm_failover_force=yes"\n')[0], 0)
        wait_for(lambda: show(BACKUP, "/vwc zvm_mode") == "zvm_mode=primary\n", "the new primary")
        self.assertEqual(show(PRIMARY, "/vwc zvm_mode"), "zvm_mode=backup\n")
        domain = control({"command": "state"})["state"]["domain"]
        self.assertEqual((domain["primary"]["bay"], domain["backup"]["bay"]), (2, 1))
        status, output = ssh(BACKUP, "show domain", password="zv-admin-pass", user="zvadmin")
        self.assertEqual(status, 0)
        self.assertIn(f"Primary             : {BACKUP}\n", output)
        # The domain manager now runs on the new primary; the old primary
        # answers the domain-mode query as the backup it is, and nothing else.
        mode = "<qvzvm:getDomainMode/>"
        master = "<qvzvm:controlMode>MODE-MASTER-LOCAL</qvzvm:controlMode>"
        standby = "<qvzvm:controlMode>MODE-STANDBY</qvzvm:controlMode>"
        login = ("<qvzvm:userLogIn><qvzvm:username>zvadmin</qvzvm:username>"
                 "<qvzvm:password>zv-admin-pass</qvzvm:password></qvzvm:userLogIn>")
        answer = wait_for(lambda: (soap_answer(BACKUP, mode) or "").count(master) and
                          soap_answer(BACKUP, mode), "the domain manager on the backup")
        self.assertIn(f"<qvzvm:masterHTTPLink>{BACKUP}</qvzvm:masterHTTPLink>", answer)
        answer = wait_for(lambda: soap_answer(PRIMARY, mode), "the old primary's face")
        self.assertIn(standby, answer)
        self.assertIn(f"<qvzvm:masterHTTPLink>{BACKUP}</qvzvm:masterHTTPLink>", answer)
        self.assertIn("does not run on this module", soap_answer(PRIMARY, login))
        self.assertEqual(ssh(BACKUP, 'cli "set /vwc zvm_failover_force=yes"\n')[0], 0)
        wait_for(lambda: show(PRIMARY, "/vwc zvm_mode") == "zvm_mode=primary\n", "the way back")
        answer = wait_for(lambda: (soap_answer(PRIMARY, mode) or "").count(master) and
                          soap_answer(PRIMARY, mode), "the domain manager back")
        self.assertIn(f"<qvzvm:masterHTTPLink>{PRIMARY}</qvzvm:masterHTTPLink>", answer)
        self.assertIn(standby, soap_answer(BACKUP, mode))
        # Any other module of the domain answers as a subordinate.
        self.assertIn("<qvzvm:controlMode>MODE-SLAVE</qvzvm:controlMode>", soap_answer(OTHER, mode))

    def test_auto_module_beside_a_slave_partner_takes_the_primary_role(self):
        set_state("/moduleTimes/roleChangeMs", 200)
        set_state("/moduleTimes/failoverMs", 200)
        for address in (PRIMARY, BACKUP):
            self.assertEqual(ssh(address, 'cli "set /vwc config_zvm_mode=slave"\n')[0], 0)
        wait_for(lambda: show(PRIMARY, "/vwc zvm_mode") == "zvm_mode=slave\n", "the slave role")
        # The primary stays configured slave; its partner is set back to auto
        # and takes the primary role, and the domain manager moves to it.
        self.assertEqual(ssh(BACKUP, 'cli "set /vwc config_zvm_mode=auto"\n')[0], 0)
        wait_for(lambda: show(BACKUP, "/vwc zvm_mode") == "zvm_mode=primary\n", "the new primary")
        self.assertEqual(show(PRIMARY, "/vwc zvm_mode"), "zvm_mode=slave\n")
        domain = control({"command": "state"})["state"]["domain"]
        self.assertEqual((domain["primary"]["bay"], domain["backup"]["bay"]), (2, 1))
        status, output = ssh(BACKUP, "show domain", password="zv-admin-pass", user="zvadmin")
        self.assertEqual(status, 0)
        self.assertIn(f"Primary             : {BACKUP}\n", output)
        # Set back to auto beside an automatic partner, the former primary
        # takes the backup role; nothing moves.
        self.assertEqual(ssh(PRIMARY, 'cli "set /vwc config_zvm_mode=auto"\n')[0], 0)
        wait_for(lambda: show(PRIMARY, "/vwc zvm_mode") == "zvm_mode=backup\n", "the backup role")
        domain = control({"command": "state"})["state"]["domain"]
        self.assertEqual((domain["primary"]["bay"], domain["backup"]["bay"]), (2, 1))
        # A "staysSlave" fault keeps the backup out of the primary role that
        # its set to auto would give it.
        self.assertEqual(ssh(BACKUP, 'cli "set /vwc config_zvm_mode=slave"\n')[0], 0)
        wait_for(lambda: show(BACKUP, "/vwc zvm_mode") == "zvm_mode=slave\n", "the slave role")
        def kept_out():
            return [e for e in journal() if e.get("service") == "ssh" and
                    e.get("address") == PRIMARY and e.get("event") == "staysSlave"]

        before = len(kept_out())
        control({"command": "moduleFault", "kind": "staysSlave", "address": PRIMARY})
        self.assertEqual(ssh(PRIMARY, 'cli "set /vwc config_zvm_mode=auto"\n')[0], 0)
        wait_for(lambda: len(kept_out()) > before, "the fault kept the module out")
        self.assertEqual(show(PRIMARY, "/vwc zvm_mode"), "zvm_mode=backup\n")
        domain = control({"command": "state"})["state"]["domain"]
        self.assertEqual((domain["primary"]["bay"], domain["backup"]["bay"]), (2, 1))
        self.assertEqual(ssh(BACKUP, 'cli "set /vwc config_zvm_mode=auto"\n')[0], 0)
        wait_for(lambda: show(BACKUP, "/vwc zvm_mode") == "zvm_mode=primary\n", "the role back")
        # The way back, for the tests after this one.
        self.assertEqual(ssh(BACKUP, 'cli "set /vwc zvm_failover_force=yes"\n')[0], 0)
        wait_for(lambda: show(PRIMARY, "/vwc zvm_mode") == "zvm_mode=primary\n", "the way back")

    def test_a_restarting_primary_hands_its_role_over_and_a_slave_partner_gets_it_back(self):
        set_state("/moduleTimes/roleChangeMs", 200)
        set_state("/moduleTimes/restartAwayMs", 300)
        set_state("/moduleTimes/failoverMs", 200)

        def roles():
            domain = control({"command": "state"})["state"]["domain"]
            return domain["primary"]["bay"], domain["backup"]["bay"]

        def configure(address, mode):
            self.assertEqual(ssh(address, f'cli "set /vwc config_zvm_mode={mode}"\n')[0], 0)
            if mode == "slave":
                wait_for(lambda: show(address, "/vwc zvm_mode") == "zvm_mode=slave\n",
                         f"{address} in the slave role")

        def restart(address, back=True):
            self.assertEqual(ssh(address, "restart_system")[0], 0)
            wait_for(lambda: module_state(address)["cli"]["away"], "the restart")
            if back:
                wait_for(lambda: not module_state(address)["cli"]["away"], "the module back")

        # The backup in automatic roles takes the primary role while the
        # primary is down ...
        control({"command": "moduleFault", "kind": "stayDown", "address": PRIMARY})
        restart(PRIMARY, back=False)
        self.assertEqual(roles(), (2, 1))
        self.assertEqual(show(BACKUP, "/vwc zvm_mode"), "zvm_mode=primary\n")
        # ... and the module that comes back beside a partner in the slave
        # role takes it.
        configure(BACKUP, "slave")
        control({"command": "moduleBack", "address": PRIMARY})
        self.assertEqual(roles(), (1, 2))
        self.assertEqual(show(PRIMARY, "/vwc zvm_mode"), "zvm_mode=primary\n")

        # Both set to slave: nothing moves while the primary is down, and it
        # comes back as the primary although it is configured slave ...
        configure(PRIMARY, "slave")
        restart(PRIMARY)
        self.assertEqual(roles(), (1, 2))
        self.assertEqual(show(PRIMARY, "/vwc zvm_mode"), "zvm_mode=primary\n")
        self.assertEqual(show(PRIMARY, "/vwc config_zvm_mode"), "config_zvm_mode=slave\n")
        # ... so the backup, restarted after it, finds a manager and keeps
        # its slave role.
        restart(BACKUP)
        self.assertEqual(show(BACKUP, "/vwc zvm_mode"), "zvm_mode=slave\n")
        self.assertEqual(roles(), (1, 2))

        # A "staysSlave" fault keeps the primary out of its role.
        configure(PRIMARY, "slave")
        control({"command": "moduleFault", "kind": "staysSlave", "address": PRIMARY})
        restart(PRIMARY)
        journal_entry(service="ssh", address=PRIMARY, event="staysSlave")
        self.assertEqual(show(PRIMARY, "/vwc zvm_mode"), "zvm_mode=slave\n")
        self.assertEqual(roles(), (1, 2))
        # With no manager left, the backup that comes back takes the
        # primary role: the domain manager moves to it.
        restart(BACKUP)
        self.assertEqual(roles(), (2, 1))
        self.assertEqual(show(BACKUP, "/vwc zvm_mode"), "zvm_mode=primary\n")

        # The way back, for the tests after this one.
        configure(BACKUP, "auto")
        configure(PRIMARY, "auto")
        wait_for(lambda: show(PRIMARY, "/vwc zvm_mode") == "zvm_mode=backup\n", "the backup role")
        self.assertEqual(ssh(BACKUP, 'cli "set /vwc zvm_failover_force=yes"\n')[0], 0)
        wait_for(lambda: show(PRIMARY, "/vwc zvm_mode") == "zvm_mode=primary\n", "the way back")


class Forms(unittest.TestCase):
    def test_backup_and_dump_posts(self):
        set_state("/domain/configBackup", {"fileName": "zvConfig-SIM-backup.dat",
                                           "text": "line 1\r\n\r\nline 2"})
        key = domain_session_key()
        cases = [  # script, form fields, status, file name, body
            ("/cgi-bin/save_zv_config.cgi",
             [f"zvSessionKey={key}", "fileType=CONFIG_BACKUP",
              "stylesheetUrl=/Forms/domain/UploadFileResponse.xsl", "cryptKeyBackup=Se cret!"],
             200, "zvConfig-SIM-backup.dat", b"line 1\r\n\r\nline 2"),
            ("/zvm-bin/dump_zv_info.cgi", [f"zvSessionKey={key}"], 200,
             "zvSupport-SIMDOMAIN-20260105.tgz", b"dump\n"),
            ("/cgi-bin/dump_zv_info.cgi", ["zvSessionKey=0123456789abcdef0123456789abcdef"], 403,
             None, None),
            ("/cgi-bin/save_zv_config.cgi", [f"zvSessionKey={key}"], 400, None, None),
            ("/cgi-bin/no_such.cgi", [f"zvSessionKey={key}"], 404, None, None),
        ]
        for script, fields, status, name, body in cases:
            with self.subTest(script=script, fields=fields):
                arguments = [a for field in fields for a in ("-F", field)]
                got, headers, content = curl(f"https://{PRIMARY}{script}", *arguments)
                self.assertEqual(got, status)
                if name is not None:
                    self.assertIn(f"Content-disposition: filename={name}\r\n", headers)
                    self.assertEqual(content, body)
        got, _, _ = curl(f"https://{PRIMARY}/cgi-bin/save_zv_config.cgi", "--data",
                         f"zvSessionKey={key}")
        self.assertEqual(got, 415)
        journal_entry(service="zvm", operation="save_zv_config.cgi", outcome="ok")
        self.assertNotIn(b"Se cret!", journal_bytes())


class Faults(unittest.TestCase):
    def tearDown(self):
        control({"command": "clearModuleFaults"})

    def test_refused_login(self):
        control({"command": "moduleFault", "kind": "refuseLogin", "address": OTHER})
        self.assertEqual(ssh(OTHER, 'cli "show / dip_switches"')[0], 255)
        self.assertEqual(ssh(OTHER, 'cli "show / dip_switches"')[0], 0)

    def test_failed_command(self):
        control({"command": "moduleFault", "kind": "exitStatus", "address": OTHER,
                 "match": "apply.update", "exitStatus": 3, "output": "image rejected\n"})
        self.assertEqual(ssh(OTHER, "apply.update zvg2enet.img"), (3, "image rejected\n"))
        journal_entry(service="ssh", address=OTHER, event="command", outcome="fault", exitStatus=3)

    def test_over_long_and_malformed_values(self):
        cases = [({"value": "9" * 80}, "update_progress=" + "9" * 80 + "\n"),
                 ({"reply": "update_progress\n"}, "update_progress\n")]
        for planted, expected in cases:
            with self.subTest(planted=planted):
                control({"command": "moduleFault", "kind": "value", "address": OTHER,
                         "property": "update_progress", **planted})
                self.assertEqual(show(OTHER, "version_info update_progress"), expected)
        self.assertEqual(show(OTHER, "version_info update_progress"), "update_progress=0\n")

    def test_value_that_waits_for_a_command_on_its_connection(self):
        """A value fault with afterCommand answers only the next read on the
        connection that ran the command, after it: reads before it, and
        reads on other connections meanwhile, keep the module's own value."""
        with self.assertRaises(ControlError):
            control({"command": "moduleFault", "kind": "exitStatus", "address": OTHER,
                     "match": "apply.update", "afterCommand": "dip_switches"})
        control({"command": "moduleFault", "kind": "value", "address": OTHER,
                 "property": "update_progress", "value": "99", "afterCommand": "dip_switches"})
        read = 'cli "show version_info update_progress"'
        folder = tempfile.mkdtemp(prefix="link-", dir="/tmp")
        link = os.path.join(folder, "socket")
        env = client_env(PASSWORDS[OTHER])
        master = subprocess.Popen(["ssh", *SSH_OPTIONS, "-M", "-N", "-S", link, "-o",
                                   "ControlPersist=no", "zvmadm_@" + OTHER],
                                  stdin=subprocess.DEVNULL, env=env)

        def on_link(command):
            done = subprocess.run(["ssh", "-S", link, "-o", "ControlMaster=no", "x", command],
                                  stdin=subprocess.DEVNULL, capture_output=True, env=env,
                                  timeout=60)
            return done.stdout.decode()
        try:
            wait_for(lambda: subprocess.run(["ssh", "-S", link, "-O", "check", "x"],
                                            capture_output=True).returncode == 0,
                     "the shared connection")
            self.assertEqual(on_link(read), "update_progress=0\n")
            self.assertEqual(show(OTHER, "version_info update_progress"), "update_progress=0\n")
            on_link('cli "show / dip_switches"')
            # Another connection after the command: not the one it waits for.
            self.assertEqual(show(OTHER, "version_info update_progress"), "update_progress=0\n")
            self.assertEqual(on_link(read), "update_progress=99\n")
            self.assertEqual(on_link(read), "update_progress=0\n")
        finally:
            master.kill()
            master.wait()
        # The journal names the connection of each command line and marks
        # the read that the planted value answered.
        lines = [e for e in journal() if e.get("address") == OTHER and
                 e.get("event") == "command"]
        trigger = [e for e in lines if "dip_switches" in e.get("command", "")][-1]
        planted = [e for e in lines if e["seq"] > trigger["seq"] and e.get("planted")]
        self.assertEqual(len(planted), 1)
        self.assertIn("update_progress", planted[0]["command"])
        self.assertTrue(trigger.get("connection"))
        self.assertEqual(planted[0]["connection"], trigger["connection"])

    def test_connection_dropped_mid_transfer(self):
        control({"command": "moduleFault", "kind": "drop", "address": OTHER, "afterKiB": 256})
        local = local_file(os.urandom(4 << 20))
        self.assertNotEqual(sftp_put(OTHER, local, "/tmp/dropped.img"), 0)
        entry = journal_entry(service="ssh", address=OTHER, event="dropped")
        self.assertGreater(entry["bytesFromClient"], 256 * 1024)
        self.assertEqual(sftp_put(OTHER, local, "/tmp/dropped.img"), 0)

    def test_drop_that_waits_for_the_first_connection_past_its_size(self):
        with self.assertRaises(ControlError):
            control({"command": "moduleFault", "kind": "refuseLogin", "address": OTHER,
                     "firstPast": True})
        with self.assertRaises(ControlError):
            control({"command": "moduleFault", "kind": "drop", "address": OTHER,
                     "firstPast": True})

        def drops():
            return sum(1 for e in journal()
                       if e.get("address") == OTHER and e.get("event") == "dropped")
        before = drops()
        control({"command": "moduleFault", "kind": "drop", "address": OTHER, "afterKiB": 256,
                 "firstPast": True})
        small = local_file(os.urandom(16 << 10))
        large = local_file(os.urandom(4 << 20))
        # Connections that stay below the size neither end early nor spend
        # the fault.
        for _ in range(2):
            self.assertEqual(sftp_put(OTHER, small, "/tmp/small.img"), 0)
        self.assertEqual(drops(), before)
        self.assertNotEqual(sftp_put(OTHER, large, "/tmp/large.img"), 0)
        wait_for(lambda: drops() == before + 1, "the cut connection's journal line")
        entry = journal_entry(service="ssh", address=OTHER, event="dropped")
        self.assertGreater(entry["bytesFromClient"], 256 * 1024)
        # Spent on the connection it cut.
        self.assertEqual(sftp_put(OTHER, large, "/tmp/large.img"), 0)
        self.assertEqual(drops(), before + 1)

    def test_cut_before_the_answer_with_or_without_the_work_done(self):
        # address, login (None: the module account), afterRunning, value
        # set, value read back after the cut, exit status journalled
        cases = ((OTHER, None, False, "-5", "-2", None),
                 (OTHER, None, True, "-6", "-6", 0),
                 # The domain manager's command line knows no module command:
                 # run before the cut, it changes nothing either.
                 (PRIMARY, ("zvadmin", "zv-admin-pass"), True, "-7", "-2", 1))
        for address, login, after_running, value, expected, journalled in cases:
            with self.subTest(address=address, login=login, afterRunning=after_running):
                self.assertEqual(ssh(address, "cli \"set /vwc model_generation='-2'\"")[0], 0)
                control({"command": "moduleFault", "kind": "cut", "address": address,
                         "match": "model_generation='" + value, "afterRunning": after_running})
                command = f"cli \"set /vwc model_generation='{value}'\""
                if login is None:
                    status, _ = ssh(address, command)
                else:
                    status, _ = ssh(address, command, user=login[0], password=login[1])
                self.assertEqual(status, 255)
                self.assertEqual(show(address, "/vwc model_generation"),
                                 f"model_generation={expected}\n")
                entry = journal_entry(service="ssh", address=address, event="command",
                                      outcome="cut", command=command)
                self.assertEqual(entry.get("exitStatus"), journalled)

    def test_stays_down_after_restart(self):
        set_state("/moduleTimes/restartAwayMs", 300)
        control({"command": "moduleFault", "kind": "stayDown", "address": OTHER})
        leave_update_files(OTHER)
        self.assertEqual(ssh(OTHER, "restart_system")[0], 0)
        wait_for(lambda: module_state(OTHER)["cli"]["away"], "the module to go away")
        time.sleep(1.0)
        self.assertTrue(module_state(OTHER)["cli"]["away"])
        self.assertEqual(ssh(OTHER, 'cli "show / dip_switches"', timeout=20)[0], 255)
        control({"command": "moduleBack", "address": OTHER})
        self.assertEqual(ssh(OTHER, 'cli "show / dip_switches"')[0], 0)
        assert_booted_files(self, OTHER)

    def test_hangs_on_a_command_until_brought_back(self):
        # A connection the module took before it hung, idle through the hang.
        idle = socket.create_connection((OTHER, 22), timeout=20)
        self.addCleanup(idle.close)
        self.assertTrue(idle.recv(64).startswith(b"SSH-2.0-"))
        control({"command": "moduleFault", "kind": "silent", "address": OTHER,
                 "match": "apply.update"})
        leave_update_files(OTHER)
        env = client_env(PASSWORDS[OTHER])
        hung = subprocess.Popen(["ssh", *SSH_OPTIONS, f"zvmadm_@{OTHER}", "apply.update x.img"],
                                stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                stderr=subprocess.DEVNULL, env=env)
        wait_for(lambda: module_state(OTHER)["cli"]["away"], "the module to hang")
        journal_entry(service="ssh", address=OTHER, event="command", outcome="silent")
        # The open session stays up and says nothing; new ones are refused.
        time.sleep(1.0)
        self.assertIsNone(hung.poll())
        idle.settimeout(0.5)
        with self.assertRaises(socket.timeout):
            idle.recv(64)
        self.assertEqual(ssh(OTHER, 'cli "show / dip_switches"', timeout=20)[0], 255)
        control({"command": "moduleBack", "address": OTHER})
        # Back as from a restart, which ends every connection it had: the
        # hung command gets no answer, and the idle connection is closed.
        self.assertNotEqual(hung.wait(timeout=30), 0)
        with hung.stdout:
            self.assertEqual(hung.stdout.read(), b"")
        # (sshd itself would end it 30 s after it was taken.)
        idle.settimeout(10)
        try:
            self.assertEqual(idle.recv(64), b"")
        except ConnectionResetError:
            pass
        self.assertEqual(ssh(OTHER, 'cli "show / dip_switches"')[0], 0)
        # Brought back from a hang, it booted again.
        assert_booted_files(self, OTHER)



def last_seq():
    """The journal's last sequence number (0 while it is empty)."""
    entries = journal()
    return entries[-1]["seq"] if entries else 0


class CountedFaults(unittest.TestCase):
    """A module away, or hung, for a count of the client's connections: the
    count alone ends it, whatever the time. Each case tries again at once
    (where a timer of the module's would not have run yet) and after a pause
    longer than a time-based fault of the labs lasts (where it would have
    run): the tries N refuse, try N+1 gets in straight after the last."""

    # Seconds before each refused try: at once, and past any moment.
    GAPS = {1: [0.0], 3: [0.0, 1.5, 0.0]}

    def tearDown(self):
        control({"command": "clearModuleFaults"})

    def try_login(self):
        return ssh(OTHER, 'cli "show / dip_switches"', timeout=20)[0]

    def assert_refused(self):
        """A connection attempt refused as by a host with nothing listening."""
        with socket.socket() as s:
            s.settimeout(5)
            self.assertEqual(s.connect_ex((OTHER, 22)), errno.ECONNREFUSED)

    def assert_counted(self, since, count):
        """The journal shows the module back after exactly `count` refused
        connections, before the login that followed: the count ended it."""
        entries = [e for e in journal() if e["seq"] > since and e.get("address") == OTHER]
        back = [e for e in entries if e.get("event") == "back"]
        self.assertEqual([e["refusedConnections"] for e in back], [count])
        logins = [e for e in entries if e.get("event") == "login" and e.get("outcome") == "ok"]
        self.assertTrue(logins and logins[-1]["seq"] > back[0]["seq"], entries)

    def test_away_after_a_file_operation_for_a_count_of_connections(self):
        with self.assertRaises(ControlError):  # a time or a count, not both
            control({"command": "moduleFault", "kind": "afterSftp", "address": OTHER,
                     "operation": "write", "then": "away", "awayMs": 100, "awayConnections": 1})
        with self.assertRaises(ControlError):  # a count only where a module goes away
            control({"command": "moduleFault", "kind": "refuseLogin", "address": OTHER,
                     "awayConnections": 1})
        local = local_file(b"counted")
        for count, gaps in self.GAPS.items():
            with self.subTest(count=count):
                since = last_seq()
                path = f"/tmp/counted-{count}"
                control({"command": "moduleFault", "kind": "afterSftp", "address": OTHER,
                         "operation": "write", "match": path, "then": "away",
                         "awayConnections": count})
                sftp_put(OTHER, local, path)  # its session is cut: any status
                journal_entry(service="ssh", address=OTHER, event="fault", path=path,
                              then="away", awayConnections=count)
                for index, gap in enumerate(gaps):
                    time.sleep(gap)
                    # Its other ports are away with it.
                    self.assertIsNone(soap_answer(OTHER, "<qvzvm:getDomainMode/>"))
                    if index == 0:
                        self.assert_refused()
                    else:
                        self.assertEqual(self.try_login(), 255)
                self.assertEqual(self.try_login(), 0)
                self.assertIn("MODE-SLAVE", soap_answer(OTHER, "<qvzvm:getDomainMode/>"))
                # Back on what it ran, its files kept.
                self.assertTrue(os.path.isfile(module_file(OTHER, path)))
                self.assertFalse(module_state(OTHER)["cli"]["away"])
                self.assertEqual(self.try_login(), 0)
                self.assertEqual(control({"command": "barrier"})["ok"], True)
                self.assert_counted(since, count)

    def test_hang_that_ends_at_a_count_of_connections(self):
        since = last_seq()
        control({"command": "moduleFault", "kind": "silent", "address": OTHER,
                 "match": "apply.update", "awayConnections": 2})
        leave_update_files(OTHER)
        env = client_env(PASSWORDS[OTHER])
        hung = subprocess.Popen(["ssh", *SSH_OPTIONS, f"zvmadm_@{OTHER}", "apply.update x.img"],
                                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL, env=env)
        journal_entry(service="ssh", address=OTHER, event="command", outcome="silent",
                      awayConnections=2)
        self.assertTrue(module_state(OTHER)["cli"]["away"])
        time.sleep(1.5)  # no time ends it
        self.assertIsNone(hung.poll())
        self.assertEqual(self.try_login(), 255)
        self.assertEqual(self.try_login(), 255)
        # Back at the second refusal, as from moduleBack: the hung command
        # is cut, the module booted again, the next login served.
        self.assertEqual(self.try_login(), 0)
        self.assertNotEqual(hung.wait(timeout=30), 0)
        self.assertFalse(module_state(OTHER)["cli"]["away"])
        assert_booted_files(self, OTHER)
        self.assertEqual(control({"command": "barrier"})["ok"], True)
        self.assert_counted(since, 2)


if __name__ == "__main__":
    unittest.main(verbosity=2)
