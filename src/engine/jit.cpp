// The just-in-time command lines and the attach list's lines (see jit.h). Portable; window thread.
#include "engine/jit.h"

namespace sextant {

const char* const JIT_DRWTSN = "DRWTSN32 -p %ld -e %ld -g";

// Changes only A to Z, whatever the locale; other bytes, accented letters included, are compared
// as they are.
std::string JIT_LOWER(const std::string& text) {
    std::string lower = text;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// The folder is lower-cased too: C:\50% gives c:\50%%\sextant.exe between the quotes.
std::string JIT_OWN(const std::string& folder) {
    std::string path;
    for (char c : JIT_LOWER(folder) + "\\sextant.exe") {
        path += c;
        if (c == '%') path += '%';
    }
    return "\"" + path + "\" -p %ld -e %ld -g";
}

// An empty current command differs from the default, so DEFAULT is then offered.
TJITCHOICES JIT_CHOICES(const std::string& current, const std::string& previous, const std::string& own) {
    const std::string drwtsn = JIT_LOWER(JIT_DRWTSN);
    TJITCHOICES c;
    c.DEFAULT = JIT_LOWER(current) != drwtsn;
    c.PREVIOUS = !previous.empty() && JIT_LOWER(previous) != drwtsn;
    c.REPLACE = JIT_LOWER(current) != JIT_LOWER(own);
    return c;
}

// The line is 29 characters long for any input; an id of 123456 shows as 12345.
std::string ATTACH_LINE(const std::string& exe, uint32_t pid) {
    std::string name = exe.substr(0, 20);
    name.resize(20, ' ');
    std::string id = std::to_string(pid).substr(0, 5);
    id.resize(5, ' ');
    return name + "  " + id + "  ";
}

}  // namespace sextant
