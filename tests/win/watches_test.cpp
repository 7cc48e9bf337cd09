// Watched variables on the real windows with the real engine: a global and a local across the
// local's scope, a static, every additional representation, the watch dialog, tracing into the log
// file, a dynamic-array element followed through its reallocations, and the saved texts restored
// for the same executable only. The test's thread is the window thread and pumps while it waits.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>
#include <richedit.h>

#include <atomic>
#include <fstream>
#include <string>
#include <vector>

#include "core/log_sink.h"
#include "debuginfo/tables.h"
#include "engine/engine_state.h"
#include "engine/event_loop_win32.h"
#include "engine/kill_process_win32.h"
#include "engine/line_dispatch_win32.h"
#include "engine/proc_tracking.h"
#include "engine/start_debuggee_win32.h"
#include "engine/start_recent.h"
#include "engine/watch_link.h"
#include "inspect/running_vars.h"
#include "inspect/var_select.h"
#include "inspect/watches.h"
#include "inspect/watches_win32.h"
#include "sourceview/source_panes_win32.h"
#include "ui/command_ids.h"
#include "ui/gui_view_win32.h"
#include "core/log_sink.h"
#include "ui/log_console_win32.h"
#include "ui/main_window_win32.h"
#include "ui/menus_win32.h"
#include "ui/settings_dialog_win32.h"
#include "win/fixture_paths.h"
#include "win/modal_script.h"
#include "win/ui_test_support.h"
#include "win/var_tree_view.h"

namespace sextant {
namespace {

constexpr int WAIT_MS = 30000;

// The windowed program's view, counting the stops it shows.
class StopsView : public GuiView {
public:
    void dsp_change(int32_t line) override {
        const uint64_t events = DEBUG_EVENTS_DONE;
        GuiView::dsp_change(line);
        last_line = line;
        events_at_stop = events;
        stops.fetch_add(1);
    }
    std::atomic<int> stops{0};
    std::atomic<int32_t> last_line{0};
    std::atomic<uint64_t> events_at_stop{0};
};

class Watches : public ::testing::Test {
protected:
    void SetUp() override {
        test::MainWindowCreations();
        ASSERT_NE(WINDMAIN, nullptr);
        TABLES_PREDEFINED();  // as Sextant's start does
        VIEW_SET_SINK(&view);
        WATCH_LINK_SET(&WATCHES_LINK());
        boxes().take();
        boxes().answer(SX_IDOK);
        FLAGRESTART = -1;
        FLAGWTCH = 0;
        FLAGUPDATE = 1;
        for (auto& row : WTCHEXE) row.fill(std::string());
        log = test::TEMP_PATH("watch_trace.txt");
        DeleteFileA(log.c_str());
        LOG_FILE_SET(log);
        FLAGLOG = 2;
    }
    void TearDown() override {
        if (PRUN != 0) {
            boxes().answer(SX_IDYES);
            KILL_PROCESS(KILL_REASON_COMMAND);
        }
        EXPECT_TRUE(DEBUG_THREAD_END(WAIT_MS));
        test::PumpMessages();
        WATCH_DEL(WTCHALL);
        CloseLog();
        DeleteFileA(log.c_str());
        WATCH_LINK_SET(nullptr);
        VIEW_SET_SINK(nullptr);
        boxes().answer(SX_IDOK);
        boxes().take();
    }
    static test::RecordingSink& boxes() { return test::MainWindowBoxes(); }
    static void CloseLog() {
        FLAGLOG = 0;
        DBG_PRT(LOG_CLOSE_ALL);
    }

    bool WaitStop(int before) {
        auto ended = [] { return PRUN == 0 && RUNTYPE == RTEND; };
        if (!test::WAIT_PUMPING([&] { return view.stops > before || ended(); }, WAIT_MS)) return false;
        if (view.stops <= before) return false;
        return test::WAIT_PUMPING([&] { return DEBUG_EVENTS_DONE > view.events_at_stop || ended(); },
                                  WAIT_MS) &&
               !ended();
    }
    bool Start(const std::string& exe) {
        const int before = view.stops;
        TREAT_FILE(test::FIXTURE_PATH(exe));
        return WaitStop(before);
    }
    bool Step() {
        const int before = view.stops;
        RUN_STEP();
        return WaitStop(before);
    }
    int32_t Line() { return RLINE[view.last_line].NU; }
    std::string Proc() { return PROC[RLINE[view.last_line].PX].NM; }
    bool StepTo(int32_t line, const std::string& proc = "", int limit = 100) {
        for (int k = 0; k < limit; ++k) {
            if (!Step()) return false;
            if (Line() == line && (proc.empty() || Proc() == proc)) return true;
        }
        return false;
    }
    // Runs on and waits for the end of the debuggee (its end message answered).
    bool RunToEnd() {
        RUN_RUN();
        return test::WAIT_PUMPING([] { return PRUN == 0 && RUNTYPE == RTEND; }, WAIT_MS) &&
               DEBUG_THREAD_END(WAIT_MS);
    }

