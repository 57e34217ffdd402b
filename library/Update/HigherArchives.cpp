#include "HigherArchives.h"

namespace {

std::string nextBoot(const HigherArchivesLeft& left)
{
    if (!left.stagedVersion.empty()) {
        return "the " + left.stagedVersion + " image staged on it";
    }
    if (left.running.empty()) {
        return "the firmware it runs, whose version could not be read";
    }
    return left.running + ", the firmware it runs";
}

} // namespace

std::string higherArchivesText(const HigherArchivesLeft& left)
{
    const std::string module = left.moduleId + " (" + left.address + ")";
    const std::string files =
        left.files.empty() ? std::string("no configuration archive") : left.files;
    std::string text;
    switch (left.seen) {
    case HigherArchivesLeft::Seen::kept:
        text = "The configuration archives of " + module +
               " could not be removed before its restart into the restored configuration: it "
               "keeps " +
               files + ".";
        break;
    case HigherArchivesLeft::Seen::unconfirmed:
        // A lost answer says nothing of what the module did: both files
        // may still be there.
        text = "The removal of the configuration archives of " + module +
               " before its restart into the restored configuration could not be confirmed: "
               "it may still keep " +
               files + ".";
        break;
    case HigherArchivesLeft::Seen::removedNotRestarted:
        text = "The configuration archives of " + module +
               " were removed for its restart into the restored configuration, but the run "
               "could not restart it: it keeps no configuration archive.";
        break;
    case HigherArchivesLeft::Seen::notListed:
        text = "The configuration archives of " + module +
               " could not be listed before its restart into the restored configuration, and "
               "none was removed.";
        break;
    }
    return text + " Its next reset boots " + nextBoot(left) + ".";
}
