// A Bayward may answer a block read with fewer bytes than were asked for.
// The channel takes such an answer when it holds every byte its reader uses
// (the bytes it lacks read as zero) and refuses it when an id, a status or a
// field would be missing.
#include "FcLab.h"

#include <functional>

namespace tavu::test {
namespace {

using ShortAnswers = FcLabTest;

struct ShortAnswerCase {
    const char* name;
    int bay;
    int block;       // the block whose answers are cut
    int answerBytes; // what each of its answers keeps
    int answers;     // how many answers are cut: all that the reader takes
    int result;
    // Runs the reader; returns what it read, checked against `read`.
    std::function<int(bw_info_t*, std::string&)> reader;
    const char* read; // on success
};

int previousId(bw_info_t* session, int bay, bool second, std::string& read)
{
    int id = -1;
    const int result = second ? fc2_get_previous_cmdID(session, bay, &id)
                              : fc_get_previous_cmdID(session, bay, &id);
    read = std::to_string(id);
    return result;
}

TEST_F(ShortAnswers, TakenWhenTheBytesReadArePresent)
{
    const int fc1 = kFirstGenerationBay;
    const int fc2 = kSecondGenerationBay;
    const auto fc1Id = [](bw_info_t* s, std::string& r) {
        return previousId(s, kFirstGenerationBay, false, r);
    };
    const auto fc2Id = [](bw_info_t* s, std::string& r) {
        return previousId(s, kSecondGenerationBay, true, r);
    };
    const auto fc2Run = [](bw_info_t* s, std::string& r) {
        r = "done";
        return fc2_runCommand(s, kSecondGenerationBay, FC2_GET_MODULE_STATUS);
    };
    const auto fc1Directory = [](bw_info_t* s, std::string& r) {
        return fc_get_image_directory(s, kFirstGenerationBay, &r);
    };
    const auto fc2Directory = [](bw_info_t* s, std::string& r) {
        std::string user;
        SecureBuffer password;
        return fc2_get_scp_credentials(s, kSecondGenerationBay, &user, &password, &r);
    };
    const ShortAnswerCase cases[] = {
        {"first generation: id and status in 4 of 8", fc1, 15, 4, 1, 0, fc1Id, "41"},
        {"first generation: status missing", fc1, 15, 3, 1, 78, fc1Id, ""},
        {"second generation: id and status in 8 of 45", fc2, 15, 8, 1, 0, fc2Id, "41"},
        {"second generation: status missing", fc2, 15, 7, 1, 78, fc2Id, ""},
        // The previous id and the first poll of the command's completion.
        {"second generation: a whole command", fc2, 15, 8, 2, 0, fc2Run, "done"},
        {"first generation: directory ends at byte 43", fc1, 17, 44, 1, 0, fc1Directory,
         "/images/update"},
        {"first generation: directory cut", fc1, 17, 43, 1, 78, fc1Directory, ""},
        {"second generation: directory ends at byte 43", fc2, 24, 44, 1, 0, fc2Directory,
         "/images/update"},
        // Read five times before the reader gives up.
        {"second generation: directory cut", fc2, 24, 43, 5, 78, fc2Directory, ""},
    };
    for (const ShortAnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        ferlo(c.bay, {{"restart", true}, {"imageDirectory", "/images/update"}});
        if (c.block == 15) {
            std::vector<unsigned char> shown(c.bay == fc1 ? 8 : 45, 0);
            shown[c.bay == fc1 ? 0 : 1] = 41;
            writeBlock(c.bay, 15, shown);
        }
        ferlo(c.bay, {{"fault", "shortAnswer"},
                      {"block", c.block},
                      {"count", c.answers},
                      {"answerBytes", c.answerBytes}});
        std::string read;
        EXPECT_EQ(c.reader(session_.get(), read), c.result);
        if (c.result == 0) {
            EXPECT_EQ(read, c.read);
        }
        // The fault acted: every planted short answer was given.
        EXPECT_EQ(ferlo(c.bay)["pendingFaults"], 0);
        ferlo(c.bay, {{"restart", true}, {"block", 15}, {"answerBytes", 2}});
    }
}

} // namespace
} // namespace tavu::test
