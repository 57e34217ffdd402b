/*
 * Exercises the lock files that keep two processes from working against one address at once. There
 * are two kinds: the update lock, of which a process holds one at a time, and the Bayward lock, of
 * which it may hold several. Tests that take locks do so in a scratch directory and count its
 * entries to see which lock files exist. A second process takes a lock through holding() and lets
 * go on finish() or kill(), and the test then asks again from its own process. Locks taken here
 * belong to the whole test process, so ReleaseAtEnd has to drop them before the next test runs.
 */
#include "Platform/UpdateMutex.h"

#include "Platform/Result.h"
#include "ScratchDirectory.h"
#include "../OtherProcessLock.h"

#include <cerrno>
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace tavu::platform {
namespace {

using test::ScratchDirectory;

// Counts what the directory holds besides "." and "..". A directory that cannot be opened gives
// -1, so it never passes for an empty one where a test expects 0.
int entryCount(const std::string& directory)
{
    DIR* listing = ::opendir(directory.c_str());
    if (listing == nullptr) {
        return -1;
    }
    int count = 0;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        // The comparisons and && bind tighter than ?:, so "." and ".." add 0 and another entry
        // adds 1.
        count += name != "." && name != ".." ? 1 : 0;
    }
    ::closedir(listing);
    return count;
}

// Releases whatever a test took, so the next test in this process starts clean.
struct ReleaseAtEnd {
    // Tests declare this after their ScratchDirectory, so it is destroyed first and the lock files
    // are released while their directory still exists. It also runs when a failed ASSERT leaves
    // the test early.
    ~ReleaseAtEnd()
    {
        releaseUpdateMutex();
        releaseBaywardLocks();
    }
};

// Lets one body of checks run against both locks; acquire() turns the value into the matching
// call.
enum class LockKind { Update, Bayward };

// Both functions take the same arguments and answer with the same result codes, so the caller can
// compare with kOk or kBusy without knowing the kind. The system error number comes back through
// error.
int acquire(LockKind kind, const std::string& address, const std::string& directory, int& error)
{
    return kind == LockKind::Update ? acquireUpdateMutex(address, directory, error)
                                    : acquireBaywardLock(address, directory, error);
}

// Another process that takes the lock and holds it until told to go.
::tavu::test::OtherProcessLock holding(const std::string& address,
                                       const std::string& directory,
                                       LockKind kind = LockKind::Update)
{
    // The address and directory are captured by reference and may be temporaries made from
    // literals in the caller's expression, so the lambda must not be run after that expression
    // ends. Tests check childResult() for kOk before they rely on the lock being held.
    return ::tavu::test::OtherProcessLock([&address, &directory, kind] {
        int error = 0;
        return acquire(kind, address, directory, error);
    });
}

TEST(UpdateMutexTest, FileNamesAreSafeAndDistinct)
{
    struct Case {
        std::string address;
        std::string name;
    };
    // Letters, digits, dots, dashes and underscores stay; the other bytes here become % and two
    // upper-case hex digits, so ':' (0x3A) turns "::1" into "%3A%3A1". Escaping '/' keeps the name
    // inside the lock directory, and escaping '%' itself as %25 keeps a zone suffix from looking
    // like an escape.
    const Case cases[] = {
        {"127.0.0.1", "tavu-update-127.0.0.1"},
        {"bw-1.example_site", "tavu-update-bw-1.example_site"},
        {"::1", "tavu-update-%3A%3A1"},
        {"fe80::1%lo", "tavu-update-fe80%3A%3A1%25lo"},
        {"../../etc/passwd", "tavu-update-..%2F..%2Fetc%2Fpasswd"},
        {"a b\n", "tavu-update-a%20b%0A"},
        {"\xff", "tavu-update-%FF"},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.address);
        EXPECT_EQ(updateLockFileName(entry.address), entry.name);
    }

    // 300 characters exceed the 255 bytes Linux file systems commonly allow for a name, so the
    // name has to be shortened. The second address differs from the first just in its 301st
    // character, so cutting the name off would give both the same lock.
    const std::string longA(300, 'a');
    const std::string longB = longA + "b";
    const std::string nameA = updateLockFileName(longA);
    EXPECT_LE(nameA.size(), 255u);
    EXPECT_NE(nameA, updateLockFileName(longB));
    EXPECT_EQ(nameA.find('/'), std::string::npos);
}

