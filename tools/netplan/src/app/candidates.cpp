#include "app/candidates.h"

#include "core/load_input.h"
#include "core/netplan.h"
#include "folder/input_files.h"
#include "folder/interrupt.h"
#include "folder/out_file.h"
#include "reports/links_csv.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <exception>
#include <new>
#include <filesystem>
#include <vector>

namespace netplan {

CLI::App* add_candidates_command(CLI::App& app, CandidatesRequest& r) {
    CLI::App* c = app.add_subcommand(
        "candidates",
        "Candidate links from the points' coordinates: the Delaunay triangulation's edges and each "
        "point's nearest points, costed by length; INPUT as for design (a CSV folder, a GeoPackage, "
        "a folder of GIS files or one points file)");
    c->add_option("INPUT", r.input, "the input: its points, and any built links")->required();
    c->add_option("--out", r.out_file,
                  "the links.csv to write (parents are created), written whole at the end; never over a "
                  "folder, a link, a device or the input's own files")
        ->required();
    c->add_flag("--overwrite", r.overwrite, "replace --out when it is a regular file already");
    r.gis.make_candidates = true;
    add_gis_options(*c, r.gis, true);
    return c;
}

int run_candidates(const CandidatesRequest& r, std::FILE* out, std::FILE* err) {
    const std::vector<std::filesystem::path> inputs = input_files(r.input);
    if (const auto why = unsafe_out_file(r.out_file, r.overwrite, inputs)) {
        std::fprintf(err, "netplan: error: %s\n", why->c_str());
        return 2;
    }
    try {
        const auto t0 = std::chrono::steady_clock::now();
        Hooks hooks;
        hooks.warn = [err](const std::string& w) { std::fprintf(err, "netplan: warning: %s\n", w.c_str()); };
        hooks.interrupted = interrupt_requested;
        DesignRequest d;
        d.input = r.input;
        d.gis = r.gis;
        const CandidateLinks l = candidate_links(d, hooks);
        const auto t1 = std::chrono::steady_clock::now();
        // Written as it is made: a national input's links.csv is not held twice.
        write_out_file(r.out_file, r.overwrite, inputs,
                       [&](std::FILE* f) { return put_links_csv(f, l.built, l.candidates); });
        const auto ms = [](auto a, auto b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
        std::fprintf(out, "candidates %d links over %d points (%d built links kept), read and made in %.0f ms\n",
                     l.candidates.size(), l.points, l.built.size(), ms(t0, t1));
        std::fprintf(out, "output     %s\n", r.out_file.c_str());
        if (interrupt_requested()) end_interrupted();
        return 0;
    } catch (const Interrupted&) {
        end_interrupted();  // nothing is written yet
    } catch (const std::bad_alloc&) {
        std::fprintf(err, "netplan: error: %s\n", kOutOfMemory);
    } catch (const std::exception& e) {
        std::fprintf(err, "netplan: error: %s\n", e.what());
    }
    return 1;
}

}  // namespace netplan
