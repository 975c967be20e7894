"""Component labels and the cheapest spanning tree (library netstage1)."""

from __future__ import annotations

import numpy as np

from ._convert import FloatArrayLike, IntArrayLike, float64_array, int32_array, same_length
from ._loader import load_library
from ._ptr import dptr, iptr
from ._call import run_call
from ._rows import Room, kruskal_room
from ._types import Links

__all__ = ["pre_kruskal", "kruskal"]


def pre_kruskal(ids: IntArrayLike, id1: IntArrayLike, id2: IntArrayLike) -> np.ndarray:
    """Label every point with its connected component in the graph of the links ``id1[i]`` -
    ``id2[i]``.

    Returns an int32 array, one label per point in the order of ``ids``: the largest identifier
    among the points of its component. A point on no link keeps its own identifier; a repeated
    identifier shares the label of its first occurrence; links with an end that is not a point
    are ignored. The labels are what ``kruskal`` takes as ``labels``.
    """
    # The library writes the identifiers back (same values): it gets a copy of its own.
    som = int32_array(ids, "ids").copy()
    a = int32_array(id1, "id1")
    b = int32_array(id2, "id2")
    m = same_length(id1=a, id2=b)
    n = same_length(ids=som)
    labels = np.empty(n, dtype=np.int32)
    run_call(load_library("netstage1").PreKruskal, iptr(som), iptr(labels), iptr(a), iptr(b), None,
             n, m, rows=n + m)
    return labels


def kruskal(ids: IntArrayLike, id1: IntArrayLike, id2: IntArrayLike, cost: FloatArrayLike, *,
            labels: IntArrayLike | None = None) -> Links:
    """The cheapest spanning tree (or forest) over the candidate links ``id1[i]`` - ``id2[i]`` of
    cost ``cost[i]``.

    ``labels`` gives each point (in the order of ``ids``) a component label: points with equal
    labels count as already connected and the tree only joins different labels (``pre_kruskal``
    makes such labels from links already built). By default every point is its own component.

    Returns the tree links in the order accepted: ascending cost, equal costs in input order, each
    link in its input orientation, at most ``len(ids) - 1`` of them. Links with a NaN cost or an
    end that is not a point, self-links, repeats and links inside one label are never taken.
    """
    som = int32_array(ids, "ids")
    per = som if labels is None else int32_array(labels, "labels")
    a = int32_array(id1, "id1")
    b = int32_array(id2, "id2")
    w = float64_array(cost, "cost")
    n = same_length(ids=som, labels=per)
    m = same_length(id1=a, id2=b, cost=w)
    room = Room(kruskal_room(n), som)
    run_call(load_library("netstage1").Kruskal, iptr(som), iptr(per), iptr(room.first),
             iptr(room.second), dptr(room.cost), iptr(a), iptr(b), dptr(w), n, m, rows=n + m)
    return Links(*room.written())
