// The engine test harness: a debug thread running the real event loop on a fixture, a recording
// view and scripted message answers. The test thread plays the window thread.
#include "win/engine_harness.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "debuginfo/tables.h"
#include "engine/debuggee_win32.h"
#include "engine/engine_state.h"
#include "engine/event_loop_win32.h"
#include "engine/kill_process_win32.h"
#include "engine/line_dispatch.h"
#include "engine/line_dispatch_win32.h"
#include "engine/proc_tracking.h"
#include "engine/start_debuggee_win32.h"
#include "engine/start_recent.h"
#include "engine/start_reset.h"
#include "engine/threads.h"
#include "win/fixture_paths.h"

namespace sextant::test {

namespace {

using Clock = std::chrono::steady_clock;

// Polls instead of waiting on a condition variable, because the conditions passed in depend on
// engine globals and atomics that change without notifying anyone. The condition is tested before
// the deadline, so one that already holds succeeds even with a time-out of 0.
bool WaitUntil(const std::function<bool()>& ready, int timeout_ms) {
    auto until = Clock::now() + std::chrono::milliseconds(timeout_ms);
    while (!ready()) {
        if (Clock::now() > until) return false;
        Sleep(2);
    }
    return true;
}

// Cuts after the last separator of either kind: "src\demo.bas" and "src/demo.bas" both give
// "demo.bas", and a name without a separator comes back whole.
std::string FileName(const std::string& path) {
    size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool SameNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t k = 0; k < a.size(); ++k)
        if (tolower(static_cast<unsigned char>(a[k])) != tolower(static_cast<unsigned char>(b[k])))
            return false;
    return true;
}

}  // namespace

// ---- RecordingView ----

void RecordingView::dsp_change(int32_t line) {
    // A line shown by the test thread's own command is not a stop; counting it would shift the
    // indexes wait_stop relies on.
    if (std::this_thread::get_id() != debug_thread) return;
    {
        std::lock_guard<std::mutex> g(lock_);
        // The counter is taken while the event that caused the stop is still being handled, so
        // wait_stop can tell from a later, higher value that the event is finished.
        stops_.push_back({line, DEBUG_EVENTS_DONE.load()});
    }
    changed_.notify_all();
}

// Answers with made-up text that holds the line index, so 12 gives "line text 12" and a test can
// recognize it in what the engine shows.
std::string RecordingView::exception_line(int32_t line) {
    std::lock_guard<std::mutex> g(lock_);
    exception_lines_.push_back(line);
    return "line text " + std::to_string(line);
}

TVHANDLE RecordingView::tree_add(Tree tree, TVHANDLE parent, TVHANDLE after, const std::string& text) {
    (void)after;
    std::lock_guard<std::mutex> g(lock_);
    // Incremented before use, so the first handle is 1 and 0 stays free to mean "no item" or "no
    // parent". Handles are not reused after a deletion.
    TVHANDLE item = ++next_item_;
    items_[item] = TreeItem{tree, parent, text};
    return item;
}

// A handle that is unknown or belongs to another tree changes nothing and returns false.
bool RecordingView::tree_delete(Tree tree, TVHANDLE item) {
    std::lock_guard<std::mutex> g(lock_);
    auto it = items_.find(item);
    if (it == items_.end() || it->second.tree != tree) return false;
    // The item and everything below it.
    std::vector<TVHANDLE> gone{item};
    // The list grows while it is walked, hence the index instead of iterators. With 2 under 1 and
    // 3 under 2, deleting 1 takes it from {1} to {1, 2} to {1, 2, 3}. Erasing waits until the walk
    // is over, as it would invalidate the iterator of the inner loop.
    for (size_t k = 0; k < gone.size(); ++k)
        for (const auto& [handle, i] : items_)
            if (i.parent == gone[k]) gone.push_back(handle);
    for (TVHANDLE h : gone) items_.erase(h);
    return true;
}

void RecordingView::tree_set_text(Tree tree, TVHANDLE item, const std::string& text) {
    std::lock_guard<std::mutex> g(lock_);
    auto it = items_.find(item);
    if (it != items_.end() && it->second.tree == tree) it->second.text = text;
}

void RecordingView::but_enable() {
    std::lock_guard<std::mutex> g(lock_);
    ++but_enable_;
}

void RecordingView::status_text(int part, const std::string& text) {
    std::lock_guard<std::mutex> g(lock_);
    status_[part] = text;
}

