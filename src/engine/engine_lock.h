// The engine's lock: the one lock that orders the window thread and the debug thread over the
// shared state (the ownership rule is written in engine_state.h). Any thread; the window thread
// installs a wait that keeps serving the messages sent to it.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace sextant {

class EngineLock {
public:
    // Blocks until the calling thread holds the lock (again, when it holds it already). A thread
    // that may act for the holder (see set_borrow) passes at once: the holder waits on it.
    void lock();
    void unlock();
    // True when the calling thread holds the lock or acts for its holder.
    bool held() const;
    // Gives the lock up completely, whatever the depth, for a wait on the other thread; the
    // depth to hand back to resume().
    int32_t suspend();
    void resume(int32_t depth);

    // `borrows()` true on a thread means that the holder is blocked in a synchronous call into
    // that very thread, which then runs for it. `serves()` true names a thread that must keep
    // answering such calls while it waits for the lock (the window thread), which it does by
    // calling `serve()` between short waits; the other threads let it in first. All three are
    // asked on the thread that wants the lock; empty means "no".
    void set_borrow(std::function<bool()> borrows, std::function<bool()> serves, std::function<void()> serve);

private:
    bool FreeFor(std::thread::id me) const;  // m_ held
    mutable std::mutex m_;
    std::condition_variable cv_;
    std::thread::id owner_;
    int32_t depth_ = 0;
    int32_t borrowed_ = 0;  // holds taken by threads acting for the owner
    int32_t servers_ = 0;   // threads waiting while serving: the owner lets them in first
    std::function<bool()> borrows_;
    std::function<bool()> serves_;
    std::function<void()> serve_;
};

// The lock of the shared state of the current debuggee.
EngineLock& ENGINE_LOCK();

// Holds ENGINE_LOCK for a scope.
class EngineHold {
public:
    EngineHold() { ENGINE_LOCK().lock(); }
    ~EngineHold() { ENGINE_LOCK().unlock(); }
    EngineHold(const EngineHold&) = delete;
    EngineHold& operator=(const EngineHold&) = delete;
};

// Gives ENGINE_LOCK up for a scope in which this thread waits for the other one.
class EngineLetGo {
public:
    EngineLetGo() : depth_(ENGINE_LOCK().suspend()) {}
    ~EngineLetGo() { ENGINE_LOCK().resume(depth_); }
    EngineLetGo(const EngineLetGo&) = delete;
    EngineLetGo& operator=(const EngineLetGo&) = delete;

private:
    int32_t depth_;
};

}  // namespace sextant