    // The record of `name` in the newest instance (a local of the running procedure), or among
    // main's variables and the globals.
    static int32_t Local(const std::string& name) {
        VAR_NAMES names;
        names[1] = name;
        return VAR_SEARCH(PROCRNB, names, 1, 0);
    }
    static int32_t Global(const std::string& name, int32_t array = 0) {
        VAR_NAMES names;
        names[1] = name;
        return VAR_SEARCH(VAR_MAININSTANCE(), names, 1, array);
    }
    // "Set watched" on the record's line in the variable tree, as the menu does.
    static void WatchRow(int32_t row) {
        ASSERT_GT(row, 0);
        TreeView_SelectItem(TVIEWVAR, reinterpret_cast<HTREEITEM>(VRR[row].TV));
        SendMessageA(WINDMAIN, WM_COMMAND, CMD_WATCHSET, 0);
    }
    static std::string Shown(int32_t slot) {
        return TREE_GETTEXT(TVIEWWCH, reinterpret_cast<HTREEITEM>(WTCH[slot].TVL));
    }
    static std::string Label(int32_t slot) { return test::TextOf(WTCHLBL[slot]); }
    std::vector<std::string> TraceLines() {
        CloseLog();
        std::vector<std::string> lines;
        std::ifstream in(log, std::ios::binary);
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.rfind("Trace :", 0) == 0) lines.push_back(line);
        }
        FLAGLOG = 2;
        return lines;
    }

    StopsView view;
    std::string log;
};

// The watch dialog, answered from a timer of the modal loop: the representation chosen, then Add.
int dialog_choice = 0;
void CALLBACK AnswerDialog(HWND, UINT, UINT_PTR timer, DWORD) {
    if (!HWTCHBX) return;
    KillTimer(nullptr, timer);
    SendMessageA(GetDlgItem(HWTCHBX, 200 + dialog_choice), BM_CLICK, 0, 0);
    SendMessageA(GetDlgItem(HWTCHBX, 211), BM_CLICK, 0, 0);
}

const std::string TOTAL1 = "1094861633";   // &h41424341, after the first call
const std::string TOTAL2 = "-2105244029";  // the second call's count added

