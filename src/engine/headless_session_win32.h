// A program debugged by the real engine without a window: START_PGM and the event loop on a debug
// thread of the session, the run-mode commands given by the caller (who plays the window thread),
// and every stop the engine shows kept in order. The caller's thread and the debug thread.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/view.h"
#include "engine/handles_win32.h"

namespace sextant {

// One stop as the window shows it: the source file's name, the line number, the procedure and
// the thread that stopped there.
struct TSTEPSTOP {
    std::string src;
    int32_t line = 0;
    std::string proc;
    uint32_t thread = 0;
};

// The view of a run without a window: it keeps each line the debug thread shows. Derived views
// add what their program needs at the other calls.
class StopRecorder : public ViewSink {
public:
    void dsp_change(int32_t line) override;

    std::vector<TSTEPSTOP> stops() const;

private:
    friend class HeadlessSession;
    struct Shown {
        TSTEPSTOP stop;
        uint64_t events_before = 0;  // DEBUG_EVENTS_DONE when the line was shown
    };
    mutable std::mutex lock_;
    std::condition_variable changed_;
    std::vector<Shown> shown_;
    std::thread::id debug_thread_;
};

class HeadlessSession {
public:
    using Clock = std::chrono::steady_clock;
    enum class Wait : int {
        stop,     // a new stop, its event handled: the debuggee waits for a command
        ended,    // the debuggee's process ended (or never started)
        timeout,  // the deadline passed first
    };

    // Installs `view` for the session's life; the message sink is the caller's.
    explicit HeadlessSession(StopRecorder& view);
    ~HeadlessSession();  // kills a debuggee still running
    HeadlessSession(const HeadlessSession&) = delete;
    HeadlessSession& operator=(const HeadlessSession&) = delete;

    // Resets the tables as a new debuggee does and starts `exename` with `arguments` (as they
    // follow the program's name on its command line). False when the system refused to start it
    // (the engine has shown its message) or it did not start before `deadline`.
    bool start(const std::string& exename, const std::string& arguments, Clock::time_point deadline);
    // Waits for the first stop not yet waited for.
    Wait wait_stop(Clock::time_point deadline);
    // The "Next step" command, and the release ("FREE", its question answered by the message
    // sink): the debuggee runs on with no line armed, still debugged, its libraries still loaded
    // into the tables at their load events, and no thread waits for another's command.
    void step();
    void release();
    // Terminates the debuggee and waits until the engine has handled its end; false when the
    // debug thread did not end within `limit_ms` (it is then left behind).
    bool kill(uint32_t limit_ms);

    bool ended() const { return done_; }
    // The process's exit code once it ended by itself; nothing when it could not be read.
    bool exit_code(uint32_t& code) const;

private:
    void join(uint32_t limit_ms);

    StopRecorder& view_;
    std::thread debug_;
    std::atomic<bool> done_{false};
    size_t waited_ = 0;  // stops already returned by wait_stop
    OwnedHandle watch_;  // the debuggee's process, opened to read its exit code
};

}  // namespace sextant
