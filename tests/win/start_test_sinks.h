// The seams of the engine tests of starting and ending a debuggee: a message sink that answers
// each caption as the test says and lets the test wait for a box, a view that records what the
// engine shows (stops, compile log, titles), and a fixture that leaves no debuggee behind.
// The test's thread plays the window thread; the boxes and most view calls come from the debug
// thread.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/engine_state.h"
#include "engine/event_loop_win32.h"
#include "engine/kill_process_win32.h"
#include "engine/start_debuggee_win32.h"
#include "engine/start_recent.h"
#include "core/messages.h"
#include "core/view.h"
#include "win/fixture_paths.h"

namespace sextant::test {

constexpr int WAIT_MS = 30000;  // anything the engine does here takes far less

struct ShownBox {
    std::string caption, text;
    unsigned flags = 0;
};

class ScriptedBoxes : public MessageSink {
public:
    int show(const std::string& caption, const std::string& text, unsigned flags) override {
        std::lock_guard<std::mutex> lock(mutex_);
        boxes_.push_back({caption, text, flags});
        changed_.notify_all();
        auto found = answers_.find(caption);
        if (found != answers_.end()) return found->second;
        return (flags & 0xF) == SX_MB_OK ? SX_IDOK : SX_IDYES;
    }
    // The answer to every box with that caption from now on (yes by default for questions).
    void answer(const std::string& caption, int button) {
        std::lock_guard<std::mutex> lock(mutex_);
        answers_[caption] = button;
    }
    // Waits until `count` boxes with the caption were shown.
    bool wait_for(const std::string& caption, size_t count = 1, int ms = WAIT_MS) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::milliseconds(ms),
                                 [&] { return count_locked(caption) >= count; });
    }
    size_t count(const std::string& caption) {
        std::lock_guard<std::mutex> lock(mutex_);
        return count_locked(caption);
    }
    std::vector<ShownBox> with(const std::string& caption) {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<ShownBox> found;
        for (const ShownBox& b : boxes_)
            if (b.caption == caption) found.push_back(b);
        return found;
    }
    std::vector<ShownBox> all() {
        std::lock_guard<std::mutex> lock(mutex_);
        return boxes_;
    }

private:
    size_t count_locked(const std::string& caption) const {
        size_t n = 0;
        for (const ShownBox& b : boxes_) n += b.caption == caption;
        return n;
    }
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<ShownBox> boxes_;
    std::map<std::string, int> answers_;
};

class EngineView : public ViewSink {
public:
    void dsp_change(int32_t line) override {
        std::lock_guard<std::mutex> lock(mutex_);
        stops_.push_back(line);
        // Counted before the event of this stop is continued.
        events_at_stop_ = DEBUG_EVENTS_DONE;
        changed_.notify_all();
    }
    void show_compile_log(const std::string& title, const std::string& log) override {
        std::lock_guard<std::mutex> lock(mutex_);
        log_title = title;
        log_text = log;
    }
    void window_title(const std::string& text) override {
        std::lock_guard<std::mutex> lock(mutex_);
        title = text;
    }
    void restart_tooltip(const std::string& text) override {
        std::lock_guard<std::mutex> lock(mutex_);
        tooltip = text;
    }
    std::string pick_file(const std::string& t, const std::string& filter) override {
        std::lock_guard<std::mutex> lock(mutex_);
        pick_title = t;
        pick_filter = filter;
        return picked;
    }

