"""The summary of a design: the fields of netplan's summary.json that a design in Python has.

``summarize`` is the one place that measures them; ``Summary.to_dict()`` gives them in
summary.json's shape and order. Costs are summed as netplan sums them: each cost as the decimal
it prints as (its shortest round-trip form, what a file says), those decimals added exactly and
the total rounded once, so 656.01 + 0.1 + 0.2 is 656.31 in any order; shares are numbers in
[0, 1] (0 when the total is 0); times (``ms``) are left out of comparisons between summaries.
"""

from __future__ import annotations

from dataclasses import dataclass, field, fields
from typing import Any, Optional

import numpy as np

from ._cost_sum import exact_sum as _exact, nearest as _nearest
from ._measures import first_seen_order, on_a_loop, part_sizes, positions
from ._rules import NetworkInput
from ._types import Links, Routes
from .options import LoopingEntry, options_of

__all__ = ["Summary", "summarize", "SUBNETWORK_MIN_POINTS"]

#: Looped sub-networks (those with a built or tree link) of more points than this have their own
#: line in ``Summary.subnetworks``.
SUBNETWORK_MIN_POINTS = 100


class _Record:
    def to_dict(self) -> dict[str, Any]:
        """The fields in summary.json's shape: nested dicts and lists of plain numbers."""
        return {f.name: _plain(getattr(self, f.name)) for f in fields(self)}  # type: ignore


def _plain(value: Any) -> Any:
    if isinstance(value, _Record):
        return value.to_dict()
    if isinstance(value, (tuple, list)):
        return [_plain(v) for v in value]
    if isinstance(value, dict):
        return {k: _plain(v) for k, v in value.items()}
    return value


@dataclass(frozen=True)
class InputCounts(_Record):
    points: int
    hubs: int  #: points whose sup is 1
    large_points: int  #: points whose taille is at least the large size
    built_links: int
    candidate_links: int
    demands: int  #: demands kept (both ends are points)
    links_left_out: int  #: links with an end that is no point, or from a point to itself
    demands_left_out: int  #: demands with an end that is no point


@dataclass(frozen=True)
class Options(_Record):
    score: str  #: "points" or "taille"
    per_cost: bool
    hubs_on_one_loop: bool
    stop_points: Optional[int]  #: threshold in percent (0: reached at once); None when off
    stop_hubs: Optional[int]
    stop_large: Optional[int]
    stop_taille: Optional[int]
    large_size: int


@dataclass(frozen=True)
class Components(_Record):
    components: int  #: parts of the built links over the points
    ms: float = field(compare=False)


@dataclass(frozen=True)
class StageLinks(_Record):
    links: int
    cost: float
    ms: float = field(compare=False)


@dataclass(frozen=True)
class Routing(_Record):
    rows: int  #: (point, predecessor) rows
    links: int  #: distinct links they use
    cost: float  #: sum of the costs of those links
    ms: float = field(compare=False)


@dataclass(frozen=True)
class Stages(_Record):
    prekruskal: Components
    kruskal: StageLinks
    bouclage: StageLinks
    dijkstra: Routing


@dataclass(frozen=True)
class Parts(_Record):
    count: int  #: connected parts of built, tree and loop links over the points
    largest: tuple[int, ...]  #: sizes of the largest five, descending


@dataclass(frozen=True)
class Costs(_Record):
    existing: float  #: built links
    tree: float
    loops: float
    to_build: float  #: tree and loop links
    network: float  #: all of them


@dataclass(frozen=True)
class NetworkCounts(_Record):
    links: int
    built: int
    tree: int
    loops: int


@dataclass(frozen=True)
class Share(_Record):
    on_loop: int
    total: int
    share: float


@dataclass(frozen=True)
class OnLoop(_Record):
    """What lies on a cycle of the designed network (built, tree and loop links)."""

    points: Share
    hubs: Share
    large: Share
    taille: Share  #: sums of taille


@dataclass(frozen=True)
class Subnetwork(_Record):
    number: int  #: the looping's numbering of its sub-networks
    points: int
    on_loop: int
    share: float


@dataclass(frozen=True)
class DemandCounts(_Record):
    total: int
    routed: int  #: ends differ and are joined by the network
    not_routed: int
    same_point: int
    no_path: int


@dataclass(frozen=True)
class Summary(_Record):
    """Counts, costs, shares and times of a design, as netplan's summary.json gives them.

    Stop targets hold per sub-network, so the share of the whole network may stay below them;
    ``subnetworks`` gives the share of each sub-network of more than 100 points."""

    input: InputCounts
    options: Options
    looping_table: dict[str, int]  #: the 13 entries by the names of netstage2.h
    stages: Stages
    parts: Parts
    costs: Costs
    network: NetworkCounts
    on_loop: OnLoop
    subnetworks: tuple[Subnetwork, ...]
    demands: DemandCounts

    # The names of the first summaries, kept for the callers that read them.
    @property
    def points(self) -> int:
        return self.input.points

    @property
    def built_links(self) -> int:
        return self.input.built_links

    @property
    def candidate_links(self) -> int:
        return self.input.candidate_links

    @property
    def tree_links(self) -> int:
        return self.network.tree

    @property
    def tree_cost(self) -> float:
        return self.costs.tree

    @property
    def loop_links(self) -> int:
        return self.network.loops

    @property
    def loop_cost(self) -> float:
        return self.costs.loops

    @property
    def route_rows(self) -> int:
        return self.stages.dijkstra.rows


