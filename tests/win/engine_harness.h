// A fixture debuggee run by the real engine for the Wine tests and the benchmarks: started by
// START_PGM on a debug thread of the harness (which runs the event loop), a recording view that lets the
// caller (acting as the window thread) wait for each stop, and scripted answers to the engine's questions.
// The test thread issues the commands; the debug thread calls the view and the messages.
#pragma once

#include <windows.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/messages.h"
#include "core/view.h"
#include "engine/handles_win32.h"

namespace sextant::test {

// Long enough for a slow machine; a stop that does not come within it is a failure.
constexpr int STOP_TIMEOUT_MS = 30000;

struct TreeItem {
    Tree tree = Tree::VAR;
    TVHANDLE parent = 0;
    std::string text;
};

// The view of a headless run that keeps what the engine shows: every line shown, the trees,
// and user breakpoints set by the test.
class RecordingView : public ViewSink {
public:
    void dsp_change(int32_t line) override;
    std::string exception_line(int32_t line) override;
    TVHANDLE tree_add(Tree tree, TVHANDLE parent, TVHANDLE after, const std::string& text) override;
    bool tree_delete(Tree tree, TVHANDLE item) override;
    void tree_set_text(Tree tree, TVHANDLE item, const std::string& text) override;
    void but_enable() override;
    void status_text(int part, const std::string& text) override;
    void brk_color(int32_t isrc, int32_t nline, int32_t index, int32_t typ) override;
    void brk_manage(const std::string& title) override;
    std::string brk_input(const std::string& title, const std::string& initial) override;
    void close_main_window() override;

    // The lines shown by the debug thread, in order (dsp_change calls from other threads are
    // changes the caller made itself).
    std::vector<int32_t> stops() const;
    size_t stop_count() const;
    // Waits for the stop after the first `seen` ones and for its event to be continued; the
    // line shown, 0 on time-out or when the debuggee ended first.
    int32_t wait_stop(size_t seen, int timeout_ms = STOP_TIMEOUT_MS);
    void notify();  // wakes the waiters (the debuggee ended)

    std::map<TVHANDLE, TreeItem> items() const;
    std::vector<std::string> texts(Tree tree) const;
    int but_enable_calls() const;
    std::string status(int part) const;  // the last text of a status bar part
    int close_calls() const;
    std::vector<int32_t> exception_lines() const;

    // The breakpoint marks drawn, as "line:kind", the dialog titles opened, and the input box:
    // each question gets the next scripted answer (its initial text when none is left) and is kept.
    std::vector<std::string> marks() const;
    std::vector<std::string> manage_titles() const;
    void input_answers(std::deque<std::string> answers);
    std::vector<std::string> input_titles() const;
    std::thread::id debug_thread;

private:
    mutable std::mutex lock_;
    std::condition_variable changed_;
    struct Stop {
        int32_t line;
        uint64_t events_before;  // DEBUG_EVENTS_DONE when the line was shown
    };
    std::vector<Stop> stops_;
    std::map<TVHANDLE, TreeItem> items_;
    TVHANDLE next_item_ = 0;
    std::vector<std::string> marks_, manage_, inputs_;
    std::deque<std::string> answers_;
    std::vector<int32_t> exception_lines_;
    int but_enable_ = 0;
    std::map<int, std::string> status_;
    int close_ = 0;
};

// Message boxes recorded, questions answered from a script (per caption, in order); an
// unscripted question is answered No.
class ScriptedMessages : public MessageSink {
public:
    struct Shown {
        std::string caption, text;
        unsigned flags;
    };
    int show(const std::string& caption, const std::string& text, unsigned flags) override;
    void answer(const std::string& caption, int button);
    // Every question with that caption not answered by the script gets `button`.
    void always(const std::string& caption, int button);
    std::vector<Shown> shown() const;
    // The boxes with that caption so far.
    std::vector<Shown> with(const std::string& caption) const;
    // Waits until a box with that caption was shown `count` times.
    bool wait_for(const std::string& caption, size_t count = 1, int timeout_ms = STOP_TIMEOUT_MS);

private:
    mutable std::mutex lock_;
    std::condition_variable changed_;
    std::vector<Shown> shown_;
    std::map<std::string, std::deque<int>> script_;
    std::map<std::string, int> always_;
};

class EngineHarness {
public:
    EngineHarness();
    ~EngineHarness();  // kills a debuggee still running and waits for the debug thread
    EngineHarness(const EngineHarness&) = delete;
    EngineHarness& operator=(const EngineHarness&) = delete;

    // Starts the fixture program (a file of the fixture folder) under the engine.
    bool start(const std::string& fixture, const std::string& args = "");
    // The next stop: the line shown (RLINE index), 0 when none came.
    int32_t wait_stop(int timeout_ms = STOP_TIMEOUT_MS);
    // Waits for the end of the debug thread (the debuggee's process ended).
    bool wait_end(int timeout_ms = STOP_TIMEOUT_MS);
    // The kill command (KILL_PROCESS, its question answered yes), and the end of the debug thread.
    bool kill();

    // Lines and procedures by name.
    int32_t source_index(const std::string& file_name) const;               // -1 when not loaded
    int32_t line(int32_t number, const std::string& file_name = "") const;  // first line with it
    int32_t proc(const std::string& name) const;
    uint32_t global_address(const std::string& name) const;
    int32_t read_int(uint32_t address) const;

    // The current thread's current line and its number.
    int32_t current() const;
    int32_t current_nu() const;
    // The procedure instances of PROCR[1..PROCRNB], outermost first, by name.
    std::vector<std::string> procr_names() const;
    // The libraries' globals entries of PROCR[1..PROCRNB]: their load addresses.
    std::vector<uint32_t> globals_entries() const;
    // The stopped thread sits at the start of its line, and every armable line holds the
    // breakpoint byte (or, with `released`, every line its saved byte). Empty when it holds,
    // else what is wrong.
    std::string bytes_check(bool released = false) const;
    // The instruction pointer of the current thread.
    uint32_t current_eip() const;

    RecordingView view;
    ScriptedMessages messages;
    bool ended() const { return done_; }

private:
    void run();
    std::string fixture_;
    std::thread debug_;
    std::atomic<bool> done_{false};
    std::atomic<bool> started_{false};
    size_t stops_seen_ = 0;
};

}  // namespace sextant::test
