// Activation of one Ethernet module: the module is restarted into the
// firmware its update staged, the program waits for it to come back, reads
// it afresh and checks that the domain manager has configured it and given
// it a role.
//
// It runs as the module's activation thread of a group (the group's thread
// holds the module lock around it), or directly on the caller's thread for
// the modules that are activated one after the other (it then takes the
// lock itself).
#pragma once

#include "EnclosureRecords.h"
#include "Package/PackageDescription.h"

#include <string>

// Restarts and pauses on the clock: 40 s, or 300 s behind a Helmsor rack
// manager, whose session is then logged in afresh.
inline constexpr int enetRestartPauseSeconds = 40;
inline constexpr int helmsorRestartPauseSeconds = 300;
// The reading of the restarted module: attempts, and the pause after each.
inline constexpr int verifyAttempts = 15;
inline constexpr int verifyPauseSeconds = 20;
// Tries of the tray status within one attempt, one second apart.
inline constexpr int verifyTrayStatusTries = 30;

// The direct road: activates the context's module on the calling thread,
// with the body in force for Ethernet modules (ActivationBodies::enet, by
// default zvenetActivationBody). Takes the module lock (waiting while another thread holds it, at most
// threadStopBound), stores the result code in context->result and gives the
// lock up. 0 when the module was activated and verified, else 1. Result
// codes: 0; 4 no enclosure or a bay number outside 1..8 (the lock is not
// taken); 1 another thread kept the lock; the restart's code (52, 50, 1); the
// verification's code. A null context is the fatal assertion. On a thread
// asked to stop nothing more is stored.
int zvenetActivateFwThread(ModuleUpdateContext* context);

// The body of a group's activation thread (ActivationBodies::enet): as
// zvenetActivateFwThread, but run while the group's thread holds the module
// lock, which it neither takes nor gives up. Stores the result code.
void zvenetActivationBody(ModuleUpdateContext& context);

// Whether a module whose firmware text (version, a blank, build: the bay's
// `firmwareVersion`) is `firmwareText` runs the firmware of the package image:
// told apart as the comparison with the package tells them apart, the version
// as numbers ("04.50.0" is 4.50.00) and the build as text, so that a module
// back on its previous build of the same version does not pass. An image
// without a build is judged by its version alone.
[[nodiscard]] bool runsPackageFirmware(const std::string& firmwareText, const ImageInfo& image);

// Reads the restarted module in bay `bayNumber` afresh: starting from what
// a new record would hold, with what the run knows of the module (type, tray
// texts, address kind) and its old firmware version texts as the previous
// ones. Each reading goes into the bay's record in place, in one step (the
// record stays the bay's: its run fields, update context and progress are
// untouched). Up to verifyAttempts readings, until the module reads back
// running the firmware of `packageImage` (runsPackageFirmware; the package
// image of its type, null for no check) and, in a ZV domain, is configured
// and in a role; a module that stays unconfigured or unintegrated is no
// failure. 0; 4 a bay number outside 1..8 or a bay without a record; the
// code of the tray-status read after its last try, or of the last reading;
// TAVU_RESET_TIMED_OUT when the last reading still showed other firmware. On
// a failure the bay is marked without contact, its text "Verification
// failed".
[[nodiscard]] int verifyEnetActivation(EnclosureInfo_t* enclosure, int bayNumber,
                                       const ImageInfo* packageImage);
