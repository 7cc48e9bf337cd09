// Entry of sextant-symbols.exe: starts a program under the debugger, loads its debug information
// as Sextant does (the image and every library loaded before the first line), prints the tables
// and ends the program. One thread: it is the debug thread of its debuggee.
#include <windows.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "debuginfo/tables.h"
#include "debuginfo/tables_json.h"
#include "engine/debuggee_win32.h"
#include "engine/loading_run_win32.h"
#include "engine/wide_text_win32.h"
#include "ui/messages.h"

namespace sextant {
namespace {

constexpr int EXIT_OK = 0;
constexpr int EXIT_RUN_FAILED = 1;
constexpr int EXIT_BAD_FILE = 2;

const char* const USAGE =
    "usage: sextant-symbols [--json] [--bench] PROGRAM.exe [arguments]\n"
    "  Starts PROGRAM under the debugger, loads its debug information and that of the libraries\n"
    "  loaded before its first line, prints the tables and ends the program.\n"
    "  --json   one JSON object instead of the text listing\n"
    "  --bench  only the loading time and a bare read of the same sections\n";

// Messages that Sextant shows in a box, as one "caption: text" line on standard error.
class ErrorStreamSink : public MessageSink {
public:
    int show(const std::string& caption, const std::string& text, unsigned flags) override {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        std::fflush(stderr);
        return (flags & 0xF) == SX_MB_OK ? SX_IDOK : SX_IDNO;
    }
};

struct Options {
    bool json = false;
    bool bench = false;
    std::string program;
    std::vector<std::string> arguments;
};

bool ParseOptions(int argc, char** argv, Options& options) {
    int k = 1;
    for (; k < argc; ++k) {
        std::string a = argv[k];
        if (a == "--json") {
            options.json = true;
        } else if (a == "--bench") {
            options.bench = true;
        } else if (a.size() > 1 && a[0] == '-') {
            return false;
        } else {
            break;
        }
    }
    if (k >= argc) return false;
    options.program = argv[k];
    options.arguments.assign(argv + k + 1, argv + argc);
    return true;
}

// One argument as the program's C runtime will split it again: quoted when it holds blanks or
// quotes, backslashes before a quote doubled.
std::string Quote(const std::string& argument) {
    if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos) return argument;
    std::string out = "\"";
    size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        out.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, '\\');
    return out + "\"";
}

std::string FullPath(const std::string& path) { return PATH_FULL(path); }

// The file must exist and be a 32-bit Windows executable; anything else is a one-line error.
bool CheckProgram(const std::string& path) {
    DWORD attributes = GetFileAttributesW(PATH_WIDE(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        std::fprintf(stderr, "File error: No file or %s doesn't exist\n", path.c_str());
        return false;
    }
    std::optional<uint32_t> type =
        (attributes & FILE_ATTRIBUTE_DIRECTORY) ? std::nullopt : DEBUGGEE_BINARY_TYPE(path);
    if (type && *type == SX_SCS_64BIT_BINARY) {
        std::fprintf(stderr, "Sextant 32bit: %s can not be used for debugging 64bit exe...\n", path.c_str());
        return false;
    }
    if (!type || *type != SX_SCS_32BIT_BINARY) {
        std::fprintf(stderr, "File error: %s is not a 32-bit Windows executable\n", path.c_str());
        return false;
    }
    return true;
}

void PrintStop(const LoadingRun& run, LoadingRun::Stop stop) {
    char line[128];
    switch (stop) {
        case LoadingRun::Stop::first_line:
            std::snprintf(line, sizeof line, "Stopped on the first line at %08X\n", run.stop_address);
            break;
        case LoadingRun::Stop::process_end:
            std::snprintf(line, sizeof line, "The program ended (exit code %u) before any line\n",
                          run.exit_code);
            break;
        case LoadingRun::Stop::no_line:
            std::snprintf(line, sizeof line, "No line to stop on: the program has no line information\n");
            break;
        case LoadingRun::Stop::failed:
            std::snprintf(line, sizeof line, "Waiting for the program failed (error %u)\n", run.wait_error);
            break;
    }
    std::cout << line;
}

int Run(int argc, char** argv) {
    TABLES_PREDEFINED();
    ErrorStreamSink sink;
    UI_SET_MESSAGE_SINK(&sink);
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fputs(USAGE, stderr);
        return EXIT_BAD_FILE;
    }
    if (!CheckProgram(options.program)) return EXIT_BAD_FILE;
    std::string exename = FullPath(options.program);
    std::string command_line = "\"" + exename + "\"";
    for (const std::string& a : options.arguments) command_line += " " + Quote(a);

    TABLES_RESET();
    LoadingRun run;
    run.bench = options.bench;
    WinResult started = run.start(exename, command_line);
    if (!started) {
        std::fprintf(stderr, "PROBLEM: no debugged pgm -->%s error :%u\n", exename.c_str(), started.error);
        return EXIT_RUN_FAILED;
    }
    LoadingRun::Stop stop = run.run();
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
        PrintStop(run, stop);
        TABLES_TEXT(std::cout);
    }
    std::cout.flush();
    run.end();
    UI_SET_MESSAGE_SINK(nullptr);
    return stop == LoadingRun::Stop::failed ? EXIT_RUN_FAILED : EXIT_OK;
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
