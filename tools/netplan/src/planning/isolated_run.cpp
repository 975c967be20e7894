#include "planning/isolated_run.h"

#include <chrono>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace netplan::planning {
namespace {

[[noreturn]] void child(int fd, const std::function<std::string()>& work) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() == 1) _exit(4);  // netplan is gone already
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, 1), dup2(null, 2);
    std::string out;
    try {
        out = work();
    } catch (...) {
        _exit(3);
    }
    for (size_t at = 0; at < out.size();) {
        const ssize_t n = write(fd, out.data() + at, out.size() - at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) _exit(5);
        at += static_cast<size_t>(n);
    }
    _exit(0);
}

}  // namespace

IsolatedResult run_isolated(const std::function<std::string()>& work, double seconds, ForkGate* gate) {
    IsolatedResult r;
    int fds[2];
    if (pipe(fds) != 0) {
        r.why = std::string("no pipe to the solver: ") + std::strerror(errno);
        return r;
    }
    std::fflush(nullptr);
    const pid_t pid = gate ? gate->closed([] { return fork(); }) : fork();
    if (pid < 0) {
        r.why = std::string("the solver's process could not start: ") + std::strerror(errno);
        close(fds[0]);
        close(fds[1]);
        return r;
    }
    if (pid == 0) {
        close(fds[0]);
        child(fds[1], work);
    }
    close(fds[1]);
    using clock = std::chrono::steady_clock;
    const auto deadline = clock::now() + std::chrono::duration_cast<clock::duration>(
                                             std::chrono::duration<double>(std::max(seconds, 0.0)));
    bool timed_out = false;
    char buf[1 << 16];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now());
        if (left.count() <= 0) {
            timed_out = true;
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(std::min<int64_t>(left.count() + 1, 1 << 30)));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) continue;  // the deadline is checked above
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // the child closed its end: it is done
        r.bytes.append(buf, static_cast<size_t>(n));
    }
    if (timed_out) kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    close(fds[0]);
    if (timed_out) {
        r.status = IsolatedResult::kTimedOut;
        r.bytes.clear();
    } else if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        r.status = IsolatedResult::kDone;
    } else {
        r.bytes.clear();
        r.why = WIFSIGNALED(status)
                    ? std::string("the solver (CBC) stopped with signal ") +
                          std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) + ")"
                    : "the solver (CBC) failed (status " + std::to_string(WEXITSTATUS(status)) + ")";
    }
    return r;
}

}  // namespace netplan::planning
