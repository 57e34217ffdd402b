// Start-up and clean-up of the library, and the process-wide state they own.
//
// Between initializeLibrary and terminateLibrary the process's current
// directory is a private work directory, "tavu-" + process id, created for
// this run alone: the library log, "lockfile.txt", the extracted package and
// every other relative file name of the library land there, and clean-up
// removes it with everything in it.
#pragma once

#include "Platform/Thread.h"
#include "SecureBuffer.h"

#include <string>

class TavuInterface;
struct TavuContext;
struct EnclosureInfo_t;

// Absolute path of this run's work directory; empty outside a run.
extern std::string workDirectory;
// Absolute current directory at start-up, where clean-up returns to.
extern std::string initialDirectory;

// Held around every Bayward SOAP call.
extern tavu::platform::CriticalSection bwSoapLock;
// Taken before bwSoapLock for vendor-information-block reads and writes.
extern tavu::platform::CriticalSection vendorBlockLock;
// Around SSH library start-up, session start and every SFTP or SCP write.
extern tavu::platform::CriticalSection sshLock;

// Full name that marks a Bayward user as created by tavu.
inline constexpr const char* createdUserMarker = "CREATED BY KESTRUM";
// Default file name of the library log inside the work directory.
inline constexpr const char* libraryLogFileName = "tavu.log";

// The temporary directory: $TEMP, else $TMPDIR, else /tmp; absolute.
[[nodiscard]] std::string tavuTempDirectory();

// Creates the context, the work directory (made current) and the library
// log, and stores the context in `interface`. `logPath` names a file the
// library log is merged into at the end instead of the front-end log; empty
// for the default. Results: 0; 24 when neither the start directory nor the
// temporary directory takes a work directory (nothing is changed then).
[[nodiscard]] int initializeLibrary(TavuInterface& interface, const std::string& logPath);

// The start-up steps behind initializeLibrary. 0, or 24 as above.
[[nodiscard]] int tavuInit(TavuContext& context, const std::string& logFileName);

// Creates this run's work directory, mode 0700, refusing one that exists
// already; tries the start directory, then the temporary directory. Sets
// workDirectory. 0, or 1 when none of them took it.
[[nodiscard]] int tavuMakeWorkDirectory();

// Points the library log at `logFileName` in the work directory. 0, or 1 when
// the work directory does not exist (records are then dropped).
[[nodiscard]] int tavuSetLogPath(const std::string& logFileName);

// Whether the process may use port 21 (logged when not).
[[nodiscard]] bool tavuCheckAdmin();

// Called for each console interrupt once the library has started: the
// interrupt is logged and otherwise ignored, so an update is never cut off.
void tavuSignalHandler(int signalNumber);

// Crash handling for the calling worker thread (threads started through the
// platform's WorkerThread have it already). 0, or 1 after a log line.
[[nodiscard]] int tavuCrashFilter();

// Picks a free TCP port strictly between `first` and `last`, uniformly at
// random, and hands back the port with its high and low byte. Results: 0;
// 4 when the range holds no such port; 1 when no free port was found within
// a bounded number of tries (every port taken, or sockets failing). Logs
// the port it found, or one line when it found none (DataPort.h).
[[nodiscard]] int getDataPort(int& low, int& high, int first, int last, int& port);

// Ends the library session, in this order: an update run that still goes
// (its monitor is asked to stop, within a bound), the Bayward sessions
// (logged out, the temporary user removed), the model, the package, the work
// directory (after the library log was merged) and the log. Does nothing
// when the interface holds no context.
void terminateLibrary(TavuInterface& interface);

// The code of the failed step for the first temporary Bayward user that a
// clean-up since the last take had to leave on its Bayward (a privileged
// account, the operator's to remove; the console names it), or 0 when none
// was left; clears it. Taken once the library has ended: an action that did
// its work ends with this code instead of 0.
[[nodiscard]] int takeTemporaryUserLeftCode();

// Logs out of the enclosure's Bayward session and, when the session was the
// temporary user's, logs in as the operator and removes that user. 0, or the
// result code of the failing step.
[[nodiscard]] int tavuLogOutOfBayward(const SecureBuffer& password, EnclosureInfo_t* enclosure,
                                      const std::string& user, bool bwInitialised);

// tavuLogOutOfBayward, then frees the session and the bays.
[[nodiscard]] int tavuCleanUp(const SecureBuffer& password, EnclosureInfo_t* enclosure,
                              const std::string& user, bool bwInitialised);

// Appends the library log at `libraryLogPath` to the front-end log (or to the
// context's log path), deletes the package members inside the work
// directory, returns to the start directory and removes the work directory.
void tavuMergeLogs(const std::string& libraryLogPath, TavuContext& context);

// Frees the enclosure's bay records.
void freeEnclosureBays(EnclosureInfo_t* enclosure);
