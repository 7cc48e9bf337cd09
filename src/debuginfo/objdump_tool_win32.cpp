// Running objdump.exe with its output read through an anonymous pipe on a thread of its own, so
// that a child that hangs or writes without end cannot hold the caller: after the time limit it
// is ended and what it left in the pipe read. Debug thread (DWARF) or window thread
// (disassembly); the reading thread lives for one run.
#include "debuginfo/objdump_tool_win32.h"

#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sextant {

namespace {

class Handle {
public:
    Handle() = default;
    explicit Handle(HANDLE h) : h_(h) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { reset(); }
    HANDLE get() const { return h_; }
    HANDLE* out() {
        reset();
        return &h_;
    }
    void reset() {
        if (h_ && h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
        h_ = nullptr;
    }

private:
    HANDLE h_ = nullptr;
};

std::wstring wide(const std::string& s) {
    if (s.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring w(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
    return w;
}

std::string narrow(const std::wstring& w) {
    if (w.empty()) return {};
    const int n =
        WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
    return s;
}

std::string own_folder() {
    std::vector<wchar_t> path(32768);
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    std::wstring w(path.data(), n);
    const size_t cut = w.find_last_of(L"\\/");
    return narrow(cut == std::wstring::npos ? std::wstring() : w.substr(0, cut));
}

// The pipe read on a thread of its own with blocking reads, the chunks handed to the caller's
// thread through a short queue: objdump writes at its own pace, and the caller waits for data
// or for the time limit, never on the pipe itself. The queue is bounded: a reader ahead of the
// caller waits for room.
class PipeReader {
public:
    explicit PipeReader(HANDLE pipe) : pipe_(pipe), thread_([this] { loop(); }) {}
    PipeReader(const PipeReader&) = delete;
    PipeReader& operator=(const PipeReader&) = delete;
    ~PipeReader() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        room_.notify_all();
        thread_.join();
    }
    // The next chunk, waiting at most until `deadline`; false at the end of the output (`ended`)
    // or when the deadline passed first.
    bool next(std::vector<char>& chunk, std::chrono::steady_clock::time_point deadline, bool& ended) {
        std::unique_lock<std::mutex> lock(mutex_);
        data_.wait_until(lock, deadline, [&] { return !chunks_.empty() || done_; });
        ended = chunks_.empty() && done_;
        if (chunks_.empty()) return false;
        chunk = std::move(chunks_.front());
        chunks_.pop_front();
        room_.notify_one();
        return true;
    }

private:
    static constexpr size_t CHUNK = 64 << 10, QUEUED_MAX = 16;

    void loop() {
        for (;;) {
            std::vector<char> chunk(CHUNK);
            DWORD read = 0;
            const bool got =
                ReadFile(pipe_, chunk.data(), static_cast<DWORD>(chunk.size()), &read, nullptr) && read > 0;
            std::unique_lock<std::mutex> lock(mutex_);
            if (!got) break;
            chunk.resize(read);
            room_.wait(lock, [&] { return chunks_.size() < QUEUED_MAX || stopping_; });
            if (stopping_) break;
            chunks_.push_back(std::move(chunk));
            data_.notify_one();
        }
        std::lock_guard<std::mutex> lock(mutex_);
        done_ = true;
        data_.notify_all();
    }

    HANDLE pipe_;
    std::mutex mutex_;
    std::condition_variable data_, room_;
    std::deque<std::vector<char>> chunks_;
    bool done_ = false, stopping_ = false;
    std::thread thread_;
};

constexpr DWORD PIPE_SIZE = 1u << 20;

}  // namespace

ObjdumpWin32::ObjdumpWin32(std::string tool, uint32_t seconds) : tool_(std::move(tool)), seconds_(seconds) {}

std::string ObjdumpWin32::folder() const {
    if (tool_.empty()) return own_folder();
    const size_t cut = tool_.find_last_of("\\/");
    return cut == std::string::npos ? std::string() : tool_.substr(0, cut);
}

bool ObjdumpWin32::available() const {
    const std::string tool = tool_.empty() ? own_folder() + "\\objdump.exe" : tool_;
    const DWORD a = GetFileAttributesW(wide(tool).c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

ObjdumpRun ObjdumpWin32::run(const std::string& options, const std::string& image, const ListingLine& line) {
    ObjdumpRun result;
    if (!available()) {
        result.status = ObjdumpStatus::NO_TOOL;
        return result;
    }
    const std::string tool = tool_.empty() ? own_folder() + "\\objdump.exe" : tool_;
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    Handle read_end, write_end;
    // NOTE(2026-12-25): with Wine's default pipe of a few KB objdump waits on every write for
    // the reader; a large pipe lets it write its listing at its own pace.
    if (!CreatePipe(read_end.out(), write_end.out(), &inherit, PIPE_SIZE)) {
        result.status = ObjdumpStatus::NO_PIPE;
        result.error = GetLastError();
        return result;
    }
    SetHandleInformation(read_end.get(), HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = write_end.get();
    si.hStdError = write_end.get();
    std::wstring cmdl = L"\"" + wide(tool) + L"\" " + wide(options) + L" \"" + wide(image) + L"\"";
    PROCESS_INFORMATION pi{};
    const BOOL started = CreateProcessW(nullptr, cmdl.data(), nullptr, nullptr, TRUE,
                                        CREATE_NO_WINDOW | NORMAL_PRIORITY_CLASS, nullptr, nullptr, &si, &pi);
    const DWORD start_error = GetLastError();
    // Only the child holds the writing end now: the pipe ends when the child does.
    write_end.reset();
    if (!started) {
        result.status = ObjdumpStatus::NOT_STARTED;
        result.error = start_error;
        return result;
    }
    Handle process(pi.hProcess), thread(pi.hThread);
    ListingSplitter lines(line);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds_);
    {
        PipeReader reader(read_end.get());
        std::vector<char> chunk;
        bool ended = false;
        for (;;) {
            if (reader.next(chunk, deadline, ended)) {
                lines.feed(chunk.data(), chunk.size());
                continue;
            }
            if (ended) break;
            // The time limit: objdump is ended, which closes the pipe's other end and so ends the
            // reader's last read; what it wrote until then is read.
            TerminateProcess(process.get(), 1);
            WaitForSingleObject(process.get(), 5000);
            result.status = ObjdumpStatus::TIMED_OUT;
            result.seconds = seconds_;
            const auto drain = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (reader.next(chunk, drain, ended)) lines.feed(chunk.data(), chunk.size());
            break;
        }
    }
    lines.finish();
    WaitForSingleObject(process.get(), 5000);
    DWORD code = 0;
    if (GetExitCodeProcess(process.get(), &code) && code != STILL_ACTIVE) result.exit_code = code;
    return result;
}

ObjdumpWin32& OBJDUMP_WIN32() {
    static ObjdumpWin32 runner;
    return runner;
}

}  // namespace sextant