TEST_F(Watches, AGlobalALocalAndAStaticFollowTheirScopeWithTheirRepresentationsAndTrace) {
    ASSERT_TRUE(Start("watches.exe"));
    ASSERT_EQ(Line(), 16);
    const int32_t total = Global("TOTAL");
    WatchRow(total);
    ASSERT_EQ(WTCHCPT, 1);
    EXPECT_EQ(Label(0), "  main/TOTAL <Shared / Integer>=0");
    EXPECT_EQ(Shown(0), Label(0));
    EXPECT_EQ(GetMenuState(MENUWATCH, CMD_WATCHDEL, MF_BYCOMMAND), 0u) << "the watch menu is usable";

    // The same value again: the dialog, whose "Add" gives a second slot in hexadecimal.
    dialog_choice = 1;
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, AnswerDialog);
    WatchRow(total);
    KillTimer(nullptr, timer);
    ASSERT_EQ(WTCHCPT, 2);
    EXPECT_EQ(WTCH[1].TAD, 1);
    // The other representations of the same value.
    for (int mode = 2; mode <= 5; ++mode) {
        VAR_FILL(total);
        WATCH_ADD(mode, -1);
    }
    ASSERT_EQ(WTCHCPT, 6);

    // Traced from the watch tree's menu.
    TreeView_SelectItem(TVIEWWCH, reinterpret_cast<HTREEITEM>(WTCH[0].TVL));
    SendMessageA(WINDMAIN, WM_COMMAND, CMD_WATCHTRACE, 0);
    EXPECT_EQ(Label(0), "T main/TOTAL <Shared / Integer>=0");

    ASSERT_TRUE(StepTo(11, "TICK"));
    WatchRow(Local("COUNT"));
    WatchRow(Local("CALLS"));
    ASSERT_EQ(WTCHCPT, 8);
    EXPECT_EQ(Shown(6), "  TICK/COUNT < Integer>=0");
    EXPECT_EQ(Shown(7), "  TICK/CALLS <Static / Integer>=0");
    ASSERT_TRUE(Step());
    EXPECT_EQ(Shown(6), "  TICK/COUNT < Integer>=" + TOTAL1);

    // Back in main: the local waits, the static and the global show their values.
    ASSERT_TRUE(StepTo(19));
    EXPECT_EQ(Shown(6), "  TICK/COUNT < Integer>=LOCAL NON-EXISTENT");
    EXPECT_EQ(Shown(7), "  TICK/CALLS <Static / Integer>=1");
    EXPECT_EQ(Label(0), "T main/TOTAL <Shared / Integer>=" + TOTAL1);
    const std::string plain = "  main/TOTAL <Shared / Integer>=" + TOTAL1 + " ";
    EXPECT_EQ(Label(1), plain + "41424341");
    EXPECT_EQ(Label(2), plain + "1000001010000100100001101000001");
    EXPECT_EQ(Label(3), plain + "ABCA");
    EXPECT_EQ(Shown(4), plain + "65,66,67,65");
    EXPECT_EQ(Shown(5), plain + "16706,17217");

    // Entered again: the local attaches to the new instance.
    ASSERT_TRUE(StepTo(12, "TICK"));
    EXPECT_EQ(Shown(6), "  TICK/COUNT < Integer>=" + std::to_string(0x41424342));
    EXPECT_NE(WTCH[6].PSK, WTCH_GONE);
    ASSERT_TRUE(StepTo(20));
    EXPECT_EQ(Label(0), "T main/TOTAL <Shared / Integer>=" + TOTAL2);

    // One trace line per change of the traced value, none while it stayed the same.
    EXPECT_EQ(TraceLines(), (std::vector<std::string>{"Trace :  main/TOTAL <Shared / Integer>=" + TOTAL1,
                                                      "Trace :  main/TOTAL <Shared / Integer>=" + TOTAL2}));
    // Tracing stopped: the line loses its mark and nothing more is logged.
    SendMessageA(WINDMAIN, WM_COMMAND, CMD_WATCHTRACENONE, 0);
    EXPECT_EQ(Label(0), "  main/TOTAL <Shared / Integer>=" + TOTAL2);

    // Deleted from a label's right click and from the menu.
    SendMessageA(WINDMAIN, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(WTCHLBL[3]), 0);
    EXPECT_EQ(Label(3), "Watch 4");
    EXPECT_EQ(WTCHCPT, 7);
    boxes().answer(SX_IDYES);
    SendMessageA(WINDMAIN, WM_COMMAND, CMD_WATCHDELALL, 0);
    EXPECT_EQ(WTCHCPT, 0);
    EXPECT_EQ(Label(0), "Watch 1");
    EXPECT_EQ(TreeView_GetCount(TVIEWWCH), 0u);
}

TEST_F(Watches, ADynamicArrayElementFollowsItsStorageUntilItLeavesIt) {
    ASSERT_TRUE(Start("watches.exe"));
    ASSERT_TRUE(StepTo(17));
    const int32_t values = Global("VALUES", 1);
    ASSERT_GT(values, 0);
    VRR[values].IX[0] = 2;
    VAR_SH();
    WatchRow(values);
    ASSERT_EQ(WTCHCPT, 1);
    EXPECT_EQ(Label(0), "  main/VALUES [ Dyn 0-3:2 ]<Shared / Integer>=0");
    ASSERT_TRUE(Step());
    EXPECT_EQ(Label(0), "  main/VALUES [ Dyn 0-3:2 ]<Shared / Integer>=7");
    const uint32_t before = WTCH[0].ADR;

    // A click on the label shows the variable; once the tree shows another element, it cannot.
    auto click = [] {
        SendMessageA(WINDMAIN, WM_COMMAND, MAKEWPARAM(ID_WATCH1, STN_CLICKED),
                     reinterpret_cast<LPARAM>(WTCHLBL[0]));
    };
    TreeView_SelectItem(TVIEWVAR, nullptr);
    click();
    EXPECT_EQ(reinterpret_cast<TVHANDLE>(TreeView_GetSelection(TVIEWVAR)), VRR[values].TV);
    EXPECT_EQ(TVIEWCUR.load(), TVIEWVAR);
    VRR[values].IX[0] = 1;
    VAR_SH();
    boxes().take();
    click();
    std::vector<test::RecordedBox> shown = boxes().take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "Select watched variable");
    EXPECT_EQ(shown[0].text, "Not possible : changed index (different address)");
    VRR[values].IX[0] = 2;
    VAR_SH();

    // Reallocated larger: the watch moves with the storage to the same element.
    ASSERT_TRUE(StepTo(21));
    FBARRAY d;
    ASSERT_TRUE(FBARRAY_READ(VRR[values].INI, d));
    EXPECT_EQ(WTCH[0].ADR, d.DATA + 8);
    EXPECT_NE(WTCH[0].ADR, before);
    ASSERT_TRUE(Step());
    EXPECT_EQ(Label(0), "  main/VALUES [ Dyn 0-3:2 ]<Shared / Integer>=9");

    // Reallocated with two elements: the third lies outside the storage, the watch goes.
    ASSERT_TRUE(Step());
    ASSERT_EQ(Line(), 23);
    EXPECT_EQ(WTCHCPT, 0);
    EXPECT_EQ(Label(0), "Watch 1");
}