// One address, however it is written, is one lock; two addresses are two.
TEST(UpdateMutexTest, EverySpellingOfAnAddressIsOneLock)
{
    const std::vector<std::vector<std::string>> same = {
        {"127.0.10.2", "::ffff:127.0.10.2", "::FFFF:127.0.10.2", "0:0:0:0:0:ffff:7f00:a02",
         "::ffff:7f00:0a02"},
        {"::1", "0:0:0:0:0:0:0:1", "0::1", "0000:0000::0001"},
        {"fe80::10:2", "FE80:0:0:0:0:0:10:2", "fe80:0000::0010:0002"},
        {"fe80::1%lo", "FE80::0001%lo"},
        {"bw.example", "BW.Example", "bw.example."},
    };
    for (const std::vector<std::string>& spellings : same) {
        SCOPED_TRACE(spellings.front());
        for (const std::string& spelling : spellings) {
            SCOPED_TRACE(spelling);
            // The key and both file names are compared, because equal keys would not help if a
            // file name were built from the spelling as given.
            EXPECT_EQ(lockAddressKey(spelling), lockAddressKey(spellings.front()));
            EXPECT_EQ(updateLockFileName(spelling), updateLockFileName(spellings.front()));
            EXPECT_EQ(baywardLockFileName(spelling), baywardLockFileName(spellings.front()));
        }
    }
    // Comparing spellings with each other does not show which form wins. These two pin it: a
    // mapped address becomes dotted IPv4, and a long IPv6 address its compressed form.
    EXPECT_EQ(lockAddressKey("::ffff:127.0.10.2"), "127.0.10.2");
    EXPECT_EQ(lockAddressKey("0:0:0:0:0:0:0:1"), "::1");
    // A link-local address means something only together with its zone, so the same fe80::1 on lo,
    // on eth0 and without a zone must be three locks.
    const std::vector<std::pair<std::string, std::string>> distinct = {
        {"127.0.10.2", "127.0.10.3"},
        // An IPv4-compatible IPv6 address is no IPv4 address.
        {"127.0.10.2", "::127.0.10.2"},
        {"fe80::1%lo", "fe80::1%eth0"},
        {"fe80::1%lo", "fe80::1"},
        // A shorthand that only the resolver reads is left as written: the
        // library resolves what it locks.
        {"127.0.0.1", "127.1"},
        {"bw.example", "bw.example.net"},
    };
    for (const auto& [one, other] : distinct) {
        SCOPED_TRACE(one + " and " + other);
        EXPECT_NE(updateLockFileName(one), updateLockFileName(other));
    }

    // Held by another process in one spelling, refused in every other.
    ScratchDirectory scratch;
    ReleaseAtEnd cleanup;
    for (const LockKind kind : {LockKind::Update, LockKind::Bayward}) {
        SCOPED_TRACE(kind == LockKind::Update ? "update lock" : "Bayward lock");
        // Each kind gets a holder of its own. The previous holder released its lock and removed
        // the file, so the directory is empty again at the start of each pass.
        auto holder = holding("127.0.10.2", scratch.path(), kind);
        ASSERT_EQ(holder.childResult(), kOk);
        for (const char* spelling : {"::ffff:127.0.10.2", "0:0:0:0:0:FFFF:7F00:A02"}) {
            SCOPED_TRACE(spelling);
            int error = 0;
            EXPECT_EQ(acquire(kind, spelling, scratch.path(), error), kBusy);
            if (kind == LockKind::Update) {
                // Starts false, so a true answer must have been written by the call. The tests
                // that expect false start from true where the value was not set before.
                bool held = false;
                EXPECT_EQ(mutexExists(spelling, scratch.path(), held, error), kOk);
                EXPECT_TRUE(held);
            }
        }
        // 'r' makes the other process release the lock before it ends, and the release takes the
        // file away with it.
        holder.finish('r');
        EXPECT_EQ(entryCount(scratch.path()), 0);
    }
    // This process's own lock in one spelling is its own in another, and
    // released in either.
    int error = 0;
    ASSERT_EQ(acquireBaywardLock("::ffff:127.0.10.2", scratch.path(), error), kOk);
    // Taking the lock again under the other spelling adds no second file, and the single release
    // below is enough to free it: acquisitions of one address are not counted.
    EXPECT_EQ(acquireBaywardLock("127.0.10.2", scratch.path(), error), kOk);
    EXPECT_EQ(entryCount(scratch.path()), 1);
    releaseBaywardLock("127.0.10.2");
    EXPECT_EQ(entryCount(scratch.path()), 0);
    ASSERT_EQ(acquireUpdateMutex("::1", scratch.path(), error), kOk);
    // The update lock is stricter than the Bayward lock: a second acquire by the process that
    // holds it is busy, even for the same address.
    EXPECT_EQ(acquireUpdateMutex("0::1", scratch.path(), error), kBusy) << "one update per run";
}

