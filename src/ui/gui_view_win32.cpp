// The view of the windowed program. Each call runs on the window thread: directly when made there,
// else the calling thread (the debug thread) waits in a synchronous message to the main window.
// The tree calls go straight to the tree controls, which is the same synchronous hand-over.
#include "ui/gui_view_win32.h"

#include <commctrl.h>
#include <commdlg.h>

#include <vector>

#include "engine/breakpoints.h"
#include "engine/engine_lock_win32.h"
#include "engine/wide_text_win32.h"
#include "inspect/array_tracking.h"
#include "inspect/index_box_win32.h"
#include "inspect/inspect_ui_link.h"
#include "inspect/dump.h"
#include "inspect/dump_win32.h"
#include "inspect/shwexp_box_win32.h"
#include "inspect/value_edit_win32.h"
#include "inspect/var_select.h"
#include "inspect/var_tree_win32.h"
#include "sourceview/marks_win32.h"
#include "sourceview/source_panes_win32.h"
#include "ui/brk_manage_win32.h"
#include "ui/dispatch.h"
#include "ui/display_state.h"
#include "core/log_sink.h"
#include "ui/main_window_win32.h"
#include "ui/menus_win32.h"
#include "ui/settings_state.h"
#include "ui/small_dialogs_win32.h"
#include "ui/toolbar_state_win32.h"
#include "ui/ui_tooltips_win32.h"
#include "ui/window_call_win32.h"

