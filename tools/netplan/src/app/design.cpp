#include "app/design.h"

#include "stages/analysis.h"
#include "inputs/input_error.h"
#include "app/out_dir.h"
#include "inputs/read_input.h"
#include "stages/stages.h"
#include "reports/summary.h"
#include "reports/write_geojson.h"
#include "maps/write_svg.h"
#include "maps/html/write_html.h"
#include "reports/write_tables.h"

#include <exception>
#include <vector>

namespace netplan {

const char* const kOutputFiles[7] = {"tree.csv",        "loops.csv",  "routes.csv",  "network.geojson",
                                     "design.svg",      "design.html", "summary.json"};

namespace {

void warn_dropped(std::FILE* err, const std::string& file, const char* what, const Dropped& d) {
    if (d.count == 0) return;
    std::string lines;
    for (int l : d.first_lines) lines += (lines.empty() ? "" : ", ") + std::to_string(l);
    if (d.count > static_cast<int>(d.first_lines.size())) lines += ", ...";
    std::fprintf(err, "netplan: warning: %s: %d %s%s left out, naming a point that is not in "
                      "points.csv (line%s %s)\n",
                 file.c_str(), d.count, what, d.count > 1 ? "s" : "", d.count > 1 ? "s" : "",
                 lines.c_str());
}

}  // namespace

int run_design(const DesignRequest& r, std::FILE* out, std::FILE* err) {
    try {
        const Input in = read_input(r.input_dir);
        warn_dropped(err, r.input_dir + "/links.csv", "link", in.dropped_links);
        warn_dropped(err, r.input_dir + "/demands.csv", "demand", in.dropped_demands);
        OutputFolder folder(r.out_dir, {std::begin(kOutputFiles), std::end(kOutputFiles)});

        const Design d = run_stages(in, r.table);
        const std::vector<bool> on_loop = on_a_loop(in.points, d.network);
        const Summary s = summarize(r.input_dir, in, d, r.table, on_loop);

        write_links_csv(folder.file("tree.csv"), d.tree);
        write_links_csv(folder.file("loops.csv"), d.loops);
        write_routes_csv(folder.file("routes.csv"), d.routes);
        write_geojson(folder.file("network.geojson"), in, d, on_loop);
        write_svg(folder.file("design.svg"), in, d, on_loop, s);
        write_html(folder.file("design.html"), in, d, on_loop, s, PageOptions{r.tiles});
        write_summary_json(folder.file("summary.json"), s);
        folder.commit();

        print_summary(out, s);
        std::fprintf(out, "outputs    %s/ (tree.csv, loops.csv, routes.csv, network.geojson, "
                          "design.svg, design.html, summary.json)\n",
                     r.out_dir.c_str());
        return 0;
    } catch (const InputError& e) {
        std::fprintf(err, "netplan: error: %s\n", e.what());
    } catch (const std::exception& e) {
        std::fprintf(err, "netplan: error: %s\n", e.what());
    }
    return 1;
}

}  // namespace netplan
