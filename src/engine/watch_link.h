// What the engine and the loaders ask of the watched variables, which live above them: the
// program's top installs the watches' own implementation; a program without watches (the symbol
// tool, engine tests) installs none, and then these steps have nothing to act on.
// Called on the debug thread (events, loadings) and the window thread (choosing an executable).
#pragma once

#include <cstdint>

namespace sextant {

class WatchLink {
public:
    virtual ~WatchLink() = default;
    // The instance PROCR[k] was created: watches waiting for its procedure attach to it.
    virtual void proc_watch(int32_t k) = 0;
    // The instance or library whose frame or base is `sk` goes: its watches wait for it.
    virtual void owner_gone(uint32_t sk) = 0;
    // The main image's debug information is loaded: the watches saved for it come back.
    virtual void restore() = 0;
    // The debuggee ended or Sextant closes: the watches become saved texts.
    virtual void save() = 0;
    // Another executable (or a changed one) is chosen: every watch goes.
    virtual void delete_all() = 0;
};

void WATCH_LINK_SET(WatchLink* link);
// The installed link; null in a program without watches.
WatchLink* WATCH_LINK();

}  // namespace sextant
