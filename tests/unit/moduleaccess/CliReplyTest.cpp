// The reader that picks a property's value out of a module's "show" reply.
#include "ModuleAccess/CliReply.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ReplyCase {
    const char* name;
    std::string reply;
    const char* property;
    CliReplyRead result;
    const char* value; // when found
};

TEST(CliReply, ReplyForms)
{
    const std::string longest(63, 'v');
    const std::string tooLong(64, 'v');
    const ReplyCase cases[] = {
        {"plain", "update_state=idle\n", "update_state", CliReplyRead::found, "idle"},
        {"no line feed at the end", "update_state=idle", "update_state", CliReplyRead::found,
         "idle"},
        {"first line naming the property wins", "config_zvm_mode=auto\nzvm_mode=primary\n",
         "zvm_mode", CliReplyRead::found, "auto"},
        {"later line when the first does not match", "banner\nzvm_mode=backup\nzvm_mode=x\n",
         "zvm_mode", CliReplyRead::found, "backup"},
        {"name in another case", "UPDATE_STATE=idle\n", "update_state", CliReplyRead::found,
         "idle"},
        {"value keeps its case", "update_state=IDLE\n", "update_state", CliReplyRead::found,
         "IDLE"},
        {"nothing after the separator", "update_state=\n", "update_state", CliReplyRead::found,
         ""},
        {"no separator at all", "update_state\n", "update_state", CliReplyRead::found, ""},
        {"run of separators", "update_state==idle\n", "update_state", CliReplyRead::found,
         "idle"},
        {"value holding '=' keeps its first run", "update_state=a=b\n", "update_state",
         CliReplyRead::found, "a"},
        {"leading separators are skipped", "=update_state=idle\n", "update_state",
         CliReplyRead::found, "idle"},
        {"carriage return stays in the value", "update_state=idle\r\n", "update_state",
         CliReplyRead::found, "idle\r"},
        {"blanks stay in name and value", " update_state = idle \n", "update_state",
         CliReplyRead::found, " idle "},
        {"empty lines are skipped", "\n\n\nupdate_state=idle\n\n", "update_state",
         CliReplyRead::found, "idle"},
        {"line of separators only", "===\nupdate_state=idle\n", "update_state",
         CliReplyRead::found, "idle"},
        {"property named only in a value", "other=update_state\n", "update_state",
         CliReplyRead::notFound, ""},
        {"empty reply", "", "update_state", CliReplyRead::notFound, ""},
        {"only line feeds", "\n\n", "update_state", CliReplyRead::notFound, ""},
        {"error text", "Error: invalid property\n", "update_state", CliReplyRead::notFound, ""},
        {"63 characters fit", "model_generation=" + longest + "\n", "model_generation",
         CliReplyRead::found, longest.c_str()},
        {"64 characters do not", "model_generation=" + tooLong + "\n", "model_generation",
         CliReplyRead::tooLong, ""},
        {"an over-long value on a later line decides nothing", "x=" + tooLong + "\nmode=1\n",
         "mode", CliReplyRead::found, "1"},
    };
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string value = "untouched";
        EXPECT_EQ(readCliReply(c.reply, c.property, value), c.result);
        EXPECT_EQ(value, c.result == CliReplyRead::found ? std::string(c.value) : "untouched");
    }
}

} // namespace
