// The two ways sextant-symbols runs a program: the loading up to its first line, and the real
// engine for --run and --steps. Both apply what Sextant does once the program image is loaded,
// so the tables printed are the debugger's. Main thread (and the debug thread in the view).
#pragma once

#include <string>

#include "app/symbols_options.h"
#include "engine/headless_session_win32.h"
#include "sourceview/source_load.h"

namespace sextant {

constexpr int SYMBOLS_EXIT_OK = 0;
constexpr int SYMBOLS_EXIT_RUN_FAILED = 1;  // not started, or killed at the time limit
constexpr int SYMBOLS_EXIT_BAD_FILE = 2;    // a wrong command line or a file that can not be debugged

// The view of the tool: the stops kept, and the first line of `main` fixed after the program
// image as the source loading fixes it in the window.
class SymbolsView : public StopRecorder {
public:
    void load_sources(int first) override {
        if (first == 0) MAIN_LINE_FIX();
    }
};

// Loads up to the first line (or the end, or the time limit) and prints; the exit code.
int SYMBOLS_LOADING(const TSYMBOLSOPTIONS& options, const std::string& exename);
// Runs under the engine: the steps asked, then to the end with --run; prints; the exit code.
int SYMBOLS_SESSION(const TSYMBOLSOPTIONS& options, const std::string& exename);

// The one line on standard error when the time limit ended the program.
void SYMBOLS_TIMEOUT_MESSAGE(const std::string& exename, uint32_t seconds, const std::string& when);

}  // namespace sextant
