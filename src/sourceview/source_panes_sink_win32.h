// How the engine and the loaders reach the source view: a view sink for its part of the window
// (sources loaded, the current line shown, the reset, the exception line), and the hand-over of
// that work to the window thread, which owns the panes. The sink is called from the debug thread
// and the window thread; the work always runs on the window thread.
#pragma once

#include <functional>
#include <string>

#include "core/view.h"

namespace sextant {

// Creates the hidden window through which other threads hand work to this thread, which becomes the
// source view's window thread. Called once on the window thread, before a debuggee starts.
void SOURCEVIEW_INIT();
// Runs `work` on the window thread and returns when it is done (at once on the window thread
// itself, or on the caller's thread when SOURCEVIEW_INIT was never called).
void SOURCEVIEW_CALL(const std::function<void()>& work);
// True on the window thread (or when there is none).
bool SOURCEVIEW_ON_WINDOW_THREAD();

// The source part of the main window's view. The window's own sink derives from it (or forwards
// these calls to it).
class SourceViewSink : public ViewSink {
public:
    void load_sources(int first) override;   // LOAD_SOURCES
    void dsp_change(int32_t line) override;  // DSP_CHANGE
    void sources_reset(bool keep_panes) override;
    // The exception's line in its pane: coloured in CLRPERBRK, selected and scrolled to; its text.
    std::string exception_line(int32_t line) override;
    void exception_line_done() override;
};

// SOURCEVIEW_INIT and a SourceViewSink installed as the view (the program's start, tests).
void SOURCEVIEW_INSTALL();

}  // namespace sextant
