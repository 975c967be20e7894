"""NetworkX graphs to and from the binding's tables."""

import re

import networkx as nx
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
    routes = netstage.dijkstra([1, 2, 3], [1, 2], [2, 3], [1.0, 1.0], [1], [3])
    d = netstage.to_networkx(routes, graph=nx.DiGraph())
    assert sorted(d.edges) == [(2, 1), (3, 2)]  # point -> predecessor


def test_parallel_edges_of_a_multigraph_are_links():
    g = nx.MultiGraph()
    g.add_edge(1, 2, weight=3.0)
    g.add_edge(1, 2, weight=1.0)
    assert netstage.from_networkx(g).links["cost"].tolist() == [3.0, 1.0]


@pytest.mark.parametrize("edit, error, message", [
    (lambda g: g.add_edge(1, 3), ValueError, "edge (1, 3) has no attribute 'weight'"),
    (lambda g: g.add_node("a"), TypeError, "graph nodes: expected integers"),
    (lambda g: g.add_node(2**31), ValueError, "graph nodes[2] = 2147483648 does not fit"),
    (lambda g: g.add_node(3, sup=1.5), ValueError, "node attribute 'sup'[2] = 1.5"),
])
def test_unusable_graphs_are_rejected(edit, error, message):
    g = nx.Graph()
    g.add_edge(1, 2, weight=1.0)
    edit(g)
    with pytest.raises(error, match=re.escape(message)):
        netstage.from_networkx(g)
