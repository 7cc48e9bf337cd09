// The engine's lock, with the hand-over to a thread that acts for its holder and the wait of a
// thread that must keep serving while it waits. Any thread.
#include "engine/engine_lock.h"

#include <chrono>

namespace sextant {

namespace {

// How long a serving waiter sleeps between its turns at answering calls.
constexpr auto SERVE_STEP = std::chrono::milliseconds(1);

}  // namespace

EngineLock& ENGINE_LOCK() {
    static EngineLock lock;
    return lock;
}

void EngineLock::set_borrow(std::function<bool()> borrows, std::function<bool()> serves,
                            std::function<void()> serve) {
    std::lock_guard<std::mutex> g(m_);
    borrows_ = std::move(borrows);
    serves_ = std::move(serves);
    serve_ = std::move(serve);
}

bool EngineLock::FreeFor(std::thread::id me) const { return depth_ == 0 || owner_ == me; }

void EngineLock::lock() {
    const std::thread::id me = std::this_thread::get_id();
    std::unique_lock<std::mutex> g(m_);
    if (depth_ > 0 && owner_ != me && borrows_ && borrows_()) {
        ++borrowed_;
        return;
    }
    if (!(serves_ && serve_ && serves_())) {
        // A thread that waits while serving goes first: else the debug thread, which takes the
        // lock again right after each event, could keep it from the window thread for ever.
        cv_.wait(g, [&] { return owner_ == me || (depth_ == 0 && servers_ == 0); });
        owner_ = me;
        ++depth_;
        return;
    }
    ++servers_;
    while (!FreeFor(me)) {
        if (borrows_ && borrows_()) {
            --servers_;
            ++borrowed_;
            cv_.notify_all();
            return;
        }
        std::function<void()> serve = serve_;
        g.unlock();
        serve();
        g.lock();
        if (!FreeFor(me)) cv_.wait_for(g, SERVE_STEP, [&] { return FreeFor(me); });
    }
    --servers_;
    owner_ = me;
    ++depth_;
    cv_.notify_all();
}

void EngineLock::unlock() {
    const std::thread::id me = std::this_thread::get_id();
    std::lock_guard<std::mutex> g(m_);
    if (owner_ != me && borrowed_ > 0) {
        --borrowed_;
        return;
    }
    if (owner_ != me || depth_ == 0) return;
    if (--depth_ == 0) owner_ = std::thread::id();
    cv_.notify_all();
}

bool EngineLock::held() const {
    std::lock_guard<std::mutex> g(m_);
    if (depth_ > 0 && owner_ == std::this_thread::get_id()) return true;
    return depth_ > 0 && borrowed_ > 0 && borrows_ && borrows_();
}

int32_t EngineLock::suspend() {
    std::lock_guard<std::mutex> g(m_);
    if (depth_ == 0 || owner_ != std::this_thread::get_id()) return 0;
    int32_t depth = depth_;
    depth_ = 0;
    owner_ = std::thread::id();
    cv_.notify_all();
    return depth;
}

void EngineLock::resume(int32_t depth) {
    if (depth <= 0) return;
    lock();
    std::lock_guard<std::mutex> g(m_);
    depth_ += depth - 1;
}

}  // namespace sextant