std::string RecordingView::status(int part) const {
    std::lock_guard<std::mutex> g(lock_);
    auto it = status_.find(part);
    return it == status_.end() ? std::string() : it->second;
}

void RecordingView::brk_color(int32_t, int32_t nline, int32_t, int32_t typ) {
    std::lock_guard<std::mutex> g(lock_);
    marks_.push_back(std::to_string(nline) + ":" + std::to_string(typ));
}

void RecordingView::brk_manage(const std::string& title) {
    std::lock_guard<std::mutex> g(lock_);
    manage_.push_back(title);
}

std::string RecordingView::brk_input(const std::string& title, const std::string& initial) {
    std::lock_guard<std::mutex> g(lock_);
    inputs_.push_back(title + "|" + initial);
    // With no answer left the initial text is returned, as if the user had accepted the box
    // unchanged.
    if (answers_.empty()) return initial;
    std::string answer = answers_.front();
    answers_.pop_front();
    return answer;
}

std::vector<std::string> RecordingView::marks() const {
    std::lock_guard<std::mutex> g(lock_);
    return marks_;
}

std::vector<std::string> RecordingView::manage_titles() const {
    std::lock_guard<std::mutex> g(lock_);
    return manage_;
}

// Replaces the whole queue, so answers left over from an earlier call are discarded.
void RecordingView::input_answers(std::deque<std::string> answers) {
    std::lock_guard<std::mutex> g(lock_);
    answers_ = std::move(answers);
}

std::vector<std::string> RecordingView::input_titles() const {
    std::lock_guard<std::mutex> g(lock_);
    return inputs_;
}

void RecordingView::close_main_window() {
    std::lock_guard<std::mutex> g(lock_);
    ++close_;
}

std::vector<int32_t> RecordingView::stops() const {
    std::lock_guard<std::mutex> g(lock_);
    std::vector<int32_t> lines;
    for (const Stop& s : stops_) lines.push_back(s.line);
    return lines;
}

size_t RecordingView::stop_count() const {
    std::lock_guard<std::mutex> g(lock_);
    return stops_.size();
}

// `seen` is also the index of the stop wanted: with 2 stops seen it waits for a third and takes
// stops_[2]. A stop already recorded returns without waiting for a new one, even if the debuggee
// has ended since. Each of the two waits gets the full time-out, so a call can last about twice
// `timeout_ms`.
int32_t RecordingView::wait_stop(size_t seen, int timeout_ms) {
    std::unique_lock<std::mutex> g(lock_);
    auto until = Clock::now() + std::chrono::milliseconds(timeout_ms);
    if (!changed_.wait_until(g, until, [&] { return stops_.size() > seen || PRUN == 0; })) return 0;
    if (stops_.size() <= seen) return 0;
    Stop s = stops_[seen];
    // Released before the second wait: the debug thread needs this lock for its view calls, and
    // holding it could keep the event from ever finishing.
    g.unlock();
    // The stop is complete once its event is continued (its questions answered).
    if (!WaitUntil([&] { return DEBUG_EVENTS_DONE.load() > s.events_before || PRUN == 0; }, timeout_ms))
        return 0;
    return s.line;
}

void RecordingView::notify() { changed_.notify_all(); }

std::map<TVHANDLE, TreeItem> RecordingView::items() const {
    std::lock_guard<std::mutex> g(lock_);
    return items_;
}

std::vector<std::string> RecordingView::texts(Tree tree) const {
    std::lock_guard<std::mutex> g(lock_);
    std::vector<std::string> out;
    // The map is ordered by handle, so the texts come in order of creation, not in the order the
    // tree would display them.
    for (const auto& [h, i] : items_)
        if (i.tree == tree) out.push_back(i.text);
    return out;
}

int RecordingView::but_enable_calls() const {
    std::lock_guard<std::mutex> g(lock_);
    return but_enable_;
}

int RecordingView::close_calls() const {
    std::lock_guard<std::mutex> g(lock_);
    return close_;
}

std::vector<int32_t> RecordingView::exception_lines() const {
    std::lock_guard<std::mutex> g(lock_);
    return exception_lines_;
}

// ---- ScriptedMessages ----

