// The log sink's file: opened lazily on the first line logged, a dated first line, each line
// ended by CR LF; closed by the close command once no output wants it. Any thread, serialised.
#include "core/log_sink.h"

#include <ctime>
#include <mutex>

namespace sextant {

std::atomic<uint8_t> FLAGLOG{0};
std::atomic<uint8_t> FLAGTRACE{0};
const char* const LOG_CLOSE_ALL = " $$$$___CLOSE ALL___$$$$ ";

namespace {

std::mutex guard;
std::string path;
std::FILE* file = nullptr;

std::FILE* plain_open(const std::string& name) { return std::fopen(name.c_str(), "ab"); }
std::FILE* (*opener)(const std::string&) = plain_open;

// The first line of an opening: the date (mm-dd-yyyy) padded to 14 characters, then the time.
std::string stamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#if defined(_WIN32)
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    char date[16] = {}, time[16] = {};
    std::strftime(date, sizeof date, "%m-%d-%Y", &local);
    std::strftime(time, sizeof time, "%H:%M:%S", &local);
    std::string line = date;
    line.resize(14, ' ');
    return line + time;
}

void write_line(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), file);
    std::fwrite("\r\n", 1, 2, file);
    std::fflush(file);
}

}  // namespace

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

void DBG_PRT(const std::string& text) {
    std::lock_guard<std::mutex> lock(guard);
    const uint8_t outputs = FLAGLOG;
    if (text == LOG_CLOSE_ALL) {
        if (file && outputs == 0) {
            std::fclose(file);
            file = nullptr;
        }
        return;
    }
    if (outputs == 0 || path.empty()) return;
    if (!file) {
        file = opener(path);
        if (!file) return;
        write_line(stamp());
    }
    write_line(text);
}

}  // namespace sextant
