// The command-line forms of a start and the executable name of a source. Window thread.
#include "engine/start_cmdline.h"

#include <vector>

#include "engine/cmdline_words.h"

namespace sextant {

// Turns text into start decisions by plain string work, keeping no state between calls.
// START_CMDLINE splits the line into words and lets the first word's ending choose a run or a
// compile before it considers an attach, so attach switches behind an executable name stay that
// program's arguments. The name it returns is not looked up; START_RESOLVE does that separately,
// probing the disk only through the `exists` callback its caller passes in.
const std::string NOFILE_NAME = "\xA3$_NO$FILE_$\xA3";

namespace {

bool Blank(char c) { return c == ' ' || c == '\t'; }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// `ending` must be given in lower case, since only the name's characters are lowered.
bool EndsWith(const std::string& name, const char* ending) {
    const size_t n = std::char_traits<char>::length(ending);
    if (name.size() < n) return false;
    for (size_t k = 0; k < n; ++k)
        if (Lower(name[name.size() - n + k]) != ending[k]) return false;
    return true;
}

bool Separator(char c) { return c == '\\' || c == '/'; }

// A drive ("C:", also "C:x", relative to that drive's folder), a UNC or device prefix (two
// separators), or the root of the current drive: nothing to look for in a folder.
bool Anchored(const std::string& name) {
    if (name.size() >= 2 && name[1] == ':') return true;
    return !name.empty() && Separator(name[0]);
}

std::string InFolder(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return Separator(folder.back()) ? folder + name : folder + "\\" + name;
}

// The integer three characters after the key found at `at` (the key, then one blank).
int64_t ValueAfter(const std::string& line, size_t at) {
    // The bound keeps substr from throwing when the key ends the line; a key with nothing after it
    // yields 0.
    return at + 3 <= line.size() ? START_VALINT(line.substr(at + 3)) : 0;
}

}  // namespace

std::string START_TRIM(const std::string& text) {
    size_t b = 0, e = text.size();
    while (b < e && Blank(text[b])) ++b;
    while (e > b && Blank(text[e - 1])) --e;
    return text.substr(b, e - b);
}

int64_t START_VALINT(const std::string& text) {
    size_t k = 0;
    while (k < text.size() && Blank(text[k])) ++k;
    bool negative = false;
    // Either sign is consumed here, but only a minus sets the flag.
    if (k < text.size() && (text[k] == '-' || text[k] == '+')) negative = text[k++] == '-';
    int64_t value = 0;
    for (; k < text.size() && text[k] >= '0' && text[k] <= '9'; ++k) {
        // At or below this bound, value * 10 + 9 still fits. Beyond it the digits read so far are
        // returned, not 0, and negating them cannot overflow.
        if (value > (INT64_MAX - 9) / 10) break;  // far beyond any id: stop growing
        value = value * 10 + (text[k] - '0');
    }
    return negative ? -value : value;
}

START_REQUEST START_CMDLINE(const std::string& cmdline) {
    START_REQUEST request;
    const std::vector<CMDLINE_WORD> words = CMDLINE_SPLIT(cmdline);
    if (!words.empty() && START_IS_EXE(words[0].TEXT)) {
        request.file = words[0].TEXT;
        request.args = CMDLINE_REST(cmdline, words, 1);
        return request;
    }
    if (!words.empty() && START_IS_BAS(words[0].TEXT)) {
        request.file = words[0].TEXT;
        request.fbc_options = true;
        request.options = CMDLINE_REST(cmdline, words, 1);
        return request;
    }
    size_t p = cmdline.find("-p");
    if (p != std::string::npos && cmdline.find("-e") != std::string::npos &&
        cmdline.find("-g") != std::string::npos) {
        // The event key is sought after "-p" first, then from the start, so both orders work: "-p
        // 1234 -e 56 -g" and "-e 56 -p 1234 -g" each give pid 1234 and event 56.
        size_t e = cmdline.find("-e", p);
        if (e == std::string::npos) e = cmdline.find("-e");
        request.attach = true;
        request.pid = static_cast<uint32_t>(ValueAfter(cmdline, p));
        request.event = static_cast<uintptr_t>(ValueAfter(cmdline, e));
    }
    return request;
}

std::string START_RESOLVE(const std::string& name, const std::string& current_folder,
                          const std::string& own_folder,
                          const std::function<bool(const std::string&)>& exists) {
    if (name.empty() || Anchored(name)) return name;
    for (const std::string* folder : {&current_folder, &own_folder}) {
        // With an empty folder InFolder would return the bare name, and `exists` would be asked
        // about a path tied to no folder.
        if (folder->empty()) continue;
        std::string candidate = InFolder(*folder, name);
        if (exists(candidate)) return candidate;
    }
    return name;
}

std::string START_ARGUMENTS(const std::string& process_cmdline) {
    size_t k = 0, n = process_cmdline.size();
    while (k < n && Blank(process_cmdline[k])) ++k;
    if (k < n && process_cmdline[k] == '"') {
        size_t close = process_cmdline.find('"', k + 1);
        // An opening quote without a partner makes the whole line the program, leaving no
        // arguments. With "C:\a b\x.exe" in quotes followed by -v 1, the result is -v 1.
        k = close == std::string::npos ? n : close + 1;
    } else {
        while (k < n && !Blank(process_cmdline[k])) ++k;
    }
    while (k < n && Blank(process_cmdline[k])) ++k;
    return process_cmdline.substr(k);
}

bool START_IS_EXE(const std::string& name) { return EndsWith(name, ".exe"); }

bool START_IS_BAS(const std::string& name) { return EndsWith(name, ".bas"); }

std::string START_EXE_OF_SOURCE(const std::string& source) {
    size_t name = source.find_last_of("\\/:");
    size_t dot = source.rfind('.');
    // A dot before the last separator belongs to a folder: "C:\my.dir\prog" becomes
    // "C:\my.dir\prog.exe", while "a.b.bas" loses only its last extension and gives "a.b.exe".
    if (dot == std::string::npos || (name != std::string::npos && dot < name)) return source + ".exe";
    return source.substr(0, dot) + ".exe";
}

}  // namespace sextant
