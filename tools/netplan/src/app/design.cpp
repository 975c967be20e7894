#include "app/design.h"

#include "app/progress.h"
#include "core/load_input.h"
#include "folder/interrupt.h"
#include "reports/summary.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <new>
#include <stdexcept>

namespace netplan {
namespace {

Hooks progress_hooks(Progress& p) {
    Hooks h;
    h.start = [&p](const std::string& what) { p.start(what); };
    h.done = [&p](const std::string& what) { p.done(what); };
    h.warn = [&p](const std::string& text) { p.warn(text); };
    h.note = [&p](const std::string& text) { p.note(text); };
    h.stage = p.hook();
    h.interrupted = interrupt_requested;
    return h;
}

}  // namespace

void check_outputs(const DesignCommand& c) {
    MeasuredDesign none;
    none.asked.gis = c.design.gis;
    const std::vector<std::string> all = output_names(none);
    for (const std::string& f : c.output.files)
        if (std::find(all.begin(), all.end(), f) == all.end()) {
            std::string allowed;
            for (const std::string& a : all) allowed += (allowed.empty() ? "" : ", ") + a;
            throw std::invalid_argument("--outputs: '" + f + "' is no output of this design (allowed: " + allowed + ")");
        }
}

int run_design(const DesignCommand& c, std::FILE* out, std::FILE* err) {
    try {
        Progress progress(err, c.output.quiet);
        Hooks hooks = progress_hooks(progress);
        // Opened once the input is read: an OUT_DIR that may not be replaced is refused before the stages.
        std::unique_ptr<OutputFolder> folder;
        hooks.input_read = [&](const Input&) {
            folder = std::make_unique<OutputFolder>(c.output.out_dir, c.output.overwrite, NETPLAN_VERSION);
        };
        const MeasuredDesign m = design(c.design, hooks);
        const Summary s = write_outputs(m, *folder, c.output, hooks);
        if (!c.output.quiet) {
            print_summary(out, s);
            std::string names;
            for (const std::string& f : folder->files()) names += (names.empty() ? "" : ", ") + f;
            std::fprintf(out, "outputs    %s/ (%s)\n", c.output.out_dir.c_str(), names.c_str());
        }
        if (interrupt_requested()) end_interrupted();
        return 0;
    } catch (const Interrupted&) {
        end_interrupted();  // the output folder, unwound, is gone already
    } catch (const std::bad_alloc&) {
        std::fprintf(err, "netplan: error: %s\n", kOutOfMemory);
    } catch (const std::exception& e) {
        std::fprintf(err, "netplan: error: %s\n", e.what());
    }
    return 1;
}

}  // namespace netplan
