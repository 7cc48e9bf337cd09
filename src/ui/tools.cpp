// The tools menu's texts and numbers (see tools.h). Portable; window thread.
#include "ui/tools.h"

#include <cmath>
#include <cstdio>

#include "ui/input_value.h"

namespace sextant {

// Turns menu input into texts and numbers, with no system calls of its own. A typed number goes
// through DHB_NUMBER to a double, which DHB_TEXT writes out in three bases; a list of paths
// becomes one command line by quoting each argument here. Backslashes are held back until the next
// character shows whether they must double: a\"b becomes "a\\\"b".
std::string ARG_QUOTE(const std::string& text) {
    std::string quoted = "\"";
    size_t backslashes = 0;
    for (char c : text) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes before a quote are doubled and the quote escaped; before anything else they
        // stand as they are.
        quoted.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(2 * backslashes, '\\');
    return quoted + "\"";
}

std::string IDE_CMDLINE(const std::string& ide, const std::vector<std::string>& sources) {
    std::string line = ARG_QUOTE(ide);
    for (const std::string& s : sources) line += " " + ARG_QUOTE(s);
    return line;
}

std::string PATH_FOLDER(const std::string& path) {
    const size_t slash = path.rfind('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Only text that does not start with & has its D turned into e: 1D3 is read as 1e3, while the hex
// digit in &h1D survives. &17 becomes &o17.
double DHB_NUMBER(const std::string& text) {
    const size_t at = text.find_first_not_of(" \t");
    if (at == std::string::npos) return 0;
    std::string number = text.substr(at);
    if (number.size() > 1 && number[0] == '&' && number[1] >= '0' && number[1] <= '9')
        number.insert(1, "o");
    else if (number[0] != '&')
        for (char& c : number)
            if (c == 'd' || c == 'D') c = 'e';
    return INPUT_NUMBER(number);
}

namespace {

// Clamps before casting, because a cast outside the target's range is undefined. The first literal
// is 2^64 once stored as a double. Negatives pass through int64_t, so -1 shows as sixteen Fs in
// hexadecimal.
uint64_t AsInteger(double value) {
    const double rounded = std::nearbyint(value);
    if (rounded >= 18446744073709551615.0) return UINT64_MAX;
    if (rounded >= 9223372036854775808.0) return static_cast<uint64_t>(rounded);
    if (rounded <= -9223372036854775808.0) return static_cast<uint64_t>(INT64_MIN);
    return static_cast<uint64_t>(static_cast<int64_t>(rounded));
}

// Takes the lowest digit first, so each one goes in front; the do-while makes 0 give "0". With 4
// bits, 255 gives FF.
std::string Digits(uint64_t value, unsigned bits) {
    static const char digits[] = "0123456789ABCDEF";
    const uint64_t mask = (uint64_t{1} << bits) - 1;
    std::string text;
    do {
        text.insert(text.begin(), digits[value & mask]);
        value >>= bits;
    } while (value != 0);
    return text;
}

}  // namespace

std::string DHB_TEXT(double value) {
    char dec[40] = {};
    std::snprintf(dec, sizeof dec, "%.16g", value);
    const uint64_t integer = AsInteger(value);
    return std::string("Dec= ") + dec + "\nHex=" + Digits(integer, 4) + "\nBin=" + Digits(integer, 1);
}

std::string WINMSG_TEXT(const std::string& typed, const std::string& message) {
    return "Code : " + typed + "\nMessage : " + message;
}

std::string HELP_FILE(const std::string& folder) { return folder + "\\sextant_help\\index.html"; }

}  // namespace sextant
