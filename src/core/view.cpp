// Dispatch of view updates to the installed sink, and the fatal closing.
#include "core/view.h"

#include <atomic>
#include <cstdlib>

#include "engine/breakpoints.h"
#include "inspect/running_vars.h"
#include "core/messages.h"

namespace sextant {

namespace {
ViewSink default_view;
std::atomic<ViewSink*> current_view{&default_view};
}  // namespace

void ViewSink::globals_load(int mode) { GLOBALS_LOAD(mode); }

int32_t ViewSink::var_ini(int32_t k, int32_t first, int32_t last) {
    VAR_INI(k, first, last);
    return VRRNB;
}

int32_t ViewSink::var_ini_rebuilt(int32_t k, int32_t first, int32_t last) {
    VAR_INI(k, first, last, false);
    return VRRNB;
}

void ViewSink::var_del(int32_t k) { VAR_DEL(k); }

void ViewSink::var_sh() { VAR_SH(); }

void ViewSink::brk_apply() { BRK_APPLY(); }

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
