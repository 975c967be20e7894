"""NetworkX graphs to and from the binding's tables. NetworkX is imported only when used."""

from __future__ import annotations

from typing import Any, NamedTuple

import numpy as np

from ._convert import float64_array, int32_array
from ._types import Links, Routes

__all__ = ["Network", "to_networkx", "from_networkx"]


class Network(NamedTuple):
    """A network read from a graph, in the form ``design`` takes: ``design(*network, demands)``."""

    points: dict[str, np.ndarray]  #: columns id, sup, taille
    links: dict[str, np.ndarray]  #: columns id1, id2, cost, built


def to_networkx(rows: Links | Routes, *, weight: str = "weight", graph: Any = None,
                **attributes: Any) -> Any:
    """Add the rows as edges to ``graph`` (a new ``networkx.Graph`` by default) and return it.

    Each row gives the edge (first column, second column), that is (id1, id2) for links and
    (point, predecessor) for routes, with its cost under the attribute ``weight``; every other
    keyword is set as an attribute of every edge (``stage="tree"``). An edge already in a simple
    graph has its attributes updated; a multigraph gets a parallel edge."""
    if graph is None:
        import networkx as nx

        graph = nx.Graph()
    first, second, cost = rows
    for u, v, w in zip(first.tolist(), second.tolist(), cost.tolist()):
        graph.add_edge(u, v, **{weight: w}, **attributes)
    return graph


def from_networkx(graph: Any, *, weight: str = "weight", sup: str = "sup",
                  taille: str = "taille", built: str = "built") -> Network:
    """The points and links of a NetworkX graph, named by integer node identifiers.

    Points are the nodes in the graph's order, their sup and taille read from the node attributes
    ``sup`` and ``taille`` (0 when absent). Links are the edges in the graph's order (every
    parallel edge of a multigraph), their cost read from the edge attribute ``weight`` (which
    every edge must have) and their built flag from ``built`` (True or 1 for a built link, False
    or 0, the default, for a candidate)."""
    nodes = list(graph.nodes(data=True))
    points = {
        "id": int32_array([n for n, _ in nodes], "graph nodes"),
        "sup": int32_array([d.get(sup, 0) for _, d in nodes], f"node attribute {sup!r}"),
        "taille": int32_array([d.get(taille, 0) for _, d in nodes], f"node attribute {taille!r}"),
    }
    edges = list(graph.edges(data=True))
    missing = [(u, v) for u, v, d in edges if weight not in d]
    if missing:
        raise ValueError(f"edge {missing[0]} has no attribute {weight!r}")
    links = {
        "id1": int32_array([u for u, _, _ in edges], "graph edges"),
        "id2": int32_array([v for _, v, _ in edges], "graph edges"),
        "cost": float64_array([d[weight] for _, _, d in edges], f"edge attribute {weight!r}"),
        "built": int32_array([d.get(built, False) for _, _, d in edges],
                             f"edge attribute {built!r}"),
    }
    return Network(points, links)
