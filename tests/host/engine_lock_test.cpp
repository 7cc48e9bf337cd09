// The engine's lock between two threads: the thread table and its current-thread group changed
// by one thread are seen whole by the other; a thread called by the holder acts for it; a thread
// that serves while it waits is answered and let in; a wait on the other thread gives the lock up.
// Run under ThreadSanitizer too (SEXTANT_TSAN), where an access outside the lock is reported.
#include "engine/engine_lock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <future>
#include <thread>

#include "debuginfo/tables.h"
#include "engine/line_dispatch.h"
#include "engine/proc_tracking.h"
#include "engine/threads.h"

namespace sextant {
namespace {

using namespace std::chrono_literals;

// What a debug thread does at the creation and the end of a thread: appends a record and makes it
// current, or drops the last one and makes thread 0 current again.
void Created(uint32_t id) {
    int32_t n = ++THREADNB;
    THREAD[n] = TTHREAD{};
    THREAD[n].HD = 1000 + id;
    THREAD[n].ID = id;
    THREAD[n].SV = -1;
    THREAD_CHANGE(n);
    ++PROCRNB;
    PROCR[PROCRNB] = TPROCR{};
    PROCR[PROCRNB].IDX = 1;
    PROCR[PROCRNB].THID = id;
}

void Ended() {
    --PROCRNB;
    THREAD[THREADNB] = TTHREAD{};
    --THREADNB;
    THREAD_CHANGE(0);
}

class EngineLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        TABLES_PREDEFINED();
        TABLES_RESET();
        DISPATCH_RESET();
        Created(1);  // the initial thread, entry 0
        ENGINE_LOCK().set_borrow(nullptr, nullptr, nullptr);
    }
    void TearDown() override {
        ENGINE_LOCK().set_borrow(nullptr, nullptr, nullptr);
        DISPATCH_RESET();
    }
};

TEST_F(EngineLockTest, TheThreadTableAndTheCurrentThreadChangeAsWholes) {
    std::atomic<bool> stop{false};
    std::thread debug([&] {
        for (uint32_t id = 2; id < 4000; ++id) {
            EngineHold hold;
            if (THREADNB < 8)
                Created(id);
            else
                while (THREADNB > 0) Ended();
        }
        stop = true;
    });
    int looks = 0;
    std::string wrong;
    while (!stop || looks == 0) {
        EngineHold hold;
        ++looks;
        int32_t cur = THREADCUR;
        if (!THREAD_VALID(cur))
            wrong = "current thread out of the table";
        else if (THREAD[cur].HD != THREADHS.load())
            wrong = "THREADHS of another thread";
        for (int32_t k = 0; k <= THREADNB; ++k)
            if (THREAD[k].ID == 0) wrong = "a listed entry is empty";
        // Every running procedure belongs to a listed thread.
        for (int32_t k = 1; k <= PROCRNB; ++k)
            if (THREAD_INDEX(PROCR[k].THID) < 0) wrong = "an instance of no listed thread";
        if (THREAD_LABEL(cur).rfind("threadID=", 0) != 0) wrong = "a label of no thread";
        if (!wrong.empty()) break;
    }
    debug.join();
    EXPECT_EQ(wrong, "");
    EXPECT_GT(looks, 0);
}