def _share(on: int, total: int) -> Share:
    return Share(on_loop=int(on), total=int(total), share=on / total if total else 0.0)


def summarize(net: NetworkInput, table: np.ndarray, existing: Links, tree: Links,
              available: Links, loops: Links, routes: Routes, labels: dict[str, np.ndarray],
              ms: dict[str, float]) -> Summary:
    """The summary of one design: ``available`` are the candidates the tree left to the looping;
    ``labels`` label the points by the parts of the built links (``"built"``), of all links
    (``"all"``) and of the designed network, built, tree and loop links (``"network"``); ``ms``
    holds the time of each stage."""
    ids, n = net.ids, int(net.ids.size)
    large_size = int(table[LoopingEntry.NETSTAGE2_LARGE_SIZE])
    hub, large = net.sup == 1, net.taille >= large_size
    e1 = np.concatenate([existing.id1, tree.id1, loops.id1])
    e2 = np.concatenate([existing.id2, tree.id2, loops.id2])
    on = on_a_loop(n, positions(ids, e1), positions(ids, e2))
    taille = net.taille.astype(np.int64)

    # Sub-networks: parts of the graph of all links, numbered as the looping numbers them (by
    # the first link that reaches them, available links before current ones).
    sub = labels["all"]
    on_link = np.zeros(n, dtype=bool)
    on_link[positions(ids, net.id1)] = True
    on_link[positions(ids, net.id2)] = True
    kinds, which, counts = np.unique(sub[on_link], return_inverse=True, return_counts=True)
    secured = np.bincount(which, weights=on[on_link], minlength=kinds.size).astype(np.int64)
    looped = set(sub[positions(ids, np.concatenate([existing.id1, tree.id1]))].tolist())
    first_ends = np.concatenate([available.id1, existing.id1, tree.id1])
    subnetworks = []
    for number, label in enumerate(first_seen_order(sub[positions(ids, first_ends)]).tolist(), 1):
        k = int(np.searchsorted(kinds, label))
        if counts[k] > SUBNETWORK_MIN_POINTS and label in looped:
            subnetworks.append(Subnetwork(number, int(counts[k]), int(secured[k]),
                                          int(secured[k]) / int(counts[k])))

    network_labels = labels["network"]
    sizes = part_sizes(network_labels)
    o, d = positions(ids, net.origins), positions(ids, net.destinations)
    same = o == d
    joined = network_labels[o] == network_labels[d]
    routed = int((~same & joined).sum())
    pairs = {}
    for p, q, c in zip(routes.point.tolist(), routes.predecessor.tolist(), routes.cost.tolist()):
        pairs.setdefault((min(p, q), max(p, q)), c)
    built_sum, tree_sum, loops_sum = _exact(existing.cost), _exact(tree.cost), _exact(loops.cost)
    return Summary(
        input=InputCounts(points=n, hubs=int(hub.sum()), large_points=int(large.sum()),
                          built_links=len(existing.id1),
                          candidate_links=int(net.id1.size) - len(existing.id1),
                          demands=int(o.size), links_left_out=net.links_left_out,
                          demands_left_out=net.demands_left_out),
        options=Options(**options_of(table)),
        looping_table={e.name: int(table[e]) for e in LoopingEntry},
        stages=Stages(
            prekruskal=Components(int(np.unique(labels["built"]).size), ms["prekruskal"]),
            kruskal=StageLinks(len(tree.id1), _nearest(tree_sum), ms["kruskal"]),
            bouclage=StageLinks(len(loops.id1), _nearest(loops_sum), ms["bouclage"]),
            dijkstra=Routing(len(routes.point), len(pairs), _nearest(_exact(pairs.values())),
                             ms["dijkstra"])),
        parts=Parts(count=int(sizes.size), largest=tuple(sizes[:5].tolist())),
        costs=Costs(existing=_nearest(built_sum), tree=_nearest(tree_sum),
                    loops=_nearest(loops_sum), to_build=_nearest(tree_sum, loops_sum),
                    network=_nearest(built_sum, tree_sum, loops_sum)),
        network=NetworkCounts(links=int(e1.size), built=len(existing.id1), tree=len(tree.id1),
                              loops=len(loops.id1)),
        on_loop=OnLoop(points=_share(on.sum(), n), hubs=_share((on & hub).sum(), hub.sum()),
                       large=_share((on & large).sum(), large.sum()),
                       taille=_share(taille[on].sum(), taille.sum())),
        subnetworks=tuple(subnetworks),
        demands=DemandCounts(total=int(o.size), routed=routed, not_routed=int(o.size) - routed,
                             same_point=int(same.sum()), no_path=int((~same & ~joined).sum())),
    )
