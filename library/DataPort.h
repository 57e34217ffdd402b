// The search for a free data port behind getDataPort (TavuInit.h), for a
// caller that decides itself when its lines are logged: a search through a
// range that is full tries hundreds of ports, and a line per port would let
// whoever makes the server search fill the log.
#pragma once

// What one search went through.
struct DataPortSearch {
    int attempts = 0; // ports looked at
    int inUse = 0;    // of those, taken
    int unknown = 0;  // of those, not checkable (no socket, another bind error)
    // The process or the system has no descriptor left (EMFILE, ENFILE, or
    // ENOBUFS/ENOMEM for the socket): the search stops, as every other port
    // would fail alike.
    int shortage = 0;
};

// getDataPort without a log line. Results as getDataPort's.
[[nodiscard]] int findDataPort(int first, int last, int& port, DataPortSearch& search);

// The log lines of one search that gave `result` (and `port` on success):
// the chosen port, or one line for a range without a free port.
void logDataPortSearch(int result, int first, int last, int port, const DataPortSearch& search);
