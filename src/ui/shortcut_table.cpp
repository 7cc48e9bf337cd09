// The items of the main window's pop-up menus with their default shortcut keys, in creation order,
// and the shortcut table built from them. Read on the window thread.
#include "ui/command_ids.h"
#include "ui/shortcut_keys.h"

namespace sextant {

namespace {

using M = MENUID;

// Function key codes are consecutive, so F(1) is SX_VK_F1 itself and F(3) is SX_VK_F1 + 2. The
// argument counts from 1 and is not checked; the table passes literals only.
constexpr int32_t F(int32_t n) { return SX_VK_F1 + n - 1; }

// A command item. The key is a virtual key code, which for a letter equals its capital ASCII
// character, hence 'C' and not 'c'. A modifier is added to the code, as in SHCUT_CTRL + F(3).
// Leaving the key out gives 0, an item with no default shortcut.
TMENUITEM opt(M menu, int32_t id, const char* text, int32_t key = 0) {
    // The last field names the menu a header opens. An item that opens nothing repeats its own
    // menu there.
    return {menu, MENUITEMKIND::OPTION, id, text, key, menu};
}
// An item whose text shows a mouse gesture: Win32 menus set what follows the tab in a column of
// its own. As its kind is not OPTION, SHCUT_DEFAULTS passes over it, and so does any rule made
// from the options of a menu. MENU_RULE therefore lists CMD_SHOWVAR and CMD_WATCHCARET by id.
TMENUITEM plain(M menu, int32_t id, const char* text) {
    return {menu, MENUITEMKIND::PLAIN, id, text, 0, menu};
}
// A separator has no command id but still takes up a position in its menu, which matters wherever
// an entry is addressed by position.
TMENUITEM sep(M menu) { return {menu, MENUITEMKIND::SEPARATOR, 0, "", 0, menu}; }
// A submenu header. It has no command id either, so the enable rules reach it by its position in
// the parent menu. The entries of the submenu are separate items that carry the submenu as their
// own MENU.
TMENUITEM sub(M menu, const char* text, M submenu) {
    return {menu, MENUITEMKIND::SUBMENU, 0, text, 0, submenu};
}

// The menus as one flat list: each item names its menu, and only the order among items of the same
// menu sets their positions. Entries of a submenu may thus stand between those of its parent
// without shifting them. Counting from 0 and including separators, "ASM data" is at 30 in
// MENUEDIT, "Set watched" at 0 and "Array tracking" at 4 in MENUVAR. Adding, moving or removing an
// item before one of these headers means checking the MENUPOS_ constants that MENU_RULE uses.
std::vector<TMENUITEM> layout() {
    const M E = M::MENUEDIT, V = M::MENUVAR, W = M::MENUWATCH, P = M::MENUPROC, T = M::MENUTHREAD,
            O = M::MENUTOOLS;
    // No key is given twice: 'F' alone is Fast Run while SHCUT_CTRL + 'F' is Find text. A command
    // may appear in several menus, as CMD_PROCLOC does in three, so an id alone does not identify
    // an item. Ids written as a sum, CMD_INDEXVAR + 1 to + 4 and CMD_WATCHSWITCH + 1 to + 3, take
    // up the values after their base, which no other command may use.
    return {
        // Source pane.
        opt(E, CMD_CURSOR, "Run to Cursor", 'C'),
        opt(E, CMD_STEP, "Next step", 'S'),
        opt(E, CMD_OVER, "Step over procs", 'O'),
        opt(E, CMD_OUT, "Step out current proc", 'E'),
        opt(E, CMD_TOP, "Step top called proc", 'T'),
        opt(E, CMD_BOTTOM, "Step bottom current proc", 'B'),
        opt(E, CMD_RUN, "Run", 'R'),
        opt(E, CMD_FASTRUN, "Fast Run", 'F'),
        opt(E, CMD_HALT, "Halt running debuggee", 'H'),
        opt(E, CMD_KILL, "Kill debuggee", 'K'),
        opt(E, CMD_AUTO, "Step auto", 'A'),
        opt(E, CMD_AUTOMULTI, "Step auto multi threads", 'D'),
        opt(E, CMD_EXEMOD, "Modify execution", 'M'),
        sep(E),
        opt(E, CMD_BRKSET, "Set/Clear Breakpoint", F(3)),
        opt(E, CMD_BRKCOUNTER, "Set/clear Breakpoint with counter", SHCUT_CTRL + F(3)),
        opt(E, CMD_BRKRESETCOUNTER, "ReSet initial value counter of a Breakpoint"),
        opt(E, CMD_BRKCHANGECOUNTER, "Change value counter of a Breakpoint"),
        opt(E, CMD_BRKTEMPO, "Set/Clear tempo Breakpoint", SHCUT_SHIFT + F(3)),
        opt(E, CMD_BRKENABLE, "Enable/disable Breakpoint"),
        opt(E, CMD_BRKMANAGE, "Manage Breakpoints"),
        sep(E),
        plain(E, CMD_SHOWVAR, "Show var\tCtrl+Left click"),
        plain(E, CMD_WATCHCARET, "Set watched var\tAlt+Left click"),
        sep(E),
        opt(E, CMD_FINDTEXT, "Find text", SHCUT_CTRL + 'F'),
        opt(E, CMD_BMKTOGGLE, "Toggle bookmark", SHCUT_CTRL + F(2)),
        opt(E, CMD_BMKNEXT, "Next bookmark", F(2)),
        opt(E, CMD_BMKPREV, "Previous bookmark", SHCUT_SHIFT + F(2)),
        opt(E, CMD_GOTOLINE, "Goto Line"),
        sub(E, "ASM data", M::MENUEDIT2),
        opt(M::MENUEDIT2, CMD_LINEADR, "Line Address"),
        opt(M::MENUEDIT2, CMD_ASMLINE, "Asm code of line"),
        opt(M::MENUEDIT2, CMD_ASMPROCLINE, "Asm code of proc (from line)"),
        opt(M::MENUEDIT2, CMD_REGISTERS, "Show registers for current thread)"),
        opt(E, CMD_NOACCESS, "Mark no executable lines"),
        opt(E, CMD_FOCUSLINES, "Focus lines", 'L'),
        sep(E),
        opt(E, CMD_NOTESADD, "Add Notes"),
        // Procedure/variable tree.
        sub(V, "Set watched", M::MENUVAR2),
        opt(M::MENUVAR2, CMD_WATCHSET, "Set watched"),
        opt(M::MENUVAR2, CMD_WATCHSETTRACE, "Set watched+trace"),
        opt(V, CMD_BRKV, "Break on var value"),
        sep(V),
        opt(V, CMD_INDEXSEL, "Select index"),
        sub(V, "Array tracking", M::MENUVAR5),
        opt(M::MENUVAR5, CMD_ARRAYASSIGN, "Assign vars to an array"),
        opt(M::MENUVAR5, CMD_INDEXVAR, "Set Variable for index 1"),
        opt(M::MENUVAR5, CMD_INDEXVAR + 1, "Set Variable for index 2"),
        opt(M::MENUVAR5, CMD_INDEXVAR + 2, "Set Variable for index 3"),
        opt(M::MENUVAR5, CMD_INDEXVAR + 3, "Set Variable for index 4"),
        opt(M::MENUVAR5, CMD_INDEXVAR + 4, "Set Variable for index 5"),
        opt(M::MENUVAR5, CMD_ARRAYRESET, "Reset all choices"),
        opt(V, CMD_VARDUMP, "Variable Dump"),
        opt(V, CMD_PTDUMP, "Pointed data Dump"),
        opt(V, CMD_VAREDIT, "Edit var value"),
        opt(V, CMD_SHWEXP, "Show/expand variable"),
        opt(V, CMD_STRINGSH, "Show z/w/string"),
        opt(V, CMD_CHARSH, "Show char at position"),
        opt(V, CMD_ZSTRINGBYTE, "Change (u)byte<>zstring type"),
        sep(V),
        opt(V, CMD_PROCLOC, "Locate proc (source)"),
        opt(V, CMD_LOCCALL, "Locate calling line"),
        opt(V, CMD_BACKTRACK, "Proc call Backtracking"),
        opt(V, CMD_CHAINING, "Proc call Chaining"),
        opt(V, CMD_ASMPROC, "Asm code of proc"),
        opt(V, CMD_FINDANY, "Find any text"),
        opt(V, CMD_COLLAPSE, "Collapse proc/var"),
        opt(V, CMD_EXPAND, "Expand proc/var"),
        sub(V, "List to log", M::MENUVAR3),
        opt(M::MENUVAR3, CMD_LISTALL, "List all proc/var"),
        opt(M::MENUVAR3, CMD_LISTSEL, "List selected proc/var"),
        sub(V, "Copy to clipboard", M::MENUVAR4),
        opt(M::MENUVAR4, CMD_COPYALL, "Copy all proc/var"),
        opt(M::MENUVAR4, CMD_COPYSEL, "Copy selected proc/var"),
        // Watched-variable tree.
        opt(W, CMD_WATCHSHOW, "Show in var window"),
        opt(W, CMD_WATCHEDIT, "Edit value"),
        opt(W, CMD_WATCHDUMP, "Memory Dump"),
        opt(W, CMD_WATCHSHWEXP, "Show/expand variable"),
        opt(W, CMD_WATCHSTRING, "Show z/w/string"),
        sep(W),
        opt(W, CMD_WATCHTRACE, "Toggle Tracing"),
        opt(W, CMD_WATCHTRACENONE, "Cancel all Tracing"),
        sep(W),
        opt(W, CMD_WATCHSWITCH, "Switch watch 1"),
        opt(W, CMD_WATCHSWITCH + 1, "Switch watch 2"),
        opt(W, CMD_WATCHSWITCH + 2, "Switch watch 3"),
        opt(W, CMD_WATCHSWITCH + 3, "Switch watch 4"),
        sep(W),
        opt(W, CMD_WATCHDEL, "Delete"),
        opt(W, CMD_WATCHDELALL, "Delete all"),
        // Procedure tree.
        opt(P, CMD_PROCLOC, "Locate proc (source)"),
        opt(P, CMD_ASMPROC, "Asm code of proc"),
        opt(P, CMD_PROCSORT, "Toggle sort by module or by proc"),
        sep(P),
        opt(P, CMD_FOLLOWALL, "All procs followed"),
        opt(P, CMD_FOLLOWNONE, "No proc followed"),
        // Thread tree.
        opt(T, CMD_THREADNEXT, "Select next thread to be executed"),
        opt(T, CMD_THREADEXECLINE, "Show next executed line (source)"),
        opt(T, CMD_THREADCREATELINE, "Show line creating thread (source)"),
        opt(T, CMD_PROCLOC, "Show first proc of thread (source)"),
        opt(T, CMD_THREADPROCVAR, "Show proc (proc/var)"),
        opt(T, CMD_THREADPROCSRC, "Show proc (source)"),
        opt(T, CMD_THREADBACKTRACK, "Proc call Backtracking"),
        opt(T, CMD_THREADCHAINING, "Proc call Chaining"),
        opt(T, CMD_THREADPROCADR, "Proc Addresses"),
        opt(T, CMD_THREADKILL, "Kill thread"),
        opt(T, CMD_THREADEXPAND, "Expand one thread"),
        opt(T, CMD_THREADCOLLAPSE, "Collapse all threads"),
        opt(T, CMD_THREADLIST, "List all threads"),
        // Tools button.
        opt(O, CMD_SETTINGS, "Settings"),
        opt(O, CMD_ABOUT, "About"),
        opt(O, CMD_COMPINFO, "Compile info"),
        opt(O, CMD_HELP, "Help", F(1)),
        sep(O),
        opt(O, CMD_IDE, "Launch IDE", F(10)),
        opt(O, CMD_QUICKEDIT, "Quick edit", F(11)),
        opt(O, CMD_COMPILE, "Compile (-g) and debug", F(9)),
        opt(O, CMD_COPYNOTES, "Copy notes to clipboard"),
        opt(O, CMD_LOGSHOW, "Show log file"),
        opt(O, CMD_LOGHIDE, "Hide log file"),
        opt(O, CMD_LOGDELETE, "Delete log file"),
        opt(O, CMD_ENUMLIST, "List enum"),
        sep(O),
        opt(O, CMD_PROCESSLIST, "Process list"),
        opt(O, CMD_DLLLIST, "Dlls list"),
        opt(O, CMD_SHORTCUTLIST, "Shortcut keys list"),
        opt(O, CMD_WINMESSAGE, "Translate Win Message"),
        opt(O, CMD_BINDECHEX, "Bin/Dec/Hex"),
        opt(O, CMD_FASTTIMER, "Show fast run timer"),
        opt(O, CMD_JIT, "Set JIT Debugger"),
    };
}

}  // namespace

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. Both the default shortcuts and the enable rules walk this same list, so a new option
// item reaches them without a second table to update.
const std::vector<TMENUITEM>& MENU_LAYOUT() {
    static const std::vector<TMENUITEM> items = layout();
    return items;
}

// Rebuilds the shortcut table from the defaults. The callback turns a menu into its handle; an
// empty one is allowed and gives handle 0 for each entry, so the table can be built without real
// menus.
void SHCUT_DEFAULTS(const std::function<MENUHANDLE(MENUID)>& handle_of) {
    // Emptied first, so that calling this again replaces the entries and does not add a second
    // set.
    SHCUT_CLEAR();
    for (const TMENUITEM& item : MENU_LAYOUT()) {
        // Options without a key are added too, with key 0, so the table covers each option and not
        // just those with a default. "Run" goes in as the handle of MENUEDIT, CMD_RUN and 'R';
        // "Goto Line" as the same handle, CMD_GOTOLINE and 0.
        if (item.KIND == MENUITEMKIND::OPTION)
            SHCUT_ADD(handle_of ? handle_of(item.MENU) : 0, item.ID, item.KEY);
    }
}

}  // namespace sextant
