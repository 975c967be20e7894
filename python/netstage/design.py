"""The design chain: spanning tree, looping and routing of one network."""

from __future__ import annotations

import time
from dataclasses import dataclass
from typing import Any

import numpy as np

from ._loader import load_library
from ._rules import check_looping, read_network
from ._tables import columns_of
from ._types import Links, Routes
from .looping import bouclage
from .options import resolve_table
from .routing import dijkstra
from .spanning import kruskal, pre_kruskal
from .summary import Summary, summarize

__all__ = ["design", "Design", "Summary"]


@dataclass(frozen=True)
class Design:
    """The result of ``design``."""

    labels: np.ndarray  #: component label of each point over the built links (int32)
    tree: Links  #: the tree links, ascending cost
    loops: Links  #: the links added by the looping, in the order added
    routes: Routes  #: the (point, predecessor, cost) rows of the demands' shortest paths
    summary: Summary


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

    Each table may be rows (a list of tuples, a 2-D array) with the columns in that order, every
    row with the fields of the first, or its columns by the names above (a dict of sequences, a
    structured array, a pandas DataFrame).

    The tables follow netplan's input rules: identifiers, sup, taille and built are integers (int
    or a numpy integer: a float is refused even when whole, as netplan refuses '2.0', except in a
    2-D float array of rows, whose one dtype every column shares; True and False only in built);
    identifiers fit 32 bits and each point has its own; sup and built are 0 or 1;
    taille is a whole number, 0 or more; costs are finite, 0 or more, and all of them together
    (summed exactly, as the summary sums them, links to no point included) stay below the largest
    double, so that every sum is finite; there is at least one point; ``large_size`` is 0 or more. A
    value that breaks a rule raises ValueError naming the table, the row (from 1; its index
    follows) and the column, and saying what is allowed.
    Links and demands with an end that is no point are left out, counted in the summary
    (``input.links_left_out``, ``input.demands_left_out``) and warned about with an
    ``UnknownPointWarning``; links from a point to itself too, with a ``SelfLinkWarning``.

    The looping keyword options are those of ``looping_table`` (``score``, ``per_cost``,
    ``hubs_on_one_loop``, ``stop_points``, ``stop_hubs``, ``stop_large``, ``stop_taille``,
    ``large_size``), or ``params``, the raw 13-integer table, taken as it is (as netplan's
    ``--params`` takes it).

    The stages:
    1. ``pre_kruskal`` labels the components of the built links over all points;
    2. ``kruskal`` joins them with the cheapest candidates: the tree;
    3. ``bouclage`` loops the current network (built links, then tree links) with the candidates
       the tree did not take, in input order: the loops;
    4. ``dijkstra`` routes the demands over built, tree and loop links: the routes.

    Stop targets hold per sub-network (a part of the graph of all links), so the share of the
    whole network may stay below them: the summary gives the share of each large sub-network.
    """
    params = looping.pop("params", None)
    table = resolve_table(params, looping, "design")
    if params is None:
        check_looping(table)
    net = read_network(columns_of(points, "points", ("id", "sup", "taille")),
                       columns_of(links, "links", ("id1", "id2", "cost", "built"),
                                  optional=("built",)),
                       columns_of(demands, "demands", ("origin", "destination")))
    ids, ms = net.ids, {}
    for library in ("netstage1", "netstage2", "netstage3"):
        load_library(library)  # loaded before the clock runs: stage times are the calls' own

    def timed(stage: str, call: Any, *args: Any, **kwargs: Any) -> Any:
        start = time.perf_counter()
        result = call(*args, **kwargs)
        ms[stage] = (time.perf_counter() - start) * 1e3
        return result

    existing = _take((net.id1, net.id2, net.cost), net.built)
    candidates = _take((net.id1, net.id2, net.cost), ~net.built)
    labels = timed("prekruskal", pre_kruskal, ids, existing.id1, existing.id2)
    tree = timed("kruskal", kruskal, ids, *candidates, labels=labels)
    available = _take(candidates, ~_taken_by_tree(candidates, tree))
    current = _concat(existing, tree)
    loops = timed("bouclage", bouclage, net.ids, net.sup, net.taille, *current, *available,
                  params=table)
    network = _concat(current, loops)
    routes = timed("dijkstra", dijkstra, ids, *network, net.origins, net.destinations)
    parts = {"built": labels, "all": pre_kruskal(ids, net.id1, net.id2),
             "network": pre_kruskal(ids, network.id1, network.id2)}
    summary = summarize(net, table, existing, tree, available, loops, routes, parts, ms)
    return Design(labels=labels, tree=tree, loops=loops, routes=routes, summary=summary)
