/*
 * Finds a pair module that changed firmware without a restart by the run and builds the operator's
 * account of the split pair. readPairAtExit has to fill the readings first, since everything after
 * it works on them. tellPairBootedOnItsOwn then picks the module that is ahead, stores the older
 * configuration where none is kept, and only afterwards asks the modules for their copies, so the
 * account reports what the store achieved.
 */
#include "Update/PairLoneNewImage.h"

#include "Enclosure/ZvmConfigRepair.h"
#include "Platform/Clock.h"
#include "TavuLog.h"
#include "Update/UpdateContext.h"

#include <algorithm>
#include <cstdint>

namespace {

// A module that hung comes back as from a restart; the pause lets a module
// that refused the first try answer the next, and the tries bound the wait
// for one that stays away.
constexpr int exitReadTries = 3;
// Three tries have two pauses between them, so a silent module adds 10 seconds of pauses to the
// time its reads take.
constexpr std::uint32_t exitReadPauseMs = 5000;

std::string idList(const std::vector<std::string>& ids)
{
    std::string text;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // One id stands alone, two give "a and b", three give "a, b and c"; an empty list gives an
        // empty text.
        text += (i == 0 ? "" : (i + 1 == ids.size() ? " and " : ", ")) + ids[i];
    }
    return text;
}

bool runsOlderFirmware(const PairModuleAtExit& module, const std::string& older)
{
    // A failed reading never counts as the older firmware, whatever its fields hold.
    return module.said == 0 && module.reading.runs == older;
}

// A pair that ran two versions before the run is no module booting
// anything by itself: each is compared with what it ran itself.
bool bootedOnItsOwn(const PairModuleAtExit& module)
{
    // An empty version on either side proves no change, so such a module is not taken for one that
    // booted by itself.
    return module.said == 0 && !module.restartedByRun && !module.reading.runs.empty() &&
           !module.ranBefore.empty() && module.reading.runs != versionOf(module.ranBefore);
}

// Whether the module keeps a copy for `older`: 1 yes, 0 no, -1 it could
// not be read.
int keepsCopyFor(const PairModuleAtExit& module, const std::string& older)
{
    bool keeps = false;
    if (keepsRollbackCopyFor(*module.bay, older, keeps) != 0) {
        return -1;
    }
    return keeps ? 1 : 0;
}

// The configuration the domain ran is kept from the module that still
// runs it, unless a copy for that firmware is kept already: on it and,
// where it answers, on the partner, as the store before the restarts
// keeps it.
void keepFromOlder(const UpdateMonitorContext& monitor, EnclosureInfo_t& primary,
                   const std::string& older, const PairModuleAtExit& ahead,
                   const std::vector<PairModuleAtExit>& modules)
{
    for (const PairModuleAtExit& module : modules) {
        // Both 1 and -1 skip the module: a store starts only where the copy is known to be
        // missing, not where the question failed.
        if (!runsOlderFirmware(module, older) || keepsCopyFor(module, older) != 0) {
            continue;
        }
        TAVU_LOG("Keeping the configuration of the domain for a rollback to %s from %s",
                 older.c_str(), module.moduleId.c_str());
        // A failure is only logged here, because the account asks for the copies again and so
        // tells the result.
        if (storeRollbackConfig(monitor, primary, module.index, ahead.index) != 0) {
            TAVU_LOG("Error in Storing zvmConfig for Rollback");
        }
        // One store is tried at most, even when it failed.
        return;
    }
}

bool byBay(const PairModuleAtExit* a, const PairModuleAtExit* b)
{
    return a->index < b->index;
}

// What the account says of the modules, the module that runs the new
// firmware first, then the others by bay.
struct AccountParts {
    std::vector<std::string> lines;
    // These point into the caller's modules, so the parts must not outlive that vector.
    std::vector<const PairModuleAtExit*> keep;
    // Modules whose copy could not be checked; they keep the account from claiming that no copy
    // exists.
    std::vector<std::string> unknownCopy;
    std::vector<std::string> reset;
};

