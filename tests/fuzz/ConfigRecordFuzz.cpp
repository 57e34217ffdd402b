// The text records of the domain configuration archive, as unpacked from a
// module's archive: the input is one record file. It is read as the archive
// readers read it, its keys are looked up and their numbers taken, and the
// repair's rewrite of a network record's Id is applied to it. Besides the
// sanitizers: a value is one piece of the text without a separator, and the
// rewrite changes the value of the one line with the key and nothing else.
#include "Enclosure/ConfigRecord.h"
#include "StringUtil.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

constexpr const char* recordPath = "config.dat";

// Each input runs in a directory of its own, as the rewrite makes its copy
// in the current directory; the fuzzer's own directory is the current one
// again before the input ends (its corpus paths are relative to it).
class ScratchDirectory {
public:
    ScratchDirectory()
    {
        // In memory where the system has such a file system: every input
        // writes, renames and rereads the record.
        static const std::string scratch = [] {
            std::string pattern = access("/dev/shm", W_OK) == 0
                                      ? "/dev/shm/config-record-fuzz-XXXXXX"
                                      : "/tmp/config-record-fuzz-XXXXXX";
            return std::string(mkdtemp(pattern.data()) != nullptr ? pattern : "");
        }();
        if (home_ < 0 || scratch.empty() || chdir(scratch.c_str()) != 0) {
            std::abort();
        }
    }
    ~ScratchDirectory()
    {
        if (fchdir(home_) != 0) {
            std::abort();
        }
        close(home_);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

private:
    int home_ = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
};

void writeRecord(const std::uint8_t* data, std::size_t size)
{
    std::FILE* out = std::fopen(recordPath, "wb");
    if (out == nullptr || std::fwrite(data, 1, size, out) != size || std::fclose(out) != 0) {
        std::abort();
    }
}

std::string readBack()
{
    std::ifstream in(recordPath, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void checkValue(const std::string& text, const std::optional<std::string>& value)
{
    if (value && (value->find_first_of("=\n") != std::string::npos ||
                  text.find(*value) == std::string::npos)) {
        std::abort();
    }
}

// The record's text after the value of the first line that begins with
// "<key>=" became `value` (without a carriage return at its end); nothing
// when no line has the key.
std::optional<std::string> rewritten(const std::string& text, const std::string& key,
                                     std::string value)
{
    if (!value.empty() && value.back() == '\r') {
        value.pop_back();
    }
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        if (end - start > key.size() && text.compare(start, key.size(), key) == 0 &&
            text[start + key.size()] == '=') {
            std::size_t valueEnd = end;
            if (text[valueEnd - 1] == '\r') {
                --valueEnd;
            }
            const std::size_t valueStart = start + key.size() + 1;
            std::string result = text;
            result.replace(valueStart, valueEnd > valueStart ? valueEnd - valueStart : 0, value);
            return result;
        }
        start = end + 1;
    }
    return std::nullopt;
}

} // namespace

// Every input opens, reads and writes the record through several streams,
// each with a buffer of its own. With the sanitizer's default quarantine of
// 256 MB every one of those buffers came from memory never touched before,
// and the page faults took four fifths of the run (68 inputs a second). A
// quarantine of 16 MB still holds what the last hundred inputs freed, so a
// use after free within an input is caught as before.
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=16";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const ScratchDirectory scratch;
    writeRecord(data, size);
    const std::string whole(reinterpret_cast<const char*>(data), size);

    // The readers look at the first bytes only, up to a zero byte.
    for (const std::size_t limit : {configRecordReadBytes, networkRecordReadBytes}) {
        const std::string text = readConfigRecord(recordPath, limit);
        const std::string_view expected =
            std::string_view(whole).substr(0, std::min(limit, whole.size()));
        if (text != expected.substr(0, expected.find('\0'))) {
            std::abort();
        }
        static constexpr std::array<const char*, 7> keys{
            "EnetModuleGenNumber", "EnetModuleRandNumber", "GUID", "Bay", "Id", "Name", ""};
        for (const char* key : keys) {
            const std::optional<std::string> value = findConfigValue(text, key);
            checkValue(text, value);
            if (value) {
                (void)toInt(*value);
            }
        }
    }

    // The repair: a network record's Id takes the value of its GUID.
    const std::string network = readConfigRecord(recordPath, networkRecordReadBytes);
    const std::string guid = findConfigValue(network, "GUID").value_or("");
    const std::optional<std::string> expected = rewritten(whole, "Id", guid);
    const int result = setConfigLineValue(recordPath, "Id", guid);
    const std::string after = readBack();
    if ((result == 0) != expected.has_value() || after != expected.value_or(whole)) {
        std::abort();
    }
    return 0;
}
