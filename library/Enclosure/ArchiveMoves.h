// The moves of the domain configuration archive's files on a module that a
// store for a later rollback or a rollback restore makes, and the finishing
// of moves that a lost session or a module gone for a while cut off. The one
// owner of the archive's states on a module: the active archive, the one a
// restore set aside (removed only by the restore that made it, once the
// activation took the restored one up), the kept copies while a new one
// takes their place.
//
// The moves are renames, which never overwrite on the modules: a rename
// whose answer is lost took effect exactly when its source is gone and its
// destination there, which a new session can tell.
#pragma once

#include "EnclosureRecords.h"
#include "ModuleAccess/ModuleSftpSession.h"
#include "Platform/Clock.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

// Names of their own, which neither the stale restore nor the kept-copy
// lookup takes for an archive: the active archive while a kept copy is
// renamed in, a new kept copy before it is known whole, and (the prefix of
// a name that keeps the kept copy's version and serial) a kept copy of the
// same name while the new one takes its place.
inline constexpr const char* asideArchivePath = "/images/archives/rollback_aside.tgz";
inline constexpr const char* incomingKeptPath = "/images/archives/rollback_incoming.tgz";
inline constexpr const char* replacedKeptPrefix = "rollback_replaced_";
// What every one of those names starts with, as do the held archives of
// HeldArchives.h.
inline constexpr const char* setAsidePrefix = "rollback_";

// How long a module that went away in the middle of the moves gets to come
// back: this many new sessions, this many seconds apart.
inline constexpr int moduleComebackAttempts = 10;
inline constexpr int moduleComebackPauseSeconds = 10;

// Where the kept copy `keptName` ("zvmConfig-" version "-" serial ".tgz")
// waits while a new one of its name takes its place: its version and serial
// stay in the name, so that it can only ever go back under its own.
[[nodiscard]] std::string replacedKeptPath(const std::string& keptName);

// One module's SFTP session through a sequence of moves: a step whose
// session was lost goes on through a new one. The sessions as the module
// account; the module's records must outlive the link.
class ModuleSftpLink {
public:
    // A deadline of the thread (TavuSsh::ThreadDeadline) is the link's
    // limit from the start.
    explicit ModuleSftpLink(const BayInfo_t& bay) : bay_(bay)
    {
        if (const auto limit = TavuSsh::ThreadDeadline::current();
            limit != tavu::platform::Clock::TimePoint::max()) {
            deadline_ = limit;
        }
    }

    // A session, one try. 0 or the session's code (logged).
    [[nodiscard]] int open();
    // A new session in place of the current one, tried again after a pause
    // while the module cannot be reached; the link's tries over its whole
    // life are moduleComebackAttempts, none begun past its limit (the last
    // pause may end one pause after it). 0 or the last session's code.
    [[nodiscard]] int reopen();
    // From now on no session of the link, nor any wait of it, runs past
    // `deadline` (nor past an earlier limit): for a caller whose moves have
    // a bound of their own.
    void limitTo(tavu::platform::Clock::TimePoint deadline)
    {
        deadline_ = deadline_ ? std::min(*deadline_, deadline) : deadline;
    }
    [[nodiscard]] bool isOpen() const { return session_.has_value(); }
    // The open session (fatal assertion without one).
    [[nodiscard]] TavuSftp& sftp();
    TavuSftp* operator->() { return &sftp(); }
    [[nodiscard]] const BayInfo_t& bay() const { return bay_; }

private:
    const BayInfo_t& bay_;
    std::optional<ModuleSftpSession> session_;
    int triesLeft_ = moduleComebackAttempts;
    std::optional<tavu::platform::Clock::TimePoint> deadline_;
};

// Renames `from` to `to` on the link's session. A rename that fails is
// looked at through a new session before it counts as failed: done when
// `from` is gone and `to` is there; tried once more when both are as they
// were. 0; 123 not renamed (also when `to` was there already); the session's
// code when the module did not come back (the move's outcome unknown).
[[nodiscard]] int renameLooked(ModuleSftpLink& link, const std::string& from,
                               const std::string& to);

