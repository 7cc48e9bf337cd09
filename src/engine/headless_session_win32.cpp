// The engine run without a window (see headless_session_win32.h). The recorder is called on the
// debug thread; the session's commands run on the caller's thread, as the window's would.
#include "engine/headless_session_win32.h"

#include <windows.h>

#include <algorithm>

#include "debuginfo/tables.h"
#include "engine/debuggee_win32.h"
#include "engine/engine_lock.h"
#include "engine/engine_state.h"
#include "engine/event_loop_win32.h"
#include "engine/line_dispatch_win32.h"
#include "engine/start_debuggee_win32.h"
#include "engine/start_recent.h"
#include "engine/start_reset.h"
#include "engine/threads.h"

namespace sextant {

namespace {

// How often the waits look at the engine's state between notifications.
constexpr DWORD POLL_MS = 2;

std::string FileName(const std::string& path) {
    size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// What the window shows for RLINE[i] stopped on by the current thread.
TSTEPSTOP StopAt(int32_t i) {
    TSTEPSTOP s;
    if (i < 1 || i > std::min(LINENB, static_cast<int32_t>(RLINE.size()) - 1)) return s;
    const TLINE& l = RLINE[i];
    if (l.SX <= SRCMAX) s.src = FileName(SOURCE[l.SX]);
    s.line = l.NU;
    if (l.PX >= 1 && l.PX < PROC.size()) s.proc = PROC[l.PX].NM;
    int32_t cur = THREADCUR;
    if (THREAD_VALID(cur)) s.thread = THREAD[cur].ID;
    return s;
}

bool Remaining(HeadlessSession::Clock::time_point deadline) {
    return HeadlessSession::Clock::now() < deadline;
}

}  // namespace

void StopRecorder::dsp_change(int32_t line) {
    // A line shown by the caller's own command (a change of thread) is no stop of the debuggee.
    if (std::this_thread::get_id() != debug_thread_) return;
    {
        std::lock_guard<std::mutex> g(lock_);
        shown_.push_back({StopAt(line), DEBUG_EVENTS_DONE.load()});
    }
    changed_.notify_all();
}

std::vector<TSTEPSTOP> StopRecorder::stops() const {
    std::lock_guard<std::mutex> g(lock_);
    std::vector<TSTEPSTOP> out;
    for (const Shown& s : shown_) out.push_back(s.stop);
    return out;
}

HeadlessSession::HeadlessSession(StopRecorder& view) : view_(view) { VIEW_SET_SINK(&view_); }

HeadlessSession::~HeadlessSession() {
    if (debug_.joinable() && !done_) kill(10000);
    join(10000);
    VIEW_SET_SINK(nullptr);
}

bool HeadlessSession::start(const std::string& exename, const std::string& arguments,
                            Clock::time_point deadline) {
    FLAGRESTART = -1;
    DEBUGGEE_RESET();
    DBGPROCID = 0;
    EXENAME = exename;
    CMDEXE[0] = arguments;
    done_ = false;
    debug_ = std::thread([this] {
        view_.debug_thread_ = std::this_thread::get_id();
        START_PGM();
        {
            // Under the recorder's lock: a waiter between its test and its sleep would miss it.
            std::lock_guard<std::mutex> g(view_.lock_);
            done_ = true;
        }
        view_.changed_.notify_all();
    });
    while (DBGPROCID == 0 && !done_) {
        if (!Remaining(deadline)) return false;
        Sleep(POLL_MS);
    }
    if (DBGPROCID == 0) return false;  // the system refused: START_PGM said so
    watch_ = OwnedHandle(OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DBGPROCID));
    return true;
}

HeadlessSession::Wait HeadlessSession::wait_stop(Clock::time_point deadline) {
    StopRecorder::Shown shown;
    {
        std::unique_lock<std::mutex> g(view_.lock_);
        if (!view_.changed_.wait_until(g, deadline, [&] { return view_.shown_.size() > waited_ || done_; }))
            return Wait::timeout;
        if (view_.shown_.size() <= waited_) return Wait::ended;
        shown = view_.shown_[waited_++];
    }
    // The stop is complete once its event is continued: its questions are answered and the
    // thread waits, suspended, for the next command.
    while (DEBUG_EVENTS_DONE.load() <= shown.events_before && !done_) {
        if (!Remaining(deadline)) return Wait::timeout;
        Sleep(POLL_MS);
    }
    return done_ ? Wait::ended : Wait::stop;
}

// Commands take the engine's lock as the window's commands do: the debug thread goes on handling
// the events of the program's other threads meanwhile.
void HeadlessSession::step() {
    EngineHold hold;
    RUN_STEP();
}

void HeadlessSession::release() {
    EngineHold hold;
    RUN_RELEASE();
}

bool HeadlessSession::kill(uint32_t limit_ms) {
    if (!debug_.joinable()) return done_;
    if (!done_) {
        // As the kill command does it: the stopped thread is not resumed, the termination ends it.
        EngineHold hold;
        FLAGKILL = -1;
        DEBUGGEE_TERMINATE();
    }
    join(limit_ms);
    return done_;
}

void HeadlessSession::join(uint32_t limit_ms) {
    if (!debug_.joinable()) return;
    Clock::time_point until = Clock::now() + std::chrono::milliseconds(limit_ms);
    while (!done_ && Remaining(until)) Sleep(POLL_MS);
    if (done_)
        debug_.join();
    else
        debug_.detach();  // a debug thread that never ends must not keep the program waiting
}

bool HeadlessSession::exit_code(uint32_t& code) const {
    DWORD value = 0;
    if (!watch_ || !done_ || !GetExitCodeProcess(watch_.get(), &value) || value == STILL_ACTIVE) return false;
    code = value;
    return true;
}

}  // namespace sextant
