// The thread tree and call backtracking through the main window's own commands, on a program with
// three workers in procedures of their own and a recursion: the chains the tree shows, the thread
// run next, multi-thread automatic stepping, killing a thread, the registers and addresses of a
// thread, the backtracking and chaining windows against the real stack. The real engine and the
// real windows under Wine; the test's thread is the window thread and pumps while it waits.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "debuginfo/tables.h"
#include "engine/backtrack.h"
#include "engine/debuggee_win32.h"
#include "engine/engine_lock.h"
#include "engine/engine_state.h"
#include "engine/line_dispatch.h"
#include "engine/proc_tracking.h"
#include "engine/start_debuggee_win32.h"
#include "engine/threads.h"
#include "engine/threads_win32.h"
#include "inspect/var_tree_win32.h"
#include "ui/backtrack_win32.h"
#include "ui/dispatch.h"
#include "ui/dispatch_win32.h"
#include "ui/main_window_win32.h"
#include "ui/main_wndproc_win32.h"
#include "ui/small_dialogs_win32.h"
#include "ui/thread_tree_win32.h"
#include "win/fixture_paths.h"
#include "win/ui_test_support.h"
#include "win/window_session.h"

namespace sextant {
namespace {

using test::PumpUntil;

// Boxes recorded; "New Thread" gets the answer the test chose, other questions yes.
class Answers : public MessageSink {
public:
    int show(const std::string& caption, const std::string& text, unsigned flags) override {
        std::lock_guard<std::mutex> lock(mutex_);
        shown_.push_back({caption, text, flags});
        if ((flags & 0xF) == SX_MB_OK) return SX_IDOK;
        if (caption == "New Thread") return keep_new_ ? SX_IDYES : SX_IDNO;
        return SX_IDYES;
    }
    void keep_new(bool yes) {
        std::lock_guard<std::mutex> lock(mutex_);
        keep_new_ = yes;
    }
    std::vector<test::RecordedBox> with(const std::string& caption) {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<test::RecordedBox> found;
        for (const auto& b : shown_)
            if (b.caption == caption) found.push_back(b);
        return found;
    }
    void clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        shown_.clear();
    }

private:
    std::mutex mutex_;
    std::vector<test::RecordedBox> shown_;
    bool keep_new_ = false;
};

// The windowed view, also keeping the thread and line of every line shown by the debug thread.
class ShownView : public test::CountingView {
public:
    void dsp_change(int32_t line) override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            const int32_t k = THREADCUR;
            shown.push_back({THREAD_VALID(k) ? THREAD[k].ID : 0, line});
        }
        CountingView::dsp_change(line);
    }
    std::vector<std::pair<uint32_t, int32_t>> take() {
        std::lock_guard<std::mutex> lock(mutex_);
        return std::exchange(shown, {});
    }

private:
    std::mutex mutex_;
    std::vector<std::pair<uint32_t, int32_t>> shown;
};

HTREEITEM Next(HWND tree, HTREEITEM item, UINT how) {
    return reinterpret_cast<HTREEITEM>(
        SendMessageA(tree, TVM_GETNEXTITEM, how, reinterpret_cast<LPARAM>(item)));
}

std::vector<HTREEITEM> Roots(HWND tree) {
    std::vector<HTREEITEM> roots;
    for (HTREEITEM r = Next(tree, nullptr, TVGN_ROOT); r; r = Next(tree, r, TVGN_NEXT)) roots.push_back(r);
    return roots;
}

// The chain under a root item: each item the first child of the one before.
std::vector<HTREEITEM> Chain(HTREEITEM root) {
    std::vector<HTREEITEM> chain;
    for (HTREEITEM c = Next(TVIEWTHD, root, TVGN_CHILD); c; c = Next(TVIEWTHD, c, TVGN_CHILD))
        chain.push_back(c);
    return chain;
}

std::vector<std::string> ChainTexts(HTREEITEM root) {
    std::vector<std::string> texts;
    for (HTREEITEM c : Chain(root)) texts.push_back(TREE_GETTEXT(TVIEWTHD, c));
    return texts;
}

int StateImage(HTREEITEM item) {
    return static_cast<int>(
        SendMessageA(TVIEWTHD, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_STATEIMAGEMASK) >> 12);
}

std::string Pad4(uint32_t id) {
    std::string text = std::to_string(id);
    if (text.size() < 4) text.append(4 - text.size(), ' ');
    return text;
}

std::string Hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(value));
    return text;
}

// The line number a thread stands on; 0 when none.
int32_t Nu(int32_t k) {
    if (!THREAD_VALID(k)) return 0;
    const int32_t sv = THREAD[k].SV;
    return sv >= 1 && sv <= LINENB ? RLINE[sv].NU : 0;
}

