#include "folder/interrupt.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace netplan {
namespace {

// Never destroyed: the watching thread may read them while the process exits.
struct State {
    std::mutex m;
    std::vector<std::pair<std::filesystem::path, bool>> registry;
    std::string say;
};

std::atomic<int> caught{0};  // the signal, 0 for none

State& state() {
    static State* s = new State;
    return *s;
}

// Removes the registered paths, latest first. A file that a writer adds while a folder is being
// emptied makes the removal fail once, so it is tried again. Called with the lock held.
void clean_up() {
    auto& r = state().registry;
    for (auto it = r.rbegin(); it != r.rend(); ++it) {
        std::error_code ec;
        if (!it->second) {
            std::filesystem::remove(it->first, ec);
            continue;
        }
        for (int attempt = 0; attempt < 10 && std::filesystem::exists(it->first, ec); ++attempt)
            std::filesystem::remove_all(it->first, ec);
    }
}

// Under the lock, held to the exit: nothing is renamed or removed after it.
[[noreturn]] void finish(int sig) {
    auto lock = interrupt_lock();
    clean_up();
    const std::string& say = state().say;
    std::fprintf(stderr, "netplan: interrupted (%s); %s\n", sig == SIGINT ? "SIGINT" : "SIGTERM",
                 say.empty() ? "its temporary files are removed" : say.c_str());
    std::fflush(stderr);
    _exit(130);
}

}  // namespace

void watch_interrupts() {
    state();
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    std::thread([set] {
        int sig = 0;
        while (sigwait(&set, &sig) != 0) {
        }
        caught.store(sig);
        std::this_thread::sleep_for(std::chrono::milliseconds(kInterruptGraceMs));
        finish(sig);
    }).detach();
}

void end_interrupted() { finish(caught.load() ? caught.load() : SIGINT); }

bool interrupt_requested() { return caught.load() != 0; }

void remove_on_interrupt(const std::filesystem::path& path, bool whole) {
    state().registry.emplace_back(path, whole);
}

void keep_on_interrupt(const std::filesystem::path& path) {
    auto& r = state().registry;
    for (auto it = r.begin(); it != r.end();)
        it = it->first == path ? r.erase(it) : it + 1;
}

void on_interrupt_say(const std::string& what) { state().say = what; }

std::unique_lock<std::mutex> interrupt_lock() { return std::unique_lock<std::mutex>(state().m); }

}  // namespace netplan
