// The values of the command line's options: numbers refused unless finite and in range, with the
// range in words; tile templates parsed into the page's security policy; and summary.json and
// candidates.csv, from which a design can be made again.
#include "support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using namespace netplan_test;
using nlohmann::json;

// A folder of points with coordinates and one built link: both commands take it with candidates.
fs::path located(const Scratch& s) {
    const fs::path in = s.fixture_copy();
    // Replaces the fixture's links with this header and one row. RepeatableDesign counts on it:
    // candidates.csv must begin with exactly this text, and its row count takes off these two
    // lines.
    write(in / "links.csv", "id1,id2,cost,built\n1,2,1,1\n");
    return in;
}

// Every line a message of netplan's, none longer than a person reads.
void expect_readable(const std::string& output, const std::string& what) {
    // Output with no lines at all passes here, so callers look for their message separately. A
    // blank line fails, since it lacks the prefix.
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        // With a start position of 0, rfind tests the beginning of the line only: it gives 0 for a
        // match and npos otherwise, even if the prefix stands further along.
        EXPECT_EQ(line.rfind("netplan: ", 0), 0u) << what << ": " << line;
        EXPECT_LT(line.size(), 200u) << what << ": " << line;
    }
}

TEST(NumberOptions, NonFiniteAndOutOfRangeRefusedInWords) {
    // The value goes on the command line as written here, without quotes, so an entry must not
    // hold spaces.
    struct Case {
        const char* option;
        const char* value;
        const char* words;  // after "'VALUE' is not "
    };
    const char* cost = "a number from 0 to 1,000,000,000,000";
    // Several values would pass a looser check. 1e999 is a well-formed number but overflows a
    // double, 0x10 would be 16 if hexadecimal were read, -0 compares equal to 0 and so is not more
    // than 0, and 2.5 lies within 0 to 64 but is not whole.
    const Case shared[] = {
        {"--cost-per-km", "nan", cost},   {"--cost-per-km", "inf", cost},    {"--cost-per-km", "-1", cost},
        {"--cost-per-km", "1e13", cost},  {"--cost-fixed", "inf", cost},     {"--cost-fixed", "-inf", cost},
        {"--cost-fixed", "1e999", cost},  {"--cost-fixed", "NaN", cost},     {"--cost-fixed", "0x10", cost},
        {"--snap-m", "nan", "a number of 0 or more"},
        {"--snap-m", "infinity", "a number of 0 or more"},
        {"--snap-m", "-1", "a number of 0 or more"},
        {"--max-km", "0", "a number more than 0"},
        {"--max-km", "-0", "a number more than 0"},
        {"--max-km", "nan", "a number more than 0"},
        {"--max-km", "inf", "a number more than 0"},
        {"--neighbours", "65", "a whole number from 0 to 64"},
        {"--neighbours", "nan", "a whole number from 0 to 64"},
        {"--neighbours", "2.5", "a whole number from 0 to 64"},
    };
    // Options tried with the design command alone; the loop over the shared table runs both
    // commands.
    const Case design_only[] = {
        {"--large-size", "inf", "a whole number of 0 or more"},
        {"--stop-points", "nan", "a whole percentage from 0 to 100"},
        {"--stop-hubs", "inf", "a whole percentage from 0 to 100"},
    };
    Scratch s;
    const fs::path in = located(s);
    // Runs one refused value through a command with --candidates and checks four things: exit
    // status 2, the message, the form of each output line, and that nothing was made at the output
    // path.
    const auto refused = [&](const std::string& command, const Case& c) {
        const std::string what = command + " " + c.option + " " + c.value;
        const Outcome r = netplan(command + " " + q(in) + " --out " + q(s / "out") + " --candidates " +
                                  c.option + " " + c.value);
        EXPECT_EQ(r.status, 2) << what << "\n" << r.output;
        // The message must quote the value as typed, so 1e999 is reported as '1e999' and not as
        // the infinity it would turn into.
        EXPECT_NE(r.output.find(std::string("netplan: error: ") + c.option + ": '" + c.value + "' is not " + c.words),
                  std::string::npos)
            << what << "\n" << r.output;
        expect_readable(r.output, what);
        // The cases share one output path and nothing removes it between them, so a single case
        // that creates it makes the later ones fail here too. Look at the first failure.
        EXPECT_FALSE(fs::exists(s / "out")) << what;
    };
    for (const Case& c : shared) {
        refused("design", c);
        // The candidates command has no --candidates flag: its own options only.
        const std::string what = std::string("candidates ") + c.option + " " + c.value;
        const Outcome r = netplan("candidates " + q(in) + " --out " + q(s / "out") + " " + c.option + " " + c.value);
        EXPECT_EQ(r.status, 2) << what << "\n" << r.output;
        // Looked for without the "netplan: error: " start that the design runs require;
        // expect_readable still asks for "netplan: " on each line.
        EXPECT_NE(r.output.find(std::string(c.option) + ": '" + c.value + "' is not " + c.words), std::string::npos)
            << what << "\n" << r.output;
        expect_readable(r.output, what);
        // For this command --out names a file rather than a folder; exists() is true for either,
        // so the same check serves both.
        EXPECT_FALSE(fs::exists(s / "out")) << what;
    }
    for (const Case& c : design_only) refused("design", c);

    // The ends of each range are allowed.
    const Outcome ends = netplan("candidates " + q(in) + " --out " + q(s / "ends.csv") +
                                 " --snap-m 0 --max-km 1e-3 --cost-fixed 1e12 --cost-per-km 0 --neighbours 64");
    // The range of --max-km leaves out 0, so a small 1e-3 stands for its low end. The other four
    // values sit exactly on a limit: 0, 1e12, 0 and 64.
    EXPECT_EQ(ends.status, 0) << ends.output;
    // The help gives the ranges too, and never the largest double's digits.
    const Outcome help = netplan("design --help");
    EXPECT_NE(help.output.find("each from 0 to 1,000,000,000,000"), std::string::npos) << help.output;
    // Written out without an exponent the largest double has 309 digits; the first 24 are enough
    // to find it wherever a range without an upper limit might print it.
    EXPECT_EQ(help.output.find("179769313486231570814527"), std::string::npos) << help.output;
}

