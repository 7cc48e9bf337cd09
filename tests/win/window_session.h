// The fixture of the tests that debug a program through the main window: the real engine and the
// real windows under Wine, boxes recorded and answered, a debuggee left running killed at the end.
// The test's thread is the window thread and pumps messages while it waits for a stop.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <atomic>
#include <cstdint>
#include <string>

#include "engine/engine_state.h"
#include "engine/event_loop_win32.h"
#include "engine/kill_process_win32.h"
#include "engine/start_debuggee_win32.h"
#include "ui/gui_view_win32.h"
#include "ui/main_window_win32.h"
#include "win/ui_test_support.h"

namespace sextant::test {

// The windowed program's view, counting the lines the engine shows.
class CountingView : public GuiView {
public:
    void dsp_change(int32_t line) override {
        // The events handled before this stop's event is continued.
        const uint64_t events = DEBUG_EVENTS_DONE;
        GuiView::dsp_change(line);
        events_at_stop = events;
        stops.fetch_add(1);
    }
    std::atomic<size_t> stops{0};
    std::atomic<uint64_t> events_at_stop{0};
};

// The text of one part of the main window's status bar.
inline std::string StatusPart(int part) {
    char text[256] = {};
    SendMessageA(DBGSTATUS, SB_GETTEXTA, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(text));
    return text;
}

// The main window built once for the test process; each test gets the counting view, questions
// answered yes, and no debuggee left behind.
class WindowSession : public ::testing::Test {
protected:
    static void SetUpTestSuite() { MainWindowCreations(); }
    void SetUp() override {
        ASSERT_NE(WINDMAIN, nullptr);
        VIEW_SET_SINK(&view);
        boxes().take();
        boxes().answer(SX_IDYES);
        FLAGRESTART = -1;
    }
    void TearDown() override {
        if (PRUN != 0) KILL_PROCESS(KILL_REASON_COMMAND);
        DEBUG_THREAD_END(WINDOW_WAIT_MS);
        PumpMessages();
        boxes().answer(SX_IDOK);
        VIEW_SET_SINK(nullptr);
        boxes().take();
    }
    static RecordingSink& boxes() { return MainWindowBoxes(); }

    // The stop after `count` - 1 others, shown and its event continued.
    bool WaitStop(size_t count) {
        // A debuggee being started has PRUN 0 until its debug thread creates it: only its end counts.
        auto ended = [] { return PRUN == 0 && RUNTYPE == RTEND; };
        if (!PumpUntil([&] { return view.stops >= count || ended(); })) return false;
        if (view.stops < count) return false;
        return PumpUntil([&] { return DEBUG_EVENTS_DONE > view.events_at_stop || ended(); }) && !ended();
    }
    // Runs a command that resumes the debuggee; true when it stops again.
    template <typename F>
    bool Step(F command) {
        const size_t before = view.stops;
        command();
        return WaitStop(before + 1);
    }
    // The boxes shown since the last call, for a failure's message.
    std::string Boxes() {
        std::string all;
        for (const RecordedBox& b : boxes().take()) all += "[" + b.caption + ": " + b.text + "] ";
        return all;
    }

    CountingView view;
};

}  // namespace sextant::test
