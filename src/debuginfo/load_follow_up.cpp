// The installed follow-up of a loading. Set once by the program's top; read by the debug thread.
#include "debuginfo/load_follow_up.h"

#include <atomic>

#include "core/links.h"

namespace sextant {

namespace {
std::atomic<LoadFollowUp*> installed{nullptr};
}  // namespace

void LOAD_FOLLOW_UP_SET(LoadFollowUp* follow_up) { installed = follow_up; }

LoadFollowUp& LOAD_FOLLOW_UP() {
    LoadFollowUp* follow_up = installed.load();
    if (!follow_up) LINK_MISSING("follow-up of the loadings");
    return *follow_up;
}

}  // namespace sextant
