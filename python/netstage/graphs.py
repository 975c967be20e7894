"""NetworkX graphs to and from the binding's tables. NetworkX is imported only when used."""

from __future__ import annotations

import numbers
from collections.abc import Mapping
from typing import Any

import numpy as np

from ._convert import INT32_MAX, INT32_MIN, float64_array, int32_array
from ._types import Links, Routes

__all__ = ["Network", "to_networkx", "from_networkx"]


class Network(tuple):
    """A network read from a graph, in the form ``design`` takes: ``design(*network, demands)``
    (it unpacks as ``points, links``).

    ``ids`` maps each node of the graph to its point identifier, ``nodes`` each identifier back
    to its node: demands between nodes become ``(net.ids[a], net.ids[b])``, and
    ``to_networkx(rows, nodes=net.nodes)`` names the rows of a design by the graph's nodes."""

    points: dict[str, np.ndarray]  #: columns id, sup, taille
    links: dict[str, np.ndarray]  #: columns id1, id2, cost, built
    ids: dict[Any, int]
    nodes: dict[int, Any]

    def __new__(cls, points: dict[str, np.ndarray], links: dict[str, np.ndarray],
                ids: dict[Any, int]) -> "Network":
        net = super().__new__(cls, (points, links))
        net.points, net.links, net.ids = points, links, ids
        net.nodes = {i: node for node, i in ids.items()}
        return net


def to_networkx(rows: Links | Routes, *, weight: str = "weight", graph: Any = None,
                nodes: Mapping[int, Any] | None = None, **attributes: Any) -> Any:
    """Add the rows as edges to ``graph`` and return it.

    Links become the undirected edges (id1, id2), in a new ``networkx.Graph`` by default. Routes
    become directed edges from predecessor to point, the way the demands' paths run from their
    origins, in a new ``networkx.DiGraph`` by default. Each edge carries the row's cost under
    the attribute ``weight``, and every other keyword as an attribute (``stage="tree"``).
    ``nodes`` names the ends by the graph's own nodes (``Network.nodes``). An edge already in a
    simple graph has its attributes updated; a multigraph gets a parallel edge, so parallel
    links stay parallel links only in a ``MultiGraph``."""
    import networkx as nx

    if isinstance(rows, Routes):
        if graph is None:
            graph = nx.DiGraph()
        ends = zip(rows.predecessor.tolist(), rows.point.tolist())
    else:
        if graph is None:
            graph = nx.Graph()
        ends = zip(rows[0].tolist(), rows[1].tolist())
    name = (lambda i: i) if nodes is None else nodes.__getitem__
    for (u, v), w in zip(ends, rows.cost.tolist()):
        graph.add_edge(name(u), name(v), **{weight: w}, **attributes)
    return graph


def _is_bool(node: Any) -> bool:
    return isinstance(node, (bool, np.bool_))


def _point_ids(nodes: list[Any]) -> dict[Any, int]:
    """Each node's identifier: the node itself when every node is an integer that fits 32 bits,
    otherwise 1, 2, ... in the graph's order."""
    for node in nodes:
        if _is_bool(node):
            raise TypeError(f"graph node {node!r}: True and False are no point identifiers; "
                            f"relabel the graph (networkx.relabel_nodes)")
    if all(isinstance(n, numbers.Integral) and INT32_MIN <= int(n) <= INT32_MAX for n in nodes):
        return {n: int(n) for n in nodes}
    return {n: i for i, n in enumerate(nodes, start=1)}


def from_networkx(graph: Any, *, weight: str = "weight", sup: str = "sup",
                  taille: str = "taille", built: str = "built") -> Network:
    """The points and links of an undirected NetworkX graph (Graph or MultiGraph).

    Points are the nodes in the graph's order, their sup and taille read from the node attributes
    ``sup`` and ``taille`` (0 when absent). When every node is an integer that fits 32 bits it is
    its own identifier; otherwise (names, tuples, larger integers) the nodes are numbered 1, 2,
    ... in the graph's order, and ``Network.ids`` and ``Network.nodes`` give the mapping. True
    and False are refused as nodes. Links are the edges in the graph's order (every parallel
    edge of a multigraph is a link of its own), their cost read from the edge attribute
    ``weight`` (which every edge must have) and their built flag from ``built`` (True or 1 for
    a built link, False or 0, the default, for a candidate). A directed graph raises TypeError:
    links are undirected."""
    if graph.is_directed():
        raise TypeError(f"from_networkx takes an undirected graph, got a {type(graph).__name__}: "
                        f"pass graph.to_undirected() (a MultiGraph keeps parallel links apart)")
    nodes = list(graph.nodes(data=True))
    ids = _point_ids([n for n, _ in nodes])
    points = {
        "id": np.array([ids[n] for n, _ in nodes], dtype=np.int32),
        "sup": int32_array([d.get(sup, 0) for _, d in nodes], f"node attribute {sup!r}"),
        "taille": int32_array([d.get(taille, 0) for _, d in nodes], f"node attribute {taille!r}"),
    }
    edges = list(graph.edges(data=True))
    missing = [(u, v) for u, v, d in edges if weight not in d]
    if missing:
        raise ValueError(f"edge {missing[0]} has no attribute {weight!r}")
    links = {
        "id1": np.array([ids[u] for u, _, _ in edges], dtype=np.int32),
        "id2": np.array([ids[v] for _, v, _ in edges], dtype=np.int32),
        "cost": float64_array([d[weight] for _, _, d in edges], f"edge attribute {weight!r}"),
        "built": int32_array([d.get(built, False) for _, _, d in edges],
                             f"edge attribute {built!r}"),
    }
    return Network(points, links, ids)
