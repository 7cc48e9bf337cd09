// The log sink: the console and the file, each opened lazily on the first line logged after its
// bit is set and closed by the close command once its bit is clear. Any thread: calls are
// serialised, so that the lines of the two threads never mix within a line.
#include "core/log_sink.h"

#include <ctime>
#include <mutex>

namespace sextant {

std::atomic<uint8_t> FLAGLOG{0};
std::atomic<uint8_t> FLAGTRACE{0};
const char* const LOG_CLOSE_ALL = " $$$$___CLOSE ALL___$$$$ ";

namespace {

constexpr uint8_t LOG_SCREEN = 1;
constexpr uint8_t LOG_FILEBIT = 2;

std::mutex guard;
std::string path;
std::FILE* file = nullptr;
LogConsole* console = nullptr;
bool console_open = false;

std::FILE* plain_open(const std::string& name) { return std::fopen(name.c_str(), "ab"); }
std::FILE* (*opener)(const std::string&) = plain_open;

std::tm Now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#if defined(_WIN32)
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    return local;
}

std::string Format(const std::tm& when, const char* pattern) {
    char text[32] = {};
    std::strftime(text, sizeof text, pattern, &when);
    return text;
}

// The file's first line of an opening: the date padded to 14 characters, then the time.
std::string FileStamp() {
    const std::tm now = Now();
    std::string line = Format(now, "%m-%d-%Y");
    line.resize(14, ' ');
    return line + Format(now, "%H:%M:%S");
}

void FileLine(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), file);
    std::fwrite("\r\n", 1, 2, file);
    std::fflush(file);
}

void CloseUnselected(uint8_t outputs) {
    if (console_open && !(outputs & LOG_SCREEN)) {
        if (console) console->close();
        console_open = false;
    }
    if (file && !(outputs & LOG_FILEBIT)) {
        std::fclose(file);
        file = nullptr;
    }
}

}  // namespace

std::string LOG_CONSOLE_HEADER() {
    const std::tm now = Now();
    return "\r\n" + Format(now, "%m-%d-%Y") + " " + Format(now, "%H:%M:%S") + "\r\n";
}

void LOG_FILE_SET(const std::string& name) {
    std::lock_guard<std::mutex> lock(guard);
    path = name;
}

std::string LOG_FILE() {
    std::lock_guard<std::mutex> lock(guard);
    return path;
}

void LOG_OPENER_SET(std::FILE* (*open)(const std::string&)) {
    std::lock_guard<std::mutex> lock(guard);
    opener = open ? open : plain_open;
}

void LOG_CONSOLE_SET(LogConsole* given) {
    std::lock_guard<std::mutex> lock(guard);
    if (console_open && console) console->close();
    console_open = false;
    console = given;
}

bool LOG_CONSOLE_OPEN() {
    std::lock_guard<std::mutex> lock(guard);
    return console_open;
}

void DBG_PRT(const std::string& text) {
    std::lock_guard<std::mutex> lock(guard);
    const uint8_t outputs = FLAGLOG;
    if (text == LOG_CLOSE_ALL) {
        CloseUnselected(outputs);
        return;
    }
    if ((outputs & LOG_SCREEN) && !console_open && console)
        console_open = console->open(LOG_CONSOLE_HEADER());
    if ((outputs & LOG_FILEBIT) && !file && !path.empty()) {
        file = opener(path);
        if (file) FileLine(FileStamp());
    }
    if ((outputs & LOG_SCREEN) && console_open) console->write(text + "\r\n");
    if ((outputs & LOG_FILEBIT) && file) FileLine(text);
}

}  // namespace sextant
