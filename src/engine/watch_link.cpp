// The installed link to the watched variables. Set once by the program's top before any debuggee
// starts; read by both threads.
#include "engine/watch_link.h"

#include <atomic>

namespace sextant {

namespace {
std::atomic<WatchLink*> installed{nullptr};
}  // namespace

void WATCH_LINK_SET(WatchLink* link) { installed = link; }

WatchLink* WATCH_LINK() { return installed.load(); }

}  // namespace sextant
