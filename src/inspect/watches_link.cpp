// The watches' side of the engine's link: each step the engine and the loaders ask for, done by
// the watch functions. Debug thread and window thread, as the engine calls it.
#include "inspect/watches.h"

namespace sextant {

namespace {

class Watches final : public WatchLink {
public:
    void proc_watch(int32_t k) override { PROC_WATCH(k); }
    void owner_gone(uint32_t sk) override { WATCH_OWNER_GONE(sk); }
    void restore() override { WATCH_RESTORE(); }
    void save() override { WATCH_SAV(); }
    void delete_all() override { WATCH_DEL(WTCHALL); }
};

}  // namespace

WatchLink& WATCHES_LINK() {
    static Watches watches;
    return watches;
}

}  // namespace sextant
