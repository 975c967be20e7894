// small_stack.h -- runs a piece of a test on a thread with a small stack.
//
// A walk that recursed once per point would need tens of megabytes for a million points and
// overflow a 256 KiB stack at once (the test dies on a segmentation fault); a walk with an explicit
// stack does not notice. std::thread cannot choose its stack size, so this uses POSIX threads.
#ifndef NETSTAGE_TEST_SMALL_STACK_H
#define NETSTAGE_TEST_SMALL_STACK_H

#include <pthread.h>

#include <cstddef>
#include <functional>

namespace netstage::test {

inline constexpr std::size_t kSmallStack = 256 * 1024;

// Runs f on a new thread with a stack of `bytes` bytes and waits for it to end. False when the
// thread could not be started with that stack.
inline bool run_on_small_stack(const std::function<void()>& f, std::size_t bytes = kSmallStack) {
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) return false;
    bool ok = pthread_attr_setstacksize(&attr, bytes) == 0;
    pthread_t thread;
    void* (*start)(void*) = [](void* p) -> void* {
        (*static_cast<const std::function<void()>*>(p))();
        return nullptr;
    };
    ok = ok && pthread_create(&thread, &attr, start, const_cast<std::function<void()>*>(&f)) == 0;
    pthread_attr_destroy(&attr);
    if (ok) pthread_join(thread, nullptr);
    return ok;
}

}  // namespace netstage::test

#endif  // NETSTAGE_TEST_SMALL_STACK_H
