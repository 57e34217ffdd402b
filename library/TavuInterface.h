// The front end's one handle on the library: twenty virtual operations in a
// fixed slot order, and the library context that start-up creates.
#pragma once

#include "ApiRecords.h"

#include <memory>
#include <string>
#include <vector>

struct TavuContext;

// Every slot has a body here: the operations that are not built answer 28
// ("The specified operation is not currently implemented").
class TavuInterfaceBase {
public:
    TavuInterfaceBase() = default;
    TavuInterfaceBase(const TavuInterfaceBase&) = delete;
    TavuInterfaceBase& operator=(const TavuInterfaceBase&) = delete;

    virtual ~TavuInterfaceBase();                                            // slot 0
    [[nodiscard]] virtual int reserved1();                                   // slot 1
    virtual LibraryVersion& getLibraryVersion(LibraryVersion& version);      // slot 2
    [[nodiscard]] virtual std::string getErrorString(int code);              // slot 3
    [[nodiscard]] virtual int authenticateUser(LoginCredentials& credentials); // slot 4
    [[nodiscard]] virtual int getModuleList(std::vector<ModuleInfo>& modules); // slot 5
    [[nodiscard]] virtual int reserved6(std::string text, int value);        // slot 6
    [[nodiscard]] virtual int downloadPackage(const std::string& url,
                                              const std::string& targetPath); // slot 7
    [[nodiscard]] virtual int getFirmwarePackageInfo(const std::string& packagePath,
                                                     FirmwarePackageInfo& info,
                                                     bool& signatureValid); // slot 8
    [[nodiscard]] virtual int reserved9(int first, int second);             // slot 9
    [[nodiscard]] virtual int getUpdateStatus(UpdateStatus& status);        // slot 10
    [[nodiscard]] virtual int reserved11(int value);                        // slot 11
    [[nodiscard]] virtual int reserved12(int value);                        // slot 12
    [[nodiscard]] virtual int getRemoteEndpointInfo(const std::string& address,
                                                    RemoteEndpointInfo& info); // slot 13
    [[nodiscard]] virtual int reserved14(int value);                           // slot 14
    [[nodiscard]] virtual int collectShowAllFiles(int source, std::string& fileName); // slot 15
    [[nodiscard]] virtual int resetComponent(int componentType);                // slot 16
    [[nodiscard]] virtual int getZvemInfo(ZvemInfo& info);                      // slot 17
    [[nodiscard]] virtual int getHealthInfo(HealthInfo& modules);               // slot 18
    [[nodiscard]] virtual int interconnectPowerControl(const std::string& moduleId,
                                                       int operation); // slot 19
};

// Owns the library context from initializeLibrary on; destroying an interface
// that holds one runs terminateLibrary exactly once.
class TavuInterface : public TavuInterfaceBase {
public:
    TavuInterface();
    ~TavuInterface() override;

    // The context, or null before initializeLibrary and after clean-up.
    [[nodiscard]] TavuContext* context() const { return context_.get(); }

    // For start-up and clean-up only.
    void adoptContext(std::unique_ptr<TavuContext> context);
    [[nodiscard]] std::unique_ptr<TavuContext> releaseContext();

private:
    std::unique_ptr<TavuContext> context_;
};

// The checks that open most operations: no Bayward session key 27, Bayward not
// initialised 9, and in a ZV domain no domain session key 27, domain manager
// not initialised 10; otherwise 0.
[[nodiscard]] int checkSession(const TavuContext& context);

// The text of a result code; codes outside the table get a fixed text.
[[nodiscard]] std::string tavuErrorText(int code);

// The library version that getLibraryVersion reports.
inline constexpr const char* libraryVersionText = "1.11.1";