TEST_F(EngineLockTest, ANestedHoldAndAThreadActingForTheHolderPassAtOnce) {
    std::thread::id window;
    std::atomic<bool> calling{false};
    ENGINE_LOCK().set_borrow([&] { return calling && std::this_thread::get_id() == window; }, nullptr,
                             nullptr);
    std::promise<void> window_known;
    std::promise<void> call, answered, release;
    std::atomic<bool> third_in{false};
    std::thread window_thread([&] {
        window = std::this_thread::get_id();
        window_known.set_value();
        call.get_future().wait();
        {
            EngineHold hold;  // the holder waits on this thread: it passes
            EXPECT_TRUE(ENGINE_LOCK().held());
            THREAD[0].EXC = 1;
        }
        answered.set_value();
    });
    window_known.get_future().wait();
    std::thread third;
    {
        EngineHold outer;
        EngineHold inner;
        third = std::thread([&] {
            EngineHold hold;
            third_in = true;
        });
        calling = true;
        call.set_value();
        ASSERT_EQ(answered.get_future().wait_for(10s), std::future_status::ready);
        calling = false;
        EXPECT_EQ(THREAD[0].EXC, 1);
        // The borrowed hold given back left this one's own: nobody else got in.
        std::this_thread::sleep_for(20ms);
        EXPECT_FALSE(third_in);
    }
    third.join();
    window_thread.join();
    EXPECT_TRUE(third_in);
}

// A window thread that waits for the lock while the holder calls into it: the call is answered
// from within the wait, and the window thread gets the lock once the holder lets it go, even while
// the holder keeps taking it again.
TEST_F(EngineLockTest, AServingWaiterAnswersTheHoldersCallsAndIsLetIn) {
    std::mutex queue_mutex;
    std::deque<std::function<void()>*> queue;
    std::thread::id window;
    std::atomic<bool> in_call{false};
    auto serve = [&] {
        std::function<void()>* work = nullptr;
        {
            std::lock_guard<std::mutex> g(queue_mutex);
            if (!queue.empty()) {
                work = queue.front();
                queue.pop_front();
            }
        }
        if (!work) {
            std::this_thread::sleep_for(1ms);
            return;
        }
        in_call = true;
        (*work)();
        in_call = false;
    };
    ENGINE_LOCK().set_borrow([&] { return in_call && std::this_thread::get_id() == window; },
                             [&] { return std::this_thread::get_id() == window; }, serve);
    std::promise<void> holding;
    std::atomic<bool> window_in{false};
    std::atomic<int> answered{0};
    std::thread debug([&] {
        {
            EngineHold hold;
            holding.set_value();
            // A synchronous call into the window thread, which takes the lock itself.
            std::promise<void> done;
            std::function<void()> work = [&] {
                EngineHold inside;
                THREAD[0].PE = -1;
                ++answered;
                done.set_value();
            };
            {
                std::lock_guard<std::mutex> g(queue_mutex);
                queue.push_back(&work);
            }
            EXPECT_EQ(done.get_future().wait_for(10s), std::future_status::ready);
        }
        // Taken again and again: the waiting window thread still gets its turn.
        auto until = std::chrono::steady_clock::now() + 10s;
        while (!window_in && std::chrono::steady_clock::now() < until) {
            EngineHold hold;
            THREAD[0].NK += 1;
        }
    });
    holding.get_future().wait();
    window = std::this_thread::get_id();
    {
        EngineHold hold;
        window_in = true;
        EXPECT_EQ(THREAD[0].PE, -1);
    }
    debug.join();
    EXPECT_EQ(answered, 1);
    EXPECT_TRUE(window_in);
}

TEST_F(EngineLockTest, AWaitOnTheOtherThreadGivesTheLockUpAndTakesItBackWhole) {
    EngineHold outer;
    EngineHold inner;
    std::atomic<bool> other_done{false};
    std::thread other;
    {
        EngineLetGo let_go;
        EXPECT_FALSE(ENGINE_LOCK().held());
        other = std::thread([&] {
            EngineHold hold;
            THREAD[0].OD = 7;
            other_done = true;
        });
        other.join();
    }
    EXPECT_TRUE(other_done);
    EXPECT_TRUE(ENGINE_LOCK().held());
    EXPECT_EQ(THREAD[0].OD, 7);
    // Both holds are back: one released leaves the lock held.
    ENGINE_LOCK().unlock();
    EXPECT_TRUE(ENGINE_LOCK().held());
    ENGINE_LOCK().lock();
}

}  // namespace
}  // namespace sextant