// The thread whose first running procedure has that name; -1 when none.
int32_t ThreadOf(const std::string& proc) {
    for (int32_t k = 0; k <= THREADNB; ++k) {
        const int32_t first = PROC_FIND(THREAD[k].ID, 1);
        if (first > 0 && PROC[PROCR[first].IDX].NM == proc) return k;
    }
    return -1;
}

std::string ListCell(HWND list, int row, int column) {
    char text[256] = {};
    LVITEMA item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return text;
}

std::string DlgText(HWND dialog, int id) { return test::TextOf(GetDlgItem(dialog, id)); }

// The source line numbers of the return addresses on a thread's stack, innermost first: the
// frame-pointer chain read from the debuggee itself, as far as it stays in the program's lines.
std::vector<int32_t> RealCallingLines(int32_t k) {
    ThreadRegisters regs;
    DEBUGGEE_REGISTERS(reinterpret_cast<HANDLE>(THREAD[k].HD), regs);
    std::vector<int32_t> lines;
    uint32_t frame = regs.Ebp;
    for (int n = 0; n < 16 && frame != 0; ++n) {
        uint32_t back[2] = {};
        if (!DEBUGGEE_READ(frame, back, sizeof back)) break;
        // The return address is past the call: the calling line holds the byte before it.
        const int32_t i = LINE_CONTAINING(back[1] - 1);
        if (i == 0) break;
        lines.push_back(RLINE[i].NU);
        frame = back[0];
    }
    return lines;
}

void Command(int32_t id) { SendMessageA(WINDMAIN, WM_COMMAND, static_cast<WPARAM>(id), 0); }

// The tab of tree `tab` chosen as a click on it chooses it.
void ShowTreeTab(int tab) {
    SendMessageA(HTAB2, TCM_SETCURSEL, static_cast<WPARAM>(tab), 0);
    NMHDR header{HTAB2, static_cast<UINT_PTR>(ID_TABTREES), static_cast<UINT>(TCN_SELCHANGE)};
    SendMessageA(WINDMAIN, WM_NOTIFY, ID_TABTREES, reinterpret_cast<LPARAM>(&header));
}