namespace sextant {

namespace {

// Carries requests from the engine over to the windows and wires the source, dump and variable
// windows to the menus and dialogs. Most GuiView methods wrap their body in a lambda for
// ON_WINDOW_THREAD; since that waits, the lambdas can borrow parameters by reference and fill in
// results for the caller. GUI_VIEW_INIT installs the hooks and copies window handles, so the
// windows must exist before it runs. mini_leave_post is the exception that returns without
// waiting.
constexpr int BMB_ENLARGE_MEMORY = 20;  // the "Memory" button's picture

HWND TreeWindow(Tree tree) {
    switch (tree) {
        case Tree::VAR:
            return TVIEWVAR;
        case Tree::PRC:
            return TVIEWPRC;
        case Tree::THD:
            return TVIEWTHD;
        case Tree::WCH:
            return TVIEWWCH;
    }
    return nullptr;
}

}  // namespace

// The wait is what makes reference captures valid in the callers below. It also means a caller
// must not hold a plain mutex that the window thread is waiting for, or neither thread would go
// on.
void ON_WINDOW_THREAD(const std::function<void()>& work) { WINDOW_CALL(WINDMAIN, work); }

// The labels of the "Array tracking" items, rewritten on the window thread.
class TrackingMenuLabels : public TrackingLabels {
public:
    void relabel(int32_t id, const std::string& text) override {
        ON_WINDOW_THREAD([id, &text] { MENU_UPDATE(id, text); });
    }
};

TrackingLabels& TRACKING_MENU_LABELS() {
    // Built at the first call and kept until the program ends, so the pointer handed out in
    // GUI_VIEW_INIT stays valid.
    static TrackingMenuLabels labels;
    return labels;
}

// The input box, the list window and the hover setting for the windows of the variables.
class InspectWindowsLink : public InspectUiLink {
public:
    std::string ask_integer(const std::string& title, const std::string& value) override {
        // Type 1 makes the box check the answer against a range, while type 0, used elsewhere
        // here, accepts any text. Cancel gives an empty string. The box is opened directly, so
        // this must be called on the window thread.
        return INPUT_ASK(title, value, 1);
    }
    bool show_string(uint8_t kind, const std::string& title, int height, uint32_t address) override {
        // There is one list window at a time, and false tells the caller that nothing was opened.
        // The address has to be stored before HELP_OPEN, because the window reads STRINGADR while
        // it fills itself.
        if (HELPBX) return false;
        STRINGADR = address;
        HELP_OPEN(kind, title, 400, height);
        return true;
    }
    bool hover_on() override { return FLAGHOVER != 0; }
};

InspectUiLink& INSPECT_WINDOWS_LINK() {
    static InspectWindowsLink link;
    return link;
}

GuiView& GUI_VIEW() {
    static GuiView view;
    return view;
}

void GUI_VIEW_INIT() {
    ENGINE_LOCK_WINDOW_THREAD();
    SOURCEVIEW_INIT();
    SOURCEVIEW_HOOKS.menu_text = [](int32_t id, const std::string& text) { MENU_UPDATE(id, text); };
    SOURCEVIEW_HOOKS.menu_enable = [](int32_t id, bool enabled) { MENU_ITEM_ENABLE(MENUTOOLS, id, enabled); };
    SOURCEVIEW_HOOKS.input_box = [](const std::string& title, const std::string& value, int32_t) {
        return INPUT_ASK(title, value, 0);
    };
    SOURCEVIEW_HOOKS.stop_boxes = INDEX_STOP;
    ARRAY_TRACKING_SET_LABELS(&TRACKING_MENU_LABELS());
    INSPECT_UI_SET(&INSPECT_WINDOWS_LINK());
    SOURCEVIEW_HOOKS.dump_refresh = DUMP_SH;
    // These handles are copied now; a window created again later would have to be set here again.
    DUMPWINDOWS.LIST = LISTVIEW1;
    DUMPWINDOWS.OWNER = WINDMAIN;
    DUMPWINDOWS.TREEVAR = TVIEWVAR;
    // The bitmap is only lent: BMB remains its owner and must be loaded before this and outlive
    // its use by the dump.
    DUMPWINDOWS.PICTURE = BMB[BMB_ENLARGE_MEMORY].get();
    DUMP_SET(LISTVIEW1);
    DUMPWINDOWS.INPUT = [](const std::string& title, const std::string& value, uint8_t type) {
        return INPUT_ASK(title, value, type);
    };
    // The dump and the show/expand windows hand their selections to each other and to the editor.
    DUMPWINDOWS.SHOWEXPAND = [](uint32_t address, int32_t type, int32_t pt, const std::string& name) {
        // The selection travels in the global VARFIND. It is cleared first so that no field of an
        // earlier selection survives, and filled before SHWEXP_NEW is called.
        VARFIND = TVARFIND{};
        VARFIND.NM = name;
        VARFIND.TY = type;
        VARFIND.PT = pt;
        VARFIND.AD = address;
        VARFIND.IV = -1;
        SHWEXP_NEW(nullptr);
    };
    SHWEXP_DUMP = [] { DUMP_VARFIND(0); };
    SHWEXP_EDIT = [] { EDIT_OPEN(WINDMAIN); };
    SOURCEVIEW_HOOKS.breakpoints = [] {
        // The lock keeps the count and the table consistent while the lines are copied; the caller
        // gets its own list and needs no lock. Entries run from 1 to BRKNB, so a count of 0 gives
        // an empty list.
        std::lock_guard<std::mutex> g(BRK_LOCK());
        std::vector<TBRKLINE> lines;
        for (int32_t k = 1; k <= BRKNB; ++k) {
            const TBREAKOL& b = BRKOL[static_cast<size_t>(k)];
            lines.push_back({static_cast<int32_t>(b.NLINE), b.ISRC, b.TYP});
        }
        return lines;
    };
}

void GuiView::boxes_close() { ON_WINDOW_THREAD(BX_CLOSING); }

void GuiView::show_compile_log(const std::string& title, const std::string& log) {
    ON_WINDOW_THREAD([&] { HELP_COMPILE_LOG(title, log); });
}

void GuiView::status_text(int part, const std::string& text) {
    ON_WINDOW_THREAD([&] {
        // The wide text is a temporary that lives until the send returns, so this could not become
        // a posted message.
        if (DBGSTATUS)
            SendMessageW(DBGSTATUS, SB_SETTEXTW, static_cast<WPARAM>(part),
                         reinterpret_cast<LPARAM>(TEXT_WIDE(text).c_str()));
    });
}

void GuiView::but_enable() { ON_WINDOW_THREAD(BUT_ENABLE); }
void GuiView::menu_enable() { ON_WINDOW_THREAD(MENU_ENABLE); }

void GuiView::close_main_window() {
    ON_WINDOW_THREAD([] {
        // Windows lets only the thread that created a window destroy it, hence the hand-over.
        if (WINDMAIN) DestroyWindow(WINDMAIN);
    });
}

void GuiView::brk_reset() {
    ON_WINDOW_THREAD([] {
        SetWindowTextA(HCURLINE, "");
        SetWindowTextA(BRKVHND, "Break on var");
        MENU_UPDATE(CMD_BRKV, "Break on var value");
    });
}

void GuiView::brk_color(int32_t isrc, int32_t nline, int32_t, int32_t typ) {
    // The third parameter, the index, is not used: the mark is found by source and line.
    ON_WINDOW_THREAD([&] { BRK_MARK(isrc, nline, typ); });
}

void GuiView::brk_manage(const std::string& title) {
    ON_WINDOW_THREAD([&] { BRK_MANAGE_OPEN(title); });
}

// The counters are asked through the program's input box where one is installed; without it the
// counter keeps its initial text.
std::string GuiView::brk_input(const std::string& title, const std::string& initial) {
    std::string answer = initial;
    // Cancel makes the box return an empty string, so the answer is then empty and not the initial
    // text. The box also takes over at most 25 characters of the initial text.
    ON_WINDOW_THREAD([&] { answer = INPUT_ASK(title, initial, 0); });
    return answer;
}

void GuiView::window_title(const std::string& text) {
    ON_WINDOW_THREAD([&] { SetWindowTextW(WINDMAIN, TEXT_WIDE(text).c_str()); });
}

void GuiView::restart_tooltip(const std::string& text) {
    ON_WINDOW_THREAD([&] {
        if (UI_HTOOLTIP && BUTRRUNE) UI_UPDATETOOLTIP(UI_HTOOLTIP, BUTRRUNE, text);
    });
}

void GuiView::dump_reset() {
    ON_WINDOW_THREAD([] {
        DUMP_RESET();
        SendMessageA(LISTVIEW1, LVM_DELETEALLITEMS, 0, 0);
    });
}

void GuiView::brkv_label(const std::string& text) {
    ON_WINDOW_THREAD([&] {
        SetWindowTextA(BRKVHND, text.c_str());
        MENU_UPDATE(532, text);
    });
}

void GuiView::trees_reset() {
    ON_WINDOW_THREAD([] {
        // Deleting TVI_ROOT empties a tree in one message. The watch tree is not in this list and
        // keeps its items.
        for (HWND tree : {TVIEWVAR, TVIEWPRC, TVIEWTHD})
            SendMessageA(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
        // TCM_SETCURSEL sends no selection-change notice to the parent, so the visible tree has to
        // be switched by hand below, with TVIEWCUR kept in step.
        SendMessageA(HTAB2, TCM_SETCURSEL, 0, 0);
        HWND shown = TVIEWCUR;
        if (shown && shown != TVIEWVAR) ShowWindow(shown, SW_HIDE);
        TVIEWCUR = TVIEWVAR;
        ShowWindow(TVIEWVAR, SW_SHOW);
    });
}

void GuiView::mini_leave() {
    ON_WINDOW_THREAD([] {
        // Tested inside the work, so the display mode is read on the window thread right before it
        // is acted on.
        if (DSPTYP >= DSPTYP_MINI) DSP_MINI();
    });
}

void GuiView::layout() { ON_WINDOW_THREAD(DSP_SIZE); }

void GuiView::bookmarks_reset() {
    ON_WINDOW_THREAD(BMK_CLEAR);
}

void GuiView::menus_reset() {
    ON_WINDOW_THREAD([] {
        MENU_ITEM_ENABLE(MENUEDIT, CMD_BMKNEXT, false);
        MENU_ITEM_ENABLE(MENUEDIT, CMD_BMKPREV, false);
    });
}

std::string GuiView::pick_file(const std::string& title, const std::string& filter) {
    std::string chosen;
    ON_WINDOW_THREAD([&] {
        // The filter's "|" separate its parts, as the dialog's NULs do.
        std::wstring parts = TEXT_WIDE(filter);
        // For example "Text|*.txt" becomes "Text", NUL, "*.txt", and the two NULs appended below
        // end the list as the dialog requires.
        for (wchar_t& c : parts) {
            if (c == L'|') c = L'\0';
        }
        parts.push_back(L'\0');
        parts.push_back(L'\0');
        const std::wstring caption = TEXT_WIDE(title);
        // Room for a deep folder: the dialog gives names longer than MAX_PATH.
        std::vector<wchar_t> name(32768, L'\0');
        OPENFILENAMEW ofn{};
        ofn.lStructSize = sizeof ofn;
        ofn.hwndOwner = WINDMAIN;
        // The structure only points at these buffers, so they must all live until the dialog
        // returns. nMaxFile counts characters, not bytes.
        ofn.lpstrFilter = parts.c_str();
        ofn.lpstrFile = name.data();
        ofn.nMaxFile = static_cast<DWORD>(name.size());
        ofn.lpstrTitle = caption.c_str();
        ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
        // On Cancel or an error the result stays empty, which is how the caller learns that no
        // file was picked.
        if (GetOpenFileNameW(&ofn)) chosen = TEXT_UTF8(name.data());
    });
    return chosen;
}

// The mode is tested on the calling thread and the switch happens when the window thread takes the
// command from its queue, so the mini display may still be on when this returns.
void GuiView::mini_leave_post() {
    // Posted, not sent: the debug thread does not wait for the window thread here.
    if (DSPTYP >= DSPTYP_MINI && WINDMAIN) PostMessageA(WINDMAIN, WM_COMMAND, CMD_MINI, 0);
}

TVHANDLE GuiView::tree_add(Tree tree, TVHANDLE parent, TVHANDLE after, const std::string& text) {
    HTREEITEM item = TREE_ADDITEM(TREE_ITEM(parent), text, TREE_AFTER(after), TreeWindow(tree));
    return reinterpret_cast<TVHANDLE>(item);
}

bool GuiView::tree_delete(Tree tree, TVHANDLE item) {
    // The control takes a null item for the root and would delete the whole tree.
    if (item == 0) return false;
    return SendMessageA(TreeWindow(tree), TVM_DELETEITEM, 0, static_cast<LPARAM>(item)) != 0;
}

void GuiView::tree_set_text(Tree tree, TVHANDLE item, const std::string& text) {
    TREE_UPDITEM(TREE_ITEM(item), text, TreeWindow(tree));
}

void GuiView::tree_set_check(Tree tree, TVHANDLE item, int state) {
    if (item != 0) TREE_SETCHECK(TreeWindow(tree), TREE_ITEM(item), state);
}

// This only marks the tree as needing paint; the window thread draws it later.
void GuiView::tree_redraw(Tree tree) { InvalidateRect(TreeWindow(tree), nullptr, TRUE); }

void GuiView::watch_label(int slot, const std::string& text) {
    // A slot out of range or a label not yet created is skipped silently.
    if (slot >= 0 && slot < static_cast<int>(WTCHLBL.size()) && WTCHLBL[slot])
        SetWindowTextW(WTCHLBL[slot], TEXT_WIDE(text).c_str());
}

}  // namespace sextant
