// isolated_run.h -- work run in a child process of its own, within a deadline: a solver that
// cannot be interrupted, or that aborts, can neither overrun the deadline nor end netplan.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace netplan::planning {

struct IsolatedResult {
    enum Status { kDone, kTimedOut, kFailed } status = kFailed;
    std::string bytes;  // what the work returned (kDone only)
    std::string why;    // how it failed (kFailed only)
};

// A thread that works while run_isolated forks could hold a lock at that moment (the allocator's,
// for one), which no one would release in the child. Such a thread holds the gate from its start to
// its end and lets go of it at its checkpoints whenever a fork waits for it; the fork happens with
// the gate held, so with that thread between two steps of its own. Its start and its end allocate
// too: whoever starts it waits until it entered (entered()), and it leaves only once nothing forks
// any more.
class ForkGate {
public:
    // The working thread: enter() first, checkpoint() between steps, leave() last.
    void enter() {
        m_.lock();
        entered_.store(true, std::memory_order_release);
    }
    bool entered() const { return entered_.load(std::memory_order_acquire); }
    void leave() { m_.unlock(); }
    void checkpoint() {
        if (!waiting_.load(std::memory_order_acquire)) return;
        m_.unlock();
        while (waiting_.load(std::memory_order_acquire)) std::this_thread::yield();
        m_.lock();
    }
    // The forking thread: runs f with the gate held.
    template <class F>
    auto closed(F&& f) {
        waiting_.store(true, std::memory_order_release);
        std::lock_guard<std::mutex> held(m_);
        struct Open {
            std::atomic<bool>& w;
            ~Open() { w.store(false, std::memory_order_release); }
        } open{waiting_};
        return f();
    }

private:
    std::mutex m_;
    std::atomic<bool> waiting_{false}, entered_{false};
};

// Runs `work` in a forked child (its output thrown away) and returns the bytes it returned. The
// child is killed once `seconds` have passed (kTimedOut) and dies with netplan. An exception, an
// abort or any other end than returning is kFailed, with the reason. The fork waits at `gate`,
// when given, for the threads working beside it.
IsolatedResult run_isolated(const std::function<std::string()>& work, double seconds,
                            ForkGate* gate = nullptr);

}  // namespace netplan::planning
