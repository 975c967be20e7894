#include "app/candidates.h"

#include "app/load_input.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <chrono>
#include <exception>
#include <new>
#include <filesystem>
#include <optional>
#include <vector>

namespace netplan {

CLI::App* add_candidates_command(CLI::App& app, CandidatesRequest& r) {
    CLI::App* c = app.add_subcommand(
        "candidates",
        "Candidate links from the points' coordinates: the Delaunay triangulation's edges and each "
        "point's nearest points, costed by length; INPUT as for design (a CSV folder, a GeoPackage, "
        "a folder of GIS files or one points file)");
    c->add_option("INPUT", r.input, "the input: its points, and any built links")->required();
    c->add_option("--out", r.out_file, "the links.csv to write")->required();
    r.gis.make_candidates = true;
    add_gis_options(*c, r.gis, true);
    return c;
}

namespace {

void write_links(const std::filesystem::path& file, const Links& built, const Links& candidates) {
    const std::filesystem::path part = file.string() + ".part";
    std::FILE* f = std::fopen(part.c_str(), "wb");
    if (!f) throw std::runtime_error(file.string() + ": cannot write the file");
    bool ok = std::fputs("id1,id2,cost,built\n", f) >= 0;
    char line[96];  // two 32-bit ids, a double's shortest text, the flag
    for (const auto& [links, flag] : {std::pair<const Links*, char>{&built, '1'}, {&candidates, '0'}})
        for (int i = 0; ok && i < links->size(); ++i) {
            char* p = std::to_chars(line, line + 12, links->a[i]).ptr;
            *p++ = ',';
            p = std::to_chars(p, p + 12, links->b[i]).ptr;
            *p++ = ',';
            p = std::to_chars(p, p + 32, links->cost[i]).ptr;  // as format_cost writes it
            *p++ = ',';
            *p++ = flag;
            *p++ = '\n';
            ok = std::fwrite(line, 1, static_cast<size_t>(p - line), f) == static_cast<size_t>(p - line);
        }
    ok = std::fclose(f) == 0 && ok;
    std::error_code ec;
    if (ok) std::filesystem::rename(part, file, ec);
    if (!ok || ec) {
        std::filesystem::remove(part, ec);
        throw std::runtime_error(file.string() + ": cannot write the file");
    }
}

}  // namespace

// Why --out may not be written: it is the input itself or its points file. Nothing when it may.
std::optional<std::string> unsafe_out_file(const CandidatesRequest& r) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::exists(r.out_file, ec)) return std::nullopt;
    if (fs::is_directory(r.out_file, ec)) return "--out " + r.out_file + " is a folder (allowed: a file to write)";
    std::vector<fs::path> kept = {r.input};
    if (fs::is_directory(r.input, ec))
        for (const auto& e : fs::directory_iterator(r.input, ec))
            if (e.path().stem() == "points") kept.push_back(e.path());
    for (const fs::path& k : kept)
        if (fs::equivalent(k, r.out_file, ec))
            return "--out " + r.out_file + " is the input's " + (k == fs::path(r.input) ? "file" : "points file") +
                   " (allowed: any other file)";
    return std::nullopt;
}

int run_candidates(const CandidatesRequest& r, std::FILE* out, std::FILE* err) {
    if (const auto why = unsafe_out_file(r)) {
        std::fprintf(err, "netplan: error: %s\n", why->c_str());
        return 2;
    }
    try {
        const auto t0 = std::chrono::steady_clock::now();
        const LoadedInput l = load_input(r.input, r.gis);
        const auto t1 = std::chrono::steady_clock::now();
        for (const std::string& w : l.input.warnings) std::fprintf(err, "netplan: warning: %s\n", w.c_str());
        write_links(r.out_file, l.input.built, l.input.candidates);
        const auto ms = [](auto a, auto b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
        std::fprintf(out, "candidates %d links over %d points (%d built links kept), read and made in %.0f ms\n",
                     l.input.candidates.size(), l.input.points.size(), l.input.built.size(), ms(t0, t1));
        std::fprintf(out, "output     %s\n", r.out_file.c_str());
        return 0;
    } catch (const std::bad_alloc&) {
        std::fprintf(err, "netplan: error: %s\n", kOutOfMemory);
    } catch (const std::exception& e) {
        std::fprintf(err, "netplan: error: %s\n", e.what());
    }
    return 1;
}

}  // namespace netplan
