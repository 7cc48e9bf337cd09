// Dispatch of view updates to the installed sink, and the fatal closing.
#include "core/view.h"

#include <atomic>
#include <cstdlib>

#include "core/messages.h"

namespace sextant {

namespace {
ViewSink default_view;
std::atomic<ViewSink*> current_view{&default_view};
}  // namespace

void VIEW_SET_SINK(ViewSink* sink) { current_view = sink ? sink : &default_view; }

ViewSink& VIEW() { return *current_view.load(); }

void HARD_CLOSING(const std::string& message) {
    UI_MESSAGE("Need to close sextant",
               "Sorry an unrecoverable problem occurs :\r" + message + "\r" + "\r" + "Report to dev please",
               SX_MB_ICONERROR | SX_MB_SYSTEMMODAL);
    VIEW().close_main_window();
    std::exit(0);
}

}  // namespace sextant
