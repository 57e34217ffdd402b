// What the farm writes for each module: its file tree, its account files and
// the configuration of its sshd; and the simulator's own mount namespace.
#include "ConfigArchive.h"
#include "ModuleFarm.h"
#include "FerloModule.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <crypt.h>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sched.h>
#include <sstream>
#include <string_view>
#include <sys/mount.h>
#include <sys/stat.h>

namespace tavu::sim {
namespace {

namespace fs = std::filesystem;

// The directories the program uses on a module, and what a session inside
// the tree needs (the host's programs read-only under /usr, /dev/null).
const std::vector<std::pair<const char*, fs::perms>> kTree{
    {"usr", fs::perms(0755)},
    {"etc", fs::perms(0755)},
    {"dev", fs::perms(0755)},
    {"sim", fs::perms(0755)},
    {"tmp", fs::perms(01777)},
    {"tmp/update.firmware", fs::perms(0755)},
    {"tmp/queued.firmware", fs::perms(0755)},
    {"images", fs::perms(0755)},
    {"images/archives", fs::perms(0755)},
    {"var", fs::perms(0755)},
    {"var/zvm", fs::perms(0755)},
    {"var/zvm/cred", fs::perms(0700)},
};

bool writeText(const fs::path& path, const std::string& text, fs::perms mode, std::string& error)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    file.close();
    std::error_code failed;
    fs::permissions(path, mode, failed);
    if (!file || failed) {
        error = path.string() + ": cannot be written";
        return false;
    }
    return true;
}

// A SHA-512 crypt hash of `password` with a fresh salt, as shadow keeps it.
bool hashPassword(const std::string& password, std::string& hash, std::string& error)
{
    // The fewest rounds the method allows: sshd checks a password at every
    // login, some hundreds per lab, and the modules' passwords guard nothing.
    constexpr unsigned long kRounds = 1000;
    const char* salt = ::crypt_gensalt("$6$", kRounds, nullptr, 0);
    crypt_data data{};
    const char* hashed = salt == nullptr ? nullptr : ::crypt_r(password.c_str(), salt, &data);
    if (hashed == nullptr || hashed[0] == '*') {
        error = "cannot hash a module password";
        return false;
    }
    hash = hashed;
    return true;
}

// The host's lines of a colon-separated account file, without the peer's
// own accounts (which come first and would win anyway).
std::string hostLinesWithout(const char* path, const std::vector<PeerAccount>& accounts)
{
    std::ifstream file(path);
    std::string out;
    std::string line;
    while (std::getline(file, line)) {
        const std::string name = line.substr(0, line.find(':'));
        if (std::none_of(accounts.begin(), accounts.end(),
                         [&name](const PeerAccount& a) { return a.name == name; })) {
            out += line + "\n";
        }
    }
    return out;
}

// The host's Diffie-Hellman groups of 2048 bits, the smallest that the
// program's SSH library accepts in a group exchange. It prefers 4096 bits,
// and its side of such an exchange (a full-length exponent, twice per
// login) took a fifth of the CPU time of a whole update in a lab, where a
// module sees some 130 logins; sshd also reads every group of its file at
// each login. The exchange itself is the same with either size. Read once
// for every module of the farm.
const std::string& smallModuli()
{
    static const std::string groups = [] {
        std::ifstream file("/etc/ssh/moduli");
        std::string out;
        std::string line;
        while (std::getline(file, line)) {
            // "time type tests tries size generator modulus"; size is bits - 1.
            std::istringstream fields(line);
            std::string time, type, tests, tries, size;
            if (fields >> time >> type >> tests >> tries >> size && size == "2047") {
                out += line + "\n";
            }
        }
        return out;
    }();
    return groups;
}

// The accounts of a module are its files' alone: a host that also asks
// systemd for them (Debian's default) would have every sshd of every
// connection load that library and its dependencies for each lookup.
constexpr const char* kModuleNsswitch = "passwd: files\n"
                                        "group: files\n"
                                        "shadow: files\n"
                                        "gshadow: files\n"
                                        "hosts: files\n";

std::string sshdConfig(const std::string& address, const std::string& hostKey,
                       const std::string& moduli)
{
    return "HostKey " + hostKey +
           "\n"
           // The modules' transport offers only ssh-rsa host keys.
           "HostKeyAlgorithms +ssh-rsa\n"
           "PidFile none\n"
           "UsePAM no\n"
           "PasswordAuthentication yes\n"
           "KbdInteractiveAuthentication no\n"
           "PubkeyAuthentication no\n"
           "PermitRootLogin yes\n"
           "PermitEmptyPasswords no\n"
           "AuthorizedKeysFile none\n"
           "StrictModes no\n"
           "UseDNS no\n"
           "LoginGraceTime 30\n"
           "Subsystem sftp internal-sftp -l INFO\n"
           "ChrootDirectory " +
           std::string(kFarmRun) + "/" + address +
           "\n"
           "SetEnv TAVU_MODULE=" +
           address +
           "\n"
           "LogLevel VERBOSE\n" +
           (moduli.empty() ? std::string() : "ModuliFile " + moduli + "\n");
}

bool seedFiles(const fs::path& root, const std::vector<ModuleFile>& files, std::string& error)
{
    for (const ModuleFile& file : files) {
        const fs::path path = root / file.path.substr(1);
        std::error_code failed;
        fs::create_directories(path.parent_path(), failed);
        if (failed) {
            error = path.string() + ": " + failed.message();
            return false;
        }
        if (!writeText(path, std::string(file.content.begin(), file.content.end()),
                       fs::perms(0644), error)) {
            return false;
        }
    }
    return true;
}

// A Fibre Channel module takes its image by SFTP as the fixed upload account
// (first generation) or by SCP as the account it reports, into the
// directory it reports (second generation).
PeerSpec fibreChannelPeer(const Module& module)
{
    PeerSpec peer{module.address,
                  {{kFerloUploadAccount, kFerloUploadAccount},
                   {kFerloCopyUser, kFerloCopyPassword}},
                  {},
                  {}};
    if (module.moduleType != "ZV-FC") {
        peer.directories.emplace_back("images/update");
    }
    return peer;
}

} // namespace

