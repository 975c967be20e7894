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

AvailableAfterTree loops_off_the_tree(const LoadedInput& l, const TreeStep& step, const CandidateOptions& c,
                                      std::shared_ptr<RoadLoops>& made) {
    return [&l, &step, c, &made](const Links& added) {
        const RoadCandidates& rc = *l.roads;
        std::vector<bool> in_tree(rc.graph.pieces(), false);
        for (uint32_t e : step.paths.path) in_tree[e] = true;
        for (int r : candidate_rows(l.input.candidates, added))
            for (size_t q = rc.path_start[r]; q < rc.path_start[r + 1]; ++q) in_tree[rc.path[q]] = true;
        made = std::make_shared<RoadLoops>(
            road_loops(rc.graph, step.ends, step.input.points, step.input.built, in_tree, c));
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
