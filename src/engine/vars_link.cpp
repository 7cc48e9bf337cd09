// The installed link to the running variables. Set once by the program's top before any debuggee
// starts; read by both threads.
#include "engine/vars_link.h"

#include <atomic>

#include "core/links.h"

namespace sextant {

namespace {
std::atomic<VarsLink*> installed{nullptr};
}  // namespace

void VARS_LINK_SET(VarsLink* link) { installed = link; }

VarsLink& VARS_LINK() {
    VarsLink* link = installed.load();
    if (!link) LINK_MISSING("link to the running variables");
    return *link;
}

}  // namespace sextant