std::string page_policy(const std::string& page) {
    const std::string from = "img-src data: ";
    const size_t at = page.find(from);
    if (at == std::string::npos) return "(no policy)";
    return page.substr(at + from.size(), page.find('"', at) - at - from.size());
}

// The policy lists exactly the origins parsed from the template: scheme, host (each {s} subdomain)
// and port, never the template's other text.
TEST(TileOptions, PolicyFromTheParsedOrigins) {
    struct Case {
        const char* args;
        const char* policy;
        const char* url;         // as the page and summary.json hold it
        const char* subdomains;  // JSON
    };
    const Case accepted[] = {
        {"--tiles 'https://tiles.example.org/{z}/{x}/{y}.png'", "https://tiles.example.org",
         "https://tiles.example.org/{z}/{x}/{y}.png", "[]"},
        {"--tiles 'https://{s}.tile.example.org/{z}/{x}/{y}.png'",
         "https://a.tile.example.org https://b.tile.example.org https://c.tile.example.org",
         "https://{s}.tile.example.org/{z}/{x}/{y}.png", R"(["a","b","c"])"},
        {"--tiles 'https://tile-{s}.example.org/{z}/{y}/{x}' --tiles-subdomains 1,2",
         "https://tile-1.example.org https://tile-2.example.org", "https://tile-{s}.example.org/{z}/{y}/{x}",
         R"(["1","2"])"},
        {"--tiles 'HTTP://Tiles.Example.org:8080/t/{z}/{x}/{y}.png?key=k&v=2(x)'",
         "http://tiles.example.org:8080", "http://tiles.example.org:8080/t/{z}/{x}/{y}.png?key=k&v=2(x)", "[]"},
        {"--tiles 'http://127.0.0.1:9000/{z}/{x}/{y}.png'", "http://127.0.0.1:9000",
         "http://127.0.0.1:9000/{z}/{x}/{y}.png", "[]"},
    };
    Scratch s;
    const fs::path in = s.fixture_copy();
    for (const Case& c : accepted) {
        // The cases share one folder; clearing it makes sure the page and summary read below come
        // from this run.
        fs::remove_all(s / "out");
        const Outcome r = netplan("design " + q(in) + " --out " + q(s / "out") + " --quiet " + c.args);
        ASSERT_EQ(r.status, 0) << c.args << "\n" << r.output;
        const std::string page = read(s / "out" / "design.html");
        EXPECT_EQ(page_policy(page), c.policy) << c.args;
        // Searching for the URL as a JSON string, quotes included, means the whole template must
        // stand in the page. dump() leaves & as it is, so the page must not write it as an entity
        // or an escape.
        EXPECT_NE(page.find(json(c.url).dump()), std::string::npos) << c.args;
        const json summary = json::parse(read(s / "out" / "summary.json"));
        // The list is parsed before comparing, so a template without {s} must record an empty
        // array, not null.
        EXPECT_EQ(summary["netplan"]["options"]["tiles"],
                  json({{"url", c.url}, {"subdomains", json::parse(c.subdomains)}}))
            << c.args;
    }

    // The message is searched for within the output, so a row may stop early where the rest of the
    // wording does not matter.
    struct Refused {
        const char* args;
        const char* message;  // after "netplan: error: "
    };
    const Refused refused[] = {
        {"--tiles 'https://t.example.org&#59&#32connect-src&#32*/{z}/{x}/{y}'",
         "--tiles: the template holds an HTML character reference (&#...)"},
        {"--tiles 'https://t.example.org/{z}/{x}/{y}.png?a=&quot;'",
         "--tiles: the template holds an HTML character reference (&quot;)"},
        {"--tiles 'https://*/{z}/{x}/{y}'", "--tiles: the template holds a wildcard (*)"},
        {"--tiles 'https://*.example.org/{z}/{x}/{y}'", "--tiles: the template holds a wildcard (*)"},
        {"--tiles 'https://t.example.org/{z}/{x}/{-y}.png'",
         "--tiles: {-y} counts tile rows from the south (TMS), and the page asks for rows counted from the north"},
        {"--tiles 'https://t.example.org/{z}/{x}/{y}@{r}.png'", "--tiles: {r} is not a placeholder the page fills "
                                                                "(allowed: {z}, {x}, {y}, {s})"},
        {"--tiles 'https://{z}.example.org/{z}/{x}/{y}'", "--tiles: the host may hold {s} only"},
        {"--tiles 'https://t.example.org/{z}/{x}/{y'", "--tiles: a '{' without its '}'"},
        {"--tiles 'tiles.example.org/{z}/{x}/{y}.png'", "--tiles: the template does not start with http:// or https://"},
        {"--tiles 'javascript:{z}{x}{y}'", "--tiles: the template does not start with http:// or https://"},
        {"--tiles 'https://t.example.org/{z}/{x}.png'", "--tiles: the template lacks {y}"},
        {"--tiles 'https://t.example.org'", "--tiles: the template has no path after the host"},
        {"--tiles 'https://t.example.org/{z}/{x}/{y}.png;x'", "--tiles: the template holds ';' in its path"},
        {"--tiles \"https://t.example.org/{z}/{x}/{y}'x\"", "--tiles: the template holds the quote (') in its path"},
        {"--tiles 'https://t.example.org/{z}/{x}/{y} x'", "--tiles: the template holds a space"},
        {"--tiles 'https://user@t.example.org/{z}/{x}/{y}'", "--tiles: the template names a user or a password"},
        {"--tiles 'https://t.example.org:99999/{z}/{x}/{y}'", "--tiles: port '99999' is not a whole number from 1 to 65535"},
        {"--tiles 'https://[::1]/{z}/{x}/{y}'", "--tiles: the template gives an IPv6 address"},
        {"--tiles 'https://t_x.example.org/{z}/{x}/{y}'", "--tiles: the host name 't_x.example.org' holds '_'"},
        {"--tiles 'https://t..example.org/{z}/{x}/{y}'", "--tiles: the host name 't..example.org' holds an empty label"},
        {"--tiles 'https://-t.example.org/{z}/{x}/{y}'", "--tiles: the host name '-t.example.org' holds a label that starts"},
        {"--tiles 'https://{s}.example.org/{z}/{x}/{y}' --tiles-subdomains a,b_c",
         "--tiles-subdomains: 'b_c' holds '_'"},
        {"--tiles 'https://{s}.example.org/{z}/{x}/{y}' --tiles-subdomains a,a", "--tiles-subdomains: 'a' is named twice"},
        {"--tiles 'https://t.example.org/{z}/{x}/{y}' --tiles-subdomains a",
         "--tiles-subdomains: the --tiles template has no {s}"},
        {"--tiles-subdomains a", "--tiles-subdomains requires --tiles"},
    };
    for (const Refused& c : refused) {
        const Outcome r = netplan("design " + q(in) + " --out " + q(s / "bad") + " " + c.args);
        EXPECT_EQ(r.status, 2) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(std::string("netplan: error: ") + c.message), std::string::npos)
            << c.args << "\n" << r.output;
        // A folder name of its own, since the accepted templates have already left an "out"
        // behind.
        EXPECT_FALSE(fs::exists(s / "bad")) << c.args;
    }
}

