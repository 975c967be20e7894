// interrupt.h -- Ctrl-C (SIGINT) and SIGTERM end a run without leaving its temporary files behind,
// and say what the run has left.
#pragma once

#include <filesystem>
#include <mutex>
#include <string>

namespace netplan {

// Blocks SIGINT and SIGTERM in this thread and every thread started after it, and waits for them
// on a thread of its own: on either, interrupt_requested() turns true, so that the run stops at its
// next step (the design core polls it) and calls end_interrupted(); a run that does not within
// kInterruptGrace (inside a library call, a solver) is ended by that thread all the same. Call
// once, from main, before any other thread starts.
void watch_interrupts();
inline constexpr int kInterruptGraceMs = 100;

// True once watch_interrupts caught a signal (Hooks::interrupted of the netplan command).
bool interrupt_requested();

// Ends the run the signal interrupted: removes the paths registered below (latest first), prints
// what is true of the run's outputs and exits with status 130.
[[noreturn]] void end_interrupted();

// While a path is registered an interrupt removes it: `whole`, a folder with everything in it;
// otherwise a file, or a folder only when it is empty (a parent folder the run created).
void remove_on_interrupt(const std::filesystem::path& path, bool whole);
void keep_on_interrupt(const std::filesystem::path& path);

// What an interrupt says the run has left, once its outputs are in place (e.g. "OUT holds the new
// outputs"); until then it says that the temporary files are removed.
void on_interrupt_say(const std::string& what);

// Held while paths are created, registered, renamed or removed, and across a replace, so that an
// interrupt waits for it and finds the registry and its message true to the disk.
std::unique_lock<std::mutex> interrupt_lock();

}  // namespace netplan