TEST(UpdateMutexTest, SecondProcessIsRefusedUntilTheHolderEnds)
{
    ScratchDirectory scratch;
    ReleaseAtEnd cleanup;
    auto holder = holding("127.0.0.1", scratch.path());
    ASSERT_EQ(holder.childResult(), kOk);

    int error = 0;
    bool held = false;
    EXPECT_EQ(mutexExists("127.0.0.1", scratch.path(), held, error), kOk);
    EXPECT_TRUE(held);
    EXPECT_EQ(acquireUpdateMutex("127.0.0.1", scratch.path(), error), kBusy);
    // Being refused is an answer, not a system failure, so no error number comes with kBusy.
    EXPECT_EQ(error, 0);

    // No name is resolved here (the library locks the address it resolved a
    // name to): a name is a lock of its own.
    EXPECT_EQ(mutexExists("localhost", scratch.path(), held, error), kOk);
    EXPECT_FALSE(held);
    EXPECT_EQ(acquireUpdateMutex("localhost", scratch.path(), error), kOk);
    releaseUpdateMutex();

    holder.finish('x'); // ends without releasing: the kernel lets go
    // A process that ends without releasing does not remove its file, so the answer has to depend
    // on the kernel's lock and not on whether a file is there.
    EXPECT_EQ(mutexExists("127.0.0.1", scratch.path(), held, error), kOk);
    EXPECT_FALSE(held);
    EXPECT_EQ(acquireUpdateMutex("127.0.0.1", scratch.path(), error), kOk);
}

TEST(UpdateMutexTest, KilledHolderLeavesTheLockFree)
{
    ScratchDirectory scratch;
    ReleaseAtEnd cleanup;
    auto holder = holding("bw.example", scratch.path());
    ASSERT_EQ(holder.childResult(), kOk);
    int error = 0;
    // Shows that the lock was really held, so the success after the kill comes from the holder's
    // death.
    EXPECT_EQ(acquireUpdateMutex("bw.example", scratch.path(), error), kBusy);
    // The acquire that follows relies on the process being gone when this returns; one still dying
    // would keep the lock and give kBusy.
    holder.kill();
    EXPECT_EQ(acquireUpdateMutex("bw.example", scratch.path(), error), kOk);
}