// summary.json records every option, and a design with --candidates keeps them in candidates.csv
// as `netplan candidates` writes them: the points and candidates.csv give the same design again.
TEST(RepeatableDesign, OptionsRecordedAndCandidatesKept) {
    Scratch s;
    const fs::path in = located(s);
    // One string for both commands, so that the two candidate files compared below come from the
    // same settings. It starts with a space because it is appended straight to other arguments.
    const std::string options = " --neighbours 3 --max-km 30 --cost-fixed 2.5 --cost-per-km 1.25 --snap-m 20";
    const Outcome r = netplan("design " + q(in) + " --out " + q(s / "out") + " --candidates" + options +
                              " --looping optimal --time-limit 7.5 --tiles 'https://{s}.t.example.org/{z}/{x}/{y}.png'"
                              " --tiles-subdomains x,y --overwrite --stop-points 90");
    ASSERT_EQ(r.status, 0) << r.output;
    const json summary = json::parse(read(s / "out" / "summary.json"));
    // The whole object is compared, so an option added to the record must be added here too.
    // "protect", "roads" and "tree" are not on the command line and show the values that applied
    // without them. JSON numbers compare by value, so 30 matches 30.0.
    EXPECT_EQ(summary["netplan"]["options"], json::parse(R"({"looping": "optimal", "time_limit": 7.5, "protect": "links", "snap_m": 20,
        "candidates": {"neighbours": 3, "max_km": 30, "cost_fixed": 2.5, "cost_per_km": 1.25},
        "roads": null, "tree": "spanning",
        "tiles": {"url": "https://{s}.t.example.org/{z}/{x}/{y}.png", "subdomains": ["x", "y"]},
        "overwrite": true, "quiet": false})"));
    // The stopping rule is recorded in a different object, the summary's own "options", not under
    // "netplan".
    EXPECT_EQ(summary["options"]["stop_points"], 90);

    const Outcome c = netplan("candidates " + q(in) + " --out " + q(s / "links.csv") + options);
    ASSERT_EQ(c.status, 0) << c.output;
    const std::string kept = read(s / "out" / "candidates.csv");
    EXPECT_EQ(kept, read(s / "links.csv"));
    // The built link comes first and keeps its cost of 1, although the formula of 2.5 per link
    // plus 1.25 per km prices the candidates.
    EXPECT_EQ(kept.rfind("id1,id2,cost,built\n1,2,1,1\n", 0), 0u) << kept;
    // The two lines taken off are the header and the built link: with 12 candidates the file has
    // 14 line ends. This relies on the last row ending in one as well.
    EXPECT_EQ(std::count(kept.begin(), kept.end(), '\n') - 2, summary["input"]["candidate_links"].get<int>());

    // The design made again from the recorded options and the kept links.
    fs::copy_file(s / "out" / "candidates.csv", in / "links.csv", fs::copy_options::overwrite_existing);
    // Neither --candidates nor the cost options are given again: the links and their costs now
    // come from the copied links.csv. The looping, time limit and stopping options are repeated
    // because that file does not hold them.
    const Outcome again = netplan("design " + q(in) + " --out " + q(s / "again") +
                                  " --looping optimal --time-limit 7.5 --stop-points 90");
    ASSERT_EQ(again.status, 0) << again.output;
    // These tables are compared byte for byte. summary.json could not be, since it records the
    // options and the two runs differ in those.
    for (const char* f : {"tree.csv", "loops.csv", "routes.csv"})
        EXPECT_EQ(read(s / "again" / f), read(s / "out" / f)) << f;
    EXPECT_FALSE(fs::exists(s / "again" / "candidates.csv"));

    // Without --candidates or --tiles, those options are null, the others as they applied.
    const json plain = json::parse(read(s / "again" / "summary.json"));
    // --snap-m was left out of this run, so it shows 50 where the first run recorded its 20.
    EXPECT_EQ(plain["netplan"]["options"], json::parse(R"({"looping": "optimal", "time_limit": 7.5, "protect": "links", "snap_m": 50,
        "candidates": null, "roads": null, "tree": "spanning", "tiles": null, "overwrite": false, "quiet": false})"));
}

}  // namespace