TEST_F(Watches, TheWatchesOfARunComeBackForTheSameExecutableOnly) {
    ASSERT_TRUE(Start("watches.exe"));
    // "Set watched var" on the word under the caret: "total" in Tick, which does not run yet, is
    // the global.
    HWND pane = RICHEDITCUR;
    ASSERT_NE(pane, nullptr);
    const LRESULT start = SendMessageA(pane, EM_LINEINDEX, 13 - 1, 0);
    CHARRANGE at{static_cast<LONG>(start + 6), static_cast<LONG>(start + 6)};
    SendMessageA(pane, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&at));
    SendMessageA(WINDMAIN, WM_COMMAND, CMD_WATCHCARET, 0);
    ASSERT_EQ(WTCHCPT, 1);
    EXPECT_EQ(Label(0), "  main/TOTAL <Shared / Integer>=0");
    ASSERT_TRUE(StepTo(11, "TICK"));
    VAR_FILL(Local("COUNT"));
    WATCH_ADD(1, -1);
    ASSERT_EQ(WTCHCPT, 2);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(WTCHEXE[0][0], "main/TOTAL,Integer/0/0");
    EXPECT_EQ(WTCHEXE[0][1], "TICK/COUNT,Integer/1/0");
    EXPECT_EQ(WTCHEXE[0][2], "");

    // Another executable: no watch.
    ASSERT_TRUE(Start("demo.exe"));
    EXPECT_EQ(WTCHCPT, 0);
    EXPECT_EQ(Label(0), "Watch 1");
    boxes().answer(SX_IDYES);
    KILL_PROCESS(KILL_REASON_COMMAND);
    ASSERT_TRUE(DEBUG_THREAD_END(WAIT_MS));
    EXPECT_EQ(WTCHEXE[0][0], "");

    // The same one again: both watches, the global attached at once, the local waiting for its
    // procedure with its representation.
    boxes().answer(SX_IDOK);
    ASSERT_TRUE(Start("watches.exe"));
    ASSERT_EQ(WTCHCPT, 2);
    EXPECT_EQ(Label(0), "  main/TOTAL < Integer>=0");
    EXPECT_EQ(Label(1), "  TICK/COUNT < Integer>=LOCAL NON-EXISTENT");
    ASSERT_TRUE(StepTo(12, "TICK"));
    EXPECT_EQ(Label(1), "  TICK/COUNT < Integer>=" + TOTAL1 + " 41424341");
    for (const test::RecordedBox& b : boxes().take()) EXPECT_NE(b.caption, "Applying watched variables");
}

TEST_F(Watches, ARestartKeepsTheWatchesAndItsLocalsWaitForTheirProcedure) {
    ASSERT_TRUE(Start("watches.exe"));
    WatchRow(Global("TOTAL"));
    ASSERT_TRUE(StepTo(12, "TICK"));
    WatchRow(Local("COUNT"));
    ASSERT_TRUE(RunToEnd());
    ASSERT_EQ(WTCHCPT, 2);

    const int before = view.stops;
    SendMessageA(WINDMAIN, WM_COMMAND, CMD_RESTART, 0);  // the restart button
    ASSERT_TRUE(WaitStop(before));
    ASSERT_EQ(WTCHCPT, 2);
    EXPECT_EQ(Label(0), "  main/TOTAL <Shared / Integer>=0");
    EXPECT_EQ(Label(1), "  TICK/COUNT < Integer>=LOCAL NON-EXISTENT");
    ASSERT_TRUE(StepTo(12, "TICK"));
    EXPECT_EQ(Label(1), "  TICK/COUNT < Integer>=" + TOTAL1);
}

