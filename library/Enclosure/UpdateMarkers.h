// The files an Ethernet module's update leaves on the module: one marker
// per stage reached ("/tmp/fwupdate-" + word; only its existence counts),
// the file that makes the module accept the new image's signatures, and the
// module's own FTP credentials that a Fibre Channel module's transfer uses.
//
// Every call that takes a bay record opens its own SFTP session to the bay's
// module as the module account and closes it again.
#pragma once

#include "EnclosureRecords.h"
#include "ModuleAccess/TavuSftp.h"
#include "SecureBuffer.h"

#include <array>
#include <string>
#include <string_view>

// The order in which a later run asks for the markers: the first one found
// tells how far an unfinished update got.
inline constexpr std::array<std::string_view, 6> updateMarkerProbeOrder{
    "checkpoint", "updated", "updating", "staged", "staging", "slave"};

inline constexpr std::string_view overrideSignaturesFile =
    "/tmp/queued.firmware/overrideFirmwareSignatures";
inline constexpr std::string_view ftpCredentialFile = "/var/zvm/cred/ckpt";

// True when "/tmp/fwupdate-" + word exists on the module of `sftp`.
[[nodiscard]] bool updateMarkerExists(TavuSftp& sftp, const std::string& word);

// The same look, told apart from one the module did not answer (a lost
// session, or a refused open such as a permission error): 0 with `exists`;
// 1 when it is not known whether the marker is there.
[[nodiscard]] int lookUpUpdateMarker(TavuSftp& sftp, const std::string& word, bool& exists);

// Whether the module at `address` has the image of an update of its own in
// place for its next reset: the "updated" marker, written once the image is
// applied, lives in /tmp until that reset, and the alternate image is then
// that image. An update cut before (its earlier markers, the checkpoint's
// among them, are written before the image goes on) leaves the module
// booting the firmware it runs. 0 with `inPlace`; 1 when it could not be
// told (no session, or the look was not answered).
[[nodiscard]] int lookUpImageInPlace(const std::string& address, const SecureBuffer& password,
                                     bool& inPlace);

// Creates or empties the marker and fills it with 256 zero bytes. 0 (also,
// without a session, for a bay that is not an Ethernet kind); 52 no session;
// otherwise writeFile's result.
[[nodiscard]] int writeUpdateMarker(const BayInfo_t& bay, const std::string& word);

// Removes the marker. 0 (also for a bay that is not an Ethernet kind); -1 no
// session; 1 the marker was not there or could not be removed (no message).
[[nodiscard]] int removeUpdateMarker(const BayInfo_t& bay, const std::string& word);

// Creates the signature-override file. 0 (also for a bay that is not an
// Ethernet kind); 52 no session; otherwise writeFile's result.
[[nodiscard]] int touchOverrideSignaturesFile(const BayInfo_t& bay);

// Reads the module's FTP user name and password (neither is ever logged).
// 0; the session's code; the read's code; 1 when either came out empty.
[[nodiscard]] int getFtpCredentials(const BayInfo_t& bay, std::string& user,
                                    SecureBuffer& password);
