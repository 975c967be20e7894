// isolated_run.h -- work run in a child process of its own, within a deadline: a solver that
// cannot be interrupted, or that aborts, can neither overrun the deadline nor end netplan.
#pragma once

#include <functional>
#include <string>

namespace netplan::planning {

struct IsolatedResult {
    enum Status { kDone, kTimedOut, kFailed } status = kFailed;
    std::string bytes;  // what the work returned (kDone only)
    std::string why;    // how it failed (kFailed only)
};

// Runs `work` in a forked child (its output thrown away) and returns the bytes it returned. The
// child is killed once `seconds` have passed (kTimedOut) and dies with netplan. An exception, an
// abort or any other end than returning is kFailed, with the reason.
IsolatedResult run_isolated(const std::function<std::string()>& work, double seconds);

}  // namespace netplan::planning
