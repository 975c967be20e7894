"""Routing demands over shortest paths (library netstage3)."""

from __future__ import annotations

from ._convert import FloatArrayLike, IntArrayLike, float64_array, int32_array, same_length
from ._loader import load_library
from ._ptr import dptr, iptr
from ._call import run_call
from ._rows import Room, dijkstra_room
from ._types import Routes

__all__ = ["dijkstra"]


def dijkstra(ids: IntArrayLike, id1: IntArrayLike, id2: IntArrayLike, cost: FloatArrayLike,
             origins: IntArrayLike, destinations: IntArrayLike) -> Routes:
    """Route every demand ``origins[k]`` -> ``destinations[k]`` over a shortest path of the
    undirected links ``id1[i]`` - ``id2[i]`` of cost ``cost[i]``, and return the links of all
    paths.

    Each row is (point, predecessor, cost): a point of a path, its neighbour on the origin's side
    and the cost of the link between them. Rows are sorted by (point, predecessor); a link shared
    by several paths in one orientation is returned once. Links whose cost is not finite, and
    links or demands with an end that is not a point, are ignored; a demand whose destination is
    not reached (another part of the network, or the origin itself) adds nothing. Ties between
    equal distances are decided by the demands routed before in the same call.
    """
    som = int32_array(ids, "ids")
    a = int32_array(id1, "id1")
    b = int32_array(id2, "id2")
    w = float64_array(cost, "cost")
    o = int32_array(origins, "origins")
    d = int32_array(destinations, "destinations")
    n = same_length(ids=som)
    m = same_length(id1=a, id2=b, cost=w)
    k = same_length(origins=o, destinations=d)
    room = Room(dijkstra_room(n, m, k), som)
    run_call(load_library("netstage3").Dijkstra, iptr(a), iptr(b), dptr(w), iptr(som),
             iptr(room.first), iptr(room.second), dptr(room.cost), iptr(o), iptr(d), n, m, k,
             rows=n + m + k)
    return Routes(*room.written())