void SelectThreadItem(HTREEITEM item) {
    SendMessageA(TVIEWTHD, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
}

// A click on an item's check box as the tree makes it: the box flipped, then the main window told.
void ClickCheck(HTREEITEM item) {
    TREE_SETCHECK(TVIEWTHD, item, StateImage(item) == 2 ? 1 : 2);
    SendMessageA(WINDMAIN, MSG_TREECHECK, 3, reinterpret_cast<LPARAM>(item));
}

class ThreadTree : public test::WindowSession {
protected:
    void SetUp() override {
        WindowSession::SetUp();
        VIEW_SET_SINK(&shown);
        UI_SET_MESSAGE_SINK(&answers);
        AUTOSTEP = 5;
    }
    void TearDown() override {
        BCKTRK_CLOSE();
        if (HELPBX) SendMessageA(HELPBX, WM_CLOSE, 0, 0);
        WindowSession::TearDown();
        UI_SET_MESSAGE_SINK(&test::MainWindowBoxes());
        AUTOSTEP = 200;
    }

    // True when `pred` holds, read under the engine's lock, within the wait.
    template <typename F>
    bool Until(F pred) {
        return PumpUntil([&] {
            EngineHold hold;
            return pred();
        });
    }

    // Whether the debuggee waits for a command, thread k current and held at a line.
    static bool StoppedOn(int32_t k) {
        return PRUN != 0 && RUNTYPE == RTSTEP && THREADCUR == k && THREAD_HELD(k);
    }

    // Steps the current thread k until `done` holds for it; false when it does not get there.
    template <typename F>
    bool StepUntil(int32_t k, F done) {
        for (int n = 0; n < 60; ++n) {
            if (!Until([&] { return StoppedOn(k); })) return false;
            {
                EngineHold hold;
                if (done()) return true;
            }
            // A line can stop twice in a row (a recursion returning to its end line): a stop is
            // a line shown.
            const size_t before = shown.stops;
            Command(CMD_STEP);
            if (!Until([&] { return StoppedOn(k) && shown.stops > before; })) return false;
        }
        return false;
    }

    // The program started, main stepped to line `nu` while each worker, once it reaches its
    // first line, is left waiting there ("New Thread" answered no).
    bool StartTo(int32_t nu) {
        answers.keep_new(false);
        TREAT_FILE_FROM(test::FIXTURE_PATH("threadtree.exe"), "");
        if (!Until([] { return StoppedOn(0); })) return false;
        return StepUntil(0, [&] { return Nu(0) == nu; });
    }

    // Main at ThreadWait(t1), the three workers held at their first lines.
    bool WorkersWaiting() {
        if (!StartTo(45)) return false;
        return Until([] {
            if (THREADNB != 3 || !StoppedOn(0)) return false;
            for (const char* name : {"RECURSER", "CALLER", "LOOPER"}) {
                const int32_t k = ThreadOf(name);
                if (k < 1 || !THREAD_HELD(k)) return false;
            }
            return true;
        });
    }

    // What the threads do, for a failure's message.
    std::string Threads() {
        EngineHold hold;
        std::string text = "RUNTYPE " + std::to_string(RUNTYPE) + " cur " + std::to_string(THREADCUR) + ":";
        for (int32_t k = 0; k <= THREADNB; ++k)
            text += " [" + std::to_string(THREAD[k].ID) + " line " + std::to_string(Nu(k)) +
                    (THREAD_HELD(k) ? " held" : "") + "]";
        return text + " " + Boxes();
    }

    // The running instances, for a failure's message.
    static std::string Instances() {
        std::string text;
        for (int32_t k = 1; k <= PROCRNB; ++k)
            text += "[" + std::to_string(k) + " " + (PROCR[k].IDX ? PROC[PROCR[k].IDX].NM : "-") + " th " +
                    std::to_string(PROCR[k].THID) + " cl " + std::to_string(PROCR[k].CL) + "] ";
        return text;
    }

    // The tree as the tables say it must be: one root per thread that has instances (every thread
    // that reached a line has), its label,
    // a chain as long as its instances; no instance of a thread gone; THREADSEL names a thread or
    // none. Empty when it holds.
    static std::string TreeWhole() {
        std::string wrong;
        std::set<HTREEITEM> roots;
        for (HTREEITEM r : Roots(TVIEWTHD)) roots.insert(r);
        size_t with_item = 0;
        for (int32_t k = 0; k <= THREADNB; ++k) {
            const TTHREAD& t = THREAD[k];
            if (t.SV >= 1 && t.TV == 0)
                wrong += "thread " + std::to_string(t.ID) + " at a line is not listed; ";
            if (t.TV == 0) continue;
            ++with_item;
            HTREEITEM root = reinterpret_cast<HTREEITEM>(t.TV);
            if (!roots.count(root)) wrong += "thread " + std::to_string(t.ID) + " has a stale root; ";
            if (TREE_GETTEXT(TVIEWTHD, root) != THREAD_LABEL(k))
                wrong += "label of " + std::to_string(t.ID) + "; ";
            if (Chain(root).size() != BCKTRK_CHAIN(t.ID).size())
                wrong += "chain of " + std::to_string(t.ID) + " is not its instances; ";
        }
        if (with_item != roots.size()) wrong += "roots of no thread; ";
        for (int32_t k = 1; k <= PROCRNB; ++k)
            if (PROCR[k].IDX != 0 && THREAD_INDEX(PROCR[k].THID) < 0) wrong += "instance of a thread gone; ";
        const int32_t sel = THREADSEL;
        if (sel != -1 && !THREAD_VALID(sel)) wrong += "THREADSEL names no thread; ";
        if (!THREAD_VALID(THREADCUR)) wrong += "THREADCUR names no thread; ";
        return wrong;
    }

    ShownView shown;
    Answers answers;
};

TEST_F(ThreadTree, MainChainBacktrackingAndChainingFollowTheRealStack) {
    // main -> MIDDLE -> DEPTH(2) -> DEPTH(1), stopped on DEPTH's first line.
    ASSERT_TRUE(StartTo(37));
    ASSERT_TRUE(StepUntil(0, [&] { return BCKTRK_CHAIN(THREAD[0].ID).size() == 4 && Nu(0) == 8; }));
    EngineHold hold;
    const uint32_t id = THREAD[0].ID;
    HTREEITEM root = reinterpret_cast<HTREEITEM>(THREAD[0].TV);
    EXPECT_EQ(TREE_GETTEXT(TVIEWTHD, root), "threadID=" + Pad4(id) + " : DEPTH (next execution)");
    EXPECT_EQ(ChainTexts(root),
              (std::vector<std::string>{"Proc : main", "Proc : MIDDLE", "Proc : DEPTH", "Proc : DEPTH"}));
    const std::vector<int32_t> real = RealCallingLines(0);
    ASSERT_GE(real.size(), 3u);
    EXPECT_EQ(std::vector<int32_t>(real.begin(), real.begin() + 3), (std::vector<int32_t>{9, 34, 41}));

    // Backtracking from the deepest instance: each Prev shows the line that made the call.
    const std::vector<int32_t> chain = BCKTRK_CHAIN(id);
    SendMessageA(TVIEWVAR, TVM_SELECTITEM, TVGN_CARET, static_cast<LPARAM>(PROCR[chain[3]].TV));
    Command(542);
    ASSERT_NE(BCKTRKBX, nullptr);
    HWND box = BCKTRKBX;
    EXPECT_EQ(test::TextOf(box), "Proc Backtracking");
    EXPECT_EQ(DlgText(box, 101), "DEPTH      [threadtree.bas]");
    EXPECT_EQ(DlgText(box, 102), "No child proc");
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(box, 112)));
    EXPECT_EQ(CARET_LINE() + 1, real[0]);
    const struct {
        const char* current;
        const char* prev;
        int32_t line;  // the line shown: the calling line, or main's first line at the top
    } walk[] = {
        {"DEPTH      [threadtree.bas]", "MIDDLE      [threadtree.bas]", real[1]},
        {"MIDDLE      [threadtree.bas]", "main      [threadtree.bas]", real[2]},
        {"main      [threadtree.bas]", "No parent proc", PROC[PROCR[chain[0]].IDX].NU},
    };
    for (const auto& w : walk) {
        SendMessageA(GetDlgItem(box, 110), BM_CLICK, 0, 0);
        EXPECT_EQ(DlgText(box, 101), w.current);
        EXPECT_EQ(DlgText(box, 100), w.prev);
        EXPECT_EQ(CARET_LINE() + 1, w.line) << w.current;
    }
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(box, 110)));
    EXPECT_EQ(DlgText(box, 102), "MIDDLE      [threadtree.bas]");
    SendMessageA(GetDlgItem(box, 112), BM_CLICK, 0, 0);
    EXPECT_EQ(DlgText(box, 101), "MIDDLE      [threadtree.bas]");
    // One window at a time: chaining waits until backtracking is closed.
    Command(543);
    EXPECT_EQ(BCKTRKBX, box);
    BCKTRK_CLOSE();
    EXPECT_EQ(BCKTRKBX, nullptr);

    // The chain: each row's calling line is the line its callee was called from, the last row the
    // line the thread stands on.
    Command(543);
    ASSERT_NE(BCKTRKBX, nullptr);
    HWND list = GetDlgItem(BCKTRKBX, 103);
    ASSERT_EQ(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 4);
    char header[64] = {};
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT;
    column.pszText = header;
    column.cchTextMax = sizeof header;
    SendMessageA(list, LVM_GETCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
    EXPECT_EQ(std::string(header), "Calling line [ThID=" + std::to_string(id) + "]");
    const char* rows[4][4] = {{"Middle()", "___41", "main", "threadtree.bas"},
                              {"total = total + Depth(2)", "___34", "MIDDLE", "threadtree.bas"},
                              {"Return n + Depth(n - 1)", "____9", "DEPTH", "threadtree.bas"},
                              {"<Current> If n <= 1 Then Return 1", "", "DEPTH", "threadtree.bas"}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(ListCell(list, r, c), rows[r][c]) << r << "," << c;
    EXPECT_EQ(std::to_string(real[2]),
              ListCell(list, 0, 1).substr(ListCell(list, 0, 1).find_last_of('_') + 1));
    EXPECT_EQ(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 3);

    // A click on a row shows the call made from it and selects its instance, expanded, in the
    // procedure/variable tree; the last row, the line the thread stands on.
    const struct {
        int row;
        int32_t line;
        int32_t instance;
        bool has_items;  // variables to expand (main's)
    } clicks[] = {{1, 34, chain[1], false}, {0, 41, chain[0], true}, {3, 8, chain[3], false}};
    for (const auto& c : clicks) {
        NMITEMACTIVATE click{};
        click.hdr = {list, 103, static_cast<UINT>(NM_CLICK)};
        click.iItem = c.row;
        SendMessageA(BCKTRKBX, WM_NOTIFY, 103, reinterpret_cast<LPARAM>(&click));
        EXPECT_EQ(TVIEWCUR, TVIEWVAR);
        EXPECT_EQ(CARET_LINE() + 1, c.line) << "row " << c.row;
        EXPECT_EQ(SendMessageA(TVIEWVAR, TVM_GETNEXTITEM, TVGN_CARET, 0),
                  static_cast<LRESULT>(PROCR[c.instance].TV));
        const bool expanded =
            SendMessageA(TVIEWVAR, TVM_GETITEMSTATE, PROCR[c.instance].TV, TVIS_EXPANDED) & TVIS_EXPANDED;
        if (c.has_items) {
            EXPECT_TRUE(expanded) << "row " << c.row;
        }
    }
    answers.clear();
    NMLISTVIEW header_click{};
    header_click.hdr = {list, 103, static_cast<UINT>(LVN_COLUMNCLICK)};
    SendMessageA(BCKTRKBX, WM_NOTIFY, 103, reinterpret_cast<LPARAM>(&header_click));
    ASSERT_EQ(answers.with("Proc call chaining").size(), 1u);
    EXPECT_EQ(answers.with("Proc call chaining")[0].text, "Inverse order, not implemented");

    // Every command that resumes the debuggee closes it.
    Command(CMD_STEP);
    EXPECT_EQ(BCKTRKBX, nullptr);
}

TEST_F(ThreadTree, EachThreadIsListedWithItsChainAndTheOneSelectedIsTheOneThatSteps) {
    ASSERT_TRUE(WorkersWaiting()) << Threads();
    EngineHold hold;
    EXPECT_EQ(TreeWhole(), "");
    const int32_t recurser = ThreadOf("RECURSER"), caller = ThreadOf("CALLER"), looper = ThreadOf("LOOPER");
    const struct {
        int32_t k;
        const char* label;  // after "threadID=<id> : "
        int32_t nu;
    } expected[] = {{0, "main (next execution)", 45},
                    {recurser, "RECURSER", 13},
                    {caller, "CALLER", 21},
                    {looper, "LOOPER", 26}};
    for (const auto& e : expected) {
        HTREEITEM root = reinterpret_cast<HTREEITEM>(THREAD[e.k].TV);
        EXPECT_EQ(TREE_GETTEXT(TVIEWTHD, root), "threadID=" + Pad4(THREAD[e.k].ID) + " : " + e.label);
        EXPECT_EQ(Nu(e.k), e.nu) << e.label;
    }
    EXPECT_EQ(ChainTexts(reinterpret_cast<HTREEITEM>(THREAD[caller].TV)),
              std::vector<std::string>{"Proc : CALLER"});

    // A thread that runs cannot be the next: main is stopped, so each worker was held; the
    // Caller chosen, its label says so, and stepping moves it alone.
    SelectThreadItem(reinterpret_cast<HTREEITEM>(THREAD[caller].TV));
    Command(560);
    ASSERT_EQ(THREADCUR, caller);
    EXPECT_EQ(THREADHS, THREAD[caller].HD);
    EXPECT_EQ(TREE_GETTEXT(TVIEWTHD, reinterpret_cast<HTREEITEM>(THREAD[caller].TV)),
              "threadID=" + Pad4(THREAD[caller].ID) + " : CALLER (next execution)");
    EXPECT_EQ(TREE_GETTEXT(TVIEWTHD, reinterpret_cast<HTREEITEM>(THREAD[0].TV)),
              "threadID=" + Pad4(THREAD[0].ID) + " : main");
    const uint32_t caller_id = THREAD[caller].ID;
    {
        EngineLetGo let_go;
        ASSERT_TRUE(StepUntil(caller, [&] { return Nu(caller) == 17; }));
    }
    EXPECT_EQ(THREAD[caller].ID, caller_id);
    EXPECT_EQ(ChainTexts(reinterpret_cast<HTREEITEM>(THREAD[caller].TV)),
              (std::vector<std::string>{"Proc : CALLER", "Proc : INNER"}));
    for (const auto& e : expected) {
        if (e.k == caller) continue;
        EXPECT_EQ(Nu(e.k), e.nu) << e.label << " moved";
        EXPECT_TRUE(THREAD_HELD(e.k)) << e.label << " was resumed";
    }

    // The registers listing of the thread now current: its real registers.
    Command(519);
    ASSERT_NE(HELPBX, nullptr);
    std::string regs(static_cast<size_t>(GetWindowTextLengthA(HEDIT1)) + 1, '\0');
    GetWindowTextA(HEDIT1, regs.data(), static_cast<int>(regs.size()));
    regs.resize(regs.size() - 1);
    SendMessageA(HELPBX, WM_CLOSE, 0, 0);
    ThreadRegisters real;
    ASSERT_TRUE(DEBUGGEE_REGISTERS(reinterpret_cast<HANDLE>(THREAD[caller].HD), real));
    EXPECT_EQ(real.Eip, RLINE[THREAD[caller].SV].AD);
    EXPECT_EQ(regs.rfind("Registers of current thread " + Hex(caller_id) + " (1.07-32bit) ", 0), 0u) << regs;
    for (const auto& [name, value] :
         {std::pair<const char*, uint32_t>{"Eip=", real.Eip}, {"Esp=", real.Esp}, {"Ebp=", real.Ebp}}) {
        std::string value_text = std::to_string(value);
        value_text.resize(11, ' ');
        EXPECT_NE(regs.find(name + value_text + "  / " + Hex(value) + "\r\n"), std::string::npos)
            << name << regs;
    }

    // The addresses of the second procedure of the Caller's chain: INNER, its frame the real Ebp.
    answers.clear();
    SelectThreadItem(Chain(reinterpret_cast<HTREEITEM>(THREAD[caller].TV))[1]);
    Command(572);
    const auto addresses = answers.with("Proc : INNER");
    ASSERT_EQ(addresses.size(), 1u);
    const TPROC& inner = PROC[PROCR[PROC_FIND(caller_id, 2)].IDX];
    ASSERT_EQ(inner.NM, "INNER");
    EXPECT_EQ(addresses[0].text, "Start address =" + std::to_string(inner.DB) + "/&h" + Hex(inner.DB) + "\n" +
                                     "End   address =" + std::to_string(inner.FN) + "/&h" + Hex(inner.FN) +
                                     "\n" + "Stack address =" + std::to_string(real.Ebp) + "/&h" +
                                     Hex(real.Ebp));
    // Its first line, and its item in the procedure/variable tree.
    Command(567);
    EXPECT_EQ(CARET_LINE() + 1, 16);
    Command(566);
    EXPECT_EQ(TVIEWCUR, TVIEWVAR);
    EXPECT_EQ(SendMessageA(TVIEWVAR, TVM_GETNEXTITEM, TVGN_CARET, 0),
              static_cast<LRESULT>(PROCR[PROC_FIND(caller_id, 2)].TV));

    // Where each thread stands and where it was created, with the thread tree shown; main has no
    // creating line.
    ShowTreeTab(2);
    ASSERT_EQ(TVIEWCUR, TVIEWTHD);
    const struct {
        int32_t k;
        int32_t command;
        int32_t line;
    } lines[] = {
        {looper, 563, 26}, {looper, 564, 44}, {recurser, 564, 42}, {caller, 561, 20}, {caller, 563, 17}};
    for (const auto& l : lines) {
        SelectThreadItem(reinterpret_cast<HTREEITEM>(THREAD[l.k].TV));
        Command(l.command);
        EXPECT_EQ(CARET_LINE() + 1, l.line) << "command " << l.command << " on thread " << THREAD[l.k].ID;
    }
    answers.clear();
    SelectThreadItem(reinterpret_cast<HTREEITEM>(THREAD[0].TV));
    Command(564);
    ASSERT_EQ(answers.with("Threadcreate line").size(), 1u);
    EXPECT_EQ(answers.with("Threadcreate line")[0].text, "Main so no such line !!");
    Command(562);
    ASSERT_EQ(answers.with("Killing thread").size(), 1u);
    EXPECT_EQ(answers.with("Killing thread")[0].text,
              "This is the first thread --> process\nUse kill process button");

    // "Locate calling line" on a thread's first procedure shows the line that created the thread.
    TVIEWVAR_SHOW(reinterpret_cast<HTREEITEM>(PROCR[PROC_FIND(THREAD[recurser].ID, 1)].TV));
    Command(539);
    EXPECT_EQ(CARET_LINE() + 1, 42);
    // Backtracking on a thread of one instance has nothing to walk.
    answers.clear();
    SelectThreadItem(Chain(reinterpret_cast<HTREEITEM>(THREAD[looper].TV))[0]);
    Command(568);
    ASSERT_EQ(answers.with("Backtracing").size(), 1u);
    EXPECT_EQ(answers.with("Backtracing")[0].text, "Neither calling and nor called procs, command canceled");
    EXPECT_TRUE(PumpUntil([] { return BCKTRKBX == nullptr; }));
}

TEST_F(ThreadTree, MultiThreadAutomaticSteppingTakesTheTickedThreadsInTurn) {
    ASSERT_TRUE(WorkersWaiting()) << Threads();
    uint32_t caller_id = 0, looper_id = 0;
    {
        EngineHold hold;
        const int32_t caller = ThreadOf("CALLER"), looper = ThreadOf("LOOPER");
        caller_id = THREAD[caller].ID;
        looper_id = THREAD[looper].ID;
        // The Looper ticked on its own box, the Caller through the box of its procedure item.
        HTREEITEM looper_root = reinterpret_cast<HTREEITEM>(THREAD[looper].TV);
        ClickCheck(looper_root);
        EXPECT_EQ(THREAD[looper].EXC, 1);
        HTREEITEM caller_root = reinterpret_cast<HTREEITEM>(THREAD[caller].TV);
        HTREEITEM caller_proc = Chain(caller_root)[0];
        ClickCheck(caller_proc);
        EXPECT_EQ(StateImage(caller_proc), 1);
        EXPECT_EQ(StateImage(caller_root), 2);
        EXPECT_EQ(THREAD[caller].EXC, 1);
        EXPECT_EQ(SendMessageA(TVIEWTHD, TVM_GETNEXTITEM, TVGN_CARET, 0),
                  reinterpret_cast<LRESULT>(caller_root));
        EXPECT_EQ(THREAD[0].EXC, 0);
        EXPECT_EQ(THREAD_EXC_COUNT(), 2);
        // Starting from one of them.
        SelectThreadItem(looper_root);
        Command(560);
        ASSERT_EQ(THREADCUR, looper);
    }
    // The line each thread stands on now: a line shown again for a thread is no trap of it.
    std::map<uint32_t, int32_t> at;
    {
        EngineHold hold;
        for (int32_t k = 0; k <= THREADNB; ++k) at[THREAD[k].ID] = THREAD[k].SV;
    }
    shown.take();
    Command(516);
    // The Caller's lines run out first and it ends; the Looper goes on alone to its end, and main,
    // which never took part, is current again where it waited.
    ASSERT_TRUE(Until([&] {
        return THREAD_INDEX(caller_id) < 0 && THREAD_INDEX(looper_id) < 0 && RUNTYPE == RTSTEP &&
               StoppedOn(0);
    })) << Boxes();
    std::vector<uint32_t> traps;
    std::vector<int32_t> caller_lines;
    for (const auto& [id, line] : shown.take()) {
        if (at[id] == line) continue;
        at[id] = line;
        traps.push_back(id);
        if (id == caller_id) caller_lines.push_back(RLINE[line].NU);
    }
    EXPECT_EQ(caller_lines, (std::vector<int32_t>{17, 18, 22, 17, 18, 23}));
    // While both took part they came in turn; only these two moved.
    size_t last_caller = 0;
    for (size_t n = 0; n < traps.size(); ++n) {
        EXPECT_TRUE(traps[n] == caller_id || traps[n] == looper_id) << "thread " << traps[n] << " moved";
        if (traps[n] == caller_id) last_caller = n;
    }
    for (size_t n = 1; n <= last_caller; ++n) EXPECT_NE(traps[n], traps[n - 1]) << "at trap " << n;
    EngineHold hold;
    EXPECT_EQ(Nu(0), 45);
    EXPECT_EQ(THREADSEL, 0);
    EXPECT_EQ(TreeWhole(), "");
    EXPECT_EQ(Roots(TVIEWTHD).size(), 2u);
}

TEST_F(ThreadTree, KillingTheCurrentThreadTakesItAndItsProceduresAway) {
    ASSERT_TRUE(WorkersWaiting()) << Threads();
    int32_t caller = 0;
    uint32_t caller_id = 0;
    {
        EngineHold hold;
        caller = ThreadOf("CALLER");
        caller_id = THREAD[caller].ID;
        SelectThreadItem(reinterpret_cast<HTREEITEM>(THREAD[caller].TV));
        Command(560);
    }
    ASSERT_TRUE(StepUntil(caller, [&] { return Nu(caller) == 17; }));
    answers.clear();
    {
        EngineHold hold;
        ASSERT_EQ(BCKTRK_CHAIN(caller_id).size(), 2u);
        SelectThreadItem(Chain(reinterpret_cast<HTREEITEM>(THREAD[caller].TV))[1]);
        Command(562);
    }
    const auto asked = answers.with("Killing thread : " + std::to_string(caller_id));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, "Are you sure ?\nIt could cause Memory leak, etc.");
    ASSERT_TRUE(Until([&] { return THREAD_INDEX(caller_id) < 0 && StoppedOn(0); })) << Boxes();
    EngineHold hold;
    EXPECT_EQ(TreeWhole(), "");
    EXPECT_EQ(Roots(TVIEWTHD).size(), 3u);
    EXPECT_TRUE(BCKTRK_CHAIN(caller_id).empty());
    EXPECT_EQ(THREADSEL, 0);
    // The others wait where they were and still run when chosen.
    const int32_t recurser = ThreadOf("RECURSER");
    ASSERT_GE(recurser, 1);
    EXPECT_TRUE(THREAD_HELD(recurser));
    SelectThreadItem(reinterpret_cast<HTREEITEM>(THREAD[recurser].TV));
    Command(560);
    ASSERT_EQ(THREADCUR, recurser);
    {
        EngineLetGo let_go;
        ASSERT_TRUE(StepUntil(recurser, [&] { return Nu(recurser) == 8; }));
    }
    // Main stepped into ThreadWait(t1) waits there for the Recurser, running, not at a line: it
    // cannot be chosen, which would leave the Recurser suspended with nobody to resume it.
    SelectThreadItem(reinterpret_cast<HTREEITEM>(THREAD[0].TV));
    Command(560);
    ASSERT_EQ(THREADCUR, 0);
    Command(CMD_STEP);
    {
        EngineLetGo let_go;
        ASSERT_TRUE(Until([] { return !THREAD_HELD(0); }));
    }
    answers.clear();
    SelectThreadItem(reinterpret_cast<HTREEITEM>(THREAD[recurser].TV));
    Command(560);
    EXPECT_EQ(THREADCUR, recurser);
    SelectThreadItem(reinterpret_cast<HTREEITEM>(THREAD[0].TV));
    Command(560);
    EXPECT_EQ(THREADCUR, recurser);
    const auto refused = answers.with("Select next thread");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].text, "Thread " + std::to_string(THREAD[0].ID) +
                                   " is running (not stopped on a line)\nIt can be selected once it stops");
}

