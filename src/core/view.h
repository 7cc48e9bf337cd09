// What the engine and the loaders ask of the windows: status texts, button and menu states, tree
// items, dialogs. Only what the windows show: work that another room does is a link of the room
// that asks for it. The main window implements it; headless runs (the symbol tool, engine tests)
// use the default, which shows nothing, or a recording one.
// Called from the debug thread and the window thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "core/window_handles.h"

namespace sextant {

// The trees items are kept in: TVIEWVAR (procedures and variables), TVIEWPRC (all procedures),
// TVIEWTHD (threads), TVIEWWCH (watched variables).
enum class Tree : int { VAR = 0, PRC = 1, THD = 2, WCH = 3 };
// Insert positions of tree_add besides an item: after the last child, before the first.
constexpr TVHANDLE TREE_LAST = 0;
constexpr TVHANDLE TREE_FIRST = ~TVHANDLE(0);

class ViewSink {
public:
    virtual ~ViewSink() = default;
    // Part `part` (0 = DBGSTATUS) of the status bar.
    virtual void status_text(int part, const std::string& text) { (void)part, (void)text; }
    virtual void but_enable() {}
    virtual void menu_enable() {}
    // The sources of one image just loaded, from SOURCE(first) on.
    virtual void load_sources(int first) { (void)first; }
    // Ends the program in order after a fatal limit: destroy the main window (saving the settings).
    virtual void close_main_window() {}

    // Starting a debuggee: the window parts of the reset made before each new debuggee, in the
    // order it makes them, and what choosing an executable changes.
    // Break on value forgotten (BRKV.ADR; the user breakpoints go with the dispatcher's reset), the
    // current-line label cleared, the break-on-value label "Break on var" and its menu item "Break on var
    // value".
    virtual void brk_reset() {}
    virtual void window_title(const std::string& text) { (void)text; }
    virtual void restart_tooltip(const std::string& text) { (void)text; }
    virtual void dump_reset() {}   // list emptied, DUMPADR = 0, selection bounds -99
    virtual void trees_reset() {}  // procedure/variable, procedure and thread trees emptied; tab 0 shown
    virtual void mini_leave() {}   // back from the mini window
    virtual void layout() {}       // the layout recomputed
    // keep_panes false: "Your source" in the current pane, every source tab deleted, the 1001 panes
    // emptied and hidden; true (a restart): only the current-line mark removed. CURLIG = 0 in both.
    virtual void sources_reset(bool keep_panes) { (void)keep_panes; }
    virtual void boxes_close() {}      // the small list windows closed
    virtual void bookmarks_reset() {}  // bookmarks emptied, their menu items grayed
    virtual void menus_reset() {}      // the two edit-menu items and the tools-menu item grayed
    // The compile log of a failed compilation in the information window (replacing an open one).
    virtual void show_compile_log(const std::string& title, const std::string& log) {
        (void)title, (void)log;
    }
    // The open-file dialog; "" when cancelled (and by default, with no window).
    virtual std::string pick_file(const std::string& title, const std::string& filter) {
        (void)title, (void)filter;
        return {};
    }

    // The engine at a stop and while running. The current line became RLINE(line): the source
    // shown and marked, the views refreshed by the run mode (DSP_CHANGE).
    virtual void dsp_change(int32_t line) { (void)line; }
    // An exception stopped on RLINE(line): its source shown, the line coloured with the permanent
    // breakpoint colour and kept selected; returns the line's text (RECUP). Then, once answered,
    // exception_line_done hides the selection again.
    virtual std::string exception_line(int32_t line) {
        (void)line;
        return {};
    }
    virtual void exception_line_done() {}
    // The debuggee ended: the main window leaves the mini mode (command 107 posted when DSPTYP > 99).
    virtual void mini_leave_post() {}

    // Tree items (the tree helpers TREE_ADDITEM / TREE_UPDITEM and their kin). tree_add inserts
    // `text` under `parent` (0 = as a root) after `after` (TREE_LAST, TREE_FIRST or an item) and
    // returns the item. The default numbers items 1, 2, 3, ... so that headless bookkeeping holds.
    virtual TVHANDLE tree_add(Tree tree, TVHANDLE parent, TVHANDLE after, const std::string& text) {
        (void)tree, (void)parent, (void)after, (void)text;
        return ++default_items_;
    }
    // Deletes the item with its children; false when the tree refused.
    virtual bool tree_delete(Tree tree, TVHANDLE item) {
        (void)tree, (void)item;
        return true;
    }
    virtual void tree_set_text(Tree tree, TVHANDLE item, const std::string& text) {
        (void)tree, (void)item, (void)text;
    }
    // The check box (state image: 1 unticked / followed, 2 ticked / not followed) of an item.
    virtual void tree_set_check(Tree tree, TVHANDLE item, int state) { (void)tree, (void)item, (void)state; }
    virtual void tree_redraw(Tree tree) { (void)tree; }
    // The main-window label of watch slot 0..3.
    virtual void watch_label(int slot, const std::string& text) { (void)slot, (void)text; }

    // The mark of a user breakpoint on line nline of source isrc (RLINE index `index`): its kind's
    // colour, or for kind 0 the line's normal look back (BRK_COLOR).
    virtual void brk_color(int32_t isrc, int32_t nline, int32_t index, int32_t typ) {
        (void)isrc, (void)nline, (void)index, (void)typ;
    }
    // The modal dialog "Manage breakpoints" under that title (BRK_MANAGE).
    virtual void brk_manage(const std::string& title) { (void)title; }
    // The numeric input box of the breakpoint counters: its answer, `initial` when nobody is asked.
    virtual std::string brk_input(const std::string& title, const std::string& initial) {
        (void)title;
        return initial;
    }
    // The break-on-value label and its menu item (532) show `text`.
    virtual void brkv_label(const std::string& text) { (void)text; }

private:
    std::atomic<TVHANDLE> default_items_{0};
};

void VIEW_SET_SINK(ViewSink* sink);  // null restores the default
ViewSink& VIEW();

// Never returns: the reaction to a full table.
[[noreturn]] void HARD_CLOSING(const std::string& message);

}  // namespace sextant
