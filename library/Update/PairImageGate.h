// The two modules of the domain pair take a new image together or not at
// all. A pair module whose image is applied while its partner's never
// arrived boots it alone at its next reset (the operator's, after the run
// names it unfinished): the pair then runs two firmware versions, on a
// configuration that no run of ours kept for that split, and the domain's
// checkpoint refuses every later run. So a pair module's update thread
// applies its image only once the partner's image has arrived too; when the
// partner's update ends (or is stopped) first, neither is applied, and a
// later run finds the pair as it was.
//
// A pair module that is not updated in the run has nothing to wait for, nor
// has its partner. Once both images have arrived, both go on: an apply that
// fails after that is the activation's to settle, as for any module.
#pragma once

#include <mutex>
#include <string>
#include <vector>

class PairImageGate {
public:
    // Before the run's threads start: the module (its ModuleId) is one of
    // the pair and is updated in this run.
    void expect(const std::string& moduleId);

    // The module's image has arrived. Waits (in pauses on the clock seam)
    // for the other expected module's image; true when both arrived, false
    // when the other's update ended without it or this thread was asked to
    // stop first. True at once for a module that is not expected, or when
    // no other module is.
    [[nodiscard]] bool arrived(const std::string& moduleId);

    // The module's update ends, or its thread was given up: unless both
    // images had arrived, the partner no longer waits and takes no image.
    void ended(const std::string& moduleId);

    // The modules `moduleId` waits for now: its image arrived, the gate is
    // not open and theirs have not; empty otherwise.
    [[nodiscard]] std::vector<std::string> awaitedBy(const std::string& moduleId);

private:
    enum class State { pending, arrived, ended };
    struct Member {
        std::string moduleId;
        State state = State::pending;
    };
    Member* find(const std::string& moduleId);
    // Both arrived at one moment: each goes on from then on.
    [[nodiscard]] bool allArrived() const;
    [[nodiscard]] bool anyEnded() const;

    std::mutex mutex_;
    // Guarded by mutex_.
    std::vector<Member> members_;
    bool open_ = false;
};