TEST_F(ThreadTree, TheBacktrackingWindowsKeepTheirInstancesWhenAnotherThreadEnds) {
    ASSERT_TRUE(WorkersWaiting()) << Threads();
    int32_t caller = 0;
    uint32_t recurser_id = 0, looper_id = 0, caller_id = 0;
    {
        EngineHold hold;
        caller = ThreadOf("CALLER");
        caller_id = THREAD[caller].ID;
        recurser_id = THREAD[ThreadOf("RECURSER")].ID;
        looper_id = THREAD[ThreadOf("LOOPER")].ID;
        SelectThreadItem(reinterpret_cast<HTREEITEM>(THREAD[caller].TV));
        Command(560);
    }
    ASSERT_TRUE(StepUntil(caller, [&] { return Nu(caller) == 17; }));
    auto kill = [&](uint32_t id) {
        {
            EngineHold hold;
            SelectThreadItem(reinterpret_cast<HTREEITEM>(THREAD[THREAD_INDEX(id)].TV));
            Command(562);
        }
        return Until([&] { return THREAD_INDEX(id) < 0; });
    };
    // Backtracking from INNER; the Recurser, entered before the Caller, ends meanwhile.
    {
        EngineHold hold;
        TVIEWVAR_SHOW(reinterpret_cast<HTREEITEM>(PROCR[PROC_FIND(caller_id, 2)].TV));
        Command(542);
    }
    ASSERT_NE(BCKTRKBX, nullptr);
    ASSERT_TRUE(kill(recurser_id));
    {
        EngineHold hold;
        SendMessageA(GetDlgItem(BCKTRKBX, 110), BM_CLICK, 0, 0);
        EXPECT_EQ(DlgText(BCKTRKBX, 101), "CALLER      [threadtree.bas]");
        EXPECT_EQ(DlgText(BCKTRKBX, 100), "No parent proc") << Instances();
        EXPECT_EQ(CARET_LINE() + 1, 20);
        BCKTRK_CLOSE();
        // The chain of the Caller; the Looper, whose instance lies between CALLER and INNER, ends.
        Command(543);
    }
    ASSERT_NE(BCKTRKBX, nullptr);
    ASSERT_TRUE(kill(looper_id));
    EngineHold hold;
    HWND list = GetDlgItem(BCKTRKBX, 103);
    for (int row : {1, 0}) {
        NMITEMACTIVATE click{};
        click.hdr = {list, 103, static_cast<UINT>(NM_CLICK)};
        click.iItem = row;
        SendMessageA(BCKTRKBX, WM_NOTIFY, 103, reinterpret_cast<LPARAM>(&click));
        const int32_t instance = THREAD_INSTANCE(caller_id, row + 1);
        ASSERT_NE(instance, 0);
        EXPECT_EQ(SendMessageA(TVIEWVAR, TVM_GETNEXTITEM, TVGN_CARET, 0),
                  static_cast<LRESULT>(PROCR[instance].TV))
            << "row " << row;
    }
    EXPECT_EQ(CARET_LINE() + 1, 21);
}

