// progress.h -- each step of a run as it starts and ends, with its time, on stderr (stdout keeps
// the summary); --quiet keeps only errors.
#pragma once

#include "stages/stages.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace netplan {

class Progress {
public:
    Progress(std::FILE* err, bool quiet) : err_(err), quiet_(quiet) {}

    // Steps nest: a step started inside another (a file of the writing) ends before it.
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
    std::vector<std::pair<std::string, std::chrono::steady_clock::time_point>> steps_;  // innermost last
};

}  // namespace netplan
