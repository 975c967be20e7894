"""The design chain: spanning tree, looping and routing of one network."""

from __future__ import annotations

from collections.abc import Mapping
from dataclasses import dataclass
from typing import Any

import numpy as np

from ._convert import float64_array, int32_array
from ._types import Links, Routes
from .looping import bouclage
from .options import resolve_table
from .routing import dijkstra
from .spanning import kruskal, pre_kruskal

__all__ = ["design", "Design", "Summary"]


@dataclass(frozen=True)
class Summary:
    """Counts and costs of a design."""

    points: int  #: number of points
    built_links: int  #: links already built
    candidate_links: int  #: links that may be built
    tree_links: int  #: candidates taken by the spanning tree
    tree_cost: float  #: sum of their costs
    loop_links: int  #: candidates added by the looping
    loop_cost: float  #: sum of their costs
    route_rows: int  #: (point, predecessor) rows used by the routed demands


@dataclass(frozen=True)
class Design:
    """The result of ``design``."""

    labels: np.ndarray  #: component label of each point over the built links (int32)
    tree: Links  #: the tree links, ascending cost
    loops: Links  #: the links added by the looping, in the order added
    routes: Routes  #: the (point, predecessor, cost) rows of the demands' shortest paths
    summary: Summary


def _columns(value: Any, name: str, columns: tuple[str, ...], optional: tuple[str, ...] = ()
             ) -> list[Any]:
    """The columns of a table given as rows (a 2-D array-like, a DataFrame without the column
    names), or by name (a mapping of columns, a structured array, a DataFrame). Columns in
    ``optional`` may be left out (at the end of the rows, or by name) and are then None."""
    required = [c for c in columns if c not in optional]
    if (isinstance(value, Mapping) or getattr(getattr(value, "dtype", None), "names", None)
            or (hasattr(value, "columns") and all(c in value.columns for c in required))):
        missing = [c for c in columns if c not in optional and c not in _keys(value)]
        if missing:
            raise ValueError(f"{name}: missing column(s) {', '.join(missing)}")
        return [value[c] if c in _keys(value) else None for c in columns]
    if isinstance(value, (str, bytes)) or value is None:
        raise TypeError(f"{name}: expected rows of {', '.join(columns)}, "
                        f"got {type(value).__name__}")
    try:
        arr = np.asarray(value)
    except (TypeError, ValueError) as exc:
        raise TypeError(f"{name}: expected rows of {', '.join(columns)} ({exc})") from None
    if arr.ndim == 1 and arr.size == 0:
        return [np.empty(0, dtype=np.int32) if c in required else None for c in columns]
    if arr.ndim != 2 or not len(required) <= arr.shape[1] <= len(columns):
        raise ValueError(f"{name}: expected rows of {', '.join(columns)}, got shape {arr.shape}")
    return [arr[:, k] if k < arr.shape[1] else None for k in range(len(columns))]


def _keys(value: Any) -> Any:
    names = getattr(getattr(value, "dtype", None), "names", None)
    return names if names else value.keys()


def _take(links: tuple[np.ndarray, np.ndarray, np.ndarray], mask: np.ndarray) -> Links:
    return Links(*(c[mask] for c in links))


def _concat(*parts: Links) -> Links:
    return Links(*(np.concatenate([p[k] for p in parts]) for k in range(3)))


def _taken_by_tree(candidates: Links, tree: Links) -> np.ndarray:
    """Which candidates the tree took. A tree row repeats a candidate (ends as given, cost); of
    identical candidates (equal costs, -0.0 and 0.0 alike) the first in input order is the one
    taken, since it is ranked first and any later repeat joins points already joined."""
    first: dict[tuple[int, int, float], int] = {}
    for i, key in enumerate(zip(*(c.tolist() for c in candidates))):
        first.setdefault(key, i)
    taken = np.zeros(len(candidates.id1), dtype=bool)
    for key in zip(*(c.tolist() for c in tree)):
        i = first.get(key)
        if i is None or taken[i]:
            raise RuntimeError(f"the tree link {key} is not a distinct candidate link")
        taken[i] = True
    return taken


def design(points: Any, links: Any, demands: Any, **looping: Any) -> Design:
    """Design a network: spanning tree, looping, then routing of the demands.

    points   rows of (id, sup, taille): ``sup`` 1 marks a hub, ``taille`` is the point's size.
    links    rows of (id1, id2, cost, built): ``built`` is 1 (True) for a link already built,
             0 (False) for a candidate; without the fourth column every link is a candidate.
    demands  rows of (origin, destination).

    Each table may be rows (a list of tuples, a 2-D array) with the columns in that order, or its
    columns by the names above (a dict of sequences, a structured array, a pandas DataFrame).

    The looping keyword options are those of ``looping_table`` (``score``, ``per_cost``,
    ``hubs_on_one_loop``, ``stop_points``, ``stop_hubs``, ``stop_large``, ``stop_taille``,
    ``large_size``), or ``params``, the raw 13-integer table.

    The stages:
    1. ``pre_kruskal`` labels the components of the built links over all points;
    2. ``kruskal`` joins them with the cheapest candidates: the tree;
    3. ``bouclage`` loops the current network (built links, then tree links) with the candidates
       the tree did not take, in input order: the loops;
    4. ``dijkstra`` routes the demands over built, tree and loop links: the routes.
    """
    table = resolve_table(looping.pop("params", None), looping, "design")
    pid, psup, ptaille = _columns(points, "points", ("id", "sup", "taille"))
    ids = int32_array(pid, "points id")
    sup = int32_array(psup, "points sup")
    taille = int32_array(ptaille, "points taille")
    lid1, lid2, lcost, lbuilt = _columns(links, "links", ("id1", "id2", "cost", "built"),
                                         optional=("built",))
    a = int32_array(lid1, "links id1")
    b = int32_array(lid2, "links id2")
    w = float64_array(lcost, "links cost")
    built = (np.zeros(a.size, dtype=np.int32) if lbuilt is None
             else int32_array(lbuilt, "links built"))
    if built.size != a.size:
        raise ValueError(f"links built has {built.size} entries for {a.size} links")
    if built.size and not np.isin(built, (0, 1)).all():
        raise ValueError("links built: expected 0 or 1 (False or True) for every link")
    origins, destinations = _columns(demands, "demands", ("origin", "destination"))
    is_built = built.astype(bool)

    existing = _take((a, b, w), is_built)
    candidates = _take((a, b, w), ~is_built)
    labels = pre_kruskal(ids, existing.id1, existing.id2)
    tree = kruskal(ids, *candidates, labels=labels)
    available = _take(candidates, ~_taken_by_tree(candidates, tree))
    current = _concat(existing, tree)
    loops = bouclage(ids, sup, taille, *current, *available, params=table)
    network = _concat(current, loops)
    routes = dijkstra(ids, *network, int32_array(origins, "demands origin"),
                      int32_array(destinations, "demands destination"))
    summary = Summary(points=int(ids.size), built_links=len(existing.id1),
                      candidate_links=len(candidates.id1), tree_links=len(tree.id1),
                      tree_cost=sum(tree.cost.tolist(), 0.0), loop_links=len(loops.id1),
                      loop_cost=sum(loops.cost.tolist(), 0.0), route_rows=len(routes.point))
    return Design(labels=labels, tree=tree, loops=loops, routes=routes, summary=summary)
