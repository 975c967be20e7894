#include "core/road_loops_step.h"

namespace netplan {

AvailableAfterTree loops_off_the_tree(const LoadedInput& l, const CandidateOptions& c,
                                      std::shared_ptr<RoadLoops>& made) {
    return [&l, c, &made](const Links& tree) {
        const Input& in = l.input;
        made = std::make_shared<RoadLoops>(road_loops(*l.roads, in.points, in.built, in.candidates, tree, c));
        return made->links;
    };
}

void keep_loop_lines(Input& in, const RoadLoops& made, const Links& loops) {
    const std::vector<int> rows = candidate_rows(made.links, loops);
    for (size_t i = 0; i < rows.size(); ++i) {
        const int r = rows[i];
        const auto it = made.lines.find(LinkKey(made.links.a[r], made.links.b[r], made.links.cost[r]));
        if (it == made.lines.end()) continue;
        LinkLine line = it->second;
        line.link = in.candidates.size() + r;
        in.candidate_lines.try_emplace(it->first, std::move(line));
    }
}

}  // namespace netplan