std::vector<PeerSpec> farmPeers(const Scenario& scenario)
{
    std::vector<PeerSpec> out;
    std::vector<PeerAccount> domainUsers;
    if (scenario.domain) {
        for (const DomainUser& user : scenario.domain->users) {
            domainUsers.push_back({user.name, user.password});
        }
    }
    for (std::size_t e = 0; e < scenario.enclosures.size(); ++e) {
        const Enclosure& enclosure = scenario.enclosures[e];
        for (const BwBay& bayward : enclosure.baywards) {
            PeerSpec peer{bayward.address, {}, {}, {}};
            for (const BwUser& user : enclosure.users) {
                peer.accounts.push_back({user.name, user.password});
            }
            out.push_back(std::move(peer));
        }
        for (const auto& [bay, module] : enclosure.modules) {
            if (module.address.empty()) {
                continue;
            }
            if (!isEthernetModuleType(module.moduleType)) {
                out.push_back(fibreChannelPeer(module));
                continue;
            }
            PeerSpec peer{module.address, {{kModuleUser, module.password}}, {}, {}, true};
            // The domain manager's users log in where it runs; a failover
            // moves it to the backup, so both carry them.
            const auto runsManager = [&, bay = bay](const std::optional<ModuleRef>& ref) {
                return ref && ref->enclosure == static_cast<int>(e) && ref->bay == bay;
            };
            if (scenario.domain &&
                (runsManager(scenario.domain->primary) || runsManager(scenario.domain->backup))) {
                peer.accounts.insert(peer.accounts.end(), domainUsers.begin(), domainUsers.end());
                // The domain's archive first, on both modules of the pair as
                // the domain manager keeps it: a file the module itself names
                // at the same path replaces it.
                for (auto& [path, bytes] : domainArchiveFiles(*scenario.domain)) {
                    peer.files.push_back({path, std::move(bytes)});
                }
            }
            peer.files.insert(peer.files.end(), module.files.begin(), module.files.end());
            out.push_back(std::move(peer));
        }
    }
    return out;
}

void emptyModuleTmp(const std::string& root)
{
    const fs::path tmp = fs::path(root) / "tmp";
    std::error_code failed;
    if (!fs::is_directory(tmp, failed)) {
        return; // no module tree here
    }
    for (fs::directory_iterator entry(tmp, failed), end; !failed && entry != end;
         entry.increment(failed)) {
        std::error_code ignored; // one that cannot go stays; the next boot tries again
        fs::remove_all(entry->path(), ignored);
    }
    for (const auto& [name, mode] : kTree) {
        if (std::string_view(name).substr(0, 4) == "tmp/") {
            std::error_code ignored;
            fs::create_directories(fs::path(root) / name, ignored);
            fs::permissions(fs::path(root) / name, mode, ignored);
        }
    }
}

