// The output folder: replaced only when it holds an unchanged earlier run (its stamp says so) or
// with --overwrite, never when it is a folder netplan must not replace; parents created, the
// umask honoured, and nothing left behind by a failed or interrupted run.
#include "support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <spawn.h>
#include <sys/stat.h>
#include <thread>

// Runs netplan as a child process on scratch folders and judges it by its exit status, its
// messages and what is left on disk. Status 1 stands for a run that failed or was refused because
// of what it found, 2 for a usage error and 130 for an interrupted run. The tests share one probe:
// a hidden entry beside OUT_DIR is the temporary folder of a run, so it must be there while the
// stages run and gone once the process has ended. The interrupt test starts netplan itself instead
// of using the helpers, since it needs the pid while the run is going on.
extern char** environ;

namespace {

using namespace netplan_test;

// Looks at direct children only, so the .netplan-stamp.json inside a finished OUT_DIR does not
// count when its parent is probed.
int hidden_entries(const fs::path& dir) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir)) n += e.path().filename().string()[0] == '.';
    return n;
}

struct Replace {
    const char* name;
    bool first_run;                             // a run into OUT_DIR first
    std::function<void(const fs::path&)> then;  // what happens to OUT_DIR after it
    const char* options;
    int status;
    const char* message;  // after "OUT_DIR: "
};

TEST(OutputFolder, ReplacedOnlyWhenItHoldsAnUnchangedEarlierRun) {
    const auto nothing = [](const fs::path&) {};
    // These are names netplan itself writes, but with no stamp beside them: a familiar file name
    // alone must not make a folder replaceable.
    const auto planner_files = [](const fs::path& o) {
        fs::create_directories(o);
        write(o / "tree.csv", "my own tree\n");
        write(o / "summary.json", "{}\n");
    };
    const Replace cases[] = {
        {"earlier_run", true, nothing, "", 0, ""},
        {"empty_folder", false, [](const fs::path& o) { fs::create_directories(o); }, "", 0, ""},
        {"file_removed", true, [](const fs::path& o) { fs::remove(o / "tree.csv"); }, "", 0, ""},
        {"planner_files", false, planner_files, "", 1, "holds 'summary.json', which netplan did not write"},
        {"file_changed", true, [](const fs::path& o) { write(o / "loops.csv", "id1,id2,cost\n"); }, "", 1,
         "'loops.csv' changed since netplan wrote it"},
        {"file_added", true, [](const fs::path& o) { write(o / "notes.txt", "keep"); }, "", 1,
         "holds 'notes.txt', which netplan did not write"},
        {"folder_added", true, [](const fs::path& o) { fs::create_directory(o / "maps"); }, "", 1,
         "holds 'maps', which netplan did not write"},
        {"stamp_damaged", true, [](const fs::path& o) { write(o / ".netplan-stamp.json", "{"); }, "", 1,
         "its .netplan-stamp.json is not a stamp netplan wrote"},
        {"overwrite", false, planner_files, "--overwrite", 0, ""},
    };
    for (const Replace& c : cases) {
        Scratch s;
        const fs::path in = s.fixture_copy(), out = s / "out";
        // At 50% the greedy looping stops after 1-4, so loops.csv holds one row here. The two rows
        // expected after the second run, which has no --stop-points, therefore prove that the
        // folder was really replaced.
        if (c.first_run) ASSERT_EQ(netplan("design " + q(in) + " --out " + q(out) + " --stop-points 50").status, 0);
        c.then(out);
        // Taken after the case has altered OUT_DIR, so a refused run must also preserve the
        // altered or added files. Subfolders are skipped because only file contents are compared.
        std::map<std::string, std::string> before;
        for (const auto& e : fs::directory_iterator(out))
            if (e.is_regular_file()) before[e.path().filename().string()] = read(e.path());

        const Outcome r = netplan("design " + q(in) + " --out " + q(out) + " " + c.options);
        EXPECT_EQ(r.status, c.status) << c.name << "\n" << r.output;
        if (c.status == 0) {
            EXPECT_EQ(without_length(read(out / "loops.csv")), "id1,id2,cost\n1,4,5\n1,6,6\n") << c.name;
            EXPECT_TRUE(fs::exists(out / ".netplan-stamp.json")) << c.name;
            EXPECT_FALSE(fs::exists(out / "notes.txt")) << c.name;
        } else {
            // The folder's path and the reason are matched as one string, so the reason must be
            // given for this very folder.
            EXPECT_NE(r.output.find("netplan: error: " + out.string() + ": " + c.message), std::string::npos)
                << c.name << "\n" << r.output;
            EXPECT_NE(r.output.find("--overwrite"), std::string::npos) << c.name;
            for (const auto& [name, text] : before) EXPECT_EQ(read(out / name), text) << c.name << " " << name;
        }
        EXPECT_EQ(hidden_entries(s.dir()), 0) << c.name;
    }
}

