// The FTP client of a simulated Fibre Channel module: fetches the image from
// the location the program wrote into the module's blocks with a real client
// (curl), on a thread of its own, and compares what arrived with the image
// the test expects.
#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace tavu::sim {

struct FtpLocation {
    std::string address; // dotted IPv4
    int port = 21;
    std::string path;
    std::string user;
    std::string password;
    // The path names an image directory (second generation): the module
    // changes into it, lists it and fetches every file listed.
    bool directory = false;
    // A planted cut: once this many bytes of a file (not of a listing) have
    // arrived, the module ends its client, which drops the data connection
    // part-way (0: never). The client then fetches at a limited rate, so
    // that the cut comes before the end of any file larger than it.
    long long cutAfterBytes = 0;
};

// The file names of an FTP LIST answer: the last word of each line (a bare
// name or a long "ls -l" line), without "." and ".." and without names that
// hold a slash.
[[nodiscard]] std::vector<std::string> listedNames(const std::string& listing);

// True when both files can be read and hold the same bytes.
[[nodiscard]] bool sameContents(const std::string& left, const std::string& right);

// "ftp://address:port/path"; an absolute path keeps its leading slash.
[[nodiscard]] std::string ftpUrl(const FtpLocation& location);

class FerloFetch {
public:
    enum class Outcome { Running, Received, FetchFailed, WrongImage };

    // Starts fetching; `expectedImage` is the file the image must equal, or
    // for an image directory also a directory whose files the fetched ones
    // must equal by name and bytes (empty: any image is taken).
    FerloFetch(const FtpLocation& location, std::string expectedImage);
    // Waits for the fetch (curl is bounded by its own time limit).
    ~FerloFetch();
    FerloFetch(const FerloFetch&) = delete;
    FerloFetch& operator=(const FerloFetch&) = delete;

    [[nodiscard]] Outcome outcome() const { return outcome_.load(); }
    // curl's exit status once done (-1 when it could not be run or was cut).
    [[nodiscard]] int clientStatus() const { return clientStatus_.load(); }
    // Whether the planted cut ended the client part-way.
    [[nodiscard]] bool cut() const { return cut_.load(); }

private:
    void run(FtpLocation location, std::string expectedImage);

    std::atomic<Outcome> outcome_{Outcome::Running};
    std::atomic<int> clientStatus_{-1};
    std::atomic<bool> cut_{false};
    std::thread thread_;
};

} // namespace tavu::sim