// Finishes every replacement of a kept copy that was cut off on the module
// of `session`: a copy left under replacedKeptPrefix goes back under its own
// name unless a whole copy stands there, which it then gives way to. Only
// whole copies keep a kept name. 0; 1 a listing, check or move failed
// (logged; the copies left as they are).
[[nodiscard]] int finishKeptReplacements(TavuSftp& session);

// Puts back the archive that a rollback restore cut off left at
// asideArchivePath when the module has no active archive; an aside copy
// beside an active archive is left where it is. 0 when nothing was left or
// it is back; 123 the rename failed; the session's code.
[[nodiscard]] int putBackAsideArchive(ModuleSftpLink& link);

// The start of an update, before a module of the domain pair is read:
// archives a higher module held aside for a restart that no run saw end are
// settled as settleHeldArchives says, and an archive a rollback restore cut
// off left at asideArchivePath goes back where the module has no active
// archive. A module that cannot be reached or whose archive cannot go back
// is logged and left.
void settleLeftAside(const BayInfo_t& bay);

// What the module said about its next reset, for settleAsideBesideActive.
struct AsideReading {
    // The firmware it runs and the one its next reset boots; empty when it
    // could not say.
    std::string runs;
    std::string bootsNext;
    // An image other than the one it runs is in place for its next reset,
    // and its active archive is its copy kept for that image (what a
    // stopped rollback leaves for the reset that boots it).
    bool stagedKeptActive = false;
};

// The start of an update, once the module was read: an aside copy beside
// an active archive that holds the same bytes as the active archive or a
// kept copy of the module is removed, and so is one beside an active
// archive that holds the same bytes as the module's copy kept for the
// firmware it runs and boots next (it took up the configuration kept for
// it). Any other may be the only configuration from before a rollback that
// did not finish: both stay, and the operator is told on the console. True
// when it stays and the reading does not tell which of the two the domain
// must run (a rollback cannot go on); false otherwise, also when the module
// cannot be reached (logged). Main thread only (it gives a console notice).
[[nodiscard]] bool settleAsideBesideActive(const BayInfo_t& bay, const AsideReading& reading,
                                           const std::string& serial);

// A module that the start of an update looks at: present and powered on.
[[nodiscard]] bool takesPart(const BayInfo_t* bay);

// Whether the module's active archive holds the same bytes as a copy it
// keeps for `version` (a kept name of that version and `serial`); false
// also when it cannot be told.
[[nodiscard]] bool activeIsKeptCopy(const BayInfo_t& bay, const std::string& version,
                                    const std::string& serial);

// Makes `keptPath` the module's active archive: the active archive (when
// there is one, `hadActive`) moved to asideArchivePath and the kept copy
// renamed in; the aside copy stays until dropAsideArchive or
// swapOutKeptArchive. When the kept copy did not come in, the old archive
// is put back, through new sessions that are tried again while the module
// cannot be reached. An aside copy that an earlier restore left is put back
// first where the active archive is missing; beside an active archive both
// stay and nothing is moved. 0; the session's code; 123 the kept copy is
// not the active archive (the old one is back where the module allowed it).
[[nodiscard]] int swapInKeptArchive(const BayInfo_t& bay, const std::string& keptPath,
                                    bool& hadActive);

// Removes the archive that swapInKeptArchive left aside, once the
// activation took the restored one up; through a new session while the
// module cannot be reached (ModuleSftpLink). 0; 1 it stays (logged).
[[nodiscard]] int dropAsideArchive(const BayInfo_t& bay);

// Undoes swapInKeptArchive: the active archive back to `keptPath`, then,
// when `hadActive`, the aside archive back as the active one, each move
// looked at through a new session when its answer is lost (renameLooked).
// 0; 123 an archive is not back, and `told` says for the operator what
// stands where, or which move's outcome the module never confirmed (logged
// as an ERROR; empty on success).
// With `deadline`, the moves end by then, whatever the module does.
[[nodiscard]] int
swapOutKeptArchive(const BayInfo_t& bay, const std::string& keptPath, bool hadActive,
                   std::string& told,
                   std::optional<tavu::platform::Clock::TimePoint> deadline = std::nullopt);