// Folders netplan never replaces, --overwrite or not: a usage error, before anything is read.
TEST(OutputFolder, RefusesFoldersThatAreNotItsOwn) {
    // Both strings are shell text: before goes ahead of the command, and out is already quoted
    // where it needs to be, which lets '' pass an empty argument.
    struct Unsafe {
        const char* name;
        std::string before, out;
        const char* message;
    };
    Scratch s;
    const fs::path in = s.fixture_copy();
    fs::create_directories(s / "home" / "me");
    const std::string home = "HOME=" + q(s / "home" / "me");
    // The second path has the form in/../in/ and differs from the input's as text, so the folders
    // must be compared by what they resolve to. The home cases set HOME for that one command,
    // which keeps the real home folder out of the test.
    const Unsafe cases[] = {
        {"input_folder", "", q(in), "is the input folder"},
        {"input_folder_by_another_path", "", q(in / ".." / "in" / ""), "is the input folder"},
        {"holds_the_input", "", q(s.dir()), "holds the input folder"},
        {"current_folder", "cd " + q(s / "home") + " &&", ".", "is the current folder"},
        {"root", "", "/", "is the root folder"},
        {"home", home, q(s / "home" / "me"), "is the home folder"},
        {"holds_home", home, q(s / "home"), "holds the home folder"},
        {"empty", "", "''", "an empty path names no folder"},
    };
    for (const Unsafe& c : cases) {
        for (const char* extra : {"", " --overwrite"}) {
            const Outcome r = netplan_after(c.before, "design " + q(in) + " --out " + c.out + extra);
            EXPECT_EQ(r.status, 2) << c.name << extra << "\n" << r.output;
            EXPECT_NE(r.output.find("netplan: error: "), std::string::npos) << c.name << "\n" << r.output;
            EXPECT_NE(r.output.find(c.message), std::string::npos) << c.name << "\n" << r.output;
        }
    }
    // The input folder still has its three CSV files and no more, after every refusal above.
    EXPECT_EQ(std::distance(fs::directory_iterator(in), fs::directory_iterator()), 3);
    EXPECT_EQ(hidden_entries(s.dir()), 0);
}