int writePeerFiles(const std::string& directory, const PeerSpec& peer, const std::string& hostKey,
                   std::string& error)
{
    const fs::path base(directory);
    const fs::path root = base / "root";
    std::error_code failed;
    fs::create_directories(root, failed);
    fs::create_directories(base / "etc", failed);
    // sshd checks that every part of the chroot path is root's and closed.
    fs::permissions(base, fs::perms(0755), failed);
    fs::permissions(root, fs::perms(0755), failed);
    for (const auto& [name, mode] : kTree) {
        fs::create_directories(root / name, failed);
        fs::permissions(root / name, mode, failed);
    }
    for (const std::string& name : peer.directories) {
        fs::create_directories(root / name, failed);
    }
    for (const char* link : {"bin", "lib", "lib64", "sbin"}) {
        fs::create_symlink(std::string("usr/") + link, root / link, failed);
    }
    if (failed) {
        error = root.string() + ": " + failed.message();
        return 1;
    }
    // Every account is root inside the peer's own tree and namespace, so
    // the module paths are writable as on the real module.
    std::string accounts;
    std::string shadow;
    for (const PeerAccount& account : peer.accounts) {
        std::string hash;
        if (!hashPassword(account.password, hash, error)) {
            return 1;
        }
        accounts += account.name + ":x:0:0:" + account.name + ":/:/sim/modshell\n";
        shadow += account.name + ":" + hash + ":19000:0:99999:7:::\n";
    }
    // Without such groups on the host, sshd keeps its own choice.
    const std::string& moduli = smallModuli();
    const std::string moduliPath = moduli.empty() ? std::string() : (base / "moduli").string();
    std::string hostPasswd = hostLinesWithout("/etc/passwd", peer.accounts);
    std::string hostShadow = hostLinesWithout("/etc/shadow", peer.accounts);
    const bool written =
        writeText(base / "etc/passwd", accounts + hostPasswd, fs::perms(0644), error) &&
        writeText(base / "etc/shadow", shadow + hostShadow, fs::perms(0600), error) &&
        writeText(base / "etc/nsswitch.conf", kModuleNsswitch, fs::perms(0644), error) &&
        writeText(root / "etc/passwd", accounts + "root:x:0:0:root:/:/bin/sh\n", fs::perms(0644),
                  error) &&
        writeText(root / "etc/group", "root:x:0:\n", fs::perms(0644), error) &&
        writeText(root / "dev/null", "", fs::perms(0666), error) &&
        (moduli.empty() || writeText(moduliPath, moduli, fs::perms(0644), error)) &&
        writeText(base / "sshd_config", sshdConfig(peer.address, hostKey, moduliPath),
                  fs::perms(0644), error) &&
        seedFiles(root, peer.files, error);
    return written ? 0 : 1;
}

namespace {

// The account of the module's own FTP service as its credentials file names
// it: the values of the first two "key=value" lines (the keys are not
// looked at). Empty when the file is missing or names no usable account.
PeerAccount ftpAccountOf(const fs::path& root)
{
    std::ifstream file(root / "var/zvm/cred/ckpt");
    std::string user;
    std::string password;
    std::string line;
    for (std::string* value : {&user, &password}) {
        if (!std::getline(file, line) || line.find('=') == std::string::npos) {
            return {};
        }
        *value = line.substr(line.find('=') + 1);
    }
    const bool plainName =
        !user.empty() && user != "root" && user.size() <= 32 &&
        std::all_of(user.begin(), user.end(), [](unsigned char c) {
            return std::isalnum(c) != 0 || c == '_' || c == '-' || c == '.';
        });
    if (!plainName || password.empty()) {
        return {};
    }
    return {user, password};
}

} // namespace

int writeFtpFiles(const std::string& directory, const std::string& address, std::string& error)
{
    const fs::path base(directory);
    std::error_code failed;
    fs::create_directories(base / "ftp-etc/pam.d", failed);
    fs::create_directories(base / "ftp-empty", failed);
    if (failed) {
        error = directory + ": " + failed.message();
        return 1;
    }
    const PeerAccount account = ftpAccountOf(base / "root");
    std::string passwd;
    std::string shadow;
    if (!account.name.empty()) {
        std::string hash;
        if (!hashPassword(account.password, hash, error)) {
            return 1;
        }
        // Not root: the service serves the archive read-only, and vsftpd
        // refuses a chroot its user may write to.
        passwd = account.name + ":x:4243:4243:module FTP account:/:/bin/sh\n";
        shadow = account.name + ":" + hash + ":19000:0:99999:7:::\n";
    }
    const std::vector<PeerAccount> own{account};
    const std::string config =
        "listen=NO\n"
        "anonymous_enable=NO\n"
        "local_enable=YES\n"
        "write_enable=NO\n"
        "local_root=" + std::string(kFarmRun) + "/" + address + "/images/archives\n"
        "chroot_local_user=YES\n"
        "check_shell=NO\n"
        "pam_service_name=tavuftp\n"
        "delay_failed_login=0\n"
        "pasv_enable=YES\n"
        "secure_chroot_dir=" + (base / "ftp-empty").string() + "\n"
        "seccomp_sandbox=NO\n"
        "xferlog_enable=YES\n"
        "xferlog_std_format=NO\n"
        "log_ftp_protocol=YES\n";
    const bool written =
        writeText(base / "ftp-etc/passwd", passwd + hostLinesWithout("/etc/passwd", own),
                  fs::perms(0644), error) &&
        writeText(base / "ftp-etc/shadow", shadow + hostLinesWithout("/etc/shadow", own),
                  fs::perms(0600), error) &&
        writeText(base / "ftp-etc/pam.d/tavuftp",
                  "auth required pam_unix.so nodelay\naccount required pam_unix.so\n"
                  "session required pam_permit.so\n",
                  fs::perms(0644), error) &&
        writeText(base / "vsftpd.conf", config, fs::perms(0644), error);
    return written ? 0 : 1;
}

int enterFarmNamespace(std::string& error)
{
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tavu-farm", "/run", "tmpfs", MS_NOSUID | MS_NODEV, "mode=0755") != 0 ||
        ::mkdir("/run/sshd", 0755) != 0 || ::mkdir(kFarmRun, 0755) != 0) {
        error = std::string("cannot make the farm's mount namespace: ") + std::strerror(errno);
        return 1;
    }
    return 0;
}

} // namespace tavu::sim