    size_t stops() {
        std::lock_guard<std::mutex> lock(mutex_);
        return stops_.size();
    }
    int32_t last_stop() {
        std::lock_guard<std::mutex> lock(mutex_);
        return stops_.empty() ? 0 : stops_.back();
    }
    // Waits for the count-th stop; the stop is complete once its event is continued.
    bool wait_stop(size_t count, int ms = WAIT_MS) {
        uint64_t seen = 0;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            if (!changed_.wait_for(lock, std::chrono::milliseconds(ms),
                                   [&] { return stops_.size() >= count; }))
                return false;
            seen = events_at_stop_;
        }
        DWORD begin = GetTickCount();
        while (DEBUG_EVENTS_DONE == seen && GetTickCount() - begin < static_cast<DWORD>(ms)) Sleep(5);
        return DEBUG_EVENTS_DONE != seen;
    }

    std::string log_title, log_text, title, tooltip, pick_title, pick_filter, picked;

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<int32_t> stops_;
    uint64_t events_at_stop_ = 0;
};

// Waits until `done()` holds (polling), at most `ms`.
template <typename F>
bool WAIT_UNTIL(F done, int ms = WAIT_MS) {
    DWORD begin = GetTickCount();
    while (!done()) {
        if (GetTickCount() - begin >= static_cast<DWORD>(ms)) return false;
        Sleep(5);
    }
    return true;
}

// Every test starts with no debuggee and sinks installed, and ends killing what it left.
class StartTest : public ::testing::Test {
protected:
    void SetUp() override {
        UI_SET_MESSAGE_SINK(&boxes);
        VIEW_SET_SINK(&view);
        FBCEXE.clear();
        CMDLFBC.clear();
        FLAGRESTART = -1;
        FLAGWTCH = 0;
        // Each test begins with an empty recent list, as on a first run.
        SAVEXE.fill("");
        CMDEXE.fill("");
        for (auto& row : WTCHEXE) row.fill("");
        for (auto& row : BRKEXE) row.fill("");
    }
    void TearDown() override {
        if (PRUN != 0) {
            boxes.answer("Kill current running Program ?", SX_IDYES);
            KILL_PROCESS(KILL_REASON_COMMAND);
        }
        EXPECT_TRUE(DEBUG_THREAD_END(WAIT_MS)) << "the debug thread did not end";
        UI_SET_MESSAGE_SINK(nullptr);
        VIEW_SET_SINK(nullptr);
    }
    // Starts `file` through TREAT_FILE and waits for the first stop.
    bool StartAndStop(const std::string& file) {
        size_t before = view.stops();
        TREAT_FILE(file);
        return view.wait_stop(before + 1);
    }

    ScriptedBoxes boxes;
    EngineView view;
};

// The compile log lies beside the test program, shared by the test processes that run side by
// side, each pool slot under a Wine server of its own: a named mutex reaches only the processes of
// one server. A lock on a byte of a file beside the log is also a lock of the Linux file, which
// every server sees, and it ends with the process that holds it. A test that compiles holds it for
// its whole run.
class CompileLogLock {
public:
    CompileLogLock()
        : file_(CreateFileA((FIXTURE_DIR() + "sextant_wintests_compile.lock").c_str(),
                            GENERIC_READ | GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr)) {
        if (file_ == INVALID_HANDLE_VALUE) {
            ADD_FAILURE() << "the compile log's lock file cannot be opened";
            return;
        }
        OVERLAPPED at{};
        // Another server's lock is seen only as a refusal, never waited for: ask again.
        while (!LockFileEx(file_, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at))
            Sleep(20);
    }
    ~CompileLogLock() {
        if (file_ == INVALID_HANDLE_VALUE) return;
        OVERLAPPED at{};
        UnlockFileEx(file_, 0, 1, 0, &at);
        CloseHandle(file_);
    }
    CompileLogLock(const CompileLogLock&) = delete;
    CompileLogLock& operator=(const CompileLogLock&) = delete;

private:
    HANDLE file_;
};

// A process id that no process has (ids are multiples of 4 below 2^32).
constexpr uint32_t NO_SUCH_PID = 0xFFFFFFF1u;

// Opens the debuggee's process for the test's own checks (still valid after Sextant closes its
// handle).
inline HANDLE OPEN_WATCH(uint32_t pid) {
    return OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
}

}  // namespace sextant::test
