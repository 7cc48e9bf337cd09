// Reading the command line of sextant-symbols (see symbols_options.h). Main thread.
#include "app/symbols_options.h"

#include <cstdlib>

namespace sextant {

// Turns the tool's command line into a TSYMBOLSOPTIONS, and the program's own arguments back into
// one string. SYMBOLS_OPTIONS reads options up to the first word that is not one, takes that as
// the program and keeps the rest unread: in "--run a.exe --json", --json belongs to a.exe.
// SYMBOLS_ARGUMENTS joins that rest, with Quote protecting each argument.
const char* const SYMBOLS_USAGE =
    "usage: sextant-symbols [--json] [--run] [--steps N] [--timeout SECONDS] [--bench] PROGRAM.exe "
    "[arguments]\n"
    "  Starts PROGRAM under the debugger, loads its debug information and that of the libraries\n"
    "  loaded before its first line, prints the tables and ends the program.\n"
    "  --json             one JSON object instead of the text listing\n"
    "  --run              run the program to its end (released, as \"FREE\" does), loading every\n"
    "                     library it loads on the way, then print the tables\n"
    "  --steps N          after the first line, step N times as \"Next step\" does (or until the\n"
    "                     program ends) and print each stop: source file, line, procedure, thread\n"
    "  --timeout SECONDS  kill the program when it takes longer (default 60); exit code 1\n"
    "  --bench            only the loading time and a bare read of the same sections\n"
    "  Exit codes: 0 done, 1 the program could not be run or was killed at the time limit,\n"
    "  2 a wrong command line or a file that can not be debugged.\n";

namespace {

// A whole decimal number from `min` to `max`.
bool Number(const char* text, long min, long max, long& value) {
    // strtol would read an empty text as 0 with nothing left over, which --steps would accept.
    if (!text || !*text) return false;
    char* end = nullptr;
    value = std::strtol(text, &end, 10);
    // "12x" fails because end stops at the x. An overflowing number is clamped to the limits of
    // long, outside the ranges asked for here.
    return *end == '\0' && value >= min && value <= max;
}

}  // namespace

bool SYMBOLS_OPTIONS(int argc, char** argv, TSYMBOLSOPTIONS& options) {
    int k = 1;
    for (; k < argc; ++k) {
        std::string a = argv[k];
        long value = 0;
        if (a == "--json") {
            options.json = true;
        } else if (a == "--bench") {
            options.bench = true;
        } else if (a == "--run") {
            options.run = true;
        } else if (a == "--steps" || a == "--timeout") {
            // A day at most: the limit is kept in milliseconds.
            const bool steps = a == "--steps";
            // ++k steps onto the option's value, so the loop does not read it as a word of its
            // own. The highest timeout, 86400 s, makes 86400000 ms, which fits in 32 bits.
            if (++k >= argc || !Number(argv[k], steps ? 0 : 1, steps ? 100000000 : 86400, value))
                return false;
            if (steps)
                options.steps = static_cast<int32_t>(value);
            else
                options.timeout_s = static_cast<uint32_t>(value);
        } else if (a.size() > 1 && a[0] == '-') {
            return false;
        } else {
            // A lone "-" also ends the options and is taken as the program.
            break;
        }
    }
    if (k >= argc) return false;
    // The benchmark times the loading up to the first line only.
    if (options.bench && (options.run || options.steps >= 0)) return false;
    options.program = argv[k];
    options.arguments.assign(argv + k + 1, argv + argc);
    return true;
}

namespace {

std::string Quote(const std::string& argument) {
    // An empty argument is quoted too, or it would vanish from the command line.
    if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos) return argument;
    std::string out = "\"";
    size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are held back until the next character is known, as they are special only
        // before a quote. One backslash and a quote become 1 * 2 + 1 = 3 backslashes and the
        // quote; before another character the count stays as it was.
        out.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        out += c;
    }
    // Doubled because the closing quote follows: a single trailing backslash would escape it and
    // run this argument into the next.
    out.append(backslashes * 2, '\\');
    return out + "\"";
}

}  // namespace

std::string SYMBOLS_ARGUMENTS(const std::vector<std::string>& arguments) {
    std::string line;
    for (const std::string& a : arguments) line += (line.empty() ? "" : " ") + Quote(a);
    return line;
}

}  // namespace sextant