TEST(UpdateMutexTest, ReleasedLockIsFreeAndItsFileGone)
{
    ScratchDirectory scratch;
    ReleaseAtEnd cleanup;
    auto holder = holding("127.0.0.2", scratch.path());
    ASSERT_EQ(holder.childResult(), kOk);
    // One file while the lock is held and none after the release: the releasing process removes
    // it, so locks do not pile up files in the directory.
    EXPECT_EQ(entryCount(scratch.path()), 1);
    holder.finish('r');
    EXPECT_EQ(entryCount(scratch.path()), 0);
    int error = 0;
    bool held = true;
    EXPECT_EQ(mutexExists("127.0.0.2", scratch.path(), held, error), kOk);
    EXPECT_FALSE(held);
}

TEST(UpdateMutexTest, TestingForALockCreatesNothing)
{
    // Nothing is acquired here, so no ReleaseAtEnd is needed. An answer that created the lock file
    // would show up in the entry count.
    ScratchDirectory scratch;
    int error = 0;
    bool held = true;
    EXPECT_EQ(mutexExists("127.0.0.3", scratch.path(), held, error), kOk);
    EXPECT_FALSE(held);
    EXPECT_EQ(entryCount(scratch.path()), 0);
}

TEST(UpdateMutexTest, OneProcessHoldsOneLockAndSeesItAsTaken)
{
    ScratchDirectory scratch;
    ReleaseAtEnd cleanup;
    int error = 0;
    ASSERT_EQ(acquireUpdateMutex("127.0.0.4", scratch.path(), error), kOk);
    // The two refusals differ: the address already held is kBusy, while another address is
    // kInvalidArgument, because a process has room for one update lock.
    EXPECT_EQ(acquireUpdateMutex("127.0.0.4", scratch.path(), error), kBusy);
    EXPECT_EQ(acquireUpdateMutex("127.0.0.5", scratch.path(), error), kInvalidArgument);
    bool held = false;
    EXPECT_EQ(mutexExists("127.0.0.4", scratch.path(), held, error), kOk);
    EXPECT_TRUE(held) << "an update of this process runs against that address";
    // Asking did not disturb the holder: still held after the test.
    EXPECT_EQ(mutexExists("127.0.0.4", scratch.path(), held, error), kOk);
    // Asking twice matters because opening and closing a lock file can have side effects: with
    // POSIX record locks, closing any descriptor of the file drops the process's own lock on it.
    EXPECT_TRUE(held);

    // Seen from another process as well.
    const test::ChildResult child = test::runInChild([&scratch] {
        int childError = 0;
        bool childHeld = false;
        const int result = mutexExists("127.0.0.4", scratch.path(), childHeld, childError);
        ::_exit(result == kOk && childHeld ? 0 : 1);
    });
    EXPECT_TRUE(WIFEXITED(child.status) && WEXITSTATUS(child.status) == 0);

    // The release also clears the address this process is bound to, so the one refused above as a
    // second address is now accepted.
    releaseUpdateMutex();
    EXPECT_EQ(acquireUpdateMutex("127.0.0.5", scratch.path(), error), kOk);
}

TEST(UpdateMutexTest, RefusesEmptyAddressAndPlantedLinks)
{
    ScratchDirectory scratch;
    ReleaseAtEnd cleanup;
    int error = 0;
    bool held = false;
    EXPECT_EQ(acquireUpdateMutex("", scratch.path(), error), kInvalidArgument);
    EXPECT_EQ(mutexExists("", scratch.path(), held, error), kInvalidArgument);

    // The link carries the exact lock file name and points to a file that does not exist. An open
    // that followed it could create the target, so lstat() has to fail on the target afterwards.
    // ELOOP is what open() reports for a symbolic link under O_NOFOLLOW.
    const std::string target = scratch.at("target");
    const std::string planted = scratch.at(updateLockFileName("127.0.0.6"));
    ASSERT_EQ(::symlink(target.c_str(), planted.c_str()), 0);
    EXPECT_EQ(acquireUpdateMutex("127.0.0.6", scratch.path(), error), kSystemError);
    EXPECT_EQ(error, ELOOP);
    struct stat status {};
    EXPECT_NE(::lstat(target.c_str(), &status), 0) << "the link was followed";
    // The question must fail in the same way as the acquire; answering "not held" would hide that
    // the lock cannot be taken.
    EXPECT_EQ(mutexExists("127.0.0.6", scratch.path(), held, error), kSystemError);
    EXPECT_EQ(error, ELOOP);
}

