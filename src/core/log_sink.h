// The log sink: trace and log lines of every room (procedure and line traces, traced watches,
// listings) to the log file "dbg_log_file.txt" in Sextant's folder. Any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>

namespace sextant {

// Log output: bit 0 the screen, bit 1 the file; 0 none. Until a log console exists, a line for
// the screen goes to the file as well.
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

// Logs one line (CR LF ended), or runs the close command.
void DBG_PRT(const std::string& text);

}  // namespace sextant
