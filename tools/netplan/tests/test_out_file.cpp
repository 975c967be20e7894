// The file `netplan candidates --out` writes: through a new file of its own beside it, put in
// place whole; never in the place of a folder, a link, a FIFO or a device, nor of one of the
// input's files however it is reached, nor of any existing file without --overwrite.
#include "support.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

using namespace netplan_test;

// The fixture's points with one built link, to make candidates from.
fs::path candidates_input(const Scratch& s) {
    const fs::path in = s.fixture_copy();
    write(in / "links.csv", "id1,id2,cost,built\n1,2,1,1\n");
    return in;
}

Outcome candidates(const fs::path& in, const fs::path& out, const std::string& extra = "") {
    return netplan_after("timeout 60", "candidates " + q(in) + " --out " + q(out) + extra);
}

// What is at `p`, and what a link there leads to, to see that nothing changed.
std::string state(const fs::path& p) {
    const fs::file_status st = fs::symlink_status(p);
    switch (st.type()) {
    case fs::file_type::symlink:
        return "link to " + fs::read_symlink(p).string() + (fs::exists(p) ? " holding " + read(p) : "");
    case fs::file_type::regular: return "file " + read(p);
    case fs::file_type::not_found: return "nothing";
    default: return "kind " + std::to_string(static_cast<int>(st.type()));
    }
}

int hidden_entries(const fs::path& dir) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir)) n += e.path().filename().string()[0] == '.';
    return n;
}

struct Target {
    const char* name;
    // Makes the input and the --out that may not be written; by default the input is candidates_input.
    std::function<std::pair<fs::path, fs::path>(const Scratch&, const fs::path& in)> make;
    const char* message;  // after "--out OUT "
};

TEST(CandidatesFile, NeverTakesThePlaceOfWhatItMayNot) {
    const auto at = [](const char* name, std::function<void(const fs::path&)> f) {
        return [=](const Scratch& s, const fs::path& in) {
            f(s / name);
            return std::pair{in, s / name};
        };
    };
    const auto input_file = [](const char* name) {
        return [=](const Scratch&, const fs::path& in) { return std::pair{in, in / name}; };
    };
    const Target cases[] = {
        {"device", at("null", [](const fs::path& p) { ASSERT_EQ(mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0); }),
         "is not a regular file but a device"},
        {"fifo", at("fifo", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }),
         "is not a regular file but a FIFO"},
        {"link_to_a_file",
         at("link.csv", [](const fs::path& p) {
             write(p.parent_path() / "victim", "mine\n");
             fs::create_symlink(p.parent_path() / "victim", p);
         }),
         "is a symbolic link"},
        {"dangling_link", at("dangling.csv", [](const fs::path& p) { fs::create_symlink(p.parent_path() / "nowhere", p); }),
         "is a symbolic link"},
        {"folder", at("folder", [](const fs::path& p) { fs::create_directory(p); }), "is a folder"},
        {"demands", input_file("demands.csv"), "is the input's demands file"},
        {"links", input_file("links.csv"), "is the input's links file"},
        {"points", input_file("points.csv"), "is the input's points file"},
        {"hard_link_to_the_points",
         [](const Scratch& s, const fs::path& in) {
             fs::create_hard_link(in / "points.csv", s / "copy.csv");
             return std::pair{in, s / "copy.csv"};
         },
         "is the input's points file"},
        {"beside_a_single_file",  // a Shapefile's .dbf holds the points' attributes
         [](const Scratch& s, const fs::path& in) {
             const std::string cmd = "ogr2ogr -f 'ESRI Shapefile' " + q(s / "net.shp") + " " + q(in / "points.csv") +
                                     " -oo X_POSSIBLE_NAMES=lon -oo Y_POSSIBLE_NAMES=lat -oo AUTODETECT_TYPE=YES";
             EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
             return std::pair{s / "net.shp", s / "net.dbf"};
         },
         "is one of the input's files"},
    };
    for (const Target& c : cases)
        for (const char* extra : {"", " --overwrite"}) {
            Scratch s;
            const auto [in, out] = c.make(s, candidates_input(s));
            const std::string before = state(out), victim = state(s / "victim");
            const Outcome r = candidates(in, out, extra);
            EXPECT_EQ(r.status, 2) << c.name << extra << "\n" << r.output;
            EXPECT_NE(r.output.find("netplan: error: --out " + out.string() + " " + c.message), std::string::npos)
                << c.name << extra << "\n" << r.output;
            EXPECT_EQ(state(out), before) << c.name << extra;
            EXPECT_EQ(state(s / "victim"), victim) << c.name << extra;
            EXPECT_EQ(hidden_entries(out.parent_path()), 0) << c.name << extra;
        }
}

// The temporary file is a new one of its own (a link planted at a guessable name is left alone);
// an existing file is replaced only with --overwrite; missing parents are created; the mode
// follows the umask; a failure gives the system's reason.
TEST(CandidatesFile, WritesThroughAFileOfItsOwn) {
    Scratch s;
    const fs::path in = candidates_input(s), out = s / "links.csv";
    write(s / "victim", "mine\n");
    fs::create_symlink(s / "victim", s / "links.csv.part");
    Outcome r = netplan_after("umask 027;", "candidates " + q(in) + " --out " + q(out));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(read(out).rfind("id1,id2,cost,built\n1,2,1,1\n", 0), 0u);
    EXPECT_EQ(read(s / "victim"), "mine\n");
    EXPECT_TRUE(fs::is_symlink(s / "links.csv.part"));
    using P = fs::perms;
    EXPECT_EQ(fs::status(out).permissions(), P::owner_read | P::owner_write | P::group_read);

    write(out, "my links\n");
    r = candidates(in, out);
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find("--out " + out.string() + " exists (allowed: a new name, or --overwrite to replace it)"),
              std::string::npos) << r.output;
    EXPECT_EQ(read(out), "my links\n");
    r = candidates(in, out, " --overwrite");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(read(out).rfind("id1,id2,cost,built\n", 0), 0u);

    r = candidates(in, s / "a" / "b" / "links.csv");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(fs::is_regular_file(s / "a" / "b" / "links.csv"));

    write(s / "file", "x");
    r = candidates(in, s / "file" / "links.csv");
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find((s / "file" / "links.csv").string() + ": cannot create a file beside it: Not a directory"),
              std::string::npos) << r.output;
    EXPECT_EQ(hidden_entries(s.dir()), 0);
    EXPECT_EQ(hidden_entries(s / "a" / "b"), 0);
}

}  // namespace
