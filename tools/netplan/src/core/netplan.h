// netplan.h -- the design core: a request in, a measured design out, and the writers that take it.
// The netplan command and the Python extension are faces of this header alone: each turns its own
// arguments into a DesignRequest, shows progress through Hooks and hands the results over.
#pragma once

#include "folder/out_dir.h"
#include "inputs/gis_options.h"
#include "inputs/host_tables.h"  // HostTables: a network handed over as columns
#include "base/tile_source.h"
#include "measures/measured_design.h"

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace netplan {

// What a face is told while a design runs. Every member may be empty.
struct Hooks {
    std::function<void(const std::string& what)> start;  // a step begins ("reading IN")
    std::function<void(const std::string& what)> done;   // it ends, with its figures ("" for none)
    std::function<void(const std::string& text)> warn;   // an input warning, naming its place
    std::function<void(const std::string& text)> note;   // what the reading made (the roads' report lines)
    StageHook stage;                                      // each library call's start and end
    // The input is read and checked, before the stages run (netplan opens its output folder here,
    // so that an OUT_DIR that may not be replaced is refused before the design's work).
    std::function<void(const Input& in)> input_read;
    // Polled between steps and inside long ones; true makes the run throw Interrupted.
    std::function<bool()> interrupted;
};

// Thrown when Hooks::interrupted said so; nothing is written.
struct Interrupted : std::runtime_error {
    Interrupted() : std::runtime_error("interrupted") {}
};

struct DesignRequest {
    std::string input;                 // a CSV folder, a GeoPackage or a folder of GIS files, or
    std::optional<HostTables> tables;  // the network as columns (then `input` names it in messages)
    LoopingTable table{};              // Bouclage's 13 entries
    planning::LoopingChoice looping;   // the looping method and its time limit
    GisOptions gis;                    // snapping, feature limit, candidates from the points
    std::string tree;                  // --tree: steiner or spanning; "" for steiner with roads, else spanning
};

// Reads (or takes) the input under the input rules, runs the stages with the looping chosen and
// measures the result once. Throws InputError (bad input, with its place), std::invalid_argument
// (a looping the table refuses, see planning::refusal), std::bad_alloc, Interrupted, or
// std::runtime_error.
MeasuredDesign design(const DesignRequest& r, const Hooks& hooks = {});

struct OutputRequest {
    std::string out_dir;
    bool overwrite = false;                // replace OUT_DIR whatever it holds
    std::vector<std::string> files;        // the files to write ("tree.csv" ...); empty for all
    std::optional<TileSource> tiles;       // design.html's background, none by default
    std::string crs = "EPSG:4326";         // design.gpkg's coordinate system, "input" or EPSG:n
    bool quiet = false;  // recorded in summary.json: the face printed errors only
};

// Every output file (or those asked) into OUT_DIR, written whole at the end with netplan's
// safety: OUT_DIR is replaced only when it holds netplan's own unchanged files (or overwrite).
// Returns the names written, in the order of output_names(), summary.json last. Throws
// std::invalid_argument before anything is made for a name of no output or a crs that names no
// coordinate system (see crs_problem), OutputError (OUT_DIR as it was), Interrupted.
std::vector<std::string> write_outputs(const MeasuredDesign& m, const OutputRequest& o,
                                       const Hooks& hooks = {});

// The same into a folder the face opened itself (o.out_dir names it in progress only); commits
// it. Returns the summary as summary.json holds it (with the run's time).
Summary write_outputs(const MeasuredDesign& m, OutputFolder& folder, const OutputRequest& o,
                      const Hooks& hooks = {});

// The names of every output file, in the order written (summary.json last); candidates.csv only
// for a design whose candidates were made from the points.
std::vector<std::string> output_names(const MeasuredDesign& m);

// What the output files hold, as text, for a face that shows them without a folder: summary.json
// as write_outputs() with a default OutputRequest writes it, but for netplan's own time.
std::string summary_json(const MeasuredDesign& m);
std::string page_html(const MeasuredDesign& m, const std::optional<TileSource>& tiles = {});

// The candidate links `netplan candidates` writes: the input's built links and the candidates
// made from the points' coordinates (r.gis.make_candidates is taken as set).
struct CandidateLinks {
    Input input;                     // the points, built links and candidates made (with their lines)
    std::vector<std::string> notes;  // what the reading made, one line each (the roads with --roads)
};
CandidateLinks candidate_links(const DesignRequest& r, const Hooks& hooks = {});

// Their links.csv (id1,id2,cost,built): the built links first (built 1), then the candidates.
std::string candidates_csv(const DesignRequest& r, const Hooks& hooks = {});

}  // namespace netplan
