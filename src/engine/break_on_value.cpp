// The installed test of the break on value. Set once by the program's top; read by the debug
// thread.
#include "engine/break_on_value.h"

#include <atomic>

#include "core/links.h"

namespace sextant {

namespace {
std::atomic<BreakOnValue*> installed{nullptr};
}  // namespace

void BRKV_LINK_SET(BreakOnValue* link) { installed = link; }

BreakOnValue& BRKV_LINK() {
    BreakOnValue* link = installed.load();
    if (!link) LINK_MISSING("test of the break on value");
    return *link;
}

}  // namespace sextant
