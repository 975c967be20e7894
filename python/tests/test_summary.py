"""The summary: summary.json's fields, as the core measures them on the designed network, read
in Python."""

import json
import math
import warnings

import networkx as nx
import numpy as np
import pytest

import netstage

# Points 1..5; built 1-2-3; candidates (1,3) inside the built part, (4,5), (3,4), (5,1), (2,4).
POINTS = [(1, 1, 1), (2, 0, 20000), (3, 0, 1), (4, 0, 1), (5, 1, 7)]
LINKS = [(1, 2, 1.0, 1), (1, 3, 0.5, 0), (4, 5, 1.0, 0), (2, 3, 1.0, 1), (3, 4, 2.0, 0),
         (5, 1, 3.0, 0), (2, 4, 2.5, 0)]
DEMANDS = [(1, 5), (4, 2), (3, 3)]


def without_times(summary):
    d = summary.to_dict()
    for stage in d["stages"].values():
        assert stage.pop("ms") >= 0
    d["stages"].pop("netplan", None)
    return d


def test_the_summary_has_summary_json_fields_in_its_order():
    d = netstage.design(POINTS, LINKS, DEMANDS, score="points", per_cost=False, stop_hubs=100)
    s = without_times(d.summary)
    assert json.loads(json.dumps(s)) == s  # plain JSON values, nothing lost
    assert list(s) == ["netplan", "input", "options", "looping_table", "stages", "parts", "costs",
                       "network", "on_loop", "subnetworks", "demands", "coverage_curve", "looping",
                       "failures"]
    assert s["input"] == dict(source="", files={}, points=5, hubs=2, large_points=1, built_links=2, candidate_links=5,
                              demands=3, links_left_out=0, demands_left_out=0)
    assert s["options"] == dict(score="points", per_cost=False, hubs_on_one_loop=False,
                                stop_points=None, stop_hubs=100, stop_large=None, stop_taille=None,
                                large_size=10000, crs="EPSG:4326")
    assert s["looping_table"] == {e.name: v for e, v in zip(
        netstage.LoopingEntry, [0, 1, 0, 0, 100, 0, 10000, 1, 0, 0, 0, 0, 0])}
    # The built part {1,2,3} and points 4 and 5; the tree (4,5), (3,4); the loop (5,1) closes
    # the ring 1-2-3-4-5.
    assert s["stages"] == {"prekruskal": {"components": 3},
                           "kruskal": {"links": 2, "cost": 3.0},
                           "bouclage": {"links": 1, "cost": 3.0},
                           "dijkstra": {"rows": 3, "links": 3, "cost": 6.0}}
    assert s["parts"] == {"count": 1, "largest": [5]}
    assert s["costs"] == dict(existing=2.0, tree=3.0, loops=3.0, to_build=6.0, network=8.0)
    assert s["network"] == dict(links=5, built=2, tree=2, loops=1)
    assert s["on_loop"] == {
        "points": dict(on_loop=5, total=5, share=1.0), "hubs": dict(on_loop=2, total=2, share=1.0),
        "large": dict(on_loop=1, total=1, share=1.0),
        "taille": dict(on_loop=20010, total=20010, share=1.0)}
    assert s["subnetworks"] == []
    assert s["demands"] == dict(total=3, routed=2, not_routed=1, same_point=1, no_path=0)


DEFAULTS = dict(score="taille", per_cost=True, hubs_on_one_loop=False, stop_points=None,
                stop_hubs=None, stop_large=None, stop_taille=None, large_size=10000)


@pytest.mark.parametrize("options", [
    {}, dict(stop_points=0), dict(stop_points=100), dict(stop_hubs=0, stop_taille=0),
    dict(score="points", per_cost=False, hubs_on_one_loop=True, stop_large=50, large_size=0),
])
def test_the_options_tell_each_run_apart(options):
    # A target of 0 is on (reached at once: no loop is added); one left out is None (null).
    s = netstage.design(POINTS, LINKS, DEMANDS, **options).summary
    assert s.to_dict()["options"] == DEFAULTS | options | {"crs": "EPSG:4326"}
    if any(options.get(k) == 0 for k in ("stop_points", "stop_hubs", "stop_taille")):
        assert s.network.loops == 0