// --outputs writes the files named and no other (the stamp lists them); a name of no output of
// this design (candidates.csv without --candidates) is a usage error before the design's work,
// and OUT_DIR is not made.
TEST(OutputsOption, OnlyTheFilesNamed) {
    Scratch s;
    const fs::path in = s.fixture_copy();
    const Outcome r = netplan("design " + q(in) + " --out " + q(s / "out") + " --quiet --outputs summary.json,tree.csv");
    ASSERT_EQ(r.status, 0) << r.output;
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(s / "out")) names.push_back(e.path().filename().string());
    // A directory is listed in no particular order, so the names are sorted; the stamp comes first
    // because '.' sorts before letters. It is written although the list does not name it.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".netplan-stamp.json", "summary.json", "tree.csv"}));

    struct Refused {
        const char* list;
        const char* name;
    };
    // In the first list tree.csv is valid, so one unknown name refuses the whole list. The second
    // is a real output, but not of a design without --candidates.
    for (const Refused& c : {Refused{"tree.csv,trees.csv", "trees.csv"},
                             Refused{"candidates.csv", "candidates.csv"}}) {
        const Outcome bad = netplan("design " + q(in) + " --out " + q(s / "bad") + " --outputs " + q(c.list));
        EXPECT_EQ(bad.status, 2) << c.list << "\n" << bad.output;
        // The list of allowed names is checked no further than its first entry, so outputs added
        // after tree.csv leave this test alone.
        EXPECT_NE(bad.output.find("--outputs: '" + std::string(c.name) + "' is no output of this design (allowed: tree.csv,"),
                  std::string::npos)
            << bad.output;
        EXPECT_FALSE(fs::exists(s / "bad")) << c.list;
    }
}

