// The view of the windowed program: what the engine and the loaders ask of the windows, carried
// out on the window thread. The debug thread's calls reach it through synchronous messages to the
// main window, so every window is touched by the thread that owns it. Any thread.
#pragma once

#include <windows.h>

#include <functional>

#include "core/view.h"
#include "sourceview/source_panes_sink_win32.h"

namespace sextant {

// Runs `work` on the window thread: at once there (or when there is no main window), else through
// a window call to the main window, waiting until it is done.
void ON_WINDOW_THREAD(const std::function<void()>& work);

// The source view's part (sources loaded, the current line, the reset of the panes, the exception
// line) is the source view's own sink.
class GuiView : public SourceViewSink {
public:
    void status_text(int part, const std::string& text) override;
    void but_enable() override;
    void menu_enable() override;
    void close_main_window() override;

    void brk_reset() override;
    void brk_color(int32_t isrc, int32_t nline, int32_t index, int32_t typ) override;
    void brk_manage(const std::string& title) override;
    std::string brk_input(const std::string& title, const std::string& initial) override;
    void window_title(const std::string& text) override;
    void restart_tooltip(const std::string& text) override;
    void dump_reset() override;
    void brkv_label(const std::string& text) override;
    void trees_reset() override;
    void mini_leave() override;
    void layout() override;
    void bookmarks_reset() override;
    void menus_reset() override;
    std::string pick_file(const std::string& title, const std::string& filter) override;
    void boxes_close() override;
    void show_compile_log(const std::string& title, const std::string& log) override;

    void mini_leave_post() override;

    TVHANDLE tree_add(Tree tree, TVHANDLE parent, TVHANDLE after, const std::string& text) override;
    bool tree_delete(Tree tree, TVHANDLE item) override;
    void tree_set_text(Tree tree, TVHANDLE item, const std::string& text) override;
    void tree_set_check(Tree tree, TVHANDLE item, int state) override;
    void tree_redraw(Tree tree) override;
    void watch_label(int slot, const std::string& text) override;
};

class TrackingLabels;
class InspectUiLink;
// The labels of the "Array tracking" menu items, kept by the menus; the input box, the list
// window and the hover setting for the windows of the variables.
TrackingLabels& TRACKING_MENU_LABELS();
InspectUiLink& INSPECT_WINDOWS_LINK();

// The view of the windowed program, installed by WINMAIN.
GuiView& GUI_VIEW();
// What the source view asks of the menus, and its hand-over window: once, on the window thread.
void GUI_VIEW_INIT();

}  // namespace sextant
