// progress.h -- each step of a run as it starts and ends, with its time, on stderr (stdout keeps
// the summary); --quiet keeps only errors.
#pragma once

#include "stages/stages.h"

#include <chrono>
#include <cstdio>
#include <string>

namespace netplan {

class Progress {
public:
    Progress(std::FILE* err, bool quiet) : err_(err), quiet_(quiet) {}

    void start(const std::string& step);
    // Ends the step started last; `detail` says what it gave.
    void done(const std::string& detail = "");
    // Lines for the library calls of run_stages, with the call's own time.
    StageHook hook();
    // A warning, unless quiet.
    void warn(const std::string& text);
    // A line of what a step found (the roads read), unless quiet.
    void note(const std::string& text);
    bool quiet() const { return quiet_; }

private:
    std::FILE* err_;
    bool quiet_;
    std::string step_;
    std::chrono::steady_clock::time_point t0_;
};

}  // namespace netplan
