// Entry of sextant-symbols.exe: starts a program under the debugger, loads its debug information
// as Sextant does, prints the tables and ends the program; with --steps or --run it is stepped or
// run by the engine first. Main thread; the engine's debug thread with --steps or --run.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/rooms.h"
#include "app/symbols_check.h"
#include "app/symbols_modes.h"
#include "app/symbols_options.h"
#include "core/messages.h"
#include "debuginfo/objdump_tool_win32.h"
#include "debuginfo/tables.h"
#include "engine/wide_text_win32.h"

namespace sextant {
namespace {

// Messages that Sextant shows in a box, as one "caption: text" line on standard error. A new
// thread that reaches a line is followed, so that a trace shows the stops as they come; the
// release the tool gives itself is confirmed without a word.
class ErrorStreamSink : public MessageSink {
public:
    int show(const std::string& caption, const std::string& text, unsigned flags) override {
        if (caption == "FREE") return SX_IDYES;
        // A box without a caption comes with a blank one.
        bool blank = caption.find_first_not_of(' ') == std::string::npos;
        std::string line = blank ? text : caption + ": " + text;
        for (char& c : line)
            if (c == '\r' || c == '\n') c = ' ';
        std::fprintf(stderr, "%s\n", line.c_str());
        std::fflush(stderr);
        if ((flags & 0xF) == SX_MB_OK) return SX_IDOK;
        return caption == "New Thread" ? SX_IDYES : SX_IDNO;
    }
};

std::string FullPath(const std::string& path) { return PATH_FULL(path); }

int Run(int argc, char** argv) {
    TABLES_PREDEFINED();
    ROOMS_CONNECT();
    ErrorStreamSink sink;
    UI_SET_MESSAGE_SINK(&sink);
    OBJDUMP_SET_RUNNER(&OBJDUMP_WIN32());
    TSYMBOLSOPTIONS options;
    int code = SYMBOLS_EXIT_BAD_FILE;
    if (!SYMBOLS_OPTIONS(argc, argv, options)) {
        std::fputs(SYMBOLS_USAGE, stderr);
    } else if (std::string refusal = SYMBOLS_REFUSAL(options.program); !refusal.empty()) {
        std::fprintf(stderr, "%s\n", refusal.c_str());
    } else if (options.run || options.steps >= 0) {
        code = SYMBOLS_SESSION(options, FullPath(options.program));
    } else {
        code = SYMBOLS_LOADING(options, FullPath(options.program));
    }
    UI_SET_MESSAGE_SINK(nullptr);
    return code;
}

}  // namespace
}  // namespace sextant

// The arguments as the system holds them (UTF-16), in UTF-8: any path reaches the program unchanged.
int main() {
    std::vector<std::string> arguments = sextant::PROCESS_ARGUMENTS();
    std::vector<char*> argv;
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    return sextant::Run(static_cast<int>(arguments.size()), argv.data());
}
