/*
 * Exercises the interface through its base class, then the version record, the session check and
 * the clean-up on destruction. operationSlots supplies one list of calls that runs against a base
 * object and a derived one, which holds both to the same answer. The lifetime tests run in a
 * ScratchRun tree, where planted operator files show what destruction leaves alone.
 */
#include "ScratchRun.h"
#include "TavuContext.h"
#include "TavuErrors.h"
#include "TavuInit.h"
#include "TavuInterface.h"
#include "TavuLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// The number only labels a failure through SCOPED_TRACE; it does not select the call. A wrong
// number would therefore mislead the reader without failing a test.
struct Slot {
    int number;
    std::function<int(TavuInterfaceBase&)> call;
};

// Every slot that answers with a result code, called through the base so
// that a missing override in either class shows.
std::vector<Slot> operationSlots()
{
    // Sixteen entries, numbered 4 to 19. reserved1 is not among them because it answers 0, so both
    // tests check it separately. Output records are locals of each lambda, so every call starts
    // with fresh ones and their contents are discarded.
    return {
        {4, [](TavuInterfaceBase& i) { LoginCredentials c; return i.authenticateUser(c); }},
        {5, [](TavuInterfaceBase& i) { std::vector<ModuleInfo> m; return i.getModuleList(m); }},
        {6, [](TavuInterfaceBase& i) { return i.reserved6("text", 1); }},
        {7, [](TavuInterfaceBase& i) { return i.downloadPackage("http://127.0.0.1/p", "p"); }},
        {8, [](TavuInterfaceBase& i) {
             FirmwarePackageInfo info;
             bool valid = true;
             return i.getFirmwarePackageInfo("p", info, valid);
         }},
        {9, [](TavuInterfaceBase& i) { return i.reserved9(1, 2); }},
        {10, [](TavuInterfaceBase& i) { UpdateStatus s; return i.getUpdateStatus(s); }},
        {11, [](TavuInterfaceBase& i) { return i.reserved11(1); }},
        {12, [](TavuInterfaceBase& i) { return i.reserved12(1); }},
        {13, [](TavuInterfaceBase& i) {
             RemoteEndpointInfo info;
             return i.getRemoteEndpointInfo("127.0.0.1", info);
         }},
        {14, [](TavuInterfaceBase& i) { return i.reserved14(1); }},
        {15, [](TavuInterfaceBase& i) { std::string f = "f"; return i.collectShowAllFiles(1, f); }},
        {16, [](TavuInterfaceBase& i) { return i.resetComponent(2); }},
        {17, [](TavuInterfaceBase& i) { ZvemInfo z; return i.getZvemInfo(z); }},
        {18, [](TavuInterfaceBase& i) { HealthInfo h; return i.getHealthInfo(h); }},
        {19, [](TavuInterfaceBase& i) { return i.interconnectPowerControl("S:1", 2); }},
    };
}

TEST(Interface, BaseAnswersNotImplementedFromEverySlot)
{
    TavuInterfaceBase base;
    EXPECT_EQ(base.reserved1(), 0);
    for (const Slot& slot : operationSlots()) {
        // The check below is not fatal, so one run reports every slot that answers differently,
        // each under its number.
        SCOPED_TRACE(slot.number);
        EXPECT_EQ(slot.call(base), TAVU_NOT_IMPLEMENTED);
    }
}

// The operations of the later subsystems are not built yet: none of them
// may pretend to succeed.
TEST(Interface, UnbuiltOperationsAnswerNotImplemented)
{
    TavuInterface interface;
    // The base reference makes reserved1 take the same route as the calls in the list, which also
    // receive the object as its base.
    TavuInterfaceBase& slots = interface;
    EXPECT_EQ(slots.reserved1(), 0);
    for (const Slot& slot : operationSlots()) {
        SCOPED_TRACE(slot.number);
        EXPECT_EQ(slot.call(slots), TAVU_NOT_IMPLEMENTED);
    }
}

