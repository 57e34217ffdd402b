/*
 * Composes one console line from a filled HigherArchivesLeft, in a fixed order: what became of the
 * archive files, what is held aside, what the next reset boots, and the active archive for that
 * boot. The two helpers return phrases without a closing period, which higherArchivesText builds
 * into its sentences. Nothing here asks a module or keeps state, so the line is only as accurate
 * as the fields the caller set.
 */
#include "HigherArchives.h"

#include "Enclosure/ZvmConfigArchive.h"

namespace {

std::string nextBoot(const HigherArchivesLeft& left)
{
    // A staged image outranks the running firmware: with stagedVersion 1.2 and running 2.0 the
    // phrase is "the 1.2 image staged on it".
    if (!left.stagedVersion.empty()) {
        return "the " + left.stagedVersion + " image staged on it";
    }
    if (left.running.empty()) {
        return "the firmware it runs, whose version could not be read";
    }
    return left.running + ", the firmware it runs";
}

// How the module came back from its restart, for the lines that put its
// archives back.
std::string cameBack(const HigherArchivesLeft& left, const std::string& module)
{
    if (left.running.empty()) {
        return "The firmware of " + module +
               " could not be read after its restart into the restored configuration";
    }
    return "The module " + module + " came back on " + left.running +
           ", the firmware it ran, from its restart into the restored configuration";
}

} // namespace

std::string higherArchivesText(const HigherArchivesLeft& left)
{
    const std::string module = left.moduleId + " (" + left.address + ")";
    // Stands in for an empty list so that "it keeps" still reads as a sentence; asideNotRestarted
    // and notListed do not print it.
    const std::string files =
        left.files.empty() ? std::string("no configuration archive") : left.files;
    std::string text;
    // There is no default, so a new Seen value needs its own case or the line starts without its
    // first sentence. Each case ends with a period because the later parts open with a space.
    switch (left.seen) {
    case HigherArchivesLeft::Seen::kept:
        text = "The configuration archives of " + module +
               " could not be set aside before its restart into the restored configuration: "
               "it keeps " +
               files + ".";
        break;
    case HigherArchivesLeft::Seen::unconfirmed:
        // A lost answer says nothing of what the module did: the file may
        // still be under its name.
        text = "Setting aside the configuration archives of " + module +
               " before its restart into the restored configuration could not be confirmed: "
               "it may still keep " +
               files + ".";
        break;
    case HigherArchivesLeft::Seen::asideNotRestarted:
        text = "The configuration archives of " + module +
               " were set aside for its restart into the restored configuration, but the run "
               "did not see that restart end: none was removed.";
        break;
    case HigherArchivesLeft::Seen::notListed:
        text = "The configuration archives of " + module +
               " could not be listed before its restart into the restored configuration, and "
               "none was removed.";
        break;
    case HigherArchivesLeft::Seen::putBack:
        text = cameBack(left, module) + ": its configuration archives are back under their " +
               "names, none removed (it keeps " + files + ").";
        break;
    case HigherArchivesLeft::Seen::notPutBack:
        text = cameBack(left, module) +
               ": its configuration archives could not all be put back under their names (it "
               "keeps " +
               files + ").";
        break;
    }
    if (!left.aside.empty()) {
        text += " It holds aside " + left.aside + ".";
    }
    // Returning here leaves out stagedVersion and activeFrom even when they are set, since both
    // describe a boot that is unknown.
    if (left.nextBootUnread) {
        return text + " What its next reset boots could not be read from it.";
    }
    // Left without a period, because the active archive clause may still follow.
    text += " Its next reset boots " + nextBoot(left);
    if (left.activeFrom.empty()) {
        return text + ".";
    }
    if (left.activeMade) {
        return text + ", on a copy of " + left.activeFrom + ", now its active archive " +
               zvmConfigArchivePath + ".";
    }
    return text + ", with no active archive: a copy of " + left.activeFrom +
           " could not be made its " + zvmConfigArchivePath + "; make one before that reset.";
}
