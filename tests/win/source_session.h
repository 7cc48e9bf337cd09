// The source view's Wine tests: the real main window, the source view's sink and the real engine
// running a fixture. The test's thread is the window thread: it pumps messages while it waits, so
// that the debug thread's calls into the panes are served. Also what the tests read back from a
// pane: its text, selection and character formats, without moving its selection or its view.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>
#include <richedit.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/engine_state.h"
#include "engine/event_loop_win32.h"
#include "engine/kill_process_win32.h"
#include "engine/start_debuggee_win32.h"
#include "sourceview/source_panes_sink_win32.h"
#include "sourceview/source_panes_win32.h"
#include "ui/main_window_win32.h"
#include "core/messages.h"
#include "win/ui_test_support.h"

namespace sextant::test {

constexpr DWORD SOURCE_WAIT_MS = 30000;

// Serves the window thread's messages for `ms` milliseconds or until `done()`; true when done.
template <typename F>
bool PUMP_UNTIL(F done, DWORD ms = SOURCE_WAIT_MS) {
    return PumpUntil(done, ms);
}

struct ShownBox {
    std::string caption, text;
    unsigned flags = 0;
};

// Records every box; answers yes to questions and OK otherwise.
class SourceBoxes : public MessageSink {
public:
    int show(const std::string& caption, const std::string& text, unsigned flags) override {
        std::lock_guard<std::mutex> lock(mutex_);
        boxes_.push_back({caption, text, flags});
        return (flags & 0xF) == SX_MB_OK ? SX_IDOK : SX_IDYES;
    }
    std::vector<ShownBox> with(const std::string& caption) {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<ShownBox> found;
        for (const ShownBox& b : boxes_)
            if (b.caption == caption) found.push_back(b);
        return found;
    }
    void clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        boxes_.clear();
    }
    // Every box so far, for a failure's message.
    std::string all() {
        std::lock_guard<std::mutex> lock(mutex_);
        std::string text;
        for (const ShownBox& b : boxes_) text += "[" + b.caption + ": " + b.text + "] ";
        return text;
    }

private:
    std::mutex mutex_;
    std::vector<ShownBox> boxes_;
};

// The source view's sink, counting the stops the engine shows.
class CountingSourceView : public SourceViewSink {
public:
    void dsp_change(int32_t line) override {
        // The events handled before this stop's event is continued.
        events_before = DEBUG_EVENTS_DONE.load();
        SourceViewSink::dsp_change(line);
        last = line;
        stops.fetch_add(1);
    }
    std::atomic<uint64_t> events_before{0};
    std::atomic<size_t> stops{0};
    std::atomic<int32_t> last{0};
};

// One fixture debugged with the source view in the real main window.
class SourceSession {
public:
    SourceSession() {
        MainWindowCreations();
        SOURCEVIEW_INIT();
        UI_SET_MESSAGE_SINK(&boxes);
        VIEW_SET_SINK(&view);
        FLAGRESTART = -1;
        FBCEXE.clear();
    }
    ~SourceSession() {
        end();
        VIEW_SET_SINK(nullptr);
        UI_SET_MESSAGE_SINK(&MainWindowBoxes());
        HGLTFLAG = 0;
    }
    SourceSession(const SourceSession&) = delete;
    SourceSession& operator=(const SourceSession&) = delete;

    // Starts the program and waits for its first stop.
    bool start(const std::string& path) {
        const size_t before = view.stops;
        TREAT_FILE_FROM(path, "");
        return wait_stop(before + 1);
    }
    // Waits for the count-th stop and for its event to be continued.
    bool wait_stop(size_t count) {
        if (!PUMP_UNTIL([&] { return view.stops >= count; })) return false;
        return PUMP_UNTIL([&] { return DEBUG_EVENTS_DONE != view.events_before; });
    }
    // Runs a command that resumes the debuggee and waits for the next stop.
    template <typename F>
    bool command(F run) {
        const size_t before = view.stops;
        run();
        return wait_stop(before + 1);
    }
    // What the session saw, for a failure's message.
    std::string state() {
        return "stops " + std::to_string(view.stops) + ", PRUN " + std::to_string(PRUN) + ", RUNTYPE " +
               std::to_string(RUNTYPE) + ", boxes " + boxes.all();
    }
    void end() {
        if (PRUN != 0) KILL_PROCESS(KILL_REASON_COMMAND);
        DEBUG_THREAD_END(SOURCE_WAIT_MS);
        PumpMessages();
    }

    SourceBoxes boxes;
    CountingSourceView view;
};

// What a pane holds.
inline std::u16string PANE_READ(HWND pane) {
    GETTEXTLENGTHEX length{GTL_NUMCHARS | GTL_PRECISE, 1200};
    const auto n =
        static_cast<int>(SendMessageW(pane, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length), 0));
    std::u16string text(static_cast<size_t>(n > 0 ? n : 0) + 1, u'\0');
    GETTEXTEX get{static_cast<DWORD>(text.size() * 2), GT_DEFAULT, 1200, nullptr, nullptr};
    SendMessageW(pane, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&get), reinterpret_cast<LPARAM>(text.data()));
    return std::u16string(text.c_str());
}

inline CHARRANGE SELECTION_OF(HWND pane) {
    CHARRANGE range{};
    SendMessageA(pane, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
    return range;
}

struct CharFormat {
    uint32_t colour = 0;
    bool automatic = false, bold = false, underline = false;
    bool uniform = false;  // colour and effects the same over the whole range
};

// The format of characters cp .. cp+lg-1; the pane's selection and view are put back afterwards.
// The view is put back by lines: in a text more than 65,535 pixels high EM_GETSCROLLPOS gives a
// position scaled down to 16 bits, which EM_SETSCROLLPOS would take for pixels.
inline CharFormat FORMAT_AT(HWND pane, int32_t cp, int32_t lg) {
    CHARRANGE old = SELECTION_OF(pane);
    const auto first = static_cast<int32_t>(SendMessageA(pane, EM_GETFIRSTVISIBLELINE, 0, 0));
    CHARRANGE range{cp, cp + lg};
    SendMessageA(pane, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
    CHARFORMATA f{};
    f.cbSize = sizeof f;
    SendMessageA(pane, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&f));
    SendMessageA(pane, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&old));
    const auto now = static_cast<int32_t>(SendMessageA(pane, EM_GETFIRSTVISIBLELINE, 0, 0));
    if (now != first) SendMessageA(pane, EM_LINESCROLL, 0, first - now);
    CharFormat c;
    c.colour = f.crTextColor;
    c.automatic = (f.dwEffects & CFE_AUTOCOLOR) != 0;
    c.bold = (f.dwEffects & CFE_BOLD) != 0;
    c.underline = (f.dwEffects & CFE_UNDERLINE) != 0;
    c.uniform = (f.dwMask & (CFM_COLOR | CFM_BOLD | CFM_UNDERLINE)) == (CFM_COLOR | CFM_BOLD | CFM_UNDERLINE);
    return c;
}

inline std::string NARROW(const std::u16string& s) {
    std::string out;
    for (char16_t c : s) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return out;
}

inline std::u16string WIDE(const std::string& s) {
    std::u16string out;
    for (char c : s) out.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    return out;
}

inline std::string TAB_TEXT(int tab) {
    char text[260] = {};
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendMessageA(HTAB1, TCM_GETITEMA, static_cast<WPARAM>(tab), reinterpret_cast<LPARAM>(&item));
    return text;
}

inline int TAB_COUNT() { return static_cast<int>(SendMessageA(HTAB1, TCM_GETITEMCOUNT, 0, 0)); }

}  // namespace sextant::test