// Each output file and each measure is a step of its own within writing and measuring: it ends
// before the step around it, which still ends under its own name; --quiet prints none of them.
TEST(ProgressSteps, FilesAndMeasuresNestInTheirStep) {
    Scratch s;
    const fs::path in = s.fixture_copy();
    const std::string out = (s / "out").string();
    const Outcome r = netplan("design " + q(in) + " --out " + q(out));
    ASSERT_EQ(r.status, 0) << r.output;
    // Gives the position of the first match, or npos. The "netplan: " in front ties the text to
    // the start of a message.
    const auto at = [&](const std::string& line) { return r.output.find("netplan: " + line); };
    // In the order they must appear: the outer step opens, inner steps open and end, and the outer
    // one ends last. The entries for the folder hold its path as given to --out, which tells them
    // from those for single files.
    const std::string steps[] = {"measuring the design ...", "demand paths ...", "demand paths done in",
                                 "measuring the design done in", "writing " + out + " ...", "writing tree.csv ...",
                                 "writing tree.csv done in", "writing design.gpkg done in",
                                 "writing summary.json done in", "writing " + out + " done in"};
    size_t last = 0;
    for (const std::string& step : steps) {
        const size_t here = at(step);
        // Must come before the order check: npos is the largest size_t, so a missing step would
        // pass as coming after the last one.
        ASSERT_NE(here, std::string::npos) << step << "\n" << r.output;
        // Equality is allowed because the first message may stand at position 0, where the search
        // starts.
        EXPECT_GE(here, last) << step << "\n" << r.output;
        last = here;
    }
    const Outcome quiet = netplan("design " + q(in) + " --out " + q(s / "quiet") + " --quiet");
    ASSERT_EQ(quiet.status, 0) << quiet.output;
    // The output must be wholly empty, so --quiet also silences the printed results, not just the
    // progress steps.
    EXPECT_EQ(quiet.output, "");
}