TEST_F(Watches, ALibrarysGlobalWaitsWhileItsLibraryIsUnloadedAndIsSavedUnderItsName) {
    ASSERT_TRUE(Start("dllhost.exe"));
    ASSERT_TRUE(StepTo(12, "main"));
    int32_t library = 0;
    for (int32_t k = 1; k <= PROCRNB; ++k)
        if (PROCR[k].IDX == 0) library = k;
    ASSERT_GT(library, 0);
    VAR_NAMES names;
    names[1] = "CALLS";
    WatchRow(VAR_SEARCH(library, names, 1, 0));
    ASSERT_EQ(WTCHCPT, 1);
    EXPECT_EQ(Label(0), "  fixdll.dll/CALLS <Shared / Integer>=100");
    ASSERT_TRUE(StepTo(13, "main"));
    EXPECT_EQ(Label(0), "  fixdll.dll/CALLS <Shared / Integer>=101");

    ASSERT_TRUE(StepTo(17, "main"));
    EXPECT_EQ(Label(0), "  fixdll.dll/CALLS <Shared / Integer>=Dll not loaded");
    ASSERT_TRUE(StepTo(18, "main"));
    EXPECT_EQ(Label(0), "  fixdll.dll/CALLS <Shared / Integer>=100");

    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(WTCHEXE[0][0], "  fixdll.dll/CALLS,Integer/0/0");
}

// Tracing with no log output: the question offers the settings; the log chosen there ("Screen/file")
// takes the traced value's changes, in the file and in the log console. Declined, or with no
// output chosen, nothing is traced.
TEST_F(Watches, ATraceWithoutLogOutputOffersTheSettingsAndLogsToTheConsoleAndTheFile) {
    WATCH_SETTINGS_OPEN = SETTINGS_OPEN;
    LOG_CONSOLE_SET(&LOG_CONSOLE());
    FLAGLOG = 0;
    ASSERT_TRUE(Start("watches.exe"));
    WatchRow(Global("TOTAL"));
    ASSERT_EQ(WTCHCPT, 1);
    TreeView_SelectItem(TVIEWWCH, reinterpret_cast<HTREEITEM>(WTCH[0].TVL));
    auto trace = [] { SendMessageA(WINDMAIN, WM_COMMAND, 630, 0); };
    auto choose = [](int radio, int button) {
        return [=](HWND d) {
            SendMessageA(GetDlgItem(GetDlgItem(d, settings_ids::LOG_GROUP), radio), BM_CLICK, 0, 0);
            test::Press(d, button);
        };
    };
    const std::string asked = "No log output defined\rOpen settings ?";
    const std::string nothing = "No log output defined\rSo doing nothing";

    // Declined; then accepted, but the dialog cancelled: no trace either way.
    boxes().answer(SX_IDNO);
    trace();
    boxes().answer(SX_IDYES);
    ASSERT_TRUE(test::ModalScript::Run(trace, {choose(settings_ids::LOG_BOTH, settings_ids::CANCEL)}));
    auto shown = boxes().take();
    ASSERT_EQ(shown.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(shown[i].caption, "Tracing var/mem");
        EXPECT_EQ(shown[i].text, i % 2 == 0 ? asked : nothing);
    }
    EXPECT_EQ(Label(0), "  main/TOTAL <Shared / Integer>=0");

    ASSERT_TRUE(test::ModalScript::Run(trace, {choose(settings_ids::LOG_BOTH, settings_ids::OK)}));
    EXPECT_EQ(FLAGLOG, 3);
    EXPECT_EQ(Label(0), "T main/TOTAL <Shared / Integer>=0");
    ASSERT_TRUE(StepTo(19));
    const std::string line = "Trace :  main/TOTAL <Shared / Integer>=" + TOTAL1;
    ASSERT_TRUE(LOG_CONSOLE_OPEN());
    HANDLE out = LOG_CONSOLE().output();
    CONSOLE_SCREEN_BUFFER_INFO info{};
    ASSERT_TRUE(GetConsoleScreenBufferInfo(out, &info));
    std::string screen;
    for (SHORT y = 0; y <= info.dwCursorPosition.Y; ++y) {
        std::string row(static_cast<size_t>(info.dwSize.X), ' ');
        DWORD got = 0;
        ReadConsoleOutputCharacterA(out, row.data(), static_cast<DWORD>(row.size()), COORD{0, y}, &got);
        screen += row + "\n";
    }
    EXPECT_NE(screen.find(line), std::string::npos) << screen;
    EXPECT_EQ(TraceLines(), std::vector<std::string>{line});
    WATCH_SETTINGS_OPEN = nullptr;
    LOG_CONSOLE_SET(nullptr);
}

}  // namespace
}  // namespace sextant
