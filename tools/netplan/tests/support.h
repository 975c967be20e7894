// support.h -- scratch folders, files and runs of the netplan command for the tool's tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace netplan_test {

namespace fs = std::filesystem;

inline std::string read(const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void write(const fs::path& f, const std::string& text) {
    std::ofstream(f, std::ios::binary) << text;
}

// A fresh folder under the system's temporary folder, removed with what it holds.
class Scratch {
public:
    Scratch() {
        std::random_device rd;
        dir_ = fs::temp_directory_path() / ("netplan-test-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(dir_);
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    const fs::path& dir() const { return dir_; }
    fs::path operator/(const std::string& name) const { return dir_ / name; }

    // A copy of the fixture's three files in a subfolder, to alter one of them.
    fs::path fixture_copy(const std::string& name = "in") const {
        const fs::path d = dir_ / name;
        fs::create_directories(d);
        for (const char* f : {"points.csv", "links.csv", "demands.csv"})
            fs::copy_file(fs::path(NETPLAN_FIXTURE) / f, d / f);
        return d;
    }

private:
    fs::path dir_;
};

struct Outcome {
    int status = -1;     // the exit status
    std::string output;  // stdout and stderr together
};

// Runs `cmd` through the shell, its stderr with its stdout.
inline Outcome shell(const std::string& cmd) {
    Outcome r;
    FILE* p = popen(("(" + cmd + ") 2>&1").c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// Runs `netplan ARGS` through the shell, after `before` (e.g. "cd DIR &&", "HOME=DIR", "umask 077;");
// ARGS must be quoted by the caller where needed.
inline Outcome netplan_after(const std::string& before, const std::string& args) {
    return shell(before + " '" + NETPLAN_EXE + "' " + args);
}

inline Outcome netplan(const std::string& args) { return netplan_after("", args); }

// A links or routes table without its last columns length_m (geodesic lengths, written when the
// points have coordinates) and load (the volume routed over each), for the tests of what the
// stages chose.
inline std::string without_length(const std::string& table) {
    const std::string header = table.substr(0, table.find('\n'));
    int drop = 0;  // the trailing columns length_m and load, as many as the header ends with
    for (std::string h = header;;) {
        const size_t c = h.rfind(',');
        if (c == std::string::npos || (h.substr(c) != ",load" && h.substr(c) != ",length_m")) break;
        h.resize(c), ++drop;
    }
    std::string out, line;
    std::istringstream in(table);
    while (std::getline(in, line)) {
        for (int k = 0; k < drop; ++k) line.resize(line.rfind(','));
        out += line + "\n";
    }
    return out;
}

inline std::string q(const fs::path& p) { return "'" + p.string() + "'"; }

// Each option set, given to a design of the fixture, is a usage error (exit 2) that leaves no
// output folder behind.
inline void expect_usage_errors(std::initializer_list<const char*> option_sets) {
    for (const char* opts : option_sets) {
        Scratch s;
        const Outcome r = netplan(std::string("design ") + NETPLAN_FIXTURE + " --out " + q(s / "out") +
                                  " " + opts);
        EXPECT_EQ(r.status, 2) << opts << "\n" << r.output;
        EXPECT_FALSE(fs::exists(s / "out")) << opts;
    }
}

}  // namespace netplan_test