void tellModule(const PairModuleAtExit& module, const PairModuleAtExit& ahead,
                const std::string& older, AccountParts& parts)
{
    const std::string& newer = ahead.reading.runs;
    if (module.said != 0) {
        parts.lines.push_back("What " + module.moduleId +
                              " runs and boots at its next reset could not be read (" +
                              module.reading.unread + ").");
        // A module that could not say its versions is not asked for its copy either, and counts as
        // unknown.
        parts.unknownCopy.push_back(module.moduleId);
        return;
    }
    const NextBootReading& reading = module.reading;
    // Compared by address, so ahead must refer to the element of the same vector and not to a copy
    // of it.
    if (&module == &ahead) {
        parts.lines.push_back(module.moduleId + " runs " + newer +
                              ", which it booted by itself from the image staged on it, "
                              "without a restart by the run.");
    } else if (reading.bootsNext == newer && reading.runs != newer) {
        // Only this case asks for a reset: a module on 1.0 with 2.0 next joins a partner on 2.0,
        // while one that boots 1.0 again would stay split from it.
        parts.lines.push_back(module.moduleId + " runs " + reading.runs + " and boots " + newer +
                              " at its next reset, which brings the pair in sync on " + newer +
                              ".");
        parts.reset.push_back(module.moduleId);
    } else {
        parts.lines.push_back(module.moduleId + " runs " + reading.runs + " and boots " +
                              reading.bootsNext + " at its next reset.");
    }
    const int keeps = keepsCopyFor(module, older);
    if (keeps == 1) {
        parts.keep.push_back(&module);
    } else if (keeps < 0) {
        parts.unknownCopy.push_back(module.moduleId);
    }
}

} // namespace

void readPairAtExit(std::vector<PairModuleAtExit>& modules)
{
    for (PairModuleAtExit& module : modules) {
        for (int tries = 0; tries < exitReadTries; ++tries) {
            if (tries > 0) {
                tavu::platform::sleepMs(exitReadPauseMs);
            }
            // Each try starts from an empty reading, so nothing of a failed try mixes with the
            // next answer.
            module.reading = NextBootReading{};
            module.said =
                readNextBootVersions(module.login.address, module.login.password, module.reading);
            if (module.said == 0) {
                break;
            }
        }
        if (module.said != 0) {
            TAVU_LOG("%s could not say what it runs and boots next in %d tries, %u ms apart",
                     module.moduleId.c_str(), exitReadTries,
                     static_cast<unsigned>(exitReadPauseMs));
        }
    }
}

bool tellPairBootedOnItsOwn(const UpdateMonitorContext& monitor, EnclosureInfo_t& primary,
                            const std::string& olderVersion,
                            const std::vector<PairModuleAtExit>& modules, std::string& told)
{
    const std::string older = versionOf(olderVersion);
    const PairModuleAtExit* ahead = nullptr;
    for (const PairModuleAtExit& module : modules) {
        if (bootedOnItsOwn(module)) {
            // The first match in the order of modules is the one ahead; a second module that also
            // changed is told like any other.
            ahead = &module;
            break;
        }
    }
    if (ahead == nullptr) {
        return false;
    }
    TAVU_LOG("%s runs %s without a restart by the run: the pair is split", ahead->moduleId.c_str(),
             ahead->reading.runs.c_str());
    // Has to come before tellModule, which would otherwise report a copy stored here as missing.
    keepFromOlder(monitor, primary, older, *ahead, modules);

    std::vector<const PairModuleAtExit*> order;
    for (const PairModuleAtExit& module : modules) {
        if (&module != ahead) {
            order.push_back(&module);
        }
    }
    std::stable_sort(order.begin(), order.end(), byBay);
    // Put in front after the sort, so the module ahead leads whatever its bay.
    order.insert(order.begin(), ahead);
    AccountParts parts;
    for (const PairModuleAtExit* module : order) {
        tellModule(*module, *ahead, older, parts);
    }
    if (!parts.keep.empty()) {
        // The copies are named by bay alone: with the module ahead at index 5 and its partner at
        // 2, the lines tell 5 first, but this sentence names 2 first.
        std::stable_sort(parts.keep.begin(), parts.keep.end(), byBay);
        std::vector<std::string> ids;
        for (const PairModuleAtExit* module : parts.keep) {
            ids.push_back(module->moduleId);
        }
        parts.lines.push_back("The configuration of the domain is kept for a rollback to " + older +
                              " on " + idList(ids) + ".");
    } else if (parts.unknownCopy.empty()) {
        // Reached only when no module keeps a copy and each one answered the question, so the loss
        // is certain.
        parts.lines.push_back("No copy of the configuration of the domain for " + older +
                              " could be kept on either module: the program has no way back to " +
                              older + " for the domain.");
    } else {
        // No copy was found, but at least one module could not be asked, so the text leaves the
        // matter open.
        parts.lines.push_back("Whether " + idList(parts.unknownCopy) +
                              (parts.unknownCopy.size() == 1 ? " keeps" : " keep") +
                              " a copy of the configuration of the domain for " + older +
                              " could not be read.");
    }
    if (!parts.reset.empty()) {
        parts.lines.push_back("Reset " + idList(parts.reset) + ", then run the update again.");
    }
    told.clear();
    for (const std::string& line : parts.lines) {
        // The break goes before each line but the first, so the text ends without one.
        told += (told.empty() ? "" : "\n") + line;
    }
    return true;
}
