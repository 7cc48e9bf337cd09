// The command-line forms of a start and the executable name of a source. Window thread.
#include "engine/start_cmdline.h"

namespace sextant {

const std::string NOFILE_NAME = "\xA3$_NO$FILE_$\xA3";

namespace {

bool Blank(char c) { return c == ' ' || c == '\t'; }

// A path given in double quotes: the opening quote goes, and the closing one that now starts
// whatever follows it.
void Unquote(std::string& file, std::string& rest) {
    file = START_TRIM(file);
    if (file.empty() || file[0] != '"') return;
    file.erase(0, 1);
    if (!rest.empty() && rest[0] == '"') rest.erase(0, 1);
}

// The integer three characters after the key found at `at` (the key, then one blank).
int64_t ValueAfter(const std::string& line, size_t at) {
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
    if (k < text.size() && (text[k] == '-' || text[k] == '+')) negative = text[k++] == '-';
    int64_t value = 0;
    for (; k < text.size() && text[k] >= '0' && text[k] <= '9'; ++k) {
        if (value > (INT64_MAX - 9) / 10) break;  // far beyond any id: stop growing
        value = value * 10 + (text[k] - '0');
    }
    return negative ? -value : value;
}

START_REQUEST START_CMDLINE(const std::string& cmdline, const std::string& own_folder) {
    START_REQUEST request;
    if (size_t p = cmdline.find(".exe"); p != std::string::npos) {
        std::string rest = cmdline.substr(p + 4);
        request.file = cmdline.substr(0, p + 4);
        Unquote(request.file, rest);
        if (request.file.find(':') == std::string::npos) request.file = own_folder + "\\" + request.file;
        request.args = START_TRIM(rest);
        return request;
    }
    if (size_t p = cmdline.find(".bas"); p != std::string::npos) {
        std::string rest = cmdline.substr(p + 4);
        request.file = cmdline.substr(0, p + 4);
        Unquote(request.file, rest);
        request.fbc_options = true;
        request.options = START_TRIM(rest);
        return request;
    }
    size_t p = cmdline.find("-p");
    if (p != std::string::npos && cmdline.find("-e") != std::string::npos &&
        cmdline.find("-g") != std::string::npos) {
        size_t e = cmdline.find("-e", p);
        if (e == std::string::npos) e = cmdline.find("-e");
        request.attach = true;
        request.pid = static_cast<uint32_t>(ValueAfter(cmdline, p));
        request.event = static_cast<uintptr_t>(ValueAfter(cmdline, e));
    }
    return request;
}

std::string START_ARGUMENTS(const std::string& process_cmdline) {
    size_t k = 0, n = process_cmdline.size();
    while (k < n && Blank(process_cmdline[k])) ++k;
    if (k < n && process_cmdline[k] == '"') {
        size_t close = process_cmdline.find('"', k + 1);
        k = close == std::string::npos ? n : close + 1;
    } else {
        while (k < n && !Blank(process_cmdline[k])) ++k;
    }
    while (k < n && Blank(process_cmdline[k])) ++k;
    return process_cmdline.substr(k);
}

bool START_IS_EXE(const std::string& name) {
    return name.size() >= 4 && name.compare(name.size() - 4, 4, ".exe") == 0;
}

std::string START_EXE_OF_SOURCE(const std::string& source) {
    size_t name = source.find_last_of("\\/:");
    size_t dot = source.rfind('.');
    if (dot == std::string::npos || (name != std::string::npos && dot < name)) return source + ".exe";
    return source.substr(0, dot) + ".exe";
}

}  // namespace sextant