TEST_F(ThreadTree, SixtyThreadsComingAndGoingLeaveTheTreeWhole) {
    TREAT_FILE_FROM(test::FIXTURE_PATH("threadchurn.exe"), "");
    ASSERT_TRUE(Until([] { return StoppedOn(0); }));
    int stops = 0;
    std::string wrong;
    for (int n = 0; n < 2000 && PRUN != 0; ++n) {
        // A stop, or the end.
        if (!Until([] { return PRUN == 0 || (RUNTYPE == RTSTEP && BUTSTEP && IsWindowEnabled(BUTSTEP)); }))
            break;
        EngineHold hold;
        if (PRUN == 0) break;
        ++stops;
        if (wrong.empty()) wrong = TreeWhole();
        // The thread to run: a worker waiting at its line before main, which would wait for it.
        int32_t k = -1;
        for (int32_t j = THREADNB; j >= 0 && k < 0; --j)
            if (THREAD_HELD(j)) k = j;
        if (k < 0) {
            // Every thread runs: the next line any of them reaches stops.
            EngineLetGo let_go;
            PumpUntil([] { return false; }, 20);
            continue;
        }
        if (k != THREADCUR) {
            SelectThreadItem(reinterpret_cast<HTREEITEM>(THREAD[k].TV));
            Command(560);
        }
        answers.keep_new(n % 2 == 0);
        Command(105);
    }
    EXPECT_EQ(wrong, "");
    // Every thread ran to its end: none was left suspended for main to wait on for ever.
    EXPECT_TRUE(PumpUntil([] { return PRUN == 0 && RUNTYPE == RTEND; })) << stops << " stops; " << Boxes();
    EXPECT_GE(stops, 60);
}

}  // namespace
}  // namespace sextant