// Missing parents are created (and removed again when the run fails); the folder's mode follows
// the umask, as a plain mkdir's would.
TEST(OutputFolder, ParentsAndUmask) {
    struct Mode {
        const char* umask;
        fs::perms want;
    };
    using P = fs::perms;
    // Each mode is 777 without the umask's bits: 022 gives 755, 077 gives 700 and 002 gives 775.
    const Mode cases[] = {
        {"022", P::owner_all | P::group_read | P::group_exec | P::others_read | P::others_exec},
        {"077", P::owner_all},
        {"002", P::owner_all | P::group_all | P::others_read | P::others_exec},
    };
    for (const Mode& m : cases) {
        Scratch s;
        const fs::path out = s / "a" / "b" / "out";
        const Outcome r = netplan_after(std::string("umask ") + m.umask + ";",
                                        "design " + q(s.fixture_copy()) + " --out " + q(out));
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(fs::status(out).permissions(), m.want) << m.umask;
        EXPECT_EQ(fs::status(s / "a").permissions(), m.want) << m.umask;
        // Files start from 666 instead of 777, which equals the folder's mode without its execute
        // bits: 755 becomes 644.
        EXPECT_EQ(fs::status(out / "tree.csv").permissions(), m.want & ~(P::owner_exec | P::group_exec | P::others_exec))
            << m.umask;
    }
    Scratch s;
    const fs::path in = s.fixture_copy();
    // The negative cost makes the run fail, and the check on p then covers both parents, p and
    // p/q.
    write(in / "links.csv", "id1,id2,cost,built\n1,2,-1,0\n");
    EXPECT_EQ(netplan("design " + q(in) + " --out " + q(s / "p" / "q" / "out")).status, 1);
    EXPECT_FALSE(fs::exists(s / "p"));
    // A plain file stands first where OUT_DIR should go, then where its parent should; both end
    // with status 1 and leave no temporary folder.
    write(s / "file", "x");
    EXPECT_EQ(netplan("design " + q(s.fixture_copy("in2")) + " --out " + q(s / "file")).status, 1);
    EXPECT_EQ(netplan("design " + q(s / "in2") + " --out " + q(s / "file" / "out")).status, 1);
    EXPECT_EQ(hidden_entries(s.dir()), 0);
}

// A run interrupted while the stages run (Dijkstra over a long chain) removes its temporary
// folder and exits 130; OUT_DIR does not appear.
TEST(OutputFolder, InterruptRemovesTheTemporaryFolder) {
    Scratch s;
    const fs::path in = s / "chain";
    fs::create_directories(in);
    const int n = 50000;
    std::string points = "id,sup,taille\n", links = "id1,id2,cost,built\n", demands = "origin,destination\n";
    for (int i = 1; i <= n; ++i) points += std::to_string(i) + ",0,1\n";
    for (int i = 1; i < n; ++i) links += std::to_string(i) + "," + std::to_string(i + 1) + ",1,0\n";
    // Demand i joins point i to point n + 1 - i, so its path has n + 1 - 2i links: 49999 for the
    // first and 40001 for the last. That keeps the run busy long enough for the signal to arrive
    // in the middle of it.
    for (int i = 1; i <= 5000; ++i) demands += std::to_string(i) + "," + std::to_string(n + 1 - i) + "\n";
    write(in / "points.csv", points);
    write(in / "links.csv", links);
    write(in / "demands.csv", demands);

    for (int sig : {SIGINT, SIGTERM}) {
        const std::string out = (s / "out").string(), input = in.string();
        std::vector<std::string> args = {NETPLAN_EXE, "design", input, "--out", out, "--stop-points", "0", "--quiet"};
        // argv points into the strings of args, so args must stay alive and unchanged until the
        // spawn; the null pointer ends the list.
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        // Spawned without a shell in between, so pid is netplan's own and the signal goes straight
        // to it.
        ASSERT_EQ(posix_spawn(&pid, NETPLAN_EXE, nullptr, nullptr, argv.data(), environ), 0);
        bool started = false;  // the temporary folder is there
        // Waits in steps of 1 ms, up to 20000 of them. Signalling before the folder exists would
        // leave the cleanup untested.
        for (int i = 0; i < 20000 && !started; ++i) {
            started = hidden_entries(s.dir()) > 0;
            if (!started) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(started);
        kill(pid, sig);
        int st = 0;
        ASSERT_EQ(waitpid(pid, &st, 0), pid);
        // A process killed by the signal fails here; netplan has to catch it, clean up and exit by
        // itself. The status is 130 for SIGTERM too, not the 143 a shell would show for a process
        // killed by it.
        ASSERT_TRUE(WIFEXITED(st)) << sig;
        EXPECT_EQ(WEXITSTATUS(st), 130) << sig;
        EXPECT_EQ(hidden_entries(s.dir()), 0) << sig;
        EXPECT_FALSE(fs::exists(s / "out")) << sig;
    }
}

}  // namespace
