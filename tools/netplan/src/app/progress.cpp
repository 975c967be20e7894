#include "app/progress.h"

namespace netplan {

void Progress::start(const std::string& step) {
    steps_.emplace_back(step, std::chrono::steady_clock::now());
    if (!quiet_) std::fprintf(err_, "netplan: %s ...\n", step.c_str()), std::fflush(err_);
}

void Progress::done(const std::string& detail) {
    if (steps_.empty()) return;
    const auto [step, t0] = std::move(steps_.back());
    steps_.pop_back();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (!quiet_)
        std::fprintf(err_, "netplan: %s done%s%s in %.3f ms\n", step.c_str(), detail.empty() ? "" : ": ",
                     detail.c_str(), ms),
            std::fflush(err_);
}

StageHook Progress::hook() {
    return [this](const char* entry, double ms) {
        if (quiet_) return;
        if (ms < 0)
            std::fprintf(err_, "netplan: %s ...\n", entry);
        else
            std::fprintf(err_, "netplan: %s done in %.3f ms\n", entry, ms);
        std::fflush(err_);
    };
}

void Progress::note(const std::string& text) {
    if (!quiet_) std::fprintf(err_, "netplan: %s\n", text.c_str());
}

void Progress::warn(const std::string& text) {
    if (!quiet_) std::fprintf(err_, "netplan: warning: %s\n", text.c_str());
}

}  // namespace netplan
