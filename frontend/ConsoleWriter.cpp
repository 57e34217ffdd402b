#include "ConsoleWriter.h"

#include "FileUtil.h"
#include "ProcessUtil.h"
#include "TableLayout.h"

#include <unistd.h>

namespace {

// "\r", 77 blanks, "\r": erases a pending prompt or progress line and puts
// the cursor back at the start of the console line.
const std::string kBlankLine = "\r" + std::string(77, ' ') + "\r";

} // namespace

void ConsoleWriter::writeRaw(const std::string& text)
{
    // A closed console is no reason to stop an update; its errors are ignored.
    (void)std::fwrite(text.data(), 1, text.size(), output_);
}

void ConsoleWriter::print(std::string text, bool newline)
{
    const std::size_t lineEnd = text.find('\n');
    if (lineEnd != std::string::npos) {
        print(text.substr(0, lineEnd), true);
        print(text.substr(lineEnd + 1), true);
        std::fflush(output_);
        return;
    }
    writeRaw(kBlankLine);
    const auto width = static_cast<std::size_t>(kWidth);
    std::string rest = std::move(text);
    do {
        std::string line;
        if (rest.size() > width) {
            const std::size_t blank = rest.rfind(' ', width);
            if (blank != std::string::npos) {
                line = rest.substr(0, blank);
                rest.erase(0, blank + 1);
            } else {
                line = rest.substr(0, width);
                rest.erase(0, width);
            }
        } else {
            line = std::move(rest);
            rest.clear();
        }
        writeRaw(line);
        appendToLog(line);
        if (!rest.empty() || newline) {
            writeRaw("\n");
            std::fflush(output_);
        }
    } while (!rest.empty());
    std::fflush(output_);
}

void ConsoleWriter::printPrefixed(const char* prefix, const std::string& message,
                                  const std::string& detail, bool newline)
{
    std::string text = std::string(prefix) + " " + message;
    if (!detail.empty()) {
        text += " : " + detail;
    }
    print(std::move(text), newline);
}

void ConsoleWriter::printError(const std::string& message, const std::string& detail, bool newline)
{
    printPrefixed("ERROR:", message, detail, newline);
}

void ConsoleWriter::printSuccess(const std::string& message, const std::string& detail,
                                 bool newline)
{
    printPrefixed("SUCCESS:", message, detail, newline);
}

void ConsoleWriter::printRepeated(int count, const std::string& piece)
{
    std::string line;
    for (int i = 0; i < count; ++i) {
        line += piece;
    }
    print(std::move(line), true);
}

void ConsoleWriter::printEmptyLine()
{
    print(std::string(), true);
}

void ConsoleWriter::appendToLog(const std::string& line)
{
    if (logPath_.empty()) {
        return;
    }
    // Never through a link planted under the log's name (openForAppend), and
    // one write per record, so the library's records (joined to this file at
    // the end) never interleave with ours. A failed write loses the record,
    // never the console line.
    (void)appendToFile(logPath_, "[" + getTimestamp() + "] " + line + "\n");
}

void ConsoleWriter::printTable(const TableFormatter& table)
{
    for (std::string& line : tablelayout::columnLines(table)) {
        print(std::move(line), true);
    }
}

void ConsoleWriter::printPropertyTable(const TableFormatter& table)
{
    for (std::string& line : tablelayout::propertyLines(table)) {
        print(std::move(line), true);
    }
}