int ScriptedMessages::show(const std::string& caption, const std::string& text, unsigned flags) {
    int answer;
    {
        std::lock_guard<std::mutex> g(lock_);
        shown_.push_back({caption, text, flags});
        unsigned buttons = flags & 0xF;
        auto& queue = script_[caption];
        // Scripted answers are used up first, one per box; then the standing answer for the
        // caption; then a default chosen by the button set. The low four bits of the flags hold
        // that set, so 0x21 gives 1 and is answered Cancel.
        if (!queue.empty()) {
            answer = queue.front();
            queue.pop_front();
        } else if (always_.count(caption)) {
            answer = always_[caption];
        } else {
            answer = buttons == SX_MB_OK ? SX_IDOK : buttons == 0x1 ? SX_IDCANCEL : SX_IDNO;
        }
    }
    changed_.notify_all();
    return answer;
}

void ScriptedMessages::answer(const std::string& caption, int button) {
    std::lock_guard<std::mutex> g(lock_);
    script_[caption].push_back(button);
}

void ScriptedMessages::always(const std::string& caption, int button) {
    std::lock_guard<std::mutex> g(lock_);
    always_[caption] = button;
}

std::vector<ScriptedMessages::Shown> ScriptedMessages::shown() const {
    std::lock_guard<std::mutex> g(lock_);
    return shown_;
}

std::vector<ScriptedMessages::Shown> ScriptedMessages::with(const std::string& caption) const {
    std::lock_guard<std::mutex> g(lock_);
    std::vector<Shown> out;
    for (const Shown& s : shown_)
        if (s.caption == caption) out.push_back(s);
    return out;
}

bool ScriptedMessages::wait_for(const std::string& caption, size_t count, int timeout_ms) {
    std::unique_lock<std::mutex> g(lock_);
    // Counts every box since the sink was created, not since this call, so one shown earlier
    // satisfies the wait at once.
    return changed_.wait_for(g, std::chrono::milliseconds(timeout_ms), [&] {
        size_t n = 0;
        for (const Shown& s : shown_) n += s.caption == caption;
        return n >= count;
    });
}

// ---- EngineHarness ----

EngineHarness::EngineHarness() {
    VIEW_SET_SINK(&view);
    UI_SET_MESSAGE_SINK(&messages);
    FLAGRESTART = -1;
    DEBUGGEE_RESET();
    DISPATCH_RESET();
    // Breakpoints saved by an earlier debuggee of the same test program are not this one's.
    BRKEXE[0].fill(std::string());
    AUTOSTEP = 200;
}

EngineHarness::~EngineHarness() {
    if (started_) {
        // Not through KILL_PROCESS, whose wait has no limit: a debug thread that does not end
        // must fail the run with a message, not hang it.
        if (!done_) {
            FLAGKILL = -1;
            DEBUGGEE_TERMINATE();
            THREAD_RSM();
        }
        if (!WaitUntil([&] { return done_.load(); }, STOP_TIMEOUT_MS)) {
            std::fprintf(stderr, "engine harness: the debug thread of %s did not end\n", fixture_.c_str());
            std::abort();
        }
        // Joined only after done_ is seen, since join has no time limit. The sinks are cleared
        // after it because the debug thread may call them until it ends.
        debug_.join();
    }
    VIEW_SET_SINK(nullptr);
    UI_SET_MESSAGE_SINK(nullptr);
}

void EngineHarness::run() {
    START_PGM();
    // Set before the notification. The waiters in the view test PRUN, not this flag; the call
    // makes them look again once START_PGM has returned.
    done_ = true;
    view.notify();
}

// Call it once per harness: assigning to debug_ while it still holds a thread terminates the
// program, and done_ is not reset. The result is false on time-out and also when the debug thread
// has already finished.
bool EngineHarness::start(const std::string& fixture, const std::string& args) {
    fixture_ = fixture;
    EXENAME = FIXTURE_PATH(fixture);
    CMDEXE[0] = args;
    started_ = true;
    debug_ = std::thread([this] {
        // Stored by the debug thread itself before the engine runs, so the first line shown
        // already passes the check in dsp_change.
        view.debug_thread = std::this_thread::get_id();
        run();
    });
    return WaitUntil([&] { return PRUN != 0 || done_; }, STOP_TIMEOUT_MS) && !done_;
}

int32_t EngineHarness::wait_stop(int timeout_ms) {
    int32_t line = view.wait_stop(stops_seen_, timeout_ms);
    // Advances only when a stop was returned; after a time-out the next call waits for that same
    // stop.
    if (line != 0) ++stops_seen_;
    return line;
}

