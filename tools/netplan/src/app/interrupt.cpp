#include "app/interrupt.h"

#include <csignal>
#include <cstdio>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace netplan {
namespace {

std::mutex& registry_mutex() {
    static std::mutex m;
    return m;
}

std::vector<std::pair<std::filesystem::path, bool>>& registry() {
    static std::vector<std::pair<std::filesystem::path, bool>> r;
    return r;
}

// Removes the registered folders, latest first. A file that a writer adds while a folder is being
// emptied makes the removal fail once, so it is tried again.
void clean_up() {
    auto lock = interrupt_lock();
    auto& r = registry();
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

}  // namespace

void watch_interrupts() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    std::thread([set] {
        int sig = 0;
        while (sigwait(&set, &sig) != 0) {
        }
        clean_up();
        std::fprintf(stderr, "netplan: interrupted (%s); its temporary files are removed\n",
                     sig == SIGINT ? "SIGINT" : "SIGTERM");
        std::fflush(stderr);
        _exit(130);
    }).detach();
}

void remove_on_interrupt(const std::filesystem::path& dir, bool whole) {
    registry().emplace_back(dir, whole);
}

void keep_on_interrupt(const std::filesystem::path& dir) {
    auto& r = registry();
    for (auto it = r.begin(); it != r.end();)
        it = it->first == dir ? r.erase(it) : it + 1;
}

std::unique_lock<std::mutex> interrupt_lock() { return std::unique_lock<std::mutex>(registry_mutex()); }

}  // namespace netplan
