// The command line of sextant-symbols: its options, the program and the program's arguments, and
// the usage text. Main thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sextant {

struct TSYMBOLSOPTIONS {
    bool json = false;
    bool bench = false;
    bool run = false;         // run the program to its end before printing
    int32_t steps = -1;       // "Next step" commands after the first line; -1: none asked
    uint32_t timeout_s = 60;  // the program is killed when it takes longer
    std::string program;
    std::vector<std::string> arguments;
};

extern const char* const SYMBOLS_USAGE;

// False when the command line is not understood (the usage is then shown).
bool SYMBOLS_OPTIONS(int argc, char** argv, TSYMBOLSOPTIONS& options);

// The arguments as they follow the program's name on its command line: each quoted when it holds
// blanks or quotes, as the program's C runtime will split them again.
std::string SYMBOLS_ARGUMENTS(const std::vector<std::string>& arguments);

}  // namespace sextant
