// The items of the main window's pop-up menus with their default shortcut keys, in creation order,
// and the shortcut table built from them. Read on the window thread.
#include "ui/shortcut_keys.h"

namespace sextant {

namespace {

using M = MENUID;

constexpr int32_t F(int32_t n) { return SX_VK_F1 + n - 1; }

TMENUITEM opt(M menu, int32_t id, const char* text, int32_t key = 0) {
    return {menu, MENUITEMKIND::OPTION, id, text, key, menu};
}
TMENUITEM plain(M menu, int32_t id, const char* text) {
    return {menu, MENUITEMKIND::PLAIN, id, text, 0, menu};
}
TMENUITEM sep(M menu) { return {menu, MENUITEMKIND::SEPARATOR, 0, "", 0, menu}; }
TMENUITEM sub(M menu, const char* text, M submenu) {
    return {menu, MENUITEMKIND::SUBMENU, 0, text, 0, submenu};
}

std::vector<TMENUITEM> layout() {
    const M E = M::MENUEDIT, V = M::MENUVAR, W = M::MENUWATCH, P = M::MENUPROC, T = M::MENUTHREAD,
            O = M::MENUTOOLS;
    return {
        // Source pane.
        opt(E, 503, "Run to Cursor", 'C'),
        opt(E, 101, "Next step", 'S'),
        opt(E, 102, "Step over procs", 'O'),
        opt(E, 103, "Step out current proc", 'E'),
        opt(E, 119, "Step top called proc", 'T'),
        opt(E, 118, "Step bottom current proc", 'B'),
        opt(E, 105, "Run", 'R'),
        opt(E, 116, "Fast Run", 'F'),
        opt(E, 106, "Halt running debuggee", 'H'),
        opt(E, 113, "Kill debuggee", 'K'),
        opt(E, 104, "Step auto", 'A'),
        opt(E, 516, "Step auto multi threads", 'D'),
        opt(E, 117, "Modify execution", 'M'),
        sep(E),
        opt(E, 500, "Set/Clear Breakpoint", F(3)),
        opt(E, 520, "Set/clear Breakpoint with counter", SHCUT_CTRL + F(3)),
        opt(E, 522, "ReSet initial value counter of a Breakpoint"),
        opt(E, 521, "Change value counter of a Breakpoint"),
        opt(E, 501, "Set/Clear tempo Breakpoint", SHCUT_SHIFT + F(3)),
        opt(E, 515, "Enable/disable Breakpoint"),
        opt(E, 502, "Manage Breakpoints"),
        sep(E),
        plain(E, 510, "Show var\tCtrl+Left click"),
        plain(E, 511, "Set watched var\tAlt+Left click"),
        sep(E),
        opt(E, 504, "Find text", SHCUT_CTRL + 'F'),
        opt(E, 505, "Toggle bookmark", SHCUT_CTRL + F(2)),
        opt(E, 506, "Next bookmark", F(2)),
        opt(E, 507, "Previous bookmark", SHCUT_SHIFT + F(2)),
        opt(E, 509, "Goto Line"),
        sub(E, "ASM data", M::MENUEDIT2),
        opt(M::MENUEDIT2, 514, "Line Address"),
        opt(M::MENUEDIT2, 517, "Asm code of line"),
        opt(M::MENUEDIT2, 518, "Asm code of proc (from line)"),
        opt(M::MENUEDIT2, 519, "Show registers for current thread)"),
        opt(E, 512, "Mark no executable lines"),
        opt(E, 513, "Focus lines", 'L'),
        sep(E),
        opt(E, 508, "Add Notes"),
        // Procedure/variable tree.
        sub(V, "Set watched", M::MENUVAR2),
        opt(M::MENUVAR2, 536, "Set watched"),
        opt(M::MENUVAR2, 537, "Set watched+trace"),
        opt(V, 532, "Break on var value"),
        sep(V),
        opt(V, 533, "Select index"),
        sub(V, "Array tracking", M::MENUVAR5),
        opt(M::MENUVAR5, 1510, "Assign vars to an array"),
        opt(M::MENUVAR5, 1500, "Set Variable for index 1"),
        opt(M::MENUVAR5, 1501, "Set Variable for index 2"),
        opt(M::MENUVAR5, 1502, "Set Variable for index 3"),
        opt(M::MENUVAR5, 1503, "Set Variable for index 4"),
        opt(M::MENUVAR5, 1504, "Set Variable for index 5"),
        opt(M::MENUVAR5, 1511, "Reset all choices"),
        opt(V, 530, "Variable Dump"),
        opt(V, 547, "Pointed data Dump"),
        opt(V, 531, "Edit var value"),
        opt(V, 535, "Show/expand variable"),
        opt(V, 534, "Show z/w/string"),
        opt(V, 544, "Show char at position"),
        opt(V, 538, "Change (u)byte<>zstring type"),
        sep(V),
        opt(V, 561, "Locate proc (source)"),
        opt(V, 539, "Locate calling line"),
        opt(V, 542, "Proc call Backtracking"),
        opt(V, 543, "Proc call Chaining"),
        opt(V, 553, "Asm code of proc"),
        opt(V, 548, "Find any text"),
        opt(V, 133, "Collapse proc/var"),
        opt(V, 134, "Expand proc/var"),
        sub(V, "List to log", M::MENUVAR3),
        opt(M::MENUVAR3, 540, "List all proc/var"),
        opt(M::MENUVAR3, 541, "List selected proc/var"),
        sub(V, "Copy to clipboard", M::MENUVAR4),
        opt(M::MENUVAR4, 545, "Copy all proc/var"),
        opt(M::MENUVAR4, 546, "Copy selected proc/var"),
        // Watched-variable tree.
        opt(W, 620, "Show in var window"),
        opt(W, 629, "Edit value"),
        opt(W, 621, "Memory Dump"),
        opt(W, 628, "Show/expand variable"),
        opt(W, 627, "Show z/w/string"),
        sep(W),
        opt(W, 630, "Toggle Tracing"),
        opt(W, 631, "Cancel all Tracing"),
        sep(W),
        opt(W, 623, "Switch watch 1"),
        opt(W, 624, "Switch watch 2"),
        opt(W, 625, "Switch watch 3"),
        opt(W, 626, "Switch watch 4"),
        sep(W),
        opt(W, 622, "Delete"),
        opt(W, 632, "Delete all"),
        // Procedure tree.
        opt(P, 561, "Locate proc (source)"),
        opt(P, 553, "Asm code of proc"),
        opt(P, 552, "Toggle sort by module or by proc"),
        sep(P),
        opt(P, 550, "All procs followed"),
        opt(P, 551, "No proc followed"),
        // Thread tree.
        opt(T, 560, "Select next thread to be executed"),
        opt(T, 563, "Show next executed line (source)"),
        opt(T, 564, "Show line creating thread (source)"),
        opt(T, 561, "Show first proc of thread (source)"),
        opt(T, 566, "Show proc (proc/var)"),
        opt(T, 567, "Show proc (source)"),
        opt(T, 568, "Proc call Backtracking"),
        opt(T, 569, "Proc call Chaining"),
        opt(T, 572, "Proc Addresses"),
        opt(T, 562, "Kill thread"),
        opt(T, 570, "Expand one thread"),
        opt(T, 571, "Collapse all threads"),
        opt(T, 565, "List all threads"),
        // Tools button.
        opt(O, 580, "Settings"),
        opt(O, 583, "About"),
        opt(O, 593, "Compile info"),
        opt(O, 581, "Help", F(1)),
        sep(O),
        opt(O, 584, "Launch IDE", F(10)),
        opt(O, 585, "Quick edit", F(11)),
        opt(O, 586, "Compile (-g) and debug", F(9)),
        opt(O, 589, "Copy notes to clipboard"),
        opt(O, 591, "Show log file"),
        opt(O, 597, "Hide log file"),
        opt(O, 590, "Delete log file"),
        opt(O, 592, "List enum"),
        sep(O),
        opt(O, 582, "Process list"),
        opt(O, 596, "Dlls list"),
        opt(O, 598, "Shortcut keys list"),
        opt(O, 587, "Translate Win Message"),
        opt(O, 588, "Bin/Dec/Hex"),
        opt(O, 599, "Show fast run timer"),
        opt(O, 594, "Set JIT Debugger"),
    };
}

}  // namespace

const std::vector<TMENUITEM>& MENU_LAYOUT() {
    static const std::vector<TMENUITEM> items = layout();
    return items;
}

void SHCUT_DEFAULTS(const std::function<MENUHANDLE(MENUID)>& handle_of) {
    SHCUT_CLEAR();
    for (const TMENUITEM& item : MENU_LAYOUT()) {
        if (item.KIND == MENUITEMKIND::OPTION)
            SHCUT_ADD(handle_of ? handle_of(item.MENU) : 0, item.ID, item.KEY);
    }
}

}  // namespace sextant
