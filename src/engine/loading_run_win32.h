// A headless loading of a program's debug information, as the event loop does it: the program
// is started under the debugger, its image loaded at the create-process event, each library at
// its load event (kept only when it added lines), and the run stops on the first armed line
// reached. Used by sextant-symbols and the tests. Runs on the thread that calls start().
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/debug_events_win32.h"
#include "engine/debuggee_win32.h"

namespace sextant {

class LoadingRun {
public:
    enum class Stop : int {
        first_line,   // a breakpoint on an armed line; the debuggee waits there
        process_end,  // the process ended first (exit_code)
        no_line,      // the initial breakpoint came with no line armed: nothing would ever stop
        failed,       // waiting for an event failed (wait_error)
        timeout,      // no stop above came within the time limit; the debuggee still runs
    };

    LoadingRun();
    ~LoadingRun();  // ends a debuggee that still exists
    LoadingRun(const LoadingRun&) = delete;
    LoadingRun& operator=(const LoadingRun&) = delete;

    // Starts the program; the tables must have been reset before.
    WinResult start(const std::string& exename, const std::string& command_line);
    // Lets the debuggee run, loading as it goes, until one of the stops above or until
    // `timeout_ms` have passed (INFINITE: no limit).
    Stop run(uint32_t timeout_ms = INFINITE);
    // Terminates the debuggee (exit code 999) and waits for its end.
    void end();

    bool bench = false;        // also time a bare read of the image's sections
    double load_ms = 0;        // time spent loading: from each load event to the end of its DEBUG_EXTRACT
    double image_load_ms = 0;  // the part of load_ms spent on the program image
    double bare_read_ms = -1;  // the bare read of .stab, .stabstr and the code section, when bench
    uint32_t image_base = 0;
    uint32_t stop_address = 0;  // Stop::first_line: the line's address
    uint32_t stop_tid = 0;
    uint32_t exit_code = 0;   // Stop::process_end
    uint32_t wait_error = 0;  // Stop::failed

private:
    bool on_event(DebugEvent& event, Stop& stop);
    void load_library(LoadDllEvent& event);
    void close_files();

    std::string exename_;
    ProcessMemory memory_;
    OwnedHandle thread_;                  // initial thread from the creation (DBGHTHREAD)
    OwnedHandle image_file_;              // DBGHFILE
    std::vector<OwnedHandle> dll_files_;  // the HDL of each DLLDATA entry
    uint32_t pid_ = 0;
    uint32_t pending_tid_ = 0;  // event not yet continued, 0 when none
    bool alive_ = false;
};

// True when `address` is the address of a recorded line (RLINE[1..LINENB].AD).
bool LINE_ARMED_AT(uint32_t address);

// Times one read each of the .stab, .stabstr and code sections of the image at `base`, as a
// loader would read them in bulk; -1 when the headers cannot be read.
double BARE_SECTION_READ_MS(uint32_t base);

}  // namespace sextant
