// interrupt.h -- Ctrl-C (SIGINT) and SIGTERM end a run without leaving its folders behind.
#pragma once

#include <filesystem>
#include <mutex>

namespace netplan {

// Blocks SIGINT and SIGTERM in this thread and every thread started after it, and waits for them
// on a thread of its own: on either, it removes the folders registered below (latest first) and
// exits with status 130. Call once, from main, before any other thread starts.
void watch_interrupts();

// While a folder is registered an interrupt removes it: `whole` with everything in it, otherwise
// only when it is empty (a parent folder the run created).
void remove_on_interrupt(const std::filesystem::path& dir, bool whole);
void keep_on_interrupt(const std::filesystem::path& dir);

// Held while folders are created, registered, renamed or removed, so that an interrupt finds the
// registry true to the disk.
std::unique_lock<std::mutex> interrupt_lock();

}  // namespace netplan
