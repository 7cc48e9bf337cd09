// The log sink: trace and log lines of the whole program (procedure and line traces, traced
// watches, listings) to a console opened for the purpose, to the log file "dbg_log_file.txt" in
// Sextant's folder, or to both. Any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>

namespace sextant {

// Log output: bit 0 the screen (the log console), bit 1 the file; 0 none.
extern std::atomic<uint8_t> FLAGLOG;
// What is traced (settings "Trace proc On", "Trace line On"): the rooms that produce the lines test
// it. Written by the window thread, read by the debug thread.
extern std::atomic<uint8_t> FLAGTRACE;
constexpr uint8_t TRACE_PROCS = 1;  // procedure entries and returns
constexpr uint8_t TRACE_LINES = 2;  // executed lines

// The line passed to DBG_PRT that closes the outputs no longer selected.
extern const char* const LOG_CLOSE_ALL;  // " $$$$___CLOSE ALL___$$$$ "

// Where the log file is; set once by the program's top (Sextant's folder + "\dbg_log_file.txt").
void LOG_FILE_SET(const std::string& path);
std::string LOG_FILE();
// How the file is opened for appending (the window layer opens UTF-8 paths through the wide
// interface); fopen by default.
void LOG_OPENER_SET(std::FILE* (*opener)(const std::string& path));

// The screen output, given by the window layer: `open` makes the console and writes `header`
// (false when the system gave none), `write` puts one text, `close` frees the console. Without
// one, lines for the screen are dropped.
class LogConsole {
public:
    virtual ~LogConsole() = default;
    virtual bool open(const std::string& header) = 0;
    virtual void write(const std::string& text) = 0;
    virtual void close() = 0;
};
void LOG_CONSOLE_SET(LogConsole* console);
// Whether the log console is open now.
bool LOG_CONSOLE_OPEN();

// Logs one line (CR LF ended) to each output selected, or runs the close command.
void DBG_PRT(const std::string& text);

// The console's first text: CR LF, the date (mm-dd-yyyy), a blank, the time (hh:mm:ss), CR LF.
std::string LOG_CONSOLE_HEADER();

}  // namespace sextant