def test_parts_loops_and_demands_of_a_network_in_pieces():
    # A ring 1-2-3 with a spur 3-4 (built), a pair joined by two parallel built links (5, 6),
    # a point 7 with a self-link only, and points 8 and 9 alone.
    points = [(i, int(i in (4, 5, 8)), 10 * i) for i in range(1, 10)]
    links = [(1, 2, 1.0, 1), (2, 3, 1.0, 1), (3, 1, 1.0, 1), (3, 4, 1.0, 1), (5, 6, 2.0, 1),
             (6, 5, 2.0, 1), (7, 7, 0.0, 1)]
    demands = [(1, 4), (4, 5), (8, 9), (9, 9)]
    s = netstage.design(points, links, demands).summary
    assert s.parts.count == 5 and s.parts.largest == (4, 2, 1, 1, 1)
    assert s.on_loop.points.to_dict() == dict(on_loop=5, total=9, share=5 / 9)
    assert s.on_loop.hubs.to_dict() == dict(on_loop=1, total=3, share=1 / 3)
    assert s.on_loop.taille.on_loop == 10 + 20 + 30 + 50 + 60
    assert s.on_loop.large.to_dict() == dict(on_loop=0, total=0, share=0.0)
    assert s.demands.to_dict() == dict(total=4, routed=1, not_routed=3, same_point=1, no_path=2)


def test_costs_are_exact_sums():
    # Nine tree links of 0.1: added one by one in doubles they give 0.8999999999999999.
    n = 11
    d = netstage.design([(i, 0, 1) for i in range(n)],
                        [(i, i + 1, 0.1, 0) for i in range(n - 1)] + [(0, 1, 0.2, 1)], [])
    assert sum([0.1] * 9) != 0.9
    assert d.summary.costs.tree == d.summary.tree_cost == d.summary.stages.kruskal.cost == 0.9
    assert d.summary.costs.to_build == 0.9 and d.summary.costs.network == 1.1
    # Summed in the decimals the costs print as, as netplan sums them: 0.1 + 0.2 is 0.3, where
    # an exact sum of the binary values (math.fsum) gives 0.30000000000000004; and nine links of
    # 1e300 with one of 1e-300 (a span wider than any fixed integer) give 9e300.
    d = netstage.design([(i, 0, 1) for i in range(3)], [(0, 1, 0.1, 0), (1, 2, 0.2, 0)], [])
    assert math.fsum([0.1, 0.2]) != 0.3 and d.summary.costs.tree == 0.3
    d = netstage.design([(i, 0, 1) for i in range(11)],
                        [(i, i + 1, 1e300, 0) for i in range(9)] + [(9, 10, 1e-300, 1)], [])
    assert d.summary.costs.tree == 9e300 and d.summary.costs.network == 9e300


def test_each_large_subnetwork_gets_its_own_share():
    # Two rings of candidates, 130 points (listed first) and 120 points, and 40 points on a
    # third ring: the sub-networks are numbered by their first link in the looping's order.
    rings = [(1000, 130), (1, 120), (5000, 40)]
    points, links = [], []
    for first, size in rings:
        ids = list(range(first, first + size))
        points += [(i, 0, 1) for i in ids]
        links += [(a, b, 1.0 + (a % 7), 0) for a, b in zip(ids, ids[1:] + ids[:1])]
    s = netstage.design(points, links, [], score="points", stop_points=50).summary
    assert [(x.number, x.points) for x in s.subnetworks] == [(1, 130), (2, 120)]
    for x in s.subnetworks:
        assert x.share == x.on_loop / x.points and x.on_loop == x.points  # one ring closes all


@pytest.mark.parametrize("seed", range(6))
def test_points_on_a_loop_are_those_networkx_finds_off_bridges(seed):
    rng = np.random.default_rng(seed)
    n = int(rng.integers(2, 60))
    m = int(rng.integers(0, 2 * n))
    u, v = rng.integers(0, n, m), rng.integers(0, n, m)
    g = nx.MultiGraph()
    g.add_nodes_from(range(n))
    g.add_edges_from((a, b) for a, b in zip(u.tolist(), v.tolist()) if a != b)
    bridges = {frozenset(e) for e in nx.bridges(g)}
    want = [any(frozenset((x, y)) not in bridges for y in g.neighbors(x)) for x in range(n)]
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", netstage.SelfLinkWarning)
        d = netstage.design([(i, 0, 1) for i in range(n)],
                            [(a, b, 1.0, 1) for a, b in zip(u.tolist(), v.tolist())], [])
    points = d.frames["points"]
    assert points["id"].tolist() == list(range(n))
    assert points["on_loop"].astype(bool).tolist() == want


def test_a_long_chain_with_a_loop_at_its_end_is_measured_without_recursion():
    n = 200_000
    links = [(i, i + 1, 1.0, 1) for i in range(n - 1)] + [(n - 1, n - 3, 1.0, 1)]
    s = netstage.design([(i, 0, 1) for i in range(n)], links, []).summary
    assert s.on_loop.points.on_loop == 3


def test_a_summary_compares_without_its_times():
    a = netstage.design(POINTS, LINKS, DEMANDS).summary
    b = netstage.design(POINTS, LINKS, DEMANDS).summary
    assert a == b and not math.isnan(a.stages.dijkstra.ms)