bool EngineHarness::wait_end(int timeout_ms) {
    return WaitUntil([&] { return done_.load(); }, timeout_ms);
}

bool EngineHarness::kill() {
    if (done_) return true;
    // Queued first, because KILL_PROCESS asks the question while it runs.
    messages.answer("Kill current running Program ?", SX_IDYES);
    bool killed = KILL_PROCESS(KILL_REASON_COMMAND) == -1;
    // wait_end comes first in the expression so that the wait takes place even when the kill was
    // refused.
    return wait_end() && killed;
}

int32_t EngineHarness::source_index(const std::string& file_name) const {
    // Sources are counted from 0 with SOURCENB as the last index, unlike the lines, procedures and
    // variables below, which start at 1 and so can use 0 for "not found".
    for (int32_t s = 0; s <= SOURCENB; ++s)
        if (SameNoCase(FileName(SOURCE[s]), file_name)) return s;
    return -1;
}

int32_t EngineHarness::line(int32_t number, const std::string& file_name) const {
    int32_t source = file_name.empty() ? -1 : source_index(file_name);
    for (int32_t i = 1; i <= LINENB; ++i)
        if (RLINE[i].NU == number && (source < 0 || RLINE[i].SX == source)) return i;
    return 0;
}

int32_t EngineHarness::proc(const std::string& name) const {
    // Case is ignored because the tables can hold a name in capitals: the tests' Tick appears as
    // TICK.
    for (int32_t p = 1; p <= PROCNB; ++p)
        if (SameNoCase(PROC[p].NM, name)) return p;
    return 0;
}

uint32_t EngineHarness::global_address(const std::string& name) const {
    for (int32_t v = 1; v <= VRBGBL; ++v)
        if (SameNoCase(VRB[v].NM, name)) return static_cast<uint32_t>(VRB[v].ADR);
    return 0;
}

int32_t EngineHarness::read_int(uint32_t address) const {
    int32_t value = 0;
    DEBUGGEE_READ(address, &value, 4);
    return value;
}

int32_t EngineHarness::current() const {
    int32_t cur = THREADCUR;
    return THREAD_VALID(cur) ? THREAD[cur].SV : 0;
}

int32_t EngineHarness::current_nu() const {
    int32_t i = current();
    return i >= 1 && i <= LINENB ? RLINE[i].NU : 0;
}

std::vector<std::string> EngineHarness::procr_names() const {
    std::vector<std::string> names;
    for (int32_t k = 1; k <= PROCRNB; ++k) {
        if (PROCR[k].IDX == 0) continue;  // a library's globals
        // An index beyond the procedure table is shown as a marker such as "<IDX 25>" instead of
        // being used to read PROC, so a comparison of names fails visibly.
        names.push_back(PROCR[k].IDX <= static_cast<uint32_t>(PROCNB)
                            ? PROC[PROCR[k].IDX].NM
                            : "<IDX " + std::to_string(PROCR[k].IDX) + ">");
    }
    return names;
}

std::vector<uint32_t> EngineHarness::globals_entries() const {
    std::vector<uint32_t> bases;
    for (int32_t k = 1; k <= PROCRNB; ++k)
        if (PROCR[k].IDX == 0) bases.push_back(PROCR[k].SK);
    return bases;
}

uint32_t EngineHarness::current_eip() const {
    ThreadControl c;
    DEBUGGEE_CONTROL(reinterpret_cast<HANDLE>(THREADHS.load()), c);
    return c.Eip;
}

std::string EngineHarness::bytes_check(bool released) const {
    std::string wrong;
    int32_t sv = current();
    // SV has two meanings here: in THREAD it is the index of the thread's current line, in RLINE
    // the byte saved from the code at that line.
    if (!released && sv >= 1 && current_eip() != RLINE[sv].AD)
        wrong += "eip is not at the start of the line; ";
    for (int32_t i = 1; i <= LINENB; ++i) {
        uint8_t byte = 0;
        if (!DEBUGGEE_READ(RLINE[i].AD, &byte, 1)) continue;  // an unloaded library's line
        if (released) {
            if (byte != RLINE[i].SV) wrong += "line " + std::to_string(RLINE[i].NU) + " still armed; ";
        } else if (LINE_ARMABLE(i) && byte != BREAKBYTE) {
            wrong += "line " + std::to_string(RLINE[i].NU) + " not armed; ";
        }
    }
    return wrong;
}

}  // namespace sextant::test
