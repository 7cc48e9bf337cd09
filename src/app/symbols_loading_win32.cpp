// sextant-symbols without --run or --steps: the program's debug information loaded up to its first
// line, the tables printed and the program ended. Main thread: it is the debuggee's debug thread.
#include <cstdio>
#include <iostream>

#include "app/symbols_modes.h"
#include "debuginfo/tables.h"
#include "debuginfo/tables_json.h"
#include "engine/exit_codes.h"
#include "engine/loading_run_win32.h"

namespace sextant {

namespace {

void PrintStop(const LoadingRun& run, LoadingRun::Stop stop, uint32_t timeout_s) {
    char line[160];
    switch (stop) {
        case LoadingRun::Stop::first_line:
            std::snprintf(line, sizeof line, "Stopped on the first line at %08X\n", run.stop_address);
            break;
        case LoadingRun::Stop::process_end:
            std::snprintf(line, sizeof line, "The program ended (%s) before any line\n",
                          EXIT_CODE_TEXT(run.exit_code).c_str());
            break;
        case LoadingRun::Stop::no_line:
            std::snprintf(line, sizeof line, "No line to stop on: the program has no line information\n");
            break;
        case LoadingRun::Stop::failed:
            std::snprintf(line, sizeof line, "Waiting for the program failed (error %u)\n", run.wait_error);
            break;
        case LoadingRun::Stop::timeout:
            std::snprintf(line, sizeof line, "Killed at the time limit of %u s before any line\n", timeout_s);
            break;
    }
    std::cout << line;
}

// Installs the tool's view for the loading, the default one again after it.
class ViewInstalled {
public:
    explicit ViewInstalled(ViewSink& view) { VIEW_SET_SINK(&view); }
    ~ViewInstalled() { VIEW_SET_SINK(nullptr); }
    ViewInstalled(const ViewInstalled&) = delete;
    ViewInstalled& operator=(const ViewInstalled&) = delete;
};

}  // namespace

int SYMBOLS_LOADING(const TSYMBOLSOPTIONS& options, const std::string& exename) {
    std::string command_line = "\"" + exename + "\"";
    if (!options.arguments.empty()) command_line += " " + SYMBOLS_ARGUMENTS(options.arguments);
    SymbolsView view;
    ViewInstalled installed(view);
    TABLES_RESET();
    LoadingRun run;
    run.bench = options.bench;
    WinResult started = run.start(exename, command_line);
    if (!started) {
        std::fprintf(stderr, "PROBLEM: no debugged pgm -->%s error :%u\n", exename.c_str(), started.error);
        return SYMBOLS_EXIT_RUN_FAILED;
    }
    LoadingRun::Stop stop = run.run(options.timeout_s * 1000);
    // The program is ended before anything is printed: a timed-out one may still be loading.
    run.end();
    if (stop == LoadingRun::Stop::timeout)
        SYMBOLS_TIMEOUT_MESSAGE(exename, options.timeout_s, "before any line");
    if (options.bench) {
        // The whole loading, then the program image alone: the libraries of the system cost a
        // few reads each whatever the program's size.
        std::printf("bench: stabs_load_ms %.3f ms\n", run.load_ms);
        std::printf("bench: stabs_load_image_ms %.3f ms\n", run.image_load_ms);
        if (run.bare_read_ms >= 0) std::printf("bench: stabs_bare_read_ms %.3f ms\n", run.bare_read_ms);
    } else if (options.json) {
        TABLES_JSON(std::cout);
    } else {
        std::cout << "Program " << exename << "\n";
        PrintStop(run, stop, options.timeout_s);
        TABLES_TEXT(std::cout);
    }
    std::cout.flush();
    return stop == LoadingRun::Stop::failed || stop == LoadingRun::Stop::timeout ? SYMBOLS_EXIT_RUN_FAILED
                                                                                 : SYMBOLS_EXIT_OK;
}

}  // namespace sextant