TEST(UpdateMutexTest, MissingLockDirectoryIsASystemError)
{
    ScratchDirectory scratch;
    int error = 0;
    // The directory is not created on demand: a path that was never made gives ENOENT to the
    // caller.
    EXPECT_EQ(acquireUpdateMutex("127.0.0.7", scratch.at("missing"), error), kSystemError);
    EXPECT_EQ(error, ENOENT);
}

// The Bayward lock that a run holds while its temporary user exists: another
// process is kept out until it is released (its file gone) or the holder
// ends; one process holds the locks of several Baywards, and the update
// lock of its own Bayward beside it.
TEST(UpdateMutexTest, BaywardLockKeepsOtherProcessesOutUntilReleased)
{
    EXPECT_EQ(baywardLockFileName("127.0.0.8"), "tavu-bayward-127.0.0.8");
    EXPECT_EQ(baywardLockFileName("::1"), "tavu-bayward-%3A%3A1");

    ScratchDirectory scratch;
    ReleaseAtEnd cleanup;
    struct Case {
        const char* name;
        char ending; // how the other process lets go: 'r' released, 'x' ended
        // Entries in the directory right after the holder has gone: none when it released, one
        // when it simply ended and nobody removed its file.
        int filesLeft;
    };
    const Case cases[] = {
        {"released by its holder", 'r', 0},
        {"holder ended without releasing", 'x', 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto holder = holding("127.0.0.8", scratch.path(), LockKind::Bayward);
        ASSERT_EQ(holder.childResult(), kOk);
        int error = 0;
        EXPECT_EQ(acquireBaywardLock("127.0.0.8", scratch.path(), error), kBusy);
        EXPECT_EQ(error, 0);
        EXPECT_EQ(entryCount(scratch.path()), 1);
        holder.finish(c.ending);
        EXPECT_EQ(entryCount(scratch.path()), c.filesLeft);
        // In the second case this takes over the file that was left behind. The release then
        // removes it, so both cases finish with an empty directory and the next one can count from
        // 0.
        ASSERT_EQ(acquireBaywardLock("127.0.0.8", scratch.path(), error), kOk);
        releaseBaywardLock("127.0.0.8");
        EXPECT_EQ(entryCount(scratch.path()), 0) << "the released lock's file stays";
    }

    int error = 0;
    ASSERT_EQ(acquireBaywardLock("127.0.0.8", scratch.path(), error), kOk);
    EXPECT_EQ(acquireBaywardLock("127.0.0.8", scratch.path(), error), kOk) << "already ours";
    ASSERT_EQ(acquireBaywardLock("127.0.0.9", scratch.path(), error), kOk);
    EXPECT_EQ(acquireUpdateMutex("127.0.0.8", scratch.path(), error), kOk);
    EXPECT_EQ(acquireBaywardLock("", scratch.path(), error), kInvalidArgument);
    // The child starts with a copy of this process's memory, including any note of the locks held.
    // It must still get kBusy and not the "already ours" answer that the parent gets.
    const test::ChildResult child = test::runInChild([&scratch] {
        int childError = 0;
        const bool refused = acquireBaywardLock("127.0.0.8", scratch.path(), childError) == kBusy &&
                             acquireBaywardLock("127.0.0.9", scratch.path(), childError) == kBusy;
        ::_exit(refused ? 0 : 1);
    });
    EXPECT_TRUE(WIFEXITED(child.status) && WEXITSTATUS(child.status) == 0)
        << "each Bayward this process holds is refused to another";
    releaseUpdateMutex();
    releaseBaywardLocks();
    EXPECT_EQ(entryCount(scratch.path()), 0);
}

// The Bayward's other addresses go with the lock of the address a run was
// given: another process is refused each of them, in any spelling, until the
// holder releases that one lock.
TEST(UpdateMutexTest, AliasesOfABaywardGoWithItsLock)
{
    ScratchDirectory scratch;
    ReleaseAtEnd cleanup;
    int error = 0;
    // Starts as a text that is no address, so the empty string expected later must have been
    // written by a call.
    std::string busy = "?";
    EXPECT_EQ(addBaywardLockAliases("127.0.0.8", {"::1"}, scratch.path(), busy, error),
              kInvalidArgument)
        << "no lock of the address held";
    // The refused call took nothing on the way: no file for ::1 either.
    EXPECT_EQ(entryCount(scratch.path()), 0);

    ASSERT_EQ(acquireBaywardLock("127.0.0.8", scratch.path(), error), kOk);
    // Its own address in another spelling and an alias written twice are
    // taken once.
    EXPECT_EQ(addBaywardLockAliases("127.0.0.8", {"::1", "::ffff:127.0.0.8", "0:0::1", ""},
                                    scratch.path(), busy, error),
              kOk);
    EXPECT_EQ(busy, "");
    EXPECT_EQ(entryCount(scratch.path()), 2);
    EXPECT_EQ(acquireBaywardLock("0::1", scratch.path(), error), kOk) << "ours already";
    // Tries the addresses from a child process and tells whether each was answered with kBusy.
    // After the first one that is not, && skips the remaining calls.
    const auto refusedToOthers = [&scratch](const std::vector<std::string>& addresses) {
        const test::ChildResult child = test::runInChild([&scratch, &addresses] {
            bool refused = true;
            for (const std::string& address : addresses) {
                int childError = 0;
                refused =
                    refused && acquireBaywardLock(address, scratch.path(), childError) == kBusy;
            }
            ::_exit(refused ? 0 : 1);
        });
        return WIFEXITED(child.status) && WEXITSTATUS(child.status) == 0;
    };
    EXPECT_TRUE(refusedToOthers({"127.0.0.8", "::1", "0:0:0:0:0:0:0:1", "::ffff:127.0.0.8"}));
    releaseBaywardLock("::1"); // an alias is no hold of its own
    EXPECT_EQ(entryCount(scratch.path()), 2);
    releaseBaywardLock("127.0.0.8");
    EXPECT_EQ(entryCount(scratch.path()), 0);

    // An alias that another run holds: refused and named; what was taken
    // before it goes with the hold.
    auto other = holding("127.0.0.9", scratch.path(), LockKind::Bayward);
    ASSERT_EQ(other.childResult(), kOk);
    ASSERT_EQ(acquireBaywardLock("127.0.0.8", scratch.path(), error), kOk);
    EXPECT_EQ(addBaywardLockAliases("127.0.0.8", {"::1", "::ffff:127.0.0.9"}, scratch.path(), busy,
                                    error),
              kBusy);
    // The caller gets the alias as it was written in the list, not its key 127.0.0.9.
    EXPECT_EQ(busy, "::ffff:127.0.0.9");
    EXPECT_EQ(entryCount(scratch.path()), 3);
    releaseBaywardLocks();
    EXPECT_EQ(entryCount(scratch.path()), 1) << "only the other run's lock stays";
}

TEST(UpdateMutexTest, DefaultDirectoryIsASharedStickyDirectory)
{
    const std::string directory = updateLockDirectory();
    struct stat status {};
    ASSERT_EQ(::stat(directory.c_str(), &status), 0);
    EXPECT_TRUE(directory == kUpdateLockDirectory || directory == "/tmp");
    // In a sticky directory a file can be removed or renamed by its owner, the directory's owner
    // or root, so other users who may write there cannot take a lock file away.
    EXPECT_NE(status.st_mode & S_ISVTX, 0u);
}

} // namespace
} // namespace tavu::platform
