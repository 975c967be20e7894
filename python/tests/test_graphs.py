"""NetworkX graphs to and from the binding's tables."""

import re

import networkx as nx
import numpy as np
import pytest

import netstage


def network_graph(graph_type=nx.Graph):
    g = graph_type()
    for i, sup in ((1, 1), (2, 0), (3, 0), (4, 0), (5, 1)):
        g.add_node(i, kind=sup, size=10 * i)
    for u, v, w in ((1, 2, 4.0), (2, 3, 3.0), (3, 4, 2.5), (4, 5, 4.5), (5, 1, 6.0), (2, 4, 5.0)):
        g.add_edge(u, v, km=w)
    g.edges[1, 2]["existing"] = True
    return g


def test_a_graph_designs_like_its_rows():
    net = netstage.from_networkx(network_graph(), weight="km", sup="kind", taille="size",
                                 built="existing")
    assert net.points["id"].tolist() == [1, 2, 3, 4, 5]
    assert net.points["sup"].tolist() == [1, 0, 0, 0, 1]
    assert net.links["built"].tolist() == [1, 0, 0, 0, 0, 0]
    rows = [(1, 2, 4.0, 1), (1, 5, 6.0, 0), (2, 3, 3.0, 0), (2, 4, 5.0, 0), (3, 4, 2.5, 0),
            (4, 5, 4.5, 0)]  # the graph's edge order: by node, then neighbour
    points = [(i, s, 10 * i) for i, s in zip(range(1, 6), (1, 0, 0, 0, 1))]
    got = netstage.design(*net, [(1, 3)], score="points")
    want = netstage.design(points, rows, [(1, 3)], score="points")
    for stage in ("tree", "loops", "routes"):
        assert getattr(got, stage).as_rows() == getattr(want, stage).as_rows()
    assert got.loops.as_rows()  # the example loops something


def test_rows_become_edges_with_the_callers_attributes():
    tree = netstage.kruskal([1, 2, 3], [1, 2, 1], [2, 3, 3], [5.0, 1.0, 2.0])
    g = netstage.to_networkx(tree, weight="km", stage="tree")
    assert {frozenset((u, v)): d for u, v, d in g.edges(data=True)} == {
        frozenset((2, 3)): {"km": 1.0, "stage": "tree"},
        frozenset((1, 3)): {"km": 2.0, "stage": "tree"}}
    netstage.to_networkx(tree, weight="km", graph=g, stage="loop")
    assert g.number_of_edges() == 2 and g.edges[2, 3]["stage"] == "loop"
    multi = netstage.to_networkx(tree, graph=nx.MultiGraph())
    netstage.to_networkx(tree, graph=multi)
    assert multi.number_of_edges() == 4


def test_routes_become_edges_from_predecessor_to_point():
    routes = netstage.dijkstra([1, 2, 3], [1, 2], [2, 3], [1.0, 1.0], [1], [3])
    assert routes.as_rows() == [(2, 1, 1.0), (3, 2, 1.0)]  # (point, predecessor)
    d = netstage.to_networkx(routes)
    assert isinstance(d, nx.DiGraph) and sorted(d.edges) == [(1, 2), (2, 3)]
    assert nx.shortest_path(d, 1, 3) == [1, 2, 3]  # the path runs from the origin
    assert sorted(netstage.to_networkx(routes, graph=nx.MultiDiGraph()).edges) == \
        [(1, 2, 0), (2, 3, 0)]


def test_parallel_edges_of_a_multigraph_stay_parallel_links():
    g = nx.MultiGraph()
    g.add_edge(1, 2, weight=3.0)
    g.add_edge(1, 2, weight=1.0, built=True)
    g.add_edge(2, 3, weight=2.0)
    net = netstage.from_networkx(g)
    assert net.links["cost"].tolist() == [3.0, 1.0, 2.0]
    assert net.links["built"].tolist() == [0, 1, 0]
    rows = netstage.Links(*(net.links[c] for c in ("id1", "id2", "cost")))
    back = netstage.to_networkx(rows, graph=nx.MultiGraph())
    assert sorted((u, v, d["weight"]) for u, v, d in back.edges(data=True)) == \
        [(1, 2, 1.0), (1, 2, 3.0), (2, 3, 2.0)]


@pytest.mark.parametrize("nodes, ids", [
    ([5, 3, 9], [5, 3, 9]),
    (["b", "a", "c"], [1, 2, 3]),
    ([("x", 1), ("x", 2), "y"], [1, 2, 3]),
    ([7, "a", 3], [1, 2, 3]),
    ([2**31, 0, 1], [1, 2, 3]),
    ([np.int64(4), np.int16(-2), 0], [4, -2, 0]),
], ids=["integers kept", "names", "tuples", "mixed", "beyond 32 bits", "numpy integers"])
def test_nodes_that_are_no_identifiers_are_numbered(nodes, ids):
    g = nx.Graph()
    g.add_nodes_from(nodes)
    g.add_edge(nodes[0], nodes[1], weight=1.0)
    g.add_edge(nodes[1], nodes[2], weight=2.0)
    net = netstage.from_networkx(g)
    assert net.points["id"].tolist() == ids
    assert net.ids == dict(zip(nodes, ids)) and net.nodes == dict(zip(ids, nodes))
    assert net.links["id1"].tolist() == ids[:2] and net.links["id2"].tolist() == ids[1:]
    # A design over the numbers reads back in the graph's own names.
    d = netstage.design(*net, [(net.ids[nodes[0]], net.ids[nodes[2]])])
    routed = netstage.to_networkx(d.routes, nodes=net.nodes)
    assert nx.shortest_path(routed, nodes[0], nodes[2]) == nodes


@pytest.mark.parametrize("edit, error, message", [
    (lambda g: g.add_edge(2, 4), ValueError, "edge (2, 4) has no attribute 'weight'"),
    (lambda g: g.add_node(4, sup=1.5), ValueError, "node attribute 'sup'[2] = 1.5"),
    (lambda g: g.add_node(True), TypeError, "graph node True: True and False are no point"),
    (lambda g: g.add_node(np.bool_(False)), TypeError, "graph node False: True and False"),
])
def test_unusable_graphs_are_rejected(edit, error, message):
    g = nx.Graph()
    g.add_edge(2, 3, weight=1.0)
    edit(g)
    with pytest.raises(error, match=re.escape(message)):
        netstage.from_networkx(g)


@pytest.mark.parametrize("graph_type", [nx.DiGraph, nx.MultiDiGraph])
def test_a_directed_graph_is_refused_with_the_way_out(graph_type):
    g = graph_type()
    g.add_edge(1, 2, weight=1.0)
    with pytest.raises(TypeError, match=re.escape("pass graph.to_undirected()")):
        netstage.from_networkx(g)
    assert netstage.from_networkx(g.to_undirected()).links["id1"].tolist() == [1]