TEST(Interface, ReportsTheLibraryVersion)
{
    TavuInterface interface;
    LibraryVersion version;
    LibraryVersion& filled = interface.getLibraryVersion(version);
    // Comparing addresses shows that the returned reference is the caller's own record and not a
    // copy or an internal one.
    EXPECT_EQ(&filled, &version);
    EXPECT_EQ(version.text, "1.11.1");
    EXPECT_EQ(version.major, 1);
    EXPECT_EQ(version.minor, 11);
    EXPECT_EQ(version.patch, 1);
    EXPECT_EQ(version.build, 9);
}

TEST(Interface, SessionChecksInTheirOrder)
{
    struct Case {
        const char* name;
        const char* bwKey;
        bool bwInitialised;
        bool inZvDomain;
        const char* zvmKey;
        bool zvmInitialised;
        int expected;
    };
    // The second row also lacks the domain key and initialisation, so its 9 proves that the
    // Bayward check comes before the domain checks. The last row lacks the same domain state but
    // expects 0, because outside a domain that state does not count. A missing key gives 27 for
    // either session, while the two missing initialisations differ: 9 for Bayward, 10 for the
    // domain.
    const Case cases[] = {
        {"no target", "", true, true, "k", true, 27},
        {"Bayward not initialised", "k", false, true, "", false, 9},
        {"domain without key", "k", true, true, "", true, 27},
        {"domain not initialised", "k", true, true, "k", false, 10},
        {"domain ready", "k", true, true, "k", true, 0},
        {"no domain", "k", true, false, "", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new context for each row keeps one case's state out of the next.
        TavuContext context;
        context.bwSessionKey = c.bwKey;
        context.bwInitialised = c.bwInitialised;
        context.inZvDomain = c.inZvDomain;
        context.zvmSessionKey = c.zvmKey;
        context.zvmInitialised = c.zvmInitialised;
        EXPECT_EQ(checkSession(context), c.expected);
    }
}

using InterfaceLifetime = records_test::ScratchRun;

// This interface is never given a context. The directory listing is compared as a whole, so a file
// left behind fails the test just as a missing one does.
TEST_F(InterfaceLifetime, WithoutContextDestructionTouchesNothing)
{
    records_test::plantOperatorFiles(start());
    {
        // The inner block ends the interface's life here, so the checks below see the state after
        // its destructor.
        TavuInterface interface;
    }
    EXPECT_EQ(std::filesystem::current_path(), start());
    EXPECT_TRUE(records_test::operatorFilesIntact(start()));
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(start())) {
        left.push_back(entry.path().filename().string());
    }
    // directory_iterator gives no fixed order, while operatorFileNames returns its names sorted.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, records_test::operatorFileNames());
}

TEST_F(InterfaceLifetime, DestructionWithContextCleansUpOnce)
{
    records_test::plantOperatorFiles(start());
    std::string work;
    {
        TavuInterface interface;
        ASSERT_EQ(initializeLibrary(interface, ""), 0);
        // Copied while the library is up: destruction empties workDirectory, and the path is still
        // needed afterwards to check that the directory is gone.
        work = workDirectory;
        TavuContext* context = interface.context();
        ASSERT_NE(context, nullptr);
        // Written while the context exists, so that the destructor has a record to carry over to
        // the front-end log.
        TAVU_LOG("the one record of this run");
    }
    EXPECT_FALSE(std::filesystem::exists(work));
    EXPECT_TRUE(workDirectory.empty());
    EXPECT_TRUE(records_test::operatorFilesIntact(start()));
    // The library log joined the front-end log once.
    const std::vector<std::string> lines = records_test::readLines(frontEndLog());
    // The count must be exactly 1: 0 would mean the record was lost at clean-up, 2 that the log
    // was joined twice.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) {
                                return line.find("the one record of this run") != std::string::npos;
                            }),
              1);
}

} // namespace
