// Everything the front end shows goes through one ConsoleWriter: lines of at
// most 79 columns, the blanking of a pending prompt or progress line, the
// "ERROR: " and "SUCCESS: " prefixes, and one front-end log record per line.
// Only the main thread writes through it; it has no lock.
#pragma once

#include <cstdio>
#include <string>

class TableFormatter;

class ConsoleWriter {
public:
    static constexpr int kWidth = 79;

    // Writes to the given stream (stdout in the product; tests pass a memory
    // stream). The stream is not owned.
    explicit ConsoleWriter(std::FILE* output = stdout) : output_(output) {}
    ConsoleWriter(const ConsoleWriter&) = delete;
    ConsoleWriter& operator=(const ConsoleWriter&) = delete;

    // Writes the text wrapped at 79 columns; every console line is also one
    // log record. Each "\n" in the text starts a new line (and the last piece
    // then ends with a line end whatever `newline` says). Without `newline`
    // the cursor stays after the text, as a prompt or progress line wants.
    void print(std::string text, bool newline = true);
    // "ERROR: message", plus " : detail" when the detail is not empty.
    void printError(const std::string& message, const std::string& detail = "",
                    bool newline = true);
    // "SUCCESS: message", plus " : detail" when the detail is not empty.
    void printSuccess(const std::string& message, const std::string& detail = "",
                      bool newline = true);
    // `count` copies of `piece` as one line (dash lines).
    void printRepeated(int count, const std::string& piece);
    void printEmptyLine();

    // Column layout of a table (rows side by side).
    void printTable(const TableFormatter& table);
    // Property layout: every cell on its own line after its column title.
    void printPropertyTable(const TableFormatter& table);

    // From now on every line also goes to this file; empty means no log.
    void setLogPath(const std::string& path) { logPath_ = path; }
    [[nodiscard]] const std::string& getLogPath() const { return logPath_; }
    // Appends "[time] line" to the log; a log that cannot be opened loses the
    // record silently (the console is what the operator relies on).
    void appendToLog(const std::string& line);

    // The stream the writer prints to; the console input echoes there.
    [[nodiscard]] std::FILE* output() const { return output_; }

private:
    void printPrefixed(const char* prefix, const std::string& message, const std::string& detail,
                       bool newline);
    void writeRaw(const std::string& text);

    std::FILE* output_;
    std::string logPath_;
};
